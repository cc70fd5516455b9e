#pragma once

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::Bubbles {

class BubbleGameSettings;
class BubbleRandomLetter;
class DrawableCharacterCutsceneBehaviour;
class IGameEndWithCutscene;
}  // namespace Zelk::Quorvane::Games::Bubbles

namespace Zelk::Quorvane {
class SceneObjectFactory;
}

namespace Zelk::Quorvane::Games::Bubbles {

/// The entry of the bubbles scene: the bubble phase, then the drawing of the letter or, for syllables, words and
/// numbers, the win after a pause. It runs its systems every frame and clears the entity world with the scene.
class BubbleGameBootstrap : public Behaviour, public ISceneBootstrap {
public:
    Ref<DrawableCharacterCutsceneBehaviour> drawingWithCutscene;

    BubbleGameBootstrap();
    ~BubbleGameBootstrap() override;
    static void Describe(Type<BubbleGameBootstrap>& type);

    void InitSystems() override;
    void StartSystems() override;

protected:
    /// The end for the learning type; throws for one that the game does not play.
    IGameEndWithCutscene& SecondPhase();
    void BuildFullTree(bool directFinish);

    std::unique_ptr<Feature> systems;
    std::unique_ptr<SceneObjectFactory> factory_;
    std::unique_ptr<BubbleRandomLetter> random_;
    std::unique_ptr<BubbleGameSettings> settings_;

private:
    void Update() override;
    void OnDestroyed() override;
};

/// The bubble phase alone, which always ends with the plain finish.
class BubbleGameBootstrapFirstPhase final : public BubbleGameBootstrap {
public:
    static void Describe(Type<BubbleGameBootstrapFirstPhase>&) {}
    void InitSystems() override;
};

/// The drawing alone, which starts at once.
class BubbleGameBootstrapSecondPhase final : public BubbleGameBootstrap {
public:
    static void Describe(Type<BubbleGameBootstrapSecondPhase>&) {}
    void InitSystems() override;
};

}  // namespace Zelk::Quorvane::Games::Bubbles
