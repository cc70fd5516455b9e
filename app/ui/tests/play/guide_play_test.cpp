#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "app/core/app.h"
#include "app/core/settings/globals_manager.h"
#include "app/maps/character/user_character.h"
#include "app/maps/shared/hand_helper.h"
#include "app/ui/guide/manual.h"
#include "app/ui/settings/language_switcher.h"
#include "app/ui/settings/settings_buttons.h"
#include "app/ui/settings/settings_menu.h"
#include "app/ui/testing/extended_testing.h"
#include "app/ui/tests/play/parents_gate.h"
#include "engine/audio/audio_output.h"
#include "engine/input/feed.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/services/local/records.h"
#include "engine/text/localization.h"
#include "engine/text/text_label.h"
#include "toolkit/menus/exit_form/exit_form.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane {
namespace {

using ParentsPlay = PlayTest;

// A parent opens the settings behind the gate and then the guide, which plays its slides by itself to the last one;
// the button that then appears closes it, wherever on it the finger lands, and the settings are there again.
TEST_F(ParentsPlay, TheGuidePlaysToItsLastSlideAndItsButtonClosesIt) {
    Drive::Start({.language = "ru"});
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("TutorialButton");
    const Ref<ManualController> guide = FindObjectOfType<ManualController>();
    ASSERT_TRUE(guide);
    std::vector<std::string> slides;
    Drive::Await(
        "the guide's last slide",
        [&] {
            if (slides.empty() || slides.back() != guide->currentSlideName) slides.push_back(guide->currentSlideName);
            return guide->currentSlideName == "parents";
        },
        90);
    EXPECT_EQ(slides, (std::vector<std::string>{"abc", "triple", "letters", "phonics", "reading", "1000+", "parents"}));
    Drive::Wait(1.5f);
    // A finger on the tick's lower rim, not at its middle: the whole of what is seen answers.
    const Bounds tick = guide->lastSlideButton->transform->GetChild(0)->GetComponent<Renderer>()->WorldBounds();
    Fingers::Tap(Fingers::ScreenPoint(Vector3{tick.center.x, tick.Min().y + tick.Size().y * 0.2f, tick.center.z}));
    Drive::Await("the guide to go", [&] { return !guide; }, 3);
    EXPECT_TRUE(Drive::AwaitObject("TutorialButton")) << "the settings are there again";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// A parent who switches the language to English in the settings and opens the guide from them hears it in English:
// the asset cache turns to the new language only as the settings close, and the guide looked for its English voice
// among the Spanish sounds, found none and stayed silent.
TEST_F(ParentsPlay, TheGuideOpenedRightAfterASwitchToEnglishSpeaksEnglish) {
    Drive::Start({.language = "es"});
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("LanguageButton");
    Drive::Wait(1);
    Drive::Tap("Languages/Column/English");
    Drive::Wait(1);
    ASSERT_EQ(QuorvaneGlobalsManager::GetCurrentLaunguage(), TolvaneAppUILang::en);
    Engine::SoundHistory::Keep(true);
    Drive::Tap("TutorialButton");
    Drive::Await("the guide's first words", [] { return Engine::SoundHistory::Count("guide_abc") > 0; }, 10);
    Drive::Wait(1);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true) << "nothing of the guide missing";
}

// A parent who taps on through the guide without waiting sees each slide with the logo gone, rather than under the
// logo's board: in English, where the guide opens as after its film, and in Russian, which has no film.
class GuideTappedThrough : public PlayTest, public testing::WithParamInterface<const char*> {};

TEST_P(GuideTappedThrough, EachSlideShowsWithTheLogoGone) {
    Drive::Start({.language = GetParam()});
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("TutorialButton");
    const Ref<ManualController> guide = FindObjectOfType<ManualController>();
    ASSERT_TRUE(guide && guide->logoSceneObject && guide->nextButton);
    const auto logo = [&] { return guide->logoSceneObject->transform->LocalScale().x; };
    Drive::Await("the logo", [&] { return logo() > 0.9f; }, 10);
    for (int tap = 1; tap <= 5; ++tap) {
        Drive::Tap(guide->nextButton->sceneObject);
        Drive::Wait(2.5f);
        EXPECT_LT(logo(), 0.01f) << "after tap " << tap << ", on the slide " << guide->currentSlideName;
    }
    EXPECT_EQ(guide->currentSlideName, "1000+");
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Languages, GuideTappedThrough, testing::Values("en", "ru"));

// Closed without a change of language, the settings leave nothing behind: their language column, tucked behind the
// panel while closed, goes down with the panel rather than staying over the map.
TEST_F(ParentsPlay, ClosingTheSettingsTakesTheirLanguageColumnAway) {
    Drive::Start();
    ParentsGate::OpenSettingsFromTheMap();
    const Ref<LanguageSwitcherWindowBehaviour> languages = FindObjectOfType<LanguageSwitcherWindowBehaviour>();
    ASSERT_TRUE(languages && languages->LanguageSwitcherBody);
    const Ref<Transform> column = languages->LanguageSwitcherBody->transform;
    EXPECT_NEAR(column->WorldScale().x / languages->transform->Parent()->WorldScale().x, 1, 0.01) << "shown";
    Drive::Tap(FindObjectOfType<SettingsMenuExitButton>()->sceneObject);
    Drive::Wait(1.5f);
    EXPECT_FALSE(languages->isOpened());
    EXPECT_LT(std::abs(column->WorldScale().x), 0.01f) << "gone with the panel";
    Drive::Tap("SettingsButton");
    ParentsGate::Solve();
    Drive::Wait(1.5f);
    EXPECT_NEAR(column->WorldScale().x / languages->transform->Parent()->WorldScale().x, 1, 0.01) << "back with it";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

/// The box round what an object and its children draw, on the screen.
Rect OnScreen(const Ref<SceneObject>& object) {
    Bounds box;
    bool first = true;
    for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>()) {
        if (first) box = renderer->WorldBounds();
        box.Encapsulate(renderer->WorldBounds());
        first = false;
    }
    const Vector2 low = Fingers::ScreenPoint(box.Min());
    const Vector2 high = Fingers::ScreenPoint(box.Max());
    return Rect::MinMax(low.x, low.y, high.x, high.y);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.width > 1 && b.width > 1 && a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

// The bubbles of the open settings are seen rising over the dimmed scene, rather than being born where the board
// hides them at once.
TEST_F(ParentsPlay, TheSettingsBubblesAreSeenRising) {
    Drive::Start();
    ParentsGate::OpenSettingsFromTheMap();
    const Ref<ParticleSystem> bubbles =
        Drive::AwaitObject("SettingsMenu(Clone)/Panel/BUBBLES")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(bubbles);
    Drive::Wait(2);
    const Rect board = OnScreen(Drive::AwaitObject("SettingsMenu(Clone)/Panel/Body/Board"));
    const Rect screen{0, 0, static_cast<float>(Screen::Size().x), static_cast<float>(Screen::Size().y)};
    int alive = 0;
    int seen = 0;
    for (int look = 0; look < 40; ++look) {
        for (const ParticleSystem::Particle& bubble : bubbles->Particles()) {
            const Vector2 at = Fingers::ScreenPoint(bubble.position);
            ++alive;
            if (screen.Contains({at.x, at.y, 0}) && !board.Contains({at.x, at.y, 0})) ++seen;
        }
        Drive::Wait(0.1f);
    }
    ASSERT_GT(alive, 0) << "no bubbles";
    EXPECT_GT(seen, alive / 5) << seen << " of " << alive << " bubbles seen";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// Over the island map the settings panel stands whole on the screen, on a wide screen and a narrow one, and the map's
// buttons and star counter step aside, so that the panel's close button stands alone in its corner; once the panel
// closes they come back and the map answers touches again.
class SettingsOverTheMap : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(SettingsOverTheMap, ThePanelStandsWholeAndAlone) {
    Drive::Start({.size = GetParam()});
    ParentsGate::OpenSettingsFromTheMap();
    const Ref<SettingsMenuManager> settings = FindObjectOfType<SettingsMenuManager>();
    ASSERT_TRUE(settings && settings->settingsMenuSceneObject);
    const Rect panel = OnScreen(Drive::AwaitObject("SettingsMenu(Clone)/Panel/Body"));
    EXPECT_GE(panel.y, 0);
    EXPECT_LE(panel.YMax(), Screen::Size().y);
    EXPECT_GE(panel.x, 0);
    EXPECT_LE(panel.XMax(), Screen::Size().x);
    const Rect close = OnScreen(FindObjectOfType<SettingsMenuExitButton>()->sceneObject);
    for (const char* path : {"ExitButton/Home", "starCounterHolder/StarCounter", "SettingsButton"}) {
        EXPECT_FALSE(Overlap(close, OnScreen(Drive::AwaitObject(path)))) << path;
        EXPECT_FALSE(Overlap(panel, OnScreen(Drive::AwaitObject(path)))) << path;
    }
    // The reading choice takes the panel's place, in the middle where the panel stood.
    Drive::Tap("ReadingModeButton");
    Drive::Wait(1.5f);
    const Rect choice = OnScreen(Drive::AwaitObject("SELECT_MODE_MENU/Card"));
    EXPECT_NEAR(choice.Center().y, panel.Center().y, 0.05f * Screen::Size().y);
    EXPECT_NEAR(choice.Center().x, panel.Center().x, 0.05f * Screen::Size().x);
    Drive::Tap(FindObjectOfType<SettingsMenuExitButton>()->sceneObject);
    Drive::Wait(1);
    Drive::Tap(FindObjectOfType<SettingsMenuExitButton>()->sceneObject);
    Drive::Wait(1.5f);
    EXPECT_GT(OnScreen(Drive::AwaitObject("ExitButton/Home")).width, 50) << "the map's buttons are back";
    Drive::Tap("SettingsButton");
    EXPECT_TRUE(Drive::AwaitObject("questionBanner", 3)) << "and answer";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SettingsOverTheMap,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

// In a tall screen the settings panel is made smaller to fit, so that it and its language column, open beside it,
// are seen whole; in a landscape one it keeps its size, as on a portrait display, whose picture stands between bars.
class SettingsInAWindow : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(SettingsInAWindow, ThePanelAndItsLanguageColumnAreSeenWhole) {
    Drive::Start({.size = GetParam()});
    ParentsGate::OpenSettingsFromTheMap();
    const auto across = [](const Rect& drawn) { return fmt::format("{:.0f} to {:.0f}", drawn.x, drawn.XMax()); };
    const Ref<SceneObject> panel = Drive::AwaitObject("SettingsMenu(Clone)/Panel");
    const float scale = panel->transform->LocalScale().x;
    EXPECT_EQ(scale == 1, Screen::Size().x > Screen::Size().y) << scale;
    Drive::Tap("LanguageButton");
    Drive::Wait(1.5f);
    for (const char* path : {"SettingsMenu(Clone)/Panel/Body/Board", "SettingsMenu(Clone)/Panel/Languages/Column"}) {
        const Rect drawn = OnScreen(Drive::AwaitObject(path));
        EXPECT_GE(drawn.x, 0) << path << ": " << across(drawn);
        EXPECT_LE(drawn.XMax(), Screen::Size().x) << path << ": " << across(drawn);
    }
    EXPECT_TRUE(Fingers::CanReach(Drive::AwaitObject("Languages/Column/Spanish")));
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SettingsInAWindow,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{768, 1024},
                                         Vector2Int{720, 1280}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

// The windows that the settings' star opens, here the share window after the store, are made smaller to fit a tall
// screen, so that their words and close button are seen whole; in a landscape one, as on a portrait display, whose
// picture stands between bars, they keep their size.
class ParentsWindowInAWindow : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(ParentsWindowInAWindow, IsSeenWhole) {
    Drive::Start({.size = GetParam()});
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("RateButton");
    ParentsGate::Solve();
    const Ref<SceneObject> share = Drive::AwaitObject("ShareView(Clone)", 10);
    ASSERT_TRUE(share);
    Drive::Wait(1);
    const auto across = [](const Rect& drawn) { return fmt::format("{:.0f} to {:.0f}", drawn.x, drawn.XMax()); };
    for (const char* part : {"Panel", "Question", "CloseButton"}) {
        const Rect drawn = OnScreen(share->transform->Find(part)->sceneObject);
        EXPECT_GE(drawn.x, 0) << part << ": " << across(drawn);
        EXPECT_LE(drawn.XMax(), Screen::Size().x) << part << ": " << across(drawn);
    }
    const Rect panel = OnScreen(share->transform->Find("Panel")->sceneObject);
    EXPECT_GT(panel.width, Screen::Size().x * (Screen::Size().x > Screen::Size().y ? 0.4f : 0.7f)) << across(panel);
    EXPECT_TRUE(Fingers::CanReach(share->transform->Find("CloseButton")->sceneObject));
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ParentsWindowInAWindow,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{768, 1024},
                                         Vector2Int{720, 1280}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

// With the child's bear in the guide's corner, the guide's next button stays clear of it and takes the parent's tap,
// on a narrow screen as on a wide one.
class GuideCorner : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(GuideCorner, TheBearLeavesTheNextButtonFree) {
    Drive::Start({.size = GetParam()});
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("TutorialButton");
    const Ref<ManualController> guide = FindObjectOfType<ManualController>();
    ASSERT_TRUE(guide && guide->nextButton);
    const Ref<SceneObject> bearsBody = Drive::AwaitObject("UserCharacter(Clone)/Body", 30);
    Drive::Await("the bear in its corner", [&] { return OnScreen(bearsBody).y >= 0; }, 30);
    Drive::Wait(1);
    const Rect bear = OnScreen(bearsBody);
    const Rect next = OnScreen(guide->nextButton->sceneObject);
    EXPECT_FALSE(Overlap(bear, next));
    EXPECT_LE(bear.XMax(), Screen::Size().x + 1) << "in its corner";
    EXPECT_TRUE(Fingers::CanReach(guide->nextButton->sceneObject));
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GuideCorner,
                         testing::Values(Vector2Int{800, 600}, Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                         Vector2Int{2340, 1080}, Vector2Int{768, 1024}, Vector2Int{720, 1280}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

// In a tall window the guide's widest parts, the logo with its words and the first slide's three cards, are made
// smaller to fit across it rather than cut at its sides.
class GuideInATallWindow : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(GuideInATallWindow, ShowsItsWidestPartsWhole) {
    Drive::Start({.size = GetParam()});
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("TutorialButton");
    const Ref<ManualController> guide = FindObjectOfType<ManualController>();
    ASSERT_TRUE(guide && guide->logoSceneObject);
    const auto across = [](const Rect& drawn) { return fmt::format("{:.0f} to {:.0f}", drawn.x, drawn.XMax()); };
    Drive::Await("the logo", [&] { return guide->logoSceneObject->transform->LocalScale().x > 0.99f; }, 10);
    Drive::Wait(0.5f);
    const Rect logo = OnScreen(guide->logoSceneObject);
    EXPECT_GE(logo.x, 0) << across(logo);
    EXPECT_LE(logo.XMax(), Screen::Size().x) << across(logo);
    Drive::Await("the first slide", [&] { return guide->currentSlideName == "triple"; }, 30);
    Drive::Wait(2.5f);
    const Rect slide = OnScreen(guide->transform->Find("Slides/Slide1")->sceneObject);
    EXPECT_GE(slide.x, 0) << across(slide);
    EXPECT_LE(slide.XMax(), Screen::Size().x) << across(slide);
    EXPECT_GT(slide.width, Screen::Size().x * 0.8f) << "no smaller than it need be: " << across(slide);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GuideInATallWindow, testing::Values(Vector2Int{768, 1024}, Vector2Int{720, 1280}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

// On a theme map the theme's house, and the overlay's Back under it, stand in the corner where the settings show their
// close button. While the settings are up both step aside: a tap on the close button, where the parent sees it,
// closes them and stays on the map, and then the house is there again.
TEST_F(ParentsPlay, TheSettingsCloseButtonOnAThemeMapClosesThemRatherThanLeaving) {
    Drive::Start({.size = {1024, 768}});
    Drive::Open("AlphabetScene");
    Drive::Wait(2);
    const Ref<SceneObject> house = Drive::AwaitObject("Interface/Back");
    const Ref<SceneObject> back = Drive::AwaitObject("AppUIOverlay(Clone)/BackButton");
    ASSERT_TRUE(Fingers::CanReach(house)) << "the theme's house is there";
    Drive::Tap("Interface/Settings");
    ParentsGate::Solve();
    Drive::Wait(2);
    const Ref<SettingsMenuExitButton> close = FindObjectOfType<SettingsMenuExitButton>();
    ASSERT_TRUE(close && close->buttonBody);
    const Rect closeButton = OnScreen(close->buttonBody);
    EXPECT_FALSE(Overlap(OnScreen(back), closeButton)) << "the close button stands alone";
    EXPECT_FALSE(Overlap(OnScreen(house->transform->Find("Face")->sceneObject), closeButton)) << "of the house too";
    Fingers::Tap(Fingers::ScreenPoint(close->buttonBody->transform->Position()));
    Drive::Wait(2);
    EXPECT_EQ(Scenes::Active().name, "AlphabetScene");
    EXPECT_FALSE(FindObjectOfType<SettingsMenuManager>()->IsActive()) << "the settings closed";
    EXPECT_TRUE(Fingers::CanReach(house)) << "and the house is back";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// A tap beside the parents' gate closes it, as its cross does; a tap on the window itself, between the sum and the
// numbers or near its rim, is a grown-up's slip and leaves the sum to be answered. The window let such taps through to
// the dim backdrop behind it, which closed it, on every shape of screen.
class GateInAWindow : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(GateInAWindow, ATapOnTheWindowLeavesItOpenAndATapBesideItClosesIt) {
    Drive::Start({.size = GetParam()});
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(1);
    Drive::Tap("InfoButton");
    Drive::AwaitObject("questionBanner");
    const Ref<ToolKit::StandardMenus::ParentalGate::ParentalGateControllerUni> gate =
        FindObjectOfType<ToolKit::StandardMenus::ParentalGate::ParentalGateControllerUni>();
    ASSERT_TRUE(gate);
    Drive::Wait(0.5f);
    for (const Vector3 onTheWindow : {Vector3{0, 0, 0}, Vector3{-420, -330, 0}, Vector3{420, 220, 0}}) {
        Fingers::Tap(Fingers::ScreenPoint(gate->transform->LocalToWorld().MultiplyPoint(onTheWindow)));
        Drive::Wait(0.5f);
        ASSERT_TRUE(gate) << "a tap on the window at " << onTheWindow.x << ", " << onTheWindow.y;
    }
    Fingers::Tap(Vector2{10, 10});
    Drive::Wait(0.5f);
    EXPECT_FALSE(gate) << "a tap beside the window";
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GateInAWindow,
                         testing::Values(Vector2Int{1280, 720}, Vector2Int{1024, 768}, Vector2Int{720, 1280}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

/// Taps a point given in an object's own units.
void TapAt(const Ref<SceneObject>& object, Vector3 local) {
    Fingers::Tap(Fingers::ScreenPoint(object->transform->LocalToWorld().MultiplyPoint(local)));
    Drive::Wait(0.5f);
}

// A tap on the dim fader beside the settings closes the reading-mode card, then the settings, as their cross does; a
// tap on the panel, the card or the language column between their buttons leaves them as they are. The panels let such
// taps through to the fader behind them, so a parent who missed a button lost the settings.
TEST_F(ParentsPlay, ATapOnTheSettingsPanelsLeavesThemOpenAndATapBesideThemClosesThem) {
    Drive::Start();
    ParentsGate::OpenSettingsFromTheMap();
    const Ref<SettingsMenuManager> settings = FindObjectOfType<SettingsMenuManager>();
    ASSERT_TRUE(settings && settings->IsActive());
    const Ref<SceneObject> body = Drive::AwaitObject("Panel/Body");
    for (const Vector3 between : {Vector3{0, 115, 0}, Vector3{60, 0, 0}, Vector3{-470, -390, 0}}) {
        TapAt(body, between);
        ASSERT_TRUE(settings->IsActive()) << "a tap on the panel at " << between.x << ", " << between.y;
    }

    Drive::Tap("LanguageButton");
    Drive::Wait(1);
    TapAt(Drive::AwaitObject("Languages/Column"), {185, 115, 0});
    ASSERT_TRUE(settings->IsActive()) << "a tap on the language column beside its flags";
    EXPECT_EQ(QuorvaneGlobalsManager::GetCurrentLaunguage(), TolvaneAppUILang::en);
    Drive::Tap("LanguageButton");
    Drive::Wait(1);

    Drive::Tap("ReadingModeButton");
    Drive::Wait(1);
    ASSERT_EQ(settings->menuStatus, SettingsMenuStatus::ReadingMode);
    const Ref<SceneObject> card = Drive::AwaitObject("SELECT_MODE_MENU/Card");
    for (const Vector3 between : {Vector3{0, -200, 0}, Vector3{-420, -420, 0}}) {
        TapAt(card, between);
        ASSERT_EQ(settings->menuStatus, SettingsMenuStatus::ReadingMode)
            << "a tap on the card at " << between.x << ", " << between.y;
    }

    Fingers::Tap(Vector2{10, 10});
    Drive::Wait(1);
    EXPECT_EQ(settings->menuStatus, SettingsMenuStatus::Settings) << "a tap beside the card closes it";
    EXPECT_TRUE(settings->IsActive());
    Fingers::Tap(Vector2{10, 10});
    Drive::Wait(1);
    EXPECT_FALSE(settings->IsActive()) << "and then the settings";
    EXPECT_EQ(Scenes::Active().name, "QuorvaneMap");
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// A tap beside a parents' window that the settings' star opens, here the share window, closes it as its cross does; a
// tap on the window itself, beside its words and its button, leaves it open. The window let such taps through to the
// dim backdrop behind it, which closed it.
TEST_F(ParentsPlay, ATapOnTheShareWindowLeavesItOpenAndATapBesideItClosesIt) {
    Drive::Start();
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("RateButton");
    ParentsGate::Solve();
    const Ref<SceneObject> share = Drive::AwaitObject("ShareView(Clone)", 10);
    ASSERT_TRUE(share);
    Drive::Wait(1);
    const Ref<SceneObject> panel = share->transform->Find("Panel")->sceneObject;
    for (const Vector3 onTheWindow : {Vector3{-520, -320, 0}, Vector3{520, -320, 0}, Vector3{-520, 300, 0}}) {
        TapAt(panel, onTheWindow);
        ASSERT_TRUE(share) << "a tap on the window at " << onTheWindow.x << ", " << onTheWindow.y;
    }
    Fingers::Tap(Vector2{10, 10});
    Drive::Wait(1);
    EXPECT_FALSE(share) << "a tap beside the window";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// Every slide's title, in every language and on every shape of screen, stands clear of the sun in the guide's sky.
class GuideTitles : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, std::string>> {};

TEST_P(GuideTitles, KeepClearOfTheSun) {
    Drive::Start({.language = std::get<1>(GetParam()), .size = std::get<0>(GetParam())});
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("TutorialButton");
    Drive::Wait(1);
    const Ref<ManualController> guide = FindObjectOfType<ManualController>();
    ASSERT_TRUE(guide);
    const Ref<Transform> rays = guide->transform->FindDeep("Rays");
    ASSERT_TRUE(rays);
    const Rect sun = rays->GetComponent<Renderer>()->WorldBounds().ToRect();
    for (int slide = 1; slide <= 6; ++slide) {
        const Ref<Transform> title = guide->transform->Find(fmt::format("Slides/Slide{}/Title", slide));
        ASSERT_TRUE(title) << slide;
        title->GetComponent<Localize>()->Apply();
        const Ref<TextLabel> text = title->GetComponent<TextLabel>();
        const Rect drawn = text->WorldBounds().ToRect();
        EXPECT_GT(drawn.width, 100) << text->text;
        EXPECT_LT(drawn.XMax(), sun.x) << text->text;
    }
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GuideTitles,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values("en", "es", "ru")),
                         [](const testing::TestParamInfo<std::tuple<Vector2Int, std::string>>& info) {
                             const Vector2Int size = std::get<0>(info.param);
                             return fmt::format("{}x{}_{}", size.x, size.y, std::get<1>(info.param));
                         });

// The settings' site and support buttons, tapped as a parent taps them, open the maker's page and a support mail.
TEST_F(ParentsPlay, TheSiteAndSupportButtonsOpenTheirAddresses) {
    Drive::Start();
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("SiteButton");
    Drive::Wait(1);
    Drive::Tap("SupportButton");
    Drive::Wait(1);
    std::vector<std::string> opened;
    for (const Json& record : Services::Records::Read(Services::Records::kApps)) {
        if (const Json* link = record.Find("openUrl")) opened.push_back(link->AsString().substr(0, 7));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https:/", "mailto:"}));
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

/// A press and release of the back key, a frame each.
void PressBackKey() {
    InputFeed::KeyDown(Key::Escape);
    Drive::Wait(0.05f);
    InputFeed::KeyUp(Key::Escape);
    Drive::Wait(0.5f);
}

// The back key in the hub opens its exit form, but not while the settings are up: the form would open behind them.
TEST_F(ParentsPlay, TheBackKeyOpensNoExitFormBehindTheHubsSettings) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(1);
    Drive::Tap("InfoButton");
    ParentsGate::Solve();
    Drive::Wait(1.5f);
    ASSERT_TRUE(Drive::AwaitObject("TutorialButton"));
    PressBackKey();
    EXPECT_FALSE(FindObjectOfType<ToolKit::StandardMenus::ExitForm::ExitFormControllerUni>())
        << "none behind the settings";
    Drive::Tap(FindObjectOfType<SettingsMenuExitButton>()->sceneObject);
    Drive::Wait(1.5f);
    PressBackKey();
    EXPECT_TRUE(FindObjectOfType<ToolKit::StandardMenus::ExitForm::ExitFormControllerUni>())
        << "the hub's own, once they are gone";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// Over the alphabet theme and the game room, the back key closes the gate and leaves the settings as they are: the
// scene behind stays, as over the hub.
TEST_F(ParentsPlay, TheBackKeyLeavesNoThemeOrGameRoomBehindTheGateOrTheSettings) {
    Drive::Start();
    for (const auto& [card, scene] : {std::pair{"Alphabet", "AlphabetScene"}, std::pair{"GameRoom", "GameRoom"}}) {
        Drive::AwaitScene("SelectionScene");
        Drive::Wait(1);
        Drive::Tap(card);
        Drive::AwaitScene(scene);
        Drive::Wait(1.5f);
        Drive::Tap("Settings");
        Drive::AwaitObject("questionBanner");
        PressBackKey();
        Drive::Wait(1);
        EXPECT_EQ(Scenes::Active().name, scene) << "the gate's back key";
        EXPECT_FALSE(SceneObject::Find("questionBanner")) << scene;
        EXPECT_FALSE(SceneObject::Find("ExitForm(Clone)")) << "none after the gate of " << scene;
        Drive::Tap("Settings");
        ParentsGate::Solve();
        Drive::Wait(1.5f);
        ASSERT_TRUE(Drive::AwaitObject("TutorialButton"));
        PressBackKey();
        Drive::Wait(1);
        EXPECT_EQ(Scenes::Active().name, scene) << "the settings' back key";
        EXPECT_TRUE(SceneObject::Find("TutorialButton")) << scene;
        EXPECT_FALSE(SceneObject::Find("ExitForm(Clone)")) << "none behind the settings of " << scene;
        Drive::Tap(FindObjectOfType<SettingsMenuExitButton>()->sceneObject);
        Drive::Wait(1.5f);
        PressBackKey();
    }
    Drive::AwaitScene("SelectionScene");
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

/// The rectangle, across and up, that an object draws.
Rect DrawnArea(const Ref<SceneObject>& object) {
    constexpr float kMost = std::numeric_limits<float>::max();
    Vector2 low(kMost, kMost), high(-kMost, -kMost);
    for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>()) {
        const Bounds bounds = renderer->WorldBounds();
        low = Vector2::Min(low, Vector2(bounds.Min().x, bounds.Min().y));
        high = Vector2::Max(high, Vector2(bounds.Max().x, bounds.Max().y));
    }
    return Rect::MinMax(low.x, low.y, high.x, high.y);
}

// The parents' bear stands in the bottom right corner of the guide, and the forward arrow beside it, at every shape of
// screen: at 4:3 the arrow stood under the bear.
class GuideArrows : public PlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    /// Opens the guide from the map's settings on a screen of the test's shape, once its logo has gone.
    void OpenTheGuide() {
        Drive::Start({.size = GetParam()});
        ParentsGate::OpenSettingsFromTheMap();
        Drive::Tap("TutorialButton");
        guide = FindObjectOfType<ManualController>();
        ASSERT_TRUE(guide && guide->nextButton && guide->backButton && guide->lastSlideButton);
        Drive::Wait(4);
    }

    /// Where the parents' bear draws; nowhere without it.
    static Rect Bear() {
        const Ref<Games::MapMain::UserCharacterManagerController> character =
            Games::MapMain::UserCharacterManagerController::instance();
        return character && character->userCharacter ? DrawnArea(character->userCharacter->sceneObject) : Rect{};
    }

    Ref<ManualController> guide;
};

TEST_P(GuideArrows, TheBearCoversNoArrow) {
    ASSERT_NO_FATAL_FAILURE(OpenTheGuide());
    Drive::Tap(guide->nextButton->sceneObject);
    Drive::Wait(3);
    const Rect bear = Bear();
    ASSERT_GT(bear.width, 0) << "the bear";
    constexpr float kFingerRoom = 20;
    for (const Ref<ManualButton>& arrow : {guide->nextButton, guide->backButton}) {
        // With some room between them, so that a finger meant for the arrow does not land on the bear.
        EXPECT_FALSE(DrawnArea(arrow->sceneObject).Expanded(kFingerRoom).Overlaps(bear)) << arrow->sceneObject->name;
    }
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GuideArrows,
                         testing::Values(Vector2Int(1000, 800), Vector2Int(1024, 768), Vector2Int(1280, 720),
                                         Vector2Int(2340, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

// Where the guide's arrows stand in the corners, raised to clear the bear, the forward arrow on the logo's page stands
// beside the card of the logo's words, as it swells and shrinks in its idle: at 5:4 it stood over the card's end and
// hid a word of the Russian caption.
class GuideCorneredArrows : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(GuideCorneredArrows, LeaveTheLogosWordsClear) {
    Drive::Start({.language = "ru", .size = GetParam()});
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("TutorialButton");
    const Ref<ManualController> guide = FindObjectOfType<ManualController>();
    ASSERT_TRUE(guide && guide->logoSceneObject && guide->nextButton);
    Drive::Await("the logo", [&] { return guide->logoSceneObject->transform->LocalScale().x > 0.99f; }, 10);
    const Rect words = OnScreen(guide->logoSceneObject->transform->Find("Subtitle")->sceneObject);
    EXPECT_GE(words.x, 0) << "the card whole";
    for (int look = 0; look < 20 && guide->currentSlideName == "abc"; ++look) {
        const Rect next = OnScreen(guide->nextButton->sceneObject);
        EXPECT_FALSE(Overlap(words, next))
            << fmt::format("the card ends at {:.0f}, the arrow begins at {:.0f}", words.XMax(), next.x);
        Drive::Wait(0.1f);
    }
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GuideCorneredArrows, testing::Values(Vector2Int{1000, 800}, Vector2Int{1024, 768}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

// On the last slide the tick that closes the guide stands whole on the screen, clear of the caption and of the bear, as
// it swells and shrinks in its idle: on a wide screen, where the caption is set larger and lower, it stood under the
// caption's rim with its own lower rim cut off.
TEST_P(GuideArrows, TheLastSlidesTickStandsWholeAndClear) {
    ASSERT_NO_FATAL_FAILURE(OpenTheGuide());
    for (int tap = 0; tap < 6; ++tap) {
        Drive::Tap(guide->nextButton->sceneObject);
        Drive::Wait(2.5f);
    }
    ASSERT_EQ(guide->currentSlideName, "parents");
    const Ref<SceneObject> caption = guide->transform->Find("Slides/Slide6/Text")->sceneObject;
    const Rect bear = Bear();
    ASSERT_GT(bear.width, 0) << "the bear";
    const Rect screen{0, 0, static_cast<float>(Screen::Size().x), static_cast<float>(Screen::Size().y)};
    float largest = 0;
    for (int look = 0; look < 30; ++look) {
        const Rect tick = OnScreen(guide->lastSlideButton->sceneObject);
        largest = std::max(largest, tick.height);
        const std::string where =
            fmt::format("{:.0f},{:.0f} to {:.0f},{:.0f}", tick.x, tick.y, tick.XMax(), tick.YMax());
        EXPECT_TRUE(tick.x >= 0 && tick.y >= 0 && tick.XMax() <= screen.XMax() && tick.YMax() <= screen.YMax())
            << where;
        EXPECT_FALSE(Overlap(tick, OnScreen(caption))) << where;
        EXPECT_FALSE(DrawnArea(guide->lastSlideButton->sceneObject).Overlaps(bear)) << where;
        Drive::Wait(0.1f);
    }
    EXPECT_GT(largest, Screen::Size().y * 0.1f) << "seen, and as large as a finger needs";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

/// The depths, nearest and farthest, of what an object draws.
std::pair<float, float> DrawnDepths(const Ref<SceneObject>& object) {
    std::pair<float, float> depths{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>()) {
        const float z = renderer->transform->Position().z;
        depths = {std::min(depths.first, z), std::max(depths.second, z)};
    }
    return depths;
}

// The hub's hint hand goes on hinting while the exit form is up, but behind it: it must not seem to point at a choice.
TEST_F(ParentsPlay, TheHubsHintHandStaysBehindTheExitForm) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(1);
    PressBackKey();
    const auto form = FindObjectOfType<ToolKit::StandardMenus::ExitForm::ExitFormControllerUni>();
    ASSERT_TRUE(form);
    const auto hand = FindObjectOfType<Mechanisms::HandHelperBehaviour::HandHelperNewMaps>();
    ASSERT_TRUE(hand);
    Drive::Await("a hint", [&] { return hand->IsShow(); }, 12);
    EXPECT_LT(DrawnDepths(form->sceneObject).second, DrawnDepths(hand->sceneObject).first);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// Opened from the hub, whose settings stand nearer the camera than the map's, the guide still covers the whole panel;
// once it closes the panel is where it was.
TEST_F(ParentsPlay, TheGuideOpenedFromTheHubsSettingsCoversThem) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(1);
    Drive::Tap("InfoButton");
    ParentsGate::Solve();
    Drive::Wait(1.5f);
    const Ref<SettingsMenuManager> settings = FindObjectOfType<SettingsMenuManager>();
    ASSERT_TRUE(settings && settings->settingsMenuSceneObject);
    const float shownAt = settings->settingsMenuSceneObject->transform->Position().z;
    Drive::Tap("TutorialButton");
    Drive::Wait(1);
    const Ref<ManualController> guide = FindObjectOfType<ManualController>();
    ASSERT_TRUE(guide);
    EXPECT_LT(DrawnDepths(guide->sceneObject).second, DrawnDepths(settings->settingsMenuSceneObject).first);
    guide->ExitClick(0);
    Drive::Await("the guide to go", [&] { return !guide; }, 3);
    EXPECT_FLOAT_EQ(settings->settingsMenuSceneObject->transform->Position().z, shownAt);
    EXPECT_TRUE(Drive::AwaitObject("TutorialButton")) << "the settings are there again";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

/// The colour that most of the middle of an area on the screen shows (`margins` are the shares left out on each side),
/// and the share of that middle that stands well apart from it, as a name on its plate or a picture on its face.
std::pair<Color, float> OwnColourAndApart(const Texture& screen, const Rect& area, Vector2 margins) {
    std::map<std::tuple<int, int, int>, int> colours;
    std::vector<Color> middle;
    for (int y = static_cast<int>(area.y + area.height * margins.y); y < area.YMax() - area.height * margins.y; ++y) {
        for (int x = static_cast<int>(area.x + area.width * margins.x); x < area.XMax() - area.width * margins.x; ++x) {
            const Color pixel = screen.GetPixel(x, y);
            middle.push_back(pixel);
            ++colours[{std::lround(pixel.r * 20), std::lround(pixel.g * 20), std::lround(pixel.b * 20)}];
        }
    }
    if (middle.empty()) return {Color::Clear(), 0};
    const auto [key, count] = *std::ranges::max_element(colours, {}, [](const auto& entry) { return entry.second; });
    const Color own{std::get<0>(key) / 20.f, std::get<1>(key) / 20.f, std::get<2>(key) / 20.f, 1};
    const auto apart = std::ranges::count_if(middle, [&](const Color& pixel) {
        return std::abs(pixel.r - own.r) + std::abs(pixel.g - own.g) + std::abs(pixel.b - own.b) > 0.6f;
    });
    return {own, static_cast<float>(apart) / static_cast<float>(middle.size())};
}

// The reading-mode button shows what it is for in a language with reading modes and in one without, where it is
// disabled: its face turns the disabled grey and still shows its letters, and its name takes the plate's own grey
// and keeps a dark rim, so that it stays readable.
class ReadingModeName : public PlayTest, public testing::WithParamInterface<const char*> {};

TEST_P(ReadingModeName, StandsOutOnItsPlate) {
    Drive::Start({.language = GetParam()});
    ParentsGate::OpenSettingsFromTheMap();
    const Ref<SettingsReadingModeButton> button = FindObjectOfType<SettingsReadingModeButton>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->isEnabled, std::string_view(GetParam()) != "es");
    Rendering::SetDrawing(true);
    Drive::Step();
    const std::shared_ptr<Texture> screen = Rendering::CaptureScreen();
    Rendering::SetDrawing(false);
    const Rect plate = OnScreen(Drive::AwaitObject("ReadingModeButton/Look/Parts/Plate/PlateArt"));
    ASSERT_GT(plate.width, 40);
    const auto [plateColour, name] = OwnColourAndApart(*screen, plate, {0.15f, 0.25f});
    EXPECT_GT(name, 0.05f) << "the name on its plate";
    const Rect face = OnScreen(Drive::AwaitObject("ReadingModeButton/Look/Parts/READING_BUTTON"));
    ASSERT_GT(face.width, 40);
    const auto [faceColour, letters] = OwnColourAndApart(*screen, face, {0.25f, 0.25f});
    EXPECT_GT(letters, 0.05f) << "the letters on the button's face";
    if (!button->isEnabled) {
        EXPECT_NEAR(plateColour.r, button->disabledTextButton.r, 0.06f) << "the plate is the disabled grey";
        EXPECT_NEAR(faceColour.r, button->disabledColorButton.r, 0.06f) << "the face is the disabled grey";
    }
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

INSTANTIATE_TEST_SUITE_P(Languages, ReadingModeName, testing::Values("en", "es"));

// In a testing build the settings show a switch for the testing panel; its bubbles switch opens every game.
TEST_F(ParentsPlay, ATestingBuildOpensEveryGameFromTheTestingPanel) {
    Drive::Start();
    Drive::Await("the project settings", [] { return App::HasQuorvaneSettings(); }, 5);
    App::QuorvaneSettings().developmentSettings.ShowExtendedTesting = true;
    ASSERT_FALSE(App::QuorvaneSettings().developmentSettings.UnlockProgress);
    ParentsGate::OpenSettingsFromTheMap();
    Drive::Tap("TestingSwitch");
    Drive::Wait(0.8f);
    const Ref<SettingsExtendedTesting> testing = FindObjectOfType<SettingsExtendedTesting>();
    ASSERT_TRUE(testing && testing->IsShow);
    Ref<SettingsMenuToggleUniversal> bubbles;
    for (const Ref<SettingsMenuToggleUniversal>& toggle :
         testing->Back->GetComponentsInChildren<SettingsMenuToggleUniversal>()) {
        if (toggle->textLabel && toggle->textLabel->text == "ПУЗЫРИ") bubbles = toggle;
    }
    ASSERT_TRUE(bubbles);
    Drive::Tap(bubbles->sceneObject);
    Drive::Wait(0.5f);
    EXPECT_TRUE(App::QuorvaneSettings().developmentSettings.UnlockProgress);
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

}  // namespace
}  // namespace Zelk::Quorvane
