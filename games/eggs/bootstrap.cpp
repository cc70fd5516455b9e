/*
 * Wires the eggs scene together and drives its entity systems. InitSystems checks the scene's
 * parameters, builds the ordered list of systems and puts a settings entity into the shared eggs
 * context; StartSystems then lets the systems initialise from that entity, and Update executes
 * them and cleans up each frame. The order in which the systems are added matters, since some read
 * what earlier ones have just written. OnDestroyed tears the systems down, resets the contexts and
 * restores the gravity that was in force before.
 */
#include "app/core/app.h"
#include "app/core/assets/providers.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/world/components/eggs.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/letters/animator_feature.h"
#include "app/world/letters/move_feature.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/physics.h"
#include "engine/scene/resources.h"
#include "games/eggs/behaviours.h"
#include "games/eggs/hand_helper.h"
#include "games/eggs/systems.h"

namespace Zelk::Quorvane::Games::Eggs {
namespace {

// In scene units per second squared: without drag, an egg dropped at rest from height 1600 would
// reach height 0 in about 1.1 seconds.
constexpr Vector3 kGravity{0, -2700, 0};

/// The way points are the game's own, numbered as they are made; a mover arrives within 20 units.
struct EggsMoveTraits : Vantorin::LetterSystemsTraits {
    static constexpr bool kNumbersWayPoints = false;
    static constexpr float kArrivalDistance = 20;
};

/// The animators of eggs, claw and letters take no layer weights by name.
struct EggsAnimatorTraits : Vantorin::AnimatorTraits {
    static constexpr bool kLayerWeights = false;
};

using MoveFeature = Vantorin::BasicMoveFeature<EggsGameContext, EggsMoveTraits>;
using AnimatorFeature = Vantorin::BasicAnimatorFeature<EggsGameContext, EggsAnimatorTraits>;
using ScreenSizeFeatureEggs = BasicScreenSizeFeature<EggsGameContext, SetsCameraSize>;
using TimeoutFeatureEggs = BasicTimeoutFeature<EggsGameContext>;

// Each point of eggsLayout hangs one egg, so the eight points are the upper limit however many
// eggs the scene lists. The eggs start blocked; EnableEggGrabSystem lifts the block once they have
// had time to fall.
Vantorin::Components::EggsLevelSettings LevelSettings(const EggsBootstrap& bootstrap) {
    return {.handName = "Hand",
            .eggsLayout = {{-300, 1200, 0},
                           {950, 1400, 0},
                           {-500, 1600, 0},
                           {180, 1200, 0},
                           {-800, 1200, 0},
                           {800, 1000, 0},
                           {0, 1600, 0},
                           {500, 1500, 0}},
            .audioResource = Resources::LoadAll<AudioClip>("prefabs/Audio"),
            .data = bootstrap.EggData,
            .colors = bootstrap.colors,
            .eggsBlocked = true};
}

// eggClickTrigger is only a prefix: Egg::Tap appends the number of the press, giving EGG_CLICK1,
// EGG_CLICK2 and so on. The two durations each cover one half of a swing, so a basket wobble lasts
// 2 + 2 = 4 seconds.
Vantorin::Components::EggsAnimationSettings AnimationSettings() {
    return {.eggClickTrigger = "EGG_CLICK",
            .handSwingTrigger = "SWING",
            .handSpeed = 2000,
            .shakeDuration = 1,
            .idleInBasketDuration = 2};
}

}  // namespace

// Owned here because the hint hand's feature is handed both services and they have to exist before
// it is added.
struct EggsSystems::Services {
    HelperParamsServiceEggs params;
    HelperInitServiceEggs init;
};

// Constructors run before the settings entity is created, so a system may take groups and the
// context here but must leave reading the settings to its Initialize.
EggsSystems::EggsSystems(EggsGameContext& context, Assets& assets, std::shared_ptr<EggData> data,
                         std::shared_ptr<EggGameSounds> sounds, std::shared_ptr<MinigameSceneParameters> parameters)
    : services_(std::make_unique<Services>()) {
    Add(Make::ColorizePlatformsSystem(context));
    Add(Make::HandInitializeSystem(context));
    Add(Make::HandAppearanceSystem(context));
    Add<ScreenSizeFeatureEggs>(context);
    Add(Make::PlaceInvisibleBasket(context));
    // Has to come before EggLaunchSystem, whose Initialize freezes the eggs that this one has made
    // entities of.
    Add(Make::EggsSpawnSystem(context));
    Add(Make::SpawnLettersSystem(context, assets, parameters));
    Add(Make::CreatePlatformsSystem(context));
    Add(Make::EnableEggGrabSystem(context));
    Add(Make::MoveToChosenEgg(context));
    Add(Make::GrabSystem(context));
    Add(Make::AscendSystem(context));
    Add(Make::ReleaseEggSystem(context));
    Add(Make::SlowDownSystem(context));
    Add(Make::HandIntentionSystem(context));
    Add(Make::MatchEggsPositionSystem(context));
    Add(Make::LetterJumpOutSystem(context));
    Add(Make::ReturnToStartSystem(context));
    Add(Make::MoveToEmptyTapSystem(context));
    Add(Make::LinkLetterToPlatformSystem(context));
    Add(Make::ParentLetterToPlatform(context));
    Add(Make::WaitForPlatformDelay(context));
    Add(Make::BringPlatformsTogetherSystem(context));
    Add(Make::MatchPlatformColorsSystem(context));
    Add(Make::PlayAnimationOnPoint(context));
    Add(Make::HandAngrySystem(context));
    Add(Make::BounceSystem(context));
    Add(Make::BounceUnderEggSystem(context));
    Add(Make::EggLaunchSystem(context));
    Add(Make::LetterDisableIdleSystem(context));
    Add(Make::LetterIntroductionSystem(context));
    Add(Make::WaitForIntroDelaySystem(context));
    Add(Make::LettersIdleSystem(context));
    Add(Make::StretchUnderCoupleSystem(context));
    Add(Make::RandomEggIdle(context));
    Add(Make::IdleInBasketSystem(context));
    Add(Make::IdleInBasketDelaySystem(context));
    Add(Make::DisableInnerColliderSystem(context));
    Add(Make::HandIdleSystem(context));
    Add(Make::MarkEggTappableSystem(context));
    // Sets the Shake flag that ShakeEggSystem, added next, consumes.
    Add(Make::MarkEggIdling(context));
    Add(Make::ShakeEggSystem(context));
    Add(Make::SpawnEggParticles(context, data));
    Add(Make::FinalTapSystem(context));
    Add(Make::CameraFollowSystem(context));
    Add(Make::AnimateHandSystem(context));
    Add(Make::GameFinal(context, parameters));
    Add(Make::CreateMainCameraSystem(context));
    Add<MoveFeature>(context);
    Add<AnimatorFeature>(context);
    Add(Make::DubFeature(context, parameters));
    Add<HandHelperFeatureEggs>(context, services_->params, services_->init);
    // After the hint hand, which so sees its timeout before this frame's share is taken off.
    Add<TimeoutFeatureEggs>(context);
    // The last use of the pointer, so it can be moved.
    Add(Make::SoundsFeature(context, std::move(sounds)));
}

// Defaulted here, where Services is a complete type.
EggsSystems::~EggsSystems() = default;

// Both are defined in this file because the header only forward declares EggsSystems, and the
// unique_ptr to it needs the full type to delete it.
EggsBootstrap::EggsBootstrap() = default;
EggsBootstrap::~EggsBootstrap() = default;

void EggsBootstrap::Describe(Type<EggsBootstrap>& type) {
    type.Field("platforms", &EggsBootstrap::platforms)
        .Field("eggs", &EggsBootstrap::eggs)
        .Field("eggsParticle", &EggsBootstrap::eggsParticle)
        .Field("starsParticles", &EggsBootstrap::starsParticles)
        .Field("horizontalLevelBorders", &EggsBootstrap::horizontalLevelBorders)
        .Field("bottomBorder", &EggsBootstrap::bottomBorder)
        .Field("EggData", &EggsBootstrap::EggData)
        .Field("colors", &EggsBootstrap::colors)
        .Field("sounds", &EggsBootstrap::sounds);
}

// The parameters are checked first, so a scene of the wrong kind throws before the systems, the
// settings entity or the gravity are touched.
void EggsBootstrap::InitSystems() {
    minigameSceneParameters = QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    if (!minigameSceneParameters) throw InvalidCastError("The eggs game needs a mini-game's parameters");
    // The path's level of numbers names no number: the provider has drawn the one that it cached.
    if (const auto provider = std::dynamic_pointer_cast<EggsProvider>(SceneParameters()->AssetRequestProvider());
        provider && !provider->number.empty()) {
        // Written before the systems are built, since several of them receive these same
        // parameters.
        minigameSceneParameters->Number = provider->number;
    }
    EggsGameContext& game = Contexts::sharedInstance().eggsGame;
    systems = std::make_unique<EggsSystems>(game, App::Assets(), EggData, sounds, minigameSceneParameters);

    EggsGameEntity* settings = game.CreateEntity();
    settings->isSettings(true);
    settings->AddEggsLevelSettings(LevelSettings(*this));
    settings->AddMovementSettings(0.f, 0.f, 0.f);
    settings->AddEggsAnimationSettings(AnimationSettings());
    settings->AddEggsSceneObjects({.eggs = eggs,
                                   .platforms = platforms,
                                   .eggParticles = eggsParticle,
                                   .starsParticles = starsParticles,
                                   .horizontalLevelBorders = horizontalLevelBorders,
                                   .bottomBorder = bottomBorder});

    // Gravity is global to the physics, so the old value is kept for OnDestroyed. The flag tells a
    // saved gravity from the default one when the scene goes before InitSystems got this far.
    previousGravity = Physics::Gravity();
    gravitySet_ = true;
    Physics::SetGravity(kGravity);
}

// Must follow InitSystems: Initialize reads the level settings and scene objects that were put on
// the settings entity there.
void EggsBootstrap::StartSystems() {
    if (systems) systems->Initialize();
}

void EggsBootstrap::Update() {
    if (!systems) return;
    systems->Execute();
    systems->Cleanup();
}

// Also copes with a scene that never got through InitSystems: systems is then null and gravitySet_
// false, so only the contexts are reset.
void EggsBootstrap::OnDestroyed() {
    // The game's tweens go with its scene; the win's delayed end is killed by its tear-down, so that a scene left early
    // reports nothing.
    if (systems) {
        systems->TearDown();
        systems->DeactivateReactiveSystems();
    }
    // Comes after the tear-down, which may still need the entities, and before the systems that
    // refer to the context are freed.
    Contexts::sharedInstance().Reset();
    systems.reset();
    if (gravitySet_) Physics::SetGravity(previousGravity);
}

}  // namespace Zelk::Quorvane::Games::Eggs
