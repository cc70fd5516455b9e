/*
 * Runs a small demonstration in the shared game context: a cube that moves up and is marked for
 * destruction once off screen. The cube starts as a bare entity with a position, then gets a scene
 * object, then a direction and speed. Each step picks its entities by the components they have or
 * lack, so the components added by one step let the next one match.
 */
#include "app/world/example/example_bootstrap.h"

#include "app/world/contexts/contexts.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/out_of_screen_feature.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/transform_feature.h"
#include "contexts/game.h"

namespace Zelk::Quorvane {
namespace {

using M = GameMatcher;

// That makes 600 units a second.
constexpr float kCubeSpeed = 10;  // units per 1/60 s

struct InitCubeSystem final : IInitializeSystem {
    explicit InitCubeSystem(GameContext& game) : game(game) {}

    void Initialize() override {
        GameEntity* cube = game.CreateEntity();
        cube->AddPosition({});
        cube->isDestroyAfterOutOfScreen(true);
    }

    GameContext& game;
};

// Adding the three excluded components takes the cube out of this match, so it gets one scene
// object. The match is by components alone: another entity of this context with a position and
// none of the three would get a cube too.
struct SpawnCubeSystem final : GroupSystem<GameEntity> {
    SpawnCubeSystem(GameContext& game, const SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::Position).NoneOf(M::TransformReplacer, M::Destroyer, M::CheckInScreen)),
          factory(factory) {}

    void Process(GameEntity* cube) override {
        using SceneObjectExtensions::AddBehaviour;
        const Ref<SceneObject> object = factory.Instantiate("Cube");
        cube->AddTransformReplacer(AddBehaviour<TransformReplacerBehaviour>(object));
        cube->AddDestroyer(AddBehaviour<DestroyerBehaviour>(object));
        cube->AddCheckInScreen(AddBehaviour<CheckInScreenBehaviour>(object));
    }

    // Held by reference, so the factory must outlive the systems.
    const SceneObjectFactory& factory;
};

// Waits for `TransformReplacer`, so a cube gets its motion only after its scene object; the flag
// and axis set here keep it from matching again.
struct StartCubeMovingSystem final : GroupSystem<GameEntity> {
    explicit StartCubeMovingSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Position, M::TransformReplacer).NoneOf(M::DirectionMove, M::DirectionAxis)) {}

    void Process(GameEntity* cube) override {
        cube->isDirectionMove(true);
        cube->AddDirectionAxis(Vector3::Up());
        cube->AddSpeed(kCubeSpeed);
    }
};

struct ExampleFeature final : Feature {
    ExampleFeature(GameContext& game, const SceneObjectFactory& factory) {
        Add<InitCubeSystem>(game);
        Add<SpawnCubeSystem>(game, factory);
        Add<StartCubeMovingSystem>(game);
    }
};

// Cubes are made ahead of the features that move them, check the screen and destroy them.
struct ExampleSystems final : Feature {
    ExampleSystems(GameContext& game, const SceneObjectFactory& factory) {
        Add<ScreenSizeFeature>(game);
        Add<InputTapFeature>(game);
        Add<ExampleFeature>(game, factory);
        Add<TransformFeature>(game);
        Add<OutOfScreenFeature>(game);
        Add<AnimationFeature>(game);
        Add<DestroyFeature>(game);
    }
};

}  // namespace

void ExampleBootstrap::OnCreated() {
    systems_ = std::make_unique<ExampleSystems>(Contexts::sharedInstance().game, factory_);
}

// Needs `OnCreated` to have run, since `systems_` is used unchecked. Clean-up follows the whole
// execute pass.
void ExampleBootstrap::Update() {
    systems_->Execute();
    systems_->Cleanup();
}

}  // namespace Zelk::Quorvane
