/*
 * Turns engine callbacks into state that the game reads through small interfaces: the first
 * finger's world position, a trigger flag, the playing clip and a tile's renderer. Creation
 * callbacks look up the components that the later calls use, and these calls return early where
 * such a component was not found.
 */
#include "games/swim/behaviours.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "toolkit/engine/older/audio.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {

void TouchBehaviour::Update() {
    const Ref<Camera> camera = Camera::Main();
    // A finger in its last frame, lifted, no longer touches the screen.
    if (Input::TouchCount() == 0 || !camera || Input::GetTouch(0).IsLifted()) {
        touched_ = false;
        touchPosition_ = {};
        return;
    }
    const Vector2 screen = Input::GetTouch(0).position;
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    touched_ = true;
    touchPosition_ = {world.x, world.y};
}

void TriggerBehaviour::OnCreated() {
    Ref<Collider> collider = GetComponent<Collider>();
    if (!collider) collider = sceneObject->AddComponent<BoxCollider>();
    collider->isTrigger = true;
}

void MixingAnimationsBehaviour::OnCreated() {
    animations_ = GetComponentsInChildren<ClipPlayer>(true);
    if (animations_.empty()) {
        if (const Ref<ClipPlayer> own = GetComponent<ClipPlayer>()) animations_.push_back(own);
    }
}

void MixingAnimationsBehaviour::StartAnimation(const std::string& animationName, WrapMode mode, float animSpeed) {
    if (animationName.empty()) return;
    const auto player = std::ranges::find_if(
        animations_, [&](const Ref<ClipPlayer>& candidate) { return candidate && candidate->State(animationName); });
    // Leaves the playing flag and the last start as they were, so a missing clip does not look
    // like a new start.
    if (player == animations_.end()) return;
    playing_ = true;
    // Recorded before the play call below is handed sound_, so the record holds the earlier sound.
    lastAnim_.emplace(animationName, *player, sound_);
    // Must come before the play call, or it would also cut off the new clip's own sound.
    if (mode != WrapMode::Loop) Older::Audio::AbortAllSounds();
    anim_ = Older::Anim::PlayWithSound(sound_, (*player)->sceneObject, animationName, animSpeed,
                                       /*speed_is_time=*/false, mode, 1, {}, /*align_sound=*/true);
}

void MixingAnimationsBehaviour::StartAnimation(const std::string& animationName, WrapMode mode, int value,
                                               float animSpeed) {
    StartAnimation(animationName, mode, animSpeed);
}

void MixingAnimationsBehaviour::Update() {
    // There is no handle until a first start, and the flag then keeps its value.
    if (anim_) playing_ = anim_->isPlaying();
}

void RendererReplacer::OnCreated() { renderer_ = GetComponentInChildren<Renderer>(true); }

void RendererReplacer::AddOffset(Vector2 offset) {
    if (!renderer_) return;
    const std::shared_ptr<Material> material = renderer_->OwnMaterial();
    if (!material) return;
    const PropertyId gradient(kGradient);
    // Steps from the material's present offset, not from offset_: (0.1, 0) becomes (0.103, 0.003).
    offset_ = material->GetTextureOffset(gradient) + Vector2(kStep, kStep);
    if (const Ref<Renderer> first = GetComponentInChildren<Renderer>(true)) {
        if (const std::shared_ptr<Material> target = first->OwnMaterial()) target->SetTextureOffset(gradient, offset_);
    }
}

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
