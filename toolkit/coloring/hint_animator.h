#pragma once

// A hand that shows the child where to colour once the child has stopped painting for a while.

#include <vector>

#include "engine/base/math/geometry.h"
#include "engine/base/math/vector.h"
#include "toolkit/coloring/contour_metadata.h"
#include "toolkit/core/singletons/singletons.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Renderer;
class Transform;
}  // namespace Engine

namespace Zelk::ToolKit::Coloring {
class ContourDrawable;
}

namespace Zelk::ToolKit::LegacyDrawing {

using Coloring::ContourDrawable;

/// After `wait_initial` seconds without painting (then `wait_usual`) the hand rises from below the screen, walks the
/// paint paths of the zone being coloured at `speed` screen sizes a second, goes on to the next zone that wants hints
/// and goes back down; it hides when the child paints. Its own object is the hand. With `DriveMouse` it drives the
/// mouse emulator, so that its walk paints. It tells the bus "DrawableHintAnimator_" + "SetDrawable",
/// "IterationStart" and "IterationEnd", with the zone's object, when someone listens.
class DrawableHintAnimator final : public BehaviourSingleton<DrawableHintAnimator> {
public:
    static constexpr BehaviourSingletonAttribute kSingleton{.OnlyActive = true};
    static constexpr const char* kMessagePrefix = "DrawableHintAnimator_";
    /// The render queue of a hand drawn over everything else.
    static constexpr int kOnTopQueue = 5002;

    float painting_pause = 0.25f;
    float wait_initial = 5;
    float wait_usual = 10;
    bool wait_intial_only_once = true;
    float speed = 0.5f;
    bool DriveMouse = false;
    bool DontHide = false;
    bool AlwaysHide = false;
    bool HideZone = false;
    /// Rounded to the nearest integer: above 0 a press sends the hand away; 0 only from the iteration after one
    /// that began a path; below 0 not once a zone has been made current.
    float ReactToUser = 1;
    bool ForceAppear = false;
    bool ForceDisappear = false;
    bool OnTopOfEverything = true;
    bool UseFade = true;
    float FadeTime = 0.3f;
    float FadeDistance = 20;
    /// Where the hand rests, in shares of the screen from the bottom left.
    Vector2 initial_pos{0.5f, -0.05f};

    static void Describe(Type<DrawableHintAnimator>& type);

    void SetDrawable(ContourDrawable& drawable);
    void Stop();
    void ShowHand(bool force);
    void HideHand(bool force);
    static bool IsValidDrawable(const ContourDrawable* drawable, bool temporarily);
    void ClearCurrentDrawable();
    void ClearDrawables();

    bool HandIsHidden() const { return hand_is_hidden; }
    /// Iterations begun: each is one walk of the hand.
    int Iterations() const { return drawables_counter; }
    Ref<ContourDrawable> Current() const { return drawable; }
    int CurrentPath() const { return current_path_id; }
    int PointDirection() const { return point_direction; }
    /// The index on the current path of the point the hand walks to.
    int CurrentPointIndex() const;

private:
    void Start() override;
    void Update() override;

    void InitHandRenderer();
    void Send(const char* what) const;
    Vector3 RestPlace() const;
    void SetCurrentDrawable(const Ref<ContourDrawable>& zone);
    void UpdateDrawables();
    void SelectNextDrawable(bool wrap);
    int CountCandidateDrawables() const;
    void NextPathOrDrawable(bool wrap, Vector3 hand);
    void FindNearestPath(Vector3 hand);
    void FindClosestPoint(int path, int sign, Vector2 c, float& best, int& bestPath, int& bestPoint);
    Vector3 CurrentWaypoint();
    bool SelectNextWaypoint(Vector3 handAtFrameStart);
    void Restart();
    void SetHandAlpha(float alpha);
    bool ReactsToUser() const;

    float wait_period = 0;
    bool react_to_user = true;
    int fade_direction = 0;
    float fade_time_start = 0;
    Ref<ContourDrawable> drawable;
    Ref<Transform> drawable_tfm;
    Rect drawable_rect;
    std::vector<PaintPath> paint_paths;
    std::vector<bool> used_paths;
    int current_path_id = -1;
    int path_counter = 0;
    int point_id_offset = 0;
    int point_counter = 0;
    int point_direction = 1;
    int drawable_counter = 0;
    Ref<Renderer> hand_renderer;
    int drawable_index = -1;
    std::vector<Ref<ContourDrawable>> drawables;
    int drawables_counter = 0;
    bool hand_is_hidden = false;
    bool has_prev_waypoint = false;
    bool has_next_waypoint = false;
    float time_since_hint = 0;
    float time_to_unpause = 0;
    int is_paused = 0;
};

}  // namespace Zelk::ToolKit::LegacyDrawing
