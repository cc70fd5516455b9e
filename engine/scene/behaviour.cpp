/*
 * Runs a behaviour's logic over time and by method name. Routines and delayed calls are both tasks
 * handed to Routines with the behaviour as their owner; their kind tells them apart, so stopping
 * one kind leaves the other running. The last two functions let engine modules call hooks on many
 * behaviours.
 */
#include "engine/scene/behaviour.h"

#include "engine/scene/routines.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

void CallByName(const Behaviour& behaviour, std::string_view name, const std::any& argument = {}) {
    const Described self = behaviour.Description();
    const MethodInfo* method = self.type->FindMethod(name);
    if (!method) throw ArgumentError(fmt::format("{} has no method \"{}\"", self.type->name, name));
    method->Invoke(self.object, argument);
}

Task ActAfter(float seconds, std::function<void()> action) {
    co_await Seconds(seconds);
    action();
}

Task CallRepeatedly(Behaviour& behaviour, std::string method, float delay, float interval) {
    // Due times add up from the first, so a late frame does not shift later calls: with an
    // interval of 0.5, a call due at 11 but made at 11.2 is followed by a wait of 0.3. The name is
    // looked up at each call, so an unknown one shows only here, not in Invoke.
    for (double due = Time::NowExact() + delay;; due += interval) {
        co_await Seconds(due - Time::NowExact());
        GuardHook(behaviour, [&] { CallByName(behaviour, method); });
        if (interval <= 0) break;
    }
}

}  // namespace

Routine Behaviour::Run(Task routine, std::string_view name) {
    if (World::CanHostRoutines(*this)) return Routines::Start(std::move(routine), *this, Routines::Kind::Routine, name);
    Log::Info(fmt::format("A routine was not started on {}, which is inactive", Path()));
    return {};
}

void Behaviour::Run(std::string_view method, const std::any& argument) { CallByName(*this, method, argument); }

Routine Behaviour::RunAfter(float seconds, std::function<void()> action) {
    return Run(ActAfter(seconds, std::move(action)));
}

void Behaviour::StopRoutine(std::string_view name) {
    // StopOn takes an empty name to mean all, so without this test an empty name would stop every
    // routine.
    if (!name.empty()) Routines::StopOn(*this, Routines::Kind::Routine, name);
}

void Behaviour::StopAllRoutines() { Routines::StopOn(*this, Routines::Kind::Routine); }

void Behaviour::Invoke(std::string_view method, float delay, float interval) {
    if (IsDestroyed()) return;
    Routines::Start(CallRepeatedly(*this, std::string(method), delay, interval), *this, Routines::Kind::DelayedCall,
                    method);
}

void Behaviour::CancelInvoke(std::string_view method) { Routines::StopOn(*this, Routines::Kind::DelayedCall, method); }

bool Behaviour::IsInvoking(std::string_view method) const {
    return Routines::IsRunningOn(*this, Routines::Kind::DelayedCall, method);
}

void ForEachBehaviour(SceneObject& object, bool includeDisabled, const std::function<void(Behaviour&)>& hook) {
    const auto& components = object.ComponentList();
    // A hook may change the live list, hence an index and a fresh size each round. One that
    // deactivates the object ends the loop.
    for (std::size_t index = 0; index < components.size() && object.ActiveInHierarchy();) {
        Behaviour* behaviour = World::AsBehaviour(*components[index]);
        if (behaviour && (includeDisabled || behaviour->IsActiveAndEnabled())) {
            GuardHook(*behaviour, [&] { hook(*behaviour); });
        }
        // One that destroyed itself has made room for the next.
        if (!behaviour || !behaviour->IsDestroyed()) ++index;
    }
}

void ForEachRunningBehaviour(void (Behaviour::*hook)()) { World::Get().RunFrameHook(hook); }

}  // namespace Engine
