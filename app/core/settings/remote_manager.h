#pragma once

#include <string>
#include <string_view>

#include "app/core/settings/remote_records.h"

namespace Zelk::ToolKit {
struct RateAppRemoteSettings;
}

namespace Zelk::Quorvane {

struct LearningFlowContainer;

/// The app's remote values. A document that is absent or unreadable is replaced by the one that ships with the app.
/// Each call reads and parses anew, so ask while a scene is set up and not in every frame.
namespace QuorvaneRemoteManager {

enum class KeyType { Toolkit = 0, Application = 1 };

/// Reads the values that must stay the same in this run and until the next one's fetch.
void PreloadValues();

std::string GetDefaultMapType();
SelectionSceneSettings GetSelectionScenePreferences();
StarsCountingConfig GetStarsCountingConfig();
int GetIslandCrossPromosCount();
LearningFlowContainer GetGameRoomLettersFlow();
LearningFlowContainer GetGameRoomSyllableFlow();

SurveySlidesConfig GetSurveyQuestions();
bool GetSurveyCloseButtonShowStatus();
bool GetSurveyAnimationStatus();
constexpr bool IsCanSkipQuestionnaireQuestions() { return true; }
/// JSON: a list of {Lang, Value}.
std::string GetTutorialVideoShowStatusConfig(std::string_view defaultValue);

BannerSceneEnabledConfig GetBannerSceneConfig();
InterstitialSceneEnabledConfig GetInterstitialSceneConfig();

ToolKit::RateAppRemoteSettings GetRateAppPreferences();
int GetRateWindowFirstLaunchMinigamesCount();
int GetRateWindowDefaultLaunchMinigamesCount();

/// The module part of a key.
std::string GetRemotePrefix(KeyType type);
/// The folder of the shipped documents, and the text of one; empty if it is missing.
std::string pathDefaultConfigs();
std::string GetDefaultConfig(const std::string& filePath);

}  // namespace QuorvaneRemoteManager
}  // namespace Zelk::Quorvane
