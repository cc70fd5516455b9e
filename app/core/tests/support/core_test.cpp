/*
 * Prepares a core test by registering the types of the toolkit modules, the core and the world,
 * and then making the shipped project settings current, so that a test can read or change them
 * from its first line.
 */
#include "app/core/tests/support/core_test.h"

#include "app/core/app.h"
#include "app/core/module.h"
#include "app/world/module.h"
#include "engine/scene/resources.h"
#include "toolkit/core/module.h"
#include "toolkit/engine/module.h"
#include "toolkit/legacy/module.h"
#include "toolkit/services/module.h"
#include "toolkit/storage/module.h"

namespace Zelk::Quorvane::Testing {

void RegisterCoreTypes() {
    ToolKit::Core::RegisterTypes();
    ToolKit::Extensions::RegisterTypes();
    ToolKit::Storage::RegisterTypes();
    ToolKit::Legacy::RegisterTypes();
    ToolKit::Services::RegisterTypes();
    Core::RegisterTypes();
    World::RegisterTypes();
}

CoreTest::CoreTest() {
    RegisterCoreTypes();
    App::SetQuorvaneSettings(Resources::Load<QuorvaneProjectSettings>("Core/QuorvaneSettings"));
}

}  // namespace Zelk::Quorvane::Testing
