/*
 * Moves and voices the scene objects of the bubbles game: animators, a delayed letter voice, the
 * end of the first phase, the bucket, the drop, the start letter and the cloud. Work that spans
 * frames runs as coroutines started with Run, which read the component's fields each time they
 * resume. The bucket needs a successful SetActiveLetter before its scale or colour calls have any
 * effect, and Jump must fill in the arc before Fly follows it.
 */
#include "games/bubbles/behaviours.h"

#include <cmath>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/sounds.h"
#include "app/world/animators/animator_controller.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "games/bubbles/constants.h"
#include "games/bubbles/settings.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::Bubbles {
namespace {

constexpr const char* kRest = "IDLE_0";

// Takes only animators whose object is active at the call. The callers do this once, in OnCreated,
// so an object switched on later is not driven.
std::vector<Ref<Animator>> ActiveAnimators(const SceneObject& object) {
    std::vector<Ref<Animator>> found;
    for (const Ref<Animator>& animator : object.GetComponentsInChildren<Animator>()) {
        if (animator->sceneObject->ActiveInHierarchy()) found.push_back(animator);
    }
    return found;
}

// One animator in the rest state on layer 0 makes this false; it is true when none is, and so for
// an empty list too. IsAnimationPlay passes the result on unchanged.
bool AnyAtRest(const std::vector<Ref<Animator>>& animators) {
    for (const Ref<Animator>& animator : animators) {
        if (animator && animator->IsInState(kRest, 0)) return false;
    }
    return true;
}

}  // namespace

// The animators.

void BubbleAnimatorBehaviour::OnCreated() { animators = ActiveAnimators(*sceneObject); }

bool BubbleAnimatorBehaviour::IsAnimationPlay() const { return AnyAtRest(animators); }

void BubbleAnimatorBehaviour::SetTrigger(const std::string& name) {
    for (const Ref<Animator>& animator : animators) {
        if (animator) animator->SetTrigger(name);
    }
}

void BubbleAnimatorBehaviour::SetBool(const std::string& name, bool value, bool uncheck) {
    for (const Ref<Animator>& animator : animators) {
        if (!animator) continue;
        animator->SetBool(name, value);
        if (uncheck) Run(Uncheck(animator, name), "Uncheck");
    }
}

void BubbleAnimatorBehaviour::SetInt(const std::string& name, int value) {
    for (const Ref<Animator>& animator : animators) {
        if (animator) animator->SetInteger(name, value);
    }
}

// Sets the flag back to false after three ends of frame, which turns it into a short pulse. Both
// arguments are taken by value, because the caller's name reference may be gone when the task
// resumes.
Task BubbleAnimatorBehaviour::Uncheck(Ref<Animator> animator, std::string name) {
    for (int frame = 0; frame < 3; ++frame) co_await EndOfFrame();
    if (animator) animator->SetBool(name, false);
}

void AnimatorBehaviourWithCheckOnGet::OnCreated() { animators_ = ActiveAnimators(*sceneObject); }

bool AnimatorBehaviourWithCheckOnGet::IsAnimationPlay() const { return AnyAtRest(animators_); }

// The name is fired as a trigger; the wrap mode and the number have no effect here.
void AnimatorBehaviourWithCheckOnGet::StartAnimation(const std::string& animationName, WrapMode, float) {
    for (const Ref<Animator>& animator : animators_) {
        if (animator) animator->SetTrigger(animationName);
    }
}

void AnimatorBehaviourWithCheckOnGet::Stop() {
    for (const Ref<Animator>& animator : animators_) {
        if (animator) AnimatorController::Instance()->Stop(animator);
    }
}

void BubbleDelayedSound::SayLetter(float delay, std::string letter) {
    // A new object carries the task, so the wait does not hang on the caller's object; it destroys
    // itself once the voice call is made.
    const Ref<SceneObject> holder = SceneObject::Create("BubbleDelayedSound");
    const Ref<BubbleDelayedSound> sound = holder->AddComponent<BubbleDelayedSound>();
    sound->Run(sound->AsyncSayLetter(delay, std::move(letter)), "AsyncSayLetter");
}

Task BubbleDelayedSound::AsyncSayLetter(float delay, std::string letter) {
    co_await Seconds(delay);
    Sounds::VoiceLetter(letter);
    Destroy(sceneObject);
}

// The end of the bubble phase.

void FinishGameAfterFirstPhase::Perform() { Run(Finish(), "Finish"); }

// After the two seconds nothing happens unless the active scene has a bootstrap whose parameters
// are a minigame's and carry an executor.
Task FinishGameAfterFirstPhase::Finish() {
    co_await Seconds(2);
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    const auto parameters =
        bootstrap ? QuorvaneSceneUtilities::AsMinigameParameters(bootstrap->SceneParameters()) : nullptr;
    if (parameters && parameters->Executor) parameters->Executor->FinishGame(0);
}

// The bucket.

void BucketBehaviour::OnCreated() {
    if (!sceneObject->GetComponent<Animator>()) sceneObject->AddComponent<Animator>();
}

void BucketBehaviour::ActivateBucket() { sceneObject->SetActive(true); }

// Copies the letter's silhouette under the container and keeps the copy's transform in letter_ for
// the scale and colour calls. Each early return leaves letter_ as it was.
void BucketBehaviour::SetActiveLetter(const std::string& letter) {
    const Ref<SceneObject> container = ToolKit::SceneObjectExtensions::FindChild(sceneObject, "Letter_Container");
    MinigameDesigner* designer = LetterManager::Designer();
    if (!container || !designer) return;
    const Ref<SceneObject> shape = App::Assets().Get<SceneObject>(designer->SilhouetteBundle, letter);
    if (!shape) {
        Log::Warning("The bubbles bucket has no silhouette of \"" + letter + "\"");
        return;
    }
    const Ref<SceneObject> copy = Instantiate(shape, container->transform);
    letter_ = copy->transform;
    letter_->SetLocalPosition({0, 0, -300});
    letter_->SetLocalRotation(Quaternion::Identity());
}

void BucketBehaviour::SetLetterScale(Vector3 scale) {
    if (letter_) letter_->SetLocalScale(scale);
}

void BucketBehaviour::SetColor(Color color) {
    if (!letter_ || letter_->ChildCount() == 0) return;
    if (const auto renderer = letter_->GetChild(0)->GetComponent<MeshRenderer>()) {
        // A new material is assigned, so the one the renderer had before keeps its own colour.
        const auto material = std::make_shared<Material>(BubbleStrings::SvgColorShader());
        material->SetColor(color);
        renderer->SetMaterial(material);
    }
}

void BucketPaintChildController::Describe(Type<BucketPaintChildController>& type) {
    type.Field("progress", &BucketPaintChildController::progress).Field("setPos", &BucketPaintChildController::setPos);
}

void BucketPaintChildController::LateUpdate() {
    const float p = Math::Clamp01(progress);
    if (setPos) {
        // Goes from 132.3 at progress 0 down to -227.6 at 1; at 0.5 it stands at -47.65.
        transform->SetLocalPosition({0, 132.3f + (-227.6f - 132.3f) * p, 0});
    } else {
        // The height shrinks from 1.6 to 0 and is 0.8 halfway.
        transform->SetLocalScale({1, 1.6f * (1 - p), 1});
    }
}

// The drop.

void BlobBehaviour::Describe(Type<BlobBehaviour>& type) {
    type.Field("Gravity", &BlobBehaviour::Gravity)
        .Field("storeTime", &BlobBehaviour::storeTime)
        .Field("deltaYVedro", &BlobBehaviour::deltaYVedro);
}

// Works out an arc whose top lies deltaYVedro above the target. With gravity 1000, a start at (0,
// 0), a target at (300, 375) and deltaYVedro 125, the top is 500 up: vy1_ is 1000, the rise t1_
// takes 1 second, the fall 0.5, so t_ is 1.5 and vx_ is 200. Gravity must be above zero, since it
// divides.
void BlobBehaviour::Jump(Vector3 targetPosition) {
    target_ = targetPosition;
    start_ = transform->Position();
    const float g = Gravity;
    const float h = targetPosition.y + deltaYVedro - start_.y;
    vy1_ = std::sqrt(2 * g * std::max(h, 0.f));
    t1_ = vy1_ / g;
    t_ = t1_ + std::sqrt(2 * g * deltaYVedro) / g;
    storeTime = t_;
    vx_ = t_ > 0 ? (targetPosition.x - start_.x) / t_ : 0;
    // A flight under way reads the new values itself; a second task would write the same position.
    if (!flying_) Run(Fly(), "Fly");
}

Task BlobBehaviour::Fly() {
    flying_ = true;
    for (float time = 0; time <= t_; time += Time::Delta()) {
        // The depth switches at the top of the arc: the start's z on the way up, the target's on
        // the way down.
        const float z = time > t1_ ? target_.z : start_.z;
        transform->SetPosition({start_.x + vx_ * time, start_.y + vy1_ * time - Gravity * time * time / 2, z});
        co_await NextFrame();
    }
    // Frames seldom end exactly at t_, so the landing point is set outright.
    transform->SetPosition(target_);
    flying_ = false;
}

// The start letter.

void StartLetterBehaviour::OnCreated() {
    // The clip player is added only when the clip loads; the animator is added either way if it is
    // missing.
    if (const auto clip = Resources::Load<AnimationClip>("Animations/InitLetterAnimation")) {
        sceneObject->AddComponent<ClipPlayer>()->AddClip(clip, "InitLetterAnimation");
    }
    if (!sceneObject->GetComponent<Animator>()) sceneObject->AddComponent<Animator>();
}

void DecreaseAlphaAfterStartBehaviour::Describe(Type<DecreaseAlphaAfterStartBehaviour>& type) {
    type.Field("maxSize", &DecreaseAlphaAfterStartBehaviour::maxSize)
        .Field("growFactor", &DecreaseAlphaAfterStartBehaviour::growFactor)
        .Field("waitTime", &DecreaseAlphaAfterStartBehaviour::waitTime);
}

void DecreaseAlphaAfterStartBehaviour::OnCreated() {
    if (transform->ChildCount() > 0) renderer = transform->GetChild(0)->GetComponent<Renderer>();
    Run(Scale(), "Scale");
}

// Repeats without end: wait, grow, play the letter's sound, wait, shrink. Only the scale changes.
// growFactor is scale per second, so growing from 0 to a maxSize of 1 at factor 2 takes half a
// second; it must be positive for the inner loops to end.
Task DecreaseAlphaAfterStartBehaviour::Scale() {
    while (true) {
        co_await Seconds(waitTime);
        while (transform->LocalScale().x < maxSize) {
            transform->SetLocalScale(transform->LocalScale() + Vector3::One() * (Time::Delta() * growFactor));
            co_await NextFrame();
        }
        // The object's name picks the sound within the current language's folder, so renaming the
        // object changes what is played.
        ToolKit::Audio::PlaySound("Letters/" + ToolKit::AppState::instance()->currentLangStr() + "/" +
                                  sceneObject->name);
        co_await Seconds(waitTime);
        while (transform->LocalScale().x > 0) {
            transform->SetLocalScale(transform->LocalScale() - Vector3::One() * (Time::Delta() * growFactor));
            co_await NextFrame();
        }
    }
}

// The cloud.

void CloudBehaviour::Start() {
    // The animation plays on the first child, so a cloud without children is left alone.
    if (transform->ChildCount() == 0) return;
    Older::Anim::PlayWithSound(transform->GetChild(0)->sceneObject, "TUCHKA_PERS_STIRING", 1, false, WrapMode::Loop, 1,
                               {}, true);
}

}  // namespace Zelk::Quorvane::Games::Bubbles
