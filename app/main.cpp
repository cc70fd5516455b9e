#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "app/modules.h"
#include "engine/audio/audio_output.h"
#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/host/main_loop.h"
#include "engine/host/window.h"
#include "engine/scene/frame.h"
#include "toolkit/core/logging/logger_kernel.h"

namespace {

using namespace Engine;

constexpr int kUsageError = 2;
constexpr std::string_view kHelp = R"(Usage: quorvane [--fullscreen] [--verbose]

Letters, syllables and words for small children.

  --fullscreen   fill the display; F11 switches while it runs
  --verbose      print the whole log, not only warnings and errors
  --version      print the version
  --help         print this text

Play with the mouse or by touch. Escape goes back. Progress is kept in {}.
)";

void Play(bool fullscreen) {
    if (!Files::Exists(Files::DataFolder() / "assets/index.txt")) {
        throw IoError(fmt::format("there is no baked data in {}", Files::DataFolder().string()));
    }
    // The window and the sound device are made on threads of their own from here, while the modules are installed and
    // the first scene is read and loaded. The sound device is opened last, on a thread made before the display's
    // driver loads (a thread made meanwhile waits for the loading), once the first scene's files are being read.
    Window::Open({.title = "Quorvane", .fullscreen = fullscreen});
    Zelk::Quorvane::Prepare();
    AudioOutput::OpenDeviceAhead();
    Random::Seed(std::random_device()());

    Zelk::Quorvane::Launch();
    Host::RunMainLoop();

    Application::Shutdown();
    AudioOutput::Close();
    Window::Close();
}

}  // namespace

int main(int argc, char** argv) {
    bool fullscreen = false;
    bool verbose = false;
    for (const std::string_view argument : std::span(argv + 1, argv + argc)) {
        if (argument == "--fullscreen") {
            fullscreen = true;
        } else if (argument == "--verbose") {
            verbose = true;
        } else if (argument == "--version") {
            fmt::print("Quorvane {}\n", QUORVANE_VERSION);
            return EXIT_SUCCESS;
        } else if (argument == "--help" || argument == "-h") {
            fmt::print(kHelp, Files::ProfileFolder().string());
            return EXIT_SUCCESS;
        } else {
            fmt::print(stderr, "quorvane: unknown option {}; try --help\n", argument);
            return kUsageError;
        }
    }

    Log::SetConsoleQuiet(!verbose);
    // The console stays a target once the crash reports register theirs, or the log would leave it after the start.
    Zelk::ToolKit::LoggerKernel::RegisterTarget(std::make_shared<Zelk::ToolKit::EngineLogTarget>());
    try {
        Play(fullscreen);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "quorvane: {}\n", DescribeError(error));
        return EXIT_FAILURE;
    }
}
