#pragma once

#include "app/core/navigation/scene_parameters.h"
#include "app/core/ui/app_ui.h"

namespace Zelk::Quorvane {

/// Reports each game's start, how it was left through the overlay, and how its win menu was closed. It hears the same
/// buttons as the navigator, before it, and reads the game that is being left.
class NavigationAnalytics final : public Tracked {
public:
    /// Without the overlay and the win menu it reports only the starts of games.
    NavigationAnalytics(IAppUIController* appUIController, IYouWinMenu* winMenuManager);

    static std::shared_ptr<ISceneParameters> CurrentSceneParameters();
    /// What the overlay's button says of the way a game was left; none for Exit.
    static std::optional<QuorvaneSceneExitType> ExitTypeOfOverlay(AppUIButtonType button);
    static std::optional<QuorvaneSceneExitType> ExitTypeOfWinMenu(AppUIButtonType button);

    static void ReportStart(const std::shared_ptr<ISceneParameters>& parameters);
    static void ReportLeave(const std::shared_ptr<ISceneParameters>& parameters, QuorvaneSceneExitType exit);
    static void ReportWinClosed(const std::shared_ptr<ISceneParameters>& parameters, QuorvaneSceneExitType exit);

private:
    void AddOverlay(IAppUIController& appUIController);
    static Task AtEndOfFrame(std::function<void()> report);
};

}  // namespace Zelk::Quorvane
