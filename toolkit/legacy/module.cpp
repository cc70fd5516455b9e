#include "toolkit/legacy/module.h"

#include "engine/scene/scenes.h"

#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/input/menu_navigator.h"
#include "toolkit/legacy/input/mouse_emulator.h"

namespace Zelk::ToolKit::Legacy {

void RegisterTypes() {
    Types::Register<InputMT, InputMTMenu, InputMTButton, MouseEmulator>();
    Scenes::AfterFirstScene([] { InputMT::AddToInitialization(); });
}

}  // namespace Zelk::ToolKit::Legacy
