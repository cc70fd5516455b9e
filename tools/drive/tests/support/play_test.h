#pragma once

#include "engine/testing/engine_test.h"
#include "tools/drive/driver.h"
#include "tools/drive/navigation.h"

namespace Zelk {

/// A test of the whole app, which it launches with `Drive::Start`. It fails on any error at a boundary and on any
/// missing asset.
class PlayTest : public EngineTest {
protected:
    ~PlayTest() override { EXPECT_EQ(Resources::Missing(), std::vector<std::string>()) << "assets were missing"; }
};

}  // namespace Zelk
