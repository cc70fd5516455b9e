/*
 * Tests when routines resume, what ends them and how results and errors travel. Small coroutines
 * write a frame number, an answer or a flag through a pointer, and the test reads it after
 * stepping a known number of frames. The expected numbers rest on 60 frames a second. Routines run
 * on a probe, on an owner that lasts, or by hand through SteppedRoutine.
 */
#include "engine/scene/tests/probe.h"

namespace Engine {
namespace {

using Routines = SceneTest;

// The waits are taken by value because the coroutine goes on after the caller's expression has
// ended. With no waits it writes the frame at once.
Task NoteFrameAfter(std::vector<Wait> waits, int* frame) {
    for (Wait& wait : waits) co_await wait;
    *frame = Time::FrameCount();
}

TaskOf<int> Answer(bool fail, float seconds = 0) {
    co_await Seconds(seconds);
    if (fail) throw Error("no answer");
    co_return 42;
}

Task Ask(bool fail, float seconds, int* result) { *result = co_await Answer(fail, seconds); }

Task Join(Routine other, bool* done) {
    co_await other;
    *done = true;
}

TEST_F(Routines, EachWaitEndsInItsFrame) {
    // At 60 frames a second 0.5 s ends in frame 30, and twice 0.1 s in frame 6 + 6 = 12. A wait of
    // zero seconds still takes one frame.
    const std::pair<std::vector<Wait>, int> cases[] = {
        {{NextFrame()}, 1},
        {{Seconds(0)}, 1},
        {{Seconds(0.5f)}, 30},
        {{Seconds(0.1f), Seconds(0.1f)}, 12},
        {{EndOfFrame(), EndOfFrame(), EndOfFrame()}, 3},
        {{FixedStep(), FixedStep(), FixedStep(), FixedStep(), FixedStep()}, 6},
        {{Until([] { return Time::FrameCount() >= 7; })}, 7},
    };
    const Ref<Probe> host = NewProbe("a");
    int frames[std::size(cases)] = {};
    for (std::size_t index = 0; index < std::size(cases); ++index)
        host->Run(NoteFrameAfter(cases[index].first, &frames[index]));
    Step(40);
    for (std::size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(frames[index], cases[index].second) << index;
}

TEST_F(Routines, OnlyRealTimePassesAtScaleZero) {
    int game = 0, real = 0;
    Time::SetScale(0);
    Tasks::Start(Owner::RunLong(), NoteFrameAfter({Seconds(0.1f)}, &game));
    Tasks::Start(Owner::RunLong(), NoteFrameAfter({RealSeconds(0.1f)}, &real));
    Step(20);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 6);
}

TEST_F(Routines, EndWithTheObjectButNotWithTheSwitchOfTheBehaviour) {
    const Ref<Probe> host = NewProbe("a");
    int frame = -1;
    // A routine without waits finishes inside Run, so there is nothing left to hold and the handle
    // is empty.
    EXPECT_TRUE(host->Run(NoteFrameAfter({}, &frame)).IsEmpty());

    host->Run("CountSlowly");
    host->SetEnabled(false);
    Step(2);
    // One count comes at the start and one in each of two steps, although the behaviour is
    // disabled. Switching the object off does end the routine, and switching it on does not bring
    // it back.
    EXPECT_EQ(host->number, 3);
    host->sceneObject->SetActive(false);
    host->sceneObject->SetActive(true);
    Step(2);
    EXPECT_EQ(host->number, 3);

    host->Run("CountSlowly");
    host->StopRoutine("CountSlowly");
    Step(2);
    // The single count is the one made inside Run, before the routine was stopped.
    EXPECT_EQ(host->number, 4);
}

TEST_F(Routines, OneThatDestroysItsHostRunsToItsNextWait) {
    const Ref<Probe> host = NewProbe("a");
    bool ended = false;
    const Routine routine = host->RunAfter(0, [&] {
        DestroyImmediate(host->sceneObject);
        ended = true;
    });
    bool joined = false;
    Tasks::Start(Owner::RunLong(), Join(routine, &joined));
    Step(2);
    EXPECT_TRUE(ended && joined);
    // Stopping a routine that has already ended must do nothing.
    routine.Stop();
}

TEST_F(Routines, DelayedCallsRepeatAndGoOnWhileInactive) {
    const Ref<Probe> host = NewProbe("a");
    host->Invoke("Count", 0.5f, 0.25f);
    host->sceneObject->SetActive(false);
    StepSeconds(1);
    // The calls fall at 0.5, 0.75 and 1 s.
    EXPECT_EQ(host->number, 3);
    host->CancelInvoke("Count");
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(Routines, ResultsAndErrorsReachTheAwaiterAndWhenAllWaitsForAll) {
    int slow = 0, failed = 0;
    std::vector<Task> tasks;
    tasks.push_back(Ask(true, 0, &failed));
    tasks.push_back(Ask(false, 1, &slow));
    const Routine all = Tasks::Start(Owner::RunLong(), Tasks::WhenAll(std::move(tasks)));
    StepSeconds(0.5f);
    // The failed task ended long ago, but the slow one needs a full second.
    EXPECT_TRUE(all.IsRunning());
    StepSeconds(0.5f);
    EXPECT_EQ(slow, 42);
    EXPECT_TRUE(Logged("no answer"));
    ExpectBoundaryErrors(1);
}

TEST_F(Routines, ATaskOutlivesScenesButNotItsOwner) {
    int kept = 0, dropped = 0;
    const Tracked keeper;
    auto leaver = std::make_unique<Tracked>();
    Tasks::Start(keeper, Ask(false, 1, &kept));
    Tasks::Start(*leaver, Ask(false, 1, &dropped));
    LoadScene("Next");
    leaver.reset();
    StepSeconds(1);
    EXPECT_EQ(kept, 42);
    EXPECT_EQ(dropped, 0);
}

/// What times a whole step starts there: ahead of the clocks and of everything else that the step does.
TEST_F(Routines, TheFirstPhaseOfAStepComesBeforeItsClocksAdvance) {
    // The stage's function captures nothing, so what it uses is static, and the flag limits it to
    // the two steps below.
    static bool noting = false;
    static std::vector<int> frames;
    Frame::AddStage(Phase::Begin, [] {
        if (noting) frames.push_back(Time::FrameCount());
    });
    noting = true;
    const int before = Time::FrameCount();
    Step(2);
    noting = false;
    EXPECT_THAT(frames, testing::ElementsAre(before, before + 1));
}

TEST_F(Routines, OneSteppedByHandIgnoresWhatItWaitsFor) {
    int result = 0;
    SteppedRoutine routine(Ask(false, 100, &result));
    // The first move runs up to the wait of 100 s, the second passes it and reaches the end.
    EXPECT_TRUE(routine.MoveNext());
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_EQ(result, 42);
}

}  // namespace
}  // namespace Engine
