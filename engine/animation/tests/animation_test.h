#pragma once

#include <gmock/gmock.h>

#include "engine/base/math/color.h"
#include "engine/testing/engine_test.h"

namespace Engine {

/// What the hooks under test have been told, in order.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

/// Notes the clip events that reach it, and has fields to key.
class Probe final : public Behaviour {
public:
    float level = 0;
    int count = 0;
    Color tint = Color::White();

    static void Describe(Type<Probe>& type) {
        type.Field("level", &Probe::level).Field("count", &Probe::count).Field("tint", &Probe::tint);
        type.Method("Say", &Probe::Say).Method("SetLevel", &Probe::SetLevel).Method("Vanish", &Probe::Vanish);
    }

private:
    void Say(const std::string& text) { Calls().push_back(text); }
    void SetLevel(float value) { level = value; }
    void Vanish() { DestroyImmediate(sceneObject); }
};

/// A doll with a probe: Doll / Body / {Arm, Hat}. The arm rests at (10, 20, 3).
class AnimationTest : public EngineTest {
protected:
    static constexpr float kNear = 1e-2f;

    Ref<SceneObject> doll = SceneObject::Create("Doll");
    Ref<Transform> body = SceneObject::Create("Body", doll->transform)->transform;
    Ref<Transform> arm = SceneObject::Create("Arm", body)->transform;
    Ref<Transform> hat = SceneObject::Create("Hat", body)->transform;
    Ref<Probe> probe = doll->AddComponent<Probe>();

    AnimationTest() { arm->SetLocalPosition({10, 20, 3}); }

    template <class T>
    static std::shared_ptr<T> Load(const std::string& file, std::string_view json) {
        Resources::Provide(file, json);
        return Resources::Find<T>(file.substr(0, file.rfind('.')));
    }

    /// Each text must fail to load with its message, after the file's name.
    template <class T>
    void ExpectErrors(const std::string& file, std::initializer_list<std::pair<const char*, const char*>> cases) {
        for (const auto& [json, message] : cases) {
            ExpectBoundaryErrors(1);
            EXPECT_FALSE(Load<T>(file, json)) << json;
            EXPECT_TRUE(Logged(file + ": " + message)) << message;
        }
    }

    /// The calls since the last time, joined by blanks.
    static std::string TakeCalls() { return fmt::format("{}", fmt::join(std::exchange(Calls(), {}), " ")); }
    float ArmX() const { return arm->LocalPosition().x; }
};

}  // namespace Engine
