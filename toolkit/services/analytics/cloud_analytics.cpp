#include "toolkit/services/analytics/cloud_analytics.h"

#include "engine/base/enums.h"
#include "engine/base/immortal.h"
#include "engine/base/json.h"
#include "toolkit/core/logging/log.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit {
namespace {

namespace Services = ::Engine::Services;

constexpr double kSessionTimeoutSeconds = 30 * 60;

std::optional<std::string>& SharedCloudId() {
    static Immortal<std::optional<std::string>> id;
    return *id;
}

}  // namespace

CloudClient::CloudClient(bool logging) : AnalyticsClient(logging), log_(LogFactory::CreateFor<CloudClient>()) {}

void CloudClient::Initialize() {
    CloudBootstrap::RegisterCallback([self = weak_from_this(), this](DependencyStatus status) {
        if (self.lock()) FinishInitialization(status);
    });
}

void CloudClient::FinishInitialization(DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        log_->Error("Could not resolve all Cloud dependencies: {0}", EnumName(status));
        return;
    }
    Services::Analytics().SetCollectionEnabled(true);
    Services::Analytics().SetSessionTimeout(kSessionTimeoutSeconds);
    SetInitialized(true);
}

void CloudClient::SendEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    const auto cloudParameters = DictionaryExtensions::ToCloudFormat(parameters);
    if (cloudParameters) {
        Services::Analytics().LogEvent(eventName, *cloudParameters);
    } else {
        Services::Analytics().LogEvent(eventName);
    }
    AnalyticsClient::SendEvent(eventName, parameters);
}

namespace CloudAnalyticsBootstrap {

void Configure(bool logging) { AnalyticsServiceLocator::Register(std::make_shared<CloudClient>(logging)); }

}  // namespace CloudAnalyticsBootstrap

namespace DictionaryExtensions {

std::optional<std::vector<Services::EventParameter>> ToCloudFormat(const AnalyticsParameters& parameters) {
    if (parameters.empty()) return std::nullopt;
    std::vector<Services::EventParameter> cloud;
    for (const auto& [key, value] : parameters) cloud.push_back(CreateCloudParameter(key, value));
    return cloud;
}

Services::EventParameter CreateCloudParameter(const std::string& key, const AnalyticsValue& value) {
    Services::EventParameter parameter{key.empty() ? "value" : key, std::string()};
    std::visit(
        [&]<class T>(const T& held) {
            if constexpr (std::same_as<T, std::monostate>) {
                parameter.value = std::string("null");
            } else if constexpr (std::same_as<T, std::string>) {
                parameter.value = held;
            } else if constexpr (std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t>) {
                parameter.value = static_cast<std::int64_t>(held);
            } else if constexpr (std::same_as<T, float> || std::same_as<T, double>) {
                parameter.value = static_cast<double>(held);
            } else {
                parameter.value = Text::ToText(held);
            }
        },
        value);
    return parameter;
}

}  // namespace DictionaryExtensions

std::optional<std::string> CloudUserInfo::AnalyticsId() {
    std::optional<std::string>& id = SharedCloudId();
    if (!id || id->empty()) id = LocalPrefs::GetBy(CloudIdSaveKey);
    return id;
}

void CloudUserInfo::Configure() {
    const std::optional<std::string> id = AnalyticsId();
    if (!id || id->empty()) return;
    initialized_ = true;
    OnInitialized.Raise(*id);
}

namespace CloudUserInfoBootstrap {
namespace {

std::shared_ptr<CloudUserInfo>& Made() {
    static Immortal<std::shared_ptr<CloudUserInfo>> made;
    return *made;
}

}  // namespace

void Configure() {
    if (Made()) return;
    Made() = std::make_shared<CloudUserInfo>();
    Made()->Configure();
}

bool Initialized() { return Made() != nullptr; }
std::shared_ptr<CloudUserInfo> CloudId() { return Made(); }

}  // namespace CloudUserInfoBootstrap

namespace CloudAnalyticsInject {

InjectionContainer& BindCloudAnalyticsId(InjectionContainer& container) {
    container.Bind<IAnalyticsId>().To<CloudUserInfo>().WithId("cloud_id");
    return container;
}

}  // namespace CloudAnalyticsInject

CloudAbAnalytis CloudAbAnalytis::Parse(std::string_view text) {
    const Json json = Json::Parse(text);
    if (!json.IsObject()) throw FormatError("The A/B test is not a JSON object");
    const auto member = [&](std::string_view name) -> std::optional<std::string> {
        const Json* value = json.Find(name);
        if (!value || value->IsNull()) return std::nullopt;
        return value->IsString() ? value->AsString() : value->ToString();
    };
    return {member("testName"), member("group")};
}

AnalyticsKey CloudAbAnalytis::Key() const { return ABAnalyticsCloud::RemoteKey(); }

AnalyticsParameters CloudAbAnalytis::ToDictionary() const {
    const auto value = [](const std::optional<std::string>& text) {
        return text ? AnalyticsValue(*text) : AnalyticsValue();
    };
    AnalyticsParameters parameters;
    parameters.emplace("testName", value(testName_));
    parameters.emplace("group", value(group_));
    return parameters;
}

ABAnalyticsCloud::ABAnalyticsCloud() : log_(LogFactory::CreateFor<ABAnalyticsCloud>()) {}

void ABAnalyticsCloud::Initialize() {
    RemoteConfig::ClientInitialized().Add(this, &ABAnalyticsCloud::OnClientInitialized);
}

void ABAnalyticsCloud::Dispose() {
    RemoteConfig::ClientInitialized().Remove(this, &ABAnalyticsCloud::OnClientInitialized);
}

void ABAnalyticsCloud::OnClientInitialized(Source source) {
    if (source == Source::EngineRemoteSettings) TrySendAnalyticsEvent();
}

void ABAnalyticsCloud::TrySendAnalyticsEvent() {
    try {
        const std::string remote = RemoteConfig::GetString(RemoteKey(), "", false, Source::EngineConfig);
        if (remote.empty() || LocalPrefs::GetBy(SavedValueKey) == remote) return;
        AnalyticsService::TrackEvent(CloudAbAnalytis::Parse(remote));
        LocalPrefs::SetBy(SavedValueKey, remote);
        LocalPrefs::SaveInBackground();
    } catch (const std::exception& error) {
        log_->Error(error, error.what());
    }
}

namespace CloudAbAnalytisBootstrap {
namespace {

std::unique_ptr<ABAnalyticsCloud>& Made() {
    static Immortal<std::unique_ptr<ABAnalyticsCloud>> made;
    return *made;
}

}  // namespace

void Configure() {
    if (Made()) return;
    Made() = std::make_unique<ABAnalyticsCloud>();
    Made()->Initialize();
    Made()->TrySendAnalyticsEvent();
}

bool Initialized() { return Made() != nullptr; }

}  // namespace CloudAbAnalytisBootstrap
}  // namespace Zelk::ToolKit
