#pragma once

// The game icons on the level stages, and the launch of a game from the island map.

#include <memory>
#include <string>

#include "app/core/flow/game_flow.h"
#include "app/core/navigation/scene_name.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::MapMain {

class IslandPaginationLinker;

/// Turns a tap into a scene change, once until the scene goes.
class MapGameLauncherBehaviour final : public Behaviour {
public:
    bool isLocked = false;

    void Initialize() { isLocked = false; }
    void LaunchGame(SceneName sceneName, const std::string& fullMinigameName, int minigameIndex,
                    int learningElementIndex, const std::string& levelElementName,
                    const std::string& additionalParameters);
};

/// The icon that the child taps to play one game of the path.
class MapGameUnitBehaviour : public Behaviour {
public:
    static constexpr Vector3 kColliderSize{325, 291, 1};
    static constexpr Vector3 kColliderCentre{0, 60, 0};
    static constexpr float kLaunchPunch = 0.2f;
    static constexpr float kLaunchSeconds = 0.25f;
    static constexpr float kFeedbackPunch = 0.1f;
    static constexpr float kFeedbackSeconds = 0.5f;
    /// A release after the camera moved this far in x since the press was a swipe of the map, not a tap.
    static constexpr float kSwipeDistance = 50;

    SceneName sceneNickName = SceneName::None;
    std::string minigameName;
    std::string additionalParameters;
    std::string gameLearningParameter;
    GameFlow::MinigameLearningType minigameLearningType = GameFlow::MinigameLearningType::None;
    int minigameGlobalIndex = 0;
    int learningElementIndex = 0;
    int currentLevelIndex = 0;
    int minigameIndex = 0;
    std::string sceneName;
    bool unlearned = false;
    Ref<MapGameLauncherBehaviour> mapGameLauncherBehaviour;
    Ref<IslandPaginationLinker> linker;
    bool openGame = false;
    Vector3 camTouchPosition;

    int MinigameIndex() const { return minigameIndex; }
    bool Unlearned() const { return unlearned; }

    void Initialize(SceneName sceneNickname, GameFlow::MinigameLearningType learningType, int globalIndex,
                    int elementIndex, const std::string& levelElementName, int levelIndex, int stageIndex,
                    Ref<MapGameLauncherBehaviour> launcher, const std::string& flowEntryName,
                    const std::string& tableSceneName, bool isUnlearned);
    void DoIcoTouch(bool ignoreLockStatus);
    void GingerUnit(bool playAnimation, bool bounceTransform);
    void SendLaunchGame();

    /// "Game:a=X:rest" gives "Game" and "a=X".
    static std::pair<std::string, std::string> SplitEntry(const std::string& entry);

protected:
    void OnPointerDown() override;
    /// The map follows the finger, so a swipe that starts on the icon ends over it too: only a tap touches it.
    void OnPointerUpAsButton() override;
};

/// Behaves exactly like its base.
class MapSyllableLearningGameUnit final : public MapGameUnitBehaviour {};

/// The older launcher that opens a scene by name, without the navigator.
class MinigameLauncherBehaviour final : public Behaviour {
public:
    std::string minigameName;
    void Initialize(const std::string& name);

private:
    void OnPointerUpAsButton() override;
};

}  // namespace Zelk::Quorvane::Games::MapMain
