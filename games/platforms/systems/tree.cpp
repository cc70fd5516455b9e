// The features of the platforms game and the four trees, member by member in the order in which they run.

#include "app/world/features/animation_feature.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/out_of_screen_feature.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "games/platforms/systems.h"
#include "games/platforms/systems/camera.h"
#include "games/platforms/systems/carriage.h"
#include "games/platforms/systems/letter.h"
#include "games/platforms/systems/level.h"
#include "games/platforms/systems/platforms.h"
#include "games/shared/bubbles_hand.h"

namespace Zelk::Quorvane::Games::Platforms {
namespace {

using S = PlatformsServices;

// -- Init features -----------------------------------------------------------------------------------------------

class PlatformsCubeInitFeature final : public Feature {
public:
    // Members run in the order of the Add calls, so that order is part of the behaviour:
    // background and camera first, then the cubes, the marking of the right ones, the first
    // activation and, last, the letter. The other init features, the combined one included, keep
    // the same stages.
    PlatformsCubeInitFeature(GameContext& game, const S& s) {
        Add<InitCubesBackgroundSystem>(game, s.factory);
        Add<InitPlatformsCameraSystem>(game, s.factory);
        Add<InitCameraSettingInCubeModeSystem>(game);
        Add<InitPlatformCubesSystem>(game, s.positions);
        Add<SetCorrectCubesSystem>(game);
        Add<ActivateFirstCubeSystem>(game);
        Add<InitPlatformLetterCharacterSystem>(game, s.letters);
    }
};

// Follows the stages of the cube variant with balloon systems in their place. The background
// system is built from the factory alone, while the cube and flying ones also take the game
// context. The camera and letter systems are shared, so a change to either reaches every variant.
class PlatformsBalloonInitFeature final : public Feature {
public:
    PlatformsBalloonInitFeature(GameContext& game, const S& s) {
        Add<InitBalloonsBackgroundSystem>(s.factory);
        Add<InitPlatformsCameraSystem>(game, s.factory);
        Add<InitCameraSettingInBalloonModeSystem>(game);
        Add<InitPlatformBalloonsSystem>(game, s.positions);
        Add<SetCorrectBalloonsSystem>(game);
        Add<ActivateFirstBalloonSystem>(game);
        Add<InitPlatformLetterCharacterSystem>(game, s.letters);
    }
};

class PlatformsFlyingInitFeature final : public Feature {
public:
    PlatformsFlyingInitFeature(GameContext& game, const S& s) {
        Add<InitFlyingsBackgroundSystem>(game, s.factory);
        Add<InitPlatformsCameraSystem>(game, s.factory);
        Add<InitCameraSettingInFlyingModeSystem>(game);
        Add<InitFlyingPlatformsSystem>(game, s.positions);
        Add<SetCorrectFlyingPlatformSystem>(game);
        // Only saucers have an activator, and it stands between the marking of the right platforms
        // and the activation of the first ones. The combined tree keeps these three in the same
        // relative order.
        Add<InitFlyingPlatformActivatorSystem>(game);
        Add<ActivateFirstFlyingPlatformsSystem>(game);
        Add<InitPlatformLetterCharacterSystem>(game, s.letters);
    }
};

// -- Spawn features ----------------------------------------------------------------------------------------------

/// The same members in all three variants; each finds nothing to do in the variants whose entities it does not make.
class SpawnMembers : public Feature {
public:
    // A spawn system added here reaches every tree, because the three derived features add nothing
    // of their own and the combined tree uses one of them too. The platforms come before the
    // carriage and the firework, so in one pass those two run after the platform systems.
    SpawnMembers(GameContext& game, const S& s) {
        Add<SpawnPlatformLetterSystem>(game, s.factory, s.designer);
        Add<SpawnPlatformBalloonSystem>(game, s.factory);
        Add<SpawnPlatformCubeSystem>(game, s.factory);
        Add<SpawnFlyingPlatformSystem>(game, s.factory);
        Add<SpawnCarriageSystem>(game, s.factory);
        Add<SpawnPlatformFireworkSystem>(game, s.factory);
    }
};

// Used by the cube tree and by the older combined tree, so a member added here would run in both.
class PlatformsSpawnFeature final : public SpawnMembers {
public:
    using SpawnMembers::SpawnMembers;
};

// A type of its own with the inherited constructor: a member added here would run in the balloon
// tree alone.
class PlatformsBalloonSpawnFeature final : public SpawnMembers {
public:
    using SpawnMembers::SpawnMembers;
};

// The same arrangement for the flying tree, which is its only user.
class PlatformsFlyingSpawnFeature final : public SpawnMembers {
public:
    using SpawnMembers::SpawnMembers;
};

// -- Logic features ----------------------------------------------------------------------------------------------

class PlatformsCubeLogicFeature final : public Feature {
public:
    // The right and wrong letters are handled first, before the systems that show and animate
    // cubes. ChangeTargetPlatformToLastSystem runs ahead of MakeCubeVisibleAfterActivateSystem
    // here, while the balloon feature has its visibility system before it, so the lists cannot be
    // swapped or merged without changing the order.
    PlatformsCubeLogicFeature(GameContext& game, const S& s) {
        Add<SetRightLetterToPlatformSystem>(game, s.letters, s.designer);
        Add<SetWrongLetterToPlatformSystem>(game, s.letters, s.designer);
        Add<ChangeTargetPlatformToLastSystem>(game);
        Add<MakeCubeVisibleAfterActivateSystem>(game);
        Add<PlayCubeAnimationAfterMoveFinishSystem>(game);
        // The idle pair closes all four logic features: the first system adds the temporary
        // components and the second runs right after it, so both work in the same pass.
        Add<AddSinusoidalIdleTempComponentsSystem>(game);
        Add<SinusoidalIdleSystem>(game);
    }
};

// Balloons become visible and start their rotation before the target platform is changed. The
// letters come first and the idle pair last, as in the cube variant.
class PlatformsBalloonLogicFeature final : public Feature {
public:
    PlatformsBalloonLogicFeature(GameContext& game, const S& s) {
        Add<SetRightLetterToPlatformSystem>(game, s.letters, s.designer);
        Add<SetWrongLetterToPlatformSystem>(game, s.letters, s.designer);
        Add<MakeBalloonVisibleAfterActivateSystem>(game);
        Add<StartRotationBalloonAnimationSystem>(game);
        Add<ChangeTargetPlatformToLastSystem>(game);
        Add<AddSinusoidalIdleTempComponentsSystem>(game);
        Add<SinusoidalIdleSystem>(game);
    }
};

// The longest of the logic features, since saucers also travel, scroll the background material and
// return after a timeout. It is the only one with the two systems that set camera parameters on a
// landing, and it places them directly after the systems that move platforms away.
class PlatformsFlyingLogicFeature final : public Feature {
public:
    PlatformsFlyingLogicFeature(GameContext& game, const S& s) {
        Add<SetRightLetterToPlatformSystem>(game, s.letters, s.designer);
        Add<SetWrongLetterToPlatformSystem>(game, s.letters, s.designer);
        Add<CurrentPlatformMoveOutSystem>(game);
        Add<PlatformMoveToCornerAfterJumpSystem>(game);
        Add<SetCameraParametersOnNotRightPlatformLandingSystem>(game);
        Add<SetCameraParametersOnRightPlatformLandingSystem>(game);
        Add<StartMoveMaterialInFlyingPlatformSystem>(game);
        Add<StopMoveMaterialInFlyingPlatformSystem>(game);
        // The fly parameters are set before the animation system that follows, and activation
        // after the timeout comes later still. The positions service is handed only to the systems
        // that place saucers: this one and CreateLastFlyingPlatformSystem.
        Add<SetFlyParametersFlyingPlatformsSystem>(game, s.positions);
        Add<StartFlyingPlatformFlyAnimationSystem>(game);
        Add<ActivateFlyingPlatformAfterTimeout>(game);
        Add<MakePlatformNotActivatedAfterOutScreenSystem>(game);
        Add<CreateLastFlyingPlatformSystem>(game, s.positions);
        Add<GoToCenterPlatformWithCarriageSystem>(game);
        Add<ChangeTargetPlatformToLastSystem>(game);
        Add<AddSinusoidalIdleTempComponentsSystem>(game);
        Add<SinusoidalIdleSystem>(game);
    }
};

// -- Letter features ---------------------------------------------------------------------------------------------

class PlatformCubeLetterLogicFeature final : public Feature {
public:
    // By position, the jump and the landings come before the tap that picks the next platform, and
    // the two position syncs follow the tap. A sync therefore works with the current platform and
    // jump target as the earlier members of the same pass left them. Moving the syncs up would
    // leave them a pass behind.
    explicit PlatformCubeLetterLogicFeature(GameContext& game) {
        Add<PlatformLetterPlayRandomAnimationSystem>(game);
        Add<PlatformLetterJumpSystem>(game);
        Add<LetterPlayFinishJumpAnimationSystem>(game);
        Add<LetterFinishedMoveToRightCubeSystem>(game);
        Add<LetterFinishedMoveToNotRightCubeSystem>(game);
        Add<CubePingPongMoveSystem>(game);
        Add<LetterGoToPlatformAfterTapSystem>(game);
        Add<SyncLetterOnCurrentPlatformPositionSystem>(game);
        Add<SyncLetterInJumpTargetPositionSystem>(game);
        Add<SayLetterNameAfterTapSystem>(game);
        Add<SetLetterMaySayNameSystem>(game);
        Add<LetterOffRunAnimationSystem>(game);
        Add<StartLetterCutsceneSystem>(game);
    }
};

// Differs from the cube list in more than its landing systems: the finish animation runs before
// the jump system, with SetLetterNoJumpFinishingSystem between them, and wrong balloons are
// destroyed straight after the landings. From the tap onwards the members are the same as for
// cubes.
class BalloonLetterLogicFeature final : public Feature {
public:
    explicit BalloonLetterLogicFeature(GameContext& game) {
        Add<PlatformLetterPlayRandomAnimationSystem>(game);
        Add<LetterPlayFinishJumpAnimationSystem>(game);
        Add<SetLetterNoJumpFinishingSystem>(game);
        Add<PlatformLetterJumpSystem>(game);
        Add<LetterFinishedMoveToRightBalloonSystem>(game);
        Add<LetterFinishedMoveToNotRightBalloonSystem>(game);
        Add<DestroyNotRightBalloonSystem>(game);
        Add<LetterGoToPlatformAfterTapSystem>(game);
        Add<SyncLetterOnCurrentPlatformPositionSystem>(game);
        Add<SyncLetterInJumpTargetPositionSystem>(game);
        Add<SayLetterNameAfterTapSystem>(game);
        Add<SetLetterMaySayNameSystem>(game);
        Add<LetterOffRunAnimationSystem>(game);
        Add<StartLetterCutsceneSystem>(game);
    }
};

// Here the jump system comes before the finish animation, as for cubes, but
// SetLetterNoJumpFinishingSystem follows the animation, as for balloons. Check the order in each
// variant before moving a shared letter system.
class FlyingLetterLogicFeature final : public Feature {
public:
    explicit FlyingLetterLogicFeature(GameContext& game) {
        Add<PlatformLetterPlayRandomAnimationSystem>(game);
        Add<PlatformLetterJumpSystem>(game);
        Add<LetterPlayFinishJumpAnimationSystem>(game);
        Add<SetLetterNoJumpFinishingSystem>(game);
        Add<LetterFinishedMoveToRightFlyingPlatformSystem>(game);
        Add<LetterFinishedMoveToNotRightFlyingPlatformSystem>(game);
        Add<LetterGoToPlatformAfterTapSystem>(game);
        Add<SyncLetterOnCurrentPlatformPositionSystem>(game);
        Add<SyncLetterInJumpTargetPositionSystem>(game);
        Add<SayLetterNameAfterTapSystem>(game);
        Add<SetLetterMaySayNameSystem>(game);
        Add<LetterOffRunAnimationSystem>(game);
        Add<StartLetterCutsceneSystem>(game);
    }
};

// Only the cube tree uses this feature. The other gameplay features add the same two systems
// directly, because they place them after their carriage syncs, so a change to the pair has to be
// repeated there.
class PlatformCameraFeature final : public Feature {
public:
    explicit PlatformCameraFeature(GameContext& game) {
        Add<CameraFollowSystem>(game);
        Add<SetLetterPositionInCameraTargetSystem>(game);
    }
};

// -- Gameplay features -------------------------------------------------------------------------------------------

class PlatformsCubeGameplayFeature final : public Feature {
public:
    // The camera runs before the carriage is created, and no system syncs the carriage position in
    // this variant. The switch-off stands last, after the follow step of the same pass.
    PlatformsCubeGameplayFeature(GameContext& game, const S& s) {
        Add<PlatformsCubeInitFeature>(game, s);
        Add<PlatformsSpawnFeature>(game, s);
        Add<PlatformsCubeLogicFeature>(game, s);
        Add<PlatformCubeLetterLogicFeature>(game);
        Add<PlatformCameraFeature>(game);
        Add<CreateCarriageSystem>(game, s.carriages);
        Add<SwitchOffCameraFollowAfterCarriageInCubeModeSystem>(game);
    }
};

// The carriage is created, then synced, and only then does the camera follow, so the camera step
// sees the carriage position of the same pass. Unlike the other two variants, this one has no
// system that switches the camera follow off.
class PlatformsBalloonGameplayFeature final : public Feature {
public:
    PlatformsBalloonGameplayFeature(GameContext& game, const S& s) {
        Add<PlatformsBalloonInitFeature>(game, s);
        Add<PlatformsBalloonSpawnFeature>(game, s);
        Add<PlatformsBalloonLogicFeature>(game, s);
        Add<BalloonLetterLogicFeature>(game);
        Add<CreateCarriageSystem>(game, s.carriages);
        Add<SyncCarriagePositionInBalloonModeSystem>(game, s.carriages);
        Add<CameraFollowSystem>(game);
        Add<SetLetterPositionInCameraTargetSystem>(game);
    }
};

// Carriage and camera are ordered as for balloons, with the flying sync in place of the balloon
// one and the switch-off added after the camera step.
class PlatformsFlyingGameplayFeature final : public Feature {
public:
    PlatformsFlyingGameplayFeature(GameContext& game, const S& s) {
        Add<PlatformsFlyingInitFeature>(game, s);
        Add<PlatformsFlyingSpawnFeature>(game, s);
        Add<PlatformsFlyingLogicFeature>(game, s);
        Add<FlyingLetterLogicFeature>(game);
        Add<CreateCarriageSystem>(game, s.carriages);
        Add<SyncCarriagePositionInFlyingPlatformModeSystem>(game, s.carriages);
        Add<CameraFollowSystem>(game);
        Add<SetLetterPositionInCameraTargetSystem>(game);
        Add<SwitchOffCameraFollowAfterCarriageInFlyingModeSystem>(game);
    }
};

/// The members that every root shares around its gameplay feature.
template <class Gameplay>
void AddRoot(Feature& root, GameContext& game, const S& s, IHelperParamsService& params, IHelperInitService& init) {
    // Screen size and taps come before the gameplay, so it can use them in the same pass; layers,
    // transforms, sound and animation come after it and pick up what it wrote. DestroyFeature
    // follows them, so they run before it removes anything in that pass.
    root.Add<ScreenSizeFeature>(game);
    root.Add<InputTapFeature>(game);
    root.Add<Gameplay>(game, s);
    // Each root makes a new generator and hands it over, so its lifetime is that of the
    // LayerFeature.
    root.Add<LayerFeature>(game, std::make_unique<Services::LayerIdGenerator>());
    root.Add<TransformFeature>(game);
    root.Add<OutOfScreenFeature>(game);
    root.Add<PlaySoundFeature>(game);
    root.Add<AnimationFeature>(game);
    root.Add<DestroyFeature>(game);
    root.Add<TimeoutFeature>(game);
    // The two services are passed by reference and not owned here. The roots keep them as members,
    // created before this function is called.
    root.Add<HandHelperFeature>(game, params, init);
}

// -- The older combined tree -------------------------------------------------------------------------------------

class PlatformsInitFeature final : public Feature {
public:
    // This tree alone begins with InitGameSettingsSystem, which takes the scene parameters over by
    // move. The shared camera system appears once, followed by the camera settings of all three
    // modes, and each later stage runs for all three kinds of platform before the next stage
    // begins.
    PlatformsInitFeature(GameContext& game, const S& s, std::shared_ptr<MinigameSceneParameters> parameters) {
        Add<InitGameSettingsSystem>(game, std::move(parameters));
        Add<InitBalloonsBackgroundSystem>(s.factory);
        Add<InitCubesBackgroundSystem>(game, s.factory);
        Add<InitFlyingsBackgroundSystem>(game, s.factory);
        Add<InitPlatformsCameraSystem>(game, s.factory);
        Add<InitCameraSettingInBalloonModeSystem>(game);
        Add<InitCameraSettingInCubeModeSystem>(game);
        Add<InitCameraSettingInFlyingModeSystem>(game);
        Add<InitFlyingPlatformsSystem>(game, s.positions);
        Add<InitPlatformBalloonsSystem>(game, s.positions);
        Add<InitPlatformCubesSystem>(game, s.positions);
        Add<SetCorrectBalloonsSystem>(game);
        Add<SetCorrectCubesSystem>(game);
        Add<SetCorrectFlyingPlatformSystem>(game);
        Add<InitFlyingPlatformActivatorSystem>(game);
        Add<ActivateFirstBalloonSystem>(game);
        Add<ActivateFirstFlyingPlatformsSystem>(game);
        Add<ActivateFirstCubeSystem>(game);
        Add<InitPlatformLetterCharacterSystem>(game, s.letters);
    }
};

// Joins the three logic lists, but not line for line: PlatformMoveToCornerAfterJumpSystem precedes
// CurrentPlatformMoveOutSystem here and follows it in the flying feature, and the camera
// parameters on landing are set only there.
class PlatformsLogicFeature final : public Feature {
public:
    PlatformsLogicFeature(GameContext& game, const S& s) {
        Add<SetRightLetterToPlatformSystem>(game, s.letters, s.designer);
        Add<SetWrongLetterToPlatformSystem>(game, s.letters, s.designer);
        Add<MakeBalloonVisibleAfterActivateSystem>(game);
        Add<MakeCubeVisibleAfterActivateSystem>(game);
        Add<PlayCubeAnimationAfterMoveFinishSystem>(game);
        Add<StartRotationBalloonAnimationSystem>(game);
        Add<PlatformMoveToCornerAfterJumpSystem>(game);
        Add<CurrentPlatformMoveOutSystem>(game);
        Add<StartMoveMaterialInFlyingPlatformSystem>(game);
        Add<StopMoveMaterialInFlyingPlatformSystem>(game);
        Add<SetFlyParametersFlyingPlatformsSystem>(game, s.positions);
        Add<StartFlyingPlatformFlyAnimationSystem>(game);
        Add<ActivateFlyingPlatformAfterTimeout>(game);
        Add<MakePlatformNotActivatedAfterOutScreenSystem>(game);
        Add<CreateLastFlyingPlatformSystem>(game, s.positions);
        Add<GoToCenterPlatformWithCarriageSystem>(game);
        Add<ChangeTargetPlatformToLastSystem>(game);
        Add<AddSinusoidalIdleTempComponentsSystem>(game);
        Add<SinusoidalIdleSystem>(game);
    }
};

// Holds the landing systems of all three variants between one shared start and one shared end.
// SetLetterNoJumpFinishingSystem and DestroyNotRightBalloonSystem belong to the separate variants
// only.
class LetterLogicFeature final : public Feature {
public:
    explicit LetterLogicFeature(GameContext& game) {
        Add<PlatformLetterPlayRandomAnimationSystem>(game);
        Add<PlatformLetterJumpSystem>(game);
        Add<LetterPlayFinishJumpAnimationSystem>(game);
        Add<LetterFinishedMoveToRightCubeSystem>(game);
        Add<LetterFinishedMoveToNotRightCubeSystem>(game);
        Add<CubePingPongMoveSystem>(game);
        Add<LetterFinishedMoveToRightBalloonSystem>(game);
        Add<LetterFinishedMoveToNotRightBalloonSystem>(game);
        Add<LetterFinishedMoveToRightFlyingPlatformSystem>(game);
        Add<LetterFinishedMoveToNotRightFlyingPlatformSystem>(game);
        Add<LetterGoToPlatformAfterTapSystem>(game);
        Add<SyncLetterOnCurrentPlatformPositionSystem>(game);
        Add<SyncLetterInJumpTargetPositionSystem>(game);
        Add<SayLetterNameAfterTapSystem>(game);
        Add<SetLetterMaySayNameSystem>(game);
        Add<LetterOffRunAnimationSystem>(game);
        Add<StartLetterCutsceneSystem>(game);
    }
};

// Both carriage syncs run before the camera follows and both switch-offs run after it, the same
// order as in the separate variants. The scene parameters go on to the init feature alone, so they
// are moved rather than copied.
class PlatformsGameplayFeature final : public Feature {
public:
    PlatformsGameplayFeature(GameContext& game, const S& s, ICharacterData&,
                             std::shared_ptr<MinigameSceneParameters> parameters) {
        Add<PlatformsInitFeature>(game, s, std::move(parameters));
        Add<PlatformsSpawnFeature>(game, s);
        Add<PlatformsLogicFeature>(game, s);
        Add<LetterLogicFeature>(game);
        Add<CreateCarriageSystem>(game, s.carriages);
        Add<SyncCarriagePositionInFlyingPlatformModeSystem>(game, s.carriages);
        Add<SyncCarriagePositionInBalloonModeSystem>(game, s.carriages);
        Add<CameraFollowSystem>(game);
        Add<SetLetterPositionInCameraTargetSystem>(game);
        Add<SwitchOffCameraFollowAfterCarriageInFlyingModeSystem>(game);
        Add<SwitchOffCameraFollowAfterCarriageInCubeModeSystem>(game);
    }
};

}  // namespace

// The generator is moved into ids_ before the body runs, so the body must use *ids_; the parameter
// is empty by then.
LayerFeature::LayerFeature(GameContext& game, std::unique_ptr<Services::LayerIdGenerator> ids) : ids_(std::move(ids)) {
    Add<AddLayerIndexSystem>(game, *ids_);
    Add<SetLayerSystem>(game);
}

// The helper services are made in the initialiser list because the body already dereferences them.
// They stay members, so the references given to the hand feature point at objects that this root
// owns.
PlatformsCubesSystems::PlatformsCubesSystems(GameContext& game, const PlatformsServices& services)
    : params_(std::make_unique<PlatformsHelperParamsService>()), init_(std::make_unique<Bubbles::HelperInitService>()) {
    AddRoot<PlatformsCubeGameplayFeature>(*this, game, services, *params_, *init_);
}
// Defaulted here, where the services' types are complete, as unique_ptr needs in order to delete
// them.
PlatformsCubesSystems::~PlatformsCubesSystems() = default;

PlatformsBalloonSystems::PlatformsBalloonSystems(GameContext& game, const PlatformsServices& services)
    : params_(std::make_unique<PlatformsHelperParamsService>()), init_(std::make_unique<Bubbles::HelperInitService>()) {
    AddRoot<PlatformsBalloonGameplayFeature>(*this, game, services, *params_, *init_);
}
PlatformsBalloonSystems::~PlatformsBalloonSystems() = default;

// This root takes the hand's parameters from the Bubbles service, while the cube and balloon roots
// use PlatformsHelperParamsService. The play tests expect a first hint after two seconds for
// saucers and four for cubes.
PlatformsFlyingSystems::PlatformsFlyingSystems(GameContext& game, const PlatformsServices& services)
    : params_(std::make_unique<Bubbles::HelperParamsService>()), init_(std::make_unique<Bubbles::HelperInitService>()) {
    AddRoot<PlatformsFlyingGameplayFeature>(*this, game, services, *params_, *init_);
}
PlatformsFlyingSystems::~PlatformsFlyingSystems() = default;

// Lists the members itself instead of calling AddRoot, because its gameplay feature needs two more
// arguments. The order is the same as in AddRoot, but there is no hand feature, so this root owns
// no helper services. A change to AddRoot's order has to be made here as well.
PlatformsSystems::PlatformsSystems(GameContext& game, const PlatformsServices& services, ICharacterData& characterData,
                                   std::shared_ptr<MinigameSceneParameters> sceneParameters) {
    Add<ScreenSizeFeature>(game);
    Add<InputTapFeature>(game);
    Add<PlatformsGameplayFeature>(game, services, characterData, std::move(sceneParameters));
    Add<LayerFeature>(game, std::make_unique<Services::LayerIdGenerator>());
    Add<TransformFeature>(game);
    Add<OutOfScreenFeature>(game);
    Add<PlaySoundFeature>(game);
    Add<AnimationFeature>(game);
    Add<DestroyFeature>(game);
    Add<TimeoutFeature>(game);
}

}  // namespace Zelk::Quorvane::Games::Platforms
