#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "contexts/fwd.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "games/shared/interfaces.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
class AnimationService;
class ElevatorSettings;
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {

/// A shaft of the building. When its object is made it makes the elevator entity, with the shaft's extent from its
/// box collider, and starts its motor's loop. A press on the shaft takes it for the finger.
class ElevatorBehaviour final : public Behaviour, public IElevatorBehaviour {
public:
    static void Describe(Type<ElevatorBehaviour>& type);

    float ReturnDistanceToCenter() const override;
    void TurnCollider(bool state) override;
    bool LookAtLeftElevator() const override { return transform->Position().x < 0; }
    void PlaySoundLoop(float speed) override;

    void OnMouseDownMT();
    void OnMouseUpMT();

    GameEntity* Entity() const;
    Ref<AudioSource> Motor() const { return _sound; }

private:
    void OnCreated() override;

    Ref<BoxCollider> _collider;
    Ref<GameEntity> _entity;
    Ref<AudioSource> _sound;
    std::shared_ptr<AudioClip> _audioClip;
};

/// The machine room at the top of a shaft, which stays at the top of the view over the band of the game's buttons:
/// the cabins pass behind it, so no letter that a child reaches for lies under a button. It is as wide as the shaft
/// and, in play, as high as the band, and a press on it takes the shaft as a press on the shaft does. In the finale,
/// as the camera draws back, it keeps the height that it had in play.
class ShaftHeadBehaviour final : public Behaviour {
public:
    /// The height of its art, in its own units.
    static constexpr float kArtHeight = 200;

    static void Describe(Type<ShaftHeadBehaviour>& type);

    /// The height in world units that it takes at the top of a view of that half-height on a screen of that size.
    static float HeightFor(float orthographicSize, Vector2 screen);

    void OnMouseDownMT();
    void OnMouseUpMT();

private:
    /// Whether the game's final cut-scene has begun.
    static bool FinaleBegun();
    void LateUpdate() override;

    /// Its height in the last frame of play, which it keeps in the finale.
    float _heightInPlay = 0;
};

/// A cabin of a shaft: its object follows the cabin entity.
class CabinBehaviour final : public Behaviour, public ICabin {
public:
    static void Describe(Type<CabinBehaviour>&) {}

    void ReplacePosition(float x, float y, float z) override { transform->SetPosition({x, y, z}); }
    Vector3 GetPosition() const override { return transform->Position(); }
    void DestroyObject() override { Destroy(sceneObject); }
    Ref<SceneObject> ReturnObject() const { return sceneObject; }

private:
    Ref<GameEntity> _entity;
};

/// The opening: the entrance door opens, seven letters run in one after another, the camera goes to the first floor,
/// the belts start and the door closes again while the letters go back to their pools.
class ElevatorLetterRunToBuildingSystem final : public Behaviour {
public:
    static constexpr const char* kDoorContainer = "MiniGame.Elevators/Letter Door Container";
    static constexpr int kLettersRunningIn = 7;

    static void Describe(Type<ElevatorLetterRunToBuildingSystem>&) {}

    Task StartRunInDoor(std::shared_ptr<AnimationService> animationService);

    Ref<SceneObject> ReturnContainerInDoor() const;
    /// One pooled letter of any elevator, out of the pool now.
    GameEntity* ReturnLetterFromPool() const;
    /// 0 or 1 on the left, 2 to 4 on the right.
    int ReturnAnimInDoor(bool left) const;
    void AddResourcesToCamera(float size, float height, float speed) const;
    void CalculateScreenParameters(float size) const;
    void StartElevators() const;
    void ReturnBackLetters(const std::vector<Ref<GameEntity>>& letters, Ref<SceneObject> container) const;
    float ReturnSizeOfLetters() const;
    bool Finished() const { return finished_; }

private:
    GameContext* _game = nullptr;
    LevelsContext* _levels = nullptr;
    Ref<ElevatorSettings> _settingsEntityElevatorSettings;
    bool finished_ = false;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
