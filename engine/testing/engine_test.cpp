/*
 * Sets the engine up for a test and moves its frames on only when the test asks. The constructor
 * subscribes to the log and fills two lists, which the counting methods search under the same
 * lock. The destructor ends the subscription and compares the exceptions caught at boundaries with
 * the number that the test announced.
 */
#include "engine/testing/engine_test.h"

#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/audio_output.h"
#include "engine/base/files.h"
#include "engine/host/install.h"
#include "engine/scene/loader.h"
#include "engine/services/local/records.h"

namespace Engine {

EngineTest::EngineTest() {
    Install();
    SoundHistory::Keep(true);
    subscription_ = Log::MessageReceived().Add(Owner::RunLong(),
                                               [this](const std::string& message, const std::string&, LogType type) {
                                                   const std::scoped_lock lock(logMutex_);
                                                   log_.push_back(message);
                                                   if (type != LogType::Log) warnings_.push_back(message);
                                               });
}

EngineTest::~EngineTest() {
    // The handler holds `this`, so it has to go before the lists do.
    Log::MessageReceived().Remove(subscription_);
    EXPECT_EQ(BoundaryErrorCount(), expectedErrors_) << "exceptions were caught at a boundary; see the log above";
}

void EngineTest::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) Frame::Step();
}

// Rounds to whole frames: with steps of 1/60 second, 1.5 seconds would be 90 frames, even if the
// division gave 89.99.
void EngineTest::StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / Time::kStep))); }

bool EngineTest::StepUntil(const std::function<bool()>& condition, float seconds) {
    // The condition is tested before the first frame and again after each one, ahead of the
    // deadline, so one that comes true on the last frame still counts.
    for (const double end = Time::UnscaledExact() + seconds; !condition(); Frame::Step()) {
        if (Time::UnscaledExact() >= end) return false;
    }
    return true;
}

Ref<SceneObject> EngineTest::Spawn(std::string_view json) {
    const Json object = Json::Parse(json);
    SceneObject& root = *BuildObjects({&object, 1}, Scenes::Active().id, "test object", Resources::Store()).front();
    WakeObjects(std::array{&root});
    return root;
}

void EngineTest::LoadScene(std::string_view name, std::string_view json) {
    Resources::Provide(fmt::format("Scenes/{}.scene", name), json);
    Scenes::Load(name);
    Step();
}

void EngineTest::InAnotherRun(const std::function<void()>& run) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // An exception that ends `run` must not unwind into the parent's test code, which this
        // process has a copy of.
        const bool ended = Guard("another run", run);
        // A run that ends has written what it saved and recorded in the background.
        Files::Flush();
        Services::Records::Flush();
        // `_exit` does not write out buffered output, so the child's failure messages would be
        // lost.
        std::fflush(nullptr);
        ::_exit(ended && !HasFailure() ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    // Failed expectations stay in the child's memory; its exit code alone brings them here.
    EXPECT_EQ(status, 0) << "the other run failed";
}

// Takes no lock itself: `LinesLogged` does, and the mutex is not recursive.
bool EngineTest::Logged(std::string_view text) const { return LinesLogged(text) > 0; }

namespace {

int CountWith(const std::vector<std::string>& lines, std::string_view text) {
    return static_cast<int>(
        std::ranges::count_if(lines, [&](const std::string& line) { return line.find(text) != line.npos; }));
}

}  // namespace

int EngineTest::LinesLogged(std::string_view text) const {
    const std::scoped_lock lock(logMutex_);
    return CountWith(log_, text);
}

int EngineTest::WarningsLogged(std::string_view text) const {
    const std::scoped_lock lock(logMutex_);
    return CountWith(warnings_, text);
}

}  // namespace Engine
