// A profile that is damaged, full or cannot be written, or whose saving was cut short: the app starts and plays all the
// same, and its log says what it did. Each run is `drive` on the same profile, in a process of its own, except where
// the app itself is killed while it saves.

#include <gmock/gmock.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <random>
#include <thread>

#include "app/core/flow/game_flow.h"
#include "app/core/flow/progress_file.h"
#include "engine/assets/preferences.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "toolkit/storage/prefs/local_prefs.h"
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
        // The records are only written, and the graphics driver checks its own cache.
        const fs::path folder = fs::relative(entry.path(), Played()).begin()->string();
        if (entry.is_regular_file() && folder != "records" && folder != "cache") files.push_back(entry.path());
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
        if (setAside || replaced) {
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
    // The records of what would have been sent away, which the log itself goes to, are named too.
    const auto namesTheRecords = [](const fs::path& profile) {
        return testing::AllOf(
            testing::HasSubstr("Could not write " + (profile / "records/analytics.jsonl").string() + ": "),
            testing::HasSubstr("Could not write " + (profile / "records/crashes.jsonl").string() + ": "));
    };
    EXPECT_THAT(fullOutput, namesTheRecords(full));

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
    EXPECT_THAT(lockedOutput, namesTheRecords(locked));
}

/// What a saving process has finished, in memory that it shares with the test: the last round of each file whose save
/// has returned.
struct FinishedRounds {
    std::atomic<bool> begun;
    std::atomic<int> progress, preferences, sharedPreferences;
};

constexpr std::string_view kRoundKey = "test.round";

/// The progress of the main path and the two preference files as the app saves them, in one round after another until
/// the process is killed. Each round stores its number in each file.
[[noreturn]] void SaveRoundsUntilKilled(int firstRound, FinishedRounds& finished) {
    try {
        finished.begun = true;
        for (int round = firstRound;; ++round) {
            const Quorvane::ProgressPtr progress = Quorvane::GameFlow::GetGameFlowProgressContainer();
            progress->lastElementPlay = round;
            Quorvane::GameFlow::SaveProgressContainer(progress);
            // The progress is written on the writer thread; the round is finished once it is on disk.
            Engine::Files::Flush();
            finished.progress = round;
            Engine::Preferences::SetInt(kRoundKey, round);
            if (Engine::Preferences::Save()) finished.preferences = round;
            ToolKit::LocalPrefs::SetInt(kRoundKey, round);
            if (ToolKit::LocalPrefs::Save()) finished.sharedPreferences = round;
        }
    } catch (...) {
        ::_exit(1);
    }
}

/// The round of each file as the app's own readers find it, or -1 where they find none.
struct StoredRounds {
    int progress = -1, preferences = -1, sharedPreferences = -1;
};

StoredRounds ReadRounds(const fs::path& progressFile) {
    StoredRounds stored;
    if (const auto progress = Quorvane::ProgressFile::Read<Quorvane::GameFlowProgressContainer>(progressFile, {})) {
        stored.progress = progress->lastElementPlay;
    }
    if (const auto text = Engine::Files::ReadText(Engine::Files::ProfileFolder() / "preferences.json")) {
        try {
            const Json preferences = Json::Parse(*text);
            if (const Json* round = preferences.Find(kRoundKey)) stored.preferences = round->AsInt();
        } catch (const FormatError& error) {
            ADD_FAILURE() << "the preferences are torn: " << error.what();
        }
    }
    // A new store reads the file as the app does at its start, and sets it aside if it is damaged.
    const ToolKit::LocalStorage shared(ToolKit::LocalPrefs::SaveFileName);
    stored.sharedPreferences = shared.GetInt(kRoundKey, -1);
    return stored;
}

/// Kills a process that saves in rounds at a random moment, within about two of its rounds by the time that its
/// rounds have taken so far: a round takes some milliseconds, more on a busy machine.
class RandomKills {
public:
    explicit RandomKills(unsigned seed) : random_(seed) {}

    /// Runs `save` in a process of its own, waits until `begun` says that it has begun, and kills it. Gives whether
    /// the kill ended it, rather than it ending by itself.
    bool KillWhile(const std::function<void()>& save, const std::function<bool()>& begun) {
        std::fflush(nullptr);
        const pid_t saver = ::fork();
        if (saver == 0) {
            save();
            ::_exit(1);
        }
        for (int wait = 0; !begun() && wait < 100'000; ++wait) std::this_thread::yield();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(
            Clock::duration(std::uniform_int_distribution<Clock::rep>(0, spell_.count())(random_)));
        ::kill(saver, SIGKILL);
        int status = 0;
        ::waitpid(saver, &status, 0);
        saving_ += Clock::now() - start;
        return WIFSIGNALED(status);
    }

    /// Counts the rounds that the last process made, by which the next kill is timed.
    void Count(int rounds) {
        rounds_ += rounds;
        // Until a round has ended none has been timed: the disk is slower than the first guess, so wait longer.
        spell_ =
            std::min<Clock::duration>(rounds_ > 0 ? 2 * saving_ / rounds_ : 2 * spell_, std::chrono::milliseconds(200));
    }

private:
    using Clock = std::chrono::steady_clock;
    std::mt19937 random_;
    Clock::duration saving_{}, spell_ = std::chrono::milliseconds(8);
    int rounds_ = 0;
};

TEST_F(ProfilePlayTest, KillingTheAppAtAnyMomentOfSavingTheProgressOrThePreferencesLosesAtMostTheSaveUnderWay) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    const fs::path progressFile = Quorvane::GameFlow::GetDefaultGameFlowProgress().PathLoadFile();
    auto* finished = static_cast<FinishedRounds*>(
        ::mmap(nullptr, sizeof(FinishedRounds), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(finished, MAP_FAILED);

    RandomKills kills(11);
    StoredRounds seen = ReadRounds(progressFile);
    int cutShort = 0;
    for (int kill = 0; kill < 200; ++kill) {
        SCOPED_TRACE(fmt::format("kill {}", kill));
        const int first = std::max({seen.progress, seen.preferences, seen.sharedPreferences, 0}) + 1;
        new (finished) FinishedRounds{false, first - 1, first - 1, first - 1};
        ASSERT_TRUE(
            kills.KillWhile([&] { SaveRoundsUntilKilled(first, *finished); }, [&] { return finished->begun.load(); }))
            << "the saving process ended by itself";
        kills.Count(finished->progress - (first - 1));

        const StoredRounds stored = ReadRounds(progressFile);
        const auto check = [&](const char* file, int now, int before, int done) {
            // The file holds the last round that this process finished, or else what it held before; or the round
            // under way, if the kill came between its rename and the count.
            const int kept = done < first ? before : done;
            EXPECT_TRUE(now == kept || now == done + 1)
                << file << " holds " << now << " where " << kept << " was saved";
            EXPECT_GE(now, before) << file << ": an older save came back";
            cutShort += now == done + 1;
        };
        check("progress", stored.progress, seen.progress, finished->progress);
        check("preferences", stored.preferences, seen.preferences, finished->preferences);
        check("shared preferences", stored.sharedPreferences, seen.sharedPreferences, finished->sharedPreferences);
        seen = stored;
        if (HasFailure()) break;
    }
    ::munmap(finished, sizeof(FinishedRounds));
    for (const auto& entry : fs::recursive_directory_iterator(Engine::Files::ProfileFolder())) {
        EXPECT_FALSE(entry.path().string().ends_with(".damaged")) << entry.path();
    }
    EXPECT_GT(seen.progress, 50) << "the kills should have fallen among many saves";
    // How many kills fell between a file's rename and the count of it, and how many rounds were saved.
    RecordProperty("cutShort", cutShort);
    RecordProperty("rounds", seen.progress);
}

/// What a process that saves as frames do has handed to the writer thread, in memory that it shares with the test:
/// for each file, the round that it is handing over and the last round whose hand-over has returned.
struct HandedRounds {
    std::atomic<bool> begun;
    struct File {
        std::atomic<int> handing, handed;
    } progress, preferences, sharedPreferences;
};

/// The progress of the main path and the two preference files saved in the background, as the app does during a
/// frame, one round a frame until the process is killed. Each round stores its number in each file.
[[noreturn]] void SaveRoundsInTheBackgroundUntilKilled(int firstRound, HandedRounds& rounds) {
    try {
        const auto hand = [](HandedRounds::File& file, int round, const auto& save) {
            file.handing = round;
            save();
            file.handed = round;
        };
        rounds.begun = true;
        for (int round = firstRound;; ++round) {
            hand(rounds.progress, round, [round] {
                const Quorvane::ProgressPtr progress = Quorvane::GameFlow::GetGameFlowProgressContainer();
                progress->lastElementPlay = round;
                Quorvane::GameFlow::SaveProgressContainer(progress);
            });
            hand(rounds.preferences, round, [round] {
                Engine::Preferences::SetInt(kRoundKey, round);
                Engine::Preferences::SaveInBackground();
            });
            hand(rounds.sharedPreferences, round, [round] {
                ToolKit::LocalPrefs::SetInt(kRoundKey, round);
                ToolKit::LocalPrefs::SaveInBackground();
            });
            // The next frame's step begins by delivering what the writer thread has ended.
            Engine::Files::DeliverSaves();
        }
    } catch (...) {
        ::_exit(1);
    }
}

TEST_F(ProfilePlayTest, KillingTheAppWhileItSavesInTheBackgroundLosesAtMostTheSaveUnderWayOfEachFile) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Engine::Files::Flush();
    const fs::path progressFile = Quorvane::GameFlow::GetDefaultGameFlowProgress().PathLoadFile();
    auto* rounds = static_cast<HandedRounds*>(
        ::mmap(nullptr, sizeof(HandedRounds), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(rounds, MAP_FAILED);

    RandomKills kills(23);
    StoredRounds seen = ReadRounds(progressFile);
    int behind = 0;
    for (int kill = 0; kill < 200; ++kill) {
        SCOPED_TRACE(fmt::format("kill {}", kill));
        const int first = std::max({seen.progress, seen.preferences, seen.sharedPreferences, 0}) + 1;
        new (rounds) HandedRounds{false, {first - 1, first - 1}, {first - 1, first - 1}, {first - 1, first - 1}};
        ASSERT_TRUE(kills.KillWhile([&] { SaveRoundsInTheBackgroundUntilKilled(first, *rounds); },
                                    [&] { return rounds->begun.load(); }))
            << "the saving process ended by itself";
        kills.Count(rounds->progress.handed - (first - 1));

        const StoredRounds stored = ReadRounds(progressFile);
        const auto check = [&](const char* file, int now, int before, const HandedRounds::File& handed) {
            // Whole, and no newer than what was being handed over. Of what was handed over, at most the save under
            // way is lost: a newer save of a file is handed over once the one before it has ended.
            const int kept = handed.handed - 1 >= first ? handed.handed - 1 : before;
            EXPECT_LE(now, handed.handing) << file << " holds a round that was never saved";
            EXPECT_GE(now, std::max(before, kept))
                << file << " holds " << now << " where " << handed.handed << " was handed over";
            behind += now < handed.handed;
        };
        check("progress", stored.progress, seen.progress, rounds->progress);
        check("preferences", stored.preferences, seen.preferences, rounds->preferences);
        check("shared preferences", stored.sharedPreferences, seen.sharedPreferences, rounds->sharedPreferences);
        seen = stored;
        if (HasFailure()) break;
    }
    ::munmap(rounds, sizeof(HandedRounds));
    for (const auto& entry : fs::recursive_directory_iterator(Engine::Files::ProfileFolder())) {
        EXPECT_FALSE(entry.path().string().ends_with(".damaged")) << entry.path();
    }
    EXPECT_GT(seen.progress, 50) << "the kills should have fallen among many saves";
    // The profile as the kills left it starts the app, which plays on it.
    const std::string output = PlayOn(Engine::Files::ProfileFolder());
    EXPECT_TRUE(PlayedWell(output)) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
    EXPECT_THAT(output, testing::Not(testing::HasSubstr("damaged")));
    // How many files a kill found one save behind what was handed over, and how many rounds were saved.
    RecordProperty("behind", behind);
    RecordProperty("rounds", seen.progress);
}

}  // namespace
}  // namespace Zelk
