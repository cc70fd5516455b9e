/*
 * Drives the navigator from a load request to the active scene and checks the order of the steps
 * between, the refusals and the ways back. A change passes through the service scene behind a
 * fade, then starts the target's bootstrap. The fixture records opened scenes, fades and button
 * presses, while probe scenes log their start-up calls. Requests take effect over several frames,
 * so a test steps or settles the navigation before it looks at the outcome.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <map>
#include <string>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/startup/app_hooks.h"
#include "app/core/tests/support/navigation_fixture.h"
#include "engine/assets/catalogue.h"
#include "engine/base/asset.h"
#include "engine/base/time.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Testing {
namespace {

using ::testing::ElementsAre;

class NavigatorTest : public NavigationTest {
protected:
    // These are the targets the tests expect to reach. A test that needs another scene provides it
    // itself.
    NavigatorTest() {
        ProvideProbeScene("QuorvaneMap");
        ProvideProbeScene("GameRoom");
        ProvideProbeScene("SelectionScene");
    }
};

TEST_F(NavigatorTest, OpensTheTargetBehindTheServiceSceneAndTheFade) {
    std::vector<std::string> closed;
    Navigator().NavigationEvents.SceneClosed.Add(Owner::RunLong(), [&](const NavigationEventArgs& args) {
        // The scene that is active before the first change has no launch parameters, hence the
        // "none" expected below.
        closed.push_back(args.SceneParameters ? EnumName(args.SceneParameters->Scene) : "none");
    });
    const auto map = std::make_shared<TestSceneParameters>(SceneName::DefaultMainMap);
    Navigator().LoadScene(map);
    // The change counts as running from the request on, before a single frame has passed.
    EXPECT_TRUE(Navigator().IsChangingScene());
    SettleNavigation();

    EXPECT_EQ(Scenes::Active().name, "QuorvaneMap");
    EXPECT_THAT(opened, ElementsAre("ServiceScene", "DefaultMainMap"));
    EXPECT_THAT(closed, ElementsAre("none"));
    EXPECT_THAT(fader.fades, ElementsAre("in 0.5", "out 0.1"));
    EXPECT_EQ(fader.awaitedFadeOuts, 0) << "caching does not wait for the fade back";
    // The loader hands over the parameters and starts the bootstrap before any start hook of the scene.
    EXPECT_THAT(ProbeBootstrap::calls, ElementsAre("QuorvaneMap init", "QuorvaneMap start", "QuorvaneMap started"));
    EXPECT_EQ(QuorvaneSceneUtilities::ActiveSceneParameters(), map);
}

TEST_F(NavigatorTest, BehindTheFadeAndTheServiceSceneTheLoadsThatAreDueAllRunInTheirStep) {
    // An asset of this size uses up the loading budget of a whole step, so under the budget just
    // one of them ends in each frame.
    constexpr std::size_t kStep = Catalogue::kCostPerStep;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        Resources::Provide(fmt::format("Sounds/{}.txt", name), std::string(kStep, 'x'));
    // The step in which each load ended.
    std::map<std::string, int> ended;
    const auto load = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const LoadHandle handle = Catalogue::Load<TextAsset>(fmt::format("Sounds/{}", name));
            // The name is captured as a pointer, which stays valid because it points to a string
            // literal.
            handle->completed.Add(Owner::RunLong(), [&ended, name] { ended[name] = Time::FrameCount(); });
        }
    };
    Navigator().NavigationEvents.SceneOpened.Add(Owner::RunLong(), [&](const NavigationEventArgs& args) {
        // The loads are asked for as the service scene opens, when the fade already hides the
        // picture.
        if (args.SceneParameters && args.SceneParameters->Scene == SceneName::ServiceScene) load({"A", "B", "C"});
    });

    Navigator().LoadScene(std::make_shared<TestSceneParameters>(SceneName::DefaultMainMap));
    SettleNavigation();
    ASSERT_EQ(ended.size(), 3);
    // A and C are the first and last requested. They end in one frame although the three together
    // cost three steps' budget.
    EXPECT_EQ(ended["A"], ended["C"]);
    // Once the target shows, loads keep to their budget again, so that its frames stay smooth.
    load({"D", "E", "F"});
    ASSERT_TRUE(StepUntil([&] { return ended.size() == 6; }));
    // If D ends in frame 10, E must end in frame 11 and F in frame 12.
    EXPECT_EQ(ended["E"], ended["D"] + 1);
    EXPECT_EQ(ended["F"], ended["E"] + 1);
}

TEST_F(NavigatorTest, TheLatestOfOverlappingRequestsWins) {
    // Asked while the service scene is on its way: the first target never opens.
    Navigator().LoadScene(std::make_shared<TestSceneParameters>(SceneName::DefaultMainMap));
    // No step lies between the two requests, so the second replaces the target before the service
    // scene is done.
    Navigator().LoadScene(std::make_shared<TestSceneParameters>(SceneName::GameRoom));
    SettleNavigation();
    EXPECT_EQ(Scenes::Active().name, "GameRoom");
    EXPECT_THAT(ProbeBootstrap::calls, ElementsAre("GameRoom init", "GameRoom start", "GameRoom started"));
    // The service scene appears once, so the second request joined the running change instead of
    // starting its own.
    EXPECT_THAT(opened, ElementsAre("ServiceScene", "GameRoom"));

    // Asked while the first target loads: a second change follows it.
    Navigator().LoadScene(std::make_shared<TestSceneParameters>(SceneName::DefaultMainMap));
    Step();
    // Without a change still running, the next request would not overlap and the test would prove
    // nothing.
    ASSERT_TRUE(Navigator().IsChangingScene());
    Navigator().LoadScene(std::make_shared<TestSceneParameters>(SceneName::SelectionScene));
    SettleNavigation();
    EXPECT_EQ(Scenes::Active().name, "SelectionScene");
}

TEST_F(NavigatorTest, RefusesAScene_ThatTheAppCannotOpen) {
    // Logo has no entry in the scene table, so there is no asset to load for it.
    Navigator().LoadScene(std::make_shared<TestSceneParameters>(SceneName::Logo));
    Step();
    EXPECT_FALSE(Navigator().IsChangingScene());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Logged("Logo cannot be opened"));
}

TEST_F(NavigatorTest, RefusesACharacterGameWithoutACharacter) {
    // The word puzzles have no character set to draw from.
    Navigator().LoadScene(std::make_shared<CustomMinigameSceneParameters>(
        SceneName::PuzzlesWords, "PuzzlesWords", SceneName::SelectionScene, QuorvaneSceneLaunchSource::HeadMenu));
    Step();
    EXPECT_FALSE(Navigator().IsChangingScene());
    // Two messages are expected: that the draw found no character, and that the launch is refused
    // for it.
    EXPECT_TRUE(Logged("PuzzlesWords draws no character"));
    EXPECT_TRUE(Logged("PuzzlesWords cannot be opened: it has no character to play with"));
}

TEST_F(NavigatorTest, GoesBackToTheParent_WhenTheTargetsAssetsCannotBeCached) {
    auto broken = std::make_shared<TestSceneParameters>(SceneName::SelectionScene,
                                                        std::vector{AssetRequest(MirrowinBundles::WordSounds)});
    // The target scene has a probe, so it is the asset request that fails. The parent is what the
    // navigator falls back to.
    broken->parent = std::make_shared<TestSceneParameters>(SceneName::GameRoom);
    Navigator().LoadScene(broken);
    SettleNavigation();

    EXPECT_EQ(Scenes::Active().name, "GameRoom");
    EXPECT_TRUE(Logged("SelectionScene cannot be opened, so the navigator goes back"));
}

TEST_F(NavigatorTest, GoesBackToTheParent_WhenTheTargetSceneIsMissing) {
    // A scene that holds nothing to start it is as good as none.
    Resources::Provide("Scenes/_corvask#Fireworks.scene", R"({"objects": [{"name": "Empty"}]})");
    auto missing = std::make_shared<TestSceneParameters>(SceneName::Fireworks);
    // The scene loads but has nothing to start, and this must lead to the parent just as failed
    // caching does.
    missing->parent = std::make_shared<TestSceneParameters>(SceneName::GameRoom);
    Navigator().LoadScene(missing);
    SettleNavigation();

    EXPECT_EQ(Scenes::Active().name, "GameRoom");
    EXPECT_TRUE(Logged("Fireworks cannot be opened"));
}

TEST_F(NavigatorTest, BackOpensTheParent_AndDoesNothingWithoutOne) {
    auto room = std::make_shared<TestSceneParameters>(SceneName::GameRoom);
    // The chain is two long: the room leads to the map, and the map has no parent, which the
    // second press relies on.
    room->parent = std::make_shared<TestSceneParameters>(SceneName::DefaultMainMap);
    Navigator().LoadScene(room);
    SettleNavigation();

    overlay.Press(AppUIButtonType::Back);
    SettleNavigation();
    EXPECT_EQ(Scenes::Active().name, "QuorvaneMap");

    // Forgets the scenes opened so far, so the empty list below speaks for the second press alone.
    opened.clear();
    overlay.Press(AppUIButtonType::Back);
    Step();
    EXPECT_FALSE(Navigator().IsChangingScene());
    EXPECT_TRUE(opened.empty());
}

TEST_F(NavigatorTest, ButtonsCountFinishedAndUnfinishedGamesForTheRatingPrompt) {
    std::vector<bool> counted;
    AppHooks::Get().CountGame = [&](bool finished) { counted.push_back(finished); };
    Navigator().LoadScene(std::make_shared<TestSceneParameters>(SceneName::GameRoom));
    SettleNavigation();
    winMenu.Press(AppUIButtonType::Reload);
    overlay.Press(AppUIButtonType::Reload);
    overlay.Press(AppUIButtonType::Skip);
    winMenu.Press(AppUIButtonType::Forward);
    // In order of the presses, the win menu's Reload and Forward count as finished, the overlay's
    // Reload and Skip as unfinished.
    EXPECT_EQ(counted, (std::vector{true, false, false, true}));
    // The hook is global and holds a reference to the local vector, so it must be emptied before
    // the vector goes away.
    AppHooks::Get().CountGame = {};
}

TEST_F(NavigatorTest, WithoutTheInterfaceScenesChangeWithoutAFade) {
    AppUI::Register({});
    // Built after the interface is unregistered, so that this navigator finds none. The fixture's
    // fader still listens and must record nothing.
    QuorvaneNavigation bare;
    bare.LoadScene(std::make_shared<TestSceneParameters>(SceneName::GameRoom));
    Step();
    ASSERT_TRUE(StepUntil([&] { return !bare.IsChangingScene(); }, 5));
    EXPECT_EQ(Scenes::Active().name, "GameRoom");
    EXPECT_TRUE(fader.fades.empty());
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
