/*
 * Runs a frame as a fixed sequence in which registered stages alternate with behaviour hooks,
 * routines and deferred destruction. The stages, the fixed-step time and the application's flags
 * share one state object, made on first use. Quit leaves just a flag there for the main loop to
 * read, while Shutdown does the ending itself.
 */
#include "engine/scene/frame.h"

#include "engine/base/files.h"
#include "engine/base/immortal.h"
#include "engine/scene/routines.h"
#include "engine/scene/scene_loading.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

constexpr std::size_t kPhaseCount = static_cast<std::size_t>(Phase::End) + 1;
constexpr float kSmoothing = 0.2f;  // the share of a step in the smoothed frame time
constexpr int kStepsPerSecond = 60;

struct FrameState {
    std::array<std::deque<std::function<void()>>, kPhaseCount> stages;
    double fixedTime = 0;
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
    bool quitting = false;
    int targetFrameRate = kStepsPerSecond;
    Event<bool> pauseChanged;
    Event<> quittingEvent;
};

FrameState& State() {
    static Immortal<FrameState> state;
    return *state;
}

void AdvanceClocks() {
    Detail::Clocks& clocks = Detail::clocks;
    ++clocks.frame;
    clocks.delta = Time::kStep * clocks.scale;
    // Moves a fifth of the way to the new step: from 0.010, a step of 0.020 gives 0.012.
    clocks.smoothDelta += (clocks.delta - clocks.smoothDelta) * kSmoothing;
    // Divided as double, since a float over an int would stay float. At half scale this adds 1/120
    // s.
    clocks.game += static_cast<double>(clocks.scale) / kStepsPerSecond;
    clocks.unscaled += 1.0 / kStepsPerSecond;
}

void RunStages(Phase phase) {
    const auto& stages = State().stages[static_cast<std::size_t>(phase)];
    // A stage may add another to its own phase: the size is read anew, so that one still runs in
    // this pass, and a deque's push_back leaves the running function where it is.
    for (std::size_t index = 0; index < stages.size(); ++index) {
        Guard([phase] { return "the frame's phase " + EnumName(phase); }, stages[index]);
    }
}

void RunFixedSteps() {
    double& fixedTime = State().fixedTime;
    Detail::clocks.inFixedStep = true;
    // Runs no step or several in a frame. With 0.05 s to make up and a delta of 0.02, two steps
    // run and 0.01 s waits for a later frame.
    while (IsDue(Time::NowExact(), fixedTime + Time::FixedDelta())) {
        fixedTime += Time::FixedDelta();
        World::Get().RunFrameHook(&Behaviour::FixedUpdate);
        Routines::Resume(Routines::Moment::FixedStep);
    }
    Detail::clocks.inFixedStep = false;
}

void TellEveryBehaviour(const std::function<void(Behaviour&)>& hook) {
    for (const Ref<Behaviour>& behaviour : FindObjectsOfType<Behaviour>()) {
        // Tested just before the call, as a hook that ran earlier may have destroyed this
        // behaviour.
        if (behaviour) GuardHook(*behaviour, [&] { hook(*behaviour); });
    }
}

}  // namespace

void Frame::AddStage(Phase phase, std::function<void()> stage) {
    State().stages[static_cast<std::size_t>(phase)].push_back(std::move(stage));
}

void Frame::Step() {
    World& world = World::Get();
    RunStages(Phase::Begin);
    Files::DeliverSaves();
    // What the step saves is written once the step has ended, the newest of each file.
    Files::GatherSaves();
    // A destructor does it, so that the saves are handed over even if an exception leaves the
    // step.
    struct HandOver {
        HandOver() = default;
        HandOver(const HandOver&) = delete;
        HandOver& operator=(const HandOver&) = delete;
        ~HandOver() { Files::HandOverSaves(); }
    } const handOver;
    AdvanceClocks();
    RunStages(Phase::Input);
    Scenes::ApplyPendingLoads();
    world.RunStartHooks();
    RunStages(Phase::Pointer);
    RunFixedSteps();
    RunStages(Phase::Physics);
    world.RunFrameHook(&Behaviour::Update);
    RunStages(Phase::Tweens);
    RunStages(Phase::Completions);
    Routines::Resume(Routines::Moment::Frame);
    // Objects made since the first round, by Update or a routine for instance, start here, ahead
    // of their first LateUpdate.
    world.RunStartHooks();
    RunStages(Phase::Animation);
    RunStages(Phase::Particles);
    world.RunFrameHook(&Behaviour::LateUpdate);
    RunStages(Phase::Solvers);
    RunStages(Phase::Layout);
    RunStages(Phase::Render);
    RunStages(Phase::Gui);
    Routines::Resume(Routines::Moment::EndOfFrame);
    world.DestroyDue();
    RunStages(Phase::End);
}

void Application::SetPaused(bool paused) {
    // The new value is stored before any hook runs, so a hook that asks IsPaused already gets it.
    if (std::exchange(State().paused, paused) == paused) return;
    TellEveryBehaviour([paused](Behaviour& behaviour) { behaviour.OnApplicationPause(paused); });
    State().pauseChanged.RaiseEach([](const auto& handler) { Guard("the pause event", handler); }, paused);
}

void Application::SetFocused(bool focused) {
    if (std::exchange(State().focused, focused) == focused) return;
    TellEveryBehaviour([focused](Behaviour& behaviour) { behaviour.OnApplicationFocus(focused); });
}

bool Application::IsPaused() { return State().paused; }
bool Application::IsFocused() { return State().focused; }

void Application::Quit() { State().quitRequested = true; }
bool Application::IsQuitRequested() { return State().quitRequested; }

void Application::Shutdown() {
    // A second call, even from a quit hook, returns at once.
    if (std::exchange(State().quitting, true)) return;
    TellEveryBehaviour(&Behaviour::OnApplicationQuit);
    // Every handler runs, whatever an earlier one throws: each may have something of its own to save or close.
    State().quittingEvent.RaiseEach([](const auto& handler) { Guard("the quitting event", handler); });
    // Comes after the hooks and handlers, which may still need the objects.
    World::Get().DestroyScenes(true);
    Routines::StopAll();
}

bool Application::IsQuitting() { return State().quitting; }

Event<bool>& Application::PauseChanged() { return State().pauseChanged; }
Event<>& Application::Quitting() { return State().quittingEvent; }

int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : kStepsPerSecond;
}

}  // namespace Engine
