#include "games/pairs/hand_helper.h"

#include "engine/base/error.h"
#include "engine/render/material.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Games::Boxes::HandHelper {

namespace {

constexpr float kBaseCameraSize = 768;
constexpr float kBaseHandScale = 0.4f;
constexpr Vector3 kCopyPlace{500, 0, 0};

}  // namespace

Ref<IHandHelperBehaviour> HelperInitServicePairs::InstantiateHandHelper() {
    const Ref<SceneObject> hand = Instantiate(Resources::LoadTemplate(_pathToHand));
    return hand->AddComponent<HandHelperBehaviour>();
}

void HelperInitServicePairs::AddSyncWthCamBehaviour(Ref<IHandHelperBehaviour> helperBehaviour) {
    const auto sync = helperBehaviour->GetTransform()->sceneObject->AddComponent<HandHelperSyncScale>();
    sync->baseCameraSize = kBaseCameraSize;
    sync->baseHandScale = kBaseHandScale;
}

std::pair<Ref<SceneObject>, std::shared_ptr<Material>> HelperInitServicePairs::ReturnPreparedCopyOfMember(
    Ref<IHandHelperMember>) {
    const Ref<SceneObject> copy = SceneObject::Create();
    copy->transform->SetPosition(kCopyPlace);
    return {copy, Material::Create("Sprites/Default")};
}

bool HandHelperMemberPairs::Exists() {
    throw NotSupportedError("A letter of the pairs game does not say if it exists");
}

Vector3 HandHelperMemberPairs::GetShiftToCenter() {
    throw NotSupportedError("A letter of the pairs game has no shift to its centre");
}

bool HandHelperTargetPairs::Exists() {
    throw NotSupportedError("A letter of the pairs game does not say if it exists");
}

}  // namespace Zelk::Quorvane::Games::Boxes::HandHelper
