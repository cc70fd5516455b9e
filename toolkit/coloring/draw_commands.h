#pragma once

// The drawing commands of the older scenario engine: "draw", "loadtex", "enddraw", "clear_tmp_saves", "gccollect"
// and "pressbtn".

#include <vector>

#include "engine/base/math/vector.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::Coloring {
class ContourDrawable;
}

namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages {

using Zelk::ToolKit::Coloring::ContourDrawable;

/// The drawing sequence of the "draw" lines, which the drawing game's interface pages through.
namespace Stage_Draw {

/// One step of the sequence: the zones that one "draw" line made paintable.
struct DrawEntry {
    std::vector<Ref<ContourDrawable>> drawables;
    float MarkerScale = 1;
    float EraserScale = 1;
    bool is_active = false;
    Vector2 cam_offset;
    bool autowin_requested = false;

    /// The live zones: there, and active in the hierarchy.
    std::vector<Ref<ContourDrawable>> Live() const;
    bool is_empty() const { return drawables.empty(); }
    bool all_complete() const;
    bool next_on_complete() const;
    float total_completeness() const;
    bool is_drawing() const;
    bool drawing_enabled() const;
    bool is_transitionary_state() const;
    bool is_painting_state() const;
    float camera_size() const;
    Vector3 camera_pos() const;

    void Begin(bool force);
    void End(bool force, int fadeDirection);
    void AutoWin();
    void Reset();
};

DrawEntry* CurrentEntry();
int SequenceCount();
int SequenceIndex();
void SetSequenceIndex(int value);
void NextSequence();
void PrevSequence();
bool NextIsPossible();
bool PrevIsPossible();
bool IsTransitionaryState();
bool CurrentlyDrawing();
bool TriggerRandomColor();
void ClearSequence();
void MakeUndrawable();
void RevertGlobalChanges();
void ForceEndDraw(bool reset);
void OnLevelWasLoaded();

}  // namespace Stage_Draw

/// Registers the drawing commands with the older engine.
void RegisterDrawingCommands();

}  // namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages
