#include "toolkit/coloring/hint_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/messages/message_bus.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "toolkit/coloring/contour_drawable.h"

namespace Zelk::ToolKit::Coloring {
namespace {

std::vector<Ref<DrawableHintAnimator>>& Live() {
    static std::vector<Ref<DrawableHintAnimator>> live;
    return live;
}

}  // namespace

void DrawableHintAnimator::Describe(Type<DrawableHintAnimator>& type) {
    using A = DrawableHintAnimator;
    type.Field("wait_initial", &A::wait_initial)
        .Field("wait_usual", &A::wait_usual)
        .Field("wait_intial_only_once", &A::wait_intial_only_once)
        .Field("speed", &A::speed)
        .Field("DontHide", &A::DontHide)
        .Field("AlwaysHide", &A::AlwaysHide)
        .Field("ForceAppear", &A::ForceAppear)
        .Field("ForceDisappear", &A::ForceDisappear)
        .Field("UseFade", &A::UseFade)
        .Field("FadeTime", &A::FadeTime)
        .Field("FadeDistance", &A::FadeDistance)
        .Field("initial_pos", &A::initial_pos);
}

Ref<DrawableHintAnimator> DrawableHintAnimator::Instance() {
    std::erase_if(Live(), [](const Ref<DrawableHintAnimator>& each) { return !each; });
    return Live().empty() ? Ref<DrawableHintAnimator>() : Live().front();
}

void DrawableHintAnimator::OnEnabled() { Live().push_back(Ref<DrawableHintAnimator>(this)); }
void DrawableHintAnimator::OnDisabled() {
    std::erase_if(Live(), [this](const Ref<DrawableHintAnimator>& each) { return !each || each.Get() == this; });
}

void DrawableHintAnimator::Start() {
    FindHand();
    HideHand(false);
    sceneObject->transform->SetPosition(RestPlace());
    wait_period = wait_initial;
    time_since_hint = Time::Now();
}

void DrawableHintAnimator::FindHand() {
    hand_renderer = sceneObject->GetComponent<Renderer>();
    if (!hand_renderer) hand_renderer = sceneObject->transform->GetComponentInChildren<Renderer>();
}

bool DrawableHintAnimator::IsValidDrawable(const ContourDrawable* drawable, bool temporarily) {
    return drawable && drawable->DrawingEnabled() && (!temporarily || drawable->ShowHintAnimation);
}

Ref<ContourDrawable> DrawableHintAnimator::Current() const {
    return drawable_index >= 0 && drawable_index < static_cast<int>(drawables.size())
               ? drawables[static_cast<std::size_t>(drawable_index)]
               : Ref<ContourDrawable>();
}

void DrawableHintAnimator::SetDrawable(ContourDrawable& drawable) {
    if (!wait_intial_only_once) wait_period = wait_initial;
    if (!IsValidDrawable(&drawable, false)) return;
    if (std::ranges::any_of(drawables, [&](const Ref<ContourDrawable>& each) { return each.Get() == &drawable; }))
        return;
    drawables.emplace_back(&drawable);
    Send("SetDrawable");
    if (drawables.size() == 1) SetCurrentDrawable(0);
}

void DrawableHintAnimator::Stop() {
    drawables.clear();
    drawable_index = -1;
    walking_ = false;
    waypoints_.clear();
    HideHand(false);
}

void DrawableHintAnimator::ShowHand(bool force) {
    if (hand_renderer && (!AlwaysHide || force)) hand_renderer->SetEnabled(true);
    hand_is_hidden = false;
}

void DrawableHintAnimator::HideHand(bool force) {
    if (hand_renderer && (!DontHide || force)) hand_renderer->SetEnabled(false);
    hand_is_hidden = true;
}

void DrawableHintAnimator::Send(const char* what) const {
    const std::string name = std::string(kMessagePrefix) + what;
    const Ref<ContourDrawable> current = Current();
    if (MessageBus::HasListener(name)) MessageBus::Broadcast(name, current ? current->sceneObject : Ref<SceneObject>());
}

Vector3 DrawableHintAnimator::RestPlace() const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return sceneObject->transform->Position();
    Vector3 at = camera->ScreenToWorldPoint(Vector3(initial_pos.x * static_cast<float>(Screen::Width()),
                                                    initial_pos.y * static_cast<float>(Screen::Height()), 0));
    const Ref<ContourDrawable> current = Current();
    at.z = current ? current->sceneObject->transform->Position().z - 50 : sceneObject->transform->Position().z;
    return at;
}

void DrawableHintAnimator::SetCurrentDrawable(int index) {
    FindHand();
    HideHand(false);
    walking_ = false;
    drawable_index = index;
    time_since_hint = Time::Now();
}

bool DrawableHintAnimator::BeginIteration() {
    const Ref<ContourDrawable> zone = Current();
    if (!zone) return false;
    const std::vector<Vector2> path = zone->PaintPath();
    if (path.empty()) return false;
    waypoints_.clear();
    const float z = zone->sceneObject->transform->Position().z - 50;
    for (const Vector2& point : path) {
        Vector3 world = zone->sceneObject->transform->TransformPoint(Vector3(point.x, point.y, 0));
        world.z = z;
        waypoints_.push_back(world);
    }
    waypoints_.push_back(RestPlace());
    next_waypoint_ = 0;
    walking_ = true;
    ++drawables_counter;
    FindHand();
    ShowHand(false);
    Send("IterationStart");
    return true;
}

void DrawableHintAnimator::EndIteration() {
    walking_ = false;
    HideHand(false);
    wait_period = wait_usual;
    time_since_hint = Time::Now();
    Send("IterationEnd");
}

void DrawableHintAnimator::Update() {
    // The zone being coloured is the first registered one that is still open; closed ones drop out.
    std::erase_if(drawables, [](const Ref<ContourDrawable>& each) { return !IsValidDrawable(each.Get(), false); });
    const int wanted = drawables.empty() ? -1 : 0;
    if (wanted != drawable_index || (Current() && !IsValidDrawable(Current().Get(), true))) {
        if (wanted >= 0 && IsValidDrawable(drawables.front().Get(), true)) {
            SetCurrentDrawable(wanted);
        } else {
            drawable_index = -1;
            if (walking_) EndIteration();
            return;
        }
    }
    const Ref<ContourDrawable> zone = Current();
    if (!zone) return;
    if (ForceDisappear && !hand_is_hidden) HideHand(true);
    // A child who paints sends the hand away and starts the wait again.
    if (Input::GetMouseButton(0) || zone->TimeSinceMousePress > time_since_hint) {
        if (walking_) EndIteration();
        time_since_hint = std::max(Time::Now(), zone->TimeSinceMousePress);
        return;
    }
    if (!walking_) {
        if ((ForceAppear || Time::Now() - time_since_hint >= wait_period) && zone->FadeAlpha >= 1) {
            sceneObject->transform->SetPosition(RestPlace());
            BeginIteration();
        }
        return;
    }
    const Ref<Camera> camera = Camera::Main();
    const float screen = camera ? 2 * camera->orthographicSize * std::min(1.f, camera->Aspect()) : 1000;
    float step = speed * screen * Time::Delta();
    Vector3 at = sceneObject->transform->Position();
    while (step > 0 && next_waypoint_ < waypoints_.size()) {
        const Vector3 target = waypoints_[next_waypoint_];
        const Vector3 to = target - at;
        const float distance = to.Magnitude();
        if (UseFade && next_waypoint_ == 0 && distance > FadeDistance) {
            // The first point is reached at once rather than across the screen.
            at = target;
            ++next_waypoint_;
            continue;
        }
        if (distance <= step) {
            at = target;
            step -= distance;
            ++next_waypoint_;
        } else {
            at = at + to * (step / distance);
            step = 0;
        }
    }
    sceneObject->transform->SetPosition(at);
    if (next_waypoint_ >= waypoints_.size()) EndIteration();
}

}  // namespace Zelk::ToolKit::Coloring
