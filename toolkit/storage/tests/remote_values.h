#pragma once

// Remote values for the storage tests: those written with `Services::PutRemoteValue` are answered once started.

#include <gtest/gtest.h>

#include "engine/scene/task.h"
#include "engine/services/local/settings.h"
#include "engine/testing/engine_test.h"
#include "toolkit/services/analytics/cloud_bootstrap.h"
#include "toolkit/services/remoteconfig/cloud_remote_config.h"
#include "toolkit/services/remoteconfig/engine_remote_config.h"

namespace Zelk::ToolKit::Testing {

/// Starts the cloud's remote values as the app does, and steps until they have been fetched.
inline void StartRemoteValues() {
    CloudRemoteConfigBootstrap::Configure(TimeSpan::Zero());
    RemoteConfigBootstrap::Configure();
    Tasks::Start(Owner::RunLong(), CloudBootstrap::Configure());
    ASSERT_TRUE(EngineTest::StepUntil([] { return RemoteConfig::IsInitialized(); }, 2));
}

/// Starts both clients of remote values, as the app does, and returns at once: the engine's answers first, with what
/// an earlier run kept, and the cloud's a little later, with what it fetches.
inline void StartRemoteValuesAsTheAppDoes() {
    CloudRemoteConfigBootstrap::Configure(TimeSpan());
    EngineRemoteConfigBootstrap::Configure();
    RemoteConfigBootstrap::Configure();
    Tasks::Start(Owner::RunLong(), CloudBootstrap::Configure());
}

}  // namespace Zelk::ToolKit::Testing
