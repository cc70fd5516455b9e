/*
 * Turns pointer and trigger callbacks on scene objects into flags and values on the splash game's
 * entities, and animates the jet. A behaviour finds its entity by its own transform or by one
 * above it, and leaves things as they are when there is none. For the hose, a letter is first
 * marked as going to own it and then promoted to owner; the jet looks for that owner each frame to
 * set its width and flow. Several behaviours take the game context in Start, and their callbacks
 * return early until then.
 */
#include "games/splash/behaviours/behaviours.h"

#include "app/maps/island/map_manager.h"
#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/base/error.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rendering.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

constexpr std::string_view kLiveLetterTag = "LiveLetter";
constexpr std::string_view kOffsetParent = "OffsetParent";
constexpr float kCentreHeight = 150;
constexpr std::string_view kDropsClip = "WATER_DROPS";
constexpr float kMostDropsPhase = 0.5f;
/// Of a small jet, against a full one.
constexpr float kSmallJetShare = 0.75f;
constexpr float kWidthKeyStep = 0.75f;

SplashGameContext& Game() { return Contexts::sharedInstance().splashGame; }

// A null transform gives a null entity, so callers may pass the parent of a root object without
// checking it first.
SplashGameEntity* EntityOf(const Ref<Transform>& transform) {
    return transform ? Game().GetEntityWithTransform(transform) : nullptr;
}

/// The letter above a foot trigger, which may hang under the couple's offset parent.
Ref<Transform> LetterAbove(const Ref<Transform>& transform) {
    // The tagged grandparent wins over the parent. Without a grandparent, or with one that carries
    // another tag, the direct parent is returned, which may be null.
    const Ref<Transform> parent = transform->Parent();
    const Ref<Transform> grandparent = parent ? parent->Parent() : Ref<Transform>();
    return grandparent && grandparent->sceneObject->tag == kLiveLetterTag ? grandparent : parent;
}

bool TouchInside(const Ref<Collider>& collider, const Vector3& own) {
    const SplashGameEntity* touch = Game().mouseTouchEntity();
    if (!collider || !touch || !touch->hasPosition()) return false;
    // The touch's own depth is replaced by the object's, so the test comes down to x and y: a
    // finger over the box counts however far apart the two are in z.
    const Vector3 p = touch->position().value;
    return collider->WorldBounds().Contains({p.x, p.y, own.z});
}

}  // namespace

// The letter under the finger

void LiveLetterBehaviour::Start() { game_ = &Game(); }

SplashGameEntity* LiveLetterBehaviour::Entity() const { return EntityOf(transform); }

void LiveLetterBehaviour::Update() {
    // Catches a release anywhere on the screen, also when the finger is no longer over the
    // letter's collider.
    if (hoseTaken && Input::GetMouseButtonUp(0)) LeaveLetter();
}

// Entering just marks the letter as the coming owner; the promotion to owner waits for
// OnPointerOver.
void LiveLetterBehaviour::OnPointerEnter() {
    if (game_ && game_->mouseTouchEntity()) TryTakeHose();
}

void LiveLetterBehaviour::OnPointerOver() {
    if (!game_ || !game_->mouseTouchEntity()) return;
    SplashGameEntity* letter = Entity();
    if (!letter || letter->isHoseOwner() || letter->isCleaned()) return;
    // TryTakeHose sets the mark that the next line reads, so a letter pressed without an earlier
    // enter becomes the owner within this one call. A letter marked by OnPointerEnter skips the
    // attempt and is promoted directly.
    if (CanTryTakeHose(*letter)) TryTakeHose();
    if (letter->isGoingToBeHoseOwner()) letter->isHoseOwner(true);
    letter->isGoingToBeHoseOwner(false);
}

void LiveLetterBehaviour::TryTakeHose() {
    SplashGameEntity* letter = Entity();
    // A letter that is scaling, already washed or due to run its jump path refuses the hose, and
    // hoseTaken stays as it was, so a later OnPointerOver can try again.
    if (!letter || letter->isScaling() || letter->isCleaned() || letter->isNeedRunJumpPath()) return;
    hoseTaken = true;
    letter->isGoingToBeHoseOwner(true);
}

// The button must be held, and hoseTaken blocks a second attempt until LeaveLetter clears it.
bool LiveLetterBehaviour::CanTryTakeHose(SplashGameEntity& letter) const {
    if (hoseTaken || letter.isGoingToBeHoseOwner() || letter.isHoseOwner() || letter.isCleaned()) return false;
    return Input::GetMouseButton(0);
}

void LiveLetterBehaviour::LeaveLetter() {
    SplashGameEntity* letter = Entity();
    // Button release, pointer exit and pointer up can all report the same end of a touch. Once the
    // first has cleared the ownership, the later ones stop here.
    if (!letter || !(letter->isHoseOwner() || letter->isGoingToBeHoseOwner())) return;
    hoseTaken = false;
    letter->isHoseOwner(false);
}

bool LiveLetterBehaviour::IntersectTouch() const {
    return TouchInside(GetComponent<BoxCollider>(), transform->Position());
}

void CleanedLetterBehaviour::Touched() {
    SplashGameEntity* letter = EntityOf(transform);
    // Down, enter and over all lead here, over again and again, so the flag lets one reaction
    // through until it is cleared elsewhere.
    if (!letter || letter->isCleanedLetterTriggered()) return;
    const std::string& pleased = Game().settingsEntity()->splashAnimationSettings().rightStateName;
    // The animator keeps its current state as a hash, so the configured state name is hashed
    // before the two are compared.
    if (letter->hasAnimatorCurrentState() && letter->animatorCurrentState().value == HashName(pleased)) return;
    letter->isCleanedLetterTriggered(true);
}

// Contacts

void TriggerBehaviour::Start() { game_ = &Game(); }

Ref<Transform> TriggerBehaviour::Parent() const { return LetterAbove(transform); }

bool TriggerBehaviour::CanBeTriggered(Collider& other) const {
    // The cooldown is looked up on the root of the object that made contact, not on the entity to
    // be marked. A root with no entity has no cooldown and may trigger.
    const SplashGameEntity* entity = EntityOf(other.transform->Root());
    return !entity || !entity->hasTriggerDelay();
}

void TriggerBehaviour::OnTriggerEnter(Collider& other) {
    if (!game_ || !CanBeTriggered(other)) return;
    // The flag is set once and stays set here; OnTriggerExit takes back just the separate stay
    // flag.
    if (SplashGameEntity* entity = EntityOf(Parent()); entity && !entity->isTriggered()) entity->isTriggered(true);
}

void TriggerBehaviour::OnTriggerStay(Collider& other) {
    if (!game_ || !CanBeTriggered(other)) return;
    if (SplashGameEntity* entity = EntityOf(Parent()); entity && !entity->isTriggerStay()) entity->isTriggerStay(true);
}

void TriggerBehaviour::OnTriggerExit(Collider& other) {
    if (!game_ || !CanBeTriggered(other)) return;
    if (SplashGameEntity* entity = EntityOf(Parent()); entity && entity->isTriggerStay()) entity->isTriggerStay(false);
}

void PuddleTriggerBehaviour::Start() { game_ = &Game(); }

void PuddleTriggerBehaviour::OnTriggerEnter(Collider& other) {
    if (!game_) return;
    // The latest contact replaces the one before, so the puddle remembers one letter at a time.
    if (SplashGameEntity* puddle = EntityOf(transform->Parent())) puddle->ReplaceTriggeredBy(other.transform->Parent());
}

void LetterInPuddleTriggerBehaviour::Start() { game_ = &Game(); }

Ref<Transform> LetterInPuddleTriggerBehaviour::Parent() const { return LetterAbove(transform); }

void LetterInPuddleTriggerBehaviour::OnTriggerEnter(Collider& other) {
    if (!game_) return;
    // What is kept is the parent of the touched trigger. DirtColor later looks for a renderer
    // under it to give new dirt the colour of that puddle.
    if (SplashGameEntity* letter = EntityOf(Parent())) letter->ReplaceTriggeredBy(other.transform->Parent());
}

void BarrelTriggerBehaviour::Start() { game_ = &Game(); }

void BarrelTriggerBehaviour::OnPointerOver() {
    if (!game_ || !game_->mouseTouchEntity()) return;
    if (SplashGameEntity* barrel = EntityOf(transform->Parent()); barrel && !barrel->isTriggered()) {
        barrel->isTriggered(true);
    }
}

bool BarrelTriggerBehaviour::IntersectTouch() const {
    return TouchInside(GetComponent<BoxCollider>(), transform->Position());
}

// The jet

void SprayBehaviour::Start() {
    game_ = &Game();
    lineRenderer_ = GetComponent<LineRenderer>();
    // Without a line renderer the reference stays null, and Update returns before it touches width
    // or texture.
    if (!lineRenderer_) return;
    keys_ = lineRenderer_->widthCurve.Keys();
    material_ = lineRenderer_->OwnMaterial();
    cleaningAnimationCurve_ = CreateCleaningAnimationCurve();
    normalAnimationCurve_ = lineRenderer_->widthCurve;
}

void SprayBehaviour::Update() {
    if (!game_ || !lineRenderer_ || !game_->mouseTouchEntity()) return;
    const bool washing = game_->hoseOwnerEntity() != nullptr;
    // The step is added per call, not per second: with the default values the jet needs 15 frames
    // to grow from 120 to 150 once a letter owns the hose, and as many to shrink back.
    float width = lineRenderer_->widthMultiplier + (washing ? widthStep : -widthStep);
    const SplashGameEntity* spray = game_->sprayEntity();
    const float share = spray && spray->isNeedSprayWidthChange() ? kSmallJetShare : 1.f;
    // Both limits shrink together for a small jet: 120 to 150 becomes 90 to 112.5. A jet at 150
    // drops to 112.5 in the first frame after the flag is set.
    width = Math::Clamp(width, minWidth * share, maxWidth * share);
    lineRenderer_->widthMultiplier = width;
    ChangeOffset();
}

void SprayBehaviour::ChangeOffset() {
    if (!material_) return;
    const bool washing = game_ && game_->hoseOwnerEntity() != nullptr;
    Vector2 offset = material_->GetTextureOffset(mainTexId);
    // The speed is multiplied by the frame time, so the flow does not depend on the frame rate. In
    // a frame of 0.02 seconds the offset falls by 0.12 while washing and by 0.08 otherwise.
    offset.x -= (washing ? cleaningModeSmooth : normalModeSmooth) * Time::Delta();
    material_->SetTextureOffset(mainTexId, offset);
}

void SprayBehaviour::ChangeWidth() {
    keys_ = lineRenderer_->widthCurve.Keys();
    std::vector<Keyframe> moved;
    for (const Keyframe& key : keys_) {
        float time = key.time + kWidthKeyStep * Time::Delta();
        // Cutting off the whole part wraps a key that runs past the end back to the start: 0.98
        // moved by 0.03 gives 1.01 and becomes 0.01. The key's value travels with it.
        time -= static_cast<float>(static_cast<int>(time));
        moved.push_back(Keyframe(time, key.value));
    }
    normalAnimationCurve_ = Curve(moved);
    lineRenderer_->widthCurve = normalAnimationCurve_;
}

Curve SprayBehaviour::CreateCleaningAnimationCurve() {
    return Curve{Keyframe(0, 0.45f), Keyframe(0.4f, 0.6f), Keyframe(0.8f, 0.95f), Keyframe(1, 1)};
}

void SprayEndBehaviour::Start() {
    if (const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>())
        renderer->sortingLayer = SortingLayer::SPRAY_END;
}

void SprayEndParticlesBehaviour::Start() { game_ = &Game(); }

void SprayEndParticlesBehaviour::OnEnabled() { playAnimationRoutine_ = Run(PlayHoseEndAnimation()); }

void SprayEndParticlesBehaviour::OnDisabled() { playAnimationRoutine_.Stop(); }

Task SprayEndParticlesBehaviour::PlayHoseEndAnimation() {
    // The routine starts when the object is enabled and waits one frame, so the object may have
    // been switched off again by the time it goes on.
    co_await NextFrame();
    if (!sceneObject->ActiveInHierarchy()) co_return;
    PlayAnimation();
    if (const Ref<ClipPlayer> player = GetComponent<ClipPlayer>()) {
        // A random start time below the limit keeps several drops that appear together from moving
        // in step.
        if (const Ref<ClipState> state = player->State(kDropsClip)) state->time = Random::Range(0.f, kMostDropsPhase);
    }
    while (sceneObject->ActiveInHierarchy()) co_await NextFrame();
}

void SprayEndParticlesBehaviour::PlayAnimation() {
    SplashGameEntity* drops = EntityOf(transform);
    if (!drops) return;
    // The clip is not started here: the target, name, wrap mode and speed are written to the
    // entity as components.
    drops->ReplaceAnimationTargetSceneObject(sceneObject);
    drops->ReplaceAnimation(std::string(kDropsClip));
    drops->ReplaceAnimationWrapMode(WrapMode::Loop);
    drops->ReplaceAnimationSpeed(1.f);
}

// The hint's anchors

Vector3 LetterCentre(const Ref<Transform>& letter) {
    const Vector3 p = letter->Position();
    const Ref<Transform> offset = letter->Find(kOffsetParent);
    // A letter without an offset parent takes the fixed height alone. With one, half its local
    // position is added on each axis: a letter at y 100 whose offset parent sits at y 40 gives 100
    // + 150 + 20 = 270.
    if (!offset) return {p.x, p.y + kCentreHeight, p.z};
    const Vector3 o = offset->LocalPosition();
    return {p.x + 0.5f * o.x, p.y + kCentreHeight + 0.5f * o.y, p.z + 0.5f * o.z};
}

bool HandHelperMemberSplash::Exists() { throw NotSupportedError("A splash letter does not say if it exists"); }

Vector3 HandHelperMemberSplash::GetCenterPosition() { return LetterCentre(transform); }

Vector3 HandHelperMemberSplash::GetShiftToCenter() {
    throw NotSupportedError("A splash letter has no shift to its centre");
}

bool HandHelperTargetSplash::Exists() { throw NotSupportedError("A splash letter does not say if it exists"); }

Vector3 HandHelperTargetSplash::GetCenterPosition() { return LetterCentre(transform); }

void SceneReloader::ReloadScene() {
    // Tweens are killed before the load, so none goes on moving an object of the scene that is
    // being replaced.
    Tweens::KillAll();
    Scenes::Load(Scenes::Active().name);
    MapMain::SceneLoadTimer::SaveTime();
}

void MaskCameraBehaviour::LateUpdate() {
    if (const Ref<Camera> camera = GetComponent<Camera>()) camera->SetEnabled(Rendering::IsDrawing());
}

}  // namespace Zelk::Quorvane::Games::Splash
