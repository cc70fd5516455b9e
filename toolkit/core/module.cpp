#include "toolkit/core/module.h"

#include "engine/scene/scenes.h"
#include "toolkit/core/logging/logger_inject.h"
#include "toolkit/core/threading/dispatchers.h"

namespace Zelk::ToolKit::Core {

void RegisterTypes() {
    Types::Register<LoggerScriptableInstaller, Core::EngineDispatcher, Multithreading::EngineDispatcher>();
    Scenes::AfterFirstScene([] { Multithreading::EngineDispatcher::Instance(); });
}

}  // namespace Zelk::ToolKit::Core
