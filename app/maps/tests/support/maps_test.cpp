/*
 * Builds the common ground for map tests. The constructor registers the component types before a
 * test can load a scene or template, sizes the screen, and hands AppUI factories that return the
 * fixture's own fakes, so those references hold only while the fixture lives.
 */
#include "app/maps/tests/support/maps_test.h"

#include "app/core/ui/app_ui.h"
#include "app/maps/module.h"
#include "app/ui/module.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "toolkit/menus/module.h"
#include "toolkit/visual/module.h"

namespace Zelk::Quorvane::Testing {

MapsTest::MapsTest(int width, int height) {
    ToolKit::Menus::RegisterTypes();
    ToolKit::Visual::RegisterTypes();
    UI::RegisterTypes();
    Maps::RegisterTypes();
    Screen::SetSize(width, height);
    AppUI::Register({.Controller = [this]() -> IAppUIController& { return overlay; },
                     .YouWin = [this]() -> IYouWinMenu& { return winMenu; },
                     .CreateCrossSceneFader = [this]() -> IApplicationFader& { return fader; }});
}

void MapsTest::OpenSceneOnly(std::string_view scene) {
    Scenes::Load(scene);
    Step();
}

}  // namespace Zelk::Quorvane::Testing
