/*
 * Drives the onboarding tip on the island map and checks what the player and the saved preferences
 * are left with. OpenMap loads the map, puts the fader on the main camera and only then asks for
 * the menu, which is not made without that fader. A test then shows the tip, finds its parts by
 * object name and ends it by a tap or by HideMenu, stepping time where fades or scene loads must
 * run. State outside the menu is checked too: two preference flags, the map's lock and a static
 * arrow position.
 */
#include <gtest/gtest.h>

#include "app/core/navigation/menu_scene_parameters.h"
#include "app/maps/island/bootstrap.h"
#include "app/maps/island/map_manager.h"
#include "app/maps/tests/support/maps_test.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/onboarding/onboarding.h"
#include "engine/assets/preferences.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

using Games::MapMain::MainMapBootstrap;
namespace MainMapManager = Games::MapMain::MainMapManager;

// Both flags are stored as the strings "True" and "False". Showing the map tip sets both to
// "True", skipping it sets both to "False", and a tap through the hole leaves them at "True".
constexpr std::string_view kGameRoomFlag = "QuorvaneGlobal/Onboarding/GameRoomNeedToShow";
constexpr std::string_view kWinMenuFlag = "QuorvaneGlobal/Onboarding/YouWinNeedToShow";

class OnboardingTest : public Testing::MapsTest {
protected:
    /// The island map, with the tips' fader set up on its camera as a scene that shows them has it.
    Ref<OnboardMenuManager> OpenMap() {
        OpenScene<MainMapBootstrap>("QuorvaneMap", std::make_shared<MapSceneParameters>(SceneName::Logo));
        StepSeconds(1);
        const Ref<OnboardBehaviour> fader = Camera::Main()->sceneObject->AddComponent<OnboardBehaviour>();
        fader->onboardTexture = Resources::Load<Texture>("UI/Onboarding/Hole");
        return QuorvaneMenuManager::Onboarding();
    }

    // A name that is not in the scene gives an empty Ref, so a caller can assert on the part
    // before using it.
    static Ref<OnboardButtonBehaviour> Part(std::string_view name) {
        const Ref<SceneObject> object = SceneObject::Find(name);
        return object ? object->GetComponent<OnboardButtonBehaviour>() : Ref<OnboardButtonBehaviour>();
    }
};

TEST_F(OnboardingTest, OnlyASceneWhoseCameraCarriesTheFaderMakesTheMenu) {
    OpenScene<MainMapBootstrap>("QuorvaneMap", std::make_shared<MapSceneParameters>(SceneName::Logo));
    // The menu is asked for before and after the fader is added to the same scene, so the fader
    // alone accounts for the different answers.
    EXPECT_FALSE(QuorvaneMenuManager::Onboarding());
    EXPECT_FALSE(SceneObject::Find("QuorvaneOnboardMenuManager")) << "and makes no object";
    Camera::Main()->sceneObject->AddComponent<OnboardBehaviour>();
    const Ref<OnboardMenuManager> menu = QuorvaneMenuManager::Onboarding();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->OnboardType(), OnboardType::FlowMinigameTip);
    EXPECT_EQ(QuorvaneMenuManager::Onboarding(), menu);
}

TEST_F(OnboardingTest, TheMapTipDarkensAllButTheIconAndSkippingDisarmsTheLaterTips) {
    const Ref<OnboardMenuManager> menu = OpenMap();
    ASSERT_TRUE(menu);
    int closed = 0;
    menu->WindowClosed.Add(Owner::RunLong(), [&](MenuBehaviour&) { ++closed; });
    menu->ShowMenu(OnboardType::FlowMinigameTip);
    EXPECT_TRUE(menu->IsActive());
    EXPECT_EQ(Preferences::GetString(kGameRoomFlag), "True");
    EXPECT_EQ(Preferences::GetString(kWinMenuFlag), "True");
    const Ref<SceneObject> fader = SceneObject::Find("OnboardFader");
    ASSERT_TRUE(fader);
    EXPECT_TRUE(fader->GetComponent<BoxCollider>()) << "taps beside the hole reach nothing";
    const Ref<OnboardButtonBehaviour> hole = Part("UnitButton");
    ASSERT_TRUE(hole);
    EXPECT_TRUE(hole->gameUnit);
    EXPECT_EQ(hole->onboardSource, "game");
    EXPECT_FLOAT_EQ(hole->GetComponent<CircleCollider2D>()->radius, 200);
    EXPECT_TRUE(MainMapManager::LockManager().IsLock()) << "the map waits for the tip";
    StepSeconds(0.6f);

    Part("SkipButton")->Tap();
    // No step comes between the tap and these checks, so the closing, the flags and the lock must
    // all change within the tap itself. Only the fader's removal is given time.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(menu->IsActive());
    EXPECT_EQ(Preferences::GetString(kGameRoomFlag), "False");
    EXPECT_EQ(Preferences::GetString(kWinMenuFlag), "False");
    EXPECT_FALSE(MainMapManager::LockManager().IsLock()) << "a skipped tip gives the map back";
    StepSeconds(0.6f);
    // This Ref was taken while the tip was open and turns false once its object is destroyed, so
    // the check covers destruction and not just hiding.
    EXPECT_FALSE(fader) << "faded out and gone";
}

TEST_F(OnboardingTest, ATapThroughTheHoleWorksTheIconAndKeepsTheLaterTipsArmed) {
    const Ref<OnboardMenuManager> menu = OpenMap();
    menu->ShowMenu(OnboardType::FlowMinigameTip);
    StepSeconds(0.6f);
    int opened = 0;
    // Subscribed after the map has loaded, so the map's own load is not counted and a count above
    // zero means another scene opened.
    Scenes::Loaded().Add(Owner::RunLong(), [&](const Scene&, LoadMode) { ++opened; });
    Part("UnitButton")->Tap();
    EXPECT_FALSE(menu->IsActive());
    EXPECT_EQ(Preferences::GetString(kGameRoomFlag), "True");
    EXPECT_EQ(Preferences::GetString(kWinMenuFlag), "True");
    StepSeconds(2);
    EXPECT_GT(opened, 0) << "the icon opened its game";
}

TEST_F(OnboardingTest, TheSkipLinkStandsFurtherInForLongerWords) {
    const struct {
        TolvaneAppUILang language;
        float x;
    } cases[] = {{TolvaneAppUILang::en, 0.95f},
                 {TolvaneAppUILang::ru, 0.9f},
                 {TolvaneAppUILang::fr, 0.88f},
                 {TolvaneAppUILang::de, 0.88f},
                 {TolvaneAppUILang::es, 0.95f}};
    const Ref<OnboardMenuManager> menu = OpenMap();
    for (const auto& each : cases) {
        // The language is set before the tip is shown, so each round places the link for the new
        // words.
        ToolKit::AppState::instance()->SetCurrentLang(each.language);
        menu->ShowMenu(OnboardType::FlowMinigameTip);
        const Ref<SceneObject> skip = SceneObject::Find("SkipButton");
        ASSERT_TRUE(skip);
        // Viewport coordinates are fractions of the screen, so the expected values hold at any
        // resolution: 0.95 for English leaves 5% of the width to the right of the link's position,
        // and 0.88 for German leaves 12%.
        const Vector3 at = Camera::Main()->WorldToViewportPoint(skip->transform->Position());
        EXPECT_NEAR(at.x, each.x, 0.001f) << EnumName(each.language);
        EXPECT_NEAR(at.y, 0.13f, 0.001f);
        // One menu serves all the rounds, so each tip is skipped and given 0.6 seconds to go
        // before the next one opens.
        Part("SkipButton")->Tap();
        StepSeconds(0.6f);
    }
}

TEST_F(OnboardingTest, AMapWithoutThePinkArrowKeepsNoArrowPlace) {
    const Ref<OnboardMenuManager> menu = OpenMap();
    // The first half depends on the map having no arrow of its own. The second half creates one
    // under this same name, which is how the menu comes to find it.
    ASSERT_FALSE(SceneObject::Find("PINK_ARROW_CONTROL(Clone)"));
    menu->ShowMenu(OnboardType::FlowMinigameTip);
    EXPECT_FALSE(OnboardMenuManager::arrowLocalPosition());
    menu->HideMenu(true);
    EXPECT_FALSE(OnboardMenuManager::arrowLocalPosition());

    const Ref<SceneObject> arrow = SceneObject::Create("PINK_ARROW_CONTROL(Clone)");
    arrow->transform->SetLocalPosition({10, 20, 30});
    menu->ShowMenu(OnboardType::FlowMinigameTip);
    EXPECT_FLOAT_EQ(arrow->transform->Position().z, OnboardMenuManager::kArrowZ) << "before the fader";
    menu->HideMenu(true);
    // Showing the tip changes z from 30 to kArrowZ, and hiding it must put back the whole saved
    // position, (10, 20, 30). The saved place is then emptied, so a later tip cannot restore an
    // old position.
    EXPECT_EQ(arrow->transform->LocalPosition(), Vector3(10, 20, 30));
    EXPECT_FALSE(OnboardMenuManager::arrowLocalPosition());
}

}  // namespace
}  // namespace Zelk::Quorvane
