#pragma once

// The hint hand: after a while without touches it shows a member, carries a picture of it to its target, and sleeps
// again. It is written once, over the context; a traits type says where a game's hand behaves otherwise.

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/feature_extensions.h"
#include "app/world/hint_hand/hand_helper.h"
#include "contexts/game.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane {

/// Where a hand that shows nothing waits: far outside any camera view.
inline constexpr float kHandParked = 10000;

/// How the hand of the Game context behaves. A game whose copy differs derives its traits from these.
template <class Context>
struct HandHelperTraits {
    using Entity = typename Context::Entity;
    using Matcher = typename Context::Matcher;

    /// The members that are tested for being on screen, and the point that is tested.
    static Engine::Matcher<Entity> OnScreenMembers() {
        return AllOf(Matcher::HandHelperMember, Matcher::Position, Matcher::HandHelperPairIndex,
                     Matcher::HandHelperElementActive);
    }
    static Vector3 MemberPoint(Entity* member) { return member->position().value; }
    /// The members among which the search chooses, once they are marked as on screen.
    static Engine::Matcher<Entity> SearchedMembers() {
        return AllOf(Matcher::HandHelperMember, Matcher::Position, Matcher::HHElementOnScreen,
                     Matcher::HandHelperPairIndex, Matcher::HandHelperElementActive);
    }
    /// Whether a member or target whose object is gone ends the hint.
    static constexpr bool kWatchesLostElements = true;
    /// Whether a hint being wound up no longer follows, moves or turns.
    static constexpr bool kWindUpStopsFollowing = true;
    /// Whether the hand rests half a second on the member and then hides there, without carrying a picture.
    static constexpr bool kStaysOnMember = false;
    /// Whether a touch during the move also asks for the wind-up at once.
    static constexpr bool kTouchWindsUp = false;
    /// Whether the wind-up waits for a hand that has begun no move, and ends its pass there.
    static constexpr bool kWindUpNeedsMove = false;
    /// Whether the hand travels from the member to its target at all; one that only points stays where it showed.
    static constexpr bool kTravels = true;
    /// Whether the hand has the systems of a flight at all: the watch for lost elements, the move and the wait at the
    /// target. A hand that only works where it showed, as the eraser's rubs the snow, is built without them.
    static constexpr bool kHasFlight = true;

    /// Where the hand first shows itself.
    static Vector3 ShowPoint(Entity*, Entity*, IHandHelperMember& member) { return member.GetCenterPosition(); }
    /// The picture's scale at the target.
    static Vector3 TargetScale(IHandHelperTarget& target) { return target.GetTransform()->WorldScale(); }
    /// How long the hand stays where a move ended.
    static float StayTime(const IHelperParamsService& params) { return params.timeStayHandBeforeHide(); }
};

/// The letter games' hand: it rests on a letter and hides there, and members are tested by their objects.
template <class Context>
struct LetterHandHelperTraits : HandHelperTraits<Context> {
    using Entity = typename Context::Entity;
    using Matcher = typename Context::Matcher;

    static Engine::Matcher<Entity> OnScreenMembers() {
        return AllOf(Matcher::HandHelperMember, Matcher::HandHelperPairIndex, Matcher::HandHelperElementActive);
    }
    static Vector3 MemberPoint(Entity* member) {
        return member->hasTransform() && member->transform().value ? member->transform().value->Position()
                                                                   : Vector3(kHandParked, kHandParked, 0);
    }
    /// Whatever a copy's on-screen test asks of its members, the search asks only this.
    static Engine::Matcher<Entity> SearchedMembers() {
        return AllOf(Matcher::HandHelperMember, Matcher::HHElementOnScreen, Matcher::HandHelperPairIndex,
                     Matcher::HandHelperElementActive);
    }
    static constexpr bool kWatchesLostElements = false;
    static constexpr bool kWindUpStopsFollowing = false;
    static constexpr bool kStaysOnMember = true;
    static constexpr bool kTouchWindsUp = true;
    static constexpr bool kWindUpNeedsMove = true;

    /// The target's own object.
    static Vector3 ShowPoint(Entity*, Entity* target, IHandHelperMember&) {
        return target->hasTransform() && target->transform().value ? target->transform().value->Position() : Vector3();
    }
    static Vector3 TargetScale(IHandHelperTarget& target) { return target.GetTransform()->LocalScale(); }
    static float StayTime(const IHelperParamsService&) { return 0.7f; }
};

/// The pointing hand of the washing games: as the letter games' hand it rests half a second on a letter that still
/// needs the child and hides there, carrying no picture, but its letters count as in view by their `Position`, which
/// the games move, rather than by their objects. A game whose on-screen test asks more of its members names them.
template <class Context>
struct PointingHandHelperTraits : LetterHandHelperTraits<Context> {
    using Entity = typename Context::Entity;

    static Vector3 MemberPoint(Entity* member) {
        return member->hasPosition() ? member->position().value : Vector3(kHandParked, kHandParked, 0);
    }
};

namespace HandHelperSystems {

inline constexpr float kParked = kHandParked;

template <class Context>
void Park(typename Context::Entity* hand) {
    hand->ReplacePosition(Vector3(kParked, kParked, hand->position().value.z));
}

/// Leaves out hints that are being wound up, where the traits say so.
template <class Traits, class E>
Engine::Matcher<E> UnlessWoundUp(const Engine::Matcher<E>& matcher) {
    if constexpr (Traits::kWindUpStopsFollowing) return matcher.NoneOf(Traits::Matcher::DestroyProcess);
    return matcher;
}

template <class Context>
class InitHandHelperSystem final : public IInitializeSystem {
public:
    InitHandHelperSystem(Context& game, IHelperParamsService& params) : game_(game), params_(params) {}

    void Initialize() override {
        auto* hand = game_.CreateEntity();
        hand->isHandHalper(true);
        hand->AddPosition(Vector3(kParked, kParked, params_.handHelperZPosition()));
        hand->AddTimeout(params_.firstSleepScreenTime());
    }

private:
    Context& game_;
    IHelperParamsService& params_;
};

/// A system over one group, with the game's context at hand.
template <class Context>
class HandSystem : public IExecuteSystem {
public:
    using E = typename Context::Entity;
    using M = typename Context::Matcher;

    HandSystem(Context& game, const Engine::Matcher<E>& matcher) : game_(game), group_(game.GetGroup(matcher)) {}

    void Execute() override {
        for (E* entity : group_.GetEntities()) {
            if (entity->isEnabled()) Process(entity);
        }
    }

protected:
    virtual void Process(E* hand) = 0;
    E* Screen() const { return game_.screenEntity(); }

    Context& game_;
    Group<E> group_;
};

template <class Context>
class SpawnHandHelperSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    SpawnHandHelperSystem(Context& game, IHelperInitService& init)
        : Base(game, AllOf(M::HandHalper).NoneOf(M::HandHelperBehaviour)), init_(init) {}

private:
    void Process(typename Base::E* hand) override {
        hand->AddHandHelperBehaviour(init_.InstantiateHandHelper());
        init_.AddSyncWthCamBehaviour(hand->handHelperBehaviour().value);
        this->Screen()->isRecalculateScreenSize(true);
    }

    IHelperInitService& init_;
};

/// The sleep is over.
template <class Context>
class HHProgressDetectReadyToStartSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    explicit HHProgressDetectReadyToStartSystem(Context& game)
        : Base(game, AllOf(M::HandHalper, M::HandHelperBehaviour, M::Position)
                         .NoneOf(M::HHInProgress, M::Timeout, M::HHInProgressStarted, M::ScreenTouched)) {}

private:
    void Process(typename Base::E* hand) override {
        hand->isHHInProgress(true);
        this->Screen()->isRecalculateScreenSize(true);
        hand->isUseQuickAnimationOfHH(false);
    }
};

/// Marks the hand while a finger is on the screen; only a change in the number of touches writes.
template <class Context>
class TouchScreenDetectSystem final : public IExecuteSystem {
public:
    using M = typename Context::Matcher;
    explicit TouchScreenDetectSystem(Context& game) : hands_(game.GetGroup(M::HandHalper)) {}

    void Execute() override { DetectTouch(); }

    void DetectTouch() {
        const int touches = Input::TouchCount();
        if (touches == _touchStateUpdated) return;
        _touchStateUpdated = touches;
        TouchReaction();
    }

    /// Marks every hand while fingers are down, and unmarks them once none is.
    void TouchReaction() {
        for (auto* hand : hands_.GetEntities()) hand->isScreenTouched(_touchStateUpdated > 0);
    }

    bool Touched() const { return _touchStateUpdated != 0; }

private:
    Group<typename Context::Entity> hands_;
    int _touchStateUpdated = 0;
};

template <class Context>
class RemoveTimeoutWhenScreenTouchedSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    explicit RemoveTimeoutWhenScreenTouchedSystem(Context& game) : Base(game, AllOf(M::ScreenTouched, M::Timeout)) {}

private:
    void Process(typename Base::E* hand) override { hand->RemoveTimeout(); }
};

template <class Context>
class RemoveTimeoutWhenReadyToSleepSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    explicit RemoveTimeoutWhenReadyToSleepSystem(Context& game)
        : Base(game, AllOf(M::HHReadyToSleep).NoneOf(M::HandHelperPause, M::Timeout)) {}

private:
    void Process(typename Base::E* hand) override {
        hand->isHHReadyToSleep(false);
        hand->isHHInProgress(false);
        hand->isHHInProgressStarted(false);
    }
};

template <class Context>
class AddTimeoutWhenFreeSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    AddTimeoutWhenFreeSystem(Context& game, IHelperParamsService& params)
        : Base(game,
               AllOf(M::HandHalper).NoneOf(M::Timeout, M::HHInProgress, M::ScreenTouched, M::LetterNotFoundOnScreen)),
          params_(params) {}

private:
    void Process(typename Base::E* hand) override { hand->AddTimeout(params_.sleepScreenTime()); }

    IHelperParamsService& params_;
};

template <class Context>
class AddTimeoutWhenLetterNotFoundSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    AddTimeoutWhenLetterNotFoundSystem(Context& game, IHelperParamsService& params)
        : Base(game, AllOf(M::HandHalper, M::LetterNotFoundOnScreen)
                         .NoneOf(M::Timeout, M::HHInProgress, M::ScreenTouched, M::HandHelperPause)),
          params_(params) {}

private:
    void Process(typename Base::E* hand) override {
        hand->isLetterNotFoundOnScreen(false);
        hand->AddTimeout(params_.sleepScreenTimeAwait());
    }

    IHelperParamsService& params_;
};

/// Ends a hint whose member or target is gone.
template <class Context, class Traits>
class ReactionForLostTargetActionSystem final : public IExecuteSystem {
    using E = typename Context::Entity;
    using M = typename Context::Matcher;

public:
    explicit ReactionForLostTargetActionSystem(Context& game)
        : targets_(game.GetGroup(AllOf(M::CurrentMemberTarget, M::HandHelperBehaviour).NoneOf(M::DestroyProcess))),
          placed_(game.GetGroup(AllOf(M::HandHelperTarget, M::HandHelperBehaviour).NoneOf(M::DestroyProcess))),
          members_(game.GetGroup(AllOf(M::CurrentTarget, M::HandHelperBehaviour).NoneOf(M::DestroyProcess))) {}

    void Execute() override {
        if constexpr (Traits::kWatchesLostElements) {
            for (E* hand : targets_.GetEntities()) {
                if (Lost(hand->currentMemberTarget().value)) End(hand);
            }
            for (E* hand : placed_.GetEntities()) {
                if (Lost(hand->handHelperTarget().value)) End(hand);
            }
            for (E* hand : members_.GetEntities()) {
                if (Lost(hand->currentTarget().value)) End(hand);
            }
        }
    }

private:
    template <class T>
    static bool Lost(const Ref<T>& element) {
        return !element || !element->Exists();
    }
    static void End(E* hand) {
        hand->isDestroyProcess(true);
        hand->isMoveFinished(true);
    }

    Group<E> targets_, placed_, members_;
};

/// Works out the area around the camera in which members count as on screen.
template <class Context>
class ScreenSizeRecalculationSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    ScreenSizeRecalculationSystem(Context& game, IHelperParamsService& params)
        : Base(game, AllOf(M::Screen, M::RecalculateScreenSize)), params_(params) {}

private:
    void Process(typename Base::E* screen) override {
        const Ref<Camera> camera = Camera::Main();
        const float height = camera->orthographicSize;
        const Vector2 shift = params_.ScreenShiftForActiveHand();
        screen->ReplaceHandHelperScreenSize(Vector2(height * camera->Aspect() - shift.x, height - shift.y));
        screen->isRecalculateScreenSize(false);
    }

    IHelperParamsService& params_;
};

template <class Context, class Traits>
class CheckMembersOnScreenSystem final : public IExecuteSystem {
    using E = typename Context::Entity;
    using M = typename Context::Matcher;

public:
    explicit CheckMembersOnScreenSystem(Context& game)
        : game_(game), elements_(game.GetGroup(Traits::OnScreenMembers())) {
        if (const Ref<Camera> camera = Camera::Main()) camera_ = camera->transform;
    }

    void Execute() override {
        E* screen = game_.screenEntity();
        if (!screen || !screen->hasHandHelperScreenSize()) return;
        const EntityList<E> elements = elements_.GetEntities();
        for (E* element : elements) element->isHHElementOnScreen(false);
        const Vector2 half = screen->handHelperScreenSize().value;
        const Vector3 centre = camera_ ? camera_->Position() : Vector3();
        for (E* element : elements) {
            const Vector3 p = Traits::MemberPoint(element);
            element->isHHElementOnScreen(centre.x - half.x < p.x && p.x < centre.x + half.x &&
                                         centre.y - half.y < p.y && p.y < centre.y + half.y);
        }
    }

private:
    Context& game_;
    Group<E> elements_;
    Ref<Transform> camera_;
};

/// Chooses a member on screen and its target, and starts the hint.
template <class Context, class Traits>
class FindPlaceForHHActionAndAddElementsSystem final : public IExecuteSystem, public ITearDownSystem {
    using E = typename Context::Entity;
    using M = typename Context::Matcher;

public:
    explicit FindPlaceForHHActionAndAddElementsSystem(Context& game)
        : helpers_(game.GetGroup(AllOf(M::HandHalper, M::HHInProgress)
                                     .NoneOf(M::HHInProgressStarted, M::HHReadyToSleep, M::HandHelperPause))),
          members_(game.GetGroup(Traits::SearchedMembers())),
          targets_(game.GetGroup(AllOf(M::HandHelperTarget, M::HandHelperElementActive, M::HandHelperPairIndex))) {}

    void Execute() override {
        for (E* hand : helpers_.GetEntities()) {
            hand->isHHInProgressStarted(true);
            const auto [member, target] = GetPairOfObjects();
            if (member && target && member->hasHandHelperMember() && target->hasHandHelperTarget() &&
                member->handHelperMember().value) {
                Start(hand, member, target);
            } else {
                hand->isHHReadyToSleep(true);
                hand->isLetterNotFoundOnScreen(true);
            }
        }
    }

    /// A hint that rests on its member still has its half-second step to come; with the game gone it never does.
    void TearDown() override { stay_.Kill(); }

    std::pair<E*, E*> GetPairOfObjects() {
        EntityList<E> members = members_.GetEntities();
        for (E* member : HandHelperExtencions::ShuffleEntities<E>(members)) {
            EntityList<E> targets = targets_.GetEntities();
            for (E* target : HandHelperExtencions::ShuffleEntities<E>(targets)) {
                if (target->handHelperPairIndex().value == member->handHelperPairIndex().value) {
                    return {member, target};
                }
            }
        }
        return {nullptr, nullptr};
    }

private:
    void Start(E* hand, E* member, E* target) {
        if constexpr (Traits::kStaysOnMember) {
            // The hand rests on the member, then hides there; a hand gone by then is left alone.
            const Ref<E> held = hand;
            AddElements(hand, member, target);
            stay_ = Tweens::DelayedCall(
                0.5f,
                [held] {
                    if (!held) return;
                    held->ReplaceTimeout(2);
                    held->isHHFinishSync(true);
                    held->isHideProcessOfHH(true);
                    held->isHHNeedToHide(true);
                },
                false);
        } else {
            AddElements(hand, member, target);
        }
    }

    static void AddElements(E* hand, E* memberEntity, E* targetEntity) {
        const Ref<IHandHelperMember> member = memberEntity->handHelperMember().value;
        const Ref<IHandHelperBehaviour> behaviour = hand->handHelperBehaviour().value;
        const Vector3 point = Traits::ShowPoint(memberEntity, targetEntity, *member);
        hand->ReplacePosition(Vector3(point.x, point.y, behaviour->GetTransform()->Position().z));
        behaviour->ShowHand();
        hand->ReplaceCloneObject(member->GetTransform()->sceneObject);
        hand->ReplaceSavedScale(member->GetScale());
        hand->ReplaceSavedAngles(member->GetEulerAngles());
        hand->ReplaceTimeout(0.7f);
        hand->ReplaceCurrentTarget(member);
        hand->ReplaceCurrentMemberTarget(targetEntity->handHelperTarget().value);
    }

    Group<E> helpers_, members_, targets_;
    Tween stay_;
};

/// Keeps the hand on the member while it is shown.
template <class Context, class Traits>
class SyncHelperPosWithTargetMemberSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    explicit SyncHelperPosWithTargetMemberSystem(Context& game)
        : Base(game, UnlessWoundUp<Traits>(AllOf(M::CurrentTarget, M::Position))) {}

private:
    void Process(typename Base::E* hand) override {
        const Ref<IHandHelperMember> member = hand->currentTarget().value;
        if (!member) return;
        const Vector3 c = member->GetCenterPosition();
        hand->ReplacePosition(Vector3(c.x, c.y, hand->position().value.z));
    }
};

/// The showing is over: the picture is made and hung under the hand, and the move begins.
template <class Context, class Traits>
class PrepareObjectToMovingSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    PrepareObjectToMovingSystem(Context& game, IHelperParamsService& params, IHelperInitService& init)
        : Base(game, AllOf(M::CloneObject, M::CurrentTarget).NoneOf(M::CloneCreated, M::Timeout)),
          params_(params),
          init_(init) {}

private:
    void Process(typename Base::E* hand) override {
        const Ref<IHandHelperMember> member = hand->currentTarget().value;
        // A member that is gone is not copied; the wind-up that its loss asked for follows. A hand that does not watch
        // for lost elements does not ask.
        if (!member) return;
        if constexpr (Traits::kWatchesLostElements) {
            if (!member->Exists()) return;
        }
        PrepareMember(hand, member);
        hand->RemoveCurrentTarget();
        const Vector3 start = hand->position().value;
        hand->ReplacePositionValueInterpolation(0.f);
        hand->ReplacePositionSpeedInterpolation(params_.interpolationSpeed());
        hand->ReplacePositionStartPositionInterpolation(start.x, start.y, start.z);
        hand->isReadyToMove(true);
        hand->isCloneCreated(true);
    }

    /// The picture of the member that the hand carries, faded in and turning with it.
    void PrepareMember(typename Base::E* hand, const Ref<IHandHelperMember>& member) {
        const auto [picture, material] = init_.ReturnPreparedCopyOfMember(member);
        hand->ReplaceCloneObject(picture);
        picture->transform->SetParent(hand->handHelperBehaviour().value->GetTransform(), true);
        picture->transform->SetLocalPosition(Vector3(0, 0, 25));
        hand->AddHandObjectCloneMaterial(material);
        hand->isAlphaMax(true);
        hand->isHHNeedRotate(true);
    }

    IHelperParamsService& params_;
    IHelperInitService& init_;
};

template <class Context, class Traits>
class HHMoveSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    HHMoveSystem(Context& game, IHelperParamsService& params)
        : Base(game, UnlessWoundUp<Traits>(
                         AllOf(M::Position, M::ReadyToMove).NoneOf(M::MoveFinished, M::Timeout, M::HHFinishSync))),
          params_(params) {}

    void Execute() override {
        if constexpr (!Traits::kTravels) return;
        for (auto* hand : this->group_.GetEntities()) {
            if (!hand->isEnabled()) continue;
            if (!Move(hand)) return;
        }
    }

private:
    void Process(typename Base::E*) override {}

    /// False when the pass ends here.
    bool Move(typename Base::E* hand) {
        const Ref<IHandHelperTarget> target =
            hand->hasCurrentMemberTarget() ? hand->currentMemberTarget().value : Ref<IHandHelperTarget>();
        if (!target) {
            Park<Context>(hand);
            hand->isHHFinishSync(true);
            hand->ReplaceTimeout(Traits::StayTime(params_));
            return false;
        }
        const auto& s = hand->positionStartPositionInterpolation();
        const Vector3 c = target->GetCenterPosition();
        const float v = hand->positionValueInterpolation().value;
        const float t = std::clamp(v, 0.f, 1.f);
        const float speed =
            hand->isHideProcessOfHH() ? params_.interpolationSpeedAlphaEnd() : hand->positionSpeedInterpolation().value;
        const float next = v + speed * Time::Delta() * 60;
        hand->ReplacePositionValueInterpolation(next);
        hand->ReplacePosition(Vector3(s.x + (c.x - s.x) * t, s.y + (c.y - s.y) * t, s.z));
        if (next >= 1) {
            hand->ReplacePosition(Vector3(c.x, c.y, hand->position().value.z));
            hand->ReplaceTimeout(Traits::StayTime(params_));
            hand->isHHFinishSync(true);
            if (!hand->isHideProcessOfHH()) {
                hand->isHideProcessOfHH(true);
                hand->isHHNeedToHide(true);
            }
        }
        return true;
    }

    IHelperParamsService& params_;
};

/// Turns the picture from the member's angle towards the target's, the shorter way.
template <class Context, class Traits>
class HelperInterpolateAnglesSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    explicit HelperInterpolateAnglesSystem(Context& game)
        : Base(game, UnlessWoundUp<Traits>(AllOf(M::Position, M::ReadyToMove, M::HHNeedRotate, M::SavedAngles,
                                                 M::PositionValueInterpolation, M::CurrentMemberTarget)
                                               .NoneOf(M::MoveFinished, M::AnimationTimeout, M::HHFinishSync))) {}

private:
    void Process(typename Base::E* hand) override {
        const Ref<IHandHelperTarget> target = hand->currentMemberTarget().value;
        const Ref<SceneObject> picture = hand->hasCloneObject() ? hand->cloneObject().value : Ref<SceneObject>();
        if (!target || !picture) return;
        const float v = hand->positionValueInterpolation().value;
        const float from = hand->savedAngles().value.z;
        const float d = HandHelperExtencions::AngleClamp180(target->GetEulerAngles().z - from);
        picture->transform->SetEulerAngles(Vector3(0, 0, from + d * v));
        if (v >= 0.98f) {
            picture->transform->SetEulerAngles(Vector3(0, 0, 0));
            hand->isHHNeedRotate(false);
        }
    }
};

/// Grows or shrinks the picture from the member's scale to the target's, whatever the hand's own scale.
template <class Context, class Traits>
class HandHelperScaleInterpolatorSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    explicit HandHelperScaleInterpolatorSystem(Context& game)
        : Base(game, AllOf(M::ReadyToMove, M::SavedScale, M::CloneObject, M::CurrentMemberTarget,
                           M::PositionValueInterpolation)
                         .NoneOf(M::DestroyProcess, M::MoveFinished, M::AnimationTimeout)) {}

private:
    void Process(typename Base::E* hand) override {
        const Ref<IHandHelperTarget> target = hand->currentMemberTarget().value;
        const Ref<SceneObject> picture = hand->cloneObject().value;
        if (!target || !picture) return;
        const Vector3 s = hand->savedScale().value;
        const Vector3 l = Traits::TargetScale(*target);
        const float t = std::clamp(hand->positionValueInterpolation().value, 0.f, 1.f);
        const float k = hand->handHelperBehaviour().value->GetTransform()->LocalScale().x;
        picture->transform->SetLocalScale(Vector3((s.x + (l.x - s.x) * t) / k, (s.y + (l.y - s.y) * t) / k, 1));
    }
};

/// The hand waits at the target and follows it.
template <class Context, class Traits>
class FinishedSyncPosWithTargetSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    explicit FinishedSyncPosWithTargetSystem(Context& game)
        : Base(game, UnlessWoundUp<Traits>(AllOf(M::Position, M::Timeout, M::HHFinishSync, M::CurrentMemberTarget))) {}

    void Execute() override {
        for (auto* hand : this->group_.GetEntities()) {
            if (!hand->isEnabled()) continue;
            const Ref<IHandHelperTarget> target = hand->currentMemberTarget().value;
            if (!target) {
                Park<Context>(hand);
                return;
            }
            const Vector3 c = target->GetCenterPosition();
            hand->ReplacePosition(Vector3(c.x, c.y, hand->position().value.z));
        }
    }

private:
    void Process(typename Base::E*) override {}
};

template <class Context>
class HHHideSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    explicit HHHideSystem(Context& game) : Base(game, AllOf(M::HHNeedToHide).NoneOf(M::Timeout)) {}

private:
    void Process(typename Base::E* hand) override {
        if (hand->hasHandHelperBehaviour()) {
            if (const auto behaviour = hand->handHelperBehaviour().value) {
                behaviour->HideHand(hand->isUseQuickAnimationOfHH());
            }
        }
        // A hand that rested because its work was done there takes it up again at its next hint.
        if constexpr (requires { hand->isWaitForEndState(false); }) hand->isWaitForEndState(false);
        hand->isHHNeedToHide(false);
        hand->isMoveFinished(true);
        hand->isAlphaMin(true);
        hand->AddTimeout(0.7f);
        hand->isDestroyProcess(true);
    }
};

/// The picture fades in by a step each frame.
template <class Context>
class AlphaOfCloneGrowSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    AlphaOfCloneGrowSystem(Context& game, IHelperParamsService& params)
        : Base(game, AllOf(M::HandHelperBehaviour, M::HandObjectCloneMaterial, M::AlphaMax)
                         .NoneOf(M::AlphaMin, M::MoveFinished)),
          params_(params) {}

private:
    void Process(typename Base::E* hand) override {
        Material& material = *hand->handObjectCloneMaterial().value;
        Color color = material.GetColor();
        color.a += params_.deltaAlphaOfClone();
        if (color.a >= 1) {
            color.a = 1;
            hand->isAlphaMax(false);
        }
        material.SetColor(color);
    }

    IHelperParamsService& params_;
};

/// And out, faster.
template <class Context>
class AlphaOfCloneToZeroSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    AlphaOfCloneToZeroSystem(Context& game, IHelperParamsService& params)
        : Base(game, AllOf(M::HandHelperBehaviour, M::HandObjectCloneMaterial, M::AlphaMin).NoneOf(M::AlphaMax)),
          params_(params) {}

private:
    void Process(typename Base::E* hand) override {
        Material& material = *hand->handObjectCloneMaterial().value;
        Color color = material.GetColor();
        color.a -= params_.deltaAlphaOfClone() * params_.speedAlphaOfCloneMultiply();
        if (color.a <= 0) {
            color.a = 0;
            hand->isAlphaMin(false);
        }
        material.SetColor(color);
    }

    IHelperParamsService& params_;
};

/// A touch while the hand carries a picture: a quick hide, where the finger found it.
template <class Context, class Traits>
class HHDestroyWhenScreenTouchedSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    explicit HHDestroyWhenScreenTouchedSystem(Context& game)
        : Base(game, AllOf(M::ScreenTouched, M::PositionValueInterpolation).NoneOf(M::DestroyProcess)) {}

private:
    void Process(typename Base::E* hand) override {
        hand->isHHNeedToHide(true);
        hand->isAlphaMin(true);
        hand->isAlphaMax(false);
        if constexpr (Traits::kTouchWindsUp) hand->isMoveFinished(true);
        hand->isUseQuickAnimationOfHH(true);
    }
};

/// Winds the hint up: takes off what the hand carries, parks it and lets the picture go.
template <class Context, class Traits>
class ActionOnFinishOfMoveSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    explicit ActionOnFinishOfMoveSystem(Context& game) : Base(game, AllOf(M::MoveFinished).NoneOf(M::Timeout)) {}

    void Execute() override {
        for (auto* hand : this->group_.GetEntities()) {
            if (!hand->isEnabled()) continue;
            if constexpr (Traits::kWindUpNeedsMove) {
                if (!hand->hasPositionValueInterpolation()) return;
            }
            Process(hand);
        }
    }

private:
    void Process(typename Base::E* hand) override {
        // Only a picture that the hint made is destroyed; until then the record holds the member's own object.
        const bool madePicture = hand->isCloneCreated();
        hand->isMoveFinished(false);
        hand->isReadyToMove(false);
        hand->isCloneCreated(false);
        if (hand->hasPositionValueInterpolation()) hand->RemovePositionValueInterpolation();
        if (hand->hasPositionSpeedInterpolation()) hand->RemovePositionSpeedInterpolation();
        if (hand->hasPositionStartPositionInterpolation()) hand->RemovePositionStartPositionInterpolation();
        if (hand->hasCurrentMemberTarget()) hand->RemoveCurrentMemberTarget();
        if (hand->hasCurrentTarget()) hand->RemoveCurrentTarget();
        hand->isHHReadyToSleep(true);
        hand->isHideProcessOfHH(false);
        hand->isHHFinishSync(false);
        if (hand->hasHandObjectCloneMaterial()) hand->RemoveHandObjectCloneMaterial();
        hand->isHHNeedToHide(false);
        hand->isAlphaMax(false);
        hand->isAlphaMin(false);
        hand->isDestroyProcess(false);
        if (hand->hasSavedScale()) hand->RemoveSavedScale();
        hand->isUseQuickAnimationOfHH(false);
        Park<Context>(hand);
        if (hand->hasCloneObject()) {
            if (madePicture) Destroy(hand->cloneObject().value);
            hand->RemoveCloneObject();
        }
    }
};

/// The hand's object follows its entity, except while it hides quickly.
template <class Context>
class SyncHHPositionsSystem final : public HandSystem<Context> {
    using Base = HandSystem<Context>;
    using M = typename Base::M;

public:
    explicit SyncHHPositionsSystem(Context& game)
        : Base(game, AllOf(M::Position, M::HandHalper).NoneOf(M::UseQuickAnimationOfHH)) {}

private:
    void Process(typename Base::E* hand) override {
        if (!hand->hasHandHelperBehaviour()) return;
        if (const auto behaviour = hand->handHelperBehaviour().value) {
            behaviour->GetTransform()->SetPosition(hand->position().value);
        }
    }
};

}  // namespace HandHelperSystems

/// The system that keeps the hand on its member while a hint shows: the shared one, unless the traits name their own
/// as `FollowMemberSystem`, built with the context alone.
template <class Context, class Traits>
struct FollowMemberSystemOf {
    using type = HandHelperSystems::SyncHelperPosWithTargetMemberSystem<Context, Traits>;
};
template <class Context, class Traits>
    requires requires { typename Traits::FollowMemberSystem; }
struct FollowMemberSystemOf<Context, Traits> {
    using type = typename Traits::FollowMemberSystem;
};

/// The whole hint hand of one context. The game adds the timeout and screen-size features too, and keeps the two
/// services for as long as the feature.
template <class Context, class Traits = HandHelperTraits<Context>>
class BasicHandHelperFeature final : public Feature {
public:
    BasicHandHelperFeature(Context& game, IHelperParamsService& params, IHelperInitService& init) {
        using namespace HandHelperSystems;
        Add<InitHandHelperSystem<Context>>(game, params);
        Add<SpawnHandHelperSystem<Context>>(game, init);
        FeatureExtensions::AddExecuteSystems<
            HHProgressDetectReadyToStartSystem<Context>, TouchScreenDetectSystem<Context>,
            RemoveTimeoutWhenScreenTouchedSystem<Context>, RemoveTimeoutWhenReadyToSleepSystem<Context>>(*this, game);
        FeatureExtensions::AddExecuteSystems<AddTimeoutWhenFreeSystem<Context>,
                                             AddTimeoutWhenLetterNotFoundSystem<Context>>(*this, game, params);
        if constexpr (Traits::kHasFlight) Add<ReactionForLostTargetActionSystem<Context, Traits>>(game);
        Add<ScreenSizeRecalculationSystem<Context>>(game, params);
        FeatureExtensions::AddExecuteSystems<CheckMembersOnScreenSystem<Context, Traits>,
                                             FindPlaceForHHActionAndAddElementsSystem<Context, Traits>,
                                             typename FollowMemberSystemOf<Context, Traits>::type>(*this, game);
        Add<PrepareObjectToMovingSystem<Context, Traits>>(game, params, init);
        if constexpr (Traits::kHasFlight) Add<HHMoveSystem<Context, Traits>>(game, params);
        FeatureExtensions::AddExecuteSystems<HelperInterpolateAnglesSystem<Context, Traits>,
                                             HandHelperScaleInterpolatorSystem<Context, Traits>>(*this, game);
        if constexpr (Traits::kHasFlight) Add<FinishedSyncPosWithTargetSystem<Context, Traits>>(game);
        Add<HHHideSystem<Context>>(game);
        FeatureExtensions::AddExecuteSystems<AlphaOfCloneGrowSystem<Context>, AlphaOfCloneToZeroSystem<Context>>(
            *this, game, params);
        FeatureExtensions::AddExecuteSystems<HHDestroyWhenScreenTouchedSystem<Context, Traits>,
                                             ActionOnFinishOfMoveSystem<Context, Traits>,
                                             SyncHHPositionsSystem<Context>>(*this, game);
    }
};

/// The Game context's hand, which the phonics, hide-and-seek and swim-and-catch games add.
using HandHelperFeature = BasicHandHelperFeature<GameContext>;

}  // namespace Zelk::Quorvane
