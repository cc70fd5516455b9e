#include "engine/host/driver_preload.h"

#include "engine/testing/engine_test.h"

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

}  // namespace
}  // namespace Engine::Window
