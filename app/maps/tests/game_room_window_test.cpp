/*
 * The bubble window of the game room is followed here through its life: it opens, the bubbles come
 * in from off the screen, the walls and the wobble start after a delay, a tap pops a bubble, and
 * the exit ends the session. Most of this depends on time, so the tests step the clock to just
 * before or after a known moment. The sums behind it, for scales, delays and the choice of games,
 * are tested without a scene. The last tests cover the button fader and the hub, which opens the
 * window itself while a session is under way.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/sound/sounds.h"
#include "app/maps/gameroom/bubbles_window.h"
#include "app/maps/gameroom/window_fitting.h"
#include "app/maps/hub/bootstrap.h"
#include "app/maps/tests/support/maps_test.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

class GameRoomWindowTest : public Testing::MapsTest {
protected:
    explicit GameRoomWindowTest(int width = 1600, int height = 900) : MapsTest(width, height) {}

    /// Opens the window over an empty scene with a camera, as a map's game-room button does.
    Ref<GameRoom> Open(TolvaneAppUILang language) {
        ToolKit::AppState::instance()->SetCurrentLang(language);
        Sounds::Initialize();
        Instantiate(Resources::LoadTemplate("Common/Camera"));
        manager = GameRoomManager::Instance();
        // An ASSERT cannot be used in a function that returns a value, so this one just records
        // the failure. Callers assert on the returned room instead.
        EXPECT_TRUE(manager);
        manager->ShowMenu(QuorvaneSceneLaunchSource::LineMenu);
        Step();
        return FindObjectOfType<GameRoom>();
    }
    // Four seconds is longer than the delay of 2.7625 that twenty bubbles need, so the wobble has
    // begun by then.
    static void Settle() { StepSeconds(4); }

    Ref<GameRoomManager> manager;
};

// The checks lie on either side of the delay of 2.7625 seconds: about 2.5 seconds in, nothing
// shakes yet, and half a second later it does. Changing the step lengths can move a check across
// that moment.
TEST_F(GameRoomWindowTest, EnglishGetsTwentyBubblesThatRiseIntoPlaceAndWobbleAfterTheirDelay) {
    const Ref<GameRoom> room = Open(TolvaneAppUILang::en);
    ASSERT_TRUE(room);
    EXPECT_TRUE(GameRoomManager::GameRoomSessionInProgress());
    EXPECT_FLOAT_EQ(room->TimeBeforeShake, 2.7625f);
    Step(2);
    // Without this the loop below would pass on an empty list. The full count of twenty is asked
    // for later, after the rise.
    ASSERT_FALSE(room->Bubbles.empty());
    // The first ones start off the screen, above or below as their place lies.
    for (const Ref<SceneObject>& bubble : room->Bubbles) {
        EXPECT_GT(std::abs(bubble->transform->LocalPosition().y), 5.f) << bubble->name;
    }
    StepSeconds(2.5f);
    EXPECT_EQ(room->Bubbles.size(), 20u);
    EXPECT_FALSE(BubbleShaker::IsShaking);
    StepSeconds(0.5f);
    EXPECT_TRUE(BubbleShaker::IsShaking);
    const Ref<Camera> camera = Camera::Main();
    for (const Ref<BubbleBehaviour>& bubble : room->BubbleBehaviours) {
        EXPECT_TRUE(Fingers::CanReach(bubble->sceneObject)) << bubble->transformParent->sceneObject->name;
        // Viewport coordinates run from 0 to 1 across the view, so a bubble has to keep a
        // twentieth of the width away from either side.
        const Vector3 at = camera->WorldToViewportPoint(bubble->transform->Position());
        EXPECT_GT(at.x, 0.05f);
        EXPECT_LT(at.x, 0.95f);
    }
}

TEST_F(GameRoomWindowTest, ALanguageWithoutSyllablesGetsFourteenBubblesOfItsOwnGames) {
    const Ref<GameRoom> room = Open(TolvaneAppUILang::ru);
    ASSERT_TRUE(room);
    // Six bubbles fewer than in English shorten the delay by 0.765 seconds, from 2.7625 to 1.9975.
    EXPECT_FLOAT_EQ(room->TimeBeforeShake, 1.9975f);
    Settle();
    ASSERT_EQ(room->Bubbles.size(), 14u);
    for (const Ref<BubbleBehaviour>& bubble : room->BubbleBehaviours) {
        const MinigameData* data = room->minigamesData->GetDataByName(bubble->GameName);
        ASSERT_TRUE(data) << bubble->GameName;
        EXPECT_NE(data->MinigameLearningType, MinigameLearningType::Syllables) << bubble->GameName;
        EXPECT_EQ(bubble->GameName.find("Puzzle"), std::string::npos);
        // The ABC game may appear when the project setting allows it, so its absence is checked
        // just when the setting is off.
        if (!App::QuorvaneSettings().modulesSettings.DrawABC)
            EXPECT_EQ(bubble->GameName.find("ABC"), std::string::npos) << bubble->GameName;
    }
}

TEST_F(GameRoomWindowTest, ATapOnABusyWindowOnlyPopsAndTheExitEndsTheSessionOnce) {
    const Ref<GameRoom> room = Open(TolvaneAppUILang::en);
    Settle();
    room->SetBusy();  // as after a launch
    const std::size_t count = room->BubbleBehaviours.size();
    // A copy of the Ref, not a reference into the list, because the pop takes the entry out of the
    // list. The copy turns empty once the bubble is destroyed, which is what the check after the
    // tap looks at.
    const Ref<BubbleBehaviour> tapped = room->BubbleBehaviours.front();
    Fingers::Tap(tapped->sceneObject);
    StepSeconds(0.5f);
    EXPECT_FALSE(tapped);
    EXPECT_EQ(room->BubbleBehaviours.size(), count - 1);
    EXPECT_TRUE(room->IsBusy());
    EXPECT_TRUE(manager->GetGameRoomInstance());

    // A count instead of a flag, since two quick taps must close the window once and not twice.
    int closed = 0;
    manager->WindowClosed.Add(Owner::RunLong(), [&closed](MenuBehaviour&) { ++closed; });
    const Ref<GameRoomTurnOff> exit = room->exitButton;
    ASSERT_TRUE(Fingers::CanReach(exit->sceneObject));
    // The point is kept because the second tap must land on the same spot whatever has become of
    // the button after the first.
    const Vector2 corner = Fingers::ScreenPoint(exit->sceneObject);
    EXPECT_LT(corner.x, Screen::Width() * 0.2f) << "top left";
    // Screen y grows upwards, so a large y means near the top.
    EXPECT_GT(corner.y, Screen::Height() * 0.7f);
    Fingers::Tap(corner);
    Fingers::Tap(corner);
    ASSERT_TRUE(StepUntil([&] { return closed > 0; }, 5));
    // One more second gives a second closing the time to show up in the count.
    StepSeconds(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(room);
    EXPECT_FALSE(GameRoomManager::GameRoomSessionInProgress());
    EXPECT_FALSE(manager->IsActive());
}

TEST_F(GameRoomWindowTest, TheWindowMadeAtTheStartStillOpensAfterScenesThatNeverNamedIt) {
    ASSERT_TRUE(GameRoomManager::Instance());
    for (const char* scene : {"One", "Two", "Three", "Four"}) LoadScene(scene);
    const Ref<GameRoom> room = Open(TolvaneAppUILang::en);
    ASSERT_TRUE(room);
    // The window has to fill with its bubbles, not merely appear, so whatever it needs for them
    // must still be available after four changes of scene.
    Settle();
    EXPECT_EQ(room->Bubbles.size(), 20u);
}

TEST_F(GameRoomWindowTest, TheWallsKeepTheirCollidersOffWhileTheBubblesSettle) {
    const Ref<GameRoom> room = Open(TolvaneAppUILang::en);
    const Ref<BoxCollider2D> left = room->transform->Find("Left")->GetComponent<BoxCollider2D>();
    StepSeconds(0.2f);
    EXPECT_FALSE(left->Enabled());
    // Waits by the room's own delay instead of a fixed time, so the check still fits if the number
    // of bubbles changes.
    StepSeconds(room->TimeBeforeShake + 0.75f);
    EXPECT_TRUE(left->Enabled());
}

TEST(GameRoomFittingTest, TheScreenDecidesScalesAndPlaces) {
    for (const auto& [aspect, scale] :
         std::vector<std::pair<float, float>>{{16.f / 9, 1.06f}, {4.f / 3, 1.025f}, {2.f, 1.1f}, {19.5f / 9, 1.1f}}) {
        // The argument is the aspect divided by 1.77, so a 16:9 screen comes in at about 1.004.
        // The scale is the same 1.1 for 2:1 and 19.5:9, so it does not go on growing with the
        // width.
        EXPECT_FLOAT_EQ(ResolutionScale::ScaleFor(aspect / 1.77f), scale) << aspect;
    }
    for (const auto& [aspect, factor] :
         std::vector<std::pair<float, float>>{{2.17f, 1.2f}, {1.78f, 1}, {1.5f, 0.97f}, {1.34f, 0.85f}, {1.25f, 1}}) {
        // The factor does not fall steadily with the aspect: 1.34 gives 0.85, but the still
        // narrower 1.25 is back at 1.
        EXPECT_FLOAT_EQ(GameRoom::AspectFactor(aspect), factor) << aspect;
    }
    EXPECT_FLOAT_EQ(GameRoom::ShakeDelay(20), 2.7625f);
    EXPECT_FLOAT_EQ(GameRoom::ShakeDelay(14), 1.9975f);
}

TEST(GameRoomFittingTest, ALanguageWithoutSyllablesKeepsOnlyItsGames) {
    MinigamesData data;
    data.MinigamesDatas = {
        {.Minigame = SceneName::Splash,
         .MinigameName = "Splash",
         .MinigameLearningType = MinigameLearningType::Syllables},
        {.Minigame = SceneName::Pairs, .MinigameName = "Pairs", .MinigameLearningType = MinigameLearningType::Letters}};
    const std::vector<std::string> names{"Splash", "Pairs", "Puzzles", "ABC", "Pairs:a=B"};
    // The first flag says whether the language has syllables, the second whether the ABC game is
    // drawn. Without syllables "Splash" goes because of its type and "Puzzles", which has no entry
    // in the data, goes too, while "Pairs:a=B" is matched by the part before the colon. "ABC"
    // depends on the second flag alone, even though the data does not list it. The order of the
    // names is kept.
    EXPECT_EQ(GameRoom::FilterNames(names, &data, false, false), (std::vector<std::string>{"Pairs", "Pairs:a=B"}));
    EXPECT_EQ(GameRoom::FilterNames(names, &data, false, true),
              (std::vector<std::string>{"Pairs", "ABC", "Pairs:a=B"}));
    EXPECT_EQ(GameRoom::FilterNames(names, &data, true, false),
              (std::vector<std::string>{"Splash", "Pairs", "Puzzles", "Pairs:a=B"}));
}

class ButtonFaderTest : public Testing::MapsTest {};

TEST_F(ButtonFaderTest, AFadeInClimbsAtASteadyRateForItsDuration) {
    const Ref<SceneObject> object = Spawn(R"({"name": "Faded", "components": [{"type": "MeshRenderer"}]})");
    const Ref<MeshRenderer> renderer = object->GetComponent<MeshRenderer>();
    // The loaded material is copied so that changing its alpha does not touch the one other users
    // load.
    renderer->SetMaterial(std::make_shared<Material>(*Resources::Load<Material>("Materials/Fading")));
    const Ref<ButtonFader> fader = object->AddComponent<ButtonFader>();
    fader->duration = 1;
    fader->Initialize();
    fader->material->SetFloat("_Alpha", 0.3f);
    fader->FadeIn();
    StepSeconds(0.5f);
    // From 0.3 there is 0.7 left to climb in one second, so half way stands at 0.3 + 0.35 = 0.65.
    // The tolerance leaves room for a frame or two.
    EXPECT_NEAR(fader->material->GetFloat("_Alpha"), 0.65f, 0.03f);
    StepSeconds(1);
    // After one and a half seconds the same rate would have reached 1.35, so this also checks that
    // the fade stops at 1.
    EXPECT_NEAR(fader->material->GetFloat("_Alpha"), 1, 0.03f);
    EXPECT_EQ(renderer->SharedMaterial(), fader->material);
}

class HubGameRoomTest : public Testing::MapsTest {};

TEST_F(HubGameRoomTest, DuringASessionTheHubOpensTheWindowAndShowsItsButtonsOnceItCloses) {
    // The session has to be marked before the hub opens, since the hub decides by it whether to
    // show the window.
    QuorvaneGlobalsManager::EnableGameRoomSession();
    const auto hub = OpenScene<SelectionScene::SelectionSceneBootstrap>(
        "SelectionScene", std::make_shared<SelectionSceneParameters>(SceneName::Logo));
    const Ref<GameRoom> room = FindObjectOfType<GameRoom>();
    ASSERT_TRUE(room);
    // The swiper is held while the window is open, so that a drag on the bubbles does not move the
    // hub beneath.
    EXPECT_TRUE(hub->swiperSelectionScene->isBlock);
    StepSeconds(4);
    Fingers::Tap(room->exitButton->sceneObject);
    StepSeconds(3);
    EXPECT_FALSE(FindObjectOfType<GameRoom>());
    EXPECT_FALSE(hub->swiperSelectionScene->isBlock);
    EXPECT_FALSE(QuorvaneGlobalsManager::GetGameRoomSessionProgressStatus());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::MapMain
