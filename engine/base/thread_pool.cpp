#include "engine/base/thread_pool.h"

#include <unistd.h>

#include <array>
#include <cstdlib>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/base/immortal.h"
#include "engine/base/log.h"

namespace Engine {
namespace {

constexpr int kMostWorkers = 4;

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
