#include "engine/host/install.h"

#include <utility>

#include "engine/ecs/module.h"
#include "engine/scene/module.h"

namespace Engine {

void Install() {
    static bool installed = false;
    if (std::exchange(installed, true)) return;

    InstallScene();
    InstallEcs();
}

}  // namespace Engine
