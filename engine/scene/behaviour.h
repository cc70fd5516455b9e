#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"

namespace Engine {

class Collider;
struct Collision;

/// A component with the app's own logic. It overrides the hooks it needs, here and in `Component`; ARCHITECTURE.md
/// shows when each runs. Every hook is a boundary: an exception is logged and counted, and the frame goes on.
class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }

    /// Starts a routine, whose first step runs inside this call. It ends when the behaviour is destroyed or its object
    /// deactivated, though not when it is only disabled. On an inactive object nothing starts.
    Routine Run(Task routine, std::string_view name = {});
    /// Starts the described method of that name.
    void Run(std::string_view method, const std::any& argument = {});
    /// A routine that waits for game time and then acts.
    Routine RunAfter(float seconds, std::function<void()> action);
    void StopRoutine(const Routine& routine) { routine.Stop(); }
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    /// Calls the described method of that name after a delay in game time, and with an interval above 0 again and
    /// again. Unlike a routine this goes on while the object is inactive.
    void Invoke(std::string_view method, float delay, float interval = 0);
    /// Of that method, or without one of all.
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    /// Hooks of a lower number run first; equal ones run in start order.
    virtual int ExecutionOrder() const { return 0; }

    /// Once, before the first frame hook, and later than the call that added it.
    virtual void Start() {}
    /// The frame hooks below and `OnRenderObject`: a behaviour that leaves one as it is here is not called for it
    /// again, so an override never calls these.
    virtual void FixedUpdate() { unused_ |= FrameHook::FixedUpdate; }
    virtual void Update() { unused_ |= FrameHook::Update; }
    virtual void LateUpdate() { unused_ |= FrameHook::LateUpdate; }
    /// Twice a frame: the layout pass, then the repaint pass.
    virtual void OnGui() { unused_ |= FrameHook::OnGui; }

    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    /// On the object of the nearest collider under the pointer.
    virtual void OnPointerEnter() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerOver() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerUpAsButton() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerExit() {}

    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

    /// On a camera's object.
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    /// On a renderer's object: once for each camera that is about to draw it, and when the first sees or the last
    /// loses it.
    virtual void OnWillRenderObject() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    /// On every behaviour, after each camera has drawn.
    virtual void OnRenderObject() { unused_ |= FrameHook::OnRenderObject; }

    bool HasStarted() const { return startOrder_ != 0; }

private:
    friend class World;
    /// Bits of the hooks that the world runs on every running behaviour.
    struct FrameHook {
        static constexpr std::uint8_t FixedUpdate = 1;
        static constexpr std::uint8_t Update = 2;
        static constexpr std::uint8_t LateUpdate = 4;
        static constexpr std::uint8_t OnGui = 8;
        static constexpr std::uint8_t OnRenderObject = 16;
    };

    std::uint64_t startOrder_ = 0;
    bool awaitingStart_ = false;
    /// The frame hooks whose empty forms have run: the class does not override them.
    std::uint8_t unused_ = 0;
};

/// For engine modules: calls a hook on the behaviours of one active object, each inside a boundary. Pointer and physics
/// hooks also reach disabled behaviours.
void ForEachBehaviour(SceneObject& object, bool includeDisabled, const std::function<void(Behaviour&)>& hook);
/// The same for every started, enabled behaviour, in the order of the frame hooks.
void ForEachRunningBehaviour(void (Behaviour::*hook)());

}  // namespace Engine
