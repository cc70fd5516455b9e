#pragma once

// The drawing commands of the newer scenario library: "draw", with the sequence that a drawing interface pages
// through, and "loadtex", "enddraw", "clear_tmp_saves", "pressbtn" and "gccollect".

#include <vector>

#include "engine/base/event.h"
#include "engine/base/math/vector.h"
#include "toolkit/coloring/draw_sequence.h"
#include "toolkit/scenario/newer/scenario_player.h"

namespace Zelk::ToolKit::LegacyDrawing::ScenarioCommands {

using Coloring::ContourDrawable;

/// One "draw" line's zones: a step of the sequence.
struct StageDrawEntry {
    std::vector<Ref<ContourDrawable>> Drawables;
    /// Where the step's screen rectangle was centred when it was made, as a share of the screen from its centre.
    Vector2 CamOffset;
    float MarkerScale = 1;
    float EraserScale = 1;
    bool autowinRequested = false;

    bool IsActive() const { return active_; }
    bool IsEmpty() const { return Drawables.empty(); }
    bool AllComplete() const;
    bool CompletenessIsCalculated() const;
    bool NextONComplete() const;
    float TotalCompleteness() const;
    float VolatileCompleteness() const;
    bool IsDrawing() const;
    bool DrawingEnabled() const;
    bool IsTransitionaryState() const;
    bool IsPaintingState() const;
    Coloring::DrawSequence::ScreenBox ScreenRect() const;
    float CameraSize() const;
    Vector3 CameraPos() const;

    void Begin(bool force);
    void End(bool force, int fadeDirection);
    void AutoWin();
    void Reset();

private:
    bool active_ = false;
};

}  // namespace Zelk::ToolKit::LegacyDrawing::ScenarioCommands

namespace Zelk::ToolKit::Coloring::DrawSequence {

template <>
struct EntryTraits<LegacyDrawing::ScenarioCommands::StageDrawEntry> {
    using Entry = LegacyDrawing::ScenarioCommands::StageDrawEntry;
    static const Zones& ZonesOf(const Entry& entry) { return entry.Drawables; }
    static bool IsActive(const Entry& entry) { return entry.IsActive(); }
    static float TotalCompleteness(const Entry& entry) { return entry.TotalCompleteness(); }
    static float VolatileCompleteness(const Entry& entry) { return entry.VolatileCompleteness(); }
    static Vector2 CamOffset(const Entry& entry) { return entry.CamOffset; }
    static Entry Make(Zones zones);
    static void SetScales(Entry& entry, float marker, float eraser) {
        entry.MarkerScale = marker;
        entry.EraserScale = eraser;
    }
    /// Whether an "enddraw" came before, which starts a new sequence; the flag is cleared.
    template <class Line>
    static bool TakeEndDraw(Line&) {
        using Player = Scenario::Core::ScenarioPlayer<Scenario::NewerGeneration>;
        if (!Player::GetBoolVar("[enddraw]", false, false)) return false;
        Player::SetBoolVar("[enddraw]", false, false);
        return true;
    }
    static Event<>& NextEvent();
};

}  // namespace Zelk::ToolKit::Coloring::DrawSequence

namespace Zelk::ToolKit::LegacyDrawing::ScenarioCommands {

/// The "draw" line of the newer library. Its sequence is shared by every line of that library, and by nothing of the
/// older engine's.
class StageDraw final : public Coloring::DrawSequence::DrawRun<Scenario::NewerGeneration, StageDrawEntry> {
public:
    using DrawEntry = StageDrawEntry;

    static std::shared_ptr<Scenario::Stage> Create(Scenario::Stage* parent, Scenario::ScenarioEntry* source);

    static std::vector<DrawEntry>& DrawSequence();
    static int SequenceCount();
    static int SequenceIndex();
    static void SetSequenceIndex(int value);
    /// None when the index is outside the sequence.
    static DrawEntry* CurrentEntry();
    static bool NextIsPossible();
    static bool PrevIsPossible();
    static void NextSequence();
    static void PrevSequence();
    static bool IsTransitionaryState();
    static void ClearSequence();
    static void MakeUndrawable();
    static void ForceEndDraw(bool reset);
    static void RevertGlobalChanges();
    /// What a scene load does to the sequence.
    static void OnLevelWasLoaded();

    static bool TriggerRandomColor();
    static bool CurrentlyDrawing();
    static bool GOFurther();
    static bool WereGlobalChanges();
    static bool FlagFinal();
    /// Raised when the interface should move on.
    static Event<>& GuiReactionTriggerNext();
};

/// Registers "draw", "loadtex", "enddraw", "clear_tmp_saves", "pressbtn" and "gccollect" with the newer library.
void RegisterNewerDrawingCommands();

}  // namespace Zelk::ToolKit::LegacyDrawing::ScenarioCommands
