#pragma once

// The scene side of the eggs game: its entry, and the behaviours through which eggs, the claw, the letters and the
// empty part of the screen take presses and contacts.

#include <memory>
#include <string>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "contexts/eggs_game.h"
#include "engine/scene/behaviour.h"
#include "games/eggs/assets.h"

namespace Zelk::Quorvane::Games::Eggs {

class EggsSystems;

/// The entry of the eggs scene: fills the settings entity, sets the gravity, builds the systems and runs them every
/// frame; with the scene it stops every tween, takes the systems down, resets the entity world and gives the gravity
/// back.
class EggsBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    std::vector<Ref<SceneObject>> platforms;
    std::vector<Ref<SceneObject>> eggs;
    Ref<SceneObject> eggsParticle;
    Ref<SceneObject> starsParticles;
    /// Left first.
    std::vector<Ref<SceneObject>> horizontalLevelBorders;
    Ref<SceneObject> bottomBorder;
    std::shared_ptr<EggData> EggData;
    std::shared_ptr<PlatformColors> colors;
    std::shared_ptr<EggGameSounds> sounds;

    EggsBootstrap();
    ~EggsBootstrap() override;

    void InitSystems() override;
    void StartSystems() override;

    static void Describe(Type<EggsBootstrap>& type);

private:
    void Update() override;
    void OnDestroyed() override;

    std::shared_ptr<MinigameSceneParameters> minigameSceneParameters;
    std::unique_ptr<EggsSystems> systems;
    Vector3 previousGravity;
    bool gravitySet_ = false;
};

/// On each egg: a press selects it in the basket, or taps it on its platform; the claw's contact takes it.
class Egg final : public Behaviour {
public:
    static void Describe(Type<Egg>&) {}

    void Tap(EggsGameEntity& egg);
    void Grab(EggsGameEntity& egg);
    void Snap(Ref<Transform> to);

private:
    void Start() override;
    void OnPointerDown() override;
    void OnTriggerEnter(Collider& other) override;

    EggsGameContext* game = nullptr;
};

/// Behind everything: a press that hits nothing else sends the claw there.
class EmptyInputBehaviour final : public Behaviour {
public:
    static void Describe(Type<EmptyInputBehaviour>&) {}

private:
    void Start() override;
    void OnPointerDown() override;

    EggsGameContext* game = nullptr;
    Ref<EggsGameEntity> input;
};

/// On the claw: a touch makes it react.
class HandBehaviour final : public Behaviour {
public:
    static void Describe(Type<HandBehaviour>&) {}

private:
    void Start() override;
    void OnPointerUpAsButton() override;

    EggsGameContext* game = nullptr;
};

/// On each letter: a press on an idling letter makes it dance a little.
class LiveLetterBehaviour final : public Behaviour {
public:
    static void Describe(Type<LiveLetterBehaviour>&) {}

private:
    void Start() override;
    void OnPointerDown() override;

    EggsGameContext* game = nullptr;
    Ref<EggsGameEntity> self;
    std::string idleState;
};

}  // namespace Zelk::Quorvane::Games::Eggs
