#pragma once

#include <functional>

namespace Engine {

/// Worker threads for jobs that touch nothing of a scene. A job co-owns its data through `std::shared_ptr`.
namespace ThreadPool {

/// An exception that leaves the job is logged and counted.
void Queue(std::function<void()> job);
/// Blocks until every job queued so far has ended.
void WaitUntilIdle();

}  // namespace ThreadPool

/// Whether the caller is on the thread that runs the frames.
bool IsMainThread();

}  // namespace Engine
