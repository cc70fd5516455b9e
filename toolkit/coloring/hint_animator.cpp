/*
 * Moves the hint hand along the paint paths of a queue of zones, one step per Update. SetDrawable
 * fills the queue, SetCurrentDrawable copies the paths of one zone, FindNearestPath picks a path
 * and CurrentWaypoint turns its current point into a world position. While the hand is hidden
 * Update waits, then calls Restart; while it is shown Update spends the frame's distance on
 * waypoints, and SelectNextWaypoint moves on to the next point, path or zone. UpdateDrawables runs
 * first, drops zones whose drawing is off and keeps drawable_index in step with the queue.
 */
#include "toolkit/coloring/hint_animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/messages/message_bus.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/input/mouse_emulator.h"
#include "toolkit/scenario/older/runtime_assets.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace RuntimeAssets = Modules::ToolKit::Scenario::RuntimeAssets;
using Coloring::ContourAnalyzisSettings;

void DrawableHintAnimator::Describe(Type<DrawableHintAnimator>& type) {
    using A = DrawableHintAnimator;
    type.Field("painting_pause", &A::painting_pause)
        .Field("wait_initial", &A::wait_initial)
        .Field("wait_usual", &A::wait_usual)
        .Field("wait_intial_only_once", &A::wait_intial_only_once)
        .Field("speed", &A::speed)
        .Field("DriveMouse", &A::DriveMouse)
        .Field("DontHide", &A::DontHide)
        .Field("AlwaysHide", &A::AlwaysHide)
        .Field("HideZone", &A::HideZone)
        .Field("ReactToUser", &A::ReactToUser)
        .Field("ForceAppear", &A::ForceAppear)
        .Field("ForceDisappear", &A::ForceDisappear)
        .Field("OnTopOfEverything", &A::OnTopOfEverything)
        .Field("UseFade", &A::UseFade)
        .Field("FadeTime", &A::FadeTime)
        .Field("FadeDistance", &A::FadeDistance)
        .Field("initial_pos", &A::initial_pos);
}

// Halves round to the even neighbour in the default rounding mode, so 0.5 gives 0 and false, while
// 0.6 gives 1 and true.
bool DrawableHintAnimator::ReactsToUser() const { return std::nearbyint(ReactToUser) > 0; }

void DrawableHintAnimator::Start() { InitHandRenderer(); }

// --- The hand ------------------------------------------------------------------------------------------------------

void DrawableHintAnimator::InitHandRenderer() {
    // Taken before the renderer is looked up again, so that the part below the early return runs
    // when a renderer is first found and not at each later call from SetCurrentDrawable or
    // Restart.
    const bool known = static_cast<bool>(hand_renderer);
    hand_renderer = sceneObject->GetComponent<Renderer>();
    if (!hand_renderer || !hand_renderer->sceneObject->ActiveInHierarchy())
        hand_renderer = sceneObject->transform->GetComponentInChildren<Renderer>();
    if (hand_renderer && OnTopOfEverything) {
        if (const auto material = hand_renderer->OwnMaterial()) material->renderQueue = kOnTopQueue;
    }
    fade_direction = 0;
    if (known || !hand_renderer) return;
    HideHand(true);
    wait_period = wait_initial;
    if (!HideZone) return;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    if (!settings || !settings->DrawingZoneMaterial) return;
    // The zero alphas go into a clone that then replaces the settings' material, so the original
    // material keeps its colours.
    auto hidden = settings->DrawingZoneMaterial->Clone();
    RuntimeAssets::MarkGC(hidden.get());
    for (const char* name : {"_ColorG", "_ColorB", "_ColorA"}) {
        if (!hidden->HasProperty(name)) continue;
        Color colour = hidden->GetColor(name);
        colour.a = 0;
        hidden->SetColor(name, colour);
    }
    settings->DrawingZoneMaterial = hidden;
}

// hand_is_hidden follows the state of the walk and not what is on screen. With AlwaysHide and no
// force the renderer is not switched on, yet the flag says shown, so Update still walks the hand
// and can drive the mouse.
void DrawableHintAnimator::ShowHand(bool force) {
    if (hand_renderer && (!AlwaysHide || force)) hand_renderer->SetEnabled(true);
    hand_is_hidden = false;
}

void DrawableHintAnimator::HideHand(bool force) {
    if (hand_renderer && (!DontHide || force)) hand_renderer->SetEnabled(false);
    hand_is_hidden = true;
}

void DrawableHintAnimator::SetHandAlpha(float alpha) {
    if (!hand_renderer) return;
    const auto material = hand_renderer->OwnMaterial();
    if (!material) return;
    Color colour = material->GetColor();
    colour.a = alpha;
    material->SetColor(colour);
}

void DrawableHintAnimator::Send(const char* what) const {
    const std::string name = std::string(kMessagePrefix) + what;
    if (MessageBus::HasListener(name))
        MessageBus::Broadcast(name, drawable ? drawable->sceneObject : Ref<SceneObject>());
}

Vector3 DrawableHintAnimator::RestPlace() const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return sceneObject->transform->Position();
    Vector3 at = camera->ScreenToWorldPoint(Vector3(initial_pos.x * static_cast<float>(Screen::Width()),
                                                    initial_pos.y * static_cast<float>(Screen::Height()), 0));
    // With no zone current the hand keeps its own depth.
    at.z = drawable_tfm ? drawable_tfm->Position().z : sceneObject->transform->Position().z;
    return at;
}

// --- Zones ---------------------------------------------------------------------------------------------------------

bool DrawableHintAnimator::IsValidDrawable(const ContourDrawable* zone, bool temporarily) {
    return zone && zone->DrawingEnabled() && (!temporarily || zone->ShowHintAnimation);
}

void DrawableHintAnimator::SetDrawable(ContourDrawable& zone) {
    // Comes before the checks, so with wait_intial_only_once off even a refused or repeated zone
    // brings the initial wait back.
    if (!wait_intial_only_once) wait_period = wait_initial;
    if (!IsValidDrawable(&zone, false)) return;
    if (std::ranges::any_of(drawables, [&](const Ref<ContourDrawable>& each) { return each.Get() == &zone; })) return;
    drawables.emplace_back(&zone);
    if (drawables.size() == 1) SetCurrentDrawable(drawables.front());
}

void DrawableHintAnimator::Stop() {
    ClearDrawables();
    HideHand(false);
    has_prev_waypoint = has_next_waypoint = false;
}

void DrawableHintAnimator::ClearCurrentDrawable() {
    drawable = {};
    drawable_tfm = {};
    paint_paths.clear();
    used_paths.clear();
    current_path_id = -1;
    drawable_index = -1;
}

void DrawableHintAnimator::ClearDrawables() {
    ClearCurrentDrawable();
    drawables.clear();
}

void DrawableHintAnimator::SetCurrentDrawable(const Ref<ContourDrawable>& zone) {
    react_to_user = ReactsToUser();
    ++drawable_counter;
    InitHandRenderer();
    // A walk that goes on to another zone passes through here too. The hand is then hidden, and
    // Update begins a new iteration once wait_period is over.
    HideHand(false);
    std::shared_ptr<ContourMetadata> metadata;
    if (IsValidDrawable(zone.Get(), true)) metadata = zone->deriv_info.Metadata();
    if (metadata && metadata->PaintPaths && !metadata->PaintPaths->empty()) {
        drawable = zone;
        drawable_tfm = zone->sceneObject->transform;
        drawable_rect = zone->DrawingZoneFullRect();
        // used_paths holds one flag for each entry of this copy, and both are indexed by the same
        // path number, so they must be refilled together.
        paint_paths = *metadata->PaintPaths;
        used_paths.assign(paint_paths.size(), false);
        const auto at = std::ranges::find_if(drawables, [&](const Ref<ContourDrawable>& each) { return each == zone; });
        drawable_index = at == drawables.end() ? -1 : static_cast<int>(at - drawables.begin());
        time_since_hint = Time::Now();
        is_paused = 0;
        FindNearestPath(sceneObject->transform->Position());
    } else {
        ClearCurrentDrawable();
    }
    Send("SetDrawable");
}

void DrawableHintAnimator::UpdateDrawables() {
    // Runs backwards so that an erase does not shift the zones still to be looked at. If the
    // current zone is 2 and zone 0 goes, drawable_index falls to 1 and still means the same zone.
    for (int i = static_cast<int>(drawables.size()) - 1; i >= 0; --i) {
        if (IsValidDrawable(drawables[static_cast<std::size_t>(i)].Get(), false)) continue;
        drawables.erase(drawables.begin() + i);
        if (i == drawable_index) {
            ClearCurrentDrawable();
        } else if (i < drawable_index) {
            --drawable_index;
        }
    }
    // Also reached after the last zone was walked, which leaves no zone current: the search wraps
    // to the front, and SetCurrentDrawable hides the hand and starts the wait anew.
    if (!IsValidDrawable(drawable.Get(), true)) SelectNextDrawable(true);
}

void DrawableHintAnimator::SelectNextDrawable(bool wrap) {
    const int count = static_cast<int>(drawables.size());
    const int old = drawable_index >= 0 && drawable_index < count ? drawable_index : -1;
    ClearCurrentDrawable();
    for (int i = 1; i <= count; ++i) {
        // With 3 zones and old at 1 the order is 2, 0, 1, so the old zone itself comes last.
        // Without wrap the loop ends at 0, because 0 is not past 1. An empty queue does not enter
        // the loop, so there is no division by zero.
        const int j = (old + i) % count;
        if (!wrap && j <= old) break;
        const Ref<ContourDrawable> zone = drawables[static_cast<std::size_t>(j)];
        if (zone && zone->ShowHintAnimation) {
            SetCurrentDrawable(zone);
            return;
        }
    }
}

int DrawableHintAnimator::CountCandidateDrawables() const {
    if (drawable_index < 0 || drawable_index >= static_cast<int>(drawables.size()) ||
        drawables[static_cast<std::size_t>(drawable_index)] != drawable)
        return 0;
    return static_cast<int>(
        std::count_if(drawables.begin() + drawable_index, drawables.end(),
                      [](const Ref<ContourDrawable>& each) { return each && each->ShowHintAnimation; }));
}

void DrawableHintAnimator::NextPathOrDrawable(bool wrap, Vector3 hand) {
    FindNearestPath(hand);
    if (current_path_id < 0) SelectNextDrawable(wrap);
}

// --- Paths ---------------------------------------------------------------------------------------------------------

void DrawableHintAnimator::FindClosestPoint(int path, int sign, Vector2 c, float& best, int& bestPath, int& bestPoint) {
    // best is a squared distance in shares of the zone's rectangle and is carried from call to
    // call, so the nearest path wins over all. point_direction is a member and is written together
    // with the winning point.
    const PaintPath& each = paint_paths[static_cast<std::size_t>(path)];
    const int n = static_cast<int>(each.Points.size());
    if (n == 0) return;
    const auto consider = [&](int point, int direction) {
        const Vector2 d = each.Points[static_cast<std::size_t>(point)] - c;
        const float squared = d.x * d.x + d.y * d.y;
        if (squared < best) {
            best = squared;
            bestPath = path;
            bestPoint = point;
            point_direction = direction;
        }
    };
    const auto take = [&](int point, int direction) {
        best = 0;
        bestPath = path;
        bestPoint = point;
        point_direction = direction;
    };
    // A loop may be entered at its nearest point. An open path starts at one end and runs towards
    // the other: with 5 points, sign 1 gives point 0 going up, sign -1 gives point 4 going down,
    // and sign 0 the nearer end.
    if (each.looped) {
        for (int i = 0; i < n; ++i) consider(i, sign == 0 ? 1 : sign);
    } else if (sign > 0) {
        take(0, 1);
    } else if (sign < 0) {
        take(n - 1, -1);
    } else {
        consider(0, 1);
        consider(n - 1, -1);
    }
}

void DrawableHintAnimator::FindNearestPath(Vector3 hand) {
    int bestPath = -1;
    int bestPoint = 0;
    if (drawable && drawable_tfm) {
        const Vector3 local = drawable_tfm->WorldToLocal().MultiplyPoint(hand);
        // Paint paths are kept in shares of drawable_rect, so the hand is brought into the same
        // space before distances are compared; CurrentWaypoint does the reverse.
        const Vector2 c((local.x - drawable_rect.x) / drawable_rect.width,
                        (local.y - drawable_rect.y) / drawable_rect.height);
        float best = std::numeric_limits<float>::infinity();
        const int paths = static_cast<int>(paint_paths.size());
        if (!drawable->PaintPath_Order.empty()) {
            for (const int number : drawable->PaintPath_Indices()) {
                // Numbers count from 1 and the sign gives the direction: -3 means the path at
                // index 2, walked backwards. 0 gives index -1 and is skipped, as are used paths
                // and numbers past the end.
                const int i = std::abs(number) - 1;
                if (i < 0 || i >= paths || used_paths[static_cast<std::size_t>(i)]) continue;
                FindClosestPoint(i, number < 0 ? -1 : 1, c, best, bestPath, bestPoint);
                break;
            }
        } else {
            for (int i = 0; i < paths; ++i)
                if (!used_paths[static_cast<std::size_t>(i)]) FindClosestPoint(i, 0, c, best, bestPath, bestPoint);
        }
    }
    point_id_offset = bestPoint;
    point_counter = 0;
    // Stays -1 when no path was left, which NextPathOrDrawable takes as the cue to change zones.
    current_path_id = bestPath;
    if (bestPath >= 0) {
        used_paths[static_cast<std::size_t>(bestPath)] = true;
        ++path_counter;
    }
}

int DrawableHintAnimator::CurrentPointIndex() const {
    if (current_path_id < 0 || current_path_id >= static_cast<int>(paint_paths.size())) return -1;
    const int n = static_cast<int>(paint_paths[static_cast<std::size_t>(current_path_id)].Points.size());
    if (n == 0) return -1;
    // With 4 points, offset 1, direction -1 and counter 2, k is 2 and the index is 1 - 2 = -1,
    // which becomes 3. k stays below n, so adding n once is enough.
    const int k = point_counter % n;
    int index = point_id_offset + (point_direction < 0 ? -k : k);
    if (index < 0) index += n;
    return index % n;
}

Vector3 DrawableHintAnimator::CurrentWaypoint() {
    const int index = CurrentPointIndex();
    if (index < 0 || !drawable_tfm) {
        if (DriveMouse && DontHide) ClearDrawables();
        if (!UseFade) {
            // Moving is_paused from 1 to 2 lets this pause be set once, although the method runs
            // again for later steps towards the resting place.
            if (is_paused == 1) time_to_unpause = Time::Now() + painting_pause;
            is_paused = 2;
        }
        return RestPlace();
    }
    const Vector2 p = paint_paths[static_cast<std::size_t>(current_path_id)].Points[static_cast<std::size_t>(index)];
    const Vector3 local(p.x * drawable_rect.width + drawable_rect.x, p.y * drawable_rect.height + drawable_rect.y, 0);
    return drawable_tfm->LocalToWorld().MultiplyPoint(local);
}

bool DrawableHintAnimator::SelectNextWaypoint(Vector3 handAtFrameStart) {
    if (current_path_id < 0) {
        HideHand(false);
        wait_period = wait_usual;
        if (DriveMouse) ClearDrawables();
        has_next_waypoint = false;
        return false;
    }
    // True on reaching the first point of the iteration's first path, as Restart sets path_counter
    // to 0 and the choice of a path makes it 1. Update checks time_to_unpause before its loop, so
    // the pause takes hold from the next frame.
    if (!UseFade && path_counter <= 1 && point_counter == 0) {
        is_paused = 1;
        time_to_unpause = Time::Now() + painting_pause;
    }
    const int n = static_cast<int>(paint_paths[static_cast<std::size_t>(current_path_id)].Points.size());
    point_counter = std::min(point_counter + 1, n);
    // All n points are done. The next path is chosen by distance from where the hand stood when
    // the frame began, as the transform is not moved until Update has left its loop.
    if (point_counter >= n) NextPathOrDrawable(false, handAtFrameStart);
    has_prev_waypoint = true;
    has_next_waypoint = current_path_id >= 0;
    return has_next_waypoint;
}

// --- Iterations ----------------------------------------------------------------------------------------------------

void DrawableHintAnimator::Restart() {
    // Only the paths of an iteration that ran count here, not the one chosen as the zone was made current.
    if (drawables_counter > 0 && path_counter > 0 && std::nearbyint(ReactToUser) == 0) react_to_user = true;
    ++drawables_counter;
    // Frees the path that SetCurrentDrawable had already marked, so that it can be chosen again
    // below.
    std::fill(used_paths.begin(), used_paths.end(), false);
    path_counter = 0;
    if (drawables_counter < 2 || !(DriveMouse && DontHide)) sceneObject->transform->SetPosition(RestPlace());
    NextPathOrDrawable(true, sceneObject->transform->Position());
    InitHandRenderer();
    // Has to follow NextPathOrDrawable, which may switch zones and so hide the hand.
    ShowHand(false);
    is_paused = 0;
    has_prev_waypoint = false;
    has_next_waypoint = true;
    // This is the wait after the walk. While later zones still want hints it is 0, so the next
    // zone follows almost at once; otherwise it is wait_usual.
    wait_period = CountCandidateDrawables() <= 1 ? wait_usual : 0;
}

void DrawableHintAnimator::Update() {
    UpdateDrawables();
    const Ref<MouseEmulator> mouse = MouseEmulator::Instance();
    if (!IsValidDrawable(drawable.Get(), false)) {
        if (DriveMouse && !drawable && mouse) mouse->SetButton(0, false);
        ClearDrawables();
        HideHand(false);
        has_prev_waypoint = has_next_waypoint = false;
        return;
    }
    const float now = Time::Now();
    if (ForceAppear) drawable->TimeSinceMousePress = -1;
    float lastPress = drawable->TimeSinceMousePress;
    if (DriveMouse) {
        // -1 stands for no press, so the presses that the hand makes itself do not send it away.
        lastPress = -1;
        if (mouse) mouse->UserInput = false;
    }
    const float a = react_to_user ? lastPress : -1;
    if (a > 0) {
        // Once a zone has been made current twice, even if it was the same one, a press empties
        // the queue, and no hint comes until SetDrawable is called again.
        if (drawable_counter >= 2) {
            ClearDrawables();
            HideHand(false);
            has_prev_waypoint = has_next_waypoint = false;
            return;
        }
        wait_period = wait_usual;
    }
    bool pressed = false;
    if (hand_is_hidden) {
        // The wait runs from the later of the last hint and the last press: with a hint ended at
        // 20, a press at 23 and a wait of 10, the hand stays hidden up to 33.
        if (!ForceAppear && now <= std::max(time_since_hint, a) + wait_period) return;
        Restart();
        Send("IterationStart");
    } else {
        time_since_hint = now;
        if (ForceDisappear || now <= a + wait_period) {
            HideHand(false);
            Send("IterationEnd");
            return;
        }
        if (now >= time_to_unpause) {
            const Ref<Camera> camera = Camera::Main();
            float s = 0;
            if (camera) {
                const float w = static_cast<float>(Screen::Width());
                const float h = static_cast<float>(Screen::Height());
                // Speed is in shares of the smaller visible side. If the camera shows 16 by 10
                // units, a speed of 0.5 and a frame of 0.02 seconds give m = 0.02 * 10 * 0.5 = 0.1
                // units. With no camera the hand stays put.
                const Vector3 origin = camera->ScreenToWorldPoint(Vector3(0, 0, 0));
                s = std::min((camera->ScreenToWorldPoint(Vector3(w, 0, 0)) - origin).Magnitude(),
                             (camera->ScreenToWorldPoint(Vector3(0, h, 0)) - origin).Magnitude());
            }
            float m = Time::Delta() * s * speed;
            // m is the distance left in this frame; e and b are the distance and the time it is
            // measured against, so b * m / e is the time left.
            float e = m;
            float b = Time::Delta();
            ShowHand(false);
            const Vector3 start = sceneObject->transform->Position();
            Vector3 p = start;
            bool ended = false;
            while (m > 0) {
                const Vector3 w = CurrentWaypoint();
                const Vector2 d(w.x - p.x, w.y - p.y);
                p.z = w.z;
                const float length = d.Magnitude();
                if (UseFade && fade_direction == 0 && length > FadeDistance) {
                    // The fade starts when the hand reached this place, not at the frame's end. If
                    // 0.025 of 0.1 units is left in a frame of 0.02 seconds, b becomes 0.005 and
                    // the fade counts from now - 0.005.
                    b = b * m / e;
                    fade_time_start = now - b;
                    e = m;
                    fade_direction = -1;
                    continue;
                }
                if (fade_direction != 0) {
                    // u runs from 0 to 1 while the hand fades out where it stands and from 1 to 2
                    // while it fades in at the waypoint. With FadeTime 0.3, 0.45 seconds give 1.5
                    // and an alpha of 0.5. A FadeTime of 0 gives 2 at once.
                    const float u = FadeTime > 0 ? (now - fade_time_start) / FadeTime : 2;
                    if (u < 1) {
                        // A hand coming from its resting place has no previous waypoint and stays
                        // invisible for the first half.
                        SetHandAlpha(has_prev_waypoint ? 1 - u : 0);
                        break;
                    }
                    if (u < 2) {
                        p = w;
                        SetHandAlpha(has_next_waypoint ? u - 1 : 0);
                        break;
                    }
                    fade_direction = 0;
                    // Time past the end of the fade goes back into walking: 0.605 seconds after
                    // the start with FadeTime 0.3, o is 0.005, and in a frame of 0.02 seconds m
                    // keeps a quarter of its distance.
                    const float o = (u - 2) * FadeTime;
                    if (b > 0) {
                        m *= o / b;
                        e *= o / b;
                    } else {
                        m = 0;
                    }
                    b = o;
                    p = w;
                    if (m <= 0) break;
                    continue;
                }
                if (length > m) {
                    p.x += d.x * (m / length);
                    p.y += d.y * (m / length);
                    break;
                }
                p = w;
                m -= length;
                // Set on arrival at a waypoint, so the button that DriveMouse works stays up in
                // frames that merely fade.
                pressed = true;
                if (!SelectNextWaypoint(start)) {
                    m = 0;
                    ended = true;
                }
            }
            sceneObject->transform->SetPosition(p);
            if (ended) Send("IterationEnd");
        }
    }
    if (!mouse) return;
    if (DriveMouse) {
        mouse->SetPos(sceneObject->transform->Position());
        mouse->SetButton(0, pressed);
    } else if (!InputMT::GetMouseButton(0) && !InputMT::GetMouseButton(1)) {
        // The emulated position follows the hand while neither button is held; a held button
        // leaves the position to the input.
        mouse->SetPos(sceneObject->transform->Position());
    }
}

}  // namespace Zelk::ToolKit::LegacyDrawing
