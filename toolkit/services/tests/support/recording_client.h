#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/logging/log.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/services/remoteconfig/cloud_remote_config.h"

namespace Zelk::ToolKit::Testing {

/// Keeps what it is sent.
class RecordingClient final : public AnalyticsClient {
public:
    RecordingClient() : AnalyticsClient(true), log_(LogFactory::CreateFor<RecordingClient>()) {}

    std::vector<std::pair<std::string, AnalyticsParameters>> sent;

private:
    const ILog& Log() const override { return *log_; }
    void SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) override {
        sent.emplace_back(eventName, parameters);
        AnalyticsClient::SendEvent(eventName, parameters);
    }

    std::shared_ptr<ILog> log_;
};

/// The names of the events sent so far, in order.
std::vector<std::string> NamesOf(const RecordingClient& client);

/// Starts the remote values as the app does, over the stand-ins' files, and waits until they are ready.
void StartRemoteValues();

}  // namespace Zelk::ToolKit::Testing
