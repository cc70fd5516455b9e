/*
 * Keeps counters and flags of the app as integers and text in `Preferences`, beside three plain
 * variables that last only for the run. `Initialize` comes first at a start: it zeroes the
 * counters of the run, creates missing defaults and counts the launch, and the getters and setters
 * then work on single keys. Many setters go through `SetInt` or `SetString`, which also ask for a
 * background save. The choices of opening scene and of star collecting store nothing; they join
 * the project settings with the remote configuration at each call.
 */
#include "app/core/settings/globals_manager.h"

#include "app/core/app.h"
#include "app/core/settings/remote_manager.h"
#include "engine/assets/preferences.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text/date_time.h"
#include "engine/base/text/strings.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::QuorvaneGlobalsManager {
namespace {

// These keys are the identity of values already stored on a device. A changed key, even a
// corrected spelling, leaves the old value behind and starts again from the default.
constexpr std::string_view firstLaunchPref = "QuorvaneGlobal/Application/FirstLaunchStatus";
constexpr std::string_view manualFirstLaunchPref = "QuorvaneGlobal/Manual/FirstLaunchStatus";
constexpr std::string_view launchCountPref = "QuorvaneGlobal/Application/LaunchCount";
constexpr std::string_view firstLaunchTimePref = "QuorvaneGlobal/Analytics/FirstLaunchTime";
constexpr std::string_view starCountEventSendStatusPref = "QuorvaneGlobal/Analytics/Other/StarCountEventSent";
// `Initialize` puts this count and the replay count back to 0 at each start, and so does the end
// of a game room session. The two totals that follow are only created if absent, so they run on
// across launches.
constexpr std::string_view gameRoomTotalPlayedGamesPref = "QuorvaneGlobal/GameRoom/totalPlayedGames";
constexpr std::string_view gameRoomTotalReplayedGamesPref = "QuorvaneGlobal/GameRoom/totalReplayedGames";
constexpr std::string_view gameRoomTotalStartsPref = "QuorvaneGlobal/GameRoom/totalGameRoomSessions";
constexpr std::string_view gameFlowTotalPlayedGamesPref = "QuorvaneGlobal/GameFlow/totalPlayedGames";
constexpr std::string_view mapLaunchesCountPref = "QuorvaneGlobal/Application/mapLaunchesPref";
constexpr std::string_view applicationRated = "QuorvaneGlobal/RateAppWindow/ApplicationRateStatus";
constexpr std::string_view rateAppWindowShowed = "QuorvaneGlobal/RateAppWindow/firstTimeShowed";
constexpr std::string_view rateAppMinigamesAfterShow = "QuorvaneGlobal/RateAppWindow/MinigamesPlayed";
constexpr std::string_view applicationPauseTimePref = "QuorvaneGlobal/Application/ApplicationPauseTime";
constexpr std::string_view onboardingGameRoomNeedToShowStatusPref = "QuorvaneGlobal/Onboarding/GameRoomNeedToShow";
constexpr std::string_view onboardingYouWinNeedToShowStatusPref = "QuorvaneGlobal/Onboarding/YouWinNeedToShow";
constexpr std::string_view surveyResultCachePref = "QuorvaneGlobal/Survey/SurveyResultCache";
constexpr std::string_view surveyCompleteStatusPref = "QuorvaneGlobal/Survey/SurveyCompleteStatus";
constexpr std::string_view alphabetIndexActiveGame = "QuorvaneGlobal/Themes/Alphabet/ActiveGame";
constexpr std::string_view wordsIndexActiveGame = "QuorvaneGlobal/Themes/Words/ActiveGame";
constexpr std::string_view firstLaunchAlphabetThemePref = "QuorvaneGlobal/Themes/FirstLaunchAlhpabet";
constexpr std::string_view firstLaunchWordsThemePref = "QuorvaneGlobal/Themes/FirstLaunchWords";
constexpr std::string_view firstLaunchAbcSongThemePref = "QuorvaneGlobal/Themes/FirstLaunchAbcSong";
constexpr std::string_view countPlayingGamesForLaunchAds = "QuorvaneGlobal/Ads/CountPlayingGames";
/// The application state's stored language.
constexpr std::string_view languagePref = "TolvaneAppUIViewEvent.LangUI";

// The general date-time form of the invariant culture.
constexpr std::string_view kDateTimePattern = "MM/dd/yyyy HH:mm:ss";

/// The stars file of the maps, which tells old users from new ones.
constexpr std::string_view kStarsFile = "CollectedStars.sav";

// Of these three, `Initialize` resets only the session flag. The other two start from the values
// given here and change only through their setters.
bool gameRoomSessionInProgress = false;
bool firstStartMainScene = true;
int numberLeftButtonMainScene = 0;

// Pairs the write with a request to save, so that a single change needs no further call. Code that
// writes several keys in a row uses `Preferences` directly and asks for one save at the end.
void SetInt(std::string_view key, int value) {
    Preferences::SetInt(key, value);
    Preferences::SaveInBackground();
}

void SetString(std::string_view key, std::string_view value) {
    Preferences::SetString(key, value);
    Preferences::SaveInBackground();
}

// Keeps a value that is already there, which lets `Initialize` run at each launch without wiping
// totals. It asks for no save; `Initialize` does that after its last write.
void CreateInt(std::string_view key, int value) {
    if (!Preferences::HasKey(key)) Preferences::SetInt(key, value);
}

void CreateString(std::string_view key, std::string_view value) {
    if (!Preferences::HasKey(key)) Preferences::SetString(key, value);
}

/// A stored map that cannot be read counts as empty, so that a damaged value never stops a theme.
ActiveGames ReadActiveGames(std::string_view key) {
    // Declared outside the `try`, so that a failed parse still leaves an empty map to return.
    ActiveGames games;
    try {
        // The default "{}" lets an absent key parse as an object without members, so a theme that
        // was never opened logs no error.
        const Json stored = Json::Parse(Preferences::GetString(key, "{}"), key);
        for (const auto& [name, index] : stored.Members()) {
            // An entry is skipped if its name is no known language or its index is no integer; the
            // other entries still count.
            const std::optional<TolvaneAppUILang> lang = ParseEnum<TolvaneAppUILang>(name);
            if (lang && index.IsInteger()) games[*lang] = index.AsInt();
        }
    } catch (const FormatError& error) {
        Log::Error(fmt::format("{} is no map of languages to games: {}", key, error.what()));
    }
    return games;
}

// Rewrites the whole map, not one entry: {"en":3} updated with zh and 7 becomes {"en":3,"zh":7}.
// Entries that `ReadActiveGames` skipped are not written back, and a value it could not parse is
// replaced by a map with this one language.
void UpdateActiveGame(std::string_view key, TolvaneAppUILang lang, int globalIndex) {
    ActiveGames games = ReadActiveGames(key);
    games[lang] = globalIndex;
    Json stored = Json::Object{};
    for (const auto& [language, index] : games) stored.Set(EnumName(language), index);
    SetString(key, stored.ToString());
}

int ActiveGameOf(std::string_view key, TolvaneAppUILang lang) {
    const ActiveGames games = ReadActiveGames(key);
    const auto found = games.find(lang);
    // An index of 0 and a language without an entry give the same answer here. A caller that must
    // tell them apart needs the overload that returns the whole map.
    return found == games.end() ? 0 : found->second;
}

// The lower-casing matters because `WriteFirstLaunch` stores "True", while the default is "true".
// An absent key therefore means that the theme has not been opened, and any text other than a
// spelling of "true" reads as false.
bool ReadFirstLaunch(std::string_view key) { return Text::ToLower(Preferences::GetString(key, "true")) == "true"; }
void WriteFirstLaunch(std::string_view key, bool value) { SetString(key, value ? "True" : "False"); }

}  // namespace

// Meant to run once for each launch. A second call in the same run would count another launch,
// turn the first-launch flag to "False" and drop the session's counts.
void Initialize() {
    gameRoomSessionInProgress = false;
    Preferences::SetInt(mapLaunchesCountPref, 0);
    Preferences::SetInt(gameRoomTotalPlayedGamesPref, 0);
    Preferences::SetInt(gameRoomTotalReplayedGamesPref, 0);
    // Written only while the key is absent, so later launches keep the time of the first one.
    CreateString(firstLaunchTimePref, DateTime::Now().ToString(kDateTimePattern));
    // The presence of the key decides, not its value. On the first run it is absent and "True" is
    // stored; on the second it exists and becomes "False", and stays so until `ClearSettings`
    // deletes it.
    Preferences::SetString(firstLaunchPref, Preferences::HasKey(firstLaunchPref) ? "False" : "True");
    CreateString(manualFirstLaunchPref, "True");
    Preferences::SetInt(launchCountPref, Preferences::GetInt(launchCountPref) + 1);
    CreateInt(gameRoomTotalPlayedGamesPref, 0);
    CreateInt(gameFlowTotalPlayedGamesPref, 0);
    CreateInt(gameRoomTotalStartsPref, 0);
    CreateString(applicationRated, "False");
    CreateString(rateAppWindowShowed, "False");
    CreateInt(rateAppMinigamesAfterShow, 0);
    CreateString(surveyResultCachePref, "");
    CreateString(surveyCompleteStatusPref, "false");
    Preferences::SetString(onboardingYouWinNeedToShowStatusPref, "false");
    Preferences::SetString(onboardingGameRoomNeedToShowStatusPref, "false");
    // One save covers all the direct writes above.
    Preferences::SaveInBackground();
}

// The lending is lost in the answer: with the default argument, en may stand for a user who chose
// uk. Pass false where the stored choice itself is needed.
TolvaneAppUILang GetCurrentLaunguage(bool processLanguages) {
    const TolvaneAppUILang lang = ToolKit::AppState::instance()->currentLang();
    if (!processLanguages) return lang;
    if (lang == TolvaneAppUILang::uk) return TolvaneAppUILang::en;
    if (lang == TolvaneAppUILang::zhTW) return TolvaneAppUILang::zh;
    return lang;
}

// Takes both Chinese variants, so zhTW gives the same answer before and after
// `GetCurrentLaunguage` maps it. That does not hold for uk: as itself it gives false, but mapped
// to en it gives true.
bool IsLanguageContainsSyllables(TolvaneAppUILang lang) {
    return lang == TolvaneAppUILang::en || lang == TolvaneAppUILang::zh || lang == TolvaneAppUILang::zhTW;
}

// The project's switch has the first word, and remote configuration is not asked if it is off. The
// stars file is looked up anew at each call, so a user counts as new only until that file exists,
// and the answer may change within a run.
bool NeedToCollectStars() {
    if (!App::QuorvaneSettings().modulesSettings.StarsCollecting) return false;
    const StarsCountingConfig config = QuorvaneRemoteManager::GetStarsCountingConfig();
    const bool starsCollectedBefore = Files::Exists(Files::ProfileFolder() / kStarsFile);
    return starsCollectedBefore ? config.EnabledForOldUsers : config.EnabledForNewUsers;
}

// The selection scene opens only if three conditions agree: the project enables it, the remote
// settings enable it, and their order does not put the map first. Any other combination leads to
// the map from `GetLineMapType`.
SceneName GetOpeningSceneName() {
    if (App::QuorvaneSettings().modulesSettings.EnableSelectionScene) {
        const SelectionSceneSettings settings = QuorvaneRemoteManager::GetSelectionScenePreferences();
        if (settings.Enabled && settings.SceneOrder != SelectionSceneSettings::kMapFirst) {
            return SceneName::SelectionScene;
        }
    }
    return GetLineMapType();
}

SceneName GetLineMapType() {
    const std::string name = QuorvaneRemoteManager::GetDefaultMapType();
    // A name that matches no `SceneName` leaves the optional empty, so a wrong remote value is
    // logged and a map still opens.
    if (const std::optional<SceneName> scene = ParseEnum<SceneName>(name, true)) return *scene;
    Log::Error(fmt::format("The remote map type \"{}\" names no scene; the island map opens", name));
    return SceneName::DefaultMainMap;
}

int GetLaunchCount() { return Preferences::GetInt(launchCountPref); }
int GetMapLaunchesCount() { return Preferences::GetInt(mapLaunchesCountPref); }
// Counts within one run, since `Initialize` sets the key to 0 at each start.
void IncrementMapLaunches() { IncrementPrefInt(mapLaunchesCountPref); }
void SetManualAsShown() { SetString(manualFirstLaunchPref, "False"); }

void UpdateAlphabetActiveGame(TolvaneAppUILang lang, int globalIndex) {
    UpdateActiveGame(alphabetIndexActiveGame, lang, globalIndex);
}
void UpdateWordsActiveGame(TolvaneAppUILang lang, int globalIndex) {
    UpdateActiveGame(wordsIndexActiveGame, lang, globalIndex);
}
ActiveGames GetOpenedThemeAlphabetActiveGame() { return ReadActiveGames(alphabetIndexActiveGame); }
ActiveGames GetOpenedThemeWordsActiveGame() { return ReadActiveGames(wordsIndexActiveGame); }
int GetOpenedThemeAlphabetActiveGame(TolvaneAppUILang lang) { return ActiveGameOf(alphabetIndexActiveGame, lang); }
int GetOpenedThemeWordsActiveGame(TolvaneAppUILang lang) { return ActiveGameOf(wordsIndexActiveGame, lang); }

bool FirstLaunchAlphabetTheme() { return ReadFirstLaunch(firstLaunchAlphabetThemePref); }
bool FirstLaunchWordsTheme() { return ReadFirstLaunch(firstLaunchWordsThemePref); }
bool FirstLaunchAbcSongTheme() { return ReadFirstLaunch(firstLaunchAbcSongThemePref); }
void SetFirstLaunchAlphabetTheme(bool value) { WriteFirstLaunch(firstLaunchAlphabetThemePref, value); }
void SetFirstLaunchWordsTheme(bool value) { WriteFirstLaunch(firstLaunchWordsThemePref, value); }
void SetFirstLaunchAbcSongTheme(bool value) { WriteFirstLaunch(firstLaunchAbcSongThemePref, value); }

bool FirstStartMainScene() { return firstStartMainScene; }
void SetFirstStartMainScene(bool value) { firstStartMainScene = value; }
int NumberLeftButtonMainScene() { return numberLeftButtonMainScene; }
void SetNumberLeftButtonMainScene(int value) { numberLeftButtonMainScene = value; }

void EnableGameRoomSession() {
    // Only the change from no session to a session is counted: two calls in a row add 1, and a
    // call after `DisableGameRoomSession` adds 1 again.
    if (!gameRoomSessionInProgress) IncrementPrefInt(gameRoomTotalStartsPref);
    gameRoomSessionInProgress = true;
}

// Ends the session and clears what was counted in it. The total of sessions stays.
void DisableGameRoomSession() {
    gameRoomSessionInProgress = false;
    // Written without a save of its own, because the `SetInt` on the next line asks for one after
    // both counts are 0.
    Preferences::SetInt(gameRoomTotalPlayedGamesPref, 0);
    SetInt(gameRoomTotalReplayedGamesPref, 0);
}

bool GetGameRoomSessionProgressStatus() { return gameRoomSessionInProgress; }
int GetGameRoomSessionsCount() { return Preferences::GetInt(gameRoomTotalStartsPref); }
void UpdateGameRoomTotalGames() { IncrementPrefInt(gameRoomTotalPlayedGamesPref); }
int GetGameRoomTotalPlayedGames() { return Preferences::GetInt(gameRoomTotalPlayedGamesPref); }
void UpdateTotalReplayedGameRoomGames() { IncrementPrefInt(gameRoomTotalReplayedGamesPref); }
int GetTotalReplayedGameRoomGamesInSession() { return Preferences::GetInt(gameRoomTotalReplayedGamesPref); }

// Moves two counters in step, the total of played games and the rating window's own count, so a
// caller must call it once for each game and not raise either one besides.
void UpdateGameFlowTotalPlayedGames() {
    IncrementPrefInt(gameFlowTotalPlayedGamesPref);
    IncrementPrefInt(rateAppMinigamesAfterShow);
}
int GetGameFlowTotalPlayedGames() { return Preferences::GetInt(gameFlowTotalPlayedGamesPref); }
int GetCountPlayedGamesForLaunchAds() { return Preferences::GetInt(countPlayingGamesForLaunchAds); }
// Replaces the count with the given value, unlike the other updates of game totals here, which add
// 1.
void UpdateCountPlayGamesAfterAds(int value) { SetInt(countPlayingGamesForLaunchAds, value); }

// Compares the exact lower-case text, with no folding of case as in `ReadFirstLaunch`. The setter
// and the default in `Initialize` therefore write "true" and "false" in lower case, and "True"
// would read as not completed.
bool SurveyCompleteResult() { return Preferences::GetString(surveyCompleteStatusPref, "false") == "true"; }
void SetSurveyCompleteResult(bool value) { SetString(surveyCompleteStatusPref, value ? "true" : "false"); }
std::string SurveyCachedResult() { return Preferences::GetString(surveyResultCachePref); }
void SetSurveyCachedResult(std::string_view value) { SetString(surveyResultCachePref, value); }

// Only two tips have a key. `FlowMinigameTip` matches neither branch, and nothing is stored for
// it.
void SetOnboardingNeedToShowStatus(OnboardType onboardType, bool value) {
    if (onboardType == OnboardType::GameRoomTip) {
        SetString(onboardingGameRoomNeedToShowStatusPref, value ? "True" : "False");
    } else if (onboardType == OnboardType::YouWinBackButtonTip) {
        SetString(onboardingYouWinNeedToShowStatusPref, value ? "True" : "False");
    }
}

bool GetOnBoardingNeedToShowStatus(OnboardType) { return false; }

// An absent key reads as "Unsent", so the key needs no default in `Initialize`.
bool IsStarCountEventAlreadySent() { return Preferences::GetString(starCountEventSendStatusPref, "Unsent") == "Sent"; }
void SetStarCountEventSent() { Preferences::SetString(starCountEventSendStatusPref, "Sent"); }

// Stores the text unchecked. It must be one that `DateTime::Parse` accepts, or else the failure
// shows only later, in `GetApplicationPauseTime`.
void SetApplicationPauseTime(std::string_view dateTime) { SetString(applicationPauseTimePref, dateTime); }

// Also throws `FormatError` if the stored text is no time, so a caller has two failures to expect.
// The stored time is not removed, and later calls go on measuring from the same pause.
double GetApplicationPauseTime() {
    if (!Preferences::HasKey(applicationPauseTimePref)) {
        throw InvalidOperationError("No time of a pause has been stored");
    }
    const std::string stored = Preferences::GetString(applicationPauseTimePref);
    const std::optional<DateTime> paused = DateTime::Parse(stored);
    if (!paused) throw FormatError(fmt::format("{} holds no time: \"{}\"", applicationPauseTimePref, stored));
    // A pause stored at 10:00:00 and read at 10:01:30 gives 90. A stored time later than the
    // present one gives a negative number.
    return (DateTime::Now() - *paused).TotalSeconds();
}

void IncrementPrefInt(std::string_view pref) { SetInt(pref, Preferences::GetInt(pref) + 1); }

void InitPref(PrefType prefType, std::string_view prefName, std::string_view defaultValue) {
    if (prefType == PrefType::String) CreateString(prefName, defaultValue);
}

// Deletes the keys instead of writing defaults, because `Initialize` tells a first launch by the
// absence of `firstLaunchPref`. Keys outside the list, such as the time of the first launch and
// the active games of the themes, keep their values.
void ClearSettings() {
    constexpr std::string_view keys[] = {languagePref,         firstLaunchPref,          manualFirstLaunchPref,
                                         mapLaunchesCountPref, surveyCompleteStatusPref, rateAppWindowShowed,
                                         applicationRated,     launchCountPref};
    ClearPrefs(keys);
}

// Puts both tips back to "False" whatever the list holds, even if it is empty, and then deletes
// the given keys.
void ClearPrefs(std::span<const std::string_view> prefsStrings) {
    SetOnboardingNeedToShowStatus(OnboardType::GameRoomTip, false);
    SetOnboardingNeedToShowStatus(OnboardType::YouWinBackButtonTip, false);
    for (const std::string_view key : prefsStrings) Preferences::DeleteKey(key);
}

}  // namespace Zelk::Quorvane::QuorvaneGlobalsManager
