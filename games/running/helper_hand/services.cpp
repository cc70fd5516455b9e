/*
 * Supplies what the hint hand needs from the scene: a baked copy of the body it carries, the hand
 * object itself, and the clips that show and hide it. Showing and hiding share the same clip
 * states, whose speed and time are set anew before each play, so hiding is a clip run backwards.
 * Missing objects, clips or players lead to empty results or a zero length instead of an error.
 */
#include "games/running/helper_hand/services.h"

#include "app/world/tools/bake_and_clone_character.h"
#include "engine/animation/clip_player.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::Dashvale {

Ref<Transform> CloneBodyDefault::CloneBody(Ref<Transform> origin) {
    if (!origin) return {};
    const Vector3 scale = origin->LocalScale();
    const Ref<SceneObject> parent = SceneObject::Create("BakedObjectParent");
    const Ref<SceneObject> baked = BakeAndCloneCharacter::Instance().BakeCharacter(origin->sceneObject);
    if (baked) {
        baked->transform->SetParent(parent->transform, true);
        if (const Ref<MeshRenderer> renderer = baked->GetComponent<MeshRenderer>()) {
            if (const std::shared_ptr<Material> material = renderer->OwnMaterial()) material->SetShader("UI/Default");
        }
        const Vector3 own = baked->transform->LocalScale();
        // The parent takes the origin's scale below, so it is divided out of the copy here: an own
        // scale of 2 under an origin of 4 becomes 0.5, and 0.5 times 4 is 2 again. An axis with
        // scale 0 is left as it is, to avoid dividing by zero.
        baked->transform->SetLocalScale({scale.x != 0 ? own.x / scale.x : own.x, scale.y != 0 ? own.y / scale.y : own.y,
                                         scale.z != 0 ? own.z / scale.z : own.z});
    }
    const Vector3 at = origin->Position();
    // The copy stands at the origin's place, moved by -1 along z. The parent is placed and
    // returned even if the baking gave nothing.
    parent->transform->SetLocalPosition({at.x, at.y, at.z - 1});
    parent->transform->SetRotation(origin->Rotation());
    parent->transform->SetLocalScale(scale);
    return parent->transform;
}

Ref<SceneObject> HelperHandInstantiateDefault::InstantiateHelperHand() {
    const Ref<SceneObject> original = Resources::LoadTemplate(pathToHand);
    return original ? Instantiate(original) : Ref<SceneObject>();
}

Ref<IHelperHandBehaviour> HelperHandInstantiateDefault::GetIHelperHandBehaviour(Ref<SceneObject> object) {
    if (!object) return {};
    for (const std::shared_ptr<Component>& component : object->ComponentList()) {
        // The search is by interface, so any variant of the hand will do. The first component that
        // implements it wins.
        if (auto* behaviour = dynamic_cast<IHelperHandBehaviour*>(component.get())) return Ref(behaviour);
    }
    return {};
}

Ref<ClipPlayer> HelperHandBehaviourVariant1::Clips() const { return sceneObject->GetComponent<ClipPlayer>(); }

float HelperHandBehaviourVariant1::Length(const char* clip) const {
    const Ref<ClipPlayer> clips = Clips();
    const Ref<ClipState> state = clips ? clips->State(clip) : Ref<ClipState>();
    return state ? state->Length() : 0.f;
}

void HelperHandBehaviourVariant1::SetSpeed(float speed) const {
    const Ref<ClipPlayer> clips = Clips();
    if (!clips) return;
    for (const Ref<ClipState>& state : clips->States()) {
        state->speed = speed;
        // A clip played backwards has to start at its end: with a length of 0.5 s it runs from 0.5
        // down to 0.
        if (speed < 0) state->time = state->Length();
    }
}

void HelperHandBehaviourVariant1::Show(const char* clip, float particlesAfter) {
    // An earlier Hide leaves the speed at -1 and the time at the end, so the speed is set back and
    // the clip rewound before it plays.
    SetSpeed(1);
    if (const Ref<ClipPlayer> clips = Clips()) {
        clips->Rewind(clip);
        clips->Play(clip);
    }
    for (const Ref<ParticleSystem>& particles : sceneObject->GetComponentsInChildren<ParticleSystem>()) {
        Tweens::DelayedCall(particlesAfter, [particles] {
            // The hand may be destroyed before the delay is over, so the reference is tested when
            // the call fires.
            if (particles) particles->Play();
        });
    }
}

void HelperHandBehaviourVariant1::PlayShowAnimationInMove() {
    SetSpeed(1);
    if (const Ref<ClipPlayer> clips = Clips()) {
        clips->Rewind(kQuickShowClip);
        clips->Play(kQuickShowClip);
    }
    for (const Ref<ParticleSystem>& particles : sceneObject->GetComponentsInChildren<ParticleSystem>()) {
        // Unlike in Show, the particles start at once, with no delayed call.
        particles->Play();
    }
}

void HelperHandBehaviourVariant1::Hide(const char* clip) {
    SetSpeed(-1);
    // There is no rewind here, since it would undo the jump to the clip's end that SetSpeed has
    // just made.
    if (const Ref<ClipPlayer> clips = Clips()) clips->Play(clip);
}

}  // namespace Zelk::Quorvane::Games::Dashvale
