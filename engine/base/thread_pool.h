#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace Engine {

/// Worker threads for jobs that touch nothing of a scene. A job co-owns its data through `std::shared_ptr`.
namespace ThreadPool {

/// An exception that leaves the job is logged and counted.
void Queue(std::function<void()> job);
/// Blocks until every job queued so far has ended.
void WaitUntilIdle();
/// How many workers no job keeps now, made or still to be made: a guess, which may be out of date as soon as it is
/// given.
int SpareWorkers();
/// Makes all the workers now rather than as jobs need them, for a time when making a thread would wait, as it does
/// while another thread loads a library.
void StartWorkers();

/// A job queued on the workers whose result one thread takes: made by whichever comes to it first, a worker or the
/// taker, which so never waits for a worker that other jobs keep. The job owns what it reads. Let go untaken, a job no
/// worker has begun is never made, and one under way ends on its worker with nothing waiting for it.
template <class T>
class Elsewhere {
public:
    Elsewhere() = default;
    explicit Elsewhere(std::function<T()> make) : job_(std::make_shared<Job>(std::move(make))) {
        Queue([job = job_] { job->Make(); });
    }
    Elsewhere(Elsewhere&& other) noexcept = default;
    Elsewhere& operator=(Elsewhere&& other) noexcept {
        if (this != &other) {
            Drop();
            job_ = std::move(other.job_);
        }
        return *this;
    }
    ~Elsewhere() { Drop(); }

    /// Whether a job is held, not yet taken.
    explicit operator bool() const { return job_ != nullptr; }

    /// The result, made here if no worker has begun it, or waited for; the job is let go.
    T Take() {
        const std::shared_ptr<Job> job = std::move(job_);
        job->Make();
        return job->made.get_future().get();
    }

    /// Lets the job go untaken.
    void Drop() {
        if (job_) job_->taken.exchange(true);
        job_.reset();
    }

private:
    struct Job {
        explicit Job(std::function<T()> make) : make(std::move(make)) {}
        /// What the job owns goes before its result is given: the taker, once it has the result, finds its memory
        /// free, not held a little longer by a worker.
        void Make() {
            if (taken.exchange(true)) return;
            std::function<T()> run = std::exchange(make, nullptr);
            try {
                T result = run();
                run = nullptr;
                made.set_value(std::move(result));
            } catch (...) {
                run = nullptr;
                made.set_exception(std::current_exception());
            }
        }
        std::function<T()> make;
        std::atomic<bool> taken = false;
        std::promise<T> made;
    };
    std::shared_ptr<Job> job_;
};

}  // namespace ThreadPool

/// The allocator gives each thread but the first a heap of its own, which it grows as allocations need, often by a page
/// at a time and with a call to the system each time: a worker reading the first scene's assets, and the thread that
/// loads the graphics driver, each grew theirs two to three thousand times as the app started. This grows the calling
/// thread's heap once by 15 MB, about what such a thread takes; freed again, the heap gives its pages back and keeps
/// its room.
void GrowThisThreadsHeap();

/// Has the allocator keep up to `bytes` freed at the top of each thread's heap rather than give them back, as it keeps
/// the software renderer's memory from frame to frame. A heap's trim gives back free pages within every heap but at the
/// top only of the first thread's, so what a worker's jobs freed there would stay for the rest of the run: each worker,
/// once it finds no job left, gives back what its own heap holds free at its top.
void KeepFreedMemoryUpTo(std::size_t bytes);

/// Has the allocator map each block of `bytes` or more on its own, and hand it back to the system whole as it is freed,
/// rather than take it from a heap. A heap reuses a freed block only for one that fits in it, so blocks of a few
/// megabytes that come and go in sizes that grow, as pictures do, leave it ever more room that it keeps and cannot
/// hand out. Each such block is then faulted in anew as it is first written.
void MapBlocksFrom(std::size_t bytes);

/// Hands back to the system the pages that the heaps hold free, wherever they lie in them: by itself the allocator
/// gives back only what lies free at a heap's top, beyond what it is told to keep there. For the moments when much has
/// just been let go of, or when much is about to be taken: a walk of every heap, a millisecond or two.
void GiveBackFreedMemory();

/// Whether the caller is on the thread that runs the frames.
bool IsMainThread();

}  // namespace Engine
