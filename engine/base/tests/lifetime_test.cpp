#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "engine/base/error.h"
#include "engine/base/event.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text/strings.h"

namespace Engine {
namespace {

struct Listener : Tracked {
    void Hear(int value) { heard.push_back(value); }
    using Tracked::MarkDestroyed;
    std::vector<int> heard;
};

TEST(Ref, FollowsAHuskButNeverFreedMemory) {
    auto listener = std::make_unique<Listener>();
    const Ref<Listener> ref = listener.get();
    EXPECT_TRUE(ref);

    listener->MarkDestroyed();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_NO_THROW(ref->Hear(1));

    listener.reset();
    Listener successor;  // takes the same slot
    EXPECT_FALSE(ref);
    EXPECT_FALSE(ref == Ref(successor));
    EXPECT_THROW(ref->Hear(2), NullReferenceError);
    EXPECT_THROW(Ref<Listener>()->Hear(3), NullReferenceError);
}

#ifdef __GLIBC__
TEST(Ref, ObjectsMadeAndFreedAmongAScenesBlocksLeaveNothingOfTheirsInTheHeap) {
    const auto inUse = [] {
        const struct mallinfo2 heap = ::mallinfo2();
        return static_cast<double>(heap.uordblks + heap.hblkhd);
    };
    const double before = inUse();
    // A scene makes more objects than have ever been alive at once, each among blocks of its own, and one of them
    // outlives it.
    constexpr int kObjects = 100'000;
    std::unique_ptr<Listener> longLived;
    std::vector<std::unique_ptr<Listener>> objects;
    std::vector<std::unique_ptr<char[]>> blocks;
    objects.reserve(kObjects);
    blocks.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(std::make_unique<Listener>());
        blocks.push_back(std::make_unique<char[]>(1024));
        if (i == kObjects / 2) longLived = std::make_unique<Listener>();
    }
    const Ref<Listener> first = objects.front().get(), last = objects.back().get(), kept = longLived.get();
    EXPECT_TRUE(first);
    EXPECT_TRUE(last);
    objects.clear();
    objects.shrink_to_fit();
    blocks.clear();
    blocks.shrink_to_fit();
    EXPECT_TRUE(first.IsFreed());
    EXPECT_TRUE(last.IsFreed());
    EXPECT_TRUE(kept);
    EXPECT_LT(inUse() - before, 64 << 10) << "the heap holds only the long-lived object";

    // The freed objects' slots serve the next ones; handles to the old still test freed.
    std::vector<std::unique_ptr<Listener>> again;
    for (int i = 0; i < kObjects; ++i) again.push_back(std::make_unique<Listener>());
    EXPECT_TRUE(first.IsFreed());
    EXPECT_TRUE(last.IsFreed());
    EXPECT_TRUE(Ref(*again.back()));
    EXPECT_FALSE(Ref(*again.back()) == first || Ref(*again.back()) == last);
    EXPECT_EQ(kept.Get(), longLived.get());
}
#endif

TEST(Event, WalksASnapshotAndDropsFreedOwners) {
    Event<int> event;
    Listener first, late;
    auto doomed = std::make_unique<Listener>();
    event.Add(&first, [&](int) {
        event.Remove(&first, &Listener::Hear);
        event.Add(&late, &Listener::Hear);
        doomed.reset();
    });
    event.Add(&first, &Listener::Hear);
    event.Add(doomed.get(), [](int) { FAIL() << "its owner is gone"; });

    event(1);
    event(2);
    EXPECT_EQ(first.heard, std::vector{1});
    EXPECT_EQ(late.heard, std::vector{2});
}

TEST(Guard, LogsAndCountsAnErrorWithItsCause) {
    std::string line;
    Log::SetHandler([&](LogType, const std::string& message) { line = message; });
    EXPECT_FALSE(Guard("Hub/Door", [] { throw Error("stuck", std::make_exception_ptr(Error("rust"))); }));
    EXPECT_EQ(line, "stuck ---> rust (in Hub/Door)");
    EXPECT_EQ(BoundaryErrorCount(), 1);
}

TEST(Files, AFailedSaveLeavesTheOldContent) {
    const auto file = Files::ProfileFolder() / "deep/progress.sav";
    ASSERT_TRUE(Files::Save(file, "old"));
    std::filesystem::create_directories(file.string() + ".tmp/in the way");
    EXPECT_FALSE(Files::Save(file, "new"));
    EXPECT_EQ(Files::ReadText(file), "old");

    Files::SetAside(file, "a test");
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_EQ(Files::ReadText(file.string() + ".damaged"), "old");
}

// A file damaged again does not replace the copy of its first damage, and the copies stop at a few.
TEST(Files, AFileDamagedAgainKeepsTheEarlierCopies) {
    const auto file = Files::ProfileFolder() / "stars.sav";
    const std::string aside = file.string() + ".damaged";
    for (int damage = 1; damage <= Files::kMostDamagedCopies + 2; ++damage) {
        ASSERT_TRUE(Files::Save(file, "damage " + std::to_string(damage)));
        Files::SetAside(file, "a test");
        EXPECT_FALSE(Files::Exists(file));
    }
    EXPECT_EQ(Files::ReadText(aside), "damage 1");
    for (int copy = 2; copy < Files::kMostDamagedCopies; ++copy) {
        EXPECT_EQ(Files::ReadText(aside + "." + std::to_string(copy)), "damage " + std::to_string(copy));
    }
    const std::string last = aside + "." + std::to_string(Files::kMostDamagedCopies);
    EXPECT_EQ(Files::ReadText(last), "damage " + std::to_string(Files::kMostDamagedCopies + 2)) << "the newest";
    EXPECT_FALSE(Files::Exists(aside + "." + std::to_string(Files::kMostDamagedCopies + 1)));
}

TEST(Files, ADamagedFilesReasonQuotesItsNoiseAsText) {
    const auto file = Files::ProfileFolder() / "preferences.json";
    ASSERT_TRUE(Files::Save(file, "noise"));
    std::string line;
    Log::SetHandler([&](LogType, const std::string& message) { line = message; });
    Files::SetAside(file, "last read: '\x8f\x01', near \"Ёж\"");
    EXPECT_THAT(line, testing::HasSubstr(R"(last read: '\x8f\x01', near "Ёж")"));
    EXPECT_TRUE(Text::IsValidUtf8(line));
}

TEST(Files, ASaveWhoseFolderCannotBeMadeSaysWhichFolderAndWhy) {
    const auto inTheWay = Files::ProfileFolder() / "taken";
    ASSERT_TRUE(Files::Save(inTheWay, "a file where a folder should be"));
    std::string line;
    Log::SetHandler([&](LogType, const std::string& message) { line = message; });
    EXPECT_FALSE(Files::Save(inTheWay / "deeper/progress.sav", "new"));
    EXPECT_THAT(
        line, testing::HasSubstr("the folder " + (inTheWay / "deeper").string() + " cannot be made (Not a directory)"));
}

TEST(Files, TheLeftoversOfSavesCutShortAreRemovedAndNothingElse) {
    namespace fs = std::filesystem;
    const fs::path profile = Files::ProfileFolder();
    ASSERT_TRUE(Files::Save(profile / "progress.sav", "kept"));
    ASSERT_TRUE(Files::Save(profile / "progress.sav.tmp", "half"));
    ASSERT_TRUE(Files::Save(profile / "en/theme.sav.tmp", "half"));
    fs::create_directories(profile / "folder.tmp");
    const fs::path outside = profile.parent_path() / "outside.tmp";
    ASSERT_TRUE(Files::Save(outside, "not ours"));
    fs::create_symlink(outside, profile / "link.tmp");
    // The driver's and the device's, which may be in the making by another process now, and a save's that is not.
    const fs::path cache = Files::ProfileCacheFolder();
    ASSERT_TRUE(Files::Save(cache / "linked_programs/00ff.4242.tmp", "being written"));
    ASSERT_TRUE(Files::Save(cache / "mesa_shader_cache/ab/cdef.tmp", "the driver's"));
    ASSERT_TRUE(Files::Save(profile / "en/cache/words.sav.tmp", "half"));

    EXPECT_EQ(Files::RemoveLeftovers(), 3);
    EXPECT_EQ(Files::ReadText(profile / "progress.sav"), "kept");
    EXPECT_FALSE(fs::exists(profile / "progress.sav.tmp"));
    EXPECT_FALSE(fs::exists(profile / "en/theme.sav.tmp"));
    EXPECT_FALSE(fs::exists(profile / "en/cache/words.sav.tmp"));
    EXPECT_EQ(Files::ReadText(cache / "linked_programs/00ff.4242.tmp"), "being written");
    EXPECT_EQ(Files::ReadText(cache / "mesa_shader_cache/ab/cdef.tmp"), "the driver's");
    EXPECT_TRUE(fs::is_directory(profile / "folder.tmp"));
    EXPECT_TRUE(fs::is_symlink(profile / "link.tmp"));
    EXPECT_EQ(Files::ReadText(outside), "not ours");
}

/// What the writer thread reported of each save, by its content.
struct Results {
    std::mutex mutex;
    std::map<std::string, bool> saved;
    std::set<std::thread::id> threads;

    std::function<void(bool)> For(const std::string& content) {
        return [this, content](bool result) {
            const std::scoped_lock lock(mutex);
            saved[content] = result;
            threads.insert(std::this_thread::get_id());
        };
    }
};

/// Reads the pipe until the writer closes it, once it has written all, and closes it.
std::string ReadToTheEnd(int reader) {
    ::fcntl(reader, F_SETFL, 0);
    std::string read;
    char buffer[4096];
    for (ssize_t count; (count = ::read(reader, buffer, sizeof buffer)) != 0;) {
        if (count > 0) {
            read.append(buffer, static_cast<std::size_t>(count));
        } else if (errno != EINTR) {
            ADD_FAILURE() << "the pipe cannot be read: " << std::strerror(errno);
            break;
        }
    }
    ::close(reader);
    return read;
}

TEST(Files, ASaveInTheBackgroundReturnsBeforeTheDiskHasItAndANewerOneOfTheFileWaitsForIt) {
    const auto folder = Files::ProfileFolder() / "slow";
    const auto piped = folder / "first.sav", progress = folder / "progress.sav", stars = folder / "stars.sav";
    std::filesystem::create_directories(folder);
    // A pipe where the temporary file goes is a disk that takes the save only as someone reads it, and that cannot
    // sync: the save fails and says why. The save is more than the pipe holds, so the writer stays in it until read.
    const std::string pipe = piped.string() + ".tmp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string pipedContent(2 * static_cast<std::size_t>(::fcntl(reader, F_GETPIPE_SZ)), 'p');
    std::vector<std::string> lines;
    std::set<std::thread::id> loggers;
    std::mutex linesMutex;
    Log::SetHandler([&](LogType, const std::string& message) {
        const std::scoped_lock lock(linesMutex);
        lines.push_back(message);
        loggers.insert(std::this_thread::get_id());
    });

    Results results;
    Files::SaveInBackground(piped, pipedContent, results.For("piped"));
    Files::SaveInBackground(progress, "second", results.For("second"));
    Files::SaveInBackground(stars, "stars", results.For("stars"));
    // The writer thread has begun the first save once some of it is in the pipe.
    pollfd begun{.fd = reader, .events = POLLIN, .revents = 0};
    ASSERT_EQ(::poll(&begun, 1, 60'000), 1) << "the writer thread wrote nothing into the pipe";
    EXPECT_FALSE(std::filesystem::exists(progress)) << "the writer waits for the pipe";
    // A newer save of a file waits until the one before has ended, so that the file is never two saves behind.
    std::atomic<bool> thirdHanded = false;
    std::thread third([&] {
        Files::SaveInBackground(progress, "third", results.For("third"));
        thirdHanded = true;
    });
    // A read gives what was handed over, as it waits or as it is written, and does not wait for the disk.
    EXPECT_EQ(Files::ReadText(progress), "second");
    EXPECT_TRUE(Files::ReadText(piped) == pipedContent);
    EXPECT_TRUE(Files::Exists(progress));
    // A caller's own save writes at once instead of the one still waiting, and after the one under way.
    EXPECT_TRUE(Files::Save(stars, "own stars"));
    EXPECT_EQ(Files::ReadText(stars), "own stars");
    bool ownSaved = false;
    std::thread own([&] { ownSaved = Files::Save(piped, "own"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(thirdHanded) << "the newer save did not wait for the one before";

    const std::string read = ReadToTheEnd(reader);
    EXPECT_TRUE(read == pipedContent) << "the pipe had " << read.size() << " bytes, ending in \""
                                      << read.substr(read.size() - std::min<std::size_t>(read.size(), 8)) << '"';
    own.join();
    third.join();
    Files::Flush();
    Log::SetHandler({});

    EXPECT_TRUE(ownSaved);
    EXPECT_EQ(Files::ReadText(piped), "own");
    EXPECT_EQ(Files::ReadText(progress), "third");
    EXPECT_EQ(Files::ReadText(stars), "own stars");
    EXPECT_EQ(results.saved, (std::map<std::string, bool>{{"piped", false}, {"second", true}, {"third", true}}));
    EXPECT_THAT(lines, testing::Contains("Could not save " + piped.string() + ": Invalid argument"));
    // The log and the callers are not the writer thread's: they have the results on the thread that flushes.
    const std::set<std::thread::id> here{std::this_thread::get_id()};
    EXPECT_EQ(loggers, here);
    EXPECT_EQ(results.threads, here);
}

TEST(Files, SavesOfAFileGatheredInAStepAreWrittenOnceWithoutWaitingForTheDisk) {
    const auto folder = Files::ProfileFolder() / "gathered";
    const auto piped = folder / "prefs.bytes";
    std::filesystem::create_directories(folder);
    // A pipe where the temporary file goes is a disk that takes the save only as someone reads it.
    const std::string pipe = piped.string() + ".tmp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Log::SetHandler([](LogType, const std::string&) {});

    Results results;
    std::atomic<bool> handed = false;
    Files::GatherSaves();
    std::thread step([&] {
        for (const char* content : {"first", "second", "third"})
            Files::SaveInBackground(piped, content, results.For(content));
        handed = true;
    });
    for (int waited = 0; !handed && waited < 2000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(handed) << "a newer save of a file gathered waited for the disk";
    // Until they are handed over, the writer thread leaves them; a read gives the newest.
    pollfd begun{.fd = reader, .events = POLLIN, .revents = 0};
    EXPECT_EQ(::poll(&begun, 1, 50), 0) << "the writer thread began a save that was still gathered";
    EXPECT_EQ(Files::ReadText(piped), "third");
    Files::HandOverSaves();
    ASSERT_EQ(::poll(&begun, 1, 60'000), 1) << "the writer thread wrote nothing into the pipe";

    const std::string read = ReadToTheEnd(reader);
    step.join();
    Files::Flush();
    Log::SetHandler({});
    // One save, of the newest content, whose result every one of them had: a pipe cannot be synced.
    EXPECT_EQ(read, "third");
    EXPECT_EQ(results.saved, (std::map<std::string, bool>{{"first", false}, {"second", false}, {"third", false}}));

    // Once handed over, a save is written at once again.
    Files::SaveInBackground(folder / "after.sav", "after");
    Files::Flush();
    EXPECT_EQ(Files::ReadText(folder / "after.sav"), "after");
}

// Content handed shared is written as it is, without a copy, and once the saves are flushed the writer holds none of
// it: what the caller still shows from it is all that keeps it.
TEST(Files, ContentHandedSharedIsWrittenAndHeldNoLongerOnceFlushed) {
    const std::filesystem::path folder = Files::ProfileFolder() / "shared";
    for (int round = 0; round < 50; ++round) {
        auto content = std::make_shared<const std::string>(fmt::format("picture {}", round) + std::string(4096, 'x'));
        Files::SaveInBackground(folder / "picture.sav", content);
        EXPECT_TRUE(Files::ReadText(folder / "picture.sav") == *content);
        Files::Flush();
        EXPECT_EQ(content.use_count(), 1) << round;
        EXPECT_TRUE(Files::ReadText(folder / "picture.sav") == *content);
    }
}

/// A process that has saved nothing in the background has no writer thread: here, a child.
TEST(Files, AWriterMadeAheadMakesTheFirstSaveInTheBackgroundMakeNoThread) {
    const auto threads = [] {
        const std::filesystem::directory_iterator tasks("/proc/self/task");
        return std::distance(begin(tasks), end(tasks));
    };
    const std::filesystem::path file = Files::ProfileFolder() / "ahead/first.sav";
    const pid_t saver = ::fork();
    if (saver == 0) {
        const auto before = threads();
        Files::StartWriter();
        const auto started = threads();
        Files::StartWriter();
        Files::SaveInBackground(file, "first");
        Files::Flush();
        const bool asExpected = started == before + 1 && threads() == started && Files::ReadText(file) == "first";
        std::_Exit(asExpected ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int status = -1;
    ::waitpid(saver, &status, 0);
    EXPECT_EQ(status, 0) << "the writer was made once, ahead, and the save was written";
}

TEST(Files, WhatWasSavedInTheBackgroundIsOnDiskWhenTheProcessEnds) {
    const auto content = [](int number) { return std::string(1 << 20, static_cast<char>('a' + number)); };
    const pid_t saver = ::fork();
    if (saver == 0) {
        for (int number = 0; number < 8; ++number) {
            Files::SaveInBackground(Files::ProfileFolder() / fmt::format("ending/{}.sav", number), content(number));
        }
        std::exit(EXIT_SUCCESS);
    }
    int status = -1;
    ::waitpid(saver, &status, 0);
    ASSERT_EQ(status, 0);
    for (int number = 0; number < 8; ++number) {
        EXPECT_EQ(Files::ReadText(Files::ProfileFolder() / fmt::format("ending/{}.sav", number)), content(number))
            << number;
    }
}

TEST(Files, KillingTheProcessAtAnyMomentOfSavingLosesAtMostTheSaveUnderWay) {
    const auto file = Files::ProfileFolder() / "progress.sav";
    // A save of a quarter of a megabyte: one letter throughout, then its number, so that a torn file shows.
    const auto content = [](int number) {
        return std::string(256 * 1024, static_cast<char>('a' + number % 26)) + std::to_string(number);
    };
    std::mt19937 random(7);
    int lastSeen = 0;
    // The kill falls within about two saves, by the time that the saves have taken so far: a synced save takes a
    // millisecond or two, and many more on a busy machine.
    using Clock = std::chrono::steady_clock;
    Clock::duration saving{}, spell = std::chrono::milliseconds(6);
    for (int kill = 0; kill < 200; ++kill) {
        std::fflush(nullptr);
        const Clock::time_point began = Clock::now();
        const pid_t saver = ::fork();
        if (saver == 0) {
            for (int number = lastSeen + 1;; ++number) Files::Save(file, content(number));
        }
        // The first save must have begun, and some have ended, for the moment to be a random one among them.
        std::this_thread::sleep_for(
            Clock::duration(std::uniform_int_distribution<Clock::rep>(spell.count() / 20, spell.count())(random)));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        saving += Clock::now() - began;

        const std::optional<std::string> saved = Files::ReadText(file);
        if (!saved) {
            ASSERT_EQ(lastSeen, 0) << "a saved file vanished";
            // Until a save has ended none has been timed: the disk is slower than the first guess, so wait longer.
            spell = std::min<Clock::duration>(2 * spell, std::chrono::milliseconds(200));
            continue;
        }
        const int number = std::stoi(saved->substr(256 * 1024));
        ASSERT_EQ(*saved, content(number)) << "a torn save after kill " << kill;
        ASSERT_GE(number, lastSeen) << "an older save came back";
        lastSeen = number;
        if (lastSeen > 0) spell = std::min<Clock::duration>(2 * saving / lastSeen, std::chrono::milliseconds(200));
    }
    // A synced save takes milliseconds, so most kills fall in the middle of one.
    EXPECT_GT(lastSeen, 10) << "the kills should have fallen among many saves";
}

}  // namespace
}  // namespace Engine
