/*
 * Turns a letter's place and collider into a one-off box cast request entity; nothing comes back
 * from the call, so the hits have to be picked up elsewhere.
 */
#include "games/splash/features/common.h"

#include "engine/physics/collider.h"

namespace Zelk::Quorvane::Games::Splash::Features {

void RequestLettersAround(SplashGameContext& game, SplashGameEntity* letter, float shrink) {
    const auto& level = Settings(game).splashLevelSettings();
    const auto& literals = Settings(game).splashLiteralsSettings();
    const Ref<Transform> transform = letter->transform().value;
    const Ref<BoxCollider> box = transform->sceneObject->GetComponent<BoxCollider>();
    SplashGameEntity* request = game.CreateEntity();
    request->isBoxRaycaster(true);
    // A letter without a box collider still sends a request, with a default Vector3 for its size.
    request->AddRaycastOptions(transform->Position(), box ? box->size / shrink : Vector3(), {0, 0, 1},
                               Quaternion::Identity(), level.raycastMaxDistance,
                               Layers::Bit(Layers::NameToLayer(literals.liveLetterLayerName)));
}

}  // namespace Zelk::Quorvane::Games::Splash::Features
