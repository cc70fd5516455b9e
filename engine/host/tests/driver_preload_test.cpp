#include "engine/host/driver_preload.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/engine_test.h"

// After the tests' own headers, whose names the display library's macros would take.
#include <X11/Xlib.h>

namespace Engine::Window {
namespace {

TEST(DriverPreloadTest, LoadsAheadOnlyTheLibraryThatTheWindowOnAnXDisplayWouldLoad) {
    const DriverEnvironment x11{.display = ":1"};
    struct Case {
        const char* what;
        DriverEnvironment environment;
        const char* library;
    };
    const Case cases[] = {
        {"an X display", x11, "libGL.so.1"},
        {"no display", {}, ""},
        {"only Wayland", {.waylandDisplay = "wayland-0"}, ""},
        {"both, X tried first", {.display = ":1", .waylandDisplay = "wayland-0"}, "libGL.so.1"},
        {"both, Wayland tried first", {.display = ":1", .waylandDisplay = "wayland-0", .x11First = false}, ""},
        {"X asked for over Wayland",
         {.display = ":1", .waylandDisplay = "wayland-0", .videoDriver = "x11", .x11First = false},
         "libGL.so.1"},
        {"X first in a list", {.display = ":1", .videoDriver = "x11,wayland"}, "libGL.so.1"},
        {"another driver asked for", {.display = ":1", .videoDriver = "offscreen"}, ""},
        {"another first in a list", {.display = ":1", .videoDriver = "wayland,x11"}, ""},
        {"a driver only named alike", {.display = ":1", .videoDriver = "x11egl"}, ""},
        {"EGL forced", {.display = ":1", .forceEgl = "1"}, ""},
        {"EGL not forced", {.display = ":1", .forceEgl = "0"}, "libGL.so.1"},
        {"EGL forced off by name", {.display = ":1", .forceEgl = "False"}, "libGL.so.1"},
        {"EGL forced by a word", {.display = ":1", .forceEgl = "yes"}, ""},
        {"a GL library of its own", {.display = ":1", .glLibrary = "/opt/gl/libGL.so"}, "/opt/gl/libGL.so"},
    };
    for (const Case& c : cases) EXPECT_EQ(LibraryToLoadAhead(c.environment), c.library) << c.what;
}

TEST(DriverPreloadTest, TheWindowsThreadFindsGlxsCodeHoweverLateTheLoadingThreadRuns) {
    // A display of the test's own, which writes its number once it takes connections, and ends once its last
    // connection is closed: the loading thread closes its own after this test is done with it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string fd = std::to_string(ready[1]);
    const char* command[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen",    "0",
                             "640x480x24", "-nolisten",  "tcp",      "-terminate", nullptr};
    pid_t server = 0;
    ASSERT_EQ(::posix_spawnp(&server, "Xvfb", nullptr, nullptr, const_cast<char* const*>(command), environ), 0);
    ::close(ready[1]);
    std::string display = ":";
    pollfd wait{.fd = ready[0], .events = POLLIN};
    for (char digit = 0; ::poll(&wait, 1, 60'000) > 0 && ::read(ready[0], &digit, 1) == 1 && digit != '\n';) {
        display += digit;
    }
    ::close(ready[0]);
    ASSERT_GT(display.size(), 1u) << "Xvfb did not start";

    // GLX's code is asked for before the GL library is loaded, which then fails here. The variables are as they were
    // once the loading thread has closed its connection, for the tests that come after.
    const std::pair<const char*, std::string> variables[] = {
        {"DISPLAY", display}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_OPENGL_LIBRARY", "/nonexistent/libGL.so.1"}};
    std::vector<std::optional<std::string>> before;
    for (const auto& [name, value] : variables) {
        const char* was = std::getenv(name);
        before.push_back(was ? std::optional<std::string>(was) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    StartLoadingDriver();
    const int code = GlxRequestCode();
    ::Display* own = XOpenDisplay(display.c_str());
    int requests = 0, firstEvent = 0, firstError = 0;
    const bool hasGlx = own && XQueryExtension(own, "GLX", &requests, &firstEvent, &firstError);
    if (own) XCloseDisplay(own);
    StopLoadingDriver();
    int waited = 0;
    while (::waitpid(server, nullptr, WNOHANG) == 0 && ++waited < 1000) ::usleep(10'000);
    if (waited == 1000) {
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0);
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i] ? ::setenv(variables[i].first, before[i]->c_str(), 1) : ::unsetenv(variables[i].first);
    }
    ASSERT_TRUE(hasGlx);
    EXPECT_EQ(code, requests) << "asked for at once, as the window's thread does";
}

}  // namespace
}  // namespace Engine::Window
