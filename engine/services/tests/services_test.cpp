/*
 * Checks how the app sees itself on the device, what its components hear when it leaves for
 * another app, and how the installation's identifier survives a damaged file. Frames run only when
 * a test steps, so it can look right after a call and again a frame later. Each start of the
 * identifier test runs in a process of its own on a file that the parent has prepared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "engine/base/files.h"
#include "engine/base/log.h"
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
    // Static, so that a test reads it without holding the component; it keeps its lines until a
    // test clears it.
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
    // The app's own identifier serves as one that is surely installed, as the test above shows.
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
        // One frame brings the whole trip, and the way back mirrors the way out: focus goes first
        // and returns last.
        EXPECT_EQ(Listener::heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    }

    Listener::heard.clear();
    EXPECT_FALSE(OtherApps().OpenApp("org.example.absent"));
    Step();
    EXPECT_EQ(Listener::heard, std::vector<std::string>()) << "an app that is not there is never opened";
}

TEST_F(ServicesTest, TheInstallationKeepsItsIdentifierAndSaysSoWhenItMakesADamagedOneAnew) {
    const auto file = Files::ProfileFolder() / "installation-id";
    const std::string kept = "4ff1ed2073a44335a6ea7cecf56b3374";
    // By what the file held before the start: the identifier that the start gives, and whether it warned.
    const std::vector<std::tuple<const char*, std::optional<std::string>, bool>> cases = {
        {"none, at a first start", std::nullopt, false}, {"an identifier", kept, false}, {"nothing, emptied", "", true},
        {"half of one", kept.substr(0, 16), true},       {"noise", "\x93\x01zq", true},
    };
    for (const auto& [what, before, warns] : cases) {
        SCOPED_TRACE(what);
        // The cases share one profile, so the file that the run before wrote has to go first.
        Files::Delete(file);
        // `nullopt` leaves no file at all, while an empty text makes a file without content; only
        // the second should warn.
        if (before) ASSERT_TRUE(Files::Save(file, *before));
        InAnotherRun([&, before = before, warns = warns] {
            std::vector<std::string> warnings;
            // Set inside the child, the handler ends with that process and leaves the parent's
            // logging alone.
            Log::SetHandler([&warnings](LogType type, const std::string& line) {
                if (type == LogType::Warning) warnings.push_back(line);
            });
            const std::string identifier = Device().UniqueIdentifier();
            EXPECT_EQ(identifier.size(), 32u);
            // Only the second case has a whole identifier to keep; the others need just 32
            // characters.
            if (before == kept) EXPECT_EQ(identifier, kept);
            EXPECT_EQ(Files::ReadText(file), identifier) << "what the next start reads";
            EXPECT_EQ(warnings.size(), warns ? 1u : 0u);
            // `EXPECT_EQ` does not stop the test, so the list may still be empty here.
            if (warns && !warnings.empty()) EXPECT_NE(warnings[0].find("installation-id"), std::string::npos);
        });
    }
}

}  // namespace
}  // namespace Engine
