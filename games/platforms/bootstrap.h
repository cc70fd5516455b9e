#pragma once

#include <memory>
#include <string>

#include "app/core/navigation/scene_parameters.h"
#include "engine/scene/behaviour.h"
#include "games/platforms/services.h"

namespace Zelk::Quorvane {
class SceneObjectFactory;
}

namespace Zelk::Quorvane::Games::Platforms {

class PlatformsCubesSystems;
class PlatformsBalloonSystems;
class PlatformsFlyingSystems;
class PlatformsSystems;

/// What one game's systems are made with, for the game's life.
struct PlatformsGame {
    explicit PlatformsGame(std::shared_ptr<MinigameSceneParameters> parameters);
    ~PlatformsGame();

    std::shared_ptr<MinigameSceneParameters> sceneParameters;
    std::unique_ptr<Services::PlatformPositionService> positions;
    std::unique_ptr<SceneObjectFactory> factory;
    std::unique_ptr<Services::LetterService> letters;
    std::unique_ptr<Services::PlatformsCarriageService> carriages;
    std::shared_ptr<MinigameDesigner> designer;
};

/// A variant's entry, added at run time to the scene's bootstrap object: it builds its tree, starts it before its first
/// frame, runs it every frame, and takes the whole entity world down with the scene.
template <class Systems>
class VariantBootstrap : public Behaviour {
public:
    VariantBootstrap();
    ~VariantBootstrap() override;

    void Initialize(std::shared_ptr<MinigameSceneParameters> minigameSceneParameters);
    Systems* systems() const { return systems_.get(); }

private:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

    std::unique_ptr<PlatformsGame> game_;
    std::unique_ptr<Systems> systems_;
};

class PlatformCubeBootstrap final : public VariantBootstrap<PlatformsCubesSystems> {};
class PlatformBalloonBootstrap final : public VariantBootstrap<PlatformsBalloonSystems> {};
class PlatformFlyingBootstrap final : public VariantBootstrap<PlatformsFlyingSystems> {};

/// The entry of the platforms scene: it picks the variant from the environment and adds that variant's bootstrap.
class CurrentGameResolver final : public Behaviour, public ISceneBootstrap {
public:
    enum class DebugGame { JELLY = 0, BALLOON = 1, PLATFORM = 2 };

    /// With it the variant is `DebugableGame`, whatever the scene was opened with.
    bool Debug = false;
    DebugGame DebugableGame = DebugGame::JELLY;

    static void Describe(Type<CurrentGameResolver>& type);

    /// The variant's environment: "JELLY", "BALLOON", "PLATFORM", or whatever else the scene was given.
    std::string GetCurrentGame() const;
    void InitSystems() override;
    void StartSystems() override {}
};

/// The older entry: it builds one tree with the systems of all three variants, from the parameters of the active
/// scene's bootstrap, when its object is made. The game as played does not use it.
class PlatformBootstrap final : public Behaviour {
public:
    PlatformBootstrap();
    ~PlatformBootstrap() override;

    static void Describe(Type<PlatformBootstrap>&) {}
    PlatformsSystems* systems() const { return systems_.get(); }

private:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

    std::unique_ptr<PlatformsGame> game_;
    std::unique_ptr<MonsterCharacterData> characterData_;
    std::unique_ptr<PlatformsSystems> systems_;
};

}  // namespace Zelk::Quorvane::Games::Platforms
