#pragma once

#include <vector>

#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"
#include "games/shared/interfaces.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

class AnimationService;

/// A level's object in the scene: what the level shows lies below it.
class ILevel {
public:
    virtual ~ILevel() = default;

    virtual void LinkLevelEntity(LevelsEntity* levelEntity) = 0;
    virtual void StartLevel() = 0;
    virtual void EndLevel() = 0;
    /// Puts `parent` under the level at its origin, with a scale of one.
    virtual void SetParent(Ref<Transform> parent) = 0;
    virtual Ref<Transform> GetParent() const = 0;
    virtual Ref<SceneObject> ReturnObject() const = 0;
};

/// Makes the next level; no game has one.
class ILevelInitBehavior {
public:
    virtual ~ILevelInitBehavior() = default;
    virtual void CreateNextLevel() = 0;
};

/// A level's object. Starting shows it and ending hides it; in the rocket game they also make the level current and
/// finished.
class LevelBehaviour final : public Behaviour, public ILevel {
public:
    static void Describe(Type<LevelBehaviour>& type) {}

    void LinkLevelEntity(LevelsEntity* levelEntity) override { _level = levelEntity; }
    void StartLevel() override;
    void EndLevel() override;
    void SetParent(Ref<Transform> parent) override;
    Ref<Transform> GetParent() const override { return transform; }
    Ref<SceneObject> ReturnObject() const override { return sceneObject; }

private:
    Ref<LevelsEntity> _level;
};

/// A scene's list of level objects.
class LevelManagerBehaviour final : public Behaviour {
public:
    static inline Ref<LevelManagerBehaviour> instance;

    static void Describe(Type<LevelManagerBehaviour>& type);

    void InitSingleton() { instance = Ref<LevelManagerBehaviour>(this); }
    void AddLevel(Ref<SceneObject> level) { _levels.push_back(level); }
    const std::vector<Ref<SceneObject>>& Levels() const { return _levels; }

private:
    void OnCreated() override { InitSingleton(); }

    std::vector<Ref<SceneObject>> _levels;
};

/// Letters of a level asked to dance do so once, together, in the order of their x; only the leftmost is heard.
class LevelPlayDanceSystem final : public IExecuteSystem {
public:
    /// How many dance cycles a request still allows.
    static inline int danceCycles = 1;

    /// The dance is one of the elevator game's, drawn at each cycle.
    LevelPlayDanceSystem(GameContext& game, LevelsContext& levels, const AnimationService& animationService);
    void Execute() override;
    static void UpdateDanceCyclesCount() { danceCycles = 1; }

private:
    LevelsContext& _levels;
    Group<LevelsEntity> _levelsEntities;
    Group<GameEntity> _letters;
    const AnimationService& _animationService;
};

/// When a level becomes current, the objects of the others are disabled and its own enabled; elevator letters are
/// left alone.
class MakeDisabledObjectsWhenNotThisLevelSystem final : public ReactiveSystem<LevelsEntity> {
public:
    MakeDisabledObjectsWhenNotThisLevelSystem(LevelsContext& levels, GameContext& game);

private:
    void React(const std::vector<LevelsEntity*>& entities) override;

    LevelsContext& _levels;
    Group<GameEntity> _group;
};

/// The first system of a syllable game: it switches on every reactive system of the game's tree.
class ActivateEverythingOnStartSystem final : public IInitializeSystem {
public:
    explicit ActivateEverythingOnStartSystem(Feature& systems) : systems(systems) {}
    void Initialize() override { systems.ActivateReactiveSystems(); }
    void ActiveSystems() { systems.ActivateReactiveSystems(); }

private:
    Feature& systems;
};

/// Looks at the current finished level and does nothing more; no game adds it.
class StartMoveToNextLevelSystem final : public IExecuteSystem {
public:
    StartMoveToNextLevelSystem(GameContext& game, LevelsContext& levels);
    void Execute() override { static_cast<void>(_finishedLevels.Count()); }

private:
    Group<LevelsEntity> _finishedLevels;
};

/// Makes a defaults entity; each game makes its own instead.
class InitDefaults final : public IInitializeSystem {
public:
    explicit InitDefaults(GameContext& context) : _context(context) {}
    void Initialize() override { _context.CreateEntity()->isDefaultValues(true); }

private:
    GameContext& _context;
};

/// Picks ids of a range without repeating the last two picks, across scenes.
class RandomCutscene {
public:
    static void SetRange(int min, int max);
    static void ResetLastIds(int min, int max);
    /// With no more ids than it remembers, the pick may repeat one of the last.
    static int GetRandom();

private:
    static inline int _min = 0;
    static inline int _max = 0;
    static inline std::vector<int> _last{-1, -1};
    static inline int _lastId = 0;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
