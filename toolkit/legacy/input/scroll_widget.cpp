/*
 * Gesture callbacks move the strip along its local x: directly during a pan, by a timed move to a
 * multiple of `fullItemWidth_`, or in a steady run while a side is held. Start gathers the
 * colliders, the spacing and the law before it adds the recognisers, since their callbacks need
 * them. Timed moves are coroutines that hand over to Mover, which sets the position frame by
 * frame. The flags `smoothMoving_`, `moveItems_`, `itemMoving_` and `tapLock_` decide which
 * gestures and moves are turned away meanwhile, so they have to be released when a move ends.
 */
#include "toolkit/legacy/input/scroll_widget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/base/math/scalar.h"
#include "engine/base/messages/message_bus.h"
#include "engine/base/time.h"
#include "engine/render/screen.h"
#include "toolkit/menus/widgets/button_widget.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// A long press shorter than this is no long press.
constexpr float kShortestLongTap = 0.35f;
constexpr float kTapMaxDuration = 1;
constexpr float kTapMaxMovementCm = 1.1f;
constexpr float kSwipeMinimumCm = 1;
constexpr float kSwipeVarianceCm = 1.5f;
constexpr float kPanMinimumCm = 0.5f;
constexpr float kLongPressMovementCm = 1.1f;

/// Halves go to the even neighbour.
int RoundHalfToEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Ends at 1 for t = 1 but runs backwards first: with c = 1.5, t = 0.5 gives 0.25 * (1.25 - 1.5) =
// -0.0625, and the value stays negative until t = c / (c + 1) = 0.6.
float Back(float t, float c) { return t * t * ((c + 1) * t - c); }

/// Below a half the first law, above it the mirror of the first.
float InOut(float t, const std::function<float(float)>& half) {
    // Each branch stretches its half of the time to 0..1. With a square law, 0.25 gives 0.5 * 0.25
    // = 0.125 and 0.75 gives 1 - 0.125 = 0.875. The branches meet at 0.5 because the laws passed
    // in give 1 at 1.
    return t < 0.5f ? 0.5f * half(2 * t) : 1 - 0.5f * half(2 * (1 - t));
}

// Starts fast and slows to a stop: half the time covers 1 - 0.25 = 0.75 of the way.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

float MovingData::Ease(float t) const {
    switch (type) {
        case TypeMoving::Power: return std::pow(t, power);
        // Peaks at `amplitude` halfway and is back near 0 at t = 1, unlike the other laws, which
        // end at 1.
        case TypeMoving::Sin: return amplitude * std::sin(kPi * t);
        // sin(acos(t)) is the square root of 1 - t * t, so 0.6 gives 1 - 0.8 = 0.2. Beyond 1 acos
        // yields NaN, so callers must keep t within range.
        case TypeMoving::CircIn: return 1 - std::sin(std::acos(t));
        case TypeMoving::CircOut: return std::sin(std::acos(1 - t));
        case TypeMoving::CircInOut: return InOut(t, [](float u) { return 1 - std::sin(std::acos(u)); });
        case TypeMoving::SineIn: return 1 - std::sin((1 - t) * kPi / 2);
        case TypeMoving::SineOut: return std::sin(t * kPi / 2);
        case TypeMoving::SineInOut: return InOut(t, [](float u) { return 1 - std::sin((1 - u) * kPi / 2); });
        case TypeMoving::BackIn: return Back(t, backCoef);
        case TypeMoving::BackOut: return 1 - Back(1 - t, backCoef);
        case TypeMoving::BackInOut: return InOut(t, [c = backCoef](float u) { return Back(u, c); });
        default:
            // The power law both ways, also for values that name no law.
            return InOut(t, [p = power](float u) { return std::pow(u, p); });
    }
}

void MovingData::Describe(Type<MovingData>& type) {
    type.Field("type", &MovingData::type)
        .Field("minTime", &MovingData::minTime)
        .Field("maxTime", &MovingData::maxTime)
        .Field("stepTime", &MovingData::stepTime)
        .Field("power", &MovingData::power)
        .Field("amplitude", &MovingData::amplitude)
        .Field("backCoef", &MovingData::backCoef);
}

void TapData::Describe(Type<TapData>& type) {
    type.Field("tapLeft", &TapData::tapLeft)
        .Field("tapCenter", &TapData::tapCenter)
        .Field("tapRight", &TapData::tapRight);
}

void BoundFrameData::Describe(Type<BoundFrameData>& type) {
    type.Field("toPanFrame", &BoundFrameData::toPanFrame).Field("toTapFrame", &BoundFrameData::toTapFrame);
}

// The gap map is listed as "ItemDistanceByAspect", although its field is the private
// `itemDistanceByAspect_`.
void HScrollSettings::Describe(Type<HScrollSettings>& type) {
    type.Field("sendMoveFinishedEvent", &HScrollSettings::sendMoveFinishedEvent)
        .Field("moving", &HScrollSettings::moving)
        .Field("tapObjects", &HScrollSettings::tapObjects)
        .Field("boundFrameData", &HScrollSettings::boundFrameData)
        .Field("tkIgnoreBounds", &HScrollSettings::tkIgnoreBounds)
        .Field("thresholdShortPush", &HScrollSettings::thresholdShortPush)
        .Field("scaleSwipeVelocity", &HScrollSettings::scaleSwipeVelocity)
        .Field("timeSwipeReaction", &HScrollSettings::timeSwipeReaction)
        .Field("durationLongTap", &HScrollSettings::durationLongTap)
        .Field("scaleLongTapVelocity", &HScrollSettings::scaleLongTapVelocity)
        .Field("itemWidth", &HScrollSettings::itemWidth)
        .Field("ItemDistanceByAspect", &HScrollSettings::itemDistanceByAspect_)
        .Field("_itemDistance", &HScrollSettings::_itemDistance)
        .Field("usingScripted", &HScrollSettings::usingScripted)
        .Field("scriptedUsingMyltiplyItemsInEventPaterns", &HScrollSettings::scriptedUsingMyltiplyItemsInEventPaterns)
        .Field("scriptedTapEventPatern", &HScrollSettings::scriptedTapEventPatern)
        .Field("scriptedMoveItemsEventPatern", &HScrollSettings::scriptedMoveItemsEventPatern)
        .Field("scriptedMoveFinishedEvent", &HScrollSettings::scriptedMoveFinishedEvent);
}

// Puts in the fallback entry on the first call, so callers may read `AspectOthers` without a
// check. Once that entry exists, later changes to `_itemDistance` no longer reach the map.
SerializableDictionaryBase<TolvaneAppAspectRatio, float>& HScrollSettings::ItemDistanceByAspect() {
    if (!itemDistanceByAspect_.ContainsKey(TolvaneAppAspectRatio::AspectOthers))
        itemDistanceByAspect_[TolvaneAppAspectRatio::AspectOthers] = _itemDistance;
    return itemDistanceByAspect_;
}

void HScrollProxyWidget::Describe(Type<HScrollProxyWidget>& type) {
    type.Field("workCamera", &HScrollProxyWidget::workCamera).Field("settings", &HScrollProxyWidget::settings);
}

// Set-up.

void HScrollProxyWidget::Start() {
    appState_ = AppState::instance();
    activeAspect_ = appState_->aspect();
    if (!workCamera) workCamera = Camera::Main();
    // Rays for the zones get the initial 1000 plus the far plane, so a far plane of 500 gives a
    // reach of 1500.
    if (workCamera) colliderDistance_ += workCamera->farClipPlane;

    std::vector<Ref<SceneObject>>& ignored = settings.tkIgnoreBounds;
    // A list whose single entry is null counts as empty too. `ignored` is a reference, so the
    // objects found by tag replace the list in `settings` itself.
    if (ignored.empty() || (ignored.size() == 1 && !ignored.front()))
        ignored = SceneObject::FindAllWithTag(IgnoreBoundTag);
    const auto collect = [](const std::vector<Ref<SceneObject>>& objects, std::vector<Ref<Collider>>& colliders) {
        for (const Ref<SceneObject>& object : objects) {
            if (!object) continue;
            // Objects without a collider are passed over, so positions in the collider lists can
            // differ from those in the settings: if the first centre object has none, the second
            // becomes index 0.
            if (const Ref<Collider> collider = object->GetComponent<Collider>()) colliders.push_back(collider);
        }
    };
    collect(ignored, ignoreColliders_);
    collect(settings.tapObjects.tapLeft, leftColliders_);
    collect(settings.tapObjects.tapCenter, centerColliders_);
    collect(settings.tapObjects.tapRight, rightColliders_);

    auto& distances = settings.ItemDistanceByAspect();
    const float* distance = distances.Find(activeAspect_);
    itemDistance_ = distance ? *distance : distances.at(TolvaneAppAspectRatio::AspectOthers);
    // The distance from one item to the next, by which all item positions are multiplied and
    // divided: a width of 600 and a gap of 50 give 650. It must not be 0.
    fullItemWidth_ = itemDistance_ + settings.itemWidth;

    transform->SetLocalPosition(zeroPosition_);
    // The lambda holds a copy of the settings, so changing the type, power or coefficients after
    // Start does not change the law. The times are read from `settings` at each move and do follow
    // changes.
    law_ = [moving = settings.moving](float t) { return moving.Ease(t); };
    // A box of zero size stands for the whole screen in GestureFrame.
    screenBounds_ = Bounds(Vector3::Zero(), Vector3::Zero());
    SetUpGestures();
}

void HScrollProxyWidget::SetUpGestures() {
    if (workCamera) {
        // An orthographic view is twice `orthographicSize` high, so despite their names `unitsX_`
        // and `unitsY_` are pixels per world unit: 1080 pixels at size 5 give 1080 / 10 = 108.
        const float size = workCamera->orthographicSize;
        unitsX_ = static_cast<float>(Screen::Width()) / (2 * size * workCamera->Aspect());
        unitsY_ = static_cast<float>(Screen::Height()) / (2 * size);
    }
    swipeSpeed_ = 0;
    swipeTime_ = Time::Real();
    pixelsToUnits_ = Gestures::PixelsToWorldUnits().x;
    pixelsPerCm_ = Gestures::ScreenPixelsPerCm();
    // The setting is in pixels but the release compares centimetres: 12 pixels at 60 per
    // centimetre give 0.2.
    shortPushThresholdCm_ = settings.thresholdShortPush / pixelsPerCm_;

    RemoveGestures();
    const Rect tapFrame = GestureFrame(settings.boundFrameData.toTapFrame);
    const Rect panFrame = GestureFrame(settings.boundFrameData.toPanFrame);
    tap_ = std::make_unique<TapRecognizer>();
    tap_->maxDuration = kTapMaxDuration;
    tap_->maxMovementCm = kTapMaxMovementCm;
    tap_->boundaryFrame = tapFrame;
    tap_->recognized.Add(this, &HScrollProxyWidget::OnTapRecognized);
    swipe_ = std::make_unique<SwipeRecognizer>();
    swipe_->directions = SwipeDirection::Horizontal;
    swipe_->minimumDistanceCm = kSwipeMinimumCm;
    swipe_->allowedVarianceCm = kSwipeVarianceCm;
    swipe_->boundaryFrame = panFrame;
    swipe_->recognized.Add(this, &HScrollProxyWidget::OnSwipeRecognized);
    pan_ = std::make_unique<PanRecognizer>();
    pan_->minimumDistanceCm = kPanMinimumCm;
    pan_->boundaryFrame = panFrame;
    pan_->recognized.Add(this, &HScrollProxyWidget::OnPanRecognized);
    pan_->completed.Add(this, &HScrollProxyWidget::OnPanCompleted);
    // Otherwise `longPress_` stays null, which is why users of the recognisers test for null.
    if (settings.durationLongTap > kShortestLongTap) {
        longPress_ = std::make_unique<LongPressRecognizer>();
        longPress_->minimumDuration = settings.durationLongTap;
        longPress_->allowedMovementCm = kLongPressMovementCm;
        longPress_->requiredTouches = LongPressRecognizer::kAnyTouchCount;
        longPress_->boundaryFrame = tapFrame;
        longPress_->recognized.Add(this, &HScrollProxyWidget::OnLongPressRecognized);
        longPress_->completed.Add(this, &HScrollProxyWidget::OnLongPressCompleted);
    }
    Gestures::Add(*pan_);
    Gestures::Add(*swipe_);
    Gestures::Add(*tap_);
    if (longPress_) Gestures::Add(*longPress_);
    // An enable that came before the recognisers existed had nothing to switch on, so it is
    // repeated for the new ones.
    OnEnabled();
}

void HScrollProxyWidget::OnEnabled() {
    for (GestureRecognizer* each : Recognizers()) {
        if (each) each->enabled = true;
    }
}

void HScrollProxyWidget::OnDisabled() {
    // A disabled strip stands still, whatever its object does.
    for (GestureRecognizer* each : Recognizers()) {
        if (each) each->enabled = false;
    }
}

void HScrollProxyWidget::OnDestroyed() { RemoveGestures(); }

// Has to run before the recognisers are destroyed, both when SetUpGestures replaces them and when
// the widget goes, because they were handed to the gesture system by reference. The pointers
// themselves are left set.
void HScrollProxyWidget::RemoveGestures() {
    for (GestureRecognizer* each : Recognizers()) {
        if (each) Gestures::Remove(*each);
    }
}

std::array<GestureRecognizer*, 4> HScrollProxyWidget::Recognizers() const {
    return {tap_.get(), swipe_.get(), pan_.get(), longPress_.get()};
}

// Looks for the box of the active aspect, then the one for other aspects, then the zero-sized
// `screenBounds_`. A zero box or a missing camera gives the full screen, so an unconfigured strip
// reacts everywhere.
Rect HScrollProxyWidget::GestureFrame(const TolvaneAppAspectRatioAndBoundsDictionary& frames) const {
    const Bounds* box = frames.Find(activeAspect_);
    if (!box) box = frames.Find(TolvaneAppAspectRatio::AspectOthers);
    if (!box) box = &screenBounds_;
    if (box->Size() == Vector3::Zero() || !workCamera) {
        return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    }
    const Vector3 centre = workCamera->WorldToScreenPoint(box->center);
    const float width = unitsX_ * box->Size().x;
    const float height = unitsY_ * box->Size().y;
    // The box centre becomes a corner: a 10 by 4 box at 108 pixels per unit, centred on (960,
    // 540), gives 1080 by 432 from (420, 324).
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

// Questions.

int HScrollProxyWidget::CurrentItemByPos(float x) const {
    const int sign = x < 0 ? -1 : 1;
    // With a spacing of 600, x = 900 is 1.5 items and gives 2, 1500 is 2.5 and also gives 2, and
    // -900 gives -2. Start must have set `fullItemWidth_` before this divides by it.
    return sign * RoundHalfToEven(std::fabs(static_cast<double>(x)) / fullItemWidth_);
}

// `tapLock_` is held during steps and the move after a long press, but not during PanSnap, which
// is what lets a finger catch a snapping strip.
bool HScrollProxyWidget::lockScroll() const {
    using StandardMenus::Widgets::ButtonWidget;
    using StandardMenus::Widgets::Standard::ButtonWidgetStd;
    if (tapLock_ || !IsActive() || !Enabled()) return true;
    if (appState_ && (appState_->isShowUIView() || appState_->isShowDummyView() || appState_->breakScroll)) return true;
    return ButtonWidget::countTouchInProcess() > 0 || ButtonWidgetStd::countTouchInProcess() > 0;
}

// Without a camera nothing is hit, so no ignore zone holds back a pan and no side reacts.
bool HScrollProxyWidget::Hits(const std::vector<Ref<Collider>>& colliders, Vector2 screenPoint) const {
    if (!workCamera) return false;
    const Ray ray = workCamera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
    return std::ranges::any_of(colliders, [&](const Ref<Collider>& collider) {
        return collider && collider->Raycast(ray, colliderDistance_).has_value();
    });
}

// Gives -1 for left, 1 for right and 0 for neither; where the zones overlap, left wins.
int HScrollProxyWidget::SideAt(Vector2 screenPoint) const {
    if (Hits(leftColliders_, screenPoint)) return -1;
    if (Hits(rightColliders_, screenPoint)) return 1;
    return 0;
}

Vector3 HScrollProxyWidget::At(float x) const {
    const Vector3 position = transform->LocalPosition();
    return {x, position.y, position.z};
}

void HScrollProxyWidget::SendMoveFinished() {
    if (settings.sendMoveFinishedEvent) MessageBus::Broadcast(MoveFinishedMessage);
}

// Gestures.

void HScrollProxyWidget::OnTapRecognized() {
    swipeSpeed_ = 0;
    OnTap(tap_->TouchLocation());
}

void HScrollProxyWidget::OnSwipeRecognized() {
    // Cleared before the checks, so a swipe that is turned away leaves no older speed for the next
    // release.
    swipeSpeed_ = 0;
    if (lockScroll() || swipe_->State() != GestureState::Recognized) return;
    // The factors go from centimetres to pixels to world units: 20 at 60 pixels per centimetre and
    // 0.5 units per pixel gives 600.
    swipeSpeed_ = pixelsToUnits_ * swipe_->Speed() * pixelsPerCm_;
    if (swipe_->CompletedDirection() == SwipeDirection::Left) swipeSpeed_ = -swipeSpeed_;
    swipeTime_ = Time::Real();
}

void HScrollProxyWidget::OnPanRecognized() {
    if (lockScroll() || Hits(ignoreColliders_, pan_->TouchLocation())) return;
    // A finger that takes hold stops a snap where it is.
    smoothMoving_ = false;
    transform->SetLocalPosition(At(transform->LocalPosition().x + pixelsToUnits_ * pan_->DeltaTranslation().x));
}

// Picks the item to rest on and starts the snap. If another timed move is running, the release is
// dropped together with its swipe speed, so that speed cannot drive a later release.
void HScrollProxyWidget::OnPanCompleted() {
    if (itemMoving_ || smoothMoving_ || lockScroll() || !IsActive()) {
        swipeSpeed_ = 0;
        return;
    }
    int steps = 0;
    // A swipe at 2400 units a second with scale 0.5 and spacing 600 gives 1200 / 600 = 2 items; to
    // the left it gives -2.
    if (Time::Real() - swipeTime_ <= settings.timeSwipeReaction)
        steps = RoundHalfToEven(settings.scaleSwipeVelocity * swipeSpeed_ / fullItemWidth_);
    swipeSpeed_ = 0;
    // Tried only when the swipe yields no step, so the two never add up.
    if (steps == 0 && pan_->DeltaTranslationCm() > shortPushThresholdCm_)
        steps = pan_->DeltaTranslation().x >= 0 ? 1 : -1;
    const MovingData& moving = settings.moving;
    const float seconds =
        Math::Clamp(moving.minTime + moving.stepTime * static_cast<float>(steps), moving.minTime, moving.maxTime);
    // Steps count from the item nearest to where the pan left the strip: at x = 700 with spacing
    // 600 that is item 1, so one step on goes to 1200.
    const float target = fullItemWidth_ * static_cast<float>(CurrentItem() + steps);
    smoothMoving_ = true;
    Run(PanSnap(At(target), seconds));
}

void HScrollProxyWidget::OnLongPressRecognized() {
    if (longTapMoving_) return;
    // Blocks a second start during the same press. OnLongPressCompleted clears the flag, and that
    // is also what ends the loop in LongTapScroll.
    longTapMoving_ = true;
    OnLongTap(longPress_->TouchLocation());
}

void HScrollProxyWidget::OnTap(Vector2 position) {
    // With no centre objects configured, taps at the sides are ignored as well.
    if (itemMoving_ || smoothMoving_ || lockScroll() || !IsActive() || settings.tapObjects.tapCenter.empty()) return;
    if (workCamera) {
        const Ray ray = workCamera->ScreenPointToRay(Vector3(position.x, position.y, 0));
        // The centre is tested before the sides and wins where they overlap. The first collider
        // hit is reported by its index in `centerColliders_`.
        for (std::size_t index = 0; index < centerColliders_.size(); ++index) {
            const Ref<Collider>& collider = centerColliders_[index];
            if (!collider || !collider->Raycast(ray, colliderDistance_)) continue;
            MessageBus::Broadcast(TapActiveItemMessage, CurrentItem(), static_cast<int>(index));
            return;
        }
    }
    if (const int side = SideAt(position); side != 0) MoveItems(side, settings.moving.minTime, 0);
}

// Does not ask lockScroll, so other code can step the strip while gestures are locked. A call
// during another timed move is dropped, not queued.
void HScrollProxyWidget::MoveItems(int countItem, float timeInSecond, int moveType) {
    if (smoothMoving_ || countItem == 0 || moveItems_ || !IsActive()) return;
    tapLock_ = true;
    itemMoving_ = true;
    const float x = transform->LocalPosition().x;
    // From x = 650 with spacing 600, one item on is 1200 for type 0, which counts from the nearest
    // item, and 1250 for the others, which keep the offset.
    const float target = moveType == 0 ? fullItemWidth_ * static_cast<float>(countItem + CurrentItemByPos(x))
                                       : x + fullItemWidth_ * static_cast<float>(countItem);
    // Both flags are set before the broadcast, so a listener that calls MoveItems in reply is
    // turned away. ItemMove also needs `smoothMoving_`, or it returns at once.
    moveItems_ = true;
    smoothMoving_ = true;
    // Sent before the strip moves, so it carries the item being left.
    MessageBus::Broadcast(TapNavItemMessage, CurrentItem(), countItem);
    Run(ItemMove(At(target), timeInSecond));
}

void HScrollProxyWidget::OnLongTap(Vector2 position) {
    if (itemMoving_ || smoothMoving_ || !IsActive() || lockScroll()) return;
    if (const int side = SideAt(position); side != 0) Run(LongTapScroll(side));
}

// Moves.

Task HScrollProxyWidget::LongTapScroll(int side) {
    if (smoothMoving_ || moveItems_) co_return;
    const float cycle = settings.moving.minTime;
    // With scale 2, spacing 600, a cycle of 0.4 seconds and one unit per pixel this is 3000 units
    // a second, or two items a cycle.
    const float speed =
        pixelsToUnits_ * settings.scaleLongTapVelocity * fullItemWidth_ * static_cast<float>(side) / cycle;
    float t = 0;
    MessageBus::Broadcast(LongTapNavItemMessage, CurrentItem(), side);
    while (true) {
        co_await NextFrame();
        // Tested straight after the wait, so a release during the frame adds no further shift.
        if (!longTapMoving_) break;
        // `t` counts the share of the cycle that has passed. The frame after a full cycle only
        // resets it and repeats the message, without moving.
        if (t < 1) {
            t += Time::SmoothDelta() / cycle;
            transform->SetLocalPosition(At(transform->LocalPosition().x + speed * Time::SmoothDelta()));
        } else {
            t = 0;
            MessageBus::Broadcast(LongTapNavItemMessage, CurrentItem(), side);
        }
    }
    // The release carries on to one item past the nearest: at x = 1700 with spacing 600 and side 1
    // the nearest is 3, so the strip goes to 2400.
    const float target = fullItemWidth_ * static_cast<float>(CurrentItem() + side);
    smoothMoving_ = true;
    moveItems_ = true;
    MessageBus::Broadcast(LongTapNavItemMessage, CurrentItem(), side);
    co_await LongTapMove(At(target), settings.moving.minTime + settings.moving.stepTime);
}

// The target is taken by value and so lives in the coroutine, since the caller's temporary is gone
// after the first wait. A snap cut short by a finger also comes back here and sends the finished
// message.
Task HScrollProxyWidget::PanSnap(Vector3 target, float seconds) {
    if (!smoothMoving_) co_return;
    co_await Mover(transform->LocalPosition(), target, seconds, true, law_);
    smoothMoving_ = false;
    SendMoveFinished();
}

Task HScrollProxyWidget::ItemMove(Vector3 target, float seconds) {
    if (!smoothMoving_) {
        moveItems_ = false;
        co_return;
    }
    tapLock_ = true;
    itemMoving_ = true;
    co_await Mover(transform->LocalPosition(), target, seconds, false, law_);
    // All flags are released before the message goes out, so a listener can start the next move
    // from its handler.
    tapLock_ = moveItems_ = itemMoving_ = smoothMoving_ = false;
    SendMoveFinished();
}

// Differs from ItemMove in its law: EaseOut starts at its fastest, which suits a strip that is
// already running, whatever law the settings name.
Task HScrollProxyWidget::LongTapMove(Vector3 target, float seconds) {
    if (!smoothMoving_) {
        moveItems_ = false;
        co_return;
    }
    tapLock_ = true;
    itemMoving_ = true;
    co_await Mover(transform->LocalPosition(), target, seconds, false, &EaseOut);
    tapLock_ = moveItems_ = itemMoving_ = smoothMoving_ = false;
    SendMoveFinished();
}

// Works out each position from the start and the elapsed share, so rounding does not build up over
// frames. With `stopEarly` it gives up once `smoothMoving_` is cleared; that is checked after each
// wait, before the position is written, or it would pull the strip away from the finger.
Task HScrollProxyWidget::Mover(Vector3 start, Vector3 end, float seconds, bool stopEarly, Law law) {
    transform->SetLocalPosition(start);
    const Vector3 move = end - start;
    const auto stopped = [&] { return stopEarly && !smoothMoving_; };
    // The test follows the direction of travel: moving left, smaller x is beyond the end. A move
    // of zero length never passes and simply runs its time.
    const auto passed = [&](Vector3 p) { return move.x < 0 ? p.x < end.x : p.x > end.x; };
    float t = 0;
    while (true) {
        if (stopped()) co_return;
        // A move of 0.4 seconds at 0.02 seconds a frame advances by 0.05, so it takes about 20
        // frames.
        t += Time::SmoothDelta() / seconds;
        // The laws hold from 0 to 1; the last step may go beyond, where some have no value.
        const Vector3 p = start + move * law(Math::Clamp(t, 0.f, 1.f));
        if (passed(p)) {
            // Instead of overshooting, it closes the rest of the way in two equal steps, then rests on the end.
            const Vector3 half = (end - transform->LocalPosition()) * 0.5f;
            // The half is measured once: from 590 to an end of 600 the steps go to 595 and 600,
            // one frame apart. The first is taken in the current frame without a wait.
            for (int step = 0; step < 2; ++step) {
                if (step > 0) {
                    co_await NextFrame();
                    if (stopped()) co_return;
                }
                transform->SetLocalPosition(transform->LocalPosition() + half);
            }
            co_await NextFrame();
            if (stopped()) co_return;
            transform->SetLocalPosition(end);
            co_return;
        }
        transform->SetLocalPosition(p);
        co_await NextFrame();
        if (t >= 1) {
            if (stopped()) co_return;
            // Puts the strip exactly on the end, whatever value the law gave at 1, so the next
            // item is counted from a full multiple.
            transform->SetLocalPosition(end);
            co_return;
        }
    }
}

}  // namespace Zelk::ToolKit
