#pragma once

#include <memory>

#include "app/world/components/dashvale.h"
#include "contexts/dashvale_game.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::Dashvale {

/// On the player's front letter: what it runs into becomes the game's collision record.
class Dashvale_PlayerBehaviour final : public Behaviour {
public:
    static void Describe(Type<Dashvale_PlayerBehaviour>&) {}

    void Initialize(DashvaleGameContext& context) { context_ = &context; }
    void CreateObstacleEntity(Vantorin::ObstacleType type, Ref<Transform> obstacleTransform);

private:
    void OnTriggerEnter(Collider& other) override;

    DashvaleGameContext* context_ = nullptr;
};

/// On a puddle: each leg of the player that steps in splashes, the two splashes in turn.
class Dashvale_PuddleBehaviour final : public Behaviour {
public:
    Ref<SceneObject> Drops1;
    Ref<SceneObject> Drops2;
    std::shared_ptr<AudioClip> waterStep;

    static void Describe(Type<Dashvale_PuddleBehaviour>& type) {
        type.Field("Drops1", &Dashvale_PuddleBehaviour::Drops1)
            .Field("Drops2", &Dashvale_PuddleBehaviour::Drops2)
            .Field("waterStep", &Dashvale_PuddleBehaviour::waterStep);
    }

    int StepCounter() const { return stepCounter; }

private:
    void OnTriggerEnter(Collider& other) override;

    int stepCounter = 0;
};

}  // namespace Zelk::Quorvane::Games::Dashvale
