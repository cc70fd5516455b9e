/*
 * Runs the idle hints of the game as a chain of entity systems that share one hand entity and
 * request flags in the context. A countdown, restarted by touches, asks for a target; one kind of
 * hint with a target is drawn at random, and the chosen target is marked for the matching
 * activation system. Activation places the hand, asks for its show animation and starts a second
 * countdown, whose end asks for a hide; a touch forces a quick hide instead. Releasing the hand
 * after the hide lets the first countdown start again.
 */
#include "games/running/helper_hand/systems.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/world/components/helper_hand.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "games/running/services.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::Quorvane::Games::Dashvale {
namespace {

using M = HelperHandContextMatcher;
using H = HelperHandContextEntity;
using Vantorin::HelperHandAnimationMode;
using Vantorin::SystemsThatCanControlsHelperHand;
using Kind = SystemsThatCanControlsHelperHand;

// Null until InitializeHandHelper has made the hand, and still null afterwards if no hand object
// could be made, so the callers test it.
H* Hand(HelperHandContext& context) { return context.helperHandEntity(); }

// False also for a hand between two hints, since Released takes the kind component away.
bool IsKind(const H* hand, Kind kind) {
    return hand && hand->hasSystemThatControlsHelperHand() && hand->systemThatControlsHelperHand().value == kind;
}

// The container takes the hand's position, while SyncHandSizeWithOrthographicCamera scales the
// hand's Global_Transform. Without a hand or a container the reference is empty, and the placing
// code does nothing.
Ref<Transform> Container(const H* hand) {
    return hand && hand->hasHelperHandContainerTransform() ? hand->helperHandContainerTransform().value
                                                           : Ref<Transform>();
}

// Null when the hand has no behaviour. Callers then count every animation as 0 seconds long, so a
// hint still passes through its states without clips.
IHelperHandBehaviour* Behaviour(const H* hand) {
    return hand && hand->hasHelperHandBehaviour() ? hand->helperHandBehaviour().value.Get() : nullptr;
}

// The hand's own offset and the target's offset add up: (1, 0, 0) on the hand and (0, 5, 0) on the
// target move it by (1, 5, 0). Either may be absent.
Vector3 Offsets(const H* hand, const H* target) {
    Vector3 offset;
    if (hand && hand->hasHelperHandOffset()) offset += hand->helperHandOffset().value;
    if (target && target->hasHelperHandOffset()) offset += target->helperHandOffset().value;
    return offset;
}

/// The first renderer's material of the carried copy, the baked picture under its parent.
std::shared_ptr<Material> CloneMaterial(const Ref<Transform>& clone) {
    // A copy without a child or a renderer gives null; callers then skip the fade, and the hint
    // goes on without it.
    if (!clone || clone->ChildCount() == 0) return nullptr;
    const Ref<MeshRenderer> renderer = clone->GetChild(0)->sceneObject->GetComponent<MeshRenderer>();
    return renderer ? renderer->OwnMaterial() : nullptr;
}

/// The end of a hide: the hand is free again.
void Released(const Ref<H>& hand, bool sync, bool clone) {
    if (!hand) return;
    // The removal of this flag is what DeactivatingTarget and SetTimerThatActivateHelperHand react
    // to: it clears the mark on the target and starts the wait for the next hint.
    hand->isHelperHandNowActive(false);
    if (hand->hasSystemThatControlsHelperHand()) hand->RemoveSystemThatControlsHelperHand();
    if (sync) hand->isNeedSyncHelperHandWithTargetTransform(false);
    // The copy hangs under the container, which stays for later hints, so it has to be destroyed
    // on its own. The component is removed even when its reference is already empty.
    if (clone && hand->hasDraggingTransform()) {
        if (const Ref<Transform> copy = hand->draggingTransform().value) Destroy(copy->sceneObject);
        hand->RemoveDraggingTransform();
    }
}

/// A delayed call that clears `HidingProcess`, and then ends the hint.
void HideAfter(Dashvale_Tweens& tweens, H* hand, float seconds, bool sync, bool clone) {
    // Set before the delay begins, because ExtremeDeactivation skips a hand that is hiding.
    // Without it, a second touch during the hide would start another hide and another release.
    hand->isHidingProcess(true);
    // The callbacks run in later frames, so they hold a reference that they can test instead of
    // the raw pointer.
    const Ref<H> held(hand);
    tweens.Track(Tweens::DelayedCall(seconds, [held] {
                     if (held) held->isHidingProcess(false);
                 }).OnComplete([held, sync, clone] { Released(held, sync, clone); }));
}

// Keeps ShowingProcess set for the given seconds. The clearing call is tracked, so that TearDown
// can stop it with the others.
void ShowingUntil(Dashvale_Tweens& tweens, H* hand, float seconds) {
    hand->isShowingProcess(true);
    const Ref<H> held(hand);
    tweens.Track(Tweens::DelayedCall(seconds, [held] {
        if (held) held->isShowingProcess(false);
    }));
}

// Ends the move of a swipe or a drag, which a touch can interrupt halfway: at 0.5 s of a 2 s drag
// the container would otherwise travel on under the hide animation. Harmless when no move is held.
void KillMove(H* hand) {
    if (!hand->hasTweenContainer()) return;
    hand->tweenContainer().value.Kill();
    hand->RemoveTweenContainer();
}

// Tints the copy towards white with the given alpha, 0 to make it vanish. The copy itself stays
// until Released destroys it, so the delay before the release must be at least as long as this
// fade.
void FadeClone(Dashvale_Tweens& tweens, H* hand, float alpha, float seconds) {
    if (!hand->hasDraggingTransform()) return;
    if (const std::shared_ptr<Material> material = CloneMaterial(hand->draggingTransform().value)) {
        tweens.Track(Tweens::Tint(material, Color(1, 1, 1, alpha), seconds));
    }
}

// 1
class RegistrationScreenTouch final : public IExecuteSystem {
public:
    RegistrationScreenTouch(HelperHandContext& context, IInputService& input) : context_(context), input_(input) {}

    void Execute() override {
        if (const std::optional<Vector3> at = input_.GetTouchDown()) {
            // The flag has to be set first, since the position is stored on the entity that
            // carries it. With no touch down in a later frame the flag is taken off again.
            if (!context_.isHelperHand_MouseTouchDown()) context_.isHelperHand_MouseTouchDown(true);
            context_.helperHand_MouseTouchDownEntity()->ReplaceGlobal_Position(*at);
        } else if (context_.isHelperHand_MouseTouchDown()) {
            context_.isHelperHand_MouseTouchDown(false);
        }
    }

private:
    HelperHandContext& context_;
    IInputService& input_;
};

// 2
class RegistrationOfExtremeDeactivationHelperHand final : public IExecuteSystem {
public:
    explicit RegistrationOfExtremeDeactivationHelperHand(HelperHandContext& context) : context_(context) {}

    void Execute() override {
        // Raised at a touch whether or not a hint is showing: with the hand idle it still restarts
        // the waiting time in the next system. It stays up until the cleanup at the end of the
        // frame.
        if (context_.isHelperHand_MouseTouchDown()) context_.isNeedExtremeHelperHandDeactivation(true);
    }

private:
    HelperHandContext& context_;
};

// 3
class ReactionWhenAddedExtremeDeactivationHelperHand final : public IExecuteSystem {
public:
    ReactionWhenAddedExtremeDeactivationHelperHand(HelperHandContext& context, IEcoSystemParams& eco)
        : context_(context), eco_(eco) {}

    void Execute() override {
        if (!context_.isNeedExtremeHelperHandDeactivation()) return;
        H* hand = Hand(context_);
        if (!hand) return;
        // Stops the normal end from being requested later for a hint that this touch is about to
        // end.
        if (hand->hasTimerHelperHandDeactivate()) hand->RemoveTimerHelperHandDeactivate();
        // Only a running wait is set back to its full length: with the default of 5 s, a touch at
        // 1 s left gives 5 s again. While a hint is showing there is no such timer, and none is
        // made here.
        if (hand->hasTimerHelperHandActivate()) hand->ReplaceTimerHelperHandActivate(eco_.timeToActivationHelperHand());
    }

private:
    HelperHandContext& context_;
    IEcoSystemParams& eco_;
};

/// The common start of a hint: the target's request goes and the hand is placed.
class Activation : public IExecuteSystem {
protected:
    // The group holds targets that have both the request and the kind of the derived system, so
    // each derived system sees requests of its own kind only.
    Activation(HelperHandContext& context, ComponentMatcher<H> kind)
        : context_(context), group_(context.GetGroup(AllOf(M::NeedActivateHelperHand, kind))) {}

    void Execute() final {
        for (H* target : group_.GetEntities()) {
            // Cleared before anything else, so a request is used once, even when there is no hand
            // to serve it. A target that carries two kinds therefore starts a hint in just one of
            // the activation systems.
            target->isNeedActivateHelperHand(false);
            H* hand = Hand(context_);
            if (!hand) continue;
            Start(hand, target);
        }
    }

    virtual void Start(H* hand, H* target) = 0;

    void Place(H* hand, H* target, Vector3 source, float z) {
        // Only x and y come from the source; the depth is the hint's own z plus the offsets' z.
        // With z of -100, a source at (10, 20, 3) and an offset of (1, 5, 0), the container goes
        // to (11, 25, -100).
        const Vector3 at = Vector3(source.x, source.y, z) + Offsets(hand, target);
        if (const Ref<Transform> container = Container(hand)) container->SetPosition(at);
    }

    HelperHandContext& context_;
    Group<H> group_;
    // Null until the derived constructor sets it. A new kind of hint must do so too, because Start
    // dereferences it without a test.
    Dashvale_Tweens* tweens_ = nullptr;
};

// 4
class TouchHelperHandSystemActivation final : public Activation {
public:
    TouchHelperHandSystemActivation(HelperHandContext& context, ITouchHelperHandParams& params, Dashvale_Tweens& tweens)
        : Activation(context, M::TouchHelperHandTarget), params_(params) {
        tweens_ = &tweens;
    }

private:
    void Start(H* hand, H* target) override {
        const Ref<Transform> object =
            target->hasGlobal_Transform() ? target->global_Transform().value : Ref<Transform>();
        // A target without a transform puts the hand at the origin plus the offsets; the hint is
        // shown all the same.
        Place(hand, target, object ? object->Position() : Vector3(), params_.PositionZ());
        hand->isHelperHandNowActive(true);
        hand->ReplaceSystemThatControlsHelperHand(Kind::TouchHelperHandSystem);
        hand->ReplaceNeedPlayHelperHandShowAnimation(HelperHandAnimationMode::Normal);
        // From now on SyncHelperHandWithTargetTransform follows the target each frame, so the hand
        // stays on a moving one. The touch hint alone sets this: in the other two it would fight
        // the tween that moves the container.
        hand->isNeedSyncHelperHandWithTargetTransform(true);
        const IHelperHandBehaviour* behaviour = Behaviour(hand);
        ShowingUntil(*tweens_, hand, behaviour ? behaviour->GetShowAnimationTime() : 0);
        // Counts the whole visible time, show animation included, and not the time after it.
        hand->ReplaceTimerHelperHandDeactivate(params_.ActiveTime());
    }

    ITouchHelperHandParams& params_;
};

// 7
class SwipeHelperHandSystemActivation final : public Activation {
public:
    SwipeHelperHandSystemActivation(HelperHandContext& context, ISwipeHelperHandParams& params, Dashvale_Tweens& tweens)
        : Activation(context, M::SwipeHelperHandTarget), params_(params) {
        tweens_ = &tweens;
    }

private:
    void Start(H* hand, H* target) override {
        const Vector3 start = target->hasStartPosition() ? target->startPosition().value : Vector3();
        // Without a finish position the swipe ends where it starts, so the target's missing data
        // gives no jump to the origin.
        const Vector3 finish = target->hasFinishPosition() ? target->finishPosition().value : start;
        Place(hand, target, start, params_.PositionZ());
        hand->isHelperHandNowActive(true);
        hand->ReplaceSystemThatControlsHelperHand(Kind::SwipeHelperHandSystem);
        // HandHelperPlayShowAnimation plays the quick clip for this mode, which is why the showing
        // time below is taken from the quick animation.
        hand->ReplaceNeedPlayHelperHandShowAnimation(HelperHandAnimationMode::InMove);
        if (const Ref<Transform> container = Container(hand)) {
            // Kept on the hand and not in the shared tweens, so that KillMove can stop just this
            // move. It must come after Place, as the tween starts from the container's position.
            hand->ReplaceTweenContainer(
                Tweens::Move(container, {finish.x, finish.y, params_.PositionZ()}, params_.ActiveTime()));
        }
        const IHelperHandBehaviour* behaviour = Behaviour(hand);
        ShowingUntil(*tweens_, hand, behaviour ? behaviour->GetQuickShowAnimationTime() : 0);
        // The same length as the move: with the default of 1.5 s the hide is asked for about when
        // the hand arrives.
        hand->ReplaceTimerHelperHandDeactivate(params_.ActiveTime());
    }

    ISwipeHelperHandParams& params_;
};

// 10
class DragAndDropHelperHandSystemActivation final : public Activation {
public:
    DragAndDropHelperHandSystemActivation(HelperHandContext& context, IDragAndDropHelperHandParams& params,
                                          Dashvale_Tweens& tweens)
        : Activation(context, M::DragAndDropHelperHandTarget), params_(params) {
        tweens_ = &tweens;
    }

private:
    void Start(H* hand, H* target) override {
        const Ref<Transform> character =
            target->hasGlobal_Transform() ? target->global_Transform().value : Ref<Transform>();
        const Ref<Transform> container = Container(hand);
        // Both are needed: the copy is made from the character and carried by the container.
        // Nothing on the hand has been changed yet, so it stays free.
        if (!character || !container) return;
        // Done before the copy becomes a child of the container; a later jump of the container
        // would drag the copy away from the character.
        Place(hand, target, character->Position(), params_.PositionZ());
        const Vector3 finish = target->hasFinishPosition() ? target->finishPosition().value : character->Position();
        // Absent finish values fall back to no rotation, a scale of one and the character's own
        // position.
        const Vector3 turn = target->hasFinishRotation() ? target->finishRotation().value : Vector3();
        const Vector3 scale = target->hasFinishScale() ? target->finishScale().value : Vector3::One();
        const Ref<Transform> clone = params_.GetBodyClone(character);
        // Everything is inserted at time 0, so the move, the turn and the scaling run side by side
        // and end together after MovingTime.
        Sequence sequence = Tweens::NewSequence().Insert(
            0, Tweens::Move(container, {finish.x, finish.y, params_.PositionZ()}, params_.MovingTime())
                   .SetEase(Ease::InCubic));
        if (clone) {
            clone->SetParent(container, true);
            if (const std::shared_ptr<Material> material = CloneMaterial(clone)) {
                // Made transparent before the tint starts, so the copy fades in over the character
                // instead of appearing at once.
                material->SetColor(Color(1, 1, 1, 0));
                tweens_->Track(Tweens::Tint(material, Color::White(), params_.AlphaChangingDurationOfClonedObject()));
            }
            sequence.Insert(0, Tweens::Rotate(clone, turn, params_.MovingTime()));
            sequence.Insert(0, Tweens::Scale(clone, scale, params_.MovingTime()));
            // Remembered on the hand because the deactivation systems need it for the fade out and
            // Released needs it to destroy the copy.
            hand->ReplaceDraggingTransform(clone);
        }
        hand->ReplaceTweenContainer(sequence);
        hand->isHelperHandNowActive(true);
        hand->ReplaceSystemThatControlsHelperHand(Kind::DragAndDropHandSystem);
        hand->ReplaceNeedPlayHelperHandShowAnimation(HelperHandAnimationMode::Normal);
        const IHelperHandBehaviour* behaviour = Behaviour(hand);
        // The hint counts as showing until both the hand's animation and the copy's fade in are
        // over. With a fade of 1.5 s and a clip of 0.5 s that is 1.5 s.
        ShowingUntil(*tweens_, hand,
                     std::max(behaviour ? behaviour->GetShowAnimationTime() : 0.f,
                              params_.AlphaChangingDurationOfClonedObject()));
        // Longer than the move by default, 3 s against 2 s, so the hand rests at the finish for
        // about a second before it hides.
        hand->ReplaceTimerHelperHandDeactivate(params_.ActiveTime());
    }

    IDragAndDropHelperHandParams& params_;
};

/// A normal end, served by the system of the hint's kind.
class Deactivation : public IExecuteSystem {
protected:
    Deactivation(HelperHandContext& context, Kind kind, Dashvale_Tweens& tweens)
        : context_(context), kind_(kind), tweens_(tweens) {}

    void Execute() final {
        if (!context_.isNeedDeactivateHelperHand()) return;
        H* hand = Hand(context_);
        // A request left over from a hint that a touch has already ended names no kind: it is dropped.
        if (!hand || !hand->hasSystemThatControlsHelperHand() || !hand->isHelperHandNowActive()) {
            context_.isNeedDeactivateHelperHand(false);
            return;
        }
        // The request is left standing for another kind's system. It is cleared only by the one
        // whose kind matches, or by the test above when no hint is active.
        if (!IsKind(hand, kind_)) return;
        context_.isNeedDeactivateHelperHand(false);
        End(hand);
    }

    virtual void End(H* hand) = 0;

    HelperHandContext& context_;
    Kind kind_;
    Dashvale_Tweens& tweens_;
};

// 5
class TouchHelperHandSystemDeactivation final : public Deactivation {
public:
    TouchHelperHandSystemDeactivation(HelperHandContext& context, Dashvale_Tweens& tweens)
        : Deactivation(context, Kind::TouchHelperHandSystem, tweens) {}

private:
    void End(H* hand) override {
        // Only a request: HandHelperPLayHideAnimation plays the clip later. The release is timed
        // separately from the clip's length, so the two must use the same mode.
        hand->ReplaceNeedPlayHelperHandHideAnimation(HelperHandAnimationMode::Normal);
        const IHelperHandBehaviour* behaviour = Behaviour(hand);
        HideAfter(tweens_, hand, behaviour ? behaviour->GetHideAnimationTime() : 0, true, false);
    }
};

// 8
class SwipeHelperHandSystemDeactivation final : public Deactivation {
public:
    SwipeHelperHandSystemDeactivation(HelperHandContext& context, Dashvale_Tweens& tweens)
        : Deactivation(context, Kind::SwipeHelperHandSystem, tweens) {}

private:
    void End(H* hand) override {
        hand->ReplaceNeedPlayHelperHandHideAnimation(HelperHandAnimationMode::Normal);
        // Stops the container where it is and frees the component. The hand's sync flag is not
        // touched at the release, as a swipe never sets it.
        KillMove(hand);
        const IHelperHandBehaviour* behaviour = Behaviour(hand);
        HideAfter(tweens_, hand, behaviour ? behaviour->GetHideAnimationTime() : 0, false, false);
    }
};

// 11
class DragAndDropHelperHandSystemDeactivation final : public Deactivation {
public:
    DragAndDropHelperHandSystemDeactivation(HelperHandContext& context, IDragAndDropHelperHandParams& params,
                                            Dashvale_Tweens& tweens)
        : Deactivation(context, Kind::DragAndDropHandSystem, tweens), params_(params) {}

private:
    void End(H* hand) override {
        FadeClone(tweens_, hand, 0, params_.AlphaChangingDurationOfClonedObject());
        hand->ReplaceNeedPlayHelperHandHideAnimation(HelperHandAnimationMode::Normal);
        KillMove(hand);
        const IHelperHandBehaviour* behaviour = Behaviour(hand);
        // Waits for the longer of the copy's fade and the hand's hide, since the release destroys
        // the copy. With a fade of 1.5 s and a hide of 0.5 s, releasing after 0.5 s would cut the
        // fade off at a third.
        HideAfter(tweens_, hand,
                  std::max(params_.AlphaChangingDurationOfClonedObject(),
                           behaviour ? behaviour->GetHideAnimationTime() : 0.f),
                  false, true);
    }

    IDragAndDropHelperHandParams& params_;
};

/// An end at once, at a touch.
class ExtremeDeactivation : public IExecuteSystem {
protected:
    ExtremeDeactivation(HelperHandContext& context, Kind kind, Dashvale_Tweens& tweens)
        : context_(context), kind_(kind), tweens_(tweens) {}

    void Execute() final {
        if (!context_.isNeedExtremeHelperHandDeactivation()) return;
        H* hand = Hand(context_);
        // A normal hide that began earlier, even in this frame, is left to finish: it has set
        // HidingProcess already. The request flag is not cleared here, because the systems of the
        // other kinds read it too.
        if (!hand || !hand->isHelperHandNowActive() || !IsKind(hand, kind_) || hand->isHidingProcess()) return;
        // A hint shown in this very frame has just been given its timer: it goes with the hint.
        if (hand->hasTimerHelperHandDeactivate()) hand->RemoveTimerHelperHandDeactivate();
        End(hand);
    }

    virtual void End(H* hand) = 0;

    HelperHandContext& context_;
    Kind kind_;
    Dashvale_Tweens& tweens_;
};

// 6
class ExtremeTouchHelperHandSystemDeactivation final : public ExtremeDeactivation {
public:
    ExtremeTouchHelperHandSystemDeactivation(HelperHandContext& context, Dashvale_Tweens& tweens)
        : ExtremeDeactivation(context, Kind::TouchHelperHandSystem, tweens) {}

private:
    void End(H* hand) override {
        // The quick clip goes with the quick hide time below; a different pair would release the
        // hand before or after its clip ends.
        hand->ReplaceNeedPlayHelperHandHideAnimation(HelperHandAnimationMode::Quick);
        const IHelperHandBehaviour* behaviour = Behaviour(hand);
        HideAfter(tweens_, hand, behaviour ? behaviour->GetQuickHideAnimationTime() : 0, true, false);
    }
};

// 9
class ExtremeSwipeHelperHandSystemDeactivation final : public ExtremeDeactivation {
public:
    ExtremeSwipeHelperHandSystemDeactivation(HelperHandContext& context, Dashvale_Tweens& tweens)
        : ExtremeDeactivation(context, Kind::SwipeHelperHandSystem, tweens) {}

private:
    void End(H* hand) override {
        hand->ReplaceNeedPlayHelperHandHideAnimation(HelperHandAnimationMode::Quick);
        // The touch can come in the middle of the swipe, so the move really has time left here,
        // unlike at a normal end.
        KillMove(hand);
        const IHelperHandBehaviour* behaviour = Behaviour(hand);
        HideAfter(tweens_, hand, behaviour ? behaviour->GetQuickHideAnimationTime() : 0, false, false);
    }
};

// 12
class ExtremeDragAndDropHelperHandSystemDeactivation final : public ExtremeDeactivation {
public:
    ExtremeDragAndDropHelperHandSystemDeactivation(HelperHandContext& context, IDragAndDropHelperHandParams& params,
                                                   Dashvale_Tweens& tweens)
        : ExtremeDeactivation(context, Kind::DragAndDropHandSystem, tweens), params_(params) {}

private:
    void End(H* hand) override {
        hand->ReplaceNeedPlayHelperHandHideAnimation(HelperHandAnimationMode::Quick);
        FadeClone(tweens_, hand, 0, params_.AlphaChangingDurationOfClonedObject());
        KillMove(hand);
        const IHelperHandBehaviour* behaviour = Behaviour(hand);
        // The hand itself hides quickly, but the copy still takes its full fade, so the hand stays
        // taken until the longer of the two is over.
        HideAfter(tweens_, hand,
                  std::max(params_.AlphaChangingDurationOfClonedObject(),
                           behaviour ? behaviour->GetQuickHideAnimationTime() : 0.f),
                  false, true);
    }

    IDragAndDropHelperHandParams& params_;
};

// 13
class InitializeHandHelper final : public IInitializeSystem {
public:
    InitializeHandHelper(HelperHandContext& context, IHelperHandInstantiate& instantiate)
        : context_(context), instantiate_(instantiate) {}

    void Initialize() override {
        const Ref<SceneObject> container = instantiate_.InstantiateHelperHand();
        // Without an object no hand entity is made, and the systems that look for the hand then do
        // nothing.
        if (!container) return;
        const Ref<SceneObject> visual = ToolKit::SceneObjectExtensions::FindChild(container, "HelperHand");
        H* hand = context_.CreateEntity();
        hand->isHelperHand(true);
        hand->AddHelperHandContainerTransform(container->transform);
        // The hand's transform is the picture and not the container, and this is the one that gets
        // scaled with the camera. If the child is not found, the container stands in for it.
        hand->AddGlobal_Transform(visual ? visual->transform : container->transform);
        hand->AddHelperHandBehaviour(instantiate_.GetIHelperHandBehaviour(visual));
    }

private:
    HelperHandContext& context_;
    IHelperHandInstantiate& instantiate_;
};

// 14
class AddFlagToHelperHandBehaviourSystems final : public IExecuteSystem {
public:
    explicit AddFlagToHelperHandBehaviourSystems(HelperHandContext& context) : context_(context) {}

    void Execute() override {
        for (H* kind :
             {context_.touchHelperHandSystemActivatedEntity(), context_.swipeHelperHandSystemActivatedEntity(),
              context_.dragAndDropHelperHandSystemActivatedEntity()}) {
            // Set once for each kind that is switched on. The first setting is an event that
            // SetTimerThatActivateHelperHand reacts to, so switching on a kind can start the wait.
            if (kind && !kind->isHelperHandBehaviourSystem()) kind->isHelperHandBehaviourSystem(true);
        }
    }

private:
    HelperHandContext& context_;
};

// 15
class AddFlagToHelperHandTargets final : public ReactiveSystem<H> {
public:
    explicit AddFlagToHelperHandTargets(HelperHandContext& context)
        : ReactiveSystem(context, M::TouchHelperHandTarget.AddedOrRemoved(), M::SwipeHelperHandTarget.AddedOrRemoved(),
                         M::DragAndDropHelperHandTarget.AddedOrRemoved()) {}

    // A target destroyed since its change was collected can still be in the list; it must not be
    // written to.
    bool Filter(H* entity) override { return entity->isEnabled(); }

    void React(const std::vector<H*>& entities) override {
        for (H* entity : entities) {
            // Worked out anew from all three kinds, so a target that loses one kind and keeps
            // another remains a target. The general flag is what the timer and
            // DeleteAllHelperHandTargets go by.
            entity->isHelperHandTarget(entity->isTouchHelperHandTarget() || entity->isSwipeHelperHandTarget() ||
                                       entity->isDragAndDropHelperHandTarget());
        }
    }
};

// 16
class SetTimerThatActivateHelperHand final : public ReactiveSystem<H> {
public:
    // Three events may start the wait: a kind is switched on, a target appears, or a hint has
    // ended. Each is only an occasion; whether the wait starts is decided in Filter.
    SetTimerThatActivateHelperHand(HelperHandContext& context, IEcoSystemParams& eco)
        : ReactiveSystem(context, M::HelperHandBehaviourSystem.Added(), M::HelperHandTarget.Added(),
                         M::HelperHandNowActive.Removed()),
          context_(context),
          eco_(eco),
          kinds_(context.GetGroup(M::HelperHandBehaviourSystem)),
          active_(context.GetGroup(M::HelperHandNowActive)) {}

    // Looks at the state of the whole context and not at the entity that changed. A timer that is
    // already running is left alone, so a stream of new targets can't keep pushing the hint back.
    bool Filter(H*) override {
        H* hand = Hand(context_);
        return hand && kinds_.Count() > 0 && active_.Count() == 0 && !hand->hasTimerHelperHandActivate();
    }

    void React(const std::vector<H*>&) override {
        if (H* hand = Hand(context_)) hand->ReplaceTimerHelperHandActivate(eco_.timeToActivationHelperHand());
    }

private:
    HelperHandContext& context_;
    IEcoSystemParams& eco_;
    Group<H> kinds_;
    Group<H> active_;
};

// 17
class HelperHandTimerOfActivation final : public IExecuteSystem {
public:
    explicit HelperHandTimerOfActivation(HelperHandContext& context) : context_(context) {}

    void Execute() override {
        H* hand = context_.timerHelperHandActivateEntity();
        if (!hand) return;
        // Counted down in place. Reaching exactly 0 counts as run out, as does going past it: 0.01
        // s left and a frame of 0.02 s gives -0.01 and ends the wait.
        hand->timerHelperHandActivate().value -= Time::Delta();
        if (hand->timerHelperHandActivate().value > 0) return;
        // Must go before the search: while the component exists no new wait is started, and this
        // method would ask for a target in every frame.
        hand->RemoveTimerHelperHandActivate();
        context_.isNeedFindTargetForHelperHand(true);
    }

private:
    HelperHandContext& context_;
};

// 18
class FindTargetForHelperHand final : public IExecuteSystem {
public:
    explicit FindTargetForHelperHand(HelperHandContext& context)
        : context_(context),
          touch_(context.GetGroup(M::TouchHelperHandTarget)),
          swipe_(context.GetGroup(M::SwipeHelperHandTarget)),
          drag_(context.GetGroup(M::DragAndDropHelperHandTarget)) {}

    void Execute() override {
        if (!context_.isNeedFindTargetForHelperHand()) return;
        // One search for each request, even if it finds nothing. The next one then has to wait for
        // an event that starts the timer again, such as a new target.
        context_.isNeedFindTargetForHelperHand(false);
        candidates_.clear();
        // A kind takes part only if it is switched on and has at least one target. The numbers 0,
        // 1 and 2 stand for touch, swipe and drag-and-drop and are turned back into groups below.
        if (context_.isTouchHelperHandSystemActivated() && touch_.Count() > 0) candidates_.push_back(0);
        if (context_.isSwipeHelperHandSystemActivated() && swipe_.Count() > 0) candidates_.push_back(1);
        if (context_.isDragAndDropHelperHandSystemActivated() && drag_.Count() > 0) candidates_.push_back(2);
        if (candidates_.empty()) return;
        const int count = static_cast<int>(candidates_.size());
        // A single candidate is accepted at the first draw; without the test of the count, drawing
        // again would never end.
        int index = Random::Range(0, count);
        while (index == lastRandomSystem && count > 1) index = Random::Range(0, count);
        lastRandomSystem = index;
        Group<H>& group = candidates_[index] == 0 ? touch_ : candidates_[index] == 1 ? swipe_ : drag_;
        const auto targets = group.GetEntities();
        // The group can't be empty here, since only kinds with targets became candidates.
        H* target = targets[Random::Range(0, static_cast<int>(targets.size()))];
        // The request is used up by the activation system, while the second mark stays for the
        // length of the hint and tells the sync which target to follow.
        target->isNeedActivateHelperHand(true);
        target->isActivatedTarget(true);
    }

private:
    HelperHandContext& context_;
    Group<H> touch_;
    Group<H> swipe_;
    Group<H> drag_;
    std::vector<int> candidates_;
    int lastRandomSystem = -1;
};

// 19
class DeactivatingTarget final : public ReactiveSystem<H> {
public:
    explicit DeactivatingTarget(HelperHandContext& context)
        : ReactiveSystem(context, M::HelperHandNowActive.Removed()), context_(context) {}

    void React(const std::vector<H*>&) override {
        // The target may have been destroyed during the hint, in which case nothing carries the
        // mark any more.
        if (H* target = context_.activatedTargetEntity()) target->isActivatedTarget(false);
    }

private:
    HelperHandContext& context_;
};

// 20
class HelperHandTimerOfDeactivation final : public IExecuteSystem {
public:
    explicit HelperHandTimerOfDeactivation(HelperHandContext& context) : context_(context) {}

    void Execute() override {
        H* hand = context_.timerHelperHandDeactivateEntity();
        if (!hand) return;
        hand->timerHelperHandDeactivate().value -= Time::Delta();
        if (hand->timerHelperHandDeactivate().value > 0) return;
        // Removed as the request is raised, so one hint asks for its end once. The deactivation
        // systems stand earlier in the list and serve the request in the next frame.
        hand->RemoveTimerHelperHandDeactivate();
        context_.isNeedDeactivateHelperHand(true);
    }

private:
    HelperHandContext& context_;
};

// 21
class HandHelperPlayShowAnimation final : public IExecuteSystem {
public:
    explicit HandHelperPlayShowAnimation(HelperHandContext& context) : context_(context) {}

    void Execute() override {
        H* hand = context_.needPlayHelperHandShowAnimationEntity();
        if (!hand) return;
        const HelperHandAnimationMode mode = hand->needPlayHelperHandShowAnimation().value;
        // Removed before the behaviour is looked up: a hand without one drops the request instead
        // of keeping it for every later frame.
        hand->RemoveNeedPlayHelperHandShowAnimation();
        IHelperHandBehaviour* behaviour = Behaviour(hand);
        if (!behaviour) return;
        if (mode == HelperHandAnimationMode::Normal) {
            behaviour->PlayShowAnimation();
        } else {
            // Both Quick and InMove come here, so a swipe shows with the quick clip.
            behaviour->PlayQuickShowAnimation();
        }
    }

private:
    HelperHandContext& context_;
};

// 22
class HandHelperPLayHideAnimation final : public IExecuteSystem {
public:
    explicit HandHelperPLayHideAnimation(HelperHandContext& context) : context_(context) {}

    void Execute() override {
        // Comes after the show system in the list. If a touch ends a hint in the frame in which it
        // began, both requests exist, and the hide is then played last.
        H* hand = context_.needPlayHelperHandHideAnimationEntity();
        if (!hand) return;
        const HelperHandAnimationMode mode = hand->needPlayHelperHandHideAnimation().value;
        // Taken off before the mode is checked, so a wrong mode throws once and not again in each
        // frame.
        hand->RemoveNeedPlayHelperHandHideAnimation();
        if (mode == HelperHandAnimationMode::InMove) throw RangeError("A hint hand does not hide in a move");
        IHelperHandBehaviour* behaviour = Behaviour(hand);
        if (!behaviour) return;
        if (mode == HelperHandAnimationMode::Normal) {
            behaviour->PlayHideAnimation();
        } else {
            behaviour->PlayQuickHideAnimation();
        }
    }

private:
    HelperHandContext& context_;
};

// 23
class SyncHelperHandWithTargetTransform final : public IExecuteSystem {
public:
    explicit SyncHelperHandWithTargetTransform(HelperHandContext& context) : context_(context) {}

    void Execute() override {
        H* hand = Hand(context_);
        H* target = context_.activatedTargetEntity();
        if (!hand || !hand->isNeedSyncHelperHandWithTargetTransform() || !target || !target->hasGlobal_Transform()) {
            return;
        }
        const Ref<Transform> object = target->global_Transform().value;
        const Ref<Transform> container = Container(hand);
        if (!object || !container) return;
        const Vector3 at = object->Position() + Offsets(hand, target);
        // Follows the target in x and y alone and keeps the depth that Place gave the hand, so a
        // target's own z can't pull the hand behind the scene's objects.
        container->SetPosition({at.x, at.y, container->Position().z});
    }

private:
    HelperHandContext& context_;
};

// 24
class SyncHandSizeWithOrthographicCamera final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit SyncHandSizeWithOrthographicCamera(HelperHandContext& context) : context_(context) {}

    void Initialize() override {
        // Read once, so this system must be initialised after InitializeHandHelper; otherwise
        // there is no picture to scale and Execute does nothing.
        camera_ = Camera::Main();
        H* hand = Hand(context_);
        if (!hand) return;
        visual_ = hand->hasGlobal_Transform() ? hand->global_Transform().value : Ref<Transform>();
        if (const IHelperHandBehaviour* behaviour = Behaviour(hand)) {
            baseHandScale_ = behaviour->baseHandScale();
            baseCameraOrthographicSize_ = behaviour->baseCameraOrthographicSize();
        }
    }

    void Execute() override {
        // The test for 0 guards the division below, as the base size comes from the behaviour.
        if (!camera_ || !visual_ || baseCameraOrthographicSize_ == 0) return;
        const float size = camera_->orthographicSize;
        // The scale is written only when the camera size changes. The remembered size starts at 0,
        // so the first real size gets through.
        if (size == lastCameraOrthographicSize_) return;
        lastCameraOrthographicSize_ = size;
        // The hand grows with the view and so keeps its size on the screen. With a base size of
        // 768 and a base scale of 1, a camera size of 384 gives 0.5 and 1536 gives 2.
        const float scale = size / baseCameraOrthographicSize_ * baseHandScale_;
        visual_->SetLocalScale({scale, scale, visual_->LocalScale().z});
    }

private:
    HelperHandContext& context_;
    Ref<Camera> camera_;
    Ref<Transform> visual_;
    float baseHandScale_ = 1;
    float baseCameraOrthographicSize_ = 768;
    float lastCameraOrthographicSize_ = 0;
};

// 26
class ExtremeDeactivationHelperHandCleanUp final : public ICleanupSystem {
public:
    explicit ExtremeDeactivationHelperHandCleanUp(HelperHandContext& context) : context_(context) {}

    // Cleared only after the frame's systems have run, because the timer reaction and the three
    // touch-driven deactivations all read the flag and none of them may take it from the others.
    void Cleanup() override { context_.isNeedExtremeHelperHandDeactivation(false); }

private:
    HelperHandContext& context_;
};

}  // namespace

DeleteAllHelperHandTargets::DeleteAllHelperHandTargets(HelperHandContext& helperHandContext)
    : helperHandContext(helperHandContext), targets(helperHandContext.GetGroup(M::HelperHandTarget)) {}

void DeleteAllHelperHandTargets::Execute() {
    if (!helperHandContext.isNeedDeleteAllTargets()) return;
    // Cleared first, so the targets are deleted once for each request; targets made later are
    // kept.
    helperHandContext.isNeedDeleteAllTargets(false);
    Log::Write(LogType::Log, fmt::format("DeleteAll  {}", Time::Now()));
    for (H* target : targets.GetEntities()) target->Destroy();
}

// The order matters. A touch is registered before the systems that react to it; for each kind, the
// start comes before the normal end and that before the quick end; the hand is made before its
// size is set up. The timer of the wait stands before the search, so a target is picked in the
// frame in which the wait ends, and its hint starts in the next one.
HelperHandSystems::HelperHandSystems(HelperHandContext& context, IInputService& input,
                                     IHelperHandInstantiate& instantiate, IEcoSystemParams& eco,
                                     ITouchHelperHandParams& touch, ISwipeHelperHandParams& swipe,
                                     IDragAndDropHelperHandParams& dragAndDrop) {
    Add<RegistrationScreenTouch>(context, input);
    Add<RegistrationOfExtremeDeactivationHelperHand>(context);
    Add<ReactionWhenAddedExtremeDeactivationHelperHand>(context, eco);
    Add<TouchHelperHandSystemActivation>(context, touch, tweens_);
    Add<TouchHelperHandSystemDeactivation>(context, tweens_);
    Add<ExtremeTouchHelperHandSystemDeactivation>(context, tweens_);
    Add<SwipeHelperHandSystemActivation>(context, swipe, tweens_);
    Add<SwipeHelperHandSystemDeactivation>(context, tweens_);
    Add<ExtremeSwipeHelperHandSystemDeactivation>(context, tweens_);
    Add<DragAndDropHelperHandSystemActivation>(context, dragAndDrop, tweens_);
    Add<DragAndDropHelperHandSystemDeactivation>(context, dragAndDrop, tweens_);
    Add<ExtremeDragAndDropHelperHandSystemDeactivation>(context, dragAndDrop, tweens_);
    Add<InitializeHandHelper>(context, instantiate);
    Add<AddFlagToHelperHandBehaviourSystems>(context);
    Add<AddFlagToHelperHandTargets>(context);
    Add<SetTimerThatActivateHelperHand>(context, eco);
    Add<HelperHandTimerOfActivation>(context);
    Add<FindTargetForHelperHand>(context);
    Add<DeactivatingTarget>(context);
    Add<HelperHandTimerOfDeactivation>(context);
    Add<HandHelperPlayShowAnimation>(context);
    Add<HandHelperPLayHideAnimation>(context);
    Add<SyncHelperHandWithTargetTransform>(context);
    Add<SyncHandSizeWithOrthographicCamera>(context);
    Add<DeleteAllHelperHandTargets>(context);
    Add<ExtremeDeactivationHelperHandCleanUp>(context);
}

void HelperHandSystems::TearDown() {
    // Stops the tracked delayed calls and tints before the systems are torn down, so none of them
    // fires on the hand or the copy's material afterwards.
    tweens_.KillAll();
    Feature::TearDown();
}

}  // namespace Zelk::Quorvane::Games::Dashvale
