#pragma once

#include <functional>
#include <stdexcept>
#include <string_view>

/// What the players share that win a game by touch alone, in the tests and in the driver.
namespace Engine::Players {

/// Thrown when the game does not answer as it should.
struct Stuck : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Steps frames until the condition holds; once so much game time has passed without, throws `Stuck` with what it
/// waited for.
void StepUntil(std::string_view what, const std::function<bool()>& condition, float seconds);

}  // namespace Engine::Players
