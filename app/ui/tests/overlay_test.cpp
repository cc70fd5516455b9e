/*
 * Tests the button overlay that lies over the games: which buttons a scene gets, which presses are
 * announced, how touches are blocked, where buttons stand and how the veil fades. The fixture
 * initialises the controller, records announced presses and, when a scene loads, hands the current
 * parameters to a bootstrap. A test opens a scene, steps until the buttons have settled, then
 * sends taps, pointer calls or key presses. The same controller serves several scenes within one
 * test, which is how resets between scenes are checked.
 */
#include <gtest/gtest.h>
#include "app/ui/tests/ui_test.h"

#include "app/core/app.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "app/ui/win/you_win_menu.h"
#include "engine/input/feed.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"

namespace Zelk::Quorvane {
namespace {

/// Hands the scene's parameters to the overlay as a game's bootstrap would.
class TestBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    static void Describe(Type<TestBootstrap>&) {}
    // Empty because the tests need only SetSceneParameters from a bootstrap, with no game systems
    // behind it.
    void InitSystems() override {}
    void StartSystems() override {}
};

class OverlayTest : public UITest {
protected:
    OverlayTest() {
        // Registered before any scene opens, because the load handler below adds this type as a
        // component.
        Types::Register<TestBootstrap>();
        controller = AppUIController::instance();
        controller->Initialize(Resources::LoadTemplate("UI/AppUIOverlay"));
        controller->ButtonClicked.Add(Owner::RunLong(), [this](IAppUIButtonSource& sender, const auto& args) {
            // The cast gives the address of the interface part of the controller, which is the
            // address a sender reference has.
            EXPECT_EQ(&sender, static_cast<IAppUIButtonSource*>(controller.Get()));
            presses.push_back(args.ButtonType);
        });
        Scenes::Loaded().Add(Owner::RunLong(), [this](const Scene&, LoadMode) {
            // Scenes opened with null parameters get no bootstrap, so the overlay has only the
            // scene itself to go by.
            if (!parameters) return;
            SceneObject::Create("Bootstrap")->AddComponent<TestBootstrap>()->SetSceneParameters(parameters);
        });
    }
    ~OverlayTest() override {
        // Both are reached through static accessors and not owned by the fixture alone, so they
        // are cleaned up explicitly after each test.
        controller->CleanUp();
        QuorvaneMenuManager::CleanUp();
    }

    void Open(std::string_view scene, std::shared_ptr<ISceneParameters> sceneParameters) {
        // Set before the load, because the load handler reads this member when the scene arrives.
        parameters = std::move(sceneParameters);
        LoadScene(scene, R"({"objects": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0, -1000],
            "components": [{"type": "Camera", "orthographicSize": 768}]}]})");
    }

    // Reads the collider and not the renderer, so a button counts as shown only while it can be
    // touched.
    static bool Shown(const AppUIButton& button) { return button.boxCollider->Enabled(); }

    // The messages go straight to the object without a hit test, so a tap also reaches a button
    // whose collider is off. The button's own logic has to refuse it.
    static void Tap(AppUIButton& button) {
        button.sceneObject->SendMessage("OnMouseDownMT");
        button.sceneObject->SendMessage("OnMouseUpAsButtonMT");
    }

    static void PressBackKey() {
        InputFeed::KeyDown(Key::Escape);
        // A frame runs between down and up, so the press and the release are seen in separate
        // frames.
        Step();
        InputFeed::KeyUp(Key::Escape);
        Step();
    }

    // Builds a new object on each call, so a test may change its copy without affecting later
    // scenes.
    std::shared_ptr<ISceneParameters> CustomGame() const {
        return std::make_shared<CustomMinigameSceneParameters>(SceneName::Splash, "Splash", SceneName::SelectionScene,
                                                               QuorvaneSceneLaunchSource::HeadMenu);
    }

    Ref<AppUIController> controller;
    std::shared_ptr<ISceneParameters> parameters;
    std::vector<AppUIButtonType> presses;
};

TEST_F(OverlayTest, AGameOfTheHubGetsBackAndReloadAndAPressCountsOnceAScene) {
    Open("SPLASH", CustomGame());
    StepSeconds(1.2f);
    EXPECT_TRUE(Shown(*controller->backButton));
    EXPECT_TRUE(Shown(*controller->reloadButton));
    EXPECT_FALSE(Shown(*controller->forwardButton));
    EXPECT_FALSE(Shown(*controller->exitButton));

    Tap(*controller->reloadButton);
    Tap(*controller->reloadButton);
    Tap(*controller->backButton);
    // Three taps leave one entry: the first reload makes the overlay busy, and the second reload
    // and the back tap are dropped.
    EXPECT_EQ(presses, std::vector{AppUIButtonType::Reload});
    StepSeconds(0.6f);
    EXPECT_FALSE(controller->reloadButton->boxCollider->Enabled()) << "it slid away";

    PressBackKey();
    EXPECT_EQ(presses, (std::vector{AppUIButtonType::Reload, AppUIButtonType::Back})) << "the key ignores busy";

    Open("SPLASH", CustomGame());
    StepSeconds(1.2f);
    Tap(*controller->reloadButton);
    // The three entries are Reload, Back from the key, and this Reload.
    EXPECT_EQ(presses.size(), 3) << "a new scene takes a press again";
}

TEST_F(OverlayTest, TheSongGetsReloadAndASampleGameOfTheHubNone) {
    Open("AbcSong", std::make_shared<AbcSongSceneParameters>(static_cast<int>(SceneName::SelectionScene)));
    StepSeconds(1.2f);
    EXPECT_TRUE(Shown(*controller->reloadButton));
    EXPECT_FALSE(Shown(*controller->forwardButton));

    // CustomGame returns the interface, while the sample flag belongs to the concrete type. It is
    // set before Open so that the buttons are chosen with it.
    const auto sample = std::static_pointer_cast<CustomMinigameSceneParameters>(CustomGame());
    sample->IsDemoMinigame = true;
    Open("SPLASH", sample);
    StepSeconds(1.2f);
    EXPECT_TRUE(Shown(*controller->backButton));
    EXPECT_FALSE(Shown(*controller->reloadButton));
}

TEST_F(OverlayTest, AFingerOnAButtonBlocksTheGamesOwnTouchesUntilItLeaves) {
    std::vector<bool> blocks;
    AppUIInputShield::Register("SPLASH", [&blocks](bool blocked) { blocks.push_back(blocked); });
    Open("SPLASH", CustomGame());
    StepSeconds(1.2f);
    Behaviour& back = *controller->backButton;
    back.OnPointerEnter();
    back.OnPointerDown();
    back.OnPointerExit();
    // Enter and down together report the block once, and leaving reports its end, so two entries
    // are expected and not three.
    EXPECT_EQ(blocks, (std::vector{true, false}));
    EXPECT_FLOAT_EQ(controller->backButton->transform->LocalScale().x, 0.9f) << "leaving keeps the pressed look";
    back.OnPointerUp();
    EXPECT_FLOAT_EQ(controller->backButton->transform->LocalScale().x, 1);

    Open("BATHROOM", CustomGame());
    StepSeconds(1.2f);
    back.OnPointerEnter();
    back.OnPointerExit();
    EXPECT_EQ(blocks.size(), 2) << "another scene's shield is not touched";
    // The callback refers to the local vector, so it is removed before that vector goes out of
    // scope.
    AppUIInputShield::Unregister("SPLASH");
}

TEST_F(OverlayTest, OnAWideScreenTheDrawingPanelLeavesTheRightButtonsFurtherRightUntilTheNextScene) {
    Screen::SetSize(2340, 1080);
    Open("SPLASH", CustomGame());
    StepSeconds(1.2f);
    const AppUIButton& reload = *controller->reloadButton;
    // Read after the slide has ended, so it is the settled position that later offsets are
    // measured from.
    const float rest = reload.transform->Position().x;
    const Ref<AppUIAnchorForDrawing> anchor = SceneObject::Create("Anchor")->AddComponent<AppUIAnchorForDrawing>();
    anchor->guiCamera = Camera::Main();
    Step();
    anchor->ShowPanel();
    StepSeconds(0.6f);
    EXPECT_FALSE(controller->isAutoBehaviour);
    // The open panel moves the button 350 left of a place that is itself 100 further right: a rest
    // of 1000 would give 750. Hiding the panel removes only the 350, giving 1100, and the next
    // scene brings back 1000.
    EXPECT_NEAR(reload.transform->Position().x, rest - 350 + 100, 0.5f);
    anchor->HidePanel();
    StepSeconds(0.6f);
    EXPECT_NEAR(reload.transform->Position().x, rest + 100, 0.5f);
    EXPECT_FALSE(reload.isAutoBehavior);

    Open("SPLASH", CustomGame());
    StepSeconds(1.2f);
    EXPECT_TRUE(reload.isAutoBehavior);
    EXPECT_NEAR(reload.transform->Position().x, rest, 0.5f);
}

TEST_F(OverlayTest, TheAreaThatAGameKeepsClearIsWhereEachShownButtonIsDrawn) {
    for (const Vector2Int size : {Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}}) {
        Screen::SetSize(size.x, size.y);
        Open("SPLASH", CustomGame());
        StepSeconds(1.5f);
        const Camera& camera = *Camera::Main();
        // The casts give both pointers one type, which the braced list needs for its element type
        // to be deduced.
        for (const AppUIButton* button : {static_cast<AppUIButton*>(controller->backButton.Get()),
                                          static_cast<AppUIButton*>(controller->reloadButton.Get())}) {
            ASSERT_TRUE(Shown(*button));
            const Bounds drawn = button->buttonRenderer->WorldBounds();
            // The drawn corners are projected to pixels and compared with ScreenArea, which works
            // from the button's position and screen size alone. A change to the layout must keep
            // the two within one pixel.
            const Vector3 low = camera.WorldToScreenPoint(drawn.Min());
            const Vector3 high = camera.WorldToScreenPoint(drawn.Max());
            const Rect area = AppUIButton::ScreenArea(button->buttonPosition, Vector2(size));
            const std::string where = std::to_string(size.x) + "x" + std::to_string(size.y);
            EXPECT_NEAR(area.XMin(), low.x, 1) << where;
            EXPECT_NEAR(area.XMax(), high.x, 1) << where;
            EXPECT_NEAR(area.YMin(), low.y, 1) << where;
            EXPECT_NEAR(area.YMax(), high.y, 1) << where;
        }
    }
}

TEST_F(OverlayTest, InTheGameRoomOfTheGirlsEditionTheBackKeyExits) {
    Open("GameRoom", nullptr);
    PressBackKey();
    // The edition is changed while GameRoom stays open, so it must be read at the key press.
    // MapPathSnake then still gives Back, which shows that Exit needs both the edition and the
    // room.
    App::QuorvaneSettings().projectSettings.ProjectTarget = QuorvaneProjectStatus::ForGirls;
    PressBackKey();
    Open("MapPathSnake", nullptr);
    PressBackKey();
    EXPECT_EQ(presses, (std::vector{AppUIButtonType::Back, AppUIButtonType::Exit, AppUIButtonType::Back}));
}

TEST_F(OverlayTest, TheBathroomsButtonsComeASecondLaterAndTheHubHasNone) {
    Open("BATHROOM", CustomGame());
    StepSeconds(1.2f);
    EXPECT_FALSE(Shown(*controller->reloadButton));
    StepSeconds(1);
    EXPECT_TRUE(Shown(*controller->reloadButton));

    // Leaves the bathroom after 0.5 seconds, while its late buttons are still pending. The two
    // seconds in the hub outlast that delay, so a show that was not cancelled would be caught.
    Open("BATHROOM", CustomGame());
    StepSeconds(0.5f);
    Open("SelectionScene", nullptr);
    StepSeconds(2);
    EXPECT_FALSE(Shown(*controller->backButton));
    EXPECT_FALSE(Shown(*controller->reloadButton));
    PressBackKey();
    EXPECT_TRUE(presses.empty()) << "the back key does nothing in the hub";
}

TEST_F(OverlayTest, AWinMenuPressHidesTheButtonsWithoutAnnouncingItAgain) {
    Open("SPLASH", CustomGame());
    StepSeconds(1.2f);
    const Ref<YouWinMenuManager> menu = QuorvaneMenuManager::YouWin();
    menu->ReloadButtonClicked();
    EXPECT_TRUE(presses.empty()) << "the navigator hears the win menu itself";
    EXPECT_TRUE(controller->busy);
    StepSeconds(0.6f);
    EXPECT_FALSE(Shown(*controller->reloadButton));
    Tap(*controller->reloadButton);
    EXPECT_TRUE(presses.empty());
}

TEST_F(OverlayTest, AGamesVeilCoversOnlyWhileItFadesAndAFadeBehindTheButtonsWaits) {
    Open("SPLASH", CustomGame());
    const Ref<AppUIFader> fader = controller->fader;
    const Ref<MeshRenderer> veil = fader->GetComponentInChildren<MeshRenderer>(true);
    EXPECT_FALSE(veil->Enabled()) << "a clear veil is not drawn";
    // The last argument decides what happens during a running fade: true drops the new request,
    // false replaces the old fade.
    controller->ForceFadeIn(1, 0, false);
    StepSeconds(0.5f);
    EXPECT_TRUE(veil->Enabled());
    const float halfway = fader->Alpha();
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 0.95f);
    EXPECT_NEAR(fader->transform->Position().z, Camera::Main()->transform->Position().z + 5, 0.01f)
        << "over the buttons";
    controller->ForceFadeOut(1, 0, true);
    EXPECT_EQ(fader->Alpha(), halfway) << "ignored while a fade runs";
    controller->ForceFadeOut(1, 0, false);
    StepSeconds(0.3f);
    EXPECT_LT(fader->Alpha(), halfway) << "it takes over from where the veil stands";
    EXPECT_GT(fader->Alpha(), 0);
    // Together with the 0.3 seconds before, this passes the one-second fade, so the veil must be
    // fully clear and no longer drawn.
    StepSeconds(1);
    EXPECT_EQ(fader->Alpha(), 0);
    EXPECT_FALSE(veil->Enabled());
}

}  // namespace
}  // namespace Zelk::Quorvane
