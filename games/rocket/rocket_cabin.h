#pragma once

#include <string>
#include <vector>

#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"
#include "games/shared/animation.h"
#include "games/shared/elevator_camera.h"
#include "games/shared/interfaces.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {

/// The rocket: child 0 holds the capsules, one a level, each with its clip player; the children after it are the
/// end-of-game scenarios, one of which is switched on for the final flight with its sound "Rocket_final_N". It makes
/// the game's one rocket entity when it is added.
class RocketCabinBehaviour final : public Behaviour, public IRocketCabin {
public:
    static void Describe(Type<RocketCabinBehaviour>&) {}

    int numOfCutscene() const override { return _numOfCutscene; }
    void CreateEntity() override;
    void DestroyEntity() override {}
    void ReplacePosition(Vector3 position) override { transform->SetPosition(position); }
    Ref<SceneObject> GetSceneObject() const override { return sceneObject; }
    void SetActiveCabinByIndex(int index, bool isEnable) override;
    void PlayAnim(const std::string& animName, WrapMode mode, float speed) override;
    void PlayAnim(Ref<SceneObject> go, const std::string& animName, WrapMode mode, float speed) override;
    void PlayForegroundAnimIfAnimationIsReady(const std::string& animName) override;
    void StopAnim() override;
    void EnableEndGameScenario() override;
    float TimeToAwaitForEndOfCutscene() override;
    bool IsAnimPlaying(Ref<SceneObject> go) const override;

    const std::vector<CabinsContainer>& cabinsList() const { return _cabinsList; }
    int currentCabinIndex() const { return _currentCabinIndex; }
    GameEntity* rocket() const { return _rocket.Get(); }

private:
    void OnCreated() override;
    Ref<SceneObject> Container() const;
    void ChooseScenario();

    Ref<GameEntity> _rocket;
    int _currentCabinIndex = 0;
    int _numOfCutscene = -1;
    std::vector<CabinsContainer> _cabinsList;
};

/// The background naps of the letters: the names "Letter_fon_space1" to "Letter_fon_space6", the first five in a
/// random order and then the sixth, never the same twice in a row.
class BackgroundAnimationBag {
public:
    std::string Next();

private:
    std::vector<std::string> _names;
    std::string _last;
};

/// What a stop of the rocket asks for (`AnimationStop`): its capsules stop, the stop is taken away, and every sound of
/// the mini-games' audio stops.
void StopRocket(GameEntity* rocket);

/// Makes the rocket of the longest syllable's letter count below the view.
class SpawnRocketSystem final : public IInitializeSystem {
public:
    SpawnRocketSystem(GameContext& game, LevelsContext& levels) : _levels(levels) {}
    void Initialize() override;

private:
    LevelsContext& _levels;
};

/// The rocket's clips and two of the letters' animations, as the rocket's flags ask for them.
class RocketCabinAnimationFeature final : public Feature {
public:
    RocketCabinAnimationFeature(GameContext& game, LevelsContext& levels, const AnimationService& animationService);
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
