/*
 * Helps analytics tests list the events a client was sent and bring the remote values up in the
 * order of start-up.
 */
#include "toolkit/services/tests/support/recording_client.h"

#include "engine/testing/engine_test.h"
#include "toolkit/services/analytics/cloud_bootstrap.h"
#include "toolkit/services/remoteconfig/engine_remote_config.h"

namespace Zelk::ToolKit::Testing {

std::vector<std::string> NamesOf(const RecordingClient& client) {
    std::vector<std::string> names;
    // An event sent twice is listed twice.
    for (const auto& [name, parameters] : client.sent) names.push_back(name);
    return names;
}

void StartRemoteValues() {
    CloudRemoteConfigBootstrap::Configure(TimeSpan::Zero());
    EngineRemoteConfigBootstrap::Configure();
    RemoteConfigBootstrap::Configure();
    Tasks::Start(Owner::RunLong(), CloudBootstrap::Configure());
    // Only the cloud's readiness is awaited; on failure the error stops the test here, before it
    // can go on with defaults.
    const bool ready = ::Engine::EngineTest::StepUntil([] { return CloudRemoteConfigBootstrap::Initialized(); }, 1);
    if (!ready) throw InvalidOperationError("The remote values did not become ready");
}

}  // namespace Zelk::ToolKit::Testing
