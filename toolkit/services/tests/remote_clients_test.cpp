/*
 * Runs the real cloud and engine clients behind the RemoteConfig facade and checks what each
 * lookup answers, which source it names and what it leaves in Preferences. Values are laid out
 * with PutRemoteValue, a start-up begins the fetches, and the test then steps frames until the
 * client under test is ready. InAnotherRun encloses code that must act as a separate run of the
 * app, so that one run can read what an earlier one cached. The recorded log is a second witness,
 * since its entries tell whether an answer came from the remote values, the cache or the default.
 */
#include <gtest/gtest.h>

#include "engine/assets/preferences.h"
#include "engine/scene/task.h"
#include "engine/services/local/settings.h"
#include "engine/services/remote_values.h"
#include "engine/testing/engine_test.h"
#include "toolkit/services/analytics/cloud_bootstrap.h"
#include "toolkit/services/remoteconfig/cloud_remote_config.h"
#include "toolkit/services/remoteconfig/engine_remote_config.h"
#include "toolkit/services/tests/support/log_recorder.h"

namespace Zelk::ToolKit {
namespace {

namespace Services = ::Engine::Services;
using Services::PutRemoteValue;
using Services::RemoteFile;

/// The app's order of start-up: both clients, the facade, then the cloud's check.
class RemoteClientsTest : public EngineTest {
protected:
    std::shared_ptr<Testing::LogRecorder> log_ = Testing::LogRecorder::Install();
    const VexaAnalyticsKey country_{"ad", "userCountry"};

    // Both clients must be registered before the facade is configured, because configuring it
    // without clients throws. The cloud's check is only started here as a task, so the cloud has
    // fetched nothing when this returns and callers must step frames before they expect its
    // values.
    static void StartUp() {
        CloudRemoteConfigBootstrap::Configure(TimeSpan::Zero());
        EngineRemoteConfigBootstrap::Configure();
        RemoteConfigBootstrap::Configure();
        Tasks::Start(Owner::RunLong(), CloudBootstrap::Configure());
    }
};

TEST_F(RemoteClientsTest, OfflineTheFacadeIsReadyOnceWithDefaults) {
    int initialized = 0;
    // Added before StartUp so that no notice can be missed.
    RemoteConfig::Initialized().Add(Owner::RunLong(), [&] { ++initialized; });
    StartUp();
    ASSERT_TRUE(StepUntil([] { return CloudRemoteConfigBootstrap::Initialized(); }, 1));
    // The extra frames give a second notice the chance to arrive, so that a count of 1 really
    // means once.
    Step(3);
    EXPECT_EQ(initialized, 1);
    // Starts from a source other than the expected one, so that NoSource below proves the lookup
    // wrote it.
    Source source = Source::CloudRemoteConfig;
    EXPECT_EQ(RemoteConfig::GetString(country_, source, "UN"), "UN");
    EXPECT_EQ(source, Source::NoSource);
    EXPECT_TRUE(RemoteConfig::IsClientAvailableBy(Source::EngineConfig));
    EXPECT_EQ(RemoteConfig::GetKeys(Source::CloudRemoteConfig), std::vector<std::string>{});
}

TEST_F(RemoteClientsTest, ARemoteValueIsCachedForTheNextRun) {
    PutRemoteValue("vexa_ad_userCountry", Json("RU"));
    // This is 2^32 + 1, so its low 32 bits are 1, which is what GetInteger answers below.
    PutRemoteValue("vexa_ad_launches", Json(4294967297));
    // Goes to the settings file, so the engine client answers this key while the cloud has nothing
    // for it.
    PutRemoteValue("vexa_ad_enabled", Json(true), RemoteFile::Settings);
    InAnotherRun([&] {
        StartUp();
        Source source = Source::NoSource;
        EXPECT_EQ(RemoteConfig::GetString(country_, source, "UN"), "UN") << "the cloud has not fetched yet";
        ASSERT_TRUE(StepUntil([] { return CloudRemoteConfigBootstrap::Initialized(); }, 1));

        EXPECT_EQ(RemoteConfig::GetString(country_, source, "UN"), "RU");
        EXPECT_EQ(source, Source::CloudRemoteConfig);
        // The lookup above wrote this entry; the fetch alone does not, as the uncached lookup in
        // the next test shows.
        EXPECT_EQ(Preferences::GetString("CloudRemoteConfig__vexa_ad_userCountry"), "RU");
        EXPECT_EQ(RemoteConfig::GetInteger(VexaAnalyticsKey("ad", "launches")), 1) << "the low 32 bits";
        EXPECT_TRUE(RemoteConfig::GetBool(VexaAnalyticsKey("ad", "enabled"), source));
        EXPECT_EQ(source, Source::EngineConfig);
        // A bool is cached as an integer, with 1 for true.
        EXPECT_EQ(Preferences::GetInt("EngineConfig__vexa_ad_enabled"), 1);
        // Saved before the run ends so that the next run finds the cached values.
        Preferences::Save();
    });

    // An empty Json withdraws the value, so the answers in the next run can come only from the
    // cache.
    PutRemoteValue("vexa_ad_userCountry", Json());
    PutRemoteValue("vexa_ad_enabled", Json(), RemoteFile::Settings);
    InAnotherRun([&] {
        StartUp();
        Source source = Source::NoSource;
        EXPECT_EQ(RemoteConfig::GetString(country_, source, "UN"), "RU") << "before the fetch";
        EXPECT_EQ(source, Source::CloudRemoteConfig);
        ASSERT_TRUE(StepUntil([] { return CloudRemoteConfigBootstrap::Initialized(); }, 1));
        EXPECT_EQ(RemoteConfig::GetString(country_, "UN"), "RU") << "after a fetch without it";
        EXPECT_TRUE(RemoteConfig::GetBool(VexaAnalyticsKey("ad", "enabled"), source));
        // Counts the lookups before and after this run's fetch; the earlier run had its "RU" from
        // the remote values and adds nothing here.
        EXPECT_EQ(log_->Count("Source Cache, key: 'vexa_ad_userCountry', value: 'RU', default: 'UN'"), 2);
    });
}

TEST_F(RemoteClientsTest, LookUpsOfTheCloudClient) {
    CloudRemoteConfig client(TimeSpan::Zero());
    PutRemoteValue("vexa_ad_count", Json("many"));
    PutRemoteValue("vexa_ad_userCountry", Json("RU"));
    // No remote value exists for this key, so the lookup below has to read the cached 2.
    Preferences::SetInt("CloudRemoteConfig__vexa_ad_flag", 2);
    // The update is requested before the cloud's check has been started, and must still complete
    // once that check has run.
    client.Update();
    Tasks::Start(Owner::RunLong(), CloudBootstrap::Configure());
    ASSERT_TRUE(StepUntil([&] { return client.IsInitialized(); }, 1));

    // The last argument turns caching off: the remote value is answered but no Preferences entry
    // appears.
    const auto uncached = client.GetString(country_, "UN", false);
    EXPECT_EQ(uncached.value, "RU");
    EXPECT_TRUE(uncached.found);
    EXPECT_FALSE(Preferences::HasKey("CloudRemoteConfig__vexa_ad_userCountry"));

    // "many" is no whole number, so the default 5 is answered. It counts as found all the same,
    // and 5 is also what ends up in the cache.
    const auto count = client.GetInteger(VexaAnalyticsKey("ad", "count"), 5);
    EXPECT_EQ(count.value, 5);
    EXPECT_TRUE(count.found) << "a value that cannot be read stands as found";
    EXPECT_EQ(log_->Count("ERR The remote value is not a whole number"), 1);
    EXPECT_EQ(Preferences::GetInt("CloudRemoteConfig__vexa_ad_count"), 5);

    // The default is true, so false shows that the cached 2 was read and not the default.
    const auto flag = client.GetBool(VexaAnalyticsKey("ad", "flag"), true);
    EXPECT_FALSE(flag.value) << "only 1 is true";
    EXPECT_TRUE(flag.found);
    const auto absent = client.GetFloat(VexaAnalyticsKey("ad", "absent"), 2.5f);
    EXPECT_EQ(absent.value, 2.5f);
    EXPECT_FALSE(absent.found);
    EXPECT_EQ(log_->Count("Source: Default, key: 'vexa_ad_absent', value: '2.5', default: '2.5'"), 1);
}

TEST_F(RemoteClientsTest, ASecretIsAnsweredButNeitherCachedNorLogged) {
    const VexaAnalyticsKey token("ss", "ovhToken");
    // Seeds an entry such as an earlier run could have left; the lookup must remove it as well as
    // write no new one.
    Preferences::SetString("CloudRemoteConfig__vexa_ss_ovhToken", "left-by-an-older-run");
    PutRemoteValue("vexa_ss_ovhToken", Json("s3cret-token"));
    StartUp();
    ASSERT_TRUE(StepUntil([] { return CloudRemoteConfigBootstrap::Initialized(); }, 1));
    EXPECT_EQ(RemoteConfig::GetString(token), "s3cret-token");
    EXPECT_FALSE(Preferences::HasKey("CloudRemoteConfig__vexa_ss_ovhToken"));
    EXPECT_FALSE(Preferences::HasKey("EngineConfig__vexa_ss_ovhToken"));
    // Neither the remote secret nor the old cached one may show up in any entry, including the one
    // for the lookup itself.
    for (const std::string& entry : log_->Entries()) {
        EXPECT_EQ(entry.find("s3cret"), entry.npos) << entry;
        EXPECT_EQ(entry.find("older-run"), entry.npos) << entry;
    }
    EXPECT_EQ(log_->Count("Source: Remote, key: 'vexa_ss_ovhToken', value: '(secret)'"), 1);
}

TEST_F(RemoteClientsTest, ConfiguringTheCloudAgainReplacesItOnlyBeforeItsFetch) {
    CloudRemoteConfigBootstrap::Configure();
    const auto first = RemoteConfigServiceLocator::All().front();
    CloudRemoteConfigBootstrap::Configure();
    const auto second = RemoteConfigServiceLocator::All().front();
    EXPECT_NE(first, second);
    RemoteConfigBootstrap::Configure();
    Tasks::Start(Owner::RunLong(), CloudBootstrap::Configure());
    ASSERT_TRUE(StepUntil([] { return CloudRemoteConfigBootstrap::Initialized(); }, 1));
    // The fetch has finished by now, so this call leaves the second client registered, whereas the
    // same call before the fetch replaced the first.
    CloudRemoteConfigBootstrap::Configure();
    EXPECT_EQ(RemoteConfigServiceLocator::All().front(), second);
}

/// A cloud that is throttled and whose values cannot be read as numbers.
class ThrottledCloud final : public Services::ICloudConfig {
public:
    // The answer comes before Fetch returns, so the client has to cope with its callback running
    // inside its own call.
    void Fetch(double, Owner, std::function<void(Services::FetchOutcome)> answer) override {
        answer(Services::FetchOutcome::Faulted);
    }
    Services::FetchInfo Info() const override {
        // 86400 seconds after the Unix epoch is 2 January 1970 at midnight, the time that the log
        // entry below must show.
        return {Services::FetchStatus::Failure, Services::FetchFailure::Throttled, 0, 86400};
    }
    bool ActivateFetched() override { return false; }
    const Services::RemoteValues& Active() const override { return values_; }

private:
    Services::RemoteValues values_;
};

TEST_F(RemoteClientsTest, AThrottledFetchStillEndsTheFirstUpdate) {
    // Replaced before the update starts, since that update's fetch is the one that must fail.
    Services::Replace<Services::ICloudConfig>(std::make_shared<ThrottledCloud>());
    int updated = 0;
    CloudRemoteConfig client;
    client.Updated.Add(Owner::RunLong(), [&](IRemoteConfig&) { ++updated; });
    client.Update();
    Tasks::Start(Owner::RunLong(), CloudBootstrap::Configure());
    // A failed fetch must still make the client ready; otherwise whoever waits for readiness would
    // never go on.
    ASSERT_TRUE(StepUntil([&] { return client.IsInitialized(); }, 1));
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(log_->Count("ERR Toolkit Cloud Remote Fetch encountered an error."), 1);
    EXPECT_EQ(log_->Count("ERR Toolkit Fetch throttled until 01/02/1970 00:00:00\nFetched configuration wasn't found"),
              1);
}

TEST_F(RemoteClientsTest, TheEngineClientHearsEveryFetchOfItsService) {
    EngineRemoteConfig<> client;
    EXPECT_EQ(client.GetKeys(), std::vector<std::string>{}) << "empty, not none";
    int updated = 0;
    client.Updated.Add(Owner::RunLong(), [&](IRemoteConfig&) { ++updated; });
    client.Update();
    Step(2);
    EXPECT_TRUE(client.IsInitialized());
    EXPECT_EQ(updated, 1);
    client.Update();
    Step(2);
    // The first Update brings one notice and the second brings two. The direct fetch further down
    // brings two more, so the count runs 1, 3, 5.
    EXPECT_EQ(updated, 3) << "the second fetch is heard twice";
    EXPECT_EQ(log_->Count("DBG No settings loaded this session; using default values."), 3);

    PutRemoteValue("vexa_ad_rate", Json(0.5), RemoteFile::Settings);
    Preferences::SetFloat("EngineConfig__vexa_ad_rate", 0.25f);
    Preferences::SetFloat("EngineConfig__vexa_ad_old", 0.75f);
    // Only the cache holds this key, so the answer comes from Preferences.
    EXPECT_EQ(client.GetFloat(VexaAnalyticsKey("ad", "old")).value, 0.75f);
    // Fetches through the service itself, without the client's Update, to show that the client
    // hears this too.
    Services::RemoteSettings().Fetch(Json::Object(), Json::Object());
    Step(2);
    EXPECT_EQ(updated, 5);
    // The default 1, the cached 0.25 and the remote 0.5 all differ, so the answer shows that the
    // remote value wins over the cache.
    const auto rate = client.GetFloat(VexaAnalyticsKey("ad", "rate"), 1, false);
    EXPECT_EQ(rate.value, 0.5f);
    EXPECT_TRUE(rate.found);
    EXPECT_EQ(Preferences::GetFloat("EngineConfig__vexa_ad_rate"), 0.25f) << "left as it was";
    // Only remote keys are listed; the cached "old" is not among them.
    EXPECT_EQ(client.GetKeys(), std::vector<std::string>{"vexa_ad_rate"});
}

TEST_F(RemoteClientsTest, InsideItsFirstNoticeTheEngineClientIsNotYetAvailable) {
    EngineRemoteConfigBootstrap::Configure();
    // Unset means that the notice never came, which the comparison with false below also rejects.
    std::optional<bool> available;
    RemoteConfig::ClientInitialized().Add(Owner::RunLong(), [&](Source source) {
        if (source == Source::EngineConfig) available = RemoteConfig::IsClientAvailableBy(Source::EngineConfig);
    });
    // Configuring the facade starts the client's update, so the handler has to be in place by now.
    RemoteConfigBootstrap::Configure();
    Step(2);
    EXPECT_EQ(available, false);
    EXPECT_TRUE(RemoteConfig::IsClientAvailableBy(Source::EngineConfig));
}

}  // namespace
}  // namespace Zelk::ToolKit
