#pragma once

// The JSON documents that remote configuration can replace.

#include <string>
#include <vector>

#include "app/core/navigation/scene_name.h"
#include "engine/base/ordered_map.h"
#include "engine/base/reflection.h"

namespace Zelk::Quorvane {

struct StarsCountingConfig {
    /// Old users are those who already have a stars file.
    bool EnabledForOldUsers = false;
    bool EnabledForNewUsers = false;

    static void Describe(Type<StarsCountingConfig>& type);
};

enum class QuestionType { start, gender, age, letters, vowels, combs, words, askLangs, whichLangs, likes, final };

struct SurveySlide {
    QuestionType SlideName{};
    std::vector<SurveySlide> Subslides;

    static void Describe(Type<SurveySlide>& type);
};

struct SurveySlidesConfig {
    std::vector<SurveySlide> Slides;

    static void Describe(Type<SurveySlidesConfig>& type);
};

enum class SliderMovingType { Fixed = 0, Soft = 1 };
enum class BackToSelectionSceneButtonType { SmallUnicorn = 0, BigUnicorn = 1 };

struct SliderContentSettings {
    SliderMovingType SliderType{};
    /// The order of the hub's buttons for a language, or for "default".
    OrderedMap<std::string, std::vector<SceneName>> Buttons;

    static void Describe(Type<SliderContentSettings>& type);
};

struct SelectionSceneSettings {
    /// The values of `SceneOrder`: which scene follows the logo.
    static constexpr int kHubFirst = 0;
    static constexpr int kMapFirst = 1;
    static constexpr int kGameRoomFirst = 2;

    bool Enabled = false;
    int SceneOrder = kHubFirst;
    SliderContentSettings ContentSettings;
    BackToSelectionSceneButtonType BackToSelectionSceneButton{};

    static void Describe(Type<SelectionSceneSettings>& type);
};

/// Whether a scene shows the banner; the scene by the name of its `SceneName`, in any case.
struct BannerConfig {
    std::string SceneName;
    bool Enabled = false;

    static void Describe(Type<BannerConfig>& type);
};

struct BannerSceneEnabledConfig {
    std::vector<BannerConfig> BannerSceneConfig;

    static void Describe(Type<BannerSceneEnabledConfig>& type);
};

/// Whether an interstitial may follow a scene of a type; the type by the name of its `SceneType`, in any case.
struct InterstitialConfig {
    std::string SceneType;
    bool Enabled = false;

    static void Describe(Type<InterstitialConfig>& type);
};

struct InterstitialSceneEnabledConfig {
    int CountMiniGamesForRepeatShowAds = 0;
    std::vector<Quorvane::InterstitialConfig> InterstitialConfig;

    static void Describe(Type<InterstitialSceneEnabledConfig>& type);
};

}  // namespace Zelk::Quorvane
