/*
 * Exercises the opening of links and the building of store links against recorded services. Tests
 * send links through UriUtilities, then read the outcome back from two places: OpenedLinks gathers
 * the openUrl field of the app records in order, and the audit counts come from Preferences. The
 * exact comparisons need the records to start empty in each test.
 */
#include <gtest/gtest.h>

#include "engine/assets/preferences.h"
#include "engine/services/local/records.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/system/uri_utilities.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit {
namespace {

class UriUtilitiesTest : public EngineTest {
protected:
    UriUtilitiesTest() { Storage::RegisterTypes(); }
};

std::vector<std::string> OpenedLinks() {
    std::vector<std::string> links;
    for (const Json& record : Services::Records::Read(Services::Records::kApps)) {
        if (const Json* link = record.Find("openUrl")) links.push_back(link->AsString());
    }
    return links;
}

TEST_F(UriUtilitiesTest, EachOpenIsCountedAndOnlyPagesStoresAndMailAreOpened) {
    UriUtilities::OpenUriWithAudit("vexa_Probe", "https://example.org/help");
    UriUtilities::OpenUriWithAudit("vexa_Probe", "mailto:help@example.org");
    EXPECT_EQ(Preferences::GetInt("vexa_Probe"), 2);
    // None of these may leave a record, so the comparison below still finds just the two links
    // opened above.
    for (const char* unsafe : {"file:///etc/passwd", "intent://scan#Intent;end", "javascript:alert(1)", "no scheme"}) {
        UriUtilities::OpenUri(unsafe);
    }
    UriUtilities::OpenUri("");
    EXPECT_EQ(OpenedLinks(), (std::vector<std::string>{"https://example.org/help", "mailto:help@example.org"}));

    UriUtilities::OpenUriWithAudit(Ref<Tracked>(), "https://example.org");
    EXPECT_EQ(OpenedLinks().size(), 2) << "a sender that is gone opens nothing";
}

TEST_F(UriUtilitiesTest, StoreLinksCarryTheCampaignEscaped) {
    AppSettings::instance().appInfo.appTag = "t1";
    // The referrer is a query string inside another one, so its own = and & appear as %3D and %26
    // and stay part of a single value.
    EXPECT_EQ(UriUtilities::GetAppStoreUri("com.example.app", TolvaneAppReferalsSource::Push),
              "market://details?id=com.example.app&referrer=utm_source%3DPush%26utm_medium%3DAPP%26utm_campaign%3Dt1");
    AppSettings::instance().appInfo.appTag = "a b&c";
    EXPECT_TRUE(UriUtilities::GetCampaignLinkSuffix(TolvaneAppReferalsSource::Cross).ends_with("a%20b%26c"));
}

struct RateButton {};

TEST_F(UriUtilitiesTest, AStoreLinkReachesTheOpenerWithItsReferrerAndIsCounted) {
    AppSettings::instance().appInfo.appTag = "t1";
    const std::string store = UriUtilities::GetAppStoreUri("com.example.app", TolvaneAppReferalsSource::Cross);
    // The sender is given as a type here, and its name becomes the end of the counter's key.
    UriUtilities::OpenUriWithAudit<RateButton>(store);
    EXPECT_EQ(OpenedLinks(), std::vector{store});
    EXPECT_EQ(Preferences::GetInt("vexa_RateButton"), 1);
}

}  // namespace
}  // namespace Zelk::ToolKit
