/*
 * Turns button clicks and scene loads into analytics events about games. The constructor
 * subscribes to the win menu, the overlay and the scene-loaded signal, and the handlers pass the
 * active scene's parameters to the report functions. Starts and overlay exits wait for the end of
 * the frame, while a closed win menu is reported at once. A report function drops parameters that
 * are not a game's, then picks the index, source and counters by the parameters' class.
 */
#include "app/core/navigation/navigation_analytics.h"

#include <cmath>

#include "app/core/services/analytics_events.h"
#include "app/core/settings/globals_manager.h"
#include "toolkit/engine/scene/routine_helper.h"

namespace Zelk::Quorvane {
namespace {

using namespace QuorvaneSceneUtilities;
using Source = InAppMenus::Source;

// The cast also matches derived classes, so alphabet and words games count as flow games. A null
// pointer gives false.
bool IsFlowGame(const ISceneParameters* parameters) {
    return dynamic_cast<const GameFlowMinigameSceneParameters*>(parameters) != nullptr;
}

/// The theme whose games report the character or letter in place of a number.
std::optional<SceneName> ThemeOf(const MinigameSceneParameters& game) {
    // The parent may be null, as it is for a custom game started from neither the hub nor a map,
    // so it is checked before its scene is read.
    const auto parent = game.ParentSceneParameters();
    if (parent && (parent->Scene == SceneName::Words || parent->Scene == SceneName::Alphabet)) return parent->Scene;
    return std::nullopt;
}

// The result refers to a field of the game, so the caller must keep the game alive while it uses
// the text.
const std::string& CharacterOf(const MinigameSceneParameters& game, SceneName theme) {
    return theme == SceneName::Words ? game.Character : game.Letter;
}

int SecondsSince(const MinigameSceneParameters& game) {
    // Part of a second is dropped: 59.9 seconds are reported as 59.
    return static_cast<int>(std::floor((DateTime::Now() - game.Executor->minigameStartTime).TotalSeconds()));
}

}  // namespace

NavigationAnalytics::NavigationAnalytics(IAppUIController* appUIController, IYouWinMenu* winMenuManager) {
    if (winMenuManager) {
        winMenuManager->ButtonClicked.Add(this, [](IAppUIButtonSource&, const AppUIButtonClickedEventArgs& e) {
            // The win menu is still over the game that is left.
            if (const auto exit = ExitTypeOfWinMenu(e.ButtonType)) ReportWinClosed(CurrentSceneParameters(), *exit);
        });
    }
    if (appUIController) AddOverlay(*appUIController);
    Scenes::Loaded().Add(this, [this](const Scene&, LoadMode) {
        // By the frame's end the loader has handed the new scene its parameters.
        ToolKit::RoutineHelper::StartRoutine(*this, AtEndOfFrame([] { ReportStart(CurrentSceneParameters()); }));
    });
}

// The click handler takes the parameters into the routine by shared pointer, so the game that was
// left stays alive until its report, even if another scene has become active by then.
void NavigationAnalytics::AddOverlay(IAppUIController& appUIController) {
    appUIController.ButtonClicked.Add(this, [this](IAppUIButtonSource&, const AppUIButtonClickedEventArgs& e) {
        const auto exit = ExitTypeOfOverlay(e.ButtonType);
        if (!exit) return;
        // The game being left is taken now, in case the change outruns the frame.
        const std::shared_ptr<ISceneParameters> left = CurrentSceneParameters();
        ToolKit::RoutineHelper::StartRoutine(*this, AtEndOfFrame([left, exit] { ReportLeave(left, *exit); }));
    });
}

// The function is taken by value because a coroutine keeps its own copy across the wait. A
// reference could outlive the lambda that the handler passed in.
Task NavigationAnalytics::AtEndOfFrame(std::function<void()> report) {
    co_await EndOfFrame();
    report();
}

std::shared_ptr<ISceneParameters> NavigationAnalytics::CurrentSceneParameters() { return ActiveSceneParameters(); }

// A button without a case throws, so a new overlay button must be given one here, even if it
// reports nothing as Exit does.
std::optional<QuorvaneSceneExitType> NavigationAnalytics::ExitTypeOfOverlay(AppUIButtonType button) {
    switch (button) {
        case AppUIButtonType::Reload: return QuorvaneSceneExitType::Restart;
        case AppUIButtonType::Back: return QuorvaneSceneExitType::Exit;
        case AppUIButtonType::Forward: return QuorvaneSceneExitType::Next;
        case AppUIButtonType::Skip: return QuorvaneSceneExitType::Skip;
        case AppUIButtonType::Exit: return std::nullopt;
        default: throw RangeError(fmt::format("There is no button {}", static_cast<int>(button)));
    }
}

// Unlike the overlay's mapping, a button without a case is silently left out of the reports.
std::optional<QuorvaneSceneExitType> NavigationAnalytics::ExitTypeOfWinMenu(AppUIButtonType button) {
    switch (button) {
        case AppUIButtonType::Reload: return QuorvaneSceneExitType::Restart;
        case AppUIButtonType::Back: return QuorvaneSceneExitType::Exit;
        case AppUIButtonType::Forward: return QuorvaneSceneExitType::Next;
        default: return std::nullopt;
    }
}

void NavigationAnalytics::ReportStart(const std::shared_ptr<ISceneParameters>& parameters) {
    const auto game = AsMinigameParameters(parameters);
    if (!game) return;
    GameOpeningAnalytics& event = QuorvaneAnalyticsManager::GameOpeningEvent();
    const std::string name = GetGameFlowSceneName(game->Scene);
    // The flow branch comes first and takes in the theme games, which send their character or
    // letter. Other flow games send their global index. The play counters are raised before the
    // event is sent.
    if (IsFlowGame(game.get())) {
        QuorvaneGlobalsManager::UpdateGameFlowTotalPlayedGames();
        if (const auto theme = ThemeOf(*game)) {
            event.SendEvent(name, CharacterOf(*game, *theme), game->LaunchSource);
        } else {
            event.SendEvent(name, game->MinigameGlobalIndex, game->LaunchSource);
        }
    } else if (const auto* room = dynamic_cast<const GameRoomMinigameSceneParameters*>(game.get())) {
        QuorvaneGlobalsManager::UpdateGameRoomTotalGames();
        event.SendEvent(name, room->MinigameIndex, game->LaunchSource);
    } else if (dynamic_cast<const LettersGallerySceneParameters*>(game.get()) ||
               dynamic_cast<const CustomMinigameSceneParameters*>(game.get())) {
        // These games have no index, so they send 0. The qualified name picks the launch source of
        // the base class, since a custom game has a field of the same name that holds a scene.
        event.SendEvent(name, 0, game->MinigameSceneParameters::LaunchSource);
    }
}

void NavigationAnalytics::ReportLeave(const std::shared_ptr<ISceneParameters>& parameters, QuorvaneSceneExitType exit) {
    const auto game = AsMinigameParameters(parameters);
    if (!game) return;
    GameExitAnalytics& event = QuorvaneAnalyticsManager::GameExitEvent();
    const std::string name = GetGameFlowSceneName(game->Scene);
    // The time is read when the report runs, which for an overlay click is the end of the frame
    // and not the click itself.
    const int timeSpent = SecondsSince(*game);
    if (IsFlowGame(game.get())) {
        if (const auto theme = ThemeOf(*game)) {
            event.SendEvent(name, CharacterOf(*game, *theme), exit, game->GetSource(), timeSpent);
        } else {
            event.SendEvent(name, game->MinigameGlobalIndex, exit, game->GetSource(), timeSpent);
        }
    } else if (const auto* room = dynamic_cast<const GameRoomMinigameSceneParameters*>(game.get())) {
        // Room games name a fixed source. Only the flow branch asks GetSource, which knows words,
        // alphabet and the learning path but not the game room.
        event.SendEvent(name, room->MinigameIndex, exit, Source::GameRoom, timeSpent);
    } else if (dynamic_cast<const LettersGallerySceneParameters*>(game.get()) ||
               dynamic_cast<const CustomMinigameSceneParameters*>(game.get())) {
        event.SendEvent(name, 0, exit, Source::HeadMenu, timeSpent);
    }
}

void NavigationAnalytics::ReportWinClosed(const std::shared_ptr<ISceneParameters>& parameters,
                                          QuorvaneSceneExitType exit) {
    const auto game = AsMinigameParameters(parameters);
    if (!game) return;
    YouWinCloseAnalytics& event = QuorvaneAnalyticsManager::YouWinEvent();
    const std::string name = GetGameFlowSceneName(game->Scene);
    // Gallery and custom games match neither branch, so closing a win menu over them sends
    // nothing.
    if (IsFlowGame(game.get())) {
        event.SendEvent(name, game->MinigameGlobalIndex, exit, Source::LineMenu);
    } else if (dynamic_cast<const GameRoomMinigameSceneParameters*>(game.get())) {
        event.SendEvent(name, 0, exit, Source::GameRoom);
    }
}

}  // namespace Zelk::Quorvane
