/*
 * Advances the game one frame at a time until a condition holds.
 */
#include "engine/input/tests/support/players.h"

#include <fmt/format.h>

#include "engine/base/time.h"
#include "engine/scene/frame.h"

namespace Engine::Players {

void StepUntil(std::string_view what, const std::function<bool()>& condition, float seconds) {
    // The condition is tested before the limit, so it gets one more look after the last frame.
    for (float waited = 0; !condition(); waited += Time::kStep) {
        if (waited >= seconds) throw Stuck(fmt::format("waited {} s for {}", seconds, what));
        Frame::Step();
    }
}

}  // namespace Engine::Players
