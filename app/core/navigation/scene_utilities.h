#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/navigation/scene_name.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/scenes.h"

namespace Zelk::Quorvane {

class ISceneBootstrap;
class ISceneParameters;
class MinigameSceneParameters;

/// A row of the scene table.
struct SceneInfo {
    /// Its name in learning flows and in analytics.
    std::string GameFlowSceneName;
    std::string SceneAssetName;
    SceneLearningType LearningType = SceneLearningType::None;
};
using SceneTable = OrderedMap<SceneName, SceneInfo>;

/// The scene table, and the questions that it answers.
namespace QuorvaneSceneUtilities {

/// Stands between the name and the launch parameters of a flow's entry, as in "Pairs:a=BOX".
inline constexpr char SceneNamingSeparatorChar = ':';
inline constexpr std::string_view SceneNamingSeparatorString = ":";

const SceneTable& QuorvaneScenes();
const OrderedMap<SceneName, std::vector<std::string>>& ScenesEnvironments();

SceneType GetSceneType(std::string_view sceneName);
inline SceneType GetSceneType(const Scene& scene) { return GetSceneType(scene.name); }
bool IsMapPath(SceneName scene);
bool IsMapPath(std::string_view sceneName);
inline bool IsMapPath(const Scene& scene) { return IsMapPath(scene.name); }

/// The first on any object of the scene, active or not; none if it has none.
Ref<ISceneBootstrap> GetBootstrap(const Scene& scene);
/// Those of the active scene's bootstrap; none if it has none.
std::shared_ptr<ISceneParameters> ActiveSceneParameters();
/// None unless they are a game's.
std::shared_ptr<MinigameSceneParameters> AsMinigameParameters(const std::shared_ptr<ISceneParameters>& parameters);

/// These look at the text before any ":". An unknown name gives `Logo`, which the navigator refuses to open.
SceneName GetSceneName(std::string_view gameFlowName);
SceneName GetSceneNameFromSceneAssetName(std::string_view assetName);
/// The launch parameters of a flow's entry; empty if it has none.
std::string GetSceneAdditionals(std::string_view gameFlowName);
/// Empty for a scene without a row.
std::string GetGameFlowSceneName(SceneName scene);
/// `None` for a scene without a row.
SceneLearningType GetLearningType(SceneName scene);

/// For launches from outside a flow: launch parameters with a random environment, if the game has environments, ...
std::string GetCurrentAdditionalParameters(SceneName scene);
/// ... and a random element. For a word game without a character set that is logged, and the answer is empty.
std::string GetCurrentElementName(SceneName scene);

}  // namespace QuorvaneSceneUtilities
}  // namespace Zelk::Quorvane
