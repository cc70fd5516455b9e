/*
 * Runs a clock for each of a player's clips and blends the enabled ones into one pose. `Advance`
 * moves the clocks and gathers events, poses through the shared `Rig`, and sends the events last.
 * A player that is unseen and has nothing to end or send can be held: it leaves the `PlayerList`,
 * notes its place in the `StepLog`, and replays the missed steps later. While `heldFrom_` is set
 * it owes the log one `Release`. Code that changes the states therefore calls `Unhold` first, and
 * code that reads their clocks calls `CatchUp`.
 */
#include "engine/animation/clip_player.h"

#include "engine/animation/internal/event_queue.h"
#include "engine/animation/internal/player_list.h"
#include "engine/animation/internal/rig.h"
#include "engine/animation/internal/step_log.h"

namespace Engine {
namespace {

constexpr float kSlack = 1e-4f;  // seconds; the rounding of summed steps

}  // namespace

ClipPlayer::ClipPlayer() = default;
ClipPlayer::~ClipPlayer() {
    // The log gets its hold back without a replay, so no events go out from a dying player.
    if (IsHeld()) StepLog::Get().Release();
}

void ClipPlayer::Describe(Type<ClipPlayer>& type) {
    type.Field("clip", &ClipPlayer::clip)
        .Field("clips", &ClipPlayer::listed_)
        .Field("playAutomatically", &ClipPlayer::playAutomatically)
        .Field("wrapMode", &ClipPlayer::wrapMode_)
        .Field("cullingMode", &ClipPlayer::cullingMode);
}

void ClipPlayer::OnAfterRead() {
    // A default clip missing from the list is added ahead of it, so it comes first among the
    // states.
    if (std::ranges::count(listed_, clip) == 0) AddClip(clip);
    for (auto& each : std::exchange(listed_, {})) AddClip(std::move(each));
}

void ClipPlayer::OnCopiedFrom(const Component& original) {
    const auto& from = static_cast<const ClipPlayer&>(original);
    states_.clear();
    // Builds new states from clip and name alone: times, speeds and weights start afresh, and
    // nothing is playing yet.
    for (const auto& state : from.states_) AddClip(state->clip, state->name);
    if (from.rig_) rig_ = std::make_shared<Rig>(*sceneObject, *from.rig_);
}

void ClipPlayer::OnEnabled() {
    PlayerList<ClipPlayer>::Get().Add(this);
    if (playAutomatically && !IsPlaying()) Play();
}

void ClipPlayer::OnDisabled() {
    // Catches up without rejoining the list, which it is about to leave anyway.
    Unhold(false);
    PlayerList<ClipPlayer>::Get().Remove(this);
    // Disabling only the component leaves its states enabled, and they go on from their times when
    // it returns.
    if (Enabled()) Stop();  // so it is the object that went
}

void ClipPlayer::ReleaseAssets() {
    Stop();
    rig_.reset();
}

void ClipPlayer::SetWrapMode(WrapMode mode) {
    // Ahead of the change, so that missed steps are replayed under the old mode.
    Unhold(true);
    wrapMode_ = mode;
    for (const auto& state : states_) state->wrapMode = mode;
}

ClipState* ClipPlayer::Find(std::string_view name) const {
    const auto found = std::ranges::find_if(states_, [&](const auto& state) { return state->name == name; });
    return found == states_.end() ? nullptr : found->get();
}

Ref<ClipState> ClipPlayer::State(std::string_view name) {
    CatchUp();
    return Find(name);
}

std::vector<Ref<ClipState>> ClipPlayer::States() {
    CatchUp();
    std::vector<Ref<ClipState>> states;
    for (const auto& state : states_) states.emplace_back(state.get());
    return states;
}

std::shared_ptr<AnimationClip> ClipPlayer::GetClip(std::string_view name) const {
    const ClipState* state = Find(name);
    return state ? state->clip : nullptr;
}

Ref<ClipState> ClipPlayer::AddClip(std::shared_ptr<AnimationClip> added, std::string_view name) {
    if (!added) return {};
    Unhold(true);
    if (name.empty()) name = added->name;
    ClipState* state = Find(name);
    if (!state) {
        state = states_.emplace_back(std::make_unique<ClipState>()).get();
        state->name = name;
        state->wrapMode = wrapMode_;
    }
    // A state that already had this name keeps its clock, speed, weight and mode; only the clip is
    // exchanged.
    state->clip = std::move(added);
    return state;
}

void ClipPlayer::RemoveClip(std::string_view name) {
    Unhold(true);
    // An unknown name makes `removed` null, which matches no state.
    std::erase_if(states_, [removed = Find(name)](const auto& state) { return state.get() == removed; });
}

bool ClipPlayer::Play(std::string_view name) {
    ClipState* played = Find(name);
    // Leaves before anything is touched, so an unknown name does not stop what is playing.
    if (!played) return false;
    Unhold(true);
    for (const auto& state : states_) {
        if (state.get() != played && state->enabled) Halt(*state);
    }
    played->enabled = true;
    return true;
}

bool ClipPlayer::Play() {
    if (!clip) return false;
    // Searches by clip, not by name, as the default clip may have been added under another one.
    const auto known = std::ranges::find(states_, clip, [](const auto& state) { return state->clip; });
    return Play(known != states_.end() ? (*known)->name : AddClip(clip)->name);
}

void ClipPlayer::Halt(ClipState& state) {
    state.enabled = state.running_ = false;
    state.time = 0;
}

void ClipPlayer::Stop(std::string_view name) {
    Unhold(true);
    if (ClipState* state = Find(name)) Halt(*state);
}

void ClipPlayer::Stop() {
    Unhold(true);
    for (const auto& state : states_) Halt(*state);
}

void ClipPlayer::Rewind(std::string_view name) {
    Unhold(true);
    if (ClipState* state = Find(name)) {
        state->time = 0;
        state->running_ = false;
    }
}

void ClipPlayer::Rewind() {
    for (const auto& state : states_) Rewind(state->name);
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    const ClipState* state = Find(name);
    return state && state->enabled;
}

bool ClipPlayer::IsPlaying() const {
    return std::ranges::any_of(states_, [](const auto& state) { return state->enabled; });
}

WrapMode ClipPlayer::ModeOf(const ClipState& state) const {
    // The first mode that is not `Default` wins, so callers never get `Default` back. The state
    // must have a clip, even if its own mode decides.
    for (const WrapMode mode : {state.wrapMode, wrapMode_, state.clip->wrapMode}) {
        if (mode != WrapMode::Default) return mode;
    }
    return WrapMode::Once;
}

const std::shared_ptr<Rig>& ClipPlayer::GetRig() {
    if (!rig_) rig_ = std::make_shared<Rig>(*sceneObject);
    return rig_;
}

void ClipPlayer::Mix(Rig& rig, const ClipState* only) const {
    rig.BeginPose(Rig::Base::Rest);
    for (const auto& state : states_) {
        if (!state->clip || !(only ? state.get() == only : state->enabled)) continue;
        rig.Mix(*state->clip, WrapTime(state->time, state->Length(), ModeOf(*state)), only ? 1 : state->weight);
    }
    rig.EndLayer(1);
}

void ClipPlayer::Sample() {
    if (!sceneObject) return;
    CatchUp();
    const std::shared_ptr<Rig> rig = GetRig();
    Mix(*rig, nullptr);
    rig->Write();
}

void ClipPlayer::Sample(std::string_view name) {
    CatchUp();
    const ClipState* state = Find(name);
    if (!state || !sceneObject) return;
    const std::shared_ptr<Rig> rig = GetRig();
    Mix(*rig, state);
    rig->Write();
}

bool ClipPlayer::HasEnded(const ClipState& state) const {
    // A state that has not yet moved cannot have ended; otherwise one set to run backwards would
    // be over at time 0.
    if (!state.running_ || state.speed == 0 || ModeOf(state) != WrapMode::Once) return false;
    return state.speed > 0 ? state.time >= state.Length() - kSlack : state.time <= kSlack;
}

void ClipPlayer::AdvanceState(ClipState& state, float seconds, EventQueue& events) const {
    if (!state.running_ && state.speed < 0 && state.time == 0) state.time = state.Length();
    const float step = seconds * state.speed;
    // A step of 0 leaves `running_` alone, so a clip paused from the outset has not started.
    if (step == 0 || std::isnan(step)) return;
    const float from = state.time;
    const bool starting = !std::exchange(state.running_, true);
    state.time += step;
    // `HasEnded` needs `running_`, set just above. At length 1, a step of 0.1 from 0.95 reaches
    // 1.05 and is cut to 1, so the last pose and the events stop exactly at the end.
    if (HasEnded(state)) state.time = state.speed > 0 ? state.Length() : 0;
    events.Gather(state.clip, from, state.time, ModeOf(state), starting);
}

bool ClipPlayer::MoveClocks(float seconds, EventQueue& events) {
    bool anyEnded = false;
    for (const auto& state : states_) {
        // Comes first because `ModeOf` reads the clip of every state that is still enabled.
        if (!state->clip) Halt(*state);
        if (!state->enabled) continue;
        AdvanceState(*state, seconds, events);
        anyEnded |= HasEnded(*state);
    }
    return anyEnded;
}

void ClipPlayer::Pose() {
    // Holding its own share keeps the rig alive to the end of `Write`, even if `rig_` is reset
    // meanwhile.
    const std::shared_ptr<Rig> rig = GetRig();
    Mix(*rig, nullptr);
    for (const auto& state : states_) {
        // Only after mixing, since halting sets the time to 0 and would lose the final pose.
        if (state->enabled && HasEnded(*state)) Halt(*state);
    }
    rig->Write();
}

void ClipPlayer::Advance(float seconds) {
    Unhold(true);
    if (!IsPlaying() || !sceneObject) return;
    const bool culled = cullingMode != CullingMode::AlwaysAnimate && !GetRig()->IsSeen();
    if (culled && cullingMode == CullingMode::Freeze) return;

    EventQueue events;
    const bool anyEnded = MoveClocks(seconds, events);
    // A last pose stays, so it is written even off screen. A player that poses nothing has only moved its clocks,
    // and takes no share of its rig: most unseen ones are so every step.
    if (!culled || anyEnded) Pose();
    if (culled && holdWanted_ && !anyEnded && MayBeLeft()) {
        heldFrom_ = StepLog::Get().Count();
        StepLog::Get().Hold();
        PlayerList<ClipPlayer>::Get().Remove(this);
    }
    // Last, as a receiver may call back into this player and should find its clocks and pose
    // settled.
    events.Send(sceneObject);
}

bool ClipPlayer::MayBeLeft() const {
    return std::ranges::none_of(states_, [this](const auto& state) {
        // A clip that plays once has a last pose to write, and events are due on time. Ping-pong
        // and clamped clips pass, as they never end.
        return state->enabled && (ModeOf(*state) == WrapMode::Once || !state->clip->Events().empty());
    });
}

void ClipPlayer::Hold() { holdWanted_ = true; }

void ClipPlayer::Release() {
    holdWanted_ = false;
    Unhold(true);
}

void ClipPlayer::CatchUp() {
    if (!IsHeld()) return;
    StepLog& log = StepLog::Get();
    EventQueue events;
    // Step by step, not as one sum, so that rounding falls as it would have in the steps
    // themselves.
    log.Replay(heldFrom_, [&](float seconds) {
        if (IsPlaying() && MoveClocks(seconds, events)) Pose();
    });
    // Moved on before the events go out, so that a call back into here does not replay the same
    // steps.
    heldFrom_ = log.Count();
    events.Send(sceneObject);
}

void ClipPlayer::Unhold(bool visited) {
    if (!IsHeld()) return;
    // Must come while `heldFrom_` is still set, or it would return at once and the missed steps
    // would be lost.
    CatchUp();
    heldFrom_ = kNotHeld;
    StepLog::Get().Release();
    if (visited) PlayerList<ClipPlayer>::Get().Add(this);
}

}  // namespace Engine
