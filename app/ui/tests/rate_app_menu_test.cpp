/*
 * Follows the rate prompt from the request to its end: whether it may open, whether its first
 * window is seen, and whether the ending counts as a skip or an answer. A test puts in remote
 * settings if it needs them, calls Open to load a scene and fetch the menu, then asks for the
 * prompt and presses buttons by name. Open also subscribes to the closing event, so the ended list
 * holds one Skipped flag for each closing, in order. The last test goes through the application
 * hooks instead and gets its result by callback.
 */
#include <gtest/gtest.h>
#include "app/ui/tests/ui_test.h"

#include "app/core/startup/app_hooks.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/rate_app/rate_app_menu_manager.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"
#include "toolkit/menus/contact_us/contact_us.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/rate_app/rate_app_views.h"
#include "toolkit/menus/rate_app/review_request.h"
#include "toolkit/services/tests/support/recording_client.h"

namespace Zelk::Quorvane {
namespace {

using namespace ToolKit::StandardMenus;

class RateAppMenuTest : public UITest {
protected:
    RateAppMenuTest() {
        Services::LocalSettings::Current().network = true;
        RateApp::RateAppBootstrap::Configure();
    }

    /// A map with a camera of that size, and the rate menu with the remote settings that the test put in.
    void Open(std::string_view scene = "Map", float cameraSize = 768) {
        // The remote values start before the scene loads and the menu is fetched, so a test that
        // needs its own calls RemoteSettings before Open.
        ToolKit::Testing::StartRemoteValues();
        LoadScene(scene, fmt::format(R"({{"objects": [{{"name": "Camera", "tag": "MainCamera",
            "position": [0, 0, -1000], "components": [{{"type": "Camera", "orthographicSize": {}}}]}}]}})",
                                     cameraSize));
        menu = QuorvaneMenuManager::RateUs();
        menu->WindowClosed.Add(Owner::RunLong(), [this](RateAppMenuManager&, const RateAppCloseEventArgs& args) {
            ended.push_back(args.Skipped);
        });
    }
    static void RemoteSettings(bool infoShowing, bool menuShowing) {
        // Doubled braces are literal braces to fmt, and its bools print as true and false, which
        // are valid JSON as they stand.
        Services::PutRemoteValue("vexa_rw_rateUs",
                                 Json::Parse(fmt::format(R"({{"Settings": {{"InfoShowing": {}, "MenuShowing": {}}}}})",
                                                         infoShowing, menuShowing)));
    }
    /// Enough finished games for the rule.
    static void FinishGames(int games = 3) {
        for (int game = 0; game < games; ++game) AppHooks::Get().CountGame(true);
    }
    // Reads the menu's current window, which a new prompt replaces. A test that wants to see a
    // window go must keep its own Ref from before.
    Ref<SceneObject> Window() const { return menu->rateUsUIViewSceneObject; }
    static bool Visible(const Ref<SceneObject>& window) {
        const auto renderers = window->GetComponentsInChildren<Renderer>(true);
        return std::ranges::any_of(renderers, [](const Ref<Renderer>& r) { return r->Enabled(); });
    }
    // Gives a null Ref while no gate is open, so callers test it before use.
    static Ref<ParentalGate::ParentalGateControllerUni> Gate() {
        const Ref<SceneObject> window = ParentalGate::ParentalGate::GateService().view;
        return window ? window->GetComponent<ParentalGate::ParentalGateControllerUni>()
                      : Ref<ParentalGate::ParentalGateControllerUni>();
    }
    void Press(std::string_view name) const {
        const Ref<Transform> button = Window()->transform->Find(name);
        // A failed ASSERT leaves only this helper, not the test that called it, so the name is
        // printed to show which press went missing.
        ASSERT_TRUE(button) << name;
        // As the multi-touch input does: the press, then the release over the button.
        button->sceneObject->SendMessage("OnMouseDownMT", Receiver::Optional);
        button->sceneObject->SendMessage("OnMouseUpAsButtonMT", Receiver::Optional);
        StepSeconds(0.5f);
    }

    Ref<RateAppMenuManager> menu;
    std::vector<bool> ended;
};

TEST_F(RateAppMenuTest, NoPromptIsTriedInTheDrawingGame) {
    Open("DrawingAbc");
    // Three games satisfy the rule, so the unforced refusal is due to the scene and not to too few
    // games.
    FinishGames();
    EXPECT_FALSE(menu->ShowMenu(false));
    EXPECT_FALSE(menu->ShowMenu(true));
    EXPECT_FALSE(FindObjectOfType<RateApp::RateAppUIView>());
    EXPECT_EQ(RateApp::RateAppEngine::Preferences().GameFinishedCount(), 3) << "the rule was not asked";
}

TEST_F(RateAppMenuTest, ByDefaultTheFirstWindowNeverShowsAndTheGateComesFirst) {
    Open("Map", 1024);
    ASSERT_TRUE(menu->ShowMenu(true));
    // This Ref is kept because the window goes away by itself below, and the Ref then tests false.
    const Ref<SceneObject> window = Window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(Visible(window));
    EXPECT_EQ(window->transform->Parent(), Camera::Main()->transform);
    Step();
    // The window grows with the camera, 1024 / 768 = 1.33 times in the plane, while its depth
    // scale stays 1.
    EXPECT_FLOAT_EQ(window->transform->LocalScale().x, 1024.0f / 768);
    EXPECT_FLOAT_EQ(window->transform->LocalScale().z, 1);
    StepSeconds(0.5f);
    EXPECT_FALSE(window) << "its rate button was pressed";
    ASSERT_TRUE(Gate()) << "the parental gate stands before the store";
    // Closing the gate without solving it ends the flow, so nothing may reach the store records
    // checked below.
    Gate()->SelectAnswer("Close");
    Step(2);
    EXPECT_EQ(ended, std::vector<bool>{false}) << "the skipped window's press counts as an answer";
    EXPECT_FALSE(menu->IsActive());
    EXPECT_TRUE(Services::Records::Read(Services::Records::kApps).empty()) << "no store without the gate";
}

TEST_F(RateAppMenuTest, TheRemoteSettingsSayForEachCallerWhetherTheFirstWindowShows) {
    struct Case {
        bool infoShowing, menuShowing, forced, visible;
    };
    // InfoShowing rules the forced call and MenuShowing the unforced one. With info on and menu
    // off the forced prompt is visible and the unforced one is not; swapping the settings swaps
    // the results.
    const Case cases[] = {
        {true, false, true, true}, {true, false, false, false}, {false, true, true, false}, {false, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("info {} menu {} forced {}", c.infoShowing, c.menuShowing, c.forced));
        RemoteSettings(c.infoShowing, c.menuShowing);
        Open();
        menu->Initialize();
        FinishGames();
        ASSERT_TRUE(menu->ShowMenu(c.forced));
        const Ref<SceneObject> window = Window();
        StepSeconds(1);
        // A hidden window presses its own button and is gone within the second, so a dead Ref has
        // to count as not visible. The check on the Ref also keeps Visible from being called on
        // it.
        EXPECT_EQ(window && Visible(window), c.visible);
        // Window, gate and flow are all ended here, or the next case would start with this one's
        // prompt still open.
        if (window) Destroy(window);
        if (Gate()) Gate()->SelectAnswer("Close");
        Step(2);
        RateApp::RateAppEngine::Close();
        Step();
    }
}

TEST_F(RateAppMenuTest, TheCloseCrossIsASkipAndAnAnswerIsNotAndEachPromptFindsItsOwnButtons) {
    RemoteSettings(true, true);
    Open();
    ASSERT_TRUE(menu->ShowMenu(true));
    Step();
    ASSERT_EQ(menu->rateAppCustomButtons.size(), 2u) << "yes and no";
    Press("CloseButton");
    EXPECT_EQ(ended, std::vector<bool>{true});
    EXPECT_TRUE(menu->rateAppCustomButtons.empty());

    ASSERT_TRUE(menu->ShowMenu(true));
    Step();
    ASSERT_EQ(menu->rateAppCustomButtons.size(), 2u);
    // Closing emptied the button list, so these two must come from the second window and not be
    // left over from the first.
    EXPECT_TRUE(menu->rateAppCustomButtons[0]->transform->IsChildOf(Window()->transform));
    Press("NoBUTTON_VAR");
    const Ref<ContactUs::ContactUsStandardUIView> contact = FindObjectOfType<ContactUs::ContactUsStandardUIView>();
    ASSERT_TRUE(contact) << "a sad answer offers to write to us";
    EXPECT_EQ(contact->menuType, "contact_now_rabbit");
    Step();
    EXPECT_EQ(contact->transform->Parent(), Camera::Main()->transform);
    EXPECT_FLOAT_EQ(contact->transform->LocalScale().z, 0.1f) << "the contact window lies flat";
    contact->closeButton->TriggerTouch();
    StepSeconds(0.5f);
    // The second entry is looked at only after the contact window has closed: the cross gave true,
    // the sad answer gives false.
    EXPECT_EQ(ended, (std::vector<bool>{true, false}));
}

TEST_F(RateAppMenuTest, TheServiceScenesHookCountsGamesAndHearsTheEndOfTheFlowOnce) {
    RemoteSettings(true, true);
    Open();
    // The hooks are callable members that startup code fills, so an unset one must stop the test
    // before it is called.
    ASSERT_TRUE(AppHooks::Get().ShowRateUs && AppHooks::Get().CountGame);
    const auto show = [] {
        // The callback can outlive this lambda, so the list is shared between the callback and the
        // returned pair.
        auto shared = std::make_shared<std::vector<bool>>();
        const bool shown = AppHooks::Get().ShowRateUs([shared](bool skipped) { shared->push_back(skipped); });
        return std::pair{shown, shared};
    };
    // One unfinished and two finished games make three, yet the prompt is refused: only finished
    // games count towards the rule. The third finished one opens it.
    AppHooks::Get().CountGame(false);
    FinishGames(2);
    EXPECT_FALSE(show().first) << "two games are too few";
    FinishGames(1);
    const auto [shown, heard] = show();
    ASSERT_TRUE(shown);
    Step();
    Press("CloseButton");
    EXPECT_EQ(*heard, std::vector<bool>{true});
    RateApp::RateAppEngine::Close();
    EXPECT_EQ(heard->size(), 1u) << "a later end is not this prompt's";
    EXPECT_EQ(RateApp::RateAppEngine::Preferences().GameNotFinishedCount(), 1);
}

}  // namespace
}  // namespace Zelk::Quorvane
