/*
 * Checks what an installation remembers about itself between runs: its user id, its edition and
 * the link it was installed through. Tests write the simulated device and store answers into the
 * local settings, start the service and step time, because some answers arrive only in a later
 * frame. InAnotherRun plays an earlier run of the app, after which the rest of the test changes
 * the simulated answer and shows that the stored one still wins.
 */
#include "engine/assets/preferences.h"
#include "engine/base/text/guid.h"
#include "engine/services/device.h"
#include "engine/services/local/settings.h"
#include "engine/testing/engine_test.h"
#include "toolkit/legacy/shell/identification.h"
#include "toolkit/legacy/shell/install_referrer.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit {
namespace {

using IdentificationTest = EngineTest;

// Gives the simulated device's settings for writing. It is not Services::Device(), which the tests
// below use to read the installation's own identifier.
Services::LocalSettings::DeviceSettings& Device() { return Services::LocalSettings::Current().device; }

TEST_F(IdentificationTest, TheAdvertisingIdIsKeptOnlyWhenTrackingIsAllowed) {
    InAnotherRun([] {
        Device().advertisingId = "ad-id-1";
        Device().trackingAllowed = true;
        // With an advertising id to ask for, Run returns before the answer is known and stores
        // nothing yet. One step later the id is there, so callers must be ready for an empty
        // result in between.
        EXPECT_EQ(IdentificationManager::Run(), "") << "the answer comes later";
        EXPECT_FALSE(LocalPrefs::HasKey(IdentificationManager::USER_ID_KEY));
        EXPECT_EQ(IdentificationManager::UserID(), "");
        EXPECT_EQ(IdentificationManager::UserID(), "") << "asked again while pending";
        Step();
        EXPECT_EQ(IdentificationManager::UserID(), "ad-id-1");
    });
    // A different id is offered in this run, so getting ad-id-1 back proves that it came from the
    // store.
    Device().advertisingId = "ad-id-2";
    Device().trackingAllowed = true;
    EXPECT_EQ(IdentificationManager::UserID(), "ad-id-1") << "read back without asking";
}

TEST_F(IdentificationTest, WithoutTrackingTheInstallationsOwnIdIsUsed) {
    Device().advertisingId = "ad-id-1";
    Device().trackingAllowed = false;
    IdentificationManager::Run();
    Step();
    const std::string id = LocalPrefs::GetBy(IdentificationManager::USER_ID_KEY);
    // The advertising id is set but tracking is refused, so ad-id-1 must not be stored. The
    // identifier used in its place has to parse as a Guid.
    EXPECT_EQ(id, Services::Device().UniqueIdentifier());
    EXPECT_TRUE(Guid::Parse(id));
}

TEST_F(IdentificationTest, WithNoAdvertisingIdTheIdIsStoredAtOnceAndAnEmptyOneCountsAsNone) {
    LocalPrefs::SetBy(IdentificationManager::USER_ID_KEY, "");
    // No step is needed here: without an advertising id there is nothing to wait for, so Run
    // returns the installation's own id and has already stored it.
    const std::string id = IdentificationManager::Run();
    EXPECT_EQ(id, Services::Device().UniqueIdentifier());
    EXPECT_EQ(LocalPrefs::GetBy(IdentificationManager::USER_ID_KEY), id);
    EXPECT_EQ(IdentificationManager::UserID(), id);
}

TEST_F(IdentificationTest, AnObjectOfAnotherEditionGoes) {
    Storage::RegisterTypes();
    const TolvaneAppType active = AppSettings::instance().appInfo.activeAppType();
    // Picks an edition that is sure to differ from the active one: free when paid is active, and
    // paid in every other case.
    const TolvaneAppType other = active == TolvaneAppType::paid ? TolvaneAppType::free : TolvaneAppType::paid;
    const auto objectFor = [](TolvaneAppType type) {
        const Ref<SceneObject> object = SceneObject::Create("Edition");
        // The type is set while the object is inactive, so the component already knows its edition
        // when activation makes it decide.
        object->SetActive(false);
        object->AddComponent<JustToAppType>()->appType = type;
        object->SetActive(true);
        return object;
    };
    const Ref<SceneObject> kept = objectFor(active);
    const Ref<SceneObject> gone = objectFor(other);
    // The object of the other edition is switched off during activation but destroyed only by the
    // next step, so a reference to it still holds in between.
    EXPECT_FALSE(gone->ActiveSelf());
    Step();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
}

class InstallReferrerTest : public EngineTest {
protected:
    static Services::InstallReferrer& Referrer() { return Services::LocalSettings::Current().apps.referrer; }
    // The fallback "-" tells a key that was never stored from one stored with an empty text.
    static std::string Saved() { return Preferences::GetString(AndroidInstallReferrerService::StorageKey, "-"); }
};

TEST_F(InstallReferrerTest, TheLinkIsSplitIntoItsFieldsAndKeptForLaterRuns) {
    InAnotherRun([] {
        // Split at each ampersand, the link also yields an empty piece and a lone x without an
        // equals sign, and neither may disturb the other fields. The campaign piece holds two
        // equals signs and keeps only spring, the part between them.
        Referrer().link = "utm_source=mail&&utm_medium=letter&utm_campaign=spring=2&utm_term=&x";
        Referrer().clickTime = 0;
        Referrer().installTime = 1700000000;
        const Ref<AndroidInstallReferrerService> service = AndroidInstallReferrerService::instance();
        StepSeconds(2);
        ASSERT_TRUE(service->ReferrerInfo());
        const InstallReferrerInfo& info = *service->ReferrerInfo();
        EXPECT_EQ(info.Source, "mail");
        EXPECT_EQ(info.Medium, "letter");
        EXPECT_EQ(info.Campaign, "spring") << "up to a further equals sign";
        EXPECT_EQ(info.Term, "");
        // A click time of 0 means that none is known, so the field stays unset, while the install
        // time becomes a date.
        EXPECT_FALSE(info.ClickTime);
        EXPECT_EQ(info.InstallTime, DateTime::FromUnixSeconds(1700000000));
        EXPECT_FALSE(service->IsInited());
    });
    // The store would now answer with another source. The service must read the kept link instead,
    // and it reports itself as inited, which it did not after asking in the first run.
    Referrer().link = "utm_source=other";
    const Ref<AndroidInstallReferrerService> again = AndroidInstallReferrerService::instance();
    StepSeconds(2);
    EXPECT_TRUE(again->IsInited());
    ASSERT_TRUE(again->ReferrerInfo());
    EXPECT_EQ(again->ReferrerInfo()->Source, "mail");
    EXPECT_FALSE(again->ReferrerInfo()->InstallTime) << "times are not stored";
}

TEST_F(InstallReferrerTest, ALinkWithoutPairsLeavesAnEmptyTextAndIsNotAskedAgain) {
    InAnotherRun([] {
        Referrer().link = "nothing-here";
        const Ref<AndroidInstallReferrerService> service = AndroidInstallReferrerService::instance();
        StepSeconds(2);
        EXPECT_FALSE(service->ReferrerInfo());
        EXPECT_EQ(Saved(), "");
        // As the app's end would.
        Preferences::Save();
    });
    Referrer().link = "utm_source=late";
    const Ref<AndroidInstallReferrerService> again = AndroidInstallReferrerService::instance();
    StepSeconds(2);
    EXPECT_TRUE(again->IsInited()) << "an empty text counts as asked";
    EXPECT_FALSE(again->ReferrerInfo());
}

TEST_F(InstallReferrerTest, AFailureReasonIsAnAnswerWithoutData) {
    Referrer().failReason = "SERVICE_UNAVAILABLE";
    // A link is present as well, to show that the failure reason takes precedence and the link is
    // not read.
    Referrer().link = "utm_source=ignored";
    const Ref<AndroidInstallReferrerService> service = AndroidInstallReferrerService::instance();
    StepSeconds(2);
    EXPECT_FALSE(service->ReferrerInfo());
    EXPECT_EQ(Saved(), "");
}

TEST_F(InstallReferrerTest, TheOrganicLinkStillFillsSourceAndMedium) {
    const Ref<AndroidInstallReferrerService> service = AndroidInstallReferrerService::instance();
    // Calls the parser directly, so no time has to pass. The second argument is the click time in
    // seconds, which comes back as the date five seconds into Unix time.
    EXPECT_TRUE(service->ParseLink(AndroidInstallReferrerService::OrganicLink, 5, 0));
    EXPECT_EQ(service->ReferrerInfo()->Source, "google-play");
    EXPECT_EQ(service->ReferrerInfo()->Medium, "organic");
    EXPECT_EQ(service->ReferrerInfo()->ClickTime, DateTime::FromUnixSeconds(5));
}

}  // namespace
}  // namespace Zelk::ToolKit
