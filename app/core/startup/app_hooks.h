#pragma once

// What modules other than the core and the interface lend to start-up and clean-up. Each adds its steps in its
// `RegisterTypes`; a list that nobody filled is skipped.

#include <functional>
#include <vector>

#include "toolkit/core/enums/app_enums.h"

namespace Zelk::Quorvane::AppHooks {

using Steps = std::vector<std::function<void()>>;

struct Hooks {
    /// At start-up, after the menus: the cross-promotion of the language, with so many promotions.
    std::vector<std::function<void(TolvaneAppUILang language, int promotions, bool justReset)>> InitializeCrossPromo;
    /// At start-up, right after the sounds: the scene sound controller, which mutes the effects' bus while the sound
    /// is off.
    Steps InitializeSceneSounds;
    /// At clean-up, right after the overlay: the child's own character.
    Steps CleanUpUserCharacter;
    /// At clean-up, after the resources: the scene sound controller's handlers.
    Steps CleanUpSceneSounds;
    /// Whenever the cached letters are dropped: games that keep their letter apart.
    Steps CleanUpLetterHolders;
    /// Whether the parents' guide is open, where a return from the background is not tracked.
    std::function<bool()> IsManualActive;
    /// The rate-the-app window of the service scene: whether it opened; once it closes it calls back with whether the
    /// parent skipped it.
    std::function<bool(std::function<void(bool skipped)> onClosed)> ShowRateUs;
    /// The rate-the-app engine's count of games: finished, or left unfinished.
    std::function<void(bool finished)> CountGame;
    /// Whether a parent's window (the gate, the settings or the guide) is open over the scene, which opening the scene
    /// again would close.
    std::function<bool()> IsParentsWindowOpen;
};

Hooks& Get();

inline void Run(const Steps& steps) {
    for (const auto& step : steps) step();
}

}  // namespace Zelk::Quorvane::AppHooks
