// The learning path as `drive flow` plays it: from the logo, by touch, through the hub and the island map.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "app/core/flow/game_flow.h"
#include "app/core/flow/learning_flow.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/startup/test_walker.h"
#include "app/ui/win/you_win_menu.h"
#include "engine/base/files.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/renderer.h"
#include "engine/scene/frame.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk {
namespace {

/// The scenes that were loaded, one for each load, since the recording began; the loading scene between them is left
/// out.
std::vector<std::string>& Visited() {
    static std::vector<std::string> visited;
    return visited;
}

void RecordScenes() {
    Visited().clear();
    static const bool added = [] {
        Frame::AddStage(Phase::End, [] {
            static int last = -1;
            const Scene& active = Scenes::Active();
            if (active.id == std::exchange(last, active.id) || active.name.empty()) return;
            if (active.name != "ServiceScene") Visited().push_back(active.name);
        });
        return true;
    }();
    (void)added;
}

class FlowPlayTest : public PlayTest {};

TEST_F(FlowPlayTest, TheFlowGoesFromTheLogoThroughTheHubAndTheMapToTheGamesOfThePath) {
    Drive::Start();
    RecordScenes();
    Drive::PlayFlow(2);
    EXPECT_THAT(Visited(),
                testing::ElementsAre("Logo", "SelectionScene", "QuorvaneMap", "Pairs", "Telloran#Platforms"));
    // It ends once the last win menu has shown the stars of both games, not as it comes up.
    const Ref<Quorvane::YouWinMenuManager> menu = FindObjectOfType<Quorvane::YouWinMenuManager>();
    ASSERT_TRUE(menu);
    const Ref<Quorvane::YouWinScoreComponent> score = menu->scoreComponent;
    ASSERT_TRUE(score);
    EXPECT_EQ(std::stoi(score->ShownText()), 6) << "three stars a game";
}

// The flow ends once the last win menu's counter has rolled up by the game's stars, which does not wait on the disk:
// here the save of the new count is held on a pipe that stands in for its temporary file, as a slow disk would hold
// it, until the counter has begun to roll, and then fails, as on a full disk, so that the file keeps no new count.
TEST_F(FlowPlayTest, TheFlowEndsOnceTheStarsHaveRolledUpThoughTheirSaveFailsMeanwhile) {
    Drive::Start();
    static const std::filesystem::path pipe = Files::ProfileFolder() / "CollectedStars.sav.tmp";
    std::filesystem::create_directories(pipe.parent_path());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    static bool released = false;
    Frame::AddStage(Phase::End, [] {
        const Ref<Quorvane::YouWinMenuManager> menu = FindObjectOfType<Quorvane::YouWinMenuManager>();
        const Ref<Quorvane::YouWinScoreComponent> score = menu ? menu->scoreComponent : nullptr;
        if (released || !score || !score->sceneObject->ActiveInHierarchy() || score->ShownText() != "1") return;
        // The writer's open of the pipe goes on once it has a reader, and the sync of a pipe fails.
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        Files::Flush();
        ::close(reader);
        released = true;
    });
    Drive::PlayFlow(1);
    EXPECT_TRUE(released) << "the save was held until the counter rolled";
    EXPECT_FALSE(std::filesystem::exists(Files::ProfileFolder() / "CollectedStars.sav")) << "and it failed";
    const Ref<Quorvane::YouWinMenuManager> menu = FindObjectOfType<Quorvane::YouWinMenuManager>();
    ASSERT_TRUE(menu && menu->scoreComponent);
    EXPECT_EQ(menu->scoreComponent->ShownText(), "3") << "the flow waited for the whole roll";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// Another writer of the profile, such as a script that opened games, can leave the child's place on the map far from
// the game to play next, beyond the islands that the map builds round it: the flow goes there along the level bar, as
// a child would, rather than waiting for a hand that the map never shows.
TEST_F(FlowPlayTest, TheFlowFindsTheGameToPlayNextBeyondTheIslandsThatTheMapBuilt) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    const Quorvane::ProgressPtr progress = Quorvane::GameFlow::GetGameFlowProgressContainer();
    ASSERT_TRUE(progress);
    progress->currentLearningLevelIndex = 12;
    Quorvane::GameFlow::SaveProgressContainer(progress);
    RecordScenes();
    Drive::PlayFlow(1);
    EXPECT_THAT(Visited(), testing::ElementsAre("SelectionScene", "QuorvaneMap", "Pairs")) << "the path's first game";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// With the network on, the app asks the child's parent to rate it once the third game is won, in a scene of its own
// between the games: the flow answers the prompt by touch as a parent would, passing its gate to the store's page and
// declining to share, and goes on along the path.
TEST_F(FlowPlayTest, TheFlowAnswersTheAppsRatingPromptAsAParentWouldAndGoesOn) {
    Services::LocalSettings::Current().network = true;
    Drive::Start();
    RecordScenes();
    Drive::PlayFlow(4);
    EXPECT_THAT(Visited(), testing::ElementsAre("Logo", "SelectionScene", "QuorvaneMap", "Pairs", "Telloran#Platforms",
                                                "_MiniGames#BubblesEcs", "Telloran#Platforms"));
    const std::vector<Json> opened = Services::Records::Read("apps");
    ASSERT_EQ(opened.size(), 1u) << "the store's page, behind the gate";
    ASSERT_TRUE(opened[0].Find("openUrl"));
    EXPECT_THAT(opened[0]["openUrl"].AsString(), testing::StartsWith("market://details?id="));
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

/// Once the hub shows: the path's progress with every game opened, for the test to change further and save.
Quorvane::ProgressPtr EveryGameOpened() {
    Drive::AwaitScene("SelectionScene");
    const Quorvane::ProgressPtr progress = Quorvane::GameFlow::GetGameFlowProgressContainer();
    if (!progress || progress->LevelsProgress.empty() || progress->LevelsProgress.back().MinigamesProgress.empty())
        throw Drive::Stuck("the path has no progress to open");
    for (Quorvane::GameFlowLevelProgress& level : progress->LevelsProgress) {
        for (Quorvane::GameFlowMinigameProgress& game : level.MinigamesProgress) game.Locked = false;
    }
    return progress;
}

/// Why a flow of so many games got stuck; empty if it did not.
std::string WhyTheFlowIsStuck(int games) {
    try {
        Drive::PlayFlow(games);
    } catch (const Drive::Stuck& stuck) {
        return stuck.what();
    }
    return {};
}

// Once the path's last game has been opened, won or not, the map marks none to play next: a flow on such a path says
// so at once rather than waiting for a hand that the map never shows, and does not call a game that nobody won played.
TEST_F(FlowPlayTest, OnAPathWhoseLastGameIsOpenButNotWonTheFlowSaysSoAtOnce) {
    Drive::Start();
    Quorvane::GameFlow::SaveProgressContainer(EveryGameOpened());
    const std::string failure = WhyTheFlowIsStuck(1);
    EXPECT_THAT(failure, testing::HasSubstr("the path's last game has been opened, and this run has not won it"));
    EXPECT_THAT(failure, testing::Not(testing::HasSubstr("played")));
    EXPECT_EQ(Scenes::Active().name, "QuorvaneMap");
    EXPECT_LT(Drive::Finish()["seconds"].AsDouble(), 30) << "it did not wait out the hand";
}

// A flow that wins the path's last game itself, and is asked for more, says that every game has been played.
TEST_F(FlowPlayTest, AFlowThatWinsThePathsLastGameSaysThatEveryGameHasBeenPlayed) {
    Drive::Start();
    const Quorvane::ProgressPtr progress = EveryGameOpened();
    progress->LevelsProgress.back().MinigamesProgress.back().Locked = true;
    // The child's place is the last element, where the map opens.
    progress->currentLearningLevelIndex = progress->LevelsProgress.back().levelId;
    Quorvane::GameFlow::SaveProgressContainer(progress);
    RecordScenes();
    const std::string failure = WhyTheFlowIsStuck(3);
    ASSERT_GE(Visited().size(), 4u) << failure;
    EXPECT_THAT(std::vector(Visited().end() - 3, Visited().end()),
                testing::ElementsAre("ERASER_WINTER", "Dashvale", "QuorvaneMap"))
        << "the last two games of the path, then the map";
    EXPECT_THAT(failure, testing::HasSubstr("every game of the path has been played"));
}

/// Whether any of what an object and its children draw is above the bottom of the screen.
bool Shows(const Ref<SceneObject>& object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>()) {
        if (renderer->IsActiveAndEnabled() && Fingers::ScreenPoint(renderer->WorldBounds().Max()).y > 0) return true;
    }
    return false;
}

// The child's bear comes into the corner beside the win menu and leaves when the menu goes on; by the time the veil
// lifts from the scene change it has gone, rather than dropping away over the loading scene and the next game.
TEST_F(FlowPlayTest, TheBearOfTheWinMenuHasGoneWhenTheNextSceneShows) {
    Drive::Start();
    Drive::PlayFlow(1);
    const Ref<SceneObject> body = Drive::AwaitObject("UserCharacter(Clone)/Body", 10);
    Drive::Await("the bear beside the win menu", [&] { return Shows(body); }, 10);
    const int won = Scenes::Active().id;
    // The menu goes on by itself.
    Drive::Await("the scene change", [won] { return Scenes::Active().id != won; }, 20);
    for (int frame = 0; frame < 120; ++frame) {
        ASSERT_FALSE(Shows(body)) << "in " << Scenes::Active().name << ", " << frame << " frames after the change";
        Drive::Step();
    }
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

class LanguageFlowPlayTest : public PlayTest, public testing::WithParamInterface<const char*> {};

TEST_P(LanguageFlowPlayTest, InEveryShippedLanguageTheFlowPlaysTheWholePathBackToTheMapAfterEachLevel) {
    Drive::Start({.language = GetParam()});
    RecordScenes();
    const auto flow = Quorvane::LearningFlowContainer::Load(Quorvane::LearningFlowPaths::MainPath());
    ASSERT_TRUE(flow);
    std::size_t games = 0;
    for (const Quorvane::LearningElement& element : flow->Elements()) games += element.ElementMinigames.size();
    ASSERT_GE(flow->LearningLevels.size(), 2u);
    Drive::PlayFlow(static_cast<int>(games));

    ASSERT_GE(Visited().size(), 3u);
    EXPECT_THAT(std::vector(Visited().begin(), Visited().begin() + 3),
                testing::ElementsAre("Logo", "SelectionScene", "QuorvaneMap"));
    const std::vector<std::string> rest(Visited().begin() + 3, Visited().end());
    EXPECT_EQ(std::ranges::count(rest, "QuorvaneMap"), flow->LearningLevels.size() - 1) << "once after each level";
    EXPECT_EQ(std::ranges::count_if(rest, [](const std::string& scene) { return scene != "QuorvaneMap"; }), games)
        << "every game of the path, one after the other";
    EXPECT_NE(rest.back(), "QuorvaneMap") << "the path ends in its last game";
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << "no error and no asset missing: " << summary.ToString();
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageFlowPlayTest, testing::Values("en", "es", "ru"));

TEST_F(FlowPlayTest, EveryGameOfThePathThatAPlayerKnowsIsWonByTouchFromTheNavigator) {
    Drive::Start();
    const std::vector<std::string> entries = Drive::PlayableEntries();
    EXPECT_GE(entries.size(), 6u) << "three pairs, two of numbers and the rocket at least";
    // A game of the path that no player knows would go unplayed here; only the letters' merging, a film that moves on
    // by itself, has none.
    const auto flow = Quorvane::LearningFlowContainer::Load(Quorvane::LearningFlowPaths::MainPath());
    ASSERT_TRUE(flow);
    std::set<std::string> withoutPlayer;
    for (const Quorvane::LearningElement& element : flow->Elements()) {
        for (const Quorvane::LearningMinigame& game : element.ElementMinigames) {
            if (std::ranges::find(entries, game.MinigameName) == entries.end()) withoutPlayer.insert(game.MinigameName);
        }
    }
    EXPECT_THAT(withoutPlayer, testing::ElementsAre("LettersMerging"));
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        Drive::PlayEntry(entry);
    }
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// The developers' walker opens every game of each theme's flow in every shipped language in turn, and records no error.
TEST_F(FlowPlayTest, TheWalkerRecordsNoErrorInAnyThemeOrShippedLanguage) {
    using namespace Quorvane;
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    const Ref<AutoTestControl> walker = SceneObject::Create("Walker")->AddComponent<AutoTestControl>();
    static constexpr std::array kWalked{SceneName::Pairs, SceneName::LettersMerging, SceneName::Rockets,
                                        SceneName::Splash};
    // By theme and language: the games opened, and those of the flow.
    std::map<std::string, std::pair<std::size_t, std::size_t>> games;
    bool completed = false;
    walker->eventMinigameStartTest.Add(Owner::RunLong(), [&games](const StructMinigameStart& game) {
        const std::string theme(EnumName(game.Theme));
        auto& [opened, inFlow] = games[theme + " " + std::string(EnumName(game.Language))];
        if (opened++ > 0) return;
        const auto flow = LearningFlowContainer::Load(LearningFlowPaths::Theme(theme));
        // Of the games that the walk was told to open.
        for (const LearningElement& element : flow ? flow->Elements() : std::vector<LearningElement>()) {
            for (const LearningMinigame& each : element.ElementMinigames) {
                inFlow += std::ranges::count(kWalked, QuorvaneSceneUtilities::GetSceneName(each.MinigameName));
            }
        }
    });
    walker->OnCompleted.Add(Owner::RunLong(), [&completed] { completed = true; });
    walker->StartTest({QuorvaneSceneLaunchSource::Words, QuorvaneSceneLaunchSource::Alphabet},
                      {TolvaneAppUILang::en, TolvaneAppUILang::es, TolvaneAppUILang::ru},
                      {kWalked.begin(), kWalked.end()});
    Drive::Await("the walk to end", [&completed] { return completed; }, 3600);

    for (const char* language : {"en", "es", "ru"}) {
        const auto [opened, inFlow] = games[fmt::format("Alphabet {}", language)];
        EXPECT_GT(opened, 0u) << language;
        EXPECT_EQ(opened, inFlow) << language;
    }
    ASSERT_TRUE(walker->Logger());
    for (const StructSaveErrorGames& error : walker->Logger()->listStruct)
        ADD_FAILURE() << error.Theme << " " << error.Language << " " << error.Letter << " " << error.GameFlowName
                      << ": " << error.Error;
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

}  // namespace
}  // namespace Zelk
