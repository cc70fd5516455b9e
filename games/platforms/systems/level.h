/*
 * Sets the level up as entities and then gives them their looks. Initialising systems create
 * platforms and the letter as bare data in the shared GameContext; the spawn systems find those
 * still without a TransformReplacer, instantiate a scene object and attach its behaviours. Adding
 * the platform behaviour in turn triggers the lettering, which reads the RightPlatform flag. So
 * platform entities must exist before the right ones are chosen, and that choice must be made
 * before the lettering runs. Layer indices are handed out separately and turned into z.
 */
#pragma once

// The level: backgrounds, platforms, the right ones and the carriage's, the letter, their scene objects and the
// letters on the platforms; the draw order; and the settings entity of the combined tree.

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "app/world/animators/animation_behaviour.h"
#include "app/world/animators/animator_behaviour.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/out_of_screen_feature.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/base/math/random.h"
#include "engine/scene/scene_object.h"
#include "games/platforms/behaviours.h"
#include "games/platforms/systems/common.h"
#include "games/shared/bubbles_hand.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Platforms {

using SceneObjectExtensions::AddBehaviour;

// -- Backgrounds -------------------------------------------------------------------------------------------------

class InitCubesBackgroundSystem final : public IInitializeSystem {
public:
    InitCubesBackgroundSystem(GameContext&, const SceneObjectFactory& factory) : factory(factory) {}
    // The returned object is not kept, so this system has no handle on the background once it is
    // made.
    void Initialize() override { factory.Instantiate("Platforms/Backgrounds/BackgroundCubes"); }

private:
    const SceneObjectFactory& factory;
};

class InitBalloonsBackgroundSystem final : public IInitializeSystem {
public:
    explicit InitBalloonsBackgroundSystem(const SceneObjectFactory& factory) : factory(factory) {}
    void Initialize() override { factory.Instantiate("Platforms/Backgrounds/BackgroundBalloons"); }

private:
    const SceneObjectFactory& factory;
};

// Unlike the other two backgrounds, this one also gets an entity: it carries the behaviour
// attached to the scene object, so that systems can reach it through the context.
class InitFlyingsBackgroundSystem final : public IInitializeSystem {
public:
    InitFlyingsBackgroundSystem(GameContext& game, const SceneObjectFactory& factory) : game(game), factory(factory) {}
    void Initialize() override {
        const Ref<SceneObject> background = factory.Instantiate("Platforms/Backgrounds/BackgroundFlyings");
        // Without a scene object there is nothing to attach the behaviour to, so no entity is made
        // and the level goes on without this background.
        if (!background) return;
        game.CreateEntity()->AddMaterialMover(AddBehaviour<Behaviours::MaterialMoverBehaviour>(background));
    }

private:
    GameContext& game;
    const SceneObjectFactory& factory;
};

// -- Platforms ---------------------------------------------------------------------------------------------------

class InitPlatformCubesSystem final : public IInitializeSystem {
public:
    InitPlatformCubesSystem(GameContext& game, Services::PlatformPositionService& positions)
        : game(game), positions(positions) {}
    void Initialize() override {
        // The service decides how many cubes there are and where. Each place brings its level, on
        // which both the choice of right platforms and the activation of level 0 depend.
        for (const Services::PositionInfo& place :
             positions.GetPlatformCubesPositions({430, 430, 0}, PlatformsGameParams::LevelCount)) {
            GameEntity* cube = game.CreateEntity();
            cube->isPlatformCube(true);
            cube->AddPlatformLevel(place.Level());
            cube->AddPosition(place.Position());
            // Zero scale keeps the cube unseen until MakeCubeVisibleAfterActivateSystem sets it to
            // one on activation.
            cube->AddScale(Vector3::Zero());
            cube->AddSpeed(Random::Range(15.f, 20.f));
            cube->isTowardsMove(true);
        }
    }

private:
    GameContext& game;
    Services::PlatformPositionService& positions;
};

// Balloons wait at zero scale as the cubes do, but carry their sway settings and their layer from
// the start.
class InitPlatformBalloonsSystem final : public IInitializeSystem {
public:
    InitPlatformBalloonsSystem(GameContext& game, Services::PlatformPositionService& positions)
        : game(game), positions(positions) {}
    void Initialize() override {
        int made = 0;
        for (const Services::PositionInfo& place :
             positions.GetBalloonsPosition(PlatformsGameParams::LevelCount, ScreenSizeOf(game))) {
            GameEntity* balloon = game.CreateEntity();
            balloon->isPlatformBalloon(true);
            balloon->AddPlatformLevel(place.Level());
            balloon->isTowardsMove(true);
            balloon->AddSpeed(3);
            balloon->AddTimer(0);
            balloon->AddPosition(place.Position());
            balloon->AddScale(Vector3::Zero());
            balloon->isPlatformSinusoidalIdle(true);
            // SinusoidalIdleSystem multiplies these by a cosine minus one, which runs from 0 to
            // -2, so the sign picks the side: an x of -50 sways between 0 and 100, a y of 50
            // between 0 and -100.
            balloon->AddSinusoidalIdleMaxOffsets(static_cast<float>(Random::Range(-69, -29)),
                                                 static_cast<float>(Random::Range(30, 70)));
            // Used as half periods, not as speeds: 3 means a full sway takes 6 in the units of
            // Time::Delta(), so a larger value is slower. The axes are drawn separately and so
            // drift out of step.
            balloon->AddSinusoidalIdleSpeed(Random::Range(2.f, 4.f), Random::Range(2.f, 4.f));
            // Counts down from -1: the third balloon gets -3, which SetLayerSystem turns into z
            // 300. Having an index already, balloons are passed over by AddLayerIndexSystem.
            balloon->AddLayerIndex(-++made);
            // If this is still present at activation, MakeBalloonVisibleAfterActivateSystem keeps
            // it and draws no timeout of its own.
            balloon->AddAnimationTimeout(2);
        }
    }

private:
    GameContext& game;
    Services::PlatformPositionService& positions;
};

class InitFlyingPlatformsSystem final : public IInitializeSystem {
public:
    // Number made per camera entity. SetCorrectFlyingPlatformSystem marks half of them right, so
    // six gives three right and three wrong.
    static constexpr int kCount = 6;
    // One far point where the saucers wait together; SetFlyParametersFlyingPlatformsSystem
    // replaces it at launch.
    static constexpr Vector3 kParked{100000, 100000, 100000};

    InitFlyingPlatformsSystem(GameContext& game, Services::PlatformPositionService& positions)
        : game(game), positions(positions), cameras(game.GetGroup(AllOf(M::CameraEntity, M::Position))) {}
    void Initialize() override {
        // Runs once per camera entity that has a position, so the camera must exist before this
        // system initialises: with none no saucers are made, with two there would be twelve.
        Each(cameras, [&](GameEntity* camera) {
            for (int i = 0; i < kCount; ++i) {
                GameEntity* platform = game.CreateEntity();
                platform->isFlyingPlatform(true);
                // Saucers all start on one level and PlatformMoveToCornerAfterJumpSystem raises
                // them together, so the level cannot be used to pick one right platform out of
                // several here.
                platform->AddPlatformLevel(0);
                platform->AddPosition(kParked);
                platform->AddScale({0.6f, 0.6f, 0.6f});
                platform->isTowardsMove(true);
                platform->AddSpeed(4);
                // A first value so that the component exists; the launch computes the direction
                // again from the real starting point.
                platform->AddDirectionAxis(positions.GetFlyingPlatformDirectionByPosition(ScreenSizeOf(game), kParked,
                                                                                          camera->position().value));
                platform->AddEulerAngles(Vector3::Zero());
                platform->AddRotationSpeed(10);
                // Asks AddLayerIndexSystem for an index. That also fills LastLayerIndex, to which
                // a saucer's layer returns after its flight.
                platform->isLayered(true);
                platform->AddHandHelperPairIndex(Random::Range(0, 1000));
            }
        });
    }

private:
    GameContext& game;
    Services::PlatformPositionService& positions;
    Group<GameEntity> cameras;
};

class InitFlyingPlatformActivatorSystem final : public IInitializeSystem {
public:
    explicit InitFlyingPlatformActivatorSystem(GameContext& game) : game(game) {}
    void Initialize() override {
        GameEntity* activator = game.CreateEntity();
        activator->isFlyingPlatformsActivator(true);
        // ActivateFlyingPlatformAfterTimeout acts only on activators without a Timeout, so its
        // first launch waits until this one is gone.
        activator->AddTimeout(5);
    }

private:
    GameContext& game;
};

class InitPlatformLetterCharacterSystem final : public IInitializeSystem {
public:
    InitPlatformLetterCharacterSystem(GameContext& game, Services::ILetterService& letters)
        : game(game), letters(letters) {}
    void Initialize() override {
        const float w = ScreenSizeOf(game).x;
        GameEntity* letter = game.CreateEntity();
        letter->isPlatformLetterCharacter(true);
        letter->AddPlatformLetterName(letters.GetRightLetter());
        // Starts 500 beyond half the screen width: with a width of 2000 the letter goes from x
        // -1500 to -1000 plus LetterOffset. Start and target share the same y, so any arc has to
        // come from the Bezier offset below.
        letter->AddPosition({-w / 2 - 500, -600, 0});
        letter->AddMoveToPosition({-w / 2 + Services::PlatformPositionService::LetterOffset, -600, 0});
        letter->isBezierMove(true);
        letter->AddSpeed(100);
        letter->AddScale({0.85f, 0.85f, 1});
        // Read back from the component, so the position must be added before this line; the curve
        // then starts exactly where the letter stands.
        letter->AddBezierStartPosition(letter->position().value);
        letter->AddBezierMoveOffset({0, 800, 0});
        letter->AddBezierMovePassedDistance(0);
        letter->AddEulerAngles(Vector3::Zero());
        letter->AddRotationSpeed(10);
        letter->isLayered(true);
        letter->AddRandomAnimTimer(PlatformsGameParams::RandomAnimTimeout);
        letter->isLetterStartMoving(true);
        letter->AddAnimationStart("StartJump", 0, WrapMode::Once);
    }

private:
    GameContext& game;
    Services::ILetterService& letters;
};

// -- The right platforms -----------------------------------------------------------------------------------------

/// The rule of both layouts: the first platform met on a level becomes its right one.
class RightPlatformPerLevel {
protected:
    // Goes by order of arrival: a platform whose level is already listed is left as it is, so
    // callers steer the choice by the order in which they pass platforms. Levels 0, 0, 1 passed in
    // turn mark the first and the third.
    void MarkRight(GameEntity* platform) {
        const int level = platform->platformLevel().value;
        if (std::ranges::find(correctLevelSetted, level) != correctLevelSetted.end()) return;
        platform->isRightPlatform(true);
        correctLevelSetted.push_back(level);
    }

    // Levels that already have their right platform. The list lasts as long as the system and is
    // not cleared, so a second Initialize would mark nothing on these levels.
    std::vector<int> correctLevelSetted;
};

// Chooses the carriage's platform by place, the one farthest along x, and makes it right; the
// other levels get a random right platform. The platforms must have been created before this runs.
class SetCorrectCubesSystem final : public IInitializeSystem, RightPlatformPerLevel {
public:
    explicit SetCorrectCubesSystem(GameContext& game)
        : platforms(game.GetGroup(AllOf(M::PlatformLevel, M::Position).AnyOf(M::PlatformBalloon, M::PlatformCube))) {}
    void Initialize() override {
        std::vector<GameEntity*> all = platforms.GetEntities();
        // The calls to back() below need at least one element.
        if (all.empty()) return;
        std::vector<GameEntity*> byX = all;
        // Ascending and stable, so among platforms sharing the greatest x the last in group order
        // is taken.
        std::ranges::stable_sort(byX, {}, [](const GameEntity* e) { return e->position().value.x; });
        byX.back()->isPlatformWithCarriage(true);
        // Must come before the shuffled pass: its level is then already taken, and the shuffle
        // cannot make another platform of that level the right one instead.
        MarkRight(byX.back());
        for (GameEntity* platform : ListExtesions::Shuffle(all)) MarkRight(platform);
    }

private:
    Group<GameEntity> platforms;
};

// Works the other way round from the cubes: the right balloons are drawn at random first, and the
// carriage then goes to the right one on the highest level.
class SetCorrectBalloonsSystem final : public IInitializeSystem, RightPlatformPerLevel {
public:
    explicit SetCorrectBalloonsSystem(GameContext& game)
        : platforms(game.GetGroup(AllOf(M::PlatformLevel).AnyOf(M::PlatformBalloon, M::PlatformCube))) {}
    void Initialize() override {
        std::vector<GameEntity*> all = platforms.GetEntities();
        // MarkRight keeps the first platform of each level, so this shuffle alone makes the choice
        // random. It has to reorder the list in place, since its result is not used.
        ListExtesions::Shuffle(all);
        for (GameEntity* platform : all) MarkRight(platform);
        std::vector<GameEntity*> right;
        for (GameEntity* platform : all) {
            if (platform->isRightPlatform()) right.push_back(platform);
        }
        if (right.empty()) return;
        // Descending by level, so the front is the highest. MarkRight takes one platform per
        // level, so its picks do not tie here.
        std::ranges::stable_sort(right, std::greater<>(), [](const GameEntity* e) { return e->platformLevel().value; });
        right.front()->isPlatformWithCarriage(true);
        // Overrides the running index given at creation; SetLayerSystem turns -5 into z 500.
        right.front()->ReplaceLayerIndex(-5);
    }

private:
    Group<GameEntity> platforms;
};

class SetCorrectFlyingPlatformSystem final : public IInitializeSystem {
public:
    explicit SetCorrectFlyingPlatformSystem(GameContext& game)
        : platforms(game.GetGroup(AllOf(M::PlatformLevel, M::FlyingPlatform))) {}
    void Initialize() override {
        std::vector<GameEntity*> all = platforms.GetEntities();
        ListExtesions::Shuffle(all);
        // Comparing as floats rounds an odd count up: 6 platforms give 3 right ones, and 5 also
        // give 3, since i runs while it is below 2.5.
        for (std::size_t i = 0; static_cast<float>(i) < static_cast<float>(all.size()) / 2; ++i) {
            all[i]->isRightPlatform(true);
        }
    }

private:
    Group<GameEntity> platforms;
};

// -- Scene objects -----------------------------------------------------------------------------------------------

class SpawnPlatformLetterSystem final : public GroupSystem<GameEntity> {
public:
    // The missing TransformReplacer marks a letter as not yet dressed. Process adds that
    // component, which takes the entity out of the group, so each letter is dressed once. The
    // other spawn systems work the same way.
    SpawnPlatformLetterSystem(GameContext& game, const SceneObjectFactory& factory, const MinigameDesigner& designer)
        : GroupSystem(game, AllOf(M::PlatformLetterCharacter, M::PlatformLetterName).NoneOf(M::TransformReplacer)),
          factory(factory),
          designer(designer) {}

private:
    void Process(GameEntity* letter) override {
        const Ref<SceneObject> object =
            factory.Instantiate(designer.LiveCharacterBundle, letter->platformLetterName().value);
        // Leaving without adding anything keeps the entity in the group, so the load is tried
        // again when the system next runs.
        if (!object) return;
        letter->AddTransformReplacer(AddBehaviour<TransformReplacerBehaviour>(object));
        letter->AddPlatformCharacterBehaviour(AddBehaviour<Behaviours::PlatformCharacterBehaviour>(object));
        // The letter puts an AnimatorBehaviour here and the platforms an AnimationBehaviour; both
        // sit in the same component, so code that tests for AnimatorTrigger treats them alike.
        letter->AddAnimatorTrigger(AddBehaviour<AnimatorBehaviour>(object));
        letter->AddInputTapHandler(AddBehaviour<InputTapHandlerBehaviour>(object));
        letter->AddPlaySound(AddBehaviour<PlaySoundBehaviour>(object));
    }

    const SceneObjectFactory& factory;
    const MinigameDesigner& designer;
};

// The look is drawn afresh for each balloon, so neighbours may match. Balloons get no destroyer
// and no screen check, unlike cubes and saucers.
class SpawnPlatformBalloonSystem final : public GroupSystem<GameEntity> {
public:
    SpawnPlatformBalloonSystem(GameContext& game, const SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::PlatformBalloon).NoneOf(M::TransformReplacer)), factory(factory) {}

private:
    void Process(GameEntity* balloon) override {
        const Ref<SceneObject> object =
            factory.Instantiate("Platforms/CircleBalloons/CircleBalloon" + std::to_string(Random::Range(0, 6)));
        if (!object) return;
        balloon->AddTransformReplacer(AddBehaviour<TransformReplacerBehaviour>(object));
        // Adding this component is what triggers SetLetterToPlatformSystem, so RightPlatform has
        // to be settled by then.
        balloon->AddPlatformBehaviour(AddBehaviour<Behaviours::PlatformBalloonBehaviour>(object));
        balloon->AddInputTapHandler(AddBehaviour<InputTapHandlerBehaviour>(object));
        balloon->AddAnimatorTrigger(AddBehaviour<AnimationBehaviour>(object));
        balloon->AddHandHelperMember(AddBehaviour<Behaviours::BalloonPlatformHandHelperMember>(object));
        balloon->AddHandHelperTarget(AddBehaviour<Bubbles::HandHelperTarget>(object));
    }

    const SceneObjectFactory& factory;
};

class SpawnPlatformCubeSystem final : public GroupSystem<GameEntity> {
public:
    SpawnPlatformCubeSystem(GameContext& game, const SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::PlatformCube).NoneOf(M::TransformReplacer)), factory(factory) {}

    /// A digit other than the last one's.
    std::string GetJellyIndex() {
        // Draws again until the index differs from the last one: after a 3, the draws 3, 3, 5 give
        // 5. As lastIndex starts at 0, the first cube never gets Jelly0. The loop ends only
        // because the range offers more than one value.
        int index = lastIndex;
        while (index == lastIndex) index = Random::Range(0, 6);
        lastIndex = index;
        return std::to_string(index);
    }

private:
    void Process(GameEntity* cube) override {
        // The index is used up before the load, so a failed load still counts as the last look and
        // the next try gets a different one.
        const Ref<SceneObject> object = factory.Instantiate("Platforms/Jellys/Jelly" + GetJellyIndex());
        if (!object) return;
        cube->AddTransformReplacer(AddBehaviour<TransformReplacerBehaviour>(object));
        cube->AddPlatformBehaviour(AddBehaviour<Behaviours::PlatformCubeBehaviour>(object));
        cube->AddInputTapHandler(AddBehaviour<InputTapHandlerBehaviour>(object));
        cube->AddAnimatorTrigger(AddBehaviour<AnimationBehaviour>(object));
        cube->AddDestroyer(AddBehaviour<DestroyerBehaviour>(object));
        cube->AddHandHelperMember(AddBehaviour<Bubbles::HandHelperMember>(object));
        cube->AddHandHelperTarget(AddBehaviour<Bubbles::HandHelperTarget>(object));
        cube->AddCheckInScreen(AddBehaviour<CheckInScreenBehaviour>(object));
    }

    const SceneObjectFactory& factory;
    int lastIndex = 0;
};

// Picks looks as the balloons do, repeats allowed, and adds the destroyer and screen check that
// cubes have. The hand helper member is a type of its own for saucers.
class SpawnFlyingPlatformSystem final : public GroupSystem<GameEntity> {
public:
    SpawnFlyingPlatformSystem(GameContext& game, const SceneObjectFactory& factory)
        : GroupSystem(game, AllOf(M::FlyingPlatform).NoneOf(M::TransformReplacer)), factory(factory) {}

private:
    void Process(GameEntity* platform) override {
        const Ref<SceneObject> object = factory.Instantiate("Platforms/UFOs/Ufo" + std::to_string(Random::Range(0, 6)));
        if (!object) return;
        platform->AddTransformReplacer(AddBehaviour<TransformReplacerBehaviour>(object));
        platform->AddPlatformBehaviour(AddBehaviour<Behaviours::FlyingPlatformBehaviour>(object));
        platform->AddInputTapHandler(AddBehaviour<InputTapHandlerBehaviour>(object));
        platform->AddAnimatorTrigger(AddBehaviour<AnimationBehaviour>(object));
        platform->AddDestroyer(AddBehaviour<DestroyerBehaviour>(object));
        platform->AddCheckInScreen(AddBehaviour<CheckInScreenBehaviour>(object));
        platform->AddHandHelperMember(AddBehaviour<Behaviours::FlyingPlatformHandHelperMember>(object));
        platform->AddHandHelperTarget(AddBehaviour<Bubbles::HandHelperTarget>(object));
    }

    const SceneObjectFactory& factory;
};

// -- Letters on the platforms ------------------------------------------------------------------------------------

/// Labels each platform once, in the frame its scene object is made.
class SetLetterToPlatformSystem : public ReactiveSystem<GameEntity> {
protected:
    // The flag fixes which half of the platforms an instance serves. Both subclasses watch the
    // same trigger and their filters exclude each other, so a platform gets its letter from one of
    // them and not from both.
    SetLetterToPlatformSystem(GameContext& game, Services::ILetterService& letters, const MinigameDesigner& designer,
                              bool right)
        : ReactiveSystem(game, M::PlatformBehaviour.Added()), letters(letters), designer(designer), right(right) {}

private:
    // The behaviour is tested again because React uses it without a check. A RightPlatform flag
    // changed after this point does not change the letter already set.
    bool Filter(GameEntity* platform) override {
        return platform->hasPlatformBehaviour() && platform->isRightPlatform() == right;
    }
    void React(const std::vector<GameEntity*>& platforms) override {
        for (GameEntity* platform : platforms) {
            // The letter is asked for once per platform, inside the loop, so the service can
            // answer differently each time.
            platform->platformBehaviour().value->SetLetter(right ? letters.GetRightLetter() : letters.GetWrongLetter(),
                                                           designer.OutlineSilhouetteBundle);
        }
    }

    Services::ILetterService& letters;
    const MinigameDesigner& designer;
    bool right;
};

class SetRightLetterToPlatformSystem final : public SetLetterToPlatformSystem {
public:
    SetRightLetterToPlatformSystem(GameContext& game, Services::ILetterService& letters,
                                   const MinigameDesigner& designer)
        : SetLetterToPlatformSystem(game, letters, designer, true) {}
};

class SetWrongLetterToPlatformSystem final : public SetLetterToPlatformSystem {
public:
    SetWrongLetterToPlatformSystem(GameContext& game, Services::ILetterService& letters,
                                   const MinigameDesigner& designer)
        : SetLetterToPlatformSystem(game, letters, designer, false) {}
};

// -- Draw order --------------------------------------------------------------------------------------------------

class AddLayerIndexSystem final : public GroupSystem<GameEntity> {
public:
    // Serves entities that asked for a layer through Layered and have none yet; an index set by
    // hand, as on the balloons, is left alone.
    AddLayerIndexSystem(GameContext& game, Services::LayerIdGenerator& ids)
        : GroupSystem(game, AllOf(M::Position, M::Layered).NoneOf(M::LayerIndex)), ids(ids) {}

private:
    void Process(GameEntity* entity) override {
        const int id = ids.GetId();
        entity->AddLayerIndex(id);
        // Keeps the original id, because CurrentPlatformMoveOutSystem changes LayerIndex during
        // play and MakePlatformNotActivatedAfterOutScreenSystem restores it from here.
        entity->ReplaceLastLayerIndex(id);
        // The request is used up, so removing LayerIndex later would not by itself bring a new id.
        entity->isLayered(false);
    }

    Services::LayerIdGenerator& ids;
};

// Makes z follow the layer index whatever other systems write to the position: a saucer launched
// at z 0 gets its depth back when this next runs.
class SetLayerSystem final : public GroupSystem<GameEntity> {
public:
    explicit SetLayerSystem(GameContext& game) : GroupSystem(game, AllOf(M::Position, M::LayerIndex)) {}

private:
    void Process(GameEntity* entity) override {
        const Vector3 position = entity->position().value;
        // A higher index gives a lower z: 3 becomes -300 and -5 becomes 500.
        const float z = static_cast<float>(entity->layerIndex().value * -100);
        // Replaces the position only when z is off, so an entity already in place is not reported
        // as changed on every run. The exact comparison works because the stored z is this same
        // product.
        if (position.z != z) entity->ReplacePosition({position.x, position.y, z});
    }
};

// -- The combined tree's settings --------------------------------------------------------------------------------

class InitGameSettingsSystem final : public IInitializeSystem {
public:
    InitGameSettingsSystem(GameContext& game, std::shared_ptr<MinigameSceneParameters> parameters)
        : game(game), parameters(std::move(parameters)) {}
    void Initialize() override {
        // Set first, because the settings entity is then fetched through this flag.
        game.isPlatformGameSetting(true);
        GameEntity* settings = game.platformGameSettingEntity();
        // Null parameters are allowed and leave every mode unset, as does any name other than the
        // three below. The comparison is exact, so case matters, and at most one mode is chosen.
        const std::string environment = parameters ? parameters->Environment : std::string();
        if (environment == "JELLY") settings->isPlatformCubeMode(true);
        if (environment == "BALLOON") settings->isPlatformBalloonMode(true);
        // The flying mode is the only one that also limits the game to right platforms.
        if (environment == "PLATFORM") {
            settings->isPlatformFlyingMode(true);
            settings->isOnlyRightsPlatforms(true);
        }
    }

private:
    GameContext& game;
    std::shared_ptr<MinigameSceneParameters> parameters;
};

}  // namespace Zelk::Quorvane::Games::Platforms
