/*
 * Gives the newer scenario generation its drawing lines. A StageDrawEntry passes questions and
 * orders about its zones to the shared DrawSequence functions and adds its own active_ and
 * autowinRequested flags; the static methods of StageDraw work on one Sequence of such entries, so
 * all draw stages share it. The stages for loading, ending, clearing and collecting do their work
 * in Init and are then finished. RegisterNewerDrawingCommands ties each stage class to its word in
 * a script.
 */
#include "toolkit/coloring/newer_commands.h"

#include <algorithm>

#include "engine/assets/preferences.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/press_button.h"
#include "toolkit/coloring/runtime_assets.h"
#include "toolkit/scenario/newer/scenario_player.h"

namespace Zelk::ToolKit::Coloring::DrawSequence {

using LegacyDrawing::ScenarioCommands::StageDrawEntry;

StageDrawEntry EntryTraits<StageDrawEntry>::Make(Zones zones) {
    StageDrawEntry entry;
    entry.Drawables = std::move(zones);
    // Reads the entry's member, since zones has been moved from by now.
    entry.CamOffset = CamOffsetOf(entry.Drawables);
    return entry;
}

Event<>& EntryTraits<StageDrawEntry>::NextEvent() {
    return LegacyDrawing::ScenarioCommands::StageDraw::GuiReactionTriggerNext();
}

}  // namespace Zelk::ToolKit::Coloring::DrawSequence

namespace Zelk::ToolKit::LegacyDrawing::ScenarioCommands {

namespace Shared = Coloring::DrawSequence;
using Sequence = Shared::Sequence<StageDrawEntry>;

bool StageDrawEntry::AllComplete() const { return Shared::AllComplete(Drawables); }
bool StageDrawEntry::CompletenessIsCalculated() const { return Shared::CompletenessIsCalculated(Drawables); }
bool StageDrawEntry::NextONComplete() const { return Shared::NextOnComplete(Drawables); }
float StageDrawEntry::TotalCompleteness() const { return Shared::TotalCompleteness(Drawables); }
// The same figure as TotalCompleteness: both make the same call, and the entry itself keeps no
// result.
float StageDrawEntry::VolatileCompleteness() const { return Shared::TotalCompleteness(Drawables); }
bool StageDrawEntry::IsDrawing() const { return Shared::IsDrawing(Drawables); }
bool StageDrawEntry::DrawingEnabled() const { return Shared::DrawingEnabled(Drawables); }
bool StageDrawEntry::IsTransitionaryState() const { return Shared::IsTransitionary(Drawables); }
bool StageDrawEntry::IsPaintingState() const { return Shared::IsPainting(Drawables); }
Shared::ScreenBox StageDrawEntry::ScreenRect() const { return Shared::ScreenRect(Drawables); }
float StageDrawEntry::CameraSize() const { return Shared::CameraSize(Drawables); }
Vector3 StageDrawEntry::CameraPos() const { return Shared::CameraPos(Drawables); }

void StageDrawEntry::Begin(bool force) {
    if (IsEmpty() || (active_ && !force)) return;
    // active_ is set when the shared Begin reports success, so after a refusal the entry can be
    // begun again without force. force repeats the start on an entry that is already active.
    if (Shared::Begin(Drawables, MarkerScale, EraserScale)) active_ = true;
}

void StageDrawEntry::End(bool force, int fadeDirection) {
    // With force even an entry that is not active is ended; an empty one is left alone in either
    // case.
    if (IsEmpty() || (!active_ && !force)) return;
    Shared::End(Drawables, fadeDirection);
    active_ = false;
}

void StageDrawEntry::AutoWin() {
    // std::exchange sets the flag and returns its old value, so the first call passes the order on
    // and later calls do nothing.
    if (!std::exchange(autowinRequested, true)) Shared::AutoWin(Drawables);
}

void StageDrawEntry::Reset() { Shared::Reset(Drawables); }

std::shared_ptr<Scenario::Stage> StageDraw::Create(Scenario::Stage* parent, Scenario::ScenarioEntry* source) {
    return Scenario::Stage::Make<StageDraw>(parent, source);
}

// A reference to the live vector: a change made by a caller changes the sequence that every
// StageDraw uses.
std::vector<StageDraw::DrawEntry>& StageDraw::DrawSequence() { return Sequence::Get().entries; }
int StageDraw::SequenceCount() { return Sequence::Count(); }
int StageDraw::SequenceIndex() { return Sequence::Get().index; }
void StageDraw::SetSequenceIndex(int value) { Sequence::SetIndex(value); }
StageDraw::DrawEntry* StageDraw::CurrentEntry() { return Sequence::Current(); }
bool StageDraw::NextIsPossible() { return Sequence::NextIsPossible(); }
bool StageDraw::PrevIsPossible() { return Sequence::PrevIsPossible(); }
void StageDraw::NextSequence() { Sequence::Next(); }
void StageDraw::PrevSequence() { Sequence::Prev(); }
bool StageDraw::IsTransitionaryState() { return Sequence::IsTransitionaryState(); }
void StageDraw::ClearSequence() { Sequence::Clear(); }
void StageDraw::MakeUndrawable() { Sequence::MakeUndrawable(); }
void StageDraw::ForceEndDraw(bool reset) { Sequence::ForceEndDraw(reset); }
void StageDraw::RevertGlobalChanges() { Sequence::RevertGlobalChanges(); }
void StageDraw::OnLevelWasLoaded() { Sequence::OnLevelWasLoaded(); }
bool StageDraw::TriggerRandomColor() { return Sequence::Get().triggerRandomColor; }
bool StageDraw::CurrentlyDrawing() { return Sequence::Get().currentlyDrawing; }
bool StageDraw::GOFurther() { return Sequence::Get().goFurther; }
bool StageDraw::WereGlobalChanges() { return Sequence::Get().wereGlobalChanges; }
bool StageDraw::FlagFinal() { return Sequence::Get().flagFinal; }

Event<>& StageDraw::GuiReactionTriggerNext() {
    // Built on the first call, so it exists for whichever code asks first, and the same event is
    // returned from then on.
    static Event<> event;
    return event;
}

namespace {

using Scenario::Args;
using Scenario::ScenarioEntry;
using Scenario::Stage;
using Player = Scenario::Core::ScenarioPlayer<Scenario::NewerGeneration>;

// One key for both the stored preference and the script variable, which OnScenarioInit and
// StageEndDraw set to the same number.
constexpr const char* kEndPers = "[endpers]";

template <class T>
std::shared_ptr<Stage> Make(Stage* parent, ScenarioEntry* source) {
    return Stage::Make<T>(parent, source);
}

class StageLoadTex final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Make<StageLoadTex>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        // Set at once, as the work below ends within Init and leaves nothing for later frames.
        IsFinished = true;
        const bool children = FindIntArg(&args, "children", 1) != 0;
        const int reset = FindIntArg(&args, "reset", 0);
        const std::string var = FindArg(&args, "var", "");
        loadedCount += Shared::LoadPaintings(GatherObjects<SceneObject>(), children, reset).loaded;
        // The variable turns true when at least one painting was loaded and false when none was,
        // so a script can branch on it. Without a "var" argument the count is not reported.
        if (!var.empty()) Player::SetBoolVar(var, loadedCount > 0);
    }

private:
    int loadedCount = 0;
};

class StageEndDraw final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Make<StageEndDraw>(parent, source);
    }
    // Brings the stored number into the script variable, or 0 when nothing is stored yet.
    static void OnScenarioInit() { Player::SetIntVar(kEndPers, Preferences::GetInt(kEndPers, 0), false); }
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        // A "reset" in first place is the number's place, and is no reset.
        const int currPersID = IntArgAt(&args, 0, 0);
        const bool reset = ArgsContain(&args, "reset", 1);
        // Progress does not go down without a reset: with 5 stored, an argument of 3 keeps 5,
        // while 3 with "reset" after it stores 3. A missing number counts as 0.
        const int progress = reset ? currPersID : std::max(currPersID, Preferences::GetInt(kEndPers, 0));
        Player::SetIntVar(kEndPers, progress, false);
        Preferences::SetInt(kEndPers, progress);
        Preferences::Save();
        StageDraw::ClearSequence();
        ContourDrawable::TemporarySaves_MakeFinal();
        Player::SetBoolVar("enddraw", true);
        // Comes last, so that assets which the steps above stopped using can go as well.
        Resources::UnloadUnusedAssets();
    }
};

class StageClearTmpSaves final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Make<StageClearTmpSaves>(parent, source);
    }
    // No hooks: the newer library's players are promotion scripts, which may start at any time, even while loading in
    // the background during the drawing game, and must not throw away the child's unsaved paintings. Only the line
    // itself clears them.
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        // Ends the sequence as StageEndDraw does, but the temporary paintings are then cleared
        // instead of being made final.
        StageDraw::ClearSequence();
        ContourDrawable::TemporarySaves_Clear();
    }
};

// The behaviour lies in the base template, which takes the generation as its parameter; this class
// adds the factory.
class StagePressBtn final : public PressButtonLine<Scenario::NewerGeneration> {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Make<StagePressBtn>(parent, source);
    }
};

class StageGCCollect final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Make<StageGCCollect>(parent, source);
    }
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        // Runs before the unloading, so that assets it lets go can be unloaded in the same step.
        RuntimeAssets::GCCollect();
        Resources::UnloadUnusedAssets();
    }
};

}  // namespace

void RegisterNewerDrawingCommands() {
    using Registry = Scenario::Core::ScenarioStages<Scenario::NewerGeneration>;
    // The sequence names zones of the scene, so it ends with the scene.
    static const bool listening = [] {
        // The initialiser of a static runs once, so a second registration adds no second listener.
        // A scene loaded on top of the current one is not a Single load and leaves the sequence
        // alone.
        Scenes::Loaded().Add(Owner::RunLong(), [](const Scene&, LoadMode mode) {
            if (mode == LoadMode::Single) StageDraw::OnLevelWasLoaded();
        });
        return true;
    }();
    (void)listening;
    Registry::Register<StageDraw>({{"draw"}});
    Registry::Register<StageLoadTex>({{"loadtex"}});
    Registry::Register<StageEndDraw>({{"enddraw"}});
    Registry::Register<StageClearTmpSaves>({{"clear_tmp_saves"}});
    Registry::Register<StagePressBtn>({{"pressbtn"}});
    Registry::Register<StageGCCollect>({{"gccollect"}});
}

}  // namespace Zelk::ToolKit::LegacyDrawing::ScenarioCommands
