/*
 * Checks the automatic walk through the games: its result file, its record of errors, the maps it
 * opens and its change of language. The logger keeps one record for each game it is told about and
 * attaches logged errors to the latest one, so a game has to be announced before its errors
 * arrive. Results are written as JSON in the profile folder and read back from there. The
 * navigation tests provide a probe scene first and let the navigation settle before they check it.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/language/string_data.h"
#include "app/core/startup/test_walker.h"
#include "app/core/tests/support/navigation_fixture.h"
#include "engine/base/files.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Testing {
namespace {

class TestWalkerTest : public NavigationTest {};

TEST_F(TestWalkerTest, AWalkWithoutThemesEndsAtOnceWithAnEmptyResult) {
    const Ref<AutoTestControl> control = SceneObject::Create("Walker")->AddComponent<AutoTestControl>();
    bool completed = false;
    // The handler must be in place before the start, because a walk without themes completes
    // inside the StartTest call.
    control->OnCompleted.Add(Owner::RunLong(), [&] { completed = true; });
    control->StartTest({}, {TolvaneAppUILang::en}, {SceneName::Pairs});
    EXPECT_TRUE(completed);
    const auto written = Files::ReadText(Files::ProfileFolder() / LoggerGames::ResultFile);
    ASSERT_TRUE(written);
    // The file is written even with nothing to report, and it holds an empty array.
    EXPECT_EQ(Json::Parse(*written), Json(Json::Array{}));
}

TEST_F(TestWalkerTest, EachGameKeepsOnlyItsFirstRealError) {
    const Ref<LoggerGames> logger = SceneObject::Create("Logger")->AddComponent<LoggerGames>();
    Step();
    // No game has been announced yet, so this error must not turn up in a record.
    logger->Log("before any game", "", LogType::Error);
    logger->NewTestGame({.SceneName = SceneName::Pairs,
                         .Letter = "A",
                         .GameFlowName = "Pairs:a=BOX",
                         .Language = TolvaneAppUILang::en,
                         .Theme = QuorvaneSceneLaunchSource::Alphabet});
    Log::Warning("only a warning");
    // Neither the warning nor this cache message counts as a real error, so the first record must
    // hold "the first", and "the second" must not replace it.
    Log::Error("Cache doesn't contain: SoundEffects : pop!");
    Log::Error("the first");
    Log::Error("the second");
    logger->NewTestGame({.SceneName = SceneName::Splash,
                         .Letter = "AT",
                         .GameFlowName = "Splash",
                         .Language = TolvaneAppUILang::ru,
                         .Theme = QuorvaneSceneLaunchSource::Words});
    Log::Error("of the next game");

    ASSERT_EQ(logger->listStruct.size(), 2u);
    EXPECT_EQ(logger->listStruct[0].Error, "the first");
    // Scene, theme and language are kept as names rather than enum values, ready for the JSON
    // file.
    EXPECT_EQ(logger->listStruct[0].SceneName, "Pairs");
    EXPECT_EQ(logger->listStruct[0].Theme, "Alphabet");
    EXPECT_EQ(logger->listStruct[1].Language, "ru");
    logger->SaveResult();
    const Json saved = Json::Parse(*Files::ReadText(Files::ProfileFolder() / LoggerGames::ResultFile));
    EXPECT_EQ(saved[0]["GameFlowName"].AsString(), "Pairs:a=BOX");
}

TEST_F(TestWalkerTest, OnlyTheWordsAndAlphabetThemesHaveAMap) {
    AutoTestTheme::LoadTheme(QuorvaneSceneLaunchSource::LineMenu);
    // The line menu has no map of its own, so the call must leave the navigator idle.
    EXPECT_FALSE(Navigator().IsChangingScene());
    ProvideProbeScene("AlphabetScene");
    AutoTestTheme::LoadTheme(QuorvaneSceneLaunchSource::Alphabet);
    SettleNavigation();
    EXPECT_EQ(Scenes::Active().name, "AlphabetScene");
}

TEST_F(TestWalkerTest, AChangeOfLanguageCachesTheNewLettersBeforeTheNextScene) {
    ProvideProbeScene("GameRoom");
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::es);
    AutoTestTheme::HandleLanguageChange();
    // The change only sets a flag at first; the next scene load caches the letters and clears it.
    EXPECT_TRUE(App::Assets().IsChangeLanguage);
    Navigator().LoadScene(std::make_shared<TestSceneParameters>(SceneName::GameRoom));
    SettleNavigation();
    EXPECT_FALSE(App::Assets().IsChangeLanguage);
    const std::vector<std::string>& letters = App::StringData().LettersLanguage.Current();
    ASSERT_FALSE(letters.empty());
    // Finding the prefab of the last letter shows that the caching reached the end of the new
    // alphabet.
    EXPECT_TRUE(App::Assets().Get<SceneObject>(BundleName::PrefabLetterCharacters, letters.back()));
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
