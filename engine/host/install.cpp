/*
 * Installs the engine's modules one after another on the calling thread, once per process, with a
 * static flag guarding against repeats.
 */
#include "engine/host/install.h"

#include <utility>

#include "engine/animation/module.h"
#include "engine/assets/module.h"
#include "engine/audio/module.h"
#include "engine/ecs/module.h"
#include "engine/input/module.h"
#include "engine/physics/module.h"
#include "engine/render/module.h"
#include "engine/scene/module.h"
#include "engine/services/module.h"
#include "engine/text/module.h"
#include "engine/tween/module.h"
#include "engine/ui/module.h"

namespace Engine {

void Install() {
    static bool installed = false;
    // The flag is set before the first module is installed, so a call made from within an
    // installer returns at once instead of recursing.
    if (std::exchange(installed, true)) return;

    InstallScene();
    InstallRender();
    InstallInput();
    InstallPhysics();
    InstallTween();
    InstallServices();
    InstallAssets();
    InstallAudio();
    InstallAnimation();
    InstallText();
    InstallUi();
    InstallEcs();
}

}  // namespace Engine
