#pragma once

// Remote values for the storage tests: those written with `Services::PutRemoteValue` are answered once started.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/tests/support/loopback_server.h"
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

/// Makes the server a private store, which answers a request without the token with 401, and puts the token in the
/// cloud's remote values, with the switch that says to send it. No run keeps it, so each start has it only once the
/// cloud's values are fetched.
inline void MakePrivate(::Engine::LoopbackServer& server, const std::string& token) {
    server.RequireToken(token);
    ::Engine::Services::PutRemoteValue("vexa_ss_ovhUseToken", Json(true));
    ::Engine::Services::PutRemoteValue("vexa_ss_ovhToken", Json(token));
}

/// Checks that the server was asked once, for the file of the store, and with the token.
inline void ExpectOneRequestWithTheToken(const ::Engine::LoopbackServer& server, std::string_view file,
                                         const std::string& token) {
    const std::vector<::Engine::ReceivedRequest> requests = server.Requests();
    for (const ::Engine::ReceivedRequest& request : requests) {
        const auto sent = request.headers.find("X-Auth-Token");
        EXPECT_EQ(sent == request.headers.end() ? "no token" : sent->second, token) << request.path;
    }
    ASSERT_EQ(requests.size(), 1) << "one request a start";
    EXPECT_EQ(requests[0].path, ::Engine::LoopbackServer::StorePath(file));
}

}  // namespace Zelk::ToolKit::Testing
