#pragma once

#include "engine/testing/engine_test.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Testing {

/// The types of the toolkit and of the core, as the app registers them.
void RegisterCoreTypes();

/// A test that has the core's types and the project settings of the app.
class CoreTest : public EngineTest {
protected:
    CoreTest();
};

}  // namespace Zelk::Quorvane::Testing
