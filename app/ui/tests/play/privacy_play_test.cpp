#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/ui/privacy/privacy_banner.h"
#include "engine/assets/preferences.h"
#include "engine/scene/scenes.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane {
namespace {

using PrivacyPlay = PlayTest;

// With the project's switch on, a new installation meets the privacy terms over the hub. The parent waits for the
// green button and agrees; the hub is theirs again, and the terms never come back.
TEST_F(PrivacyPlay, TheBannerOpensOverTheFirstHubAndAgreeingGivesTheHubBack) {
    Drive::Start();
    // The edition decides, once the logo has installed its settings.
    Drive::Await("the project settings", [] { return App::HasQuorvaneSettings(); }, 5);
    App::QuorvaneSettings().modulesSettings.PrivacyBanner = QuorvaneModulesStatus::Enabled;
    Drive::AwaitScene("SelectionScene");
    const Ref<SceneObject> agree = Drive::AwaitObject("AgreeButton");
    const Ref<PrivacyBannerButtonBehaviour> button = agree->GetComponent<PrivacyBannerButtonBehaviour>();
    Drive::Await("the button to turn green", [&] { return button->isActive; }, 5);
    Drive::Tap(agree);
    Drive::Await("the banner to close", [&] { return !agree; }, 2);
    EXPECT_EQ(Preferences::GetString(PrivacyBannerConditions::PrivacyBannerShowStatusPref), "False");

    Drive::Tap("PathButton");
    Drive::AwaitScene("QuorvaneMap");
    Drive::Wait(1);
    EXPECT_FALSE(FindObjectOfType<PrivacyBannerButtonBehaviour>()) << "once an installation";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

}  // namespace
}  // namespace Zelk::Quorvane
