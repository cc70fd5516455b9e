/*
 * Runs routines for callers that have no behaviour of their own on one hidden object, made at
 * first use, and offers delay routines that end in a callback. A delay is only a task, so it makes
 * progress once StartRoutine or a behaviour runs it.
 */
#include "toolkit/engine/scene/routine_helper.h"

#include "toolkit/core/threading/dispatchers.h"

namespace Zelk::ToolKit::RoutineHelper {
namespace {

class VoidBehaviour final : public Behaviour {};

Behaviour& Handler() {
    static Ref<VoidBehaviour> handler;
    if (!handler) {
        const Ref<SceneObject> object = SceneObject::Create("__routineHandler");
        object->hideFlags = HideFlags::HideInHierarchy;
        KeepAcrossSceneLoads(object);
        handler = object->AddComponent<VoidBehaviour>();
    }
    return *handler;
}

}  // namespace

Routine StartRoutine(Owner owner, Task routine) { return RunOwned(Handler(), owner, std::move(routine)); }

void StopRoutine(const Routine& routine) { routine.Stop(); }

Task WaitThenCallback(float time, std::function<void()> callback) {
    co_await Seconds(time);
    if (callback) callback();
}

Task WaitThenCallback(int frame, std::function<void()> callback) {
    // A count of 2 yields twice and then calls back; 0 or a negative count never yields.
    for (int waited = 0; waited < frame; ++waited) co_await NextFrame();
    if (callback) callback();
}

Task WaitEndOfFrameThenCallback(std::function<void()> callback) {
    co_await EndOfFrame();
    if (callback) callback();
}

}  // namespace Zelk::ToolKit::RoutineHelper
