#include "engine/host/main_loop.h"

#include <chrono>
#include <thread>

#include "engine/base/time.h"
#include "engine/host/event_pump.h"
#include "engine/host/window.h"
#include "engine/render/rendering.h"
#include "engine/scene/frame.h"

namespace Engine::Host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStep = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
/// After a longer stall the game goes on from where it was instead of jumping ahead.
constexpr int kMostStepsPerPicture = 6;
/// A step may run this early, so that a display of about 60 Hz gets exactly one step for each picture.
constexpr auto kSlack = kStep / 4;
constexpr auto kPausedPoll = std::chrono::milliseconds(50);

}  // namespace

void RunMainLoop() {
    for (Clock::time_point due = Clock::now(); !Application::IsQuitRequested();) {
        const int fewestSteps = std::clamp(60 / Application::TargetFrameRate(), 1, kMostStepsPerPicture);
        std::this_thread::sleep_until(due + (fewestSteps - 1) * kStep - kSlack);
        PumpEvents();
        if (Window::IsMinimized()) {
            due = Clock::now() + kPausedPoll;
            continue;
        }

        due = std::max(due, Clock::now() - (kMostStepsPerPicture - 1) * kStep);
        const auto steps = std::max<Clock::rep>(1, (Clock::now() + kSlack - due) / kStep + 1);
        // While the window is still being made, the first scene loads in an undrawn step. The window is taken over
        // between steps, where a failure to make it ends the loop, and the next step is drawn at once.
        const bool opening = !Window::IsOpen();
        for (Clock::rep step = 1; step <= steps; ++step) {
            Rendering::SetDrawing(step == steps && !opening);
            Frame::Step();
        }
        due += steps * kStep;
        if (opening) {
            Window::EnsureContext();
            due = Clock::now();
            continue;
        }
        Window::Present();
    }
}

}  // namespace Engine::Host
