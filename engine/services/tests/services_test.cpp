#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/services/device.h"
#include "engine/services/other_apps.h"
#include "engine/testing/engine_test.h"

namespace Engine {
namespace {

using namespace Services;

/// Writes down the pause and focus hooks in the order in which they come.
class Listener : public Behaviour {
public:
    static inline std::vector<std::string> heard;

private:
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

using ServicesTest = EngineTest;

TEST_F(ServicesTest, TheAppPassesForAnAndroidOneFromThatStore) {
    const AppIdentity app = Device().App();
    EXPECT_EQ(app.platform, "android");
    EXPECT_EQ(app.store, "google");
    EXPECT_TRUE(OtherApps().IsInstalled(app.identifier));
}

TEST_F(ServicesTest, LeavingForAnotherAppOrALinkPausesAndResumesAfterTheCall) {
    Types::Register<Listener>();
    SceneObject::Create("listener")->AddComponent<Listener>();
    Step();
    const std::string self = Device().App().identifier;
    const std::function<void()> leaves[] = {
        [&] { EXPECT_TRUE(OtherApps().OpenApp(self)); },
        [] { OtherApps().OpenUrl("https://example.org/letters"); },
        [] { OtherApps().Share("a word"); },
    };
    for (const auto& leave : leaves) {
        Listener::heard.clear();
        leave();
        EXPECT_EQ(Listener::heard, std::vector<std::string>()) << "nothing happens inside the call";
        Step();
        EXPECT_EQ(Listener::heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    }

    Listener::heard.clear();
    EXPECT_FALSE(OtherApps().OpenApp("org.example.absent"));
    Step();
    EXPECT_EQ(Listener::heard, std::vector<std::string>()) << "an app that is not there is never opened";
}

}  // namespace
}  // namespace Engine
