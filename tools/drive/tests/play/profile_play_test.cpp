// A profile that is damaged, full or cannot be written: the app starts and plays all the same, and its log says what
// it did. Each run is `drive` on the same profile, in a process of its own.

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/base/files.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk {
namespace {

namespace fs = std::filesystem;

fs::path Drive() { return fs::read_symlink("/proc/self/exe").parent_path() / "drive"; }

/// Runs a shell command line and gives its standard output and error.
std::string Shell(const std::string& line, int& status) {
    FILE* pipe = ::popen((line + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    status = WEXITSTATUS(::pclose(pipe));
    return output;
}

/// Plays the path's first game on the profile, as a child would, and gives what drive said, log included.
std::string PlayOn(const fs::path& profile, std::string_view prefix = {}) {
    int status = 0;
    std::string output = Shell(fmt::format("{} env SDL_AUDIODRIVER=dummy {} flow --games 1 --profile {} --verbose",
                                           prefix, Drive().string(), profile.string()),
                               status);
    // The app's own log, which goes to the crash reports' breadcrumbs once they have started.
    output += Engine::Files::ReadText(profile / "records/crashes.jsonl").value_or("");
    return output;
}

bool PlayedWell(const std::string& output) { return output.find(R"({"ok":true,)") != std::string::npos; }

class ProfilePlayTest : public PlayTest {
protected:
    /// A profile that two games of the path have filled.
    static const fs::path& Played() {
        static const fs::path profile = [] {
            const fs::path made = Engine::Files::ProfileFolder().parent_path() / "played";
            int status = 0;
            Shell(fmt::format("env SDL_AUDIODRIVER=dummy {} flow --games 2 --profile {}", Drive().string(),
                              made.string()),
                  status);
            return made;
        }();
        return profile;
    }

    static fs::path CopyOf(const fs::path& profile, std::string_view name) {
        const fs::path copy = profile.parent_path() / name;
        fs::remove_all(copy);
        fs::copy(profile, copy, fs::copy_options::recursive);
        fs::remove_all(copy / "records");
        return copy;
    }
};

struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
};

class DamagedProfileTest : public ProfilePlayTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedProfileTest, EachFileDamagedInTurnStillStartsAndPlaysAndTheLogNamesWhatWasSetAside) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(Played())) {
        if (entry.is_regular_file() && entry.path().parent_path().filename() != "records")
            files.push_back(entry.path());
    }
    ASSERT_GE(files.size(), 6u) << "progress, stars, preferences and the installation's id";

    for (const fs::path& original : files) {
        const fs::path relative = fs::relative(original, Played());
        SCOPED_TRACE(relative.string());
        const fs::path profile = CopyOf(Played(), "damaged");
        const std::string before = Engine::Files::ReadText(original).value_or("");
        ASSERT_TRUE(Engine::Files::Save(profile / relative, GetParam().apply(before)));

        const std::string output = PlayOn(profile);
        EXPECT_TRUE(PlayedWell(output)) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
        // Whatever it could not read and put aside or replaced, it says so, naming the file.
        const bool setAside = fs::exists(fs::path(profile / relative) += ".damaged");
        const bool replaced = Engine::Files::ReadText(profile / relative) != GetParam().apply(before);
        if (setAside || (replaced && GetParam().apply(before) != "")) {
            EXPECT_NE(output.find(relative.filename().string()), std::string::npos) << "the log does not name it";
        }
    }
}

std::string Noise(const std::string& text) {
    std::mt19937 random(static_cast<unsigned>(text.size()));
    std::string noise(std::max<std::size_t>(text.size(), 16), '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    return noise;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedProfileTest,
    testing::Values(Damage{"Cut", [](const std::string& text) { return text.substr(0, text.size() / 2); }},
                    Damage{"Emptied", [](const std::string&) { return std::string(); }}, Damage{"Noise", Noise}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(ProfilePlayTest, AFullDiskOrAProfileThatCannotBeWrittenStillPlaysAndTheLogSaysWhy) {
    // A full disk: no file may grow past a hundred bytes, and the signal for it is ignored as a full disk gives none.
    const fs::path full = CopyOf(Played(), "full");
    const std::string fullOutput = PlayOn(full, "trap '' XFSZ; prlimit --fsize=100");
    EXPECT_TRUE(PlayedWell(fullOutput)) << fullOutput;
    EXPECT_THAT(fullOutput, testing::HasSubstr("Could not save"));
    EXPECT_THAT(fullOutput, testing::HasSubstr("File too large"));

    // A profile of someone else's, which this user may only read.
    const fs::path locked = CopyOf(Played(), "locked");
    for (const auto& entry : fs::recursive_directory_iterator(locked)) {
        fs::permissions(entry.path(),
                        fs::perms::others_read | (entry.is_directory() ? fs::perms::others_exec : fs::perms::none),
                        fs::perm_options::add);
    }
    fs::permissions(locked.parent_path(), fs::perms::others_exec, fs::perm_options::add);
    const std::string lockedOutput =
        PlayOn(locked, "env HOME=/tmp setpriv --reuid=nobody --regid=nogroup --clear-groups");
    EXPECT_TRUE(PlayedWell(lockedOutput)) << lockedOutput;
    EXPECT_THAT(lockedOutput, testing::HasSubstr("Permission denied"));
}

}  // namespace
}  // namespace Zelk
