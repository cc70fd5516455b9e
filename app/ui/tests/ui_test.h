#pragma once

#include "app/core/tests/support/core_test.h"
#include "app/ui/module.h"
#include "toolkit/menus/module.h"

namespace Zelk::Quorvane {

/// The core's test with the standard menus and the interface registered, as the app has them.
class UITest : public Testing::CoreTest {
protected:
    UITest() {
        ToolKit::Menus::RegisterTypes();
        UI::RegisterTypes();
    }
};

}  // namespace Zelk::Quorvane
