/*
 * Builds the hint hand from its template, gives it the behaviour that drives it and ties its scale
 * to the camera size.
 */
#include "games/splash/hand_helper.h"

#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "engine/render/material.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

constexpr float kBaseCameraSize = 768;
constexpr float kBaseHandScale = 0.4f;
constexpr Vector3 kCopyPlace{500, 0, 0};

}  // namespace

Ref<IHandHelperBehaviour> HelperInitServiceSplash::InstantiateHandHelper() {
    const Ref<SceneObject> hand = Instantiate(Resources::LoadTemplate(_pathToHand));
    return hand->AddComponent<HandHelperBehaviour>();
}

// The two base values belong together: 0.4 is the hand's scale at a camera size of 768.
void HelperInitServiceSplash::AddSyncWthCamBehaviour(Ref<IHandHelperBehaviour> helperBehaviour) {
    const auto sync = helperBehaviour->GetTransform()->sceneObject->AddComponent<HandHelperSyncScale>();
    sync->baseCameraSize = kBaseCameraSize;
    sync->baseHandScale = kBaseHandScale;
}

// The member is not read: the result is a bare object at x 500 with a new sprite material.
std::pair<Ref<SceneObject>, std::shared_ptr<Material>> HelperInitServiceSplash::ReturnPreparedCopyOfMember(
    Ref<IHandHelperMember>) {
    const Ref<SceneObject> copy = SceneObject::Create();
    copy->transform->SetPosition(kCopyPlace);
    return {copy, Material::Create("Sprites/Default")};
}

}  // namespace Zelk::Quorvane::Games::Splash
