/*
 * Tests when and on which thread a job handed to the pool is made, what becomes of a job nobody
 * wants any more, and how freed memory goes back to the system. Promises and futures fix the order
 * of events between threads: one tells the test that a job has begun, another keeps it from
 * ending. The memory tests change settings of the whole process and put them back at their end.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/base/sanitizers.h"
#include "engine/base/thread_pool.h"

namespace Engine {
namespace {

/// Keeps every worker, and the jobs queued after theirs, waiting until released.
struct HeldWorkers {
    HeldWorkers() {
        // Each job takes up one worker, so this holds the pool only while it has no more than
        // eight. The shared future is copied into each job, and a single release wakes them all.
        for (int i = 0; i < 8; ++i) ThreadPool::Queue([released = released] { released.wait(); });
    }
    ~HeldWorkers() { Release(); }
    void Release() {
        // A promise can be fulfilled once and throws the second time, so the flag lets Release be
        // called by hand and again by the destructor.
        if (!done) release.set_value();
        done = true;
        ThreadPool::WaitUntilIdle();
    }
    std::promise<void> release;
    // Made from the promise above, which therefore has to be declared first.
    std::shared_future<void> released = release.get_future().share();
    bool done = false;
};

TEST(ThreadPoolElsewhere, AJobIsMadeOnAWorkerOrByItsTakerWhenNoWorkerHasBegunIt) {
    const auto maker = [] { return std::this_thread::get_id(); };
    ThreadPool::Elsewhere<std::thread::id> idle(maker);
    // Gives a free worker time to finish the job; without it, Take might come first and make the
    // value on this thread.
    ThreadPool::WaitUntilIdle();
    EXPECT_NE(idle.Take(), std::this_thread::get_id()) << "a free worker made it";

    HeldWorkers held;
    // Queued behind jobs that do not end, so no worker can have begun it when Take is called.
    ThreadPool::Elsewhere<std::thread::id> kept(maker);
    EXPECT_EQ(kept.Take(), std::this_thread::get_id()) << "the taker made it rather than wait for a worker";
    EXPECT_FALSE(kept);
}

TEST(ThreadPoolElsewhere, AJobLetGoBeforeAWorkerBeganItIsNeverMade) {
    const auto made = std::make_shared<std::atomic<int>>(0);
    {
        // Declared first and so destroyed last: the jobs below are let go while the workers are
        // still held. In the other order a worker could begin one of them.
        HeldWorkers held;
        ThreadPool::Elsewhere<int> dropped([made] { return ++*made; });
        ThreadPool::Elsewhere<int> destroyed([made] { return ++*made; });
        dropped.Drop();
        EXPECT_FALSE(dropped);
        ThreadPool::Elsewhere<int> replaced([made] { return ++*made; });
        // Assigning over a job lets the old one go, just as Drop and the destructor do.
        replaced = ThreadPool::Elsewhere<int>([] { return 7; });
        EXPECT_EQ(replaced.Take(), 7);
    }
    // Had one of the abandoned jobs stayed in the queue, it would have run and been counted by
    // now.
    ThreadPool::WaitUntilIdle();
    EXPECT_EQ(*made, 0);
}

TEST(ThreadPoolElsewhere, AJobLetGoWhileUnderWayEndsOnItsWorkerWithWhatItOwns) {
    std::promise<void> begun;
    std::promise<void> release;
    auto owned = std::make_shared<std::vector<int>>(1000, 1);
    std::weak_ptr<std::vector<int>> watch = owned;
    {
        ThreadPool::Elsewhere<std::shared_ptr<std::vector<int>>> job(
            [owned = std::move(owned), &begun, released = release.get_future().share()]() mutable {
                begun.set_value();
                released.wait();
                owned->push_back(2);
                return std::move(owned);
            });
        // Leaving the scope earlier could drop the job before a worker began it, which is a
        // different case.
        begun.get_future().wait();
    }
    // The job is still blocked here, so its handle was destroyed without waiting for it; a
    // destructor that waited would never return, as the release comes later.
    EXPECT_FALSE(watch.expired()) << "the worker still owns what it works on";
    release.set_value();
    ThreadPool::WaitUntilIdle();
    EXPECT_TRUE(watch.expired()) << "and lets it go when it ends";
}

TEST(ThreadPoolElsewhere, WhatAJobOwnsHasGoneWhenItsTakerHasTheResult) {
    /// Slow to go, as a large picture is.
    struct Owned {
        std::atomic<bool>& gone;
        explicit Owned(std::atomic<bool>& gone) : gone(gone) {}
        ~Owned() {
            // The delay makes a wrong order visible: if Take returned before the job's captures
            // were destroyed, gone would still be false.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            gone.store(true);
        }
    };
    for (const bool thrown : {false, true}) {
        std::atomic<bool> gone = false;
        std::promise<void> begun;
        ThreadPool::Elsewhere<int> job([owned = std::make_shared<Owned>(gone), &begun, thrown] {
            begun.set_value();
            if (thrown) throw std::runtime_error("no");
            return 7;
        });
        // Makes sure that a worker has the job, since otherwise Take could make it on this thread
        // and the question would not arise.
        begun.get_future().wait();
        if (thrown) {
            EXPECT_THROW(job.Take(), std::runtime_error);
        } else {
            EXPECT_EQ(job.Take(), 7);
        }
        EXPECT_TRUE(gone.load()) << "made on a worker, " << (thrown ? "thrown" : "given");
        // Lets the worker finish with this round before the variables its job refers to go out of
        // scope.
        ThreadPool::WaitUntilIdle();
    }
}

TEST(ThreadPoolElsewhere, WhatAJobThrowsComesOutOfTake) {
    ThreadPool::Elsewhere<int> job([]() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(job.Take(), std::runtime_error);
}

}  // namespace
#if defined(__GLIBC__) && !defined(HEAP_IS_THE_SANITIZERS)
/// In megabytes.
static double Resident() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    // The second number in statm is the resident size in pages.
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

TEST(ThreadPool, AWorkerGivesBackWhatItsJobsFreedAtItsHeapsTopOnceItHasNoJobLeft) {
    // With up to 64 MB allowed to stay, freeing 40 MB would not by itself return it, so a drop has
    // to come from the worker running out of jobs.
    KeepFreedMemoryUpTo(std::size_t{64} << 20);
    ThreadPool::WaitUntilIdle();
    const double before = Resident();
    // 40 MB in blocks too small to be mapped one by one, written, and freed last first, so that they end free at the
    // top of the worker's heap.
    ThreadPool::Queue([] {
        constexpr std::size_t kBlock = std::size_t{96} << 10;
        std::vector<void*> blocks;
        for (std::size_t taken = 0; taken < (std::size_t{40} << 20); taken += kBlock) {
            void* block = std::malloc(kBlock);
            // Memory that is merely allocated is not resident; writing to it makes its pages
            // count.
            std::memset(block, 1, kBlock);
            blocks.push_back(block);
        }
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) std::free(*block);
    });
    ThreadPool::WaitUntilIdle();
    // Leaves room for what else the process may take, yet stays far below the 40 MB that would
    // show if nothing were given back.
    EXPECT_LT(Resident() - before, 8.0);
    KeepFreedMemoryUpTo(std::size_t{128} << 10);
}

/// Written, as a picture is once it is made.
static void* Written(std::size_t bytes) {
    void* block = std::malloc(bytes);
    std::memset(block, 1, bytes);
    return block;
}

/// How many of the whole pages within a block that began at `address` are held in memory: none once they are back with
/// the system.
static std::size_t PagesHeld(std::uintptr_t address, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down, so pages shared with neighbours are left out. With
    // pages of 4096, a block of 10000 bytes at 5000 gives 8192 to 12288, one page. The block must
    // be large enough to hold a page boundary, or the difference below would wrap around.
    const std::uintptr_t first = (address + page - 1) / page * page;
    const std::uintptr_t end = (address + bytes) / page * page;
    std::vector<unsigned char> held((end - first) / page);
    // Pages that are no longer mapped at all are not held either.
    if (::mincore(reinterpret_cast<void*>(first), end - first, held.data()) != 0) return 0;
    // Only the lowest bit tells whether a page is resident; the others have no defined meaning.
    return static_cast<std::size_t>(std::ranges::count_if(held, [](unsigned char state) { return state & 1; }));
}

TEST(ThreadPool, APictureSizedBlockGoesBackToTheSystemAsItIsFreedWhileAFramesSmallerBlocksAreKept) {
    KeepFreedMemoryUpTo(std::size_t{64} << 20);
    // The picture, at 3 MB, lies above this limit and the frame's blocks, at 768 KB, below it, so
    // the two are treated differently when freed.
    MapBlocksFrom(std::size_t{1} << 20);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // A picture, and a block taken after it that stays in use beyond it.
    constexpr std::size_t kPicture = std::size_t{3} << 20;
    void* picture = Written(kPicture);
    void* after = Written(std::size_t{64} << 10);
    // Kept as a number because the pages are looked at after the block is freed, when the pointer
    // itself may no longer be used.
    const auto pictureAt = reinterpret_cast<std::uintptr_t>(picture);
    // Shows that the pages were held at first; otherwise finding none after the free would prove
    // nothing.
    ASSERT_GT(PagesHeld(pictureAt, kPicture), kPicture / page / 2);
    std::free(picture);
    EXPECT_EQ(PagesHeld(pictureAt, kPicture), 0u) << "the picture's pages are back with the system";

    // What a frame takes in smaller blocks stays for the next frame.
    constexpr std::size_t kFrameBlock = std::size_t{768} << 10;
    std::vector<std::uintptr_t> frame;
    for (int block = 0; block < 8; ++block) frame.push_back(reinterpret_cast<std::uintptr_t>(Written(kFrameBlock)));
    for (const std::uintptr_t block : frame) std::free(reinterpret_cast<void*>(block));
    for (const std::uintptr_t block : frame) EXPECT_GT(PagesHeld(block, kFrameBlock), kFrameBlock / page / 2);

    std::free(after);
    // Both settings hold for the whole process, so they are put back for the tests that follow.
    MapBlocksFrom(std::size_t{128} << 10);
    KeepFreedMemoryUpTo(std::size_t{128} << 10);
}
#endif

}  // namespace Engine
