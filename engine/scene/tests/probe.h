/*
 * A behaviour that records its own hooks, and the fixture that the scene tests share. Each hook
 * goes through Note, which writes "name.hook" into the diary and then runs the action stored under
 * that same text. The diary and the actions are static, so entries of all probes fall into one
 * sequence whose order can be checked.
 */
#pragma once

#include <gmock/gmock.h>

#include "engine/testing/engine_test.h"

namespace Engine {

/// Writes each of its hooks into a shared diary as "object.hook", and runs what a test hangs on it.
class Probe : public Behaviour {
public:
    static inline std::vector<std::string> diary;
    static inline std::map<std::string, std::function<void(Probe&)>> actions;

    Ref<Transform> target;
    Ref<Probe> peer;
    int number = 0;
    int undescribed = 0;
    int order = 0;

    // The field undescribed is left out on purpose of the list, so that a test can see what a copy
    // does not take.
    static void Describe(Type<Probe>& type) {
        type.Field("target", &Probe::target)
            .Field("peer", &Probe::peer)
            .Field("number", &Probe::number)
            .Field("order", &Probe::order)
            .Method("Add", &Probe::Add)
            .Method("Count", &Probe::Count)
            .Method("CountSlowly", &Probe::CountSlowly);
    }

    void Add(int amount) { number += amount; }
    void Count() { ++number; }
    Task CountSlowly() {
        for (;;) {
            ++number;
            co_await NextFrame();
        }
    }

    int ExecutionOrder() const override { return order; }

private:
    void Note(const std::string& hook) {
        // This is a copy, since an action may add entries and so move the diary's strings.
        const std::string entry = diary.emplace_back(Name() + "." + hook);
        // Looking first avoids adding an empty function to the map, which would throw when called.
        if (actions.contains(entry)) actions[entry](*this);
    }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnApplicationQuit() override { Note("quit"); }
};

class SceneTest : public EngineTest {
protected:
    SceneTest() { Types::Register<Probe>(); }

    static Ref<Probe> NewProbe(const std::string& name, Ref<Transform> parent = {}) {
        return SceneObject::Create(name, parent)->AddComponent<Probe>();
    }

    /// What has happened since the last call, joined by blanks.
    static std::string Happened() { return fmt::format("{}", fmt::join(std::exchange(Probe::diary, {}), " ")); }
};

}  // namespace Engine
