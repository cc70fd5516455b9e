/*
 * Runs the universal maps from the choice of their settings to the launch of a game. The first
 * tests work on bare settings, on a stored level and on a hand-made row of plain elements. The
 * circle map's tests open the baked scene in SetUp and then act through fingers, the back key and
 * picks raised on the bar. The camera drives everything: a pick or a swipe moves it, the window of
 * elements follows it, and the bar and the arrow follow the window, so many checks first let a
 * glide run out.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/flow/game_flow.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/navigation.h"
#include "app/maps/gameroom/bubbles_window.h"
#include "app/maps/tests/support/maps_test.h"
#include "app/maps/universal/bootstrap.h"
#include "app/maps/universal/circle.h"
#include "app/maps/universal/paths/elements.h"
#include "app/ui/menus/menu_manager.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/scene/resources.h"
#include "engine/text/text_label.h"
#include "toolkit/menus/parental_gate/parental_gate.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

using Testing::MapsTest;

TEST(UniversalMapSettingsTest, AnAspectPicksTheFirstEntryOfItsClassElseTheDefault) {
    const auto settings = [] { return std::make_shared<MapSettings>(); };
    const auto standard = settings(), fourThree = settings(), fourThreeLater = settings(), wide = settings(),
               sixteenNine = settings();
    // The default stands second and a later 4:3 entry repeats the class, so neither being first
    // nor being last can pass for the right rule.
    const std::vector<MapSettingForAspect> storage{{AspectRatio::aspect4on3, fourThree},
                                                   {AspectRatio::aspectDefault, standard},
                                                   {AspectRatio::aspect4on3, fourThreeLater},
                                                   {AspectRatio::aspect16on9, sixteenNine},
                                                   {AspectRatio::aspect2on1, wide}};
    // The values stand close to the borders of a class: 1.3 and 1.5 fall to the default, while
    // 1.35 and 1.4 take the first 4:3 entry. Results are compared as pointers, so equal contents
    // would not do.
    const std::vector<std::pair<float, std::shared_ptr<MapSettings>>> cases{
        {1.25f, standard}, {1.3f, standard},     {1.35f, fourThree},  {1.4f, fourThree}, {1.5f, standard},
        {1.7f, standard},  {1.75f, sixteenNine}, {1.8f, sixteenNine}, {2.17f, wide}};
    for (const auto& [aspect, expected] : cases) EXPECT_EQ(ChooseMapSettings(storage, aspect), expected) << aspect;
    // 1.5 belongs to no entry here and there is no default to fall back on, so the answer is null.
    EXPECT_EQ(ChooseMapSettings({{AspectRatio::aspect2on1, wide}}, 1.5f), nullptr) << "no default entry";
}

class UniversalMapOpeningTest : public MapsTest {};

TEST_F(UniversalMapOpeningTest, TheDefaultPathOpensAtTheLevelInItsFileAndNeedsDefaultSettings) {
    // The theme is chosen first, because the progress container is asked for without naming one.
    GameFlow::SetCurrentTheme(UniversalMapType::GameFlowMapType);
    const ProgressPtr stored = GameFlow::GetGameFlowProgressContainer();
    // Level 3 is saved and level 5 is then written without saving, so a map that opened at 5 would
    // have read the copy in memory.
    stored->currentLearningLevelIndex = 3;
    GameFlow::SaveProgressContainer(stored);
    GameFlow::GetGameFlowProgressContainer()->currentLearningLevelIndex = 5;  // changed in memory only
    const Ref<UniversalMapBootstrap> map = OpenScene<UniversalMapBootstrap>(
        "ExperimentMap_0", std::make_shared<MapSceneParameters>(SceneName::SelectionScene));
    EXPECT_EQ(map->SelectedIndex(), 3);
    EXPECT_EQ(map->ContentVisualizer()->CenterElement()->ElementGlobalIndex(), 3);

    const Ref<UniversalMapBootstrap> other = SceneObject::Create("Other")->AddComponent<UniversalMapBootstrap>();
    // The settings come from a map that did start, and the 1024 by 768 screen matches the entry,
    // so the missing default is the one thing left to object to.
    other->MapSettingsStorage = {{AspectRatio::aspect4on3, map->MapSettingsStorage.front().MapSettings}};
    try {
        // Caught by hand and not with a macro, so that the message can be checked too.
        other->InitSystems();
        ADD_FAILURE() << "a 4:3 entry alone, on a 4:3 screen, started";
    } catch (const ArgumentError& error) {
        EXPECT_NE(std::string(error.what()).find("default aspect"), std::string::npos) << error.what();
    }
}

/// Elements of one length, each a bare root, for watching a window follow the camera.
class RowConstructor final : public MapContentConstructor {
public:
    static constexpr float kLength = 1000;

protected:
    Ref<ElementContentVisual> GenerateElementContent(const GameFlowLearningElementInfo& element) override {
        // The name carries the flow index, by which the tests find an element or see that it is
        // gone.
        const Ref<SceneObject> root = SceneObject::Create(fmt::format("element_{}", element.ElementGlobalIndex));
        const Ref<ElementContentVisual> visual = root->AddComponent<ElementContentVisual>();
        visual->Initialize(kLength, root, element, {}, 0);
        return visual;
    }
};

class ContentWindowTest : public MapsTest {
protected:
    ContentWindowTest() {
        Instantiate(Resources::LoadTemplate("Common/Camera"));
        // One level of twenty elements, numbered 0 to 19, long enough for a jump whose target
        // window does not touch the old one. The constructor gets the flow before the window gets
        // the constructor.
        GameFlowConstructInformation flow;
        flow.Levels.emplace_back();
        for (int i = 0; i < 20; ++i) flow.Levels[0].Elements.push_back({.ElementGlobalIndex = i});
        constructor = SceneObject::Create("Row")->AddComponent<RowConstructor>();
        constructor->Initialize(flow, nullptr, std::make_shared<MapSettings>(), {}, {});
        window = SceneObject::Create("Window")->AddComponent<MapContentVisualizerSnakeMap>();
        window->Initialize(constructor);
    }
    /// The flow indices of the five slots, -1 where a slot is empty.
    std::vector<int> Slots() const {
        std::vector<int> indices;
        for (const Ref<ElementContentVisual>& element : window->GetElementsContentVisual())
            indices.push_back(element ? element->ElementGlobalIndex() : -1);
        return indices;
    }
    static void CameraTo(float x) {
        const Ref<Transform> camera = Camera::Main()->transform;
        // Keeps height and depth, so the camera moves along the row alone.
        camera->SetPosition({x, camera->Position().y, camera->Position().z});
    }
    // Works just for an element that exists at the moment, as the result of the search is used
    // unchecked.
    static float X(int index) { return SceneObject::Find(fmt::format("element_{}", index))->transform->Position().x; }

    Ref<RowConstructor> constructor;
    Ref<MapContentVisualizerSnakeMap> window;
};

TEST_F(ContentWindowTest, TheWindowOfFiveFollowsTheCameraOneElementAFrameAndJumpsFar) {
    window->GenerateEntryElements(0);
    // The middle slot is the centre. With element 0 there, the two slots to its left have nothing
    // to hold.
    EXPECT_EQ(Slots(), (std::vector{-1, -1, 0, 1, 2}));
    EXPECT_FLOAT_EQ(X(2) - X(1), RowConstructor::kLength);
    CameraTo(X(0) - 500);
    window->Execute();
    EXPECT_EQ(Slots(), (std::vector{-1, -1, 0, 1, 2})) << "nothing lies left of the first element";

    // An element's position is its left end, so 1500 past element 0 is the middle of element 1,
    // which becomes the centre.
    CameraTo(X(0) + 1500);
    window->Execute();
    EXPECT_EQ(Slots(), (std::vector{-1, 0, 1, 2, 3}));
    window->Execute();
    EXPECT_EQ(Slots(), (std::vector{-1, 0, 1, 2, 3})) << "the camera is on the new centre";
    // This is 4500 from the start of the row, over element 4. Two calls bring the centre from 1 to
    // 3 and no further.
    CameraTo(X(1) + 3500);
    window->Execute();
    window->Execute();
    EXPECT_EQ(Slots(), (std::vector{1, 2, 3, 4, 5})) << "one element a frame";
    // The element that left is looked for after a frame, when its destruction has taken effect.
    Step();
    EXPECT_FALSE(SceneObject::Find("element_0")) << "the element that left the window";

    // A long jump builds the target's window beside the old one; the old elements go once out of view.
    const float oldEnd = X(5) + RowConstructor::kLength;
    // Following is switched off for the jump, or the window would be drawn back to the camera,
    // which still stands over the old elements.
    window->SetAutoSpawnStatus(false);
    window->GenerateRemainingIslands(12);
    EXPECT_EQ(Slots(), (std::vector{10, 11, 12, 13, 14}));
    // The new window starts at 10 where 5 ended, so 12 stands two lengths further on and the
    // camera can reach it without crossing an empty stretch.
    EXPECT_FLOAT_EQ(X(10), oldEnd);
    CameraTo(X(12) + 10);
    window->SetAutoSpawnStatus(true);
    // Six frames, to give the five old elements time to go; the new window must stay as it is
    // meanwhile.
    for (int frame = 0; frame < 6; ++frame) {
        window->Execute();
        Step();
    }
    for (int old = 1; old <= 5; ++old) EXPECT_FALSE(SceneObject::Find(fmt::format("element_{}", old))) << old;
    EXPECT_EQ(Slots(), (std::vector{10, 11, 12, 13, 14}));
}

/// Records the presses that its tap rule lets through.
class CountingButton final : public MinigamesButton {
public:
    int clicks = 0;
    // Counts in place of launching a game, so the tap rule can be tested without a scene change.
    void ClickOnGame() override { ++clicks; }
    void Press() { OnPointerDown(); }
    void Release() { OnPointerUpAsButton(); }
};

/// The circle map as the navigator opens it, on a 4:3 screen.
class CircleMapTest : public MapsTest {
protected:
    // The size is passed on so that a subclass can open the same map on another screen.
    explicit CircleMapTest(int width = 1024, int height = 768) : MapsTest(width, height) {}

    Ref<UniversalMapBootstrap> map;
    // Borrowed from the map, which must outlive every use of it.
    IMapContentVisualizer* window = nullptr;

    void SetUp() override {
        // The menu manager has to be ready before the scene's systems start.
        QuorvaneMenuManager::Initialize(QuorvaneMenuManager::MenuSettings());  // as start-up does
        map = OpenScene<UniversalMapBootstrap>("ExperimentMap_0",
                                               std::make_shared<MapSceneParameters>(SceneName::SelectionScene));
        window = map->ContentVisualizer();
        StepSeconds(0.5f);
    }

    static float CameraX() { return Camera::Main()->transform->Position().x; }
    // Empty when the element is not in the scene, which the tests use to see what has been built
    // or removed.
    static Ref<SceneObject> Element(int index) { return SceneObject::Find("element_" + std::to_string(index)); }
    int CentreIndex() const { return window->CenterElement()->ElementGlobalIndex(); }

    // Raises the bar's event directly with an element's flow index, so the bar's own handling of a
    // tap is not involved.
    void Pick(int index) {
        map->Pagination()->PaginationButtonClicked(*map->Pagination(), PaginationButtonPressedEventArgs(index));
    }
};

TEST_F(CircleMapTest, TheMapOpensOnTheChildsPlaceWithItsNeighboursBuiltFlushBesideIt) {
    ASSERT_TRUE(window->CenterElement());
    EXPECT_EQ(CentreIndex(), 0);
    EXPECT_FALSE(window->LeftElement());
    ASSERT_TRUE(window->RightElement());
    EXPECT_FALSE(Element(2)) << "only the window exists";
    const ElementContentVisual& first = *window->CenterElement();
    const ElementContentVisual& second = *window->RightElement();
    EXPECT_FLOAT_EQ(second.transform->Position().x, first.transform->Position().x + first.Length());

    // The level's first element carries the star and starts its circles further right, with the wider indent.
    const auto star = first.GetComponentsInChildren<TextLabel>(true);
    // The label at index 1 is read next, so at least two must exist.
    ASSERT_GT(star.size(), 1u);
    EXPECT_EQ(star[1]->text, "1");
    EXPECT_FLOAT_EQ(second.IndentPositionPagination() - first.IndentPositionPagination(), 300.f - 205.f);
    const auto games = first.GetMiniGames();
    ASSERT_FALSE(games.empty());
    EXPECT_FLOAT_EQ(games.front()->transform->Parent()->Parent()->LocalPosition().x, 330 + 200 + 170);

    // A fresh child has the first game open: it wears the ring, bounces and holds the camera.
    EXPECT_TRUE(games.front()->IsLearning());
    EXPECT_TRUE(games.front()->transform->Find("lastLearningGame"));
    EXPECT_TRUE(games.front()->transform->Parent()->GetComponent<BounceElementCircleMap>());
    EXPECT_FALSE(games.back()->IsLearning());
    const Ref<Camera> camera = Camera::Main();
    // With the camera here the left edge of the view lies at -750. If half the view were 1000
    // wide, the camera could not go left of 250, and a game at 100 would be held off centre.
    const float leftmost = camera->Aspect() * camera->orthographicSize - 750;
    EXPECT_NEAR(CameraX(), std::max(games.front()->transform->Position().x, leftmost), 0.01f);
}

TEST_F(CircleMapTest, ADragAboveTheBarMovesTheCameraPastTheStartBySpringsLengthAndAFlingCarriesItOn) {
    const UniversalCameraSwipeController& swiper = *map->MapUniversalSwiper;
    const float start = CameraX();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(CameraX(), start) << "no drift before the first touch";

    // The same kind of stroke as below, but at height 20, where the bar lies.
    Fingers::Drag({200, 20}, {900, 20}, 0.3f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(CameraX(), start) << "a drag along the bar moves nothing";

    // Pulled far past the row's start, the camera stops the spring's length beyond it and goes back on release.
    Fingers::Down({100, 400});
    Fingers::Slide({1000, 400}, 0.5f);
    // The finger stays down without moving, so the camera is measured while still held past the
    // edge.
    StepSeconds(0.5f);
    EXPECT_NEAR(CameraX(), swiper.leftEdge - swiper.edgeSpringOffset, 5);
    Fingers::Up();
    StepSeconds(3);
    EXPECT_NEAR(CameraX(), swiper.leftEdge, 1);

    // The same stroke, slow and then fast: the fast one travels further.
    const float slowFrom = CameraX();
    // The finger goes left and the camera goes right, so the distance is positive. The pause
    // before lifting takes the speed out of the stroke.
    Fingers::Down({700, 400});
    Fingers::Slide({400, 400}, 0.5f);
    StepSeconds(0.5f);
    Fingers::Up();
    StepSeconds(3);
    const float slow = CameraX() - slowFrom;
    EXPECT_GT(slow, 0);
    const float fastFrom = CameraX();
    // Again 300 pixels, but in a fifth of the time and lifted at once. The extra distance is what
    // the fling adds.
    Fingers::Drag({700, 400}, {400, 400}, 0.1f);
    StepSeconds(3);
    EXPECT_GT(CameraX() - fastFrom, slow + 100);
}

TEST_F(CircleMapTest, AFarPickIsBuiltBesideTheWindowAndTheOldElementsGoOnceOutOfView) {
    const ElementContentVisual& right = *window->RightElement();
    // Taken as a number now, because the element it is read from will be removed after the pick.
    const float rightEnd = right.transform->Position().x + right.Length();
    Pick(10);
    // No frame has passed: the window from 9 to 11 is built within the pick itself, starting where
    // element 1 ends.
    EXPECT_EQ(CentreIndex(), 10);
    EXPECT_EQ(window->LeftElement()->ElementGlobalIndex(), 9);
    EXPECT_EQ(window->RightElement()->ElementGlobalIndex(), 11);
    EXPECT_FLOAT_EQ(window->LeftElement()->transform->Position().x, rightEnd);
    EXPECT_TRUE(Element(0)) << "still in view";
    StepSeconds(1.5f);
    EXPECT_FALSE(Element(0));
    EXPECT_FALSE(Element(1));
    EXPECT_EQ(map->Pagination()->SelectedGlobalElementIndex(), 10) << "the bar follows the camera again";
    const ElementContentVisual& centre = *window->CenterElement();
    // The glide ends on the element's pagination indent, measured from its left end, and not on
    // its middle.
    EXPECT_NEAR(CameraX(), centre.transform->Position().x + centre.IndentPositionPagination(), 0.01f);

    // The neighbour of the centre needs nothing built.
    Pick(11);
    EXPECT_EQ(CentreIndex(), 10) << "the window moves only as the camera gets there";
    StepSeconds(1.5f);
    // With 11 in the centre the window holds 10 to 12, so 9 has been dropped.
    EXPECT_EQ(CentreIndex(), 11);
    EXPECT_TRUE(Element(9) == nullptr);
}

TEST_F(CircleMapTest, TheArrowPointsBackToTheChildsPlaceAfterEveryGlideAndHidesThere) {
    const Ref<UniversalMapNavigationButtonBehaviour> arrow = FindObjectOfType<UniversalMapNavigationButtonBehaviour>();
    ASSERT_TRUE(arrow);
    EXPECT_FALSE(arrow->IsShown()) << "hidden until the centre first changes";

    // A far pick builds its window before the glide starts: the choice made then must survive the glide.
    Pick(10);
    StepSeconds(1.5f);
    EXPECT_TRUE(arrow->IsShown());
    EXPECT_EQ(arrow->Direction(), NavigationButtonDirection::Left);
    const float halfWidth = Camera::Main()->orthographicSize * Camera::Main()->Aspect();
    // Local x is counted from the middle of the view, so this is 150 units inside the left edge.
    EXPECT_FLOAT_EQ(arrow->transform->LocalPosition().x, 150 - halfWidth);

    // A neighbour pick changes the centre during the glide.
    Pick(11);
    StepSeconds(1.5f);
    EXPECT_TRUE(arrow->IsShown());
    EXPECT_EQ(arrow->Direction(), NavigationButtonDirection::Left);

    // The arrow's own tap brings the camera to the child's place, where it stays hidden.
    Fingers::Tap(arrow->sceneObject);
    StepSeconds(1.5f);
    EXPECT_EQ(CentreIndex(), 0);
    EXPECT_FALSE(arrow->IsShown());
}

TEST_F(CircleMapTest, APickOnTheBarDuringAGlideIsDeliveredOnceTheGlideEnds) {
    auto& bar = dynamic_cast<UniversalPaginationBehaviour&>(*map->Pagination());
    Pick(2);
    StepSeconds(0.3f);
    // Makes sure that the glide is still running, as otherwise the tap would be delivered at once
    // and show nothing.
    ASSERT_TRUE(bar.IsLockPagination());
    bar.ButtonTapped(bar.paginationElements[1], 0);
    // Read straight after the tap, since the bar marks its new choice at once although the map is
    // told later.
    const int wanted = bar.selectedGlobalElementIndex;
    ASSERT_EQ(wanted, 3) << "the second level's first element";
    StepSeconds(0.3f);
    EXPECT_TRUE(bar.selectedElementChangedManually) << "held while the glide runs";
    EXPECT_EQ(CentreIndex(), 2);
    // Long enough for the rest of the first glide and the whole of the second.
    StepSeconds(3);
    EXPECT_EQ(CentreIndex(), wanted);
    EXPECT_FALSE(bar.selectedElementChangedManually);
}

/// The circle map on a screen wider than two to one.
class WideCircleMapTest : public CircleMapTest {
protected:
    // About 2.17 to one.
    WideCircleMapTest() : CircleMapTest(2340, 1080) {}
};

TEST_F(WideCircleMapTest, TheArrowStandsFurtherInsideTheEdge) {
    Pick(10);
    StepSeconds(1.5f);
    const Ref<UniversalMapNavigationButtonBehaviour> arrow = FindObjectOfType<UniversalMapNavigationButtonBehaviour>();
    ASSERT_TRUE(arrow->IsShown());
    const float halfWidth = Camera::Main()->orthographicSize * Camera::Main()->Aspect();
    // 250 units inside the left edge, against 150 on the 4:3 screen.
    EXPECT_FLOAT_EQ(arrow->transform->LocalPosition().x, 250 - halfWidth);
}

TEST_F(CircleMapTest, ALockedGameGlidesTheCameraBackAndAnOpenOneLaunches) {
    const float home = CameraX();
    // Goes away from the open games first, so that the way back can be told from standing still.
    Pick(2);
    StepSeconds(1.5f);
    ASSERT_EQ(CentreIndex(), 2);
    const auto games = window->CenterElement()->GetMiniGames();
    ASSERT_FALSE(games.empty());
    ASSERT_FALSE(games.front()->IsLearning());
    Fingers::Tap(games.front()->sceneObject);
    StepSeconds(1.5f);
    EXPECT_NEAR(CameraX(), home, 2);
    // Near the starting place and with no scene change: the locked tap moved the camera and did
    // nothing else.
    EXPECT_FALSE(App::Navigator().IsChangingScene());

    // Asked for anew, because the window has moved back and the games read above belong to element
    // 2.
    const auto first = window->CenterElement()->GetMiniGames();
    ASSERT_TRUE(first.front()->IsLearning());
    Fingers::Tap(first.front()->sceneObject);
    // Checked without a step in between, so the change of scene must begin with the tap itself.
    EXPECT_TRUE(App::Navigator().IsChangingScene());
}

TEST_F(CircleMapTest, MenusHideTheInterfaceAndStopSwipingUntilTheyCloseAndTheBackKeyOpensOneExitForm) {
    const Ref<UniversalMapUiReactor> ui = map->MapReactor;
    const auto& swiper = *map->MapUniversalSwiper;
    const auto& bar = dynamic_cast<const UniversalPaginationBehaviour&>(*map->Pagination());
    // Looks a button up by its type and gives an empty reference when there is none.
    const auto button = [&ui](UIButtonType type) {
        for (const Ref<SceneUIButton>& each : ui->sceneButtons) {
            if (each->buttonType == type) return each->buttonSceneObject;
        }
        return Ref<SceneObject>();
    };
    // Swiping and the bar must go off and come back together, so both are checked at each stage.
    const auto expectShown = [&](bool shown, const char* when) {
        EXPECT_EQ(swiper.inputEnabled, shown) << when;
        EXPECT_EQ(bar.IsPaginationEnabled(), shown) << when;
    };
    StepSeconds(1);
    expectShown(true, "at the start");

    // Settings: the gate comes first, and closing it unpassed gives the map back.
    Fingers::Tap(button(UIButtonType::Info));
    StepSeconds(0.5f);
    auto& gate = ToolKit::StandardMenus::ParentalGate::ParentalGate::GateService();
    ASSERT_TRUE(gate.view);
    expectShown(false, "behind the gate");
    // Closes the gate as a user who gives up would, so nothing behind it opens.
    EXPECT_TRUE(gate.CloseUIView());
    StepSeconds(0.5f);
    expectShown(true, "after the gate closed");

    // The game room's window, until its exit.
    Fingers::Tap(button(UIButtonType::GameRoom));
    // The game room takes longer to open than the gate, hence the longer wait.
    StepSeconds(4);
    const Ref<MapMain::GameRoom> room = FindObjectOfType<MapMain::GameRoom>();
    ASSERT_TRUE(room);
    expectShown(false, "under the game room");
    Fingers::Tap(room->exitButton->sceneObject);
    StepSeconds(3);
    ASSERT_FALSE(FindObjectOfType<MapMain::GameRoom>());
    expectShown(true, "after the game room");

    // The back key opens the exit form, and the form's own back key closes it rather than a second coming.
    const auto forms = [&ui] { return ui->transform->ChildCount() - static_cast<int>(ui->sceneButtons.size()); };
    // The forms are the children of the interface beyond its buttons. The third press shows that a
    // closed form can be opened again.
    for (const int expected : {1, 0, 1}) {
        Fingers::Back();
        StepSeconds(0.2f);
        EXPECT_EQ(forms(), expected);
    }
    EXPECT_TRUE(ui->ExitForm());
}

TEST_F(CircleMapTest, TheUnitsOnScreenWiggleInTurnAndAUnitGoneEndsTheRoundAtOnce) {
    const UniversalMapGingerBehaviour& ginger = *map->MapGinger;
    // Waits for the running round to end, so that the next frame starts a new one and the times
    // below count from its beginning.
    ASSERT_TRUE(StepUntil([&ginger] { return !ginger.Bouncing(); }, 10));
    Step();
    ASSERT_TRUE(ginger.Bouncing());
    const auto units = window->CenterElement()->InteractiveUnits();
    ASSERT_GE(units.size(), 2u);
    const auto wiggling = [](const Ref<UniversalMapInteractiveUnit>& unit) {
        return unit->animationComponent->IsPlaying();
    };
    EXPECT_TRUE(wiggling(units[0]));
    EXPECT_FALSE(wiggling(units[1]));
    StepSeconds(0.4f);
    EXPECT_TRUE(wiggling(units[1])) << "the next a moment later";
    StepSeconds(0.5f);
    // 0.9 s into the round the first unit has finished and does not start again.
    EXPECT_FALSE(wiggling(units[0])) << "once in a round";

    // Gone in the middle of a round: the round ends there, and a new one starts with the first unit.
    ASSERT_TRUE(StepUntil([&ginger] { return !ginger.Bouncing(); }, 10));
    Step();
    // The second unit goes before its turn. The first can wiggle 0.9 s later only if the round was
    // cut short.
    Destroy(units[1]);
    StepSeconds(0.9f);
    EXPECT_TRUE(wiggling(units[0])) << "again, well before a whole round and its pause";
}

TEST_F(CircleMapTest, ATapCountsOnlyWhileTheCameraHasMovedLessThanFiftyUnits) {
    const Ref<CountingButton> button = SceneObject::Create("Button")->AddComponent<CountingButton>();
    const Ref<Transform> camera = Camera::Main()->transform;
    // The limit is exclusive and holds in both directions: 49.9 still counts, while 50 and -50 do
    // not. The camera is not put back between cases, since just the distance moved between press
    // and release matters.
    for (const auto& [shift, clicks] : std::vector<std::pair<float, int>>{{0, 1}, {49.9f, 1}, {50, 0}, {-50, 0}}) {
        button->clicks = 0;
        button->Press();
        const Vector3 at = camera->Position();
        camera->SetPosition({at.x + shift, at.y, at.z});
        button->Release();
        EXPECT_EQ(button->clicks, clicks) << shift;
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::UniversalMap
