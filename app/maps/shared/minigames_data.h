#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/navigation/scene_name.h"
#include "engine/base/asset.h"
#include "engine/base/math/vector.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Games::MapMain {

/// The learning types of the path's games.
enum class MinigameLearningType { Letters = 0, Syllables = 1, None = 2 };

/// One game as the maps show it: the scene it opens, the flow entries it answers to and its icon.
struct MinigameData {
    SceneName Minigame = SceneName::None;
    std::string MinigameName;
    std::vector<std::string> MinigameNameList;
    Ref<SceneObject> MinigameIcoSceneObject;
    Vector3 MinigameIcoPosition;
    std::string SceneName;
    MinigameLearningType MinigameLearningType = MinigameLearningType::None;
    int Color = 0;

    static void Describe(Type<MinigameData>& type);
};

/// The table from learning-flow entry names to a scene, an icon and a learning type, used by every map and the hub.
class MinigamesData final : public SettingsAsset {
public:
    std::vector<MinigameData> MinigamesDatas;

    /// The record for a flow entry such as "Game", "Game:a=X" or "Game:a=X;t=Y", or none.
    const MinigameData* GetDataByName(std::string_view minigameName) const;
    /// The first record that lists exactly that name.
    const MinigameData* GetDataIsList(std::string_view minigameName) const;
    /// As the words theme looks: lists first. With no match it answers the first record with no icon to show, so that
    /// the caller leaves its copy blank; the shared template itself is left alone.
    const MinigameData* GetDataByNameWordsTheme(std::string_view minigameName, bool& showIcon) const;
    /// The first record that opens the scene.
    const MinigameData* GetDataByScene(Quorvane::SceneName scene) const;

    static void Describe(Type<MinigamesData>& type);
};

/// "Game:b:a=X" gives "Game:a=X": the name up to its first ":" and its first "a=" argument.
std::optional<std::string> CombinedArgumentName(std::string_view name);

}  // namespace Zelk::Quorvane::Games::MapMain
