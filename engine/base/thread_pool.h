#pragma once

#include <functional>

namespace Engine {

/// Worker threads for jobs that touch nothing of a scene. A job co-owns its data through `std::shared_ptr`.
namespace ThreadPool {

/// An exception that leaves the job is logged and counted.
void Queue(std::function<void()> job);
/// Blocks until every job queued so far has ended.
void WaitUntilIdle();
/// Makes all the workers now rather than as jobs need them, for a time when making a thread would wait, as it does
/// while another thread loads a library.
void StartWorkers();

}  // namespace ThreadPool

/// The allocator gives each thread but the first a heap of its own, which it grows as allocations need, often by a page
/// at a time and with a call to the system each time: a worker reading the first scene's assets, and the thread that
/// loads the graphics driver, each grew theirs two to three thousand times as the app started. This grows the calling
/// thread's heap once by 15 MB, about what such a thread takes; freed again, the heap gives its pages back and keeps
/// its room.
void GrowThisThreadsHeap();

/// Whether the caller is on the thread that runs the frames.
bool IsMainThread();

}  // namespace Engine
