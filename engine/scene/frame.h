#pragma once

#include <functional>

#include "engine/base/event.h"

namespace Engine {

/// The places in a frame where the other engine modules do their work, in the order in which they come.
enum class Phase {
    /// The first of every frame: before the results of saves in the background are delivered and the clocks advance.
    Begin,
    /// After the clocks have advanced, before a finished scene load is applied.
    Input,
    /// After the start hooks: pointer callbacks and interface events.
    Pointer,
    /// After the fixed hooks: bodies, then collision and trigger callbacks.
    Physics,
    /// After the per-frame hooks.
    Tweens,
    /// Just before the routines: requests and loads that have ended report it here.
    Completions,
    /// After the second round of start hooks: clip players, animators, timelines.
    Animation,
    Particles,
    /// After the late hooks: bone solvers.
    Solvers,
    /// What must be rebuilt before it is drawn: text and canvases.
    Layout,
    Render,
    /// The two immediate passes. End-of-frame routines follow.
    Gui,
    /// After deferred destruction: sound is handed to the device.
    End,
};

namespace Frame {

/// Stages of one phase run in the order added, each inside a boundary, for the rest of the run.
void AddStage(Phase phase, std::function<void()> stage);

/// Runs one whole frame of 1/60 s.
void Step();

}  // namespace Frame

/// The life of the process, as behaviours see it.
namespace Application {

/// Each calls the hook of the same name on every behaviour, if the value changes.
void SetPaused(bool paused);
void SetFocused(bool focused);
bool IsPaused();
bool IsFocused();

/// Asks the main loop to end after this frame.
void Quit();
bool IsQuitRequested();
/// For the main loop: runs the quit hooks and `Quitting`, then destroys every object.
void Shutdown();
/// True from the start of `Shutdown`.
bool IsQuitting();

Event<bool>& PauseChanged();
Event<>& Quitting();

/// The most frames drawn in a second. Logic always steps 60 times.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

}  // namespace Application
}  // namespace Engine
