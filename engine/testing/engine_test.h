#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"

namespace Engine {

/// A test with the engine installed, an empty scene and a virtual clock. It fails if an exception is caught at a
/// boundary, unless it says that it expects so.
class EngineTest : public testing::Test {
public:
    static void Step(int frames = 1);
    static void StepSeconds(float seconds);
    /// Steps until the condition holds, for at most so much game time. Gives whether it did.
    [[nodiscard]] static bool StepUntil(const std::function<bool()>& condition, float seconds = 30);

    /// A scene object from its baked JSON: `{"name": "A", "components": [...], "children": [...]}`.
    static Ref<SceneObject> Spawn(std::string_view json);
    /// Provides the scene from its baked JSON, loads it and runs its first frame.
    static void LoadScene(std::string_view name, std::string_view json = R"({"objects": []})");

    /// Runs a part of a test as another run of the app on the same profile, in a process of its own. Call it before
    /// this process has drawn or started a thread.
    static void InAnotherRun(const std::function<void()>& run);

protected:
    EngineTest();
    ~EngineTest() override;

    void ExpectBoundaryErrors(int count) { expectedErrors_ += count; }
    /// Whether a line with that text has been logged.
    bool Logged(std::string_view text) const;
    /// How many lines with that text have been logged.
    int LinesLogged(std::string_view text) const;
    /// How many of them were warnings or errors, the lines shown without `--verbose`.
    int WarningsLogged(std::string_view text) const;

private:
    int expectedErrors_ = 0;
    SubscriptionId subscription_ = 0;
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
    std::vector<std::string> warnings_;
};

}  // namespace Engine
