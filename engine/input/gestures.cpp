/*
 * Recognises taps, swipes, pans and long presses from the frame's touches. AdvanceGestures hands
 * the touches to each registered recogniser, whose Advance has Follow collect its fingers and
 * average their movement into a Progress, which the subclass's Judge then weighs. A finished
 * gesture is judged no more until all of its fingers have gone, when Follow resets it. Handlers
 * run in the middle of this and may remove or destroy recognisers, hence the handles and the
 * snapshot.
 */
#include "engine/input/gestures.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/input/devices.h"
#include "engine/render/camera.h"
#include "engine/services/device.h"

namespace Engine {
namespace {

constexpr float kCmPerInch = 2.54f;
constexpr float kAssumedDpi = 160;  // where the device does not tell

std::vector<Ref<GestureRecognizer>>& Recognizers() {
    static std::vector<Ref<GestureRecognizer>> recognizers;
    return recognizers;
}

SwipeDirection DirectionOf(Vector2 stroke) {
    // An exact diagonal counts as horizontal: (-5, 5) is Left.
    if (Math::Abs(stroke.x) >= Math::Abs(stroke.y)) return stroke.x < 0 ? SwipeDirection::Left : SwipeDirection::Right;
    return stroke.y < 0 ? SwipeDirection::Down : SwipeDirection::Up;
}

}  // namespace

// The net displacement, not the length of the path: a finger that goes out and comes back has
// travelled 0.
float GestureRecognizer::Progress::TravelCm() const { return travel.Magnitude() / Gestures::ScreenPixelsPerCm(); }

void GestureRecognizer::Advance(const std::vector<Touch>& touches) {
    const Handle self(this);
    const bool cancelled = Follow(touches);
    if (fingers_.empty()) return;
    if (!enabled || cancelled) {
        Finish();
    } else if (state_ != GestureState::Finished) {
        Judge(progress_);
    }
    // Comes after Judge, which must see the step in which the last finger lifts, as a tap is
    // recognised there. Members are read only if the handlers left this recogniser alive.
    if (self && progress_.held == 0) Finish();
}

bool GestureRecognizer::Follow(const std::vector<Touch>& touches) {
    // A finger whose id now marks a new touch was lifted while this recogniser was not being advanced.
    std::erase_if(fingers_, [&](int id) {
        const auto touch = std::ranges::find(touches, id, &Touch::fingerId);
        return touch == touches.end() || touch->phase == TouchPhase::Began;
    });
    // Time starts at 0 in the step in which the first finger lands, and grows only from the next
    // one.
    if (fingers_.empty()) {
        state_ = GestureState::Possible;
        progress_ = {};
    } else {
        progress_.seconds += Time::kStep;
    }

    Vector2 positions;
    Vector2 steps;
    bool cancelled = false;
    progress_.held = 0;
    for (const Touch& touch : touches) {
        // Only the starting point must lie in the frame; a finger followed from there may leave
        // it.
        if (enabled && touch.phase == TouchPhase::Began &&
            (!boundaryFrame || boundaryFrame->Contains(touch.position))) {
            fingers_.push_back(touch.fingerId);
        }
        if (std::ranges::count(fingers_, touch.fingerId) == 0) continue;
        positions += touch.position;
        steps += touch.deltaPosition;
        // A lifted finger still adds its last position and step to the averages, but no longer
        // counts as held.
        progress_.held += !touch.IsLifted();
        cancelled |= touch.phase == TouchPhase::Canceled;
    }
    if (fingers_.empty()) return false;
    location_ = positions / static_cast<float>(fingers_.size());
    // The mean over all the fingers: if one of two moves by 4 and the other rests, the step is 2,
    // and opposite movements cancel out.
    progress_.step = steps / static_cast<float>(fingers_.size());
    progress_.travel += progress_.step;
    return cancelled;
}

void GestureRecognizer::Recognize() {
    state_ = GestureState::Recognized;
    recognized.Raise();
}

void GestureRecognizer::RecognizeOnce() {
    const Handle self(this);
    Guard("a gesture's handler", [this] { Recognize(); });
    if (self) Fail();
}

void GestureRecognizer::Finish() {
    // The state changes before the event is raised, so calling this again raises nothing, and a
    // gesture never recognised raises no completion.
    if (std::exchange(state_, GestureState::Finished) == GestureState::Recognized) completed.Raise();
}

void TapRecognizer::Judge(const Progress& progress) {
    // The limits come first, so a finger lifted too late or too far away fails rather than taps.
    if (progress.seconds > maxDuration || progress.TravelCm() > maxMovementCm) {
        Fail();
    } else if (progress.held == 0) {
        RecognizeOnce();
    }
}

void SwipeRecognizer::Judge(const Progress& progress) {
    // The longer side is the swipe, the shorter its drift: 3 cm across and 0.5 cm up is a reach of
    // 3 with a drift of 0.5.
    const Vector2 reach = Vector2::Abs(progress.travel) / Gestures::ScreenPixelsPerCm();
    if (progress.seconds > maxDuration || Math::Min(reach.x, reach.y) > allowedVarianceCm) return Fail();
    // No time has passed in the first step, and the speed below divides by it.
    if (progress.seconds == 0 || Math::Max(reach.x, reach.y) < minimumDistanceCm) return;
    const SwipeDirection direction = DirectionOf(progress.travel);
    // Directions are bits, so `directions` can allow several at once.
    if ((static_cast<int>(direction) & static_cast<int>(directions)) == 0) return Fail();
    direction_ = direction;
    speed_ = progress.TravelCm() / progress.seconds;
    RecognizeOnce();
}

float PanRecognizer::DeltaTranslationCm() const { return delta_.Magnitude() / Gestures::ScreenPixelsPerCm(); }

void PanRecognizer::Judge(const Progress& progress) {
    const bool underWay = State() == GestureState::Recognized;
    if (TouchCount() < minimumTouches) {
        // Too few fingers end a pan under way; before that, the pan just waits for more.
        if (underWay) Finish();
    } else if (progress.step != Vector2() && (underWay || progress.TravelCm() >= minimumDistanceCm)) {
        // Just the latest step: the travel that led up to the minimum distance is not reported.
        delta_ = progress.step;
        Recognize();
    }
}

void LongPressRecognizer::Judge(const Progress& progress) {
    if (progress.TravelCm() > allowedMovementCm) return Finish();
    const bool rightFingers = requiredTouches == kAnyTouchCount ? progress.held > 0 : progress.held == requiredTouches;
    // Requiring Possible makes this fire once per press, however long the fingers stay.
    if (State() == GestureState::Possible && rightFingers && progress.seconds >= minimumDuration) Recognize();
}

void Gestures::Add(GestureRecognizer& recognizer) {
    // Adding a recogniser twice leaves one entry, moved to the end.
    Remove(recognizer);
    Recognizers().emplace_back(recognizer);
}

void Gestures::Remove(GestureRecognizer& recognizer) {
    // Also sweeps out entries whose recogniser is gone.
    std::erase_if(Recognizers(), [&](const Ref<GestureRecognizer>& each) { return !each || each == &recognizer; });
    recognizer.Fail();
}

void Gestures::SetAllEnabled(bool enabled) {
    for (const Ref<GestureRecognizer>& recognizer : Recognizers()) {
        if (recognizer) recognizer->enabled = enabled;
    }
}

float Gestures::ScreenPixelsPerCm() {
    const float dpi = Services::Device().Dpi();
    // At the assumed 160 dots per inch this gives 160 / 2.54, about 63 pixels.
    return (dpi > 0 ? dpi : kAssumedDpi) / kCmPerInch;
}

Vector2 Gestures::PixelsToWorldUnits() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return Vector2::One();
    // The view is twice orthographicSize high: with size 5 on 1280 by 720 pixels, 10 / 720 is
    // about 0.0139 units per pixel, and 17.78 / 1280 gives the same across.
    return Vector2(camera->Aspect(), 1) * (2 * camera->orthographicSize) / camera->PixelRect().Size();
}

void AdvanceGestures() {
    static std::vector<Ref<GestureRecognizer>> snapshot;  // handlers add and remove recognisers
    snapshot = Recognizers();
    for (const Ref<GestureRecognizer>& recognizer : snapshot) {
        // Skips a recogniser that an earlier handler removed in this step; one added meanwhile
        // waits for the next.
        if (!recognizer || std::ranges::count(Recognizers(), recognizer) == 0) continue;
        Guard("a gesture's handler", [&] { recognizer->Advance(Input::Touches()); });
    }
}

}  // namespace Engine
