/*
 * Turns trigger contacts into game state and effects. The player's side sorts a touched object by
 * its name and leaves a record entity and a flag in the game context for other code to handle,
 * while the puddle's side answers a leg directly with a splash and a sound.
 */
#include "games/running/behaviours.h"

#include "app/core/sound/sounds.h"
#include "app/world/components/dashvale.h"
#include "engine/base/text/strings.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"

namespace Zelk::Quorvane::Games::Dashvale {

using Vantorin::ObstacleType;
using Vantorin::PlayerStatus;

void Dashvale_PlayerBehaviour::OnTriggerEnter(Collider& other) {
    if (!context_) return;
    DashvaleGameEntity* player = context_->playerEntity();
    // Contacts are ignored while the player jumps or stays. A missing player entity or status does
    // not stop the record.
    if (player && player->hasStatus() &&
        (player->status().value == PlayerStatus::Jumping || player->status().value == PlayerStatus::Staying)) {
        return;
    }
    // One record at a time: further contacts are dropped while an earlier one is still in the
    // context.
    if (context_->hasMeetObstacle()) return;
    const std::string& name = other.sceneObject->name;
    if (Text::Contains(name, "OBSTACLE")) {
        CreateObstacleEntity(ObstacleType::Stone, other.transform);
    } else if (Text::Contains(name, "Abyss")) {
        CreateObstacleEntity(ObstacleType::Abyss, other.transform);
    } else if (Text::Contains(name, "Live")) {
        // The record takes the transform two levels above the touched object, and nothing is
        // recorded if either level is missing.
        const Ref<Transform> unit = other.transform->Parent();
        const Ref<Transform> part = unit ? unit->Parent() : Ref<Transform>();
        if (part) CreateObstacleEntity(ObstacleType::WordUnit, part);
    }
}

void Dashvale_PlayerBehaviour::CreateObstacleEntity(ObstacleType type, Ref<Transform> obstacleTransform) {
    context_->isNeedHandleMeetObstacle(true);
    DashvaleGameEntity* record = context_->CreateEntity();
    record->AddMeetObstacle(type);
    record->AddOnlyTransform(obstacleTransform);
}

void Dashvale_PuddleBehaviour::OnTriggerEnter(Collider& other) {
    if (!Text::Contains(other.sceneObject->name, "LEG")) return;
    // Even counts use the first splash and odd ones the second: step 0 takes Drops1, step 1
    // Drops2, step 2 Drops1 again.
    const Ref<SceneObject>& drops = stepCounter % 2 == 0 ? Drops1 : Drops2;
    if (drops) {
        // The splash is a copy under the original's parent, so the original stays in place for
        // later steps.
        const Ref<SceneObject> copy = Instantiate(drops, drops->transform->Parent());
        copy->transform->SetPosition(other.transform->Position());
        copy->SetActive(true);
        if (const Ref<ParticleSystem> particles = copy->GetComponent<ParticleSystem>()) particles->Play();
    }
    Sounds::PlaySound(waterStep);
    ++stepCounter;
}

}  // namespace Zelk::Quorvane::Games::Dashvale
