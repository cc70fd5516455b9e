/*
 * Shared ground for the menu tests: before a test body runs, it registers the toolkit's types,
 * loads a scene with one orthographic camera and clears the view mode, so no view counts as shown.
 * Derived fixtures then ask ViewShown whether a window has set its flag.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/testing/engine_test.h"
#include "toolkit/core/module.h"
#include "toolkit/engine/module.h"
#include "toolkit/menus/module.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {

/// The toolkit's types, a main camera and a fresh view mode.
class MenusTest : public EngineTest {
protected:
    MenusTest() {
        Core::RegisterTypes();
        Storage::RegisterTypes();
        Extensions::RegisterTypes();
        Menus::RegisterTypes();
        LoadScene("Menus", R"({"objects": [{"name": "Camera", "tag": "MainCamera",
            "components": [{"type": "Camera", "orthographicSize": 768}], "position": [0, 0, -1000]}]})");
        AppState::instance()->SetUIViewMode({});
    }

    static bool ViewShown(TolvaneAppUIViewMode mode) { return HasFlag(AppState::instance()->uiViewMode(), mode); }
};

}  // namespace Zelk::ToolKit
