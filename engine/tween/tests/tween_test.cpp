/*
 * Drives tweens frame by frame and checks where their targets are and which callbacks ran, in what
 * order and on which frame. Most tests share a fixture with one object, a log of calls and a
 * linear slide along x, so that positions follow from the frame count. Sixty frames make a second:
 * a tween of half a second ends on frame 30. Creating a tween moves nothing; `Step` does, or a
 * call such as `Kill` with completion.
 */
#include <gmock/gmock.h>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_test.h"
#include "engine/tween/tweens.h"

namespace Engine {
namespace {

using testing::ElementsAre;

class TweenTest : public EngineTest {
protected:
    Ref<Transform> box = SceneObject::Create("Box")->transform;
    std::vector<std::string> calls;

    // The callback writes to the fixture's log, so it must not outlive the test.
    std::function<void()> Note(std::string text) {
        return [this, text] { calls.push_back(text); };
    }
    /// Notes the text with the number of the frame.
    std::function<void()> Stamp(std::string text) {
        return [this, text] { calls.push_back(fmt::format("{}@{}", text, Time::FrameCount() - firstFrame_)); };
    }
    Tween Slide(float to, float seconds) { return Tweens::MoveX(box, to, seconds).SetEase(Ease::Linear); }
    float X() const { return box->Position().x; }

private:
    // Taken as the fixture is built, so the first `Step` of a test is frame 1.
    int firstFrame_ = Time::FrameCount();
};

TEST(EaseTest, EveryEaseJoinsItsEndsAndHasItsShape) {
    for (const Ease ease : EnumValues<Ease>()) {
        SCOPED_TRACE(EnumName(ease));
        EXPECT_EQ(ApplyEase(ease, -1), 0);
        EXPECT_EQ(ApplyEase(ease, 1), 1);
        // A gap between two pieces of an ease would show as a jump. The bound leaves room for the
        // steepest step, at the end of a circular ease, which is about 0.032.
        for (float t = 0; t < 1; t += 0.0005f) ASSERT_NEAR(ApplyEase(ease, t), ApplyEase(ease, t + 0.0005f), 0.04f);
    }
    const std::pair<Ease, float> atAQuarter[] = {
        {Ease::InSine, 0.07612f},     {Ease::OutQuad, 0.4375f},     {Ease::InOutCubic, 0.0625f},
        {Ease::OutQuart, 0.68359f},   {Ease::OutExpo, 0.82322f},    {Ease::InCirc, 0.03175f},
        {Ease::InBack, -0.06414f},    {Ease::InOutBack, -0.09968f}, {Ease::OutBounce, 0.47266f},
        {Ease::OutElastic, 0.91161f}, {Ease::InOutFlash, 0.125f}};
    for (const auto& [ease, value] : atAQuarter) EXPECT_NEAR(ApplyEase(ease, 0.25f), value, 1e-4f) << EnumName(ease);
    // Two passes go there and back, so the middle of the time is the far end and the end of the
    // time is the start again.
    EXPECT_EQ(ApplyEase(Ease::Flash, 0.5f, 2), 1);
    EXPECT_EQ(ApplyEase(Ease::Flash, 1, 2), 0);
}

TEST_F(TweenTest, ReadsItsStartAfterItsDelayAndLandsExactly) {
    const Tween tween =
        Tweens::MoveX(box, 110.1f, 0.3f).SetDelay(0.5f).OnStart(Stamp("start")).OnComplete(Stamp("end"));
    tween.OnKill(Stamp("kill"));
    // Stops one frame short of the delay's end. The move that follows must still count, as the
    // start is read on frame 30.
    Step(29);
    box->SetPosition({10.1f, 7, 0});
    // Reaches frame 39, 9 of the 18 frames in: 10.1 + 0.75 * 100 = 85.1.
    Step(10);
    EXPECT_NEAR(X(), 85.1f, 1e-3f);  // out-quad, half way
    Step(20);
    EXPECT_EQ(box->Position(), Vector3(110.1f, 7, 0));
    EXPECT_THAT(calls, ElementsAre("start@30", "end@48", "kill@48"));
    EXPECT_FALSE(tween.IsActive());
}

// Both slides take no time and end on the first frame; the later one has the last word on x. The
// call made during that step runs on frame 2, so a callback can add tweens without extending the
// current step.
TEST_F(TweenTest, RunsInCreationOrderAndOneMadeInTheStepWaitsAFrame) {
    Slide(5, 0).OnComplete([&] {
        Stamp("a")();
        Tweens::DelayedCall(0, Stamp("c"));
    });
    Slide(9, 0).OnComplete(Stamp("b"));
    EXPECT_EQ(X(), 0);
    Step(3);
    EXPECT_THAT(calls, ElementsAre("a@1", "b@1", "c@2"));
    EXPECT_EQ(X(), 9);
}

TEST_F(TweenTest, Loops) {
    const struct {
        LoopType type;
        float inSecondLoop, atEnd;
    } cases[] = {{LoopType::Restart, 25, 100}, {LoopType::Yoyo, 75, 0}, {LoopType::Incremental, 125, 200}};
    // After 75 frames the second loop is a quarter done: 25 from the start, 75 on the way back, or
    // 100 + 25 when loops add up. A tween must behave alike alone and inside a sequence.
    for (const auto& [type, inSecondLoop, atEnd] : cases) {
        for (const bool inSequence : {false, true}) {
            SCOPED_TRACE(fmt::format("{} {}", EnumName(type), inSequence));
            box->SetPosition({});
            calls.clear();
            const Tween tween = inSequence ? Tween(Tweens::NewSequence().Append(Slide(100, 1))) : Slide(100, 1);
            tween.SetLoops(2, type).OnLoop(Note("loop")).OnComplete(Note("end"));
            Step(75);
            EXPECT_NEAR(X(), inSecondLoop, 1e-2f);
            Step(45);
            EXPECT_EQ(X(), atEnd);
            // The last loop reports its end as well, before the completion.
            EXPECT_THAT(calls, ElementsAre("loop", "loop", "end"));
        }
    }
}

TEST_F(TweenTest, SequencePlacesItsElements) {
    // The slide fills 0 to 0.5 s, the negative wait adds nothing, and the next wait lasts to 1.5
    // s, frame 90. The joined slide starts along with that wait, and its delay puts it at 0.6 s,
    // frame 36. `CallAt` counts from the start of the sequence.
    Tweens::NewSequence()
        .Call(Stamp("first"))
        .Append(Slide(10, 0.5f).OnComplete(Stamp("slid")))
        .Call(Stamp("a"))
        .Call(Stamp("b"))
        .Wait(-3)
        .Wait(1)
        .Join(Slide(30, 0.5f).SetDelay(0.1f).OnStart(Stamp("joined")))
        .CallAt(0.25f, Stamp("inserted"))
        .Call(Stamp("last"))
        .OnComplete(Stamp("end"));
    // The joined slide is 15 of its 30 frames in, half way from 10 to 30.
    Step(51);
    EXPECT_NEAR(X(), 20, 1e-2f);
    Step(60);
    EXPECT_THAT(calls,
                ElementsAre("first@1", "inserted@15", "slid@30", "a@30", "b@30", "joined@36", "last@90", "end@90"));
}

TEST_F(TweenTest, CallsMayKillRestartOrLengthenTheirSequence) {
    // Each sequence is named before it is filled, so that its callbacks can hold a copy of the
    // handle.
    const Sequence killed = Tweens::NewSequence();
    killed.Call([=] { killed.Kill(); }).Call(Note("never")).OnComplete(Note("never"));
    const Sequence lengthened = Tweens::NewSequence();
    // Added by the last call on frame 1, the wait of six frames leads to frame 7 instead of the
    // sequence ending.
    lengthened.Call([=, this] { lengthened.Wait(0.1f).Call(Stamp("added")); });
    const Sequence restarted = Tweens::NewSequence().Wait(0.25f).Call(Stamp("again"));
    restarted.OnComplete([=] { restarted.Restart(); });
    Step(31);
    EXPECT_THAT(calls, ElementsAre("added@7", "again@15", "again@30"));
}

TEST_F(TweenTest, EndlessSequencesOfCallsAndOneFilledWhilePaused) {
    const Sequence beat = Tweens::NewSequence().Call(Stamp("beat")).Wait(0.5f).SetLoops(kEndless);
    int spins = 0;
    // A loop without length must run once a frame and not spin forever within one step: 61 + 39
    // frames make 100.
    Tweens::NewSequence().Call([&] { ++spins; }).SetLoops(kEndless);
    const Sequence later = Tweens::NewSequence();
    // Its time must not run while it is paused: the wait added after frame 61 counts from there,
    // which gives frame 67.
    later.Pause();
    Step(61);
    // Completing an endless sequence must not add another beat.
    beat.Kill(true);
    later.Wait(0.1f).Call(Stamp("filled")).Resume();
    Step(39);
    EXPECT_THAT(calls, ElementsAre("beat@1", "beat@30", "beat@60", "filled@67"));
    EXPECT_EQ(spins, 100);
}

TEST_F(TweenTest, KillCompletesOnlyIfAskedAndThenInsideTheCall) {
    Slide(100, 1).OnComplete(Note("never"));
    const Tween bystander = Tweens::DelayedCall(5, Note("never"));
    Step(30);
    // An empty target must not match tweens that have none, such as the bystander.
    EXPECT_EQ(Tweens::Kill(Ref<Transform>()), 0);
    EXPECT_EQ(Tweens::Kill(box), 1);
    Step();
    EXPECT_NEAR(X(), 50, 1e-3f);

    // Completion skips the delay of three seconds and runs the callback at once. The slide which
    // that callback makes on the same box must survive the kill, as `IsTweening` shows.
    Slide(7, 1).SetDelay(3).OnComplete([&] {
        calls.push_back("end");
        Slide(0, 1);
    });
    Tweens::Kill(box, true);
    EXPECT_EQ(X(), 7);
    EXPECT_TRUE(Tweens::IsTweening(box));
    Tweens::NewSequence().Append(Slide(8, 1)).Call(Note("call")).Kill(true);
    EXPECT_EQ(X(), 8);
    EXPECT_THAT(calls, ElementsAre("end", "call"));
    EXPECT_TRUE(bystander.IsPlaying());
}

TEST_F(TweenTest, PausesRestartsAndFollowsItsClock) {
    Slide(100, 1);
    Step(30);
    Tweens::Pause(box);
    Step(10);
    EXPECT_NEAR(X(), 50, 1e-3f);
    Tweens::Restart(box);
    EXPECT_EQ(X(), 0);
    Step(6);
    // With the scaled clock stopped, the slide stays at 10 and only the delayed call on the
    // unscaled clock, the default, comes due. The argument `false` ties the other to the scaled
    // one.
    Time::SetScale(0);
    Tweens::DelayedCall(0.1f, Note("unscaled"));
    Tweens::DelayedCall(0.1f, Note("never"), false);
    Step(20);
    EXPECT_NEAR(X(), 10, 1e-3f);
    EXPECT_THAT(calls, ElementsAre("unscaled"));
}

TEST_F(TweenTest, EndsSilentlyWithItsTarget) {
    auto material = Material::Create("Sprites/Default");
    Tweens::Fade(material, 0, 0.5f).OnComplete(Note("never"));
    Slide(1, 0.5f).OnComplete(Note("never")).OnKill(Note("never"));
    // A tween without a target from the outset ends in the same silence.
    Tweens::Move({}, {}, 0).OnComplete(Note("never"));
    // Losing the target of one element must not stop the sequence around it.
    Tweens::NewSequence().Append(Slide(1, 0.5f).OnComplete(Note("never"))).Call(Note("goes on"));
    Step(5);
    material.reset();
    Destroy(box->sceneObject);
    Step(30);
    EXPECT_THAT(calls, ElementsAre("goes on"));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, IsDroppedWithItsSceneUnlessItOrItsTargetPersists) {
    const Ref<SceneObject> kept = SceneObject::Create("Kept");
    KeepAcrossSceneLoads(kept);
    auto owner = std::make_unique<Tracked>();
    const Tween stale = Slide(1, 1).OnComplete(Note("never"));
    Tweens::DelayedCall(1, Note("never"));
    // This one outlives the scenes only through its owner, and must go when the owner does, before
    // its second is over.
    Tweens::DelayedCall(1, Note("never")).Persist(*owner);
    Tweens::DelayedCall(1, Note("persistent")).Persist(kept);
    Tweens::MoveX(kept->transform, 1, 1).OnComplete(Note("kept"));
    for (const char* scene : {"A", "B", "C"}) LoadScene(scene);
    owner.reset();
    // The handle refers to a tween dropped with its scene, so both calls must do nothing.
    stale.SetDelay(1).Kill(true);
    Step(90);
    EXPECT_THAT(calls, ElementsAre("persistent", "kept"));
}

TEST_F(TweenTest, AThrowingCallbackIsCountedAndAThrowingSetterEndsItsTween) {
    // One error for each tween: the sequence goes on to its next call, while the setter throws
    // once and is not called again in the 70 frames.
    ExpectBoundaryErrors(2);
    Tweens::NewSequence().Call([] { throw Error("call"); }).Call(Note("next"));
    Tweens::Value(0, 1, 1, [](float) { throw Error("setter"); }).OnComplete(Note("never"));
    Step(70);
    EXPECT_THAT(calls, ElementsAre("next"));
}

TEST_F(TweenTest, Rotates) {
    // From 10 degrees, the shortest way to 330 is -40, half way at -10 or 350. Beyond 360 it is
    // +320, half way at 170. Adding -400 passes -190, which is 170 as well.
    const struct {
        RotateMode mode;
        float to, halfWay;
    } cases[] = {
        {RotateMode::Shortest, 330, 350}, {RotateMode::Beyond360, 330, 170}, {RotateMode::WorldAxisAdd, -400, 170}};
    for (const auto& [mode, to, halfWay] : cases) {
        box->SetEulerAngles({0, 0, 10});
        Tweens::Rotate(box, {0, 0, to}, 1, mode).SetEase(Ease::Linear);
        Step(30);
        EXPECT_NEAR(box->EulerAngles().z, halfWay, 1e-2f) << EnumName(mode);
        // The tween is only half done and would go on turning the box in the next case.
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, JumpsSnapsAndRunsRelativeOrReversed) {
    // After a quarter of the time x is 25.25, snapped to 25. The first of two jumps is at its top,
    // so y is 50 above the straight way's 5.
    Tweens::Jump(box, {101, 20, 0}, 50, 2, 1, true).SetEase(Ease::Linear);
    Step(15);
    EXPECT_EQ(box->Position(), Vector3(25, 55, 0));
    Step(45);
    EXPECT_EQ(box->Position(), Vector3(101, 20, 0));
    // Runs backwards from 101 + 40 = 141 to 101, so a quarter of the way is 131.
    Slide(40, 1).SetRelative().From();
    Step(15);
    EXPECT_NEAR(X(), 131, 1e-3f);
}

TEST_F(TweenTest, APathStartsWhereItsTargetIsAndKeepsItsSpeed) {
    // The points come in threes, so a single one is refused.
    EXPECT_THROW(Tweens::Path(box, {{1, 1}}, 1), ArgumentError);
    // Each three hold the end of a stretch and then its two controls, which is why the path ends
    // at the fourth point. The stretches differ greatly in length, so a speed that followed the
    // curve parameter would fail the check below.
    Tweens::Path(box, {{100, 0}, {10, 80}, {100, 80}, {700, 0}, {100, -30}, {120, -30}}, 2).SetEase(Ease::Linear);
    // Moved after the path is made, since the start is read on the first step.
    box->SetPosition({10, 0});
    Step();
    const float stride = Vector3::Distance(box->Position(), {10, 0});
    EXPECT_GT(box->Position().y, 5);
    for (int i = 1; i < 120; ++i) {
        const Vector3 before = box->Position();
        Step();
        ASSERT_NEAR(Vector3::Distance(before, box->Position()), stride, stride * 0.03f) << i;
    }
    EXPECT_EQ(box->Position(), Vector3(700, 0));
}

TEST_F(TweenTest, PunchesAndShakesSwingAndComeBack) {
    // Steps a tween to its end and returns the least and greatest scale seen, once the scale is
    // back at exactly one.
    const auto range = [&](const Tween& tween) {
        std::pair<float, float> seen = {1, 1};
        while (tween.IsActive()) {
            Step();
            seen = {std::min(seen.first, box->LocalScale().x), std::max(seen.second, box->LocalScale().x)};
        }
        EXPECT_EQ(box->LocalScale(), Vector3::One());
        return seen;
    };
    const auto near = [](float value) { return testing::FloatNear(value, 0.01f); };
    // With 0 as the fourth argument the scale goes out and back without dipping below one; with 4
    // it also swings under.
    EXPECT_THAT(range(Tweens::PunchScale(box, {0.5f, 0, 0}, 1, 0, 1)), testing::Pair(1, near(1.5f)));
    EXPECT_THAT(range(Tweens::PunchScale(box, {0.4f, 0, 0}, 1, 4, 0.5f)), testing::Pair(near(0.85f), near(1.4f)));
    // Only bounds are checked for a shake: it must move over 0.02 both ways and keep within its
    // strength of 0.2.
    const auto [least, most] = range(Tweens::ShakeScale(box, 2, {.strength = 0.2f}));
    EXPECT_TRUE(least >= 0.8f && least < 0.98f && most > 1.02f && most <= 1.2f) << least << " " << most;
}

TEST_F(TweenTest, DrivesColoursVolumeAndCameraSize) {
    const auto sprite = box->AddComponent<SpriteRenderer>();
    const auto source = box->AddComponent<AudioSource>();
    const auto camera = box->AddComponent<Camera>();
    const auto material = Material::Create("SVG/Complex/Alpha");
    Tweens::Fade(sprite, 0.25f, 0.1f);
    Tweens::Tint(material, Color::Red(), 0.1f);
    Tweens::MaterialFloat(material, "_Alpha", 0.5f, 0.1f);
    Tweens::Volume(source, 0.5f, 0.1f);
    Tweens::OrthographicSize(camera, 300, 0.1f);
    // An audio source has no colour to fade, which must be reported at the call and not during a
    // step.
    EXPECT_THROW(Tweens::Fade(source, 0, 1), ArgumentError);
    Step(6);
    EXPECT_EQ(sprite->color, Color(1, 1, 1, 0.25f));
    EXPECT_EQ(material->GetColor(), Color::Red());
    EXPECT_EQ(material->GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(source->Volume(), 0.5f);
    EXPECT_EQ(camera->orthographicSize, 300);
}

}  // namespace
}  // namespace Engine
