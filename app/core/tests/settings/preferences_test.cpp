/*
 * Checks the app's stored counters, flags and settings, both through their accessors and as the
 * raw text kept under each key. Initialize marks the beginning of a run: it counts the launch, and
 * some counters go on from the stored value while others start again. The raw keys and spellings
 * matter because values saved by an earlier run are read back through them. The language tests set
 * the app-wide language first, since several answers depend on it.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/tests/support/core_test.h"
#include "engine/assets/preferences.h"
#include "engine/base/text/date_time.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

namespace Globals = QuorvaneGlobalsManager;

void SetLanguage(TolvaneAppUILang lang) { ToolKit::AppState::instance()->SetCurrentLang(lang); }

class PreferencesTest : public Testing::CoreTest {};

TEST_F(PreferencesTest, CountsLaunchesAcrossRuns_AndStartsTheRunsCountersAnew) {
    Globals::Initialize();
    EXPECT_EQ(Globals::GetLaunchCount(), 1);
    EXPECT_EQ(Preferences::GetString("QuorvaneGlobal/Application/FirstLaunchStatus"), "True");
    EXPECT_EQ(Preferences::GetString("QuorvaneGlobal/Manual/FirstLaunchStatus"), "True");
    const std::string firstLaunch = Preferences::GetString("QuorvaneGlobal/Analytics/FirstLaunchTime");
    EXPECT_FALSE(firstLaunch.empty());
    // Four counters are raised here, to see below which of them outlive the run.
    Globals::IncrementMapLaunches();
    Globals::UpdateGameRoomTotalGames();
    Globals::UpdateGameFlowTotalPlayedGames();
    Globals::EnableGameRoomSession();

    // The stored preferences carry over into this run. The launch count goes from 1 to 2, and the
    // time of the first launch keeps its text.
    InAnotherRun([&] {
        Globals::Initialize();
        EXPECT_EQ(Globals::GetLaunchCount(), 2);
        EXPECT_EQ(Preferences::GetString("QuorvaneGlobal/Application/FirstLaunchStatus"), "False");
        EXPECT_EQ(Preferences::GetString("QuorvaneGlobal/Analytics/FirstLaunchTime"), firstLaunch);
        // Map launches and the room's total begin again at 0. The game flow's total and the number
        // of room sessions stay at 1, but the session itself is no longer in progress.
        EXPECT_EQ(Globals::GetMapLaunchesCount(), 0);
        EXPECT_EQ(Globals::GetGameRoomTotalPlayedGames(), 0);
        EXPECT_EQ(Globals::GetGameFlowTotalPlayedGames(), 1);
        EXPECT_EQ(Globals::GetGameRoomSessionsCount(), 1);
        EXPECT_FALSE(Globals::GetGameRoomSessionProgressStatus());
    });
}

TEST_F(PreferencesTest, AGameRoomSessionCountsOnceUntilItEnds) {
    Globals::Initialize();
    Globals::EnableGameRoomSession();
    // A session is already open, so enabling it again does not count a second one.
    Globals::EnableGameRoomSession();
    EXPECT_EQ(Globals::GetGameRoomSessionsCount(), 1);
    Globals::UpdateTotalReplayedGameRoomGames();
    Globals::DisableGameRoomSession();
    // Ending the session takes the count of replayed games from 1 back to 0. After that, enabling
    // counts a new session.
    EXPECT_EQ(Globals::GetTotalReplayedGameRoomGamesInSession(), 0);
    Globals::EnableGameRoomSession();
    EXPECT_EQ(Globals::GetGameRoomSessionsCount(), 2);
}

TEST_F(PreferencesTest, ThemesKeepTheirActiveGameByLanguage) {
    // A language without a record answers 0, the same as a recorded first game would.
    EXPECT_EQ(Globals::GetOpenedThemeAlphabetActiveGame(TolvaneAppUILang::en), 0);
    Globals::UpdateAlphabetActiveGame(TolvaneAppUILang::en, 5);
    Globals::UpdateAlphabetActiveGame(TolvaneAppUILang::zhTW, 2);
    EXPECT_EQ(Globals::GetOpenedThemeAlphabetActiveGame(TolvaneAppUILang::en), 5);
    EXPECT_EQ(Globals::GetOpenedThemeAlphabetActiveGame(TolvaneAppUILang::zhTW), 2);
    // Without a language the whole table is returned. It is empty here because the words theme
    // keeps its records apart from the alphabet's.
    EXPECT_TRUE(Globals::GetOpenedThemeWordsActiveGame().empty());
    // The games of all languages share one JSON text, with the language's name as the key.
    EXPECT_EQ(Preferences::GetString("QuorvaneGlobal/Themes/Alphabet/ActiveGame"), R"({"en":5,"zhTW":2})");

    // A damaged value counts as none, and the next record replaces it.
    Preferences::SetString("QuorvaneGlobal/Themes/Words/ActiveGame", "{not json");
    EXPECT_EQ(Globals::GetOpenedThemeWordsActiveGame(TolvaneAppUILang::en), 0);
    Globals::UpdateWordsActiveGame(TolvaneAppUILang::ru, 3);
    EXPECT_EQ(Globals::GetOpenedThemeWordsActiveGame(TolvaneAppUILang::ru), 3);
}

TEST_F(PreferencesTest, FlagsKeepTheSpellingOfTheirKeys) {
    // With nothing stored, the first launch counts as still to come.
    EXPECT_TRUE(Globals::FirstLaunchAlphabetTheme());
    // The key's spelling is part of the stored data; a corrected key would lose the values already
    // saved. The value itself is read without regard to case.
    Preferences::SetString("QuorvaneGlobal/Themes/FirstLaunchAlhpabet", "TRUE");
    EXPECT_TRUE(Globals::FirstLaunchAlphabetTheme());
    Globals::SetFirstLaunchAlphabetTheme(false);
    EXPECT_EQ(Preferences::GetString("QuorvaneGlobal/Themes/FirstLaunchAlhpabet"), "False");
    EXPECT_FALSE(Globals::FirstLaunchAlphabetTheme());

    Preferences::SetString("QuorvaneGlobal/Survey/SurveyCompleteStatus", "True");
    // The status stored above does not count as a result: the answer stays false until the result
    // is set through its own setter.
    EXPECT_FALSE(Globals::SurveyCompleteResult());
    Globals::SetSurveyCompleteResult(true);
    EXPECT_TRUE(Globals::SurveyCompleteResult());

    EXPECT_FALSE(Globals::IsStarCountEventAlreadySent());
    Globals::SetStarCountEventSent();
    EXPECT_TRUE(Globals::IsStarCountEventAlreadySent());
    EXPECT_FALSE(Globals::GetOnBoardingNeedToShowStatus(OnboardType::GameRoomTip));
}

TEST_F(PreferencesTest, BorrowedLanguagesAnswerAsTheirLenders) {
    SetLanguage(TolvaneAppUILang::uk);
    // With true the lender's language is returned, with false the one actually set: Ukrainian
    // borrows from English, and zhTW from zh.
    EXPECT_EQ(Globals::GetCurrentLaunguage(true), TolvaneAppUILang::en);
    EXPECT_EQ(Globals::GetCurrentLaunguage(false), TolvaneAppUILang::uk);
    EXPECT_EQ(App::GameplayLanguage(), TolvaneAppUILang::en);
    SetLanguage(TolvaneAppUILang::zhTW);
    EXPECT_EQ(Globals::GetCurrentLaunguage(true), TolvaneAppUILang::zh);
    EXPECT_TRUE(Globals::IsLanguageContainsSyllables(TolvaneAppUILang::zhTW));
    EXPECT_FALSE(Globals::IsLanguageContainsSyllables(TolvaneAppUILang::ru));
}

TEST_F(PreferencesTest, APauseIsTimedFromWhatWasStored) {
    // With no pause stored there is no time to measure from, and the call throws instead of
    // answering 0.
    EXPECT_THROW(Globals::GetApplicationPauseTime(), InvalidOperationError);
    // A clock that moves only with the steps, so that what the storing and the reading take counts for nothing.
    WallClock::Set(DateTime(2024, 6, 1, 12, 30, 15));
    // From 12:30:15, going back 90 seconds stores 12:28:45. The format keeps whole seconds only,
    // and with the clock standing still the difference is exactly 90.
    Globals::SetApplicationPauseTime(DateTime::Now().AddSeconds(-90).ToString("MM/dd/yyyy HH:mm:ss"));
    EXPECT_EQ(Globals::GetApplicationPauseTime(), 90);
}

TEST_F(PreferencesTest, ClearingMakesTheNextStartAFirstOne) {
    Globals::Initialize();
    Globals::ClearSettings();
    // Clearing removes the launch count altogether but writes the onboarding flag as "False", so
    // not every key is gone afterwards.
    EXPECT_FALSE(Preferences::HasKey("QuorvaneGlobal/Application/LaunchCount"));
    EXPECT_EQ(Preferences::GetString("QuorvaneGlobal/Onboarding/GameRoomNeedToShow"), "False");
    Globals::Initialize();
    EXPECT_EQ(Preferences::GetString("QuorvaneGlobal/Application/FirstLaunchStatus"), "True");
}

TEST_F(PreferencesTest, ReadingModeIsStored_AndOnlySpelledLanguagesOverrideIt) {
    SetLanguage(TolvaneAppUILang::en);
    // The first start stores the default mode as text and leaves sound and music on.
    QrvSettings::Initialize();
    EXPECT_EQ(Preferences::GetString("QuorvaneSettings/ReadingMode"), "Phonics");
    EXPECT_TRUE(QrvSettings::GetSoundStatus());
    EXPECT_TRUE(QrvSettings::GetMusicStatus());
    EXPECT_EQ(QrvSettings::ReadingMode(), WordsReadingMode::Phonics);

    std::vector<WordsReadingMode> raised;
    QrvSettings::OnReadingModeChanged().Add(Owner::RunLong(),
                                            [&](TolvaneAppUILang, WordsReadingMode mode) { raised.push_back(mode); });
    // In Portuguese the mode reads as Spelling whatever is asked for. The event still carries the
    // requested Phonics, so a listener that needs the mode in effect must read it from
    // QrvSettings.
    SetLanguage(TolvaneAppUILang::pt);
    QrvSettings::ChangeReadingMode(WordsReadingMode::Phonics);
    EXPECT_EQ(QrvSettings::ReadingMode(), WordsReadingMode::Spelling);
    EXPECT_EQ(raised, std::vector{WordsReadingMode::Phonics});

    // English has no such override, so the chosen mode is stored and used as it is.
    SetLanguage(TolvaneAppUILang::en);
    QrvSettings::ChangeReadingMode(WordsReadingMode::Spelling);
    EXPECT_EQ(Preferences::GetString("QuorvaneSettings/ReadingMode"), "Spelling");
    QrvSettings::SetSoundStatus(false);
    // The sound status is stored as a word, not as the True and False of the other flags.
    EXPECT_EQ(Preferences::GetString("QuorvaneSettings/SoundStatus"), "Off");
    EXPECT_FALSE(QrvSettings::GetSoundStatus());
}

}  // namespace
}  // namespace Zelk::Quorvane
