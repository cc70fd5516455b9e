/*
 * Hands the shared behaviours to the type registry, so that content can name them. A single
 * function makes all the calls, each with a list of types as template arguments. It keeps no state
 * and creates no objects; it only passes types on. The headers above are there because each listed
 * type must be declared before it can be an argument.
 */
#include "games/shared/module.h"

#include "engine/base/reflection.h"
#include "games/shared/animation.h"
#include "games/shared/bubbles_hand.h"
#include "games/shared/catalogue.h"
#include "games/shared/elevator_camera.h"
#include "games/shared/elevator_letter.h"
#include "games/shared/elevator_scene.h"
#include "games/shared/elevator_settings.h"
#include "games/shared/factories.h"
#include "games/shared/letter.h"
#include "games/shared/letter_systems.h"
#include "games/shared/levels.h"
#include "games/shared/play_with_sound.h"
#include "games/shared/scene_parts.h"
#include "games/shared/silhouettes.h"
#include "games/shared/sinusoidal_idle.h"
#include "games/shared/sounds.h"
#include "games/shared/test_scene.h"
#include "games/shared/tools.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

// A new behaviour that content is to name goes into one of these argument lists, with its header
// included above. How the types are split between the calls carries no rule beyond readable lines.
void RegisterTypes() {
    // The letters' `AnimatorBehaviour` is given by code alone: content means the shared world's one by that name.
    Types::Register<LetterBehaviour, SinusoidalIdle, LettersPool, SilhouetteBehaviour, HighlightingDetail>();
    Types::Register<MoveToLocalCenter, StopAnimationAfterTapSystem, DesideLetterMoveInFirewor, SoundsBehaviour>();
    Types::Register<AnimatorStateRestorer, AnimationPlayer, PlayAnimByNameWithDelay, StartFinalAnimationsWithDelay>();
    Types::Register<LevelBehaviour, LevelManagerBehaviour, CameraBehaviour, CameraMover, TileTextureBehaviour>();
    Types::Register<BackgroundMusicCrutch, BlackScreenBehavior, SyllablesSharedBootstrap, PlayWithSound>();
    Types::Register<ElevatorCameraBehaviour, ElevatorLetterBehaviour, ElevatorSettingsBehaviour, ElevatorSounds>();
    Types::Register<FinalCutsceneBehaviour>();
    Types::Register<UIMeshSync, MeshCreator, MeshPathGenerator, ScreenshotCapture, SyllablesData>();
    // These two live in the sibling namespace Games::Bubbles, which is looked up from
    // Zelk::Quorvane, hence the qualified names.
    Types::Register<Games::Bubbles::HandHelperMember, Games::Bubbles::HandHelperTarget>();
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
