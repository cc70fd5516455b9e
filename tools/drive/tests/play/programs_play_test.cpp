// Runs the built programs as a user would: the app's options, its copy made by the install step, and `drive script`.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <thread>

#include "engine/base/files.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk {
namespace {

namespace fs = std::filesystem;

struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

/// The folder that holds this test program, and the app and `drive` beside it.
fs::path Programs() { return fs::read_symlink("/proc/self/exe").parent_path(); }

/// Starts a program in `folder` without a display or a sound device unless `environment` gives one, its output going to
/// files there. `beforeStart` runs in its process just before it starts.
pid_t LaunchProgram(const fs::path& folder, const std::vector<std::string>& command,
                    const std::vector<std::string>& environment = {}, const std::function<void()>& beforeStart = {}) {
    std::vector<std::string> variables = environment;
    for (const char* name : {"PATH", "HOME", "XDG_DATA_HOME"}) {
        if (const char* value = std::getenv(name)) variables.push_back(fmt::format("{}={}", name, value));
    }
    const fs::path out = folder / "out.txt";
    const fs::path err = folder / "err.txt";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        if (beforeStart) beforeStart();
        std::vector<char*> arguments;
        for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
        arguments.push_back(nullptr);
        std::vector<char*> pairs;
        for (const std::string& pair : variables) pairs.push_back(const_cast<char*>(pair.c_str()));
        pairs.push_back(nullptr);
        ::execvpe(arguments[0], arguments.data(), pairs.data());
        ::_exit(127);
    }
    return child;
}

/// What a program that `LaunchProgram` started in `folder` did, once it has ended with that wait status.
Finished Ended(const fs::path& folder, int status) {
    return {.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            .out = Engine::Files::ReadText(folder / "out.txt").value_or(""),
            .err = Engine::Files::ReadText(folder / "err.txt").value_or("")};
}

/// Runs a program in `folder` to its end, as `LaunchProgram` starts it.
Finished RunProgram(const fs::path& folder, const std::vector<std::string>& command,
                    const std::vector<std::string>& environment = {}) {
    int status = 0;
    ::waitpid(LaunchProgram(folder, command, environment), &status, 0);
    return Ended(folder, status);
}

/// Starts a program in the background, with the environment's variables and `environment`, its output thrown away.
pid_t StartProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, STDOUT_FILENO);
        ::dup2(nothing, STDERR_FILENO);
        for (const std::string& pair : environment) ::putenv(const_cast<char*>(pair.c_str()));
        std::vector<char*> arguments;
        for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
        arguments.push_back(nullptr);
        ::execvp(arguments[0], arguments.data());
        ::_exit(127);
    }
    return child;
}

void StopProgram(pid_t child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

/// Of the window with that title, "WIDTHxHEIGHT", or empty if there is none.
std::string WindowSize(const std::string& display, std::string_view title) {
    const std::string command = fmt::format("DISPLAY={} xwininfo -root -tree 2>/dev/null", display);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string tree;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) tree.append(buffer, read);
    ::pclose(pipe);
    std::smatch match;
    const std::regex window(fmt::format(R"("{}": \([^)]*\)\s+([0-9]+x[0-9]+))", title));
    return std::regex_search(tree, match, window) ? match[1].str() : "";
}

std::string AwaitWindowSize(const std::string& display, std::string_view wanted) {
    std::string size;
    for (int poll = 0; poll < 450 && (size = WindowSize(display, "Quorvane")) != wanted; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return size;
}

/// Starts a display of its own and gives its name, or fails the test. With a folder, the server keeps its picture in
/// the file "Xvfb_screen0" there, which `ScreenPixel` reads. `options` go to the server.
std::string StartDisplay(pid_t& server, std::string_view size, const fs::path& pictureFolder = {},
                         const std::vector<std::string>& options = {}) {
    // The server picks a free display and writes its number once it takes connections.
    int ready[2];
    if (::pipe(ready) != 0) return ADD_FAILURE() << "no pipe", "";
    std::vector<std::string> command = {
        "Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", std::string(size) + "x24", "-nolisten", "tcp"};
    if (!pictureFolder.empty()) command.insert(command.end(), {"-fbdir", pictureFolder.string()});
    command.insert(command.end(), options.begin(), options.end());
    server = StartProgram(command, {});
    ::close(ready[1]);
    std::string number;
    pollfd wait{.fd = ready[0], .events = POLLIN};
    for (char digit = 0; ::poll(&wait, 1, 60'000) > 0 && ::read(ready[0], &digit, 1) == 1 && digit != '\n';) {
        number += digit;
    }
    ::close(ready[0]);
    EXPECT_FALSE(number.empty()) << "Xvfb did not start";
    return ":" + number;
}

struct Colour {
    int r = 0, g = 0, b = 0;
};

/// A pixel of the display's picture as a display started with a picture folder keeps it: a dump of 32-bit pixels,
/// blue first, after a header of big-endian words.
std::optional<Colour> ScreenPixel(const fs::path& pictureFolder, int x, int y) {
    std::ifstream file(pictureFolder / "Xvfb_screen0", std::ios::binary);
    const auto word = [&file](int index) {
        file.seekg(index * 4);
        unsigned char bytes[4] = {};
        file.read(reinterpret_cast<char*>(bytes), 4);
        return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
    };
    const std::uint32_t headerSize = word(0), bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
    if (!file || bitsPerPixel != 32) return std::nullopt;
    file.seekg(headerSize + colours * 12 + static_cast<std::uint32_t>(y) * bytesPerLine + x * 4);
    unsigned char pixel[4] = {};
    if (!file.read(reinterpret_cast<char*>(pixel), 4)) return std::nullopt;
    return Colour{pixel[2], pixel[1], pixel[0]};
}

/// Whether a program that `StartProgram` started has ended, without taking its exit from `StopProgram`.
bool HasEnded(pid_t child) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

/// A window manager on a display of a test's own.
struct WindowManager {
    pid_t pid = 0;
    /// Whether it named itself on the root window before it ended or the wait gave up.
    bool tookDisplay = false;
};

/// Starts a window manager on the display, with the environment's variables and `environment`, and waits until it has
/// taken the display, or has ended, or only a hang would still keep it from it.
WindowManager StartWindowManager(const fs::path& folder, const std::string& display,
                                 const std::vector<std::string>& environment,
                                 const std::vector<std::string>& options = {}) {
    std::vector<std::string> command = {"openbox"};
    command.insert(command.end(), options.begin(), options.end());
    WindowManager manager{.pid = StartProgram(command, environment)};
    // The window manager has taken the display once it names itself on the root window. On a loaded machine each look
    // may take long, so the wait is for a time rather than a number of looks.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!HasEnded(manager.pid) && std::chrono::steady_clock::now() < giveUp) {
        const Finished check =
            RunProgram(folder, {"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {"DISPLAY=" + display});
        if ((manager.tookDisplay = check.out.find("window id") != std::string::npos)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return manager;
}

/// The system calls that could reach the network or change a file.
constexpr std::string_view kTracedCalls =
    "network,openat,creat,rename,renameat,renameat2,mkdir,mkdirat,unlink,unlinkat,rmdir";

constexpr std::string_view kNoDisplay =
    "quorvane: There is no display to open a window on: set DISPLAY or WAYLAND_DISPLAY.\n";

class ProgramsPlayTest : public PlayTest {
protected:
    ProgramsPlayTest() : folder_(Engine::Files::ProfileFolder().parent_path() / "programs") {
        fs::create_directories(folder_);
    }

    fs::path folder_;
};

TEST_F(ProgramsPlayTest, TheAppHelpsTellsItsVersionAndRefusesWhatItDoesNotKnow) {
    const std::string app = Programs() / "quorvane";
    const Finished help = RunProgram(folder_, {app, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: quorvane [--fullscreen] [--verbose]\n")) << help.out;
    for (const char* option : {"--fullscreen", "--verbose", "--version", "--help"})
        EXPECT_NE(help.out.find(option), std::string::npos);

    const Finished version = RunProgram(folder_, {app, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("Quorvane [0-9]+[.][0-9]+[.][0-9]+\n"))) << version.out;

    const Finished unknown = RunProgram(folder_, {app, "--fullscreen", "--windowed"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "quorvane: unknown option --windowed; try --help\n");
}

TEST_F(ProgramsPlayTest, WithoutADisplayTheAppSaysSoInOneLine) {
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--fullscreen"}}) {
        std::vector<std::string> command = {Programs() / "quorvane"};
        command.insert(command.end(), options.begin(), options.end());
        const Finished run = RunProgram(folder_, command);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, kNoDisplay);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ProgramsPlayTest, WhereTheDisplayCannotGiveOpenGlTheAppSaysSo) {
    // The display's GL library and driver are loaded ahead of the window too, which must fail without a word of its
    // own. A driver that cannot be loaded is complained of by the GL libraries themselves, and the display then
    // refuses to make a context, which must not end the app.
    struct Case {
        const char* what;
        std::vector<std::string> serverOptions;
        std::vector<std::string> environment;
        bool librariesComplain = false;
    };
    const Case cases[] = {
        {"no GL library", {}, {"SDL_OPENGL_LIBRARY=/nonexistent/libGL.so.1"}},
        {"a display without GLX", {"-extension", "GLX"}, {}},
        {"no driver", {}, {"LIBGL_DRIVERS_PATH=/nonexistent"}, true},
    };
    for (const Case& c : cases) {
        pid_t server = 0;
        const std::string display = StartDisplay(server, "1280x720", {}, c.serverOptions);
        // The session bus library that SDL loaded keeps memory at such an end, which a sanitized build's leak check
        // would add to what is said.
        std::vector<std::string> environment = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                                "ASAN_OPTIONS=detect_leaks=0"};
        environment.insert(environment.end(), c.environment.begin(), c.environment.end());
        const Finished run = RunProgram(folder_, {Programs() / "quorvane"}, environment);
        StopProgram(server);
        EXPECT_EQ(run.status, 1) << c.what;
        const std::size_t last = run.err.rfind('\n', run.err.size() - 2);
        const std::string said = run.err.substr(last == std::string::npos ? 0 : last + 1);
        EXPECT_TRUE(said.starts_with("quorvane: OpenGL ES 3.0 is not available (")) << c.what << ": " << run.err;
        if (!c.librariesComplain) EXPECT_EQ(said, run.err) << c.what;
    }
}

TEST_F(ProgramsPlayTest, TheInstalledCopyTakesItsDataFromBesideItself) {
    const fs::path prefix = folder_ / "installed";
    const Finished install =
        RunProgram(folder_, {"cmake", "--install", Programs().parent_path().string(), "--prefix", prefix.string()});
    ASSERT_EQ(install.status, 0) << install.err;
    const std::string app = prefix / "bin/quorvane";
    EXPECT_EQ(RunProgram(folder_, {app, "--version"}).status, 0);

    // Up to the window, which is all that a machine without a display lets it reach, it needs nothing else.
    EXPECT_EQ(RunProgram(folder_, {app}).err, kNoDisplay);
    fs::remove(prefix / "share/quorvane/assets/index.txt");
    const Finished bare = RunProgram(folder_, {app});
    EXPECT_EQ(bare.status, 1);
    EXPECT_NE(bare.err.find("there is no baked data in " + (prefix / "share/quorvane").string()), std::string::npos)
        << bare.err;
}

TEST_F(ProgramsPlayTest, AScriptGivesTheSamePictureForTheSameSeedAndTouches) {
    ASSERT_TRUE(Engine::Files::Save(folder_ / "touches.txt",
                                    "open LettersMerging\n"
                                    "tap 640 360\n"
                                    "drag 300 300 900 400 0.5\n"
                                    "wait 2\n"
                                    "shot picture.png\n"));
    std::vector<std::string> pictures;
    for (int run = 0; run < 2; ++run) {
        const Finished played = RunProgram(folder_, {Programs() / "drive", "script", "touches.txt", "--seed", "5"},
                                           {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
        EXPECT_EQ(played.status, 0) << played.out << played.err;
        EXPECT_NE(played.out.find(R"("ok":true)"), std::string::npos) << played.out;
        pictures.push_back(Engine::Files::ReadText(folder_ / "picture.png").value_or(""));
        fs::remove(folder_ / "picture.png");
    }
    EXPECT_GT(pictures[0].size(), 1000u);
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the two pictures differ";
}

TEST_F(ProgramsPlayTest, DriveOnAPortraitSizePlaysInThePictureThatTheAppShowsBetweenBars) {
    // Laid out at the portrait shape itself, the scenes were cut at the sides, and the pairs game's outer boxes lay
    // out of a finger's reach.
    const Finished played =
        RunProgram(folder_, {Programs() / "drive", "play", "Pairs", "--size", "1080x1920", "--shots", "shots"},
                   {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(played.status, 0) << played.out << played.err;
    EXPECT_NE(played.out.find(R"("ok":true)"), std::string::npos) << played.out;
    // A PNG gives its width and height, four bytes each, from byte 16 on.
    const std::string picture = Engine::Files::ReadText(folder_ / "shots" / "0002s.png").value_or("");
    ASSERT_GE(picture.size(), 24u);
    const auto number = [&picture](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t index = at; index < at + 4; ++index)
            value = value << 8 | static_cast<unsigned char>(picture[index]);
        return value;
    };
    EXPECT_EQ(number(16), 1080u);
    EXPECT_EQ(number(20), 864u);
}

TEST_F(ProgramsPlayTest, DriveStartsAfreshWhereAKilledRunWithTheSameProcessIdLeftItsProfile) {
    const fs::path temporary = folder_ / "temporary";
    fs::create_directories(temporary);
    int status = 0;
    const pid_t drive =
        LaunchProgram(folder_, {Programs() / "drive", "list"},
                      {"TMPDIR=" + temporary.string(), "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, [&] {
                          // As a run killed before its end leaves it: a profile in which Spanish was chosen.
                          const fs::path left = temporary / fmt::format("quorvane-drive-{}", ::getpid());
                          fs::create_directories(left);
                          std::ofstream(left / "preferences.json") << R"({"TolvaneAppUIViewEvent.LangUI": "es"})";
                      });
    ::waitpid(drive, &status, 0);
    const Finished listed = Ended(folder_, status);
    EXPECT_EQ(listed.status, 0) << listed.out << listed.err;
    // In English the path has the space game too.
    EXPECT_NE(listed.out.find("Rocket"), std::string::npos) << listed.out;
    EXPECT_TRUE(fs::is_empty(temporary)) << "the profile stays behind";
}

TEST_F(ProgramsPlayTest, DriveVerbosePrintsTheAppsLogAlsoAfterTheStart) {
    for (const bool verbose : {false, true}) {
        std::vector<std::string> command = {Programs() / "drive", "flow", "--games", "1"};
        if (verbose) command.emplace_back("--verbose");
        const Finished played = RunProgram(folder_, command, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
        EXPECT_EQ(played.status, 0) << played.out;
        // Logged by the flow once the app's own logging has started.
        EXPECT_EQ(played.err.find("Playing game 1 of the path") != std::string::npos, verbose) << played.err;
    }
}

/// On a display of its own with a window manager, as on any desktop (the display server alone knows no fullscreen):
/// the window's size with --fullscreen, then after F11. Empty where it never showed.
std::pair<std::string, std::string> FullscreenAndBack(const fs::path& folder) {
    pid_t server = 0;
    const std::string display = StartDisplay(server, "1400x900");
    const std::vector<std::string> environment = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                                  "XDG_DATA_HOME=" + folder.string()};
    const pid_t manager = StartWindowManager(folder, display, environment).pid;
    const pid_t app = StartProgram({Programs() / "quorvane", "--fullscreen"}, environment);
    std::pair<std::string, std::string> sizes;
    sizes.first = AwaitWindowSize(display, "1400x900");
    RunProgram(folder, {"xdotool", "key", "F11"}, {"DISPLAY=" + display});
    sizes.second = AwaitWindowSize(display, "1280x720");
    for (const pid_t program : {app, manager, server}) StopProgram(program);
    return sizes;
}

TEST_F(ProgramsPlayTest, OnADesktopFullscreenFillsTheDisplayAndF11LeavesIt) {
    // A window manager starved of time by a loaded machine may miss the request, so a second try is allowed.
    std::pair<std::string, std::string> sizes;
    for (int attempt = 0; attempt < 2 && sizes != std::pair<std::string, std::string>("1400x900", "1280x720");
         ++attempt) {
        sizes = FullscreenAndBack(folder_);
    }
    EXPECT_EQ(sizes.first, "1400x900");
    EXPECT_EQ(sizes.second, "1280x720") << "F11 gives back the window";
}

TEST_F(ProgramsPlayTest, WithoutAWindowManagerF11SwitchesBetweenTheWholeDisplayAndAWindowThatFits) {
    // There only the app itself can make its window as large as the display.
    const fs::path pictures = folder_ / "display";
    fs::create_directories(pictures);
    pid_t server = 0;
    const std::string display = StartDisplay(server, "1280x720", pictures);
    const pid_t app = StartProgram(
        {Programs() / "quorvane", "--fullscreen"},
        {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + folder_.string()});
    const auto await = [&](const auto& seen) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!seen() && !HasEnded(app) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return seen();
    };
    const auto size = [&] { return WindowSize(display, "Quorvane"); };
    // The display's corner, outside a window smaller than the display, stays black.
    const auto filled = [&] {
        const std::optional<Colour> corner = ScreenPixel(pictures, 1278, 718);
        return size() == "1280x720" && corner && corner->r + corner->g + corner->b > 60;
    };
    // As large as fits on the display with a window's frame.
    const auto windowed = [&] { return size() == "1195x672"; };
    const auto f11 = [&] { RunProgram(folder_, {"xdotool", "key", "F11"}, {"DISPLAY=" + display}); };
    std::string sizes;
    std::vector<bool> looks;
    for (const std::function<bool()>& wanted :
         {std::function<bool()>(filled), std::function<bool()>(windowed), std::function<bool()>(filled)}) {
        if (!looks.empty()) f11();
        looks.push_back(await(wanted));
        sizes += " " + size();
    }
    // The picture is shown in the window, in parts, for a while.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const bool running = !HasEnded(app);
    for (const pid_t program : {app, server}) StopProgram(program);
    EXPECT_EQ(looks, (std::vector<bool>{true, true, true})) << "the window was, in turn:" << sizes;
    EXPECT_TRUE(running) << "the app ended";
}

/// What the display showed of the logo of one start of the app, in `folder`, under a window manager that maximises
/// every window, as tiling ones do: it changes the window's size after the screen's size was first guessed from it.
struct LogoLooks {
    std::string size;
    int pictures = 0;
    int barred = 0;
    bool managerTookDisplay = false;
    bool managerEnded = false;

    bool Widened() const { return size.substr(0, size.find('x')) == "1600"; }
};

LogoLooks LookAtTheLogo(const fs::path& folder) {
    fs::create_directories(folder);
    EXPECT_TRUE(Engine::Files::Save(folder / "rc.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications><application class="*"><maximized>yes</maximized></application></applications>
</openbox_config>
)"));
    const fs::path pictures = folder / "display";
    fs::create_directories(pictures);
    pid_t server = 0;
    const Vector2Int display(1600, 900);
    const std::string name = StartDisplay(server, "1600x900", pictures);
    const std::vector<std::string> environment = {"DISPLAY=" + name, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                                  "XDG_DATA_HOME=" + folder.string()};
    const WindowManager manager =
        StartWindowManager(folder, name, environment, {"--config-file", (folder / "rc.xml").string()});
    const pid_t app = StartProgram({Programs() / "quorvane"}, environment);
    // The logo's sky, high up and left of the middle; the hub's sky there is a deep blue.
    const auto showsLogo = [&] {
        const std::optional<Colour> sky = ScreenPixel(pictures, display.x * 2 / 5, 40);
        return sky && sky->r < 170 && sky->g > 170 && sky->b > 220;
    };
    // Bars, where the picture kept the guessed shape, are black.
    const auto lit = [&](int x) {
        const std::optional<Colour> edge = ScreenPixel(pictures, x, display.y / 2);
        return edge && edge->r + edge->g + edge->b > 60;
    };
    // The display takes a picture in from the top down, so one is whole once the grass along its bottom is in: a
    // look before that would find the first picture's lower part still black.
    const auto whole = [&] {
        const std::optional<Colour> grass = ScreenPixel(pictures, display.x / 2, display.y - 2);
        return grass && grass->r + grass->g + grass->b > 60;
    };
    LogoLooks looks{.managerTookDisplay = manager.tookDisplay};
    for (int poll = 0; poll < 1200 && (looks.pictures == 0 || showsLogo()); ++poll) {
        if (whole() && showsLogo()) {
            ++looks.pictures;
            if (!lit(1) || !lit(display.x - 2)) ++looks.barred;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    looks.size = WindowSize(name, "Quorvane");
    looks.managerEnded = HasEnded(manager.pid);
    for (const pid_t program : {app, manager.pid, server}) StopProgram(program);
    return looks;
}

TEST_F(ProgramsPlayTest, TheLogoFillsAWindowThatTheWindowManagerResizedAsItAppeared) {
    // A window manager starved of time by a loaded machine may not take the display, or not widen the window, so a
    // second start is allowed for that; the logo's pictures are judged only in a window that it widened.
    LogoLooks looks;
    std::string starts;
    for (int attempt = 0; attempt < 2 && !looks.Widened(); ++attempt) {
        looks = LookAtTheLogo(folder_ / fmt::format("start-{}", attempt));
        starts += fmt::format("\n{}: it took the display: {}, it ended: {}", looks.size, looks.managerTookDisplay,
                              looks.managerEnded);
    }
    ASSERT_TRUE(looks.Widened()) << "the window manager did not widen the window, at each start:" << starts;
    EXPECT_GT(looks.pictures, 0) << "the logo was never seen";
    EXPECT_EQ(looks.barred, 0) << "of " << looks.pictures << " looks at the logo";
}

/// Whether a size "WIDTHxHEIGHT" is at least five wide for four high, the narrowest shape of the app's window.
bool IsLandscapeEnough(const std::string& size) {
    const std::size_t by = size.find('x');
    if (by == std::string::npos) return false;
    return std::stoi(size.substr(0, by)) * 4 >= std::stoi(size.substr(by + 1)) * 5;
}

/// The app's window under a window manager after a user made it 600 wide and 1000 high: empty where it never showed,
/// and 1280x720 where the request was missed.
std::string ResizedTall(const fs::path& folder) {
    pid_t server = 0;
    const std::string display = StartDisplay(server, "1600x1100");
    const std::vector<std::string> environment = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                                  "XDG_DATA_HOME=" + folder.string()};
    const pid_t manager = StartWindowManager(folder, display, environment).pid;
    const pid_t app = StartProgram({Programs() / "quorvane"}, environment);
    std::string size;
    if (AwaitWindowSize(display, "1280x720") == "1280x720") {
        std::string id = RunProgram(folder, {"xdotool", "search", "--name", "^Quorvane$"}, {"DISPLAY=" + display}).out;
        id = id.substr(0, id.find('\n'));
        // The window is resized once the app has shown it and set its least size and its narrowest shape, as a user
        // would see it: the two are set one after the other, and on a loaded machine a resize between them went
        // through at the shape asked for.
        const auto shown = [&] {
            const std::string hints =
                RunProgram(folder, {"xprop", "-id", id, "WM_NORMAL_HINTS"}, {"DISPLAY=" + display}).out;
            return hints.find("minimum size") != std::string::npos &&
                   hints.find("minimum aspect ratio") != std::string::npos;
        };
        for (int poll = 0; poll < 300 && !shown(); ++poll) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int poll = 0; poll < 100 && ((size = WindowSize(display, "Quorvane")) == "1280x720"); ++poll) {
            if (poll % 20 == 0)
                RunProgram(folder, {"xdotool", "windowsize", id, "600", "1000"}, {"DISPLAY=" + display});
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // A window manager that let it through might still be on its way to the size asked for.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        size = WindowSize(display, "Quorvane");
    }
    for (const pid_t program : {app, manager, server}) StopProgram(program);
    return size;
}

TEST_F(ProgramsPlayTest, UnderAWindowManagerAWindowMadeTallStaysAtLeastFiveWideForFourHigh) {
    // A window manager starved of time by a loaded machine may miss the request, so a second try is allowed.
    std::string size;
    std::string sizes;
    for (int attempt = 0; attempt < 2 && (size.empty() || size == "1280x720"); ++attempt) {
        size = ResizedTall(folder_);
        sizes += " " + size;
    }
    ASSERT_FALSE(size.empty() || size == "1280x720") << "the window was never resized; it was:" << sizes;
    EXPECT_TRUE(IsLandscapeEnough(size)) << size;
    EXPECT_EQ(size.substr(0, size.find('x')), "600") << "the width asked for is kept: " << size;
}

TEST_F(ProgramsPlayTest, TheAppGoesOnWhileItsWindowIsMadeSmallerAndLargerAgainAndAgain) {
    // The driver may take the size of a window made smaller before the app hears of it; a part of a picture then copied
    // to the window at the size before is refused by the display, whose own handler of errors ended the app, in about
    // two starts of three within these resizes.
    pid_t server = 0;
    const std::string display = StartDisplay(server, "1600x1100");
    const fs::path app = folder_ / "app";
    fs::create_directories(app);
    const pid_t quorvane = LaunchProgram(
        app, {Programs() / "quorvane"},
        {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + app.string()});
    const std::string shown = AwaitWindowSize(display, "1280x720");
    std::string id = RunProgram(folder_, {"xdotool", "search", "--name", "^Quorvane$"}, {"DISPLAY=" + display}).out;
    id = id.substr(0, id.find('\n'));
    int resizes = 0;
    for (; shown == "1280x720" && !id.empty() && resizes < 400 && !HasEnded(quorvane); ++resizes) {
        const bool smaller = resizes % 2 == 0;
        RunProgram(folder_, {"xdotool", "windowsize", id, smaller ? "600" : "1280", smaller ? "480" : "720"},
                   {"DISPLAY=" + display});
    }
    const bool ended = HasEnded(quorvane);
    for (const pid_t program : {quorvane, server}) StopProgram(program);
    ASSERT_EQ(shown, "1280x720") << "the window never showed";
    EXPECT_FALSE(ended) << "the app ended after " << resizes << " resizes:\n"
                        << Engine::Files::ReadText(app / "err.txt").value_or("");
    EXPECT_EQ(resizes, 400);
}

TEST_F(ProgramsPlayTest, ATallSizeOnTheCommandLineOpensAWindowWidenedToFiveByFourThatFitsTheDisplay) {
    pid_t server = 0;
    const std::string display = StartDisplay(server, "1600x900");
    // The bench shows its pictures in a window of the size asked for, when there is a display.
    const pid_t bench = LaunchProgram(folder_, {Programs() / "drive", "bench", "--size", "720x1280", "--verbose"},
                                      {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "TMPDIR=" + folder_.string()});
    // 720x1280 widened to 1600x1280, then as large as fits 1600x900 with a frame.
    const std::string size = AwaitWindowSize(display, "1065x852");
    for (const pid_t program : {bench, server}) StopProgram(program);
    EXPECT_EQ(size, "1065x852");
    EXPECT_NE(Engine::Files::ReadText(folder_ / "err.txt")
                  .value_or("")
                  .find("A window of 720x1280 would cut the scenes at the sides: it is widened to 1600x1280"),
              std::string::npos);
}

TEST_F(ProgramsPlayTest, TheAppsVerboseLogGoesOnToTheConsoleOnceTheCrashReportsHaveStarted) {
    pid_t server = 0;
    const std::string display = StartDisplay(server, "1280x720");
    const std::vector<std::string> environment = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                                  "XDG_DATA_HOME=" + folder_.string()};
    std::map<bool, std::string> logs;
    for (const bool verbose : {false, true}) {
        std::vector<std::string> command = {"timeout", "12", Programs() / "quorvane"};
        if (verbose) command.emplace_back("--verbose");
        logs[verbose] = RunProgram(folder_, command, environment).err;
    }
    StopProgram(server);
    // Logged by the crash reports just after they have registered their own target.
    constexpr std::string_view kReady = "Cloud CrashReport is ready to use";
    EXPECT_NE(logs[true].find(kReady), std::string::npos) << logs[true];
    EXPECT_EQ(logs[false].find(kReady), std::string::npos) << logs[false];
}

TEST_F(ProgramsPlayTest, AWholeRunAsShippedReachesTheHubOpensNoConnectionAndWritesOnlyInTheProfile) {
    pid_t server = 0;
    const std::string display = StartDisplay(server, "1280x720");
    const fs::path home = folder_ / "home";
    fs::create_directories(home);
    const fs::path trace = folder_ / "trace.txt";
    const fs::path profile = folder_ / "quorvane";
    const pid_t tracer =
        LaunchProgram(folder_,
                      {"strace", "-f", "-qq", "-e", "trace=" + std::string(kTracedCalls), "-o", trace.string(),
                       Programs() / "quorvane"},
                      // The leak check of a sanitized build cannot work under a tracer, and would fail its end.
                      {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                       "XDG_DATA_HOME=" + folder_.string(), "HOME=" + home.string(), "ASAN_OPTIONS=detect_leaks=0"});
    // The analytics stand-in keeps what would have been sent: the hub's opening is among it. It comes within seconds,
    // later on a busy machine or under the sanitizers.
    const auto analytics = [&profile] {
        return Engine::Files::ReadText(profile / "records/analytics.jsonl").value_or("");
    };
    int status = 0;
    const auto ended = [tracer, &status] { return ::waitpid(tracer, &status, WNOHANG) == tracer; };
    bool gone = false;
    for (int poll = 0;
         poll < 900 && !(gone = ended()) && analytics().find(R"("scene":"SelectionScene")") == std::string::npos;
         ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // A few seconds in the hub, then the app is asked to quit, as a desktop asks it.
    if (!gone) std::this_thread::sleep_for(std::chrono::seconds(3));
    const bool stillRunning = !gone && !(gone = ended());
    std::vector<pid_t> apps;
    if (stillRunning) {
        std::ifstream children(fmt::format("/proc/{}/task/{}/children", tracer, tracer));
        apps.assign(std::istream_iterator<pid_t>(children), std::istream_iterator<pid_t>());
        for (const pid_t app : apps) ::kill(app, SIGTERM);
        for (int wait = 0; wait < 600 && !(gone = ended()); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!gone) {
        // It did not quit: it is stopped all the same, and the test fails below.
        for (const pid_t app : apps) ::kill(app, SIGKILL);
        ::kill(tracer, SIGKILL);
        ::waitpid(tracer, &status, 0);
    }
    const Finished run = Ended(folder_, status);
    StopProgram(server);
    EXPECT_TRUE(stillRunning) << "it ran until it was asked to quit\n" << run.err;
    EXPECT_EQ(apps.size(), 1u);
    EXPECT_EQ(run.status, 0) << "it quits when asked\n" << run.err;
    EXPECT_EQ(run.err.find("LearningLevels"), std::string::npos) << "the debug lines stay out of the console";

    EXPECT_NE(analytics().find(R"("scene":"SelectionScene")"), std::string::npos) << analytics();
    const std::string crashes = Engine::Files::ReadText(profile / "records/crashes.jsonl").value_or("");
    EXPECT_EQ(crashes.find("nonFatal"), std::string::npos) << crashes;

    const std::string calls = Engine::Files::ReadText(trace).value_or("");
    ASSERT_FALSE(calls.empty());
    const std::regex network(R"(\b(socket|connect|bind|sendto|sendmsg)\()");
    const std::regex writing(
        R"(\b(creat|rename|renameat2?|mkdir|mkdirat|unlink|unlinkat|rmdir)\(|O_WRONLY|O_RDWR|O_CREAT)");
    const std::regex quoted(R"re("([^"]*)")re");
    std::istringstream lines(calls);
    for (std::string line; std::getline(lines, line);) {
        // Only local sockets, such as the display's, and only local addresses.
        if (std::regex_search(line, network)) {
            const bool local =
                line.find("AF_UNIX") != std::string::npos ||
                (line.find("socket(") == std::string::npos && line.find("sa_family=") == std::string::npos);
            if (!local) ADD_FAILURE() << "a network call: " << line;
            continue;
        }
        if (!std::regex_search(line, writing) || line.find("ENOENT") != std::string::npos) continue;
        // Each path of a call that writes, both of a rename.
        for (std::sregex_iterator path(line.begin(), line.end(), quoted), end; path != end; ++path) {
            const std::string named = (*path)[1].str();
            const bool allowed = named.starts_with(profile.string() + "/") || named == profile.string() ||
                                 named.starts_with("/dev/") ||
                                 named.find("mesa_shader_cache") != std::string::npos;  // the graphics driver's own
            if (!allowed) ADD_FAILURE() << "a write outside the profile: " << line;
        }
    }
}

}  // namespace
}  // namespace Zelk
