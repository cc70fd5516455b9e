/*
 * Checks the RemoteConfig facade by itself, with fake clients that fetch nothing. Start registers
 * a cloud client, then an engine client, and configures the facade, which asks each for an update.
 * A lookup tries the clients in their order of registration and takes the first answer marked as
 * found, unless the caller names a source. Readiness is driven by Finish, which marks a fake as
 * initialized and raises Updated to the facade.
 */
#include "toolkit/services/remoteconfig/remote_config.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/base/error.h"
#include "engine/testing/engine_test.h"
#include "toolkit/services/tests/support/log_recorder.h"

namespace Zelk::ToolKit {
namespace {

/// A client whose values are set by the test, and whose updates end when the test says.
class FakeClient final : public IRemoteConfig {
public:
    explicit FakeClient(Remote::Source source) : source_(source) {}

    std::map<std::string, std::string> values;
    int updates = 0;

    // The flag is set before the event is raised, so that a handler asking IsInitialized already
    // gets true. Calling this again raises the event again, which the readiness test uses to send
    // repeated updates.
    void Finish() {
        initialized_ = true;
        Updated.Raise(*this);
    }

    bool IsInitialized() const override { return initialized_; }
    Remote::Source Source() const override { return source_; }
    // Only counted: the client stays uninitialized until the test calls Finish.
    void Update() override { ++updates; }

    // Values are looked up by the key without its store, and the cache argument is ignored. A
    // missing key gives the default with found left false, which lets the facade go on to the next
    // client.
    RemoteAnswer<std::string> GetString(const AnalyticsKey& key, std::string_view defaultValue, bool) override {
        const auto found = values.find(key.ToStringWithoutStore());
        return found == values.end() ? RemoteAnswer<std::string>{std::string(defaultValue)}
                                     : RemoteAnswer<std::string>{found->second, true};
    }
    RemoteAnswer<int> GetInteger(const AnalyticsKey& key, int defaultValue, bool cache) override {
        const auto text = GetString(key, "", cache);
        // The found flag decides, not the text. std::stoi throws on text that does not start with
        // a number, so a test must set numeric text for this getter.
        return text.found ? RemoteAnswer<int>{std::stoi(text.value), true} : RemoteAnswer<int>{defaultValue};
    }
    RemoteAnswer<float> GetFloat(const AnalyticsKey& key, float defaultValue, bool cache) override {
        const auto text = GetString(key, "", cache);
        return text.found ? RemoteAnswer<float>{std::stof(text.value), true} : RemoteAnswer<float>{defaultValue};
    }
    RemoteAnswer<bool> GetBool(const AnalyticsKey& key, bool defaultValue, bool cache) override {
        const auto text = GetString(key, "", cache);
        // Only the exact text "true" is true; other text that is found gives false and still
        // counts as found.
        return text.found ? RemoteAnswer<bool>{text.value == "true", true} : RemoteAnswer<bool>{defaultValue};
    }
    // The keys come out sorted, as the map holds them. A fake without values gives an empty list,
    // never none.
    std::optional<std::vector<std::string>> GetKeys() override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : values) keys.push_back(key);
        return keys;
    }

private:
    Remote::Source source_;
    bool initialized_ = false;
};

class RemoteConfigTest : public EngineTest {
protected:
    std::shared_ptr<Testing::LogRecorder> log_ = Testing::LogRecorder::Install();
    std::shared_ptr<FakeClient> cloud_ = std::make_shared<FakeClient>(Source::CloudRemoteConfig);
    std::shared_ptr<FakeClient> engine_ = std::make_shared<FakeClient>(Source::EngineConfig);
    // Its remote form is "vexa_ad_userCountry", the key under which the tests fill the fakes'
    // values.
    const VexaAnalyticsKey key_{"ad", "userCountry"};

    // The order matters: the cloud is registered first and so wins whenever both clients hold a
    // value.
    void Start() {
        RemoteConfigServiceLocator::Register(cloud_);
        RemoteConfigServiceLocator::Register(engine_);
        RemoteConfigBootstrap::Configure();
    }
};

TEST_F(RemoteConfigTest, BeforeConfigureEveryGetterGivesItsDefault) {
    // Starts from a real source so that NoSource below proves the getter wrote it.
    Source source = Source::CloudRemoteConfig;
    EXPECT_TRUE(RemoteConfig::GetBool(key_, source, true));
    EXPECT_EQ(source, Source::NoSource);
    EXPECT_EQ(RemoteConfig::GetString(key_, "RU"), "RU");
    EXPECT_FALSE(RemoteConfig::GetKeys(Source::CloudRemoteConfig));
    EXPECT_FALSE(RemoteConfig::IsClientAvailableBy(Source::CloudRemoteConfig));
    // Four calls were made but three reports are expected, so one of them answers without
    // reporting.
    EXPECT_EQ(log_->Count("ERR You must call RemoteConfigBootstrap.Configure before using RemoteConfig."), 3);
}

TEST_F(RemoteConfigTest, InitializeWithoutClientsThrows) {
    // Caught by hand because the text of the error is checked too; FAIL covers the case where
    // nothing is thrown.
    try {
        RemoteConfigBootstrap::Configure();
        FAIL() << "no error";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(),
                     "There are no remote config clients. Please, use bootstrap for remote config "
                     "client to configure it");
    }
    EXPECT_THROW(RemoteConfigServiceLocator::Register(nullptr), ArgumentError);
}

TEST_F(RemoteConfigTest, TheFirstClientThatHasTheValueAnswers) {
    Start();
    EXPECT_EQ(cloud_->updates, 1);
    EXPECT_EQ(engine_->updates, 1);
    // Only the engine has the value, so the cloud is asked first, reports nothing found, and the
    // lookup moves on.
    engine_->values["vexa_ad_userCountry"] = "RU";
    Source source = Source::NoSource;
    EXPECT_EQ(RemoteConfig::GetString(key_, source, "UN"), "RU");
    EXPECT_EQ(source, Source::EngineConfig);

    cloud_->values["vexa_ad_userCountry"] = "DE";
    EXPECT_EQ(RemoteConfig::GetString(key_, source, "UN"), "DE");
    EXPECT_EQ(source, Source::CloudRemoteConfig);
    // Naming a source limits the lookup to that client, although the cloud comes first and has a
    // value.
    EXPECT_EQ(RemoteConfig::GetString(key_, source, "UN", true, Source::EngineConfig), "RU");
    EXPECT_EQ(source, Source::EngineConfig);
    // No client of this source is registered, so the default is given; there is no fall-back to
    // the two clients that do have the value.
    EXPECT_EQ(RemoteConfig::GetString(key_, source, "UN", true, Source::EngineRemoteSettings), "UN");
    EXPECT_EQ(source, Source::NoSource);

    const VexaAnalyticsKey absent("ad", "absent");
    // The two ways to read a float differ in their own default, 1 here and 0 in AsRemoteFloat, so
    // one cannot simply replace the other.
    EXPECT_EQ(RemoteConfig::GetFloat(absent), 1.f);
    EXPECT_EQ(AnalyticsKeyExtensions::AsRemoteFloat(absent), 0.f);
    EXPECT_EQ(RemoteConfig::GetInteger(absent, 7), 7);
    EXPECT_EQ(RemoteConfig::GetKeys(Source::EngineConfig), std::vector<std::string>{"vexa_ad_userCountry"});
}

TEST_F(RemoteConfigTest, ReadinessIsRaisedOnceAndOnceForEachClient) {
    Start();
    int initialized = 0;
    std::vector<Source> clients;
    // Adding handlers after Start loses nothing, because the fakes do not finish until told to.
    RemoteConfig::Initialized().Add(Owner::RunLong(), [&] { ++initialized; });
    RemoteConfig::ClientInitialized().Add(Owner::RunLong(), [&](Source source) { clients.push_back(source); });

    EXPECT_FALSE(RemoteConfig::IsInitialized());
    engine_->Finish();
    // One finished client is enough for the facade, even while the cloud's is still waiting.
    EXPECT_TRUE(RemoteConfig::IsInitialized());
    EXPECT_TRUE(RemoteConfig::IsClientAvailableBy(Source::EngineConfig));
    // The mask goes to whichever client was registered first: the cloud's, which has not finished.
    EXPECT_FALSE(RemoteConfig::IsClientAvailableBy(Source::EngineConfig | Source::CloudRemoteConfig));
    cloud_->Finish();
    // Both clients have finished by now, so these repeated updates must bring no further notice.
    engine_->Finish();
    cloud_->Finish();
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(clients, (std::vector{Source::EngineConfig, Source::CloudRemoteConfig}));
    EXPECT_EQ(log_->Count("Finish initializing of at least one of registered IRemoteConfig clients"), 1);
}

TEST_F(RemoteConfigTest, ASecondClientOfASourceTakesThePlaceOfTheFirst) {
    Start();
    auto second = std::make_shared<FakeClient>(Source::CloudRemoteConfig);
    second->values["vexa_ad_userCountry"] = "FR";
    engine_->values["vexa_ad_userCountry"] = "RU";
    // The facade is already configured, yet it must answer from the new client. That one takes
    // over the cloud's place at the front, so "FR" wins over the engine's "RU".
    RemoteConfigServiceLocator::Register(second);
    ASSERT_EQ(RemoteConfigServiceLocator::All().size(), 2u);
    EXPECT_EQ(RemoteConfigServiceLocator::All().front(), second);
    EXPECT_EQ(RemoteConfig::GetString(key_), "FR");

    // A source without a client gives none, unlike a client without keys, which gives an empty
    // list.
    EXPECT_FALSE(RemoteConfig::GetKeys(Source::EngineRemoteSettings));
    EXPECT_EQ(log_->Count("You must call RemoteConfigBootstrap.Configure for EngineRemoteSettings client before "
                          "using RemoteConfig "),
              1);
}

TEST_F(RemoteConfigTest, BothEngineSourcesTogetherAreReported) {
    RemoteConfigServiceLocator::Register(engine_);
    RemoteConfigServiceLocator::Register(std::make_shared<FakeClient>(Source::EngineRemoteSettings));
    // The pair is only reported, not refused: both clients stay registered, as the size below
    // shows.
    EXPECT_TRUE(Logged("[RemoteConfig]: do not use EngineConfig along with EngineRemoteSettings"));
    EXPECT_EQ(RemoteConfigServiceLocator::All().size(), 2u);
}

TEST(RemoteKeysTest, CacheKeysHoldThePrefixAndTheRemoteKey) {
    const AnalyticsKey key = VexaAnalyticsKey("ad", "userCountry").SetStore();
    const auto without = AnalyticsKeyExtensions::RemoteAndCacheKeysWithoutStore(key, "CloudRemoteConfig_");
    EXPECT_EQ(without.remoteKey, "vexa_ad_userCountry");
    // The double underscore comes from the prefix, which ends in one, and the one that joins
    // prefix and key. The prefix "P" below therefore yields a single one.
    EXPECT_EQ(without.cacheKey, "CloudRemoteConfig__vexa_ad_userCountry");
    const auto with = AnalyticsKeyExtensions::RemoteAndCacheKeysWithStore(key, "P");
    EXPECT_EQ(with.cacheKey, "P_vexa_goo_ad_userCountry");
}

}  // namespace
}  // namespace Zelk::ToolKit
