#include "app/world/module.h"

#include <utility>

#include "app/core/startup/app_hooks.h"

#include "app/world/animators/animation_behaviour.h"
#include "app/world/animators/animator_behaviour.h"
#include "app/world/animators/animator_controller.h"
#include "app/world/animators/animator_state_machine_controller.h"
#include "app/world/animators/platform_letter_random_anim.h"
#include "app/world/example/example_bootstrap.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/drag_and_drop_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/out_of_screen_feature.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tools/curves/curve_creator.h"
#include "app/world/tools/curves/curve_spawner.h"
#include "app/world/tools/scene_tools.h"

namespace Zelk::Quorvane::World {

void RegisterTypes() {
    Types::Register<TransformReplacerBehaviour, DestroyerBehaviour, CheckInScreenBehaviour, InputTapHandlerBehaviour>();
    Types::Register<DragAndDropBehaviour, DragAndDropClickStickyBehaviour>();
    Types::Register<SoundController, PlaySoundBehaviour>();
    // Made at start-up rather than by the first game that plays through it, the controller keeps the effects' bus
    // silent while the sound is off in every game, also in those that come before it. The clean-up lets it go of the
    // switch and the next start takes it up again: the controller outlives them both.
    static bool hooked = false;
    if (!std::exchange(hooked, true)) {
        AppHooks::Get().InitializeSceneSounds.push_back([] { SoundController::Instance()->Follow(); });
        AppHooks::Get().CleanUpSceneSounds.push_back([] { SoundController::Instance()->CleanUp(); });
    }
    Types::Register<AnimationBehaviour, AnimatorBehaviour, BubblesAnimatorBehaviour>();
    Types::Register<AnimatorController, AnimatorStateMachineController, Games::Platforms::PlatformLetterRandomAnim>();
    Types::Register<EnableOnNextFrame, ChangeAlphaFromTo, RandomTest, ExampleBootstrap>();
    Types::Register<CurveCreator, CurveSpawner, CurveObjectsLoader>();
    Types::Register<HandHelperBehaviour, HandHelperSyncScale, HandHelperMemberPhonics, HandHelperMemberPhonicsElev,
                    HandHelperMemberPhonicsSpace, HandHelperMemberHideAndSeek, HandHelperMemberSwimCatch>();
    Types::Register<HandHelperTargetPhonics, HandHelperTargetHideAndSeek, HandHelperTarget>();
}

}  // namespace Zelk::Quorvane::World
