#include "engine/base/thread_pool.h"

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/sanitizers.h"

namespace Engine {
namespace {

constexpr int kMostWorkers = 4;

/// What each thread's heap keeps freed at its top; 0 while the allocator decides.
std::atomic<std::size_t> keptFreed = 0;

/// Gives back the pages that the calling thread's heap holds free at its top, which the heaps' trims leave alone in
/// every heap but the first thread's. The threshold is lowered only for as long as that takes, by one worker at a time,
/// so that none sets it back while another gives back its own.
void GiveBackThisThreadsFreedTop() {
#if defined(__GLIBC__) && !defined(HEAP_IS_THE_SANITIZERS)
    // The allocator looks at its heap's top, and gives back what lies free there beyond its threshold, as a block of
    // this size or more goes back to it; smaller than the blocks that it maps one by one, it comes from the heap.
    constexpr std::size_t kTrimmingBlock = std::size_t{96} << 10;
    const std::size_t kept = keptFreed.load();
    if (kept == 0 || IsMainThread()) return;
    static Immortal<std::mutex> giving;
    const std::scoped_lock lock(*giving);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kTrimmingBlock));
    void* volatile block = std::malloc(kTrimmingBlock);
    std::free(block);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kept));
#endif
}

/// Workers are started as the jobs need them and live as long as the process.
class Pool {
public:
    void Queue(std::function<void()> job) {
        const std::scoped_lock lock(mutex_);
        jobs_.push_back(std::move(job));
        if (++unfinished_ > workers_) AddWorker();
        changed_.notify_all();
    }

    void StartWorkers() {
        const std::scoped_lock lock(mutex_);
        while (workers_ < kMostWorkers) AddWorker();
    }

    int SpareWorkers() {
        const std::scoped_lock lock(mutex_);
        return std::max(kMostWorkers - unfinished_, 0);
    }

    void WaitUntilIdle() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return unfinished_ == 0; });
    }

private:
    void AddWorker() {
        if (workers_ == kMostWorkers) return;
        ++workers_;
        std::thread([this] { Work(); }).detach();
    }

    [[noreturn]] void Work() {
        GrowThisThreadsHeap();
        for (std::unique_lock lock(mutex_);;) {
            changed_.wait(lock, [this] { return !jobs_.empty(); });
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            Guard("a worker thread", std::exchange(job, nullptr));
            lock.lock();
            if (jobs_.empty()) {
                lock.unlock();
                GiveBackThisThreadsFreedTop();
                lock.lock();
            }
            --unfinished_;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    int workers_ = 0;
    int unfinished_ = 0;
};

Pool& ThePool() {
    static Immortal<Pool> pool;
    return *pool;
}

}  // namespace

void ThreadPool::Queue(std::function<void()> job) { ThePool().Queue(std::move(job)); }
void ThreadPool::WaitUntilIdle() { ThePool().WaitUntilIdle(); }
void ThreadPool::StartWorkers() { ThePool().StartWorkers(); }
int ThreadPool::SpareWorkers() { return ThePool().SpareWorkers(); }

void KeepFreedMemoryUpTo(std::size_t bytes) {
#ifdef __GLIBC__
    keptFreed = bytes;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes));
#else
    (void)bytes;
#endif
}

void MapBlocksFrom(std::size_t bytes) {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));
#else
    (void)bytes;
#endif
}

void GiveBackFreedMemory() {
#if defined(__GLIBC__) && !defined(HEAP_IS_THE_SANITIZERS)
    malloc_trim(0);
#endif
}

void GrowThisThreadsHeap() {
#ifdef __GLIBC__
    // Each block comes from the heap, being smaller than those that the allocator maps one by one.
    constexpr std::size_t kBlock = std::size_t{96} << 10;
    std::array<void*, 160> blocks{};
    for (void*& block : blocks) block = std::malloc(kBlock);
    for (void* block : blocks) std::free(block);
#endif
}

bool IsMainThread() {
    thread_local const bool first = ::gettid() == ::getpid();
    return first;
}

}  // namespace Engine
