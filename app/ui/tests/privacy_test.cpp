/*
 * Checks the terms window from the stored preference that lets it open, through its countdown,
 * links and agreeing, to the scene hook that shows it, and then the separate tracking window. The
 * fixture installs the window's template and loads a scene with a camera; the tests then advance
 * frames with Step and mostly call touch handlers directly. Showing the window writes the
 * preference at once, so its presence or absence also tells whether the window was ever opened.
 * Scene loads and freshly made objects are given at least one frame before their results are read.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/privacy/attribution_scene.h"
#include "app/ui/privacy/privacy_banner.h"
#include "app/ui/tests/parents_screens_test.h"
#include "engine/assets/preferences.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/text/text_label.h"
#include "toolkit/engine/ui/round_rect.h"
#include "toolkit/legacy/input/scroll_widget.h"

namespace Zelk::Quorvane {
namespace {

// A literal copy of the key. If the banner stored its state under another name, installations
// holding the old one would be asked again, and the checks for "False" here would fail.
constexpr std::string_view kShown = "QuorvaneGlobal/PrivacyBanner/privacyBannerShowStatus";
constexpr const char* kTermsEvent = "app_goo_pu_terms";

// Installs the menu settings before asking for the banner, because ShowMenu needs the template to
// build the window. The camera scene matters too: the link test converts world points through
// Camera::Main().
class PrivacyBannerTest : public ParentsScreensTest {
protected:
    PrivacyBannerTest() {
        auto settings = std::make_shared<QuorvaneMenuSettings>();
        settings->PrivacyBannerSceneObject = Resources::LoadTemplate("UI/PrivacyBanner");
        QuorvaneMenuManager::SetMenuSettings(settings);
        LoadCameraScene();
        banner = QuorvaneMenuManager::PrivacyBanner();
    }

    // Gives an empty Ref while the banner has no state module, so it may be called before anything
    // is shown. A test that looks at the window after closing must take the Ref beforehand.
    Ref<SceneObject> Window() const {
        return banner->stateBehaviourModule ? banner->stateBehaviourModule->menuInstance : Ref<SceneObject>();
    }

    Ref<PrivacyBannerMenuBehaviour> banner;
};

TEST_F(PrivacyBannerTest, OnlyNothingOrTheExactTextTrueMakesItAvailable) {
    const struct {
        std::optional<std::string> stored;
        bool available;
    } cases[] = {{std::nullopt, true}, {"True", true}, {"true", false}, {"False", false}, {"", false}};
    for (const auto& each : cases) {
        // Clears what the previous case stored; otherwise a case with nothing stored would read
        // its neighbour's text.
        Preferences::DeleteKey(kShown);
        if (each.stored) Preferences::SetString(kShown, *each.stored);
        // Sets the opposite of the expected answer first, so a pass means the stored text decides.
        // For "true" in lower case it asks for true and still expects false.
        banner->SetNeedToShowWindow(!each.available);
        EXPECT_EQ(banner->NeedToShowWindow(), each.available) << each.stored.value_or("<nothing>");
    }
}

TEST_F(PrivacyBannerTest, ShowingStoresItAsShownAtOnceAndAgreeingClosesItForGood) {
    int closed = 0;
    banner->WindowClosed.Add(Owner::RunLong(), [&](MenuBehaviour&) { ++closed; });
    ASSERT_TRUE(banner->NeedToShowWindow());
    banner->ShowMenu();
    // The preference turns to "False" on opening, not on agreeing, so a window that is opened and
    // never answered counts as shown as well.
    EXPECT_FALSE(banner->NeedToShowWindow()) << "even while the window is open";
    EXPECT_EQ(Preferences::GetString(kShown), "False");
    EXPECT_TRUE(banner->IsActive());
    const Ref<SceneObject> window = Window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->transform->Parent()) << "at the scene's root";
    Step();

    const Ref<PrivacyBannerButtonBehaviour> agree = window->GetComponentInChildren<PrivacyBannerButtonBehaviour>();
    ASSERT_TRUE(agree);
    // Sends the press and release by name, so no hit test or touch position is involved. The press
    // enlarges the button to 1.1 and the release puts it back to 1 before closing.
    agree->sceneObject->SendMessage("OnMouseDownMT");
    EXPECT_FLOAT_EQ(agree->transform->LocalScale().x, 1.1f);
    agree->sceneObject->SendMessage("OnMouseUpAsButtonMT");
    EXPECT_FLOAT_EQ(agree->transform->LocalScale().x, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(banner->IsActive());
    EXPECT_FALSE(banner->Initialized) << "cleaned up";
    // The banner cleans itself up within the release, but the window object is only expected to be
    // gone after another frame.
    Step();
    EXPECT_FALSE(window) << "the window is gone";

    const std::vector<Sent> terms = Events(kTermsEvent);
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_EQ(terms[0].Text("action"), "open");
    EXPECT_EQ(terms[1].Text("action"), "agree");
    // A Ref tests false once its object is destroyed yet can still be followed, so a late message
    // still reaches the old button. The close count must stay at 1.
    agree->sceneObject->SendMessage("OnMouseUpAsButtonMT");
    EXPECT_EQ(closed, 1) << "a husk's button no longer closes anything";
}

TEST_F(PrivacyBannerTest, TheAgreeButtonCountsDownFromThreeAndThenTurnsGreen) {
    banner->ShowMenu();
    const Ref<SceneObject> window = Window();
    const Ref<PrivacyButtonActivator> activator = window->GetComponentInChildren<PrivacyButtonActivator>();
    ASSERT_TRUE(activator);
    Step();
    const Ref<TextLabel> timer = activator->timerText;
    std::vector<std::string> shown;
    // Runs for at most 240 frames, four seconds at 60 a second, so a button that never turns green
    // fails the test instead of hanging it. A text is kept only when it differs from the last one:
    // "(3)" standing for many frames adds one entry.
    for (int frame = 0; frame < 60 * 4 && !activator->privacyButton->isActive; ++frame) {
        if (shown.empty() || shown.back() != timer->text) shown.push_back(timer->text);
        Step();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"(3)", "(2)", "(1)"}));
    // Reads the clock itself, not the time since ShowMenu. Frames added before the window opens
    // would eat into the 0.1 second tolerance, about six frames.
    EXPECT_NEAR(Time::Now(), 3, 0.1f);
    EXPECT_TRUE(activator->privacyButton->isActive);
    EXPECT_FALSE(timer->sceneObject->ActiveSelf());
    EXPECT_EQ(activator->check->transform->LocalPosition(), Vector3::Zero());
    EXPECT_EQ(activator->buttonMesh->roundRect.gradientColor0, activator->activateGradientUpColor);
    EXPECT_EQ(activator->buttonMesh->roundRect.gradientColor1, activator->activateGradientDownColor);
    EXPECT_EQ(activator->buttonMesh->roundRect.borderColor, activator->activateBorderColor);
}

TEST_F(PrivacyBannerTest, WithADelayOfOneOrLessTheButtonIsGreenAtOnceWithoutCounting) {
    // Makes the window directly instead of through the banner, so the delay can be changed before
    // the first frame starts the countdown. The marker text shows whether the timer label was ever
    // written.
    const Ref<SceneObject> copy = Instantiate(Resources::LoadTemplate("UI/PrivacyBanner"));
    const Ref<PrivacyButtonActivator> activator = copy->GetComponentInChildren<PrivacyButtonActivator>();
    activator->delayActivate = 1;
    activator->timerText->text = "untouched";
    Step();
    EXPECT_TRUE(activator->privacyButton->isActive);
    EXPECT_EQ(activator->timerText->text, "untouched");
}

TEST_F(PrivacyBannerTest, ATapOnALinkOfTheTextOpensItsAddressAndATapBesideItNothing) {
    banner->ShowMenu();
    Step(2);
    const Ref<PrivacyBannerLinkedText> text = Window()->GetComponentInChildren<PrivacyBannerLinkedText>();
    ASSERT_TRUE(text);
    const Bounds bounds = text->textComponent->WorldBounds();
    const Ref<Camera> camera = Camera::Main();
    // Sweep a row of points across the text: some fall on a link, and none elsewhere opens anything.
    int opened = 0;
    for (float y = bounds.Min().y; y <= bounds.Max().y; y += 10) {
        for (float x = bounds.Min().x; x <= bounds.Max().x; x += 20) {
            const Vector3 screen = camera->WorldToScreenPoint({x, y, bounds.center.z});
            // ClickAt takes screen points, hence the conversion from the text's world bounds. Each
            // hit adds one, so comparing the total with the opened links below shows that a hit
            // opens exactly one address and a miss none.
            opened += text->ClickAt({screen.x, screen.y});
        }
    }
    EXPECT_GT(opened, 0);
    const std::vector<std::string> links = OpenedLinks();
    ASSERT_EQ(links.size(), static_cast<std::size_t>(opened));
    for (const std::string& link : links) EXPECT_TRUE(link.starts_with("https://")) << link;
    EXPECT_TRUE(Logged("Link clicked : https://"));
    const Vector3 outside = camera->WorldToScreenPoint({bounds.Max().x + 200, bounds.Max().y + 200, 0});
    EXPECT_FALSE(text->ClickAt({outside.x, outside.y}));
}

TEST_F(PrivacyBannerTest, TheOpenerWaitsForTheProjectSwitchAndOpensOnceOnTheHub) {
    // Must come before the scene loads below, since the opener acts on scenes loaded after it. A
    // missing key then proves that no window was shown.
    PrivacyBannerOpener::Initialize();
    App::QuorvaneSettings().modulesSettings.PrivacyBanner = QuorvaneModulesStatus::Disabled;
    LoadCameraScene("SelectionScene");
    EXPECT_FALSE(Preferences::HasKey(kShown)) << "switched off in the project";

    App::QuorvaneSettings().modulesSettings.PrivacyBanner = QuorvaneModulesStatus::Enabled;
    LoadCameraScene("Pairs");
    EXPECT_FALSE(Preferences::HasKey(kShown)) << "not over a game";
    LoadCameraScene("SelectionScene");
    EXPECT_EQ(Preferences::GetString(kShown), "False");
    const Ref<PrivacyBannerMenuBehaviour> shown = QuorvaneMenuManager::PrivacyBanner();
    EXPECT_TRUE(shown->IsActive());
    EXPECT_EQ(Events(kTermsEvent).size(), 1u);
    LoadCameraScene("QuorvaneMap");
    EXPECT_EQ(Events(kTermsEvent).size(), 1u) << "once an installation";
}

// Leaves the remote switch at its default. The older banner reports under an event name of its
// own, so counting the newer banner's events would not notice it opening.
TEST_F(PrivacyBannerTest, TheOlderBannerHoldsTheScrollOnlyWhileTheRemoteSwitchIsOnAndNotPassed) {
    const Ref<SceneObject> scene = Spawn(R"({"name": "Scene", "components": [{"type": "HScrollProxyWidget"}]})");
    const Ref<ShowPrivacyBanner> older = scene->AddComponent<ShowPrivacyBanner>();
    older->privacyBanner = Resources::LoadTemplate("UI/PrivacyBanner");
    older->ScrollObject = scene->GetComponent<ToolKit::HScrollProxyWidget>();
    Step(2);
    EXPECT_TRUE(older->ScrollObject->Enabled()) << "the remote switch is off by default";
    EXPECT_FALSE(FindObjectOfType<PrivacyBannerButtonBehaviour>()) << "and no window is made";
    EXPECT_TRUE(Events("vexa_goo_pu_terms").empty());
}

// The scene that stands before the one it hands on to passes straight on here, where the system asks nothing.
TEST_F(PrivacyBannerTest, TheTrackingSceneLoadsTheNextSceneAtOnceAndStoresNothing) {
    // Only where the scene hands on to matters here, not the hub itself.
    Resources::Provide("Scenes/SelectionScene.scene", R"({"objects": []})");
    Scenes::Load("SelectionConsent");
    Step();
    // Read between the two steps: after the first frame the tracking scene is active but has not
    // yet handed on. The scene that follows must be the next in the list, so its index is one
    // higher.
    const int index = Scenes::Active().index;
    ASSERT_EQ(Scenes::Active().name, "SelectionConsent");
    Step(3);
    EXPECT_EQ(Scenes::Active().index, index + 1);
    EXPECT_EQ(Scenes::Active().name, "SelectionScene") << "the hub follows it in the list";
    EXPECT_FALSE(Preferences::HasKey("QuorvaneGlobals/ATT/CustomWindowShowSatus"));
}

TEST_F(PrivacyBannerTest, TheTrackingWindowContinuesOnceFromItsButtonOrItsVeil) {
    Resources::Provide("Scenes/SelectionScene.scene", R"({"objects": []})");
    // Loads the scene afresh for each pass, because the first tap closes the window and spends the
    // control that was tapped.
    for (const bool byVeil : {false, true}) {
        Scenes::Load("SelectionConsent");
        Step();
        const Ref<CustomAttributionWindowBehaviour> window = FindObjectOfType<CustomAttributionWindowBehaviour>();
        ASSERT_TRUE(window);
        // Keep the scene: only the window is looked at here.
        FindObjectOfType<AttributionSceneBootstrap>()->SetEnabled(false);
        int approved = 0;
        window->Approved.Add(Owner::RunLong(), [&](CustomAttributionWindowBehaviour&) { ++approved; });
        window->ShowMenu({.Enabled = true, .DescriptionVariant = 0});
        EXPECT_TRUE(window->menuSceneObject->ActiveSelf());
        EXPECT_FALSE(window->titleText->text.empty());
        EXPECT_FALSE(window->descriptionText->text.empty());
        EXPECT_EQ(window->sceneCamera->backgroundColor, window->color);
        // The two controls have different types, so one is cast to the shared base to give the
        // conditional a common type.
        Behaviour& tapped = byVeil ? static_cast<Behaviour&>(*window->faderBehaviour) : *window->touchBehaviour;
        tapped.OnPointerUpAsButton();
        EXPECT_EQ(approved, 1);
        EXPECT_FALSE(window->menuSceneObject->ActiveSelf());
        // Switching off the tapped control's collider keeps a second touch from reaching it and
        // approving twice.
        EXPECT_FALSE(tapped.GetComponent<BoxCollider2D>()->Enabled()) << "works once";
    }
}

}  // namespace
}  // namespace Zelk::Quorvane
