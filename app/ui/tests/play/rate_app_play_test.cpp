#include "app/core/app.h"
#include "app/core/navigation/navigation.h"
#include "engine/scene/scenes.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"
#include "engine/text/text_label.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/rate_app/rate_app_engine.h"
#include "toolkit/menus/rate_app/review_request.h"
#include "toolkit/menus/share/share_menu.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane {
namespace {

using namespace ToolKit::StandardMenus;

class RateAppPlay : public PlayTest {
protected:
    /// The number on the gate that answers its sum, found as a parent would read it.
    static Ref<SceneObject> RightAnswer() {
        const Ref<ParentalGate::ParentalGateControllerUni> gate =
            FindObjectOfType<ParentalGate::ParentalGateControllerUni>();
        if (!gate) return {};
        for (const Ref<TextLabel>& label : gate->answers->GetComponentsInChildren<TextLabel>()) {
            if (label->text == gate->_answer) return label->transform->Parent()->sceneObject;
        }
        return {};
    }
    static std::vector<std::string> OpenedLinks() {
        std::vector<std::string> links;
        for (const Json& record : Services::Records::Read(Services::Records::kApps)) {
            if (const Json* link = record.Find("openUrl")) links.push_back(link->AsString());
        }
        return links;
    }
};

// After the third finished game the prompt comes between games. Its first window is skipped, so the parental gate
// stands first; passing it opens the store's review page, and the share window follows. Closing that lets the next
// game come.
TEST_F(RateAppPlay, AfterThreeGamesTheGateTheStoreAndTheShareWindowComeAndTheNextGameFollows) {
    Services::LocalSettings::Current().network = true;
    Drive::Start();
    bool promptOpened = false;
    Drive::PlayFlow(3);
    EXPECT_FALSE(FindObjectOfType<ParentalGate::ParentalGateControllerUni>()) << "no prompt before the third win";
    Drive::AwaitWinMenu();

    Drive::Await(
        "the parental gate of the prompt",
        [&] {
            promptOpened = promptOpened || FindObjectOfType<RateApp::Legacy::RateUsControllerUni>();
            return static_cast<bool>(RightAnswer());
        },
        30);
    EXPECT_TRUE(promptOpened) << "the prompt's window came, unseen, before the gate";
    EXPECT_EQ(Scenes::Active().name, "ServiceScene");
    EXPECT_TRUE(OpenedLinks().empty());
    Drive::Tap(RightAnswer());

    const Ref<SceneObject> share = Drive::AwaitObject("ShareView(Clone)", 10);
    ASSERT_EQ(OpenedLinks().size(), 1u);
    EXPECT_TRUE(OpenedLinks()[0].starts_with("market://details?id=")) << OpenedLinks()[0];
    EXPECT_TRUE(OpenedLinks()[0].ends_with("&reviewId=0"));
    EXPECT_TRUE(RateApp::RateAppEngine::Preferences().IsRated());
    Drive::Tap(share->transform->Find("CloseButton")->sceneObject);

    Drive::Await(
        "the next game", [] { return Scenes::Active().name != "ServiceScene" && !App::Navigator().IsChangingScene(); },
        30);
    EXPECT_FALSE(share);
    EXPECT_EQ(RateApp::RateAppEngine::Preferences().ShowedCount(), 1);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

}  // namespace
}  // namespace Zelk::Quorvane
