/*
 * Takes the win menu through whole wins: the fixture loads a scene with one camera, builds the
 * menu from its template and records in presses the button types that the menu raises. Tests call
 * ShowMenu, step time and read the window, the star total, the sound history or the character's
 * notes. The character's type has to be registered before the menu is initialised, since the menu
 * looks it up by name and attaches it then.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ui/tests/ui_test.h"

#include "app/core/app.h"
#include "app/core/sound/sounds.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/stars/star_counter_manager.h"
#include "app/ui/win/you_win_menu.h"
#include "engine/audio/audio_output.h"
#include "engine/text/text_label.h"

namespace Zelk::Quorvane {
namespace {

/// Stands for the maps' character beside the win menu, and notes what it was told.
class YouWinCharacterScenario final : public Behaviour, public IYouWinCharacterScenario {
public:
    static void Describe(Type<YouWinCharacterScenario>&) {}
    void OnYouWinMenuOpened() override { told.push_back("opened"); }
    void OnYouWinMenuClosed() override { told.push_back("closed"); }

    std::vector<std::string> told;
};

class WinMenuTest : public UITest {
protected:
    WinMenuTest() {
        Types::Register<YouWinCharacterScenario>();
        // The orthographicSize equals the height that the menu is laid out for, so AdaptToCamera
        // scales the window by 768 / 768 = 1.
        LoadScene("Game", R"({"objects": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0, -1000],
            "components": [{"type": "Camera", "orthographicSize": 768}]}]})");
        menu = QuorvaneMenuManager::YouWin();
        menu->Initialize(Resources::LoadTemplate("UI/YouWinMenu"));
        menu->ButtonClicked.Add(Owner::RunLong(), [this](IAppUIButtonSource& sender, const auto& args) {
            EXPECT_EQ(&sender, static_cast<IAppUIButtonSource*>(menu.Get()));
            presses.push_back(args.ButtonType);
        });
    }
    ~WinMenuTest() override {
        // The window is kept across scene loads and the menu listens for unloading scenes, so both
        // have to be undone before the next test.
        if (menu) menu->CleanUp();
    }

    static void SetStarsCollecting(bool on) { App::QuorvaneSettings().modulesSettings.StarsCollecting = on; }
    Ref<SceneObject> Child(std::string_view path) const {
        return menu->youWinMenuSceneObject->transform->Find(path)->sceneObject;
    }

    Ref<YouWinMenuManager> menu;
    std::vector<AppUIButtonType> presses;
};

TEST_F(WinMenuTest, TheFanfareSoundsWhenTheMenuShowsAndNotWhenItIsMade) {
    StepSeconds(0.5f);
    EXPECT_EQ(SoundHistory::Count("fanfare"), 0) << "no game has been won yet";
    menu->ShowMenu(YouWinShowSource::GameFlow, 0);
    StepSeconds(0.5f);
    EXPECT_EQ(SoundHistory::Count("fanfare"), 1);
}

// The fanfare sounded on its own source whatever the settings' sound switch said, after each won game.
TEST_F(WinMenuTest, TheSoundSwitchSilencesTheFanfare) {
    Sounds::TurnOff();
    menu->ShowMenu(YouWinShowSource::GameFlow, 0);
    StepSeconds(0.5f);
    // Sound is switched back on before the first assertion, because a failing ASSERT_NE leaves the
    // test and would leave the switch off.
    Sounds::TurnOn();
    const auto& played = SoundHistory::Played();
    const auto fanfare = std::ranges::find(played, std::string("fanfare"), &PlayedSound::clip);
    ASSERT_NE(fanfare, played.end()) << "the menu plays its fanfare, muted";
    EXPECT_EQ(fanfare->volume, 0);
}

TEST_F(WinMenuTest, AWinShowsOnceRollsTheCounterByThreeAndPressesNextByItself) {
    SetStarsCollecting(true);
    StarCounterManager::AddStars(98);
    menu->ShowMenu(YouWinShowSource::GameFlow, 1);
    // Asks for no delay but is ignored, because the first call has already claimed this win;
    // otherwise the window would be up at 0.9 s.
    menu->ShowMenu(YouWinShowSource::GameFlow, 0);
    StepSeconds(0.9f);
    EXPECT_FALSE(menu->youWinMenuSceneObject->ActiveSelf()) << "the game's delay comes first";
    StepSeconds(0.2f);
    ASSERT_TRUE(menu->youWinMenuSceneObject->ActiveSelf());
    EXPECT_TRUE(menu->IsActive());
    // The space is there because 98 + 3 = 101 has three digits. The stored total is 101 at once,
    // while the digits still have to roll.
    EXPECT_EQ(menu->scoreComponent->ShownText(), " 98");
    EXPECT_EQ(StarCounterManager::GetStarsCount(), 101);
    EXPECT_TRUE(Child("Window/Panel/Bottom/Buttons/NextButton")->ActiveSelf());
    EXPECT_FALSE(Child("Window/Panel/Bottom/Buttons/ReloadButton")->ActiveSelf());

    std::vector<std::string> shown{menu->scoreComponent->ShownText()};
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        if (menu->scoreComponent->ShownText() != shown.back()) shown.push_back(menu->scoreComponent->ShownText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{" 98", " 99", "100", "101"})) << "the space keeps the width";
    EXPECT_TRUE(presses.empty());
    StepSeconds(4);
    EXPECT_EQ(presses, std::vector{AppUIButtonType::Forward});
    StepSeconds(7);
    EXPECT_EQ(presses.size(), 1) << "busy until the scene goes";

    // Unloading the old scene clears busy and hides the window, which itself outlives the load.
    LoadScene("Next");
    EXPECT_FALSE(menu->youWinMenuSceneObject->ActiveSelf());
    EXPECT_FALSE(menu->busy);
}

TEST_F(WinMenuTest, AShortTotalRollsBothPlacesAndAChildsPressBeatsTheMenusOwn) {
    SetStarsCollecting(true);
    StarCounterManager::AddStars(7);
    menu->ShowMenu(YouWinShowSource::GameRoom, 0);
    Step();
    // 7 + 3 = 10 needs two places, so the roll runs " 7", " 8", " 9", "10" and touches the empty
    // place only in its last step.
    EXPECT_EQ(menu->scoreComponent->ShownText(), " 7");
    StepSeconds(2);
    EXPECT_EQ(menu->scoreComponent->ShownText(), "10");
    EXPECT_FALSE(Child("Window/Panel/Bottom/Buttons/NextButton")->ActiveSelf()) << "the game room's set";

    StepSeconds(3.5f);
    const Ref<SceneObject> reload = Child("Window/Panel/Bottom/Buttons/ReloadButton");
    // Comes about 5.5 s after showing, ahead of the automatic press. From the game room that one
    // would be Reload too, so it is the single entry in presses that shows the menu did not press
    // again.
    reload->GetComponent<YouWinReloadButton>()->ButtonPressed();
    StepSeconds(1);
    EXPECT_EQ(presses, std::vector{AppUIButtonType::Reload});
}

TEST_F(WinMenuTest, AnInterfacePointerPressesAButtonOnceAndShrinksItWhileDown) {
    SetStarsCollecting(false);
    menu->ShowMenu(YouWinShowSource::GameFlow, 0);
    Step();
    const Ref<YouWinNextButton> next =
        Child("Window/Panel/Bottom/Buttons/NextButton")->GetComponent<YouWinNextButton>();
    const Ref<Transform> body = next->transform->GetChild(0);
    next->OnUiPointerDown({});
    EXPECT_FLOAT_EQ(body->LocalScale().x, 0.9f);
    next->OnUiPointerExit({});
    EXPECT_FLOAT_EQ(body->LocalScale().x, 1);
    // The first click sets busy, so the second is dropped; the 7 s that follow outlast the wait
    // for the automatic press, which finds busy set as well.
    next->OnUiPointerClick({});
    next->OnUiPointerClick({});
    EXPECT_TRUE(menu->busy);
    StepSeconds(7);
    EXPECT_EQ(presses, std::vector{AppUIButtonType::Forward}) << "neither the second tap nor the menu itself";
}

TEST_F(WinMenuTest, TheCharacterGreetsAfterTheMenuComesUpAndGoesAtThePress) {
    SetStarsCollecting(false);
    const Ref<YouWinCharacterScenario> character = menu->GetComponent<YouWinCharacterScenario>();
    ASSERT_TRUE(character);
    menu->Initialize();
    EXPECT_EQ(menu->GetComponents<YouWinCharacterScenario>().size(), 1) << "one, however often it is initialised";
    menu->ShowMenu(YouWinShowSource::GameFlow, 0);
    // The greeting falls between 0.7 s and 0.8 s after a win without a delay.
    StepSeconds(0.7f);
    EXPECT_TRUE(character->told.empty());
    StepSeconds(0.1f);
    EXPECT_EQ(character->told, std::vector<std::string>{"opened"});
    menu->NextButtonClicked();
    menu->NextButtonClicked();
    EXPECT_EQ(character->told, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(WinMenuTest, WithoutStarsTheCounterHidesAndTheButtonsMoveUp) {
    SetStarsCollecting(false);
    menu->ShowMenu(YouWinShowSource::Custom, 0);
    Step();
    EXPECT_FALSE(Child("Window/Panel/Counter")->ActiveSelf());
    // The menu finds this row by the order of children, not by name, so the check also notices a
    // reordered template.
    EXPECT_FLOAT_EQ(Child("Window/Panel/Bottom/Buttons")->transform->LocalPosition().y, -60.1f);
    EXPECT_FALSE(StarCounterManager::StarCollectionExist());
}

TEST_F(WinMenuTest, LeavingBeforeTheDelayShowsNothingAndTheNextWinStillCounts) {
    SetStarsCollecting(false);
    menu->ShowMenu(YouWinShowSource::GameFlow, 2);
    StepSeconds(1);
    // One second into a delay of two, the unload stops the waiting routine, so the 8 s below pass
    // without a menu. It also clears isActivated, without which the next ShowMenu would be
    // ignored.
    LoadScene("Elsewhere");
    StepSeconds(8);
    EXPECT_FALSE(menu->youWinMenuSceneObject->ActiveSelf());
    EXPECT_TRUE(presses.empty());
    menu->ShowMenu(YouWinShowSource::GameFlow, 0);
    Step();
    EXPECT_TRUE(menu->youWinMenuSceneObject->ActiveSelf());
}

}  // namespace
}  // namespace Zelk::Quorvane
