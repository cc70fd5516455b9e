/*
 * Connects the drawing lines of the older script engine to the shared draw-sequence code.
 * EntryTraits lets the shared templates work on DrawEntry, the stage classes carry out the script
 * lines, and the Stage_Draw functions forward to the sequence or to helpers that work on an
 * entry's zones. Stages and functions meet in two places: the sequence, reached through static
 * calls, and the script variable "enddraw", which one line sets and TakeEndDraw consumes.
 * RegisterDrawingCommands ties the script keywords to the stages and ends the sequence when a
 * scene is replaced.
 */
#include "toolkit/coloring/draw_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/preferences.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/draw_sequence.h"
#include "toolkit/coloring/press_button.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/scenario/older/runtime_assets.h"
#include "toolkit/scenario/older/scenario_player.h"

namespace Zelk::ToolKit::Coloring::DrawSequence {

// This specialisation has to be declared before anything instantiates the shared templates with
// DrawEntry, so it stands ahead of the Sequence alias and Stage_DrawCommand.
template <>
struct EntryTraits<Modules::ToolKit::Scenario::ScenarioStages::Stage_Draw::DrawEntry> {
    using Entry = Modules::ToolKit::Scenario::ScenarioStages::Stage_Draw::DrawEntry;
    using Player = Scenario::Core::ScenarioPlayer<Scenario::OlderGeneration>;

    static const Zones& ZonesOf(const Entry& entry) { return entry.drawables; }
    static bool IsActive(const Entry& entry) { return entry.is_active; }
    static float TotalCompleteness(const Entry& entry) { return entry.total_completeness(); }
    // Gives the same figure as TotalCompleteness; this kind of entry keeps no separate volatile
    // value.
    static float VolatileCompleteness(const Entry& entry) { return entry.total_completeness(); }
    static Vector2 CamOffset(const Entry& entry) { return entry.cam_offset; }
    static Entry Make(Zones zones) {
        Entry entry;
        entry.drawables = std::move(zones);
        // Reads the zones from the entry because the parameter has already been moved from.
        entry.cam_offset = CamOffsetOf(entry.drawables);
        return entry;
    }
    // Only stores the scales. DrawEntry::Begin passes them on with the zones, so they should be
    // set before it runs.
    static void SetScales(Entry& entry, float marker, float eraser) {
        entry.MarkerScale = marker;
        entry.EraserScale = eraser;
    }
    /// Whether an "enddraw" came before, which starts a new sequence; the flag is cleared.
    template <class Line>
    static bool TakeEndDraw(Line&) {
        // The flag is used up by the first caller, so one "enddraw" starts one new sequence and
        // later calls get false until the next. The answer comes from the player's variable, and
        // the line passed in is not looked at.
        if (!Player::GetBoolVar("enddraw")) return false;
        Player::SetVar("enddraw", "");
        return true;
    }
    static Event<>& NextEvent() { return Modules::ToolKit::Scenario::ScenarioStages::GuiReactionTriggerNext(); }
};

}  // namespace Zelk::ToolKit::Coloring::DrawSequence

namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages {
namespace {

using Zelk::ToolKit::Coloring::ContourAnalyzisSettings;
using Zelk::ToolKit::Coloring::PaintModes;
using Player = Core::ScenarioPlayer<OlderGeneration>;

using Sequence = Zelk::ToolKit::Coloring::DrawSequence::Sequence<Stage_Draw::DrawEntry>;

/// The "draw" line of the older engine.
class Stage_DrawCommand final
    : public Zelk::ToolKit::Coloring::DrawSequence::DrawRun<OlderGeneration, Stage_Draw::DrawEntry> {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_DrawCommand>(parent, source);
    }
};

// Preferences key for the saved progress. Scripts see the same number in the variable "endpers",
// without brackets. Changing this key would make progress saved under it read as 0.
const char* kEndPers = "[endpers]";

class Stage_EndDraw final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_EndDraw>(parent, source);
    }
    // Copies the saved progress into the script variable, so a script can test it before any
    // "enddraw" line has run.
    static void OnScenarioInit() { Player::SetIntVar("endpers", Preferences::GetInt(kEndPers, 0)); }

    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        const int number = IntArgAt(&args, 0, 0);
        // Progress only rises unless "reset" is given: with 5 saved, a number of 3 leaves 5, while
        // 3 with "reset" stores 3. A line without a number counts as 0 and so keeps the saved
        // value.
        const int progress =
            ArgsContain(&args, "reset", 1) ? number : std::max(number, Preferences::GetInt(kEndPers, 0));
        Player::SetIntVar("endpers", progress);
        Preferences::SetInt(kEndPers, progress);
        Preferences::SaveInBackground();
        Stage_Draw::ClearSequence();
        ContourDrawable::TemporarySaves_MakeFinal();
        // Read and cleared by EntryTraits::TakeEndDraw, which makes the next drawing start a new
        // sequence.
        Player::SetBoolVar("enddraw", true);
        Stage_Draw::MakeUndrawable();
        // Comes after the sequence has been cleared, so that assets which only the sequence was
        // using can count as unused.
        Resources::UnloadUnusedAssets();
    }
};

// Starts drawing afresh by discarding the temporary saves, where "enddraw" makes them final. The
// two hooks and the script line all go through Clear, so they cannot drift apart.
class Stage_Clear_Tmp_Saves final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_Clear_Tmp_Saves>(parent, source);
    }
    static void OnScenarioInit() { Clear(); }
    static void OnLevelWasLoaded() { Clear(); }
    static void Clear() {
        Stage_Draw::ClearSequence();
        ContourDrawable::TemporarySaves_Clear();
    }
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        Clear();
    }
};

class Stage_LoadTex final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_LoadTex>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        // Children are included unless the line gives "children" as 0.
        const bool children = FindIntArg(&args, "children", 1) != 0;
        const int reset = FindIntArg(&args, "reset", 0);
        const std::string var = FindArg(&args, "var", "");
        const auto counted =
            Zelk::ToolKit::Coloring::DrawSequence::LoadPaintings(GatherObjects<SceneObject>(), children, reset);
        // The counts add up over the life of the stage, so if Init runs again on the same object,
        // an earlier success still counts.
        drawable_count += counted.handled;
        loaded_count += counted.loaded;
        // The variable tells whether at least one painting was loaded: three handled and none
        // loaded gives false. Without a "var" argument nothing is reported.
        if (!var.empty()) Player::SetBoolVar(var, loaded_count > 0);
    }

private:
    int drawable_count = 0;
    int loaded_count = 0;
};

/// "pressbtn": presses the sprite interface control on the line's object.
class Stage_PressBtn final : public Zelk::ToolKit::LegacyDrawing::PressButtonLine<OlderGeneration> {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_PressBtn>(parent, source);
    }
};

class Stage_GCCollect final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_GCCollect>(parent, source);
    }
    // The whole work is done within Init, so the stage marks itself finished there, like the other
    // one-shot lines above.
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        RuntimeAssets::GCCollect();
        Resources::UnloadUnusedAssets();
    }
};

}  // namespace

namespace Stage_Draw {

namespace Shared = Zelk::ToolKit::Coloring::DrawSequence;

// These queries keep no cached result; each is worked out from the entry's zones at the time of
// the call.
std::vector<Ref<ContourDrawable>> DrawEntry::Live() const { return Shared::Live(drawables); }
bool DrawEntry::all_complete() const { return Shared::AllComplete(drawables); }
bool DrawEntry::next_on_complete() const { return Shared::NextOnComplete(drawables); }
float DrawEntry::total_completeness() const { return Shared::TotalCompleteness(drawables); }
bool DrawEntry::is_drawing() const { return Shared::IsDrawing(drawables); }
bool DrawEntry::drawing_enabled() const { return Shared::DrawingEnabled(drawables); }
bool DrawEntry::is_transitionary_state() const { return Shared::IsTransitionary(drawables); }
bool DrawEntry::is_painting_state() const { return Shared::IsPainting(drawables); }
float DrawEntry::camera_size() const { return Shared::CameraSize(drawables); }
Vector3 DrawEntry::camera_pos() const { return Shared::CameraPos(drawables); }

// An entry that is already active is begun again only with force. It is marked active only if the
// shared Begin reports success; a forced restart that fails leaves an active entry marked as
// active.
void DrawEntry::Begin(bool force) {
    if (is_empty() || (is_active && !force)) return;
    if (Shared::Begin(drawables, MarkerScale, EraserScale)) is_active = true;
}

// Force ends the zones even if the entry was never marked active, but an empty entry is skipped
// either way.
void DrawEntry::End(bool force, int fadeDirection) {
    if (is_empty() || (!is_active && !force)) return;
    Shared::End(drawables, fadeDirection);
    is_active = false;
}

void DrawEntry::AutoWin() {
    // The exchange sets the flag and returns its old value, so the first call alone starts the
    // automatic win. Neither End nor Reset here clears the flag, so a repeat on the same entry
    // does nothing.
    if (!std::exchange(autowin_requested, true)) Shared::AutoWin(drawables);
}

void DrawEntry::Reset() { Shared::Reset(drawables); }

// From here on the functions forward to static members of Sequence, so callers need only these
// plain functions and not the template behind them.
DrawEntry* CurrentEntry() { return Sequence::Current(); }
int SequenceCount() { return Sequence::Count(); }
int SequenceIndex() { return Sequence::Get().index; }
bool CurrentlyDrawing() { return Sequence::Get().currentlyDrawing; }
bool TriggerRandomColor() { return Sequence::Get().triggerRandomColor; }
void SetSequenceIndex(int value) { Sequence::SetIndex(value); }
void NextSequence() { Sequence::Next(); }
void PrevSequence() { Sequence::Prev(); }
bool NextIsPossible() { return Sequence::NextIsPossible(); }
bool PrevIsPossible() { return Sequence::PrevIsPossible(); }
bool IsTransitionaryState() { return Sequence::IsTransitionaryState(); }
void MakeUndrawable() { Sequence::MakeUndrawable(); }
void ClearSequence() { Sequence::Clear(); }
void RevertGlobalChanges() { Sequence::RevertGlobalChanges(); }
void OnLevelWasLoaded() { Sequence::OnLevelWasLoaded(); }
void ForceEndDraw(bool reset) { Sequence::ForceEndDraw(reset); }

}  // namespace Stage_Draw

// May be called more than once: the static initialiser runs a single time, so the scene listener
// is not added again. The bool exists only to give that initialiser something to set.
void RegisterDrawingCommands() {
    // The sequence names zones of the scene, so it ends with the scene even when no script is left to hear of it.
    static const bool listening = [] {
        Scenes::Loaded().Add(Owner::RunLong(), [](const Scene&, LoadMode mode) {
            // An additive load keeps the current scene and its zones, so the sequence is left
            // running.
            if (mode == LoadMode::Single) Stage_Draw::OnLevelWasLoaded();
        });
        return true;
    }();
    (void)listening;
    // Unlike the listener, these registrations run on every call. The quoted word is the keyword
    // that a script line uses.
    Registry::Register<Stage_DrawCommand>({{"draw"}});
    Registry::Register<Stage_EndDraw>({{"enddraw"}});
    Registry::Register<Stage_Clear_Tmp_Saves>({{"clear_tmp_saves"}});
    Registry::Register<Stage_LoadTex>({{"loadtex"}});
    Registry::Register<Stage_GCCollect>({{"gccollect"}});
    Registry::Register<Stage_PressBtn>({{"pressbtn"}});
}

}  // namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages
