// The entry of every test binary. Each test runs in a process of its own with a fresh profile, several at a time, so
// that run-long services need no way to be reset and a crash fails only its own test. A --gtest_repeat runs each test
// that many times, each time in a fresh process of its own as well.
//
//   --in-process   runs the tests in this process, for a debugger; give a filter that selects one

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/host/window.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kTestSeconds = 900;  // only a hang takes this long

bool MatchesGlob(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == '*') {
        return MatchesGlob(pattern.substr(1), name) || (!name.empty() && MatchesGlob(pattern, name.substr(1)));
    }
    return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0]) &&
           MatchesGlob(pattern.substr(1), name.substr(1));
}

bool MatchesAny(std::string_view patterns, std::string_view name) {
    const std::size_t colon = patterns.find(':');
    return MatchesGlob(patterns.substr(0, colon), name) ||
           (colon != patterns.npos && MatchesAny(patterns.substr(colon + 1), name));
}

std::vector<std::string> SelectedTests() {
    const std::string filter = GTEST_FLAG_GET(filter);
    const std::size_t dash = filter.find('-');
    const std::string wanted = dash == 0 ? "*" : filter.substr(0, dash);
    const std::string unwanted = dash == filter.npos ? "" : filter.substr(dash + 1);

    std::vector<std::string> names;
    const testing::UnitTest& all = *testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            std::string name = fmt::format("{}.{}", suite.name(), suite.GetTestInfo(t)->name());
            if (MatchesAny(wanted, name) && !MatchesAny(unwanted, name)) names.push_back(std::move(name));
        }
    }
    return names;
}

int RunHere(const fs::path& folder) {
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    Engine::Files::SetProfileFolder(folder / "quorvane");
    return RUN_ALL_TESTS();
}

pid_t StartTest(const std::string& name, const fs::path& folder) {
    fs::create_directories(folder);
    std::fflush(nullptr);
    if (const pid_t child = ::fork(); child != 0) return child;

    const int output = ::open((folder / "output").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    ::alarm(kTestSeconds);
    GTEST_FLAG_SET(filter, name);
    GTEST_FLAG_SET(repeat, 1);
    const int result = RunHere(folder);
    std::fflush(nullptr);
    ::_exit(result);
}

void PrintFailure(const std::string& name, const fs::path& folder, int status) {
    constexpr std::size_t kMostBytes = 8000;
    std::string output = Engine::Files::ReadText(folder / "output").value_or("");
    if (output.size() > kMostBytes) {
        output = output.substr(0, kMostBytes / 2) + "\n[...]\n" + output.substr(output.size() - kMostBytes / 2);
    }
    fmt::print("{}FAILED {}{}\n\n", output, name,
               WIFSIGNALED(status) ? fmt::format(" ({})", ::strsignal(WTERMSIG(status))) : "");
}

int RunForked(const fs::path& root) {
    const std::vector<std::string> selected = SelectedTests();
    std::vector<std::string> names;
    for (int round = 0; round < std::max(1, GTEST_FLAG_GET(repeat)); ++round) {
        names.insert(names.end(), selected.begin(), selected.end());
    }
    const std::size_t parallel = std::max(1u, std::thread::hardware_concurrency() / 2);
    std::map<pid_t, std::size_t> running;
    std::size_t failed = 0;
    for (std::size_t next = 0; next < names.size() || !running.empty();) {
        if (next < names.size() && running.size() < parallel) {
            running[StartTest(names[next], root / std::to_string(next))] = next;
            ++next;
            continue;
        }
        int status = 0;
        const auto ended = running.extract(::wait(&status));
        if (ended.empty()) return EXIT_FAILURE;
        const fs::path folder = root / std::to_string(ended.mapped());
        if (status != 0) {
            ++failed;
            PrintFailure(names[ended.mapped()], folder, status);
        }
        Engine::Files::Delete(folder);
    }
    fmt::print("{} passed, {} failed\n", names.size() - failed, failed);
    return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Each test has a profile of its own: the driver's programs are kept where the driver keeps them by itself, as
    // between two starts of the app, rather than built anew in every test.
    Engine::Window::KeepDriversProgramsIn(Engine::Files::UserCacheFolder());
    testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetConsoleQuiet(true);

    std::string root = fs::temp_directory_path() / "quorvane-test-XXXXXX";
    if (!::mkdtemp(root.data())) return EXIT_FAILURE;
    const bool inProcess = GTEST_FLAG_GET(list_tests) || (argc > 1 && std::string_view(argv[1]) == "--in-process");
    const int result = inProcess ? RunHere(root) : RunForked(root);
    Engine::Files::Delete(root);
    return result;
}
