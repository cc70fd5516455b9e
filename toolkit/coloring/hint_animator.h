#pragma once

// A hand that shows the child where to colour once the child has stopped painting for a while.

#include <vector>

#include "engine/base/math/vector.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Renderer;
}

namespace Zelk::ToolKit::Coloring {

class ContourDrawable;

/// After `wait_initial` seconds without painting (then `wait_usual`) the hand rises from below the screen, walks the
/// paint paths of the zone being coloured at `speed` screen sizes a second, and goes back down; it hides as soon as the
/// child paints. Its own object is the hand. It tells the bus "DrawableHintAnimator_" + "SetDrawable",
/// "IterationStart" and "IterationEnd", with the zone's object, when someone listens.
class DrawableHintAnimator final : public Behaviour {
public:
    static constexpr const char* kMessagePrefix = "DrawableHintAnimator_";

    float wait_initial = 5;
    float wait_usual = 10;
    bool wait_intial_only_once = true;
    float speed = 0.5f;
    bool DontHide = false;
    bool AlwaysHide = false;
    bool ForceAppear = false;
    bool ForceDisappear = false;
    bool UseFade = true;
    float FadeTime = 0.3f;
    float FadeDistance = 20;
    /// Where the hand rests, in shares of the screen from the bottom left.
    Vector2 initial_pos{0.5f, -0.05f};

    static void Describe(Type<DrawableHintAnimator>& type);
    static Ref<DrawableHintAnimator> Instance();

    void SetDrawable(ContourDrawable& drawable);
    void Stop();
    void ShowHand(bool force);
    void HideHand(bool force);
    static bool IsValidDrawable(const ContourDrawable* drawable, bool temporarily);

    bool HandIsHidden() const { return hand_is_hidden; }
    /// Iterations begun: each is one walk of the hand over the current zone.
    int Iterations() const { return drawables_counter; }
    Ref<ContourDrawable> Current() const;

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void Start() override;
    void Update() override;
    void FindHand();
    void Send(const char* what) const;
    Vector3 RestPlace() const;
    void SetCurrentDrawable(int index);
    bool BeginIteration();
    void EndIteration();

    float wait_period = 0;
    bool firstWaitDone_ = false;
    std::vector<Ref<ContourDrawable>> drawables;
    int drawable_index = -1;
    int drawables_counter = 0;
    std::vector<Vector3> waypoints_;
    std::size_t next_waypoint_ = 0;
    bool walking_ = false;
    bool hand_is_hidden = true;
    float time_since_hint = 0;
    Ref<Renderer> hand_renderer;
};

}  // namespace Zelk::ToolKit::Coloring
