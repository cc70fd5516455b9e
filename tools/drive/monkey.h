#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Zelk::Drive {

/// What a monkey run went through.
struct MonkeyReport {
    /// Loads of each scene.
    std::map<std::string, int> scenes;
    int touches = 0;
    int backPresses = 0;
    /// Changes of the window's size, which take effect at the next scene.
    int resizes = 0;
    /// Whether something asked the app to quit, as the exit form's "yes" does.
    bool quitRequested = false;
};

/// Touches the screen at random for so many minutes of game time, as a small child would, from wherever the app
/// stands: taps, drags, holds, several fingers, the back key, resizes of the window and idle spells. Then goes back to
/// the hub with the back key, as a parent would, and throws `Stuck` if it cannot.
MonkeyReport Monkey(float minutes, std::int64_t seed);

}  // namespace Zelk::Drive
