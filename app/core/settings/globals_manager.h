#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/core/navigation/scene_name.h"
#include "engine/base/ordered_map.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::Quorvane {

enum class OnboardType { FlowMinigameTip = 0, GameRoomTip = 1, YouWinBackButtonTip = 2 };
enum class PrefType { String = 0, Bool = 1, Int = 2 };

/// The app's counters and flags, kept in the preference store, and a few app-wide questions.
namespace QuorvaneGlobalsManager {

/// Counts the launch, and starts the counters of this run from 0.
void Initialize();

/// With `processLanguages`, a language that borrows its content is answered as the lender: uk as en, zhTW as zh.
TolvaneAppUILang GetCurrentLaunguage(bool processLanguages = true);
bool IsLanguageContainsSyllables(TolvaneAppUILang lang);
bool NeedToCollectStars();
/// The hub, or else the map.
SceneName GetOpeningSceneName();
/// The path map that remote configuration chooses; the island map if it names none.
SceneName GetLineMapType();

int GetLaunchCount();
int GetMapLaunchesCount();
void IncrementMapLaunches();
void SetManualAsShown();

/// The global index of a theme's active game, for each language; 0 for a language that has none.
using ActiveGames = OrderedMap<TolvaneAppUILang, int>;
void UpdateAlphabetActiveGame(TolvaneAppUILang lang, int globalIndex);
void UpdateWordsActiveGame(TolvaneAppUILang lang, int globalIndex);
ActiveGames GetOpenedThemeAlphabetActiveGame();
ActiveGames GetOpenedThemeWordsActiveGame();
int GetOpenedThemeAlphabetActiveGame(TolvaneAppUILang lang);
int GetOpenedThemeWordsActiveGame(TolvaneAppUILang lang);

/// True until the child has opened the theme.
bool FirstLaunchAlphabetTheme();
bool FirstLaunchWordsTheme();
bool FirstLaunchAbcSongTheme();
void SetFirstLaunchAlphabetTheme(bool value);
void SetFirstLaunchWordsTheme(bool value);
void SetFirstLaunchAbcSongTheme(bool value);

/// What the hub remembers between visits of one run.
bool FirstStartMainScene();
void SetFirstStartMainScene(bool value);
int NumberLeftButtonMainScene();
void SetNumberLeftButtonMainScene(int value);

void EnableGameRoomSession();
void DisableGameRoomSession();
bool GetGameRoomSessionProgressStatus();
int GetGameRoomSessionsCount();
void UpdateGameRoomTotalGames();
int GetGameRoomTotalPlayedGames();
void UpdateTotalReplayedGameRoomGames();
int GetTotalReplayedGameRoomGamesInSession();

void UpdateGameFlowTotalPlayedGames();
int GetGameFlowTotalPlayedGames();
/// The counter that paces interstitials.
int GetCountPlayedGamesForLaunchAds();
void UpdateCountPlayGamesAfterAds(int value);

bool SurveyCompleteResult();
void SetSurveyCompleteResult(bool value);
std::string SurveyCachedResult();
void SetSurveyCachedResult(std::string_view value);

void SetOnboardingNeedToShowStatus(OnboardType onboardType, bool value);
/// The tips are switched off: always false.
bool GetOnBoardingNeedToShowStatus(OnboardType onboardType);

bool IsStarCountEventAlreadySent();
void SetStarCountEventSent();

void SetApplicationPauseTime(std::string_view dateTime);
/// The seconds since then. Throws `InvalidOperationError` if no time is stored.
double GetApplicationPauseTime();

void IncrementPrefInt(std::string_view pref);
/// Stores the default of an absent text preference. The other types need none.
void InitPref(PrefType prefType, std::string_view prefName, std::string_view defaultValue);
/// Makes the next start a first one.
void ClearSettings();
void ClearPrefs(std::span<const std::string_view> prefsStrings);

}  // namespace QuorvaneGlobalsManager
}  // namespace Zelk::Quorvane
