/*
 * Stamps the time when a game starts and, when it is won, passes the win to the win menu, which
 * leads on to the next scene.
 */
#include "app/core/navigation/minigame_executor.h"

#include "app/core/flow/syllable_learning_system.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/ui/app_ui.h"
#include "engine/base/log.h"
#include "toolkit/core/logging/color_logger.h"

namespace Zelk::Quorvane {
namespace {

// Parameters that match neither test count as `GameFlow`, so a new kind of game needs its own test
// here to be told apart.
YouWinShowSource SourceOf(const MinigameSceneParameters& parameters) {
    if (dynamic_cast<const CustomMinigameSceneParameters*>(&parameters)) return YouWinShowSource::Custom;
    if (dynamic_cast<const GameRoomMinigameSceneParameters*>(&parameters)) return YouWinShowSource::GameRoom;
    return YouWinShowSource::GameFlow;
}

}  // namespace

// The navigator calls this before it has awaited the scene's load, so the time can lie before the
// scene is ready. A replay with the same parameters overwrites it.
void MinigameExecutor::GameStarted() {
    minigameStartTime = DateTime::Now();
    ToolKit::ColorLogger::LogMsg(ToolKit::ColorLogger::MessageType::Info, Color::Green(), "Analytics",
                                 minigameStartTime.ToString());
}

void MinigameExecutor::FinishGame(float delay) {
    const auto& youWin = AppUI::Slot().YouWin;
    if (!youWin) {
        ::Engine::Log::Error("A game is won, but there is no win menu to show");
        return;
    }
    IYouWinMenu& winMenu = youWin();
    // The merging of letters moves straight on, without the menu.
    if (SceneParameters.Scene == SceneName::LettersMerging) {
        // `delay` has no effect on this path, and no syllable is marked.
        winMenu.NextButtonClicked();
        return;
    }
    if (dynamic_cast<const GameFlowMinigameSceneParameters*>(&SceneParameters) &&
        !SceneParameters.SyllableFamily.empty()) {
        SyllableLearningSystem::MarkCurrentSyllableAsLearned(SceneParameters.SyllableFamily);
    }
    winMenu.ShowMenu(SourceOf(SceneParameters), delay);
}

}  // namespace Zelk::Quorvane
