/*
 * Follows events from AnalyticsService through the registered clients and their filters to what is
 * finally sent. Two ends are watched: a recording client that keeps names and parameters in
 * memory, and the cloud client, whose output is read back from the analytics records. The cloud
 * client holds its events until a dependency check has succeeded. Service, locator and bootstraps
 * are reached through static calls, so the order of registering, configuring and tracking decides
 * what arrives. The last tests cover the AB group report, set-up through a container and the
 * stored cloud id.
 */
#include <gtest/gtest.h>

#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"
#include "engine/services/remote_values.h"
#include "engine/testing/engine_test.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/services/analytics/cloud_analytics.h"
#include "toolkit/services/remoteconfig/engine_remote_config.h"
#include "toolkit/services/tests/support/log_recorder.h"
#include "toolkit/services/tests/support/recording_client.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit {
namespace {

namespace Services = ::Engine::Services;
namespace Records = Services::Records;

class AnalyticsTest : public EngineTest {
protected:
    // Installed while the fixture is built, so lines logged by the first call of a test body are
    // already caught.
    std::shared_ptr<Testing::LogRecorder> log_ = Testing::LogRecorder::Install();
    std::shared_ptr<Testing::RecordingClient> client_ = std::make_shared<Testing::RecordingClient>();

    // The status is set before the check starts, and the steps let its task run on before the
    // caller looks at the outcome.
    static void RunCloudCheck(DependencyStatus status) {
        Services::LocalSettings::Current().cloudStatus = status;
        Tasks::Start(Owner::RunLong(), CloudBootstrap::Configure());
        Step(2);
    }
};

TEST_F(AnalyticsTest, EventsReachTheClientsOnlyOnceTheServiceIsConfigured) {
    // Logged as an error and dropped, not queued: the first event the client receives below is
    // "count".
    AnalyticsService::TrackEvent("early", 1);
    EXPECT_EQ(log_->Count("ERR You must call AnalyticsServiceBootstrap.Configure before using AnalyticsService"), 1);
    AnalyticsServiceLocator::Register(client_);
    // A second client of the same type is not added and the first one keeps receiving, yet the
    // registration line is logged for both, hence the count of 2.
    AnalyticsServiceLocator::Register(std::make_shared<Testing::RecordingClient>());
    EXPECT_EQ(AnalyticsServiceLocator::All().size(), 1u) << "one client of a type";
    EXPECT_EQ(log_->Count("DBG Client 'RecordingClient' registered with 'AcceptAllFilter' filter"), 2);
    AnalyticsServiceBootstrap::Configure();

    AnalyticsService::TrackEvent("count", 5);
    AnalyticsService::TrackEvent("text", "five");
    AnalyticsService::TrackEvent("pair", "rate", 2.5f);
    // An empty optional without a parameter name is sent as a null value with a warning; with a
    // name, as in the next call, it throws.
    AnalyticsService::TrackEvent("none", std::optional<int>());
    EXPECT_THROW(AnalyticsService::TrackEvent("pair", "rate", std::optional<int>()), ArgumentError);
    AnalyticsService::TrackEvent("  ", 1);
    AnalyticsService::TrackEvent("empty", AnalyticsParameters());

    // Seven calls follow the configuration; the one that throws and the one with a blank name send
    // nothing, which leaves five.
    ASSERT_EQ(client_->sent.size(), 5u);
    EXPECT_EQ(client_->sent[0].second, AnalyticsParameters({{"value", 5}}));
    EXPECT_EQ(client_->sent[1].second, AnalyticsParameters({{"value", std::string("five")}}));
    // A float passed with a parameter name arrives as text, while the bare int above stays a
    // number under "value".
    EXPECT_EQ(client_->sent[2].second, AnalyticsParameters({{"rate", std::string("2.5")}}));
    EXPECT_EQ(client_->sent[3].second, AnalyticsParameters({{"value", std::monostate()}}));
    EXPECT_EQ(client_->sent[4].first, "empty");
    EXPECT_EQ(log_->Count("ERR Couldn't track track event without name"), 1);
    EXPECT_EQ(log_->Count("WRN Are you sure you want track event none without data?"), 1);
    // Count matches a part of a line, so a warning for the "empty" event would raise this to 2.
    EXPECT_EQ(log_->Count("without data"), 1) << "not for an empty dictionary";
    EXPECT_EQ(log_->Count("DBG RecordingClient |Event|: \"empty\n|Parameter(s)|:  --- "), 1);
    EXPECT_EQ(log_->Count("DBG RecordingClient |Event|: \"pair\n|Parameter(s)|: rate : 2.5;\n"), 1);
}

TEST_F(AnalyticsTest, FiltersDecideForTheirClient) {
    auto filter = std::make_shared<EventFilter>();
    filter->Add([](const std::string& name, const AnalyticsParameters&) { return name != "hidden"; });
    filter->Add([](const std::string& name, const AnalyticsParameters&) {
        // A predicate that throws counts as a refusal: the error is logged and the event is
        // withheld, but TrackEvent itself doesn't throw.
        if (name == "broken") throw InvalidOperationError("no such parameter");
        return true;
    });
    auto composite = std::make_shared<CompositeAndAnalyticsFilter>();
    // The null filter has no say in the result, since "shown" still gets through.
    composite->And(filter).And(nullptr);
    AnalyticsServiceLocator::Register(client_, composite);
    AnalyticsServiceBootstrap::Configure();
    int seen = 0;
    // Raised for each tracked event, refused or not: three names give seen == 3 although the
    // client receives one.
    AnalyticsService::OnEventSent = [&](const void*, const AnalyticsEventEventArgs&) { ++seen; };
    for (const char* name : {"shown", "hidden", "broken"}) AnalyticsService::TrackEvent(name, 1);
    // The handler is static and refers to the local counter, so it has to be cleared before the
    // test ends.
    AnalyticsService::OnEventSent = nullptr;

    ASSERT_EQ(client_->sent.size(), 1u);
    EXPECT_EQ(client_->sent[0].first, "shown");
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(log_->Count("ERR filtering event 'broken' fail, 'no such parameter'"), 1);
    // A filter given only a null predicate refuses, unlike the composite above, which passes over
    // a null filter.
    EXPECT_FALSE(EventFilter().Add(nullptr).Accepts("any", {}));
}

TEST_F(AnalyticsTest, EventsTrackedBeforeTheCheckAreSentOnceItPasses) {
    CloudAnalyticsBootstrap::Configure(false);
    AnalyticsServiceBootstrap::Configure();
    AnalyticsService::TrackEvent("Logo", AnalyticsParameters({{"scene", std::string("Logo")}, {"run", 1}}));
    AnalyticsService::TrackEvent("Next", 2.5f);
    // The service is configured but no check has run yet, so both events are held back and not
    // lost.
    EXPECT_TRUE(Records::Read(Records::kAnalytics).empty());
    RunCloudCheck(DependencyStatus::Available);
    AnalyticsService::TrackEvent("After", AnalyticsParameters());
    const std::vector<Json> sent = Records::Read(Records::kAnalytics);
    // The two held events went out when the check passed, ahead of "After", which was tracked
    // later.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["event"].AsString(), "Logo");
    EXPECT_EQ(sent[0]["parameters"].ToString(), R"({"scene":"Logo","run":1})");
    EXPECT_EQ(sent[1]["parameters"].ToString(), R"({"value":2.5})");
    EXPECT_EQ(sent[2]["event"].AsString(), "After");
}

TEST_F(AnalyticsTest, TheCloudClientSendsWhatWaitedInOrderWithTypedParameters) {
    CloudAnalyticsBootstrap::Configure(false);
    AnalyticsServiceBootstrap::Configure();
    // An empty parameter name becomes "value". The cloud client keeps numbers as numbers, but
    // writes a bool as the text "True" and a null as the text "null".
    AnalyticsService::TrackEvent("Logo", AnalyticsParameters({{"", 3}, {"rate", 2.5f}, {"on", true}}));
    AnalyticsService::TrackEvent("Second", AnalyticsParameters({{"gone", std::monostate()}}));
    RunCloudCheck(DependencyStatus::UnavailableOther);
    EXPECT_EQ(log_->Count("ERR Could not resolve all Cloud dependencies: UnavailableOther"), 2) << "check and client";
    EXPECT_TRUE(Records::Read(Records::kAnalytics).empty());

    RunCloudCheck(DependencyStatus::Available);
    // The failed check used up the client's wait, so a later success alone doesn't start it; the
    // client has to be initialised again.
    EXPECT_TRUE(Records::Read(Records::kAnalytics).empty()) << "the failed check left the client waiting";

    // A later start of the service initialises the clients again.
    AnalyticsServiceBootstrap::Configure();
    AnalyticsService::TrackEvent("Third", AnalyticsParameters());
    const std::vector<Json> sent = Records::Read(Records::kAnalytics);
    // The events survived both the failed check and the second initialisation, and still precede
    // "Third".
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["event"].AsString(), "Logo");
    EXPECT_EQ(sent[0]["parameters"].ToString(), R"({"value":3,"rate":2.5,"on":"True"})");
    EXPECT_EQ(sent[1]["parameters"].ToString(), R"({"gone":"null"})");
    EXPECT_EQ(sent[2]["event"].AsString(), "Third");
}

TEST_F(AnalyticsTest, AnAbGroupIsReportedOnceForEachValue) {
    AnalyticsServiceLocator::Register(client_);
    AnalyticsServiceBootstrap::Configure();
    // The value is in place before the remote configuration starts, so the steps below can bring
    // it in for the first report.
    Services::PutRemoteValue("vexa_ab_engineAB", Json(R"({"testName": "colors", "group": "B"})"),
                             Services::RemoteFile::Settings);
    EngineRemoteConfigBootstrap::Configure();
    RemoteConfigBootstrap::Configure();
    Step(2);

    CloudAbAnalytisBootstrap::Configure();
    ABAnalyticsCloud().TrySendAnalyticsEvent();
    // Set-up and the direct call together give one event, because an unchanged value is reported
    // only once.
    ASSERT_EQ(client_->sent.size(), 1u);
    EXPECT_EQ(client_->sent[0].first, "vexa_all_ab_engineAB");
    EXPECT_EQ(client_->sent[0].second,
              AnalyticsParameters({{"testName", std::string("colors")}, {"group", std::string("B")}}));
    // The raw text of the reported value is stored, spaces included, not a re-written form of the
    // JSON.
    EXPECT_EQ(LocalPrefs::GetBy("toolkit_ab_cloud"), R"({"testName": "colors", "group": "B"})");

    Services::PutRemoteValue("vexa_ab_engineAB", Json("not json"), Services::RemoteFile::Settings);
    Services::RemoteSettings().Fetch(Json::Object(), Json::Object());
    Step(2);
    ABAnalyticsCloud().TrySendAnalyticsEvent();
    EXPECT_EQ(client_->sent.size(), 1u);
    // Text that can't be parsed sends nothing and leaves the stored value alone. It logs the one
    // error expected below, where "ERR " would match an error from any source.
    EXPECT_EQ(LocalPrefs::GetBy("toolkit_ab_cloud"), R"({"testName": "colors", "group": "B"})") << "kept";
    EXPECT_EQ(log_->Count("ERR "), 1);

    Services::PutRemoteValue("vexa_ab_engineAB", Json(R"({"group": "C"})"), Services::RemoteFile::Settings);
    Services::RemoteSettings().Fetch(Json::Object(), Json::Object());
    Step(2);
    ABAnalyticsCloud().TrySendAnalyticsEvent();
    ASSERT_EQ(client_->sent.size(), 2u);
    // The new text differs from the stored one, so it is reported. The missing testName is still
    // sent, as a null, so the event keeps both parameters.
    EXPECT_EQ(client_->sent[1].second,
              AnalyticsParameters({{"testName", std::monostate()}, {"group", std::string("C")}}));
}

TEST_F(AnalyticsTest, AContainerConfiguresTheServiceAtItsStart) {
    AnalyticsServiceLocator::Register(client_);
    InjectionContainer container;
    AnalyticsInjectExtension::DiAnalytics(container).InitializeAnalytics();
    // InitializeAnalytics only prepares the work; the service is configured when the container
    // itself is initialised.
    EXPECT_FALSE(AnalyticsService::IsInitialized());
    container.Initialize();
    EXPECT_TRUE(AnalyticsService::IsInitialized());
    container.Resolve<IAnalyticsService>()->TrackEvent("bound", 1);
    EXPECT_EQ(NamesOf(*client_), std::vector<std::string>{"bound"});
    // Interface and concrete type resolve to one shared object.
    EXPECT_EQ(container.Resolve<AnalyticsServiceInstance>(), container.Resolve<IAnalyticsService>());
}

TEST_F(AnalyticsTest, TheCloudIdIsReadFromThePreferences) {
    CloudUserInfo empty;
    // With no id in the preferences, Configure leaves the holder uninitialised.
    empty.Configure();
    EXPECT_FALSE(empty.Initialized());
    LocalPrefs::SetBy(CloudUserInfo::CloudIdSaveKey, "pseudo-7");
    std::string announced;
    CloudUserInfo holder;
    // Added before Configure, which is where the stored id is read and announced.
    holder.OnInitialized.Add(Owner::RunLong(), [&](const std::string& id) { announced = id; });
    holder.Configure();
    EXPECT_TRUE(holder.Initialized());
    EXPECT_EQ(announced, "pseudo-7");
    EXPECT_EQ(SelfHosted::SimulatedAnalyticsId("x").AnalyticsId(), "x");
    EXPECT_FALSE(SimulatedAnalyticsId().AnalyticsId());
}

}  // namespace
}  // namespace Zelk::ToolKit
