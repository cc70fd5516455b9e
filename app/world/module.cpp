#include "app/world/module.h"

#include "app/world/animators/animator_state_machine_controller.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/out_of_screen_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/curves/curve_creator.h"
#include "app/world/tools/curves/curve_spawner.h"
#include "app/world/tools/scene_tools.h"

namespace Zelk::Quorvane::World {

void RegisterTypes() {
    Types::Register<TransformReplacerBehaviour, DestroyerBehaviour, CheckInScreenBehaviour, InputTapHandlerBehaviour>();
    Types::Register<AnimatorStateMachineController>();
    Types::Register<EnableOnNextFrame, ChangeAlphaFromTo, RandomTest>();
    Types::Register<CurveCreator, CurveSpawner, CurveObjectsLoader>();
}

}  // namespace Zelk::Quorvane::World
