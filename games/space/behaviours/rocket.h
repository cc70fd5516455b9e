#pragma once

#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/scene/behaviour.h"
#include "games/space/interfaces.h"

namespace Zelk::Quorvane::Games::Space {

/// On the rocket's template: a hull of three sections that stretches to the word, with its lamps, nozzles and flames,
/// the parent of the silhouettes and the departure scenes.
class Rocket final : public Behaviour, public ILetterContainer {
public:
    static constexpr int kMostNozzles = 6;

    Ref<SceneObject> silhouettesParent;
    /// Scaled along x with the word.
    Ref<SceneObject> midBody;
    /// Moved apart with the word, like the lamps.
    Ref<SceneObject> leftBody;
    Ref<SceneObject> rightBody;
    Ref<SceneObject> leftLamp;
    Ref<SceneObject> rightLamp;
    /// Inactive until placed under the hull, flame for nozzle.
    std::vector<Ref<SceneObject>> soplos;
    std::vector<Ref<SceneObject>> fires;
    Ref<ClipPlayer> anim;
    std::vector<Ref<SceneObject>> scenarios;
    float marginBetweenLetters = 100;
    float marginToEdge = 200;

    const std::vector<Ref<SceneObject>>& Scenarios() const override { return scenarios; }
    Ref<SceneObject> Container() const override { return silhouettesParent; }
    Ref<ClipPlayer> AnimationContainer() const override { return anim; }
    Vector3 StartSpawnPosition() const override { return startSpawnPosition_; }
    void SetStartSpawnPosition(Vector3 position) override { startSpawnPosition_ = position; }
    float SpawnDistance() const override { return spawnDistance_; }
    void SetSpawnDistance(float distance) override { spawnDistance_ = distance; }

    void ResizeContainer(int countLetter, float sizeAllLetters) override;
    /// Moves the two apart by `differenceDistance` in all, half to each side.
    static void ChangePosition(const Ref<SceneObject>& left, const Ref<SceneObject>& right, float differenceDistance);
    void ActivateSoplosAndFires(int countLetter, float distanceBetweenBody);

    static void Describe(Type<Rocket>& type) {
        type.Field("silhouettesParent", &Rocket::silhouettesParent)
            .Field("midBody", &Rocket::midBody)
            .Field("leftBody", &Rocket::leftBody)
            .Field("rightBody", &Rocket::rightBody)
            .Field("leftLamp", &Rocket::leftLamp)
            .Field("rightLamp", &Rocket::rightLamp)
            .Field("soplos", &Rocket::soplos)
            .Field("fires", &Rocket::fires)
            .Field("anim", &Rocket::anim)
            .Field("scenarios", &Rocket::scenarios)
            .Field("marginBetweenLetters", &Rocket::marginBetweenLetters)
            .Field("marginToEdge", &Rocket::marginToEdge);
    }

private:
    Vector3 startSpawnPosition_;
    float spawnDistance_ = 0;
};

}  // namespace Zelk::Quorvane::Games::Space
