/*
 * Loads clips from JSON, plays them on the doll that AnimationTest sets up and compares poses,
 * clocks and events with values worked out by hand. Adding a clip gives back the state that holds
 * its time, speed and wrap mode, which a test may change before it steps the engine. A step is a
 * sixtieth of a second, so 30 of them bring a one-second clip at speed 1 to its middle. Events end
 * up in a list of calls that TakeCalls reads and empties.
 */
#include "engine/animation/clip_player.h"
#include "engine/animation/tests/animation_test.h"
#include "engine/render/sprite_renderer.h"

namespace Engine {
namespace {

class ClipTest : public AnimationTest {
protected:
    Ref<ClipPlayer> player = doll->AddComponent<ClipPlayer>();

    Ref<ClipState> Add(const std::string& name, std::string_view json) {
        return player->AddClip(Load<AnimationClip>(name + ".clip", json));
    }
    /// Moves the arm's x from 0 to 100 in a second.
    Ref<ClipState> AddSlide() {
        // Events lie on both ends and in the middle, so direction, wrapping and a stop at the end
        // show in the order of the words.
        return Add("slide", R"({"ease": "Linear", "tracks": {"Arm": {"position.x": [[0, 0], [1, 100]]}},
                                "events": [[0, "Say", "start"], [0.5, "Say", "middle"], [1, "Say", "end"]]})");
    }
};

TEST_F(ClipTest, KeysEveryKindOfPropertyAndSkipsWhatIsNotThere) {
    Types::Register<Probe>();
    const auto sprite = hat->AddComponent<SpriteRenderer>();
    // In this relative clip, = before a property sets it outright and + adds to it, and $0/$1
    // picks children by their index. Paths and fields that match nothing are passed over.
    const Ref<ClipState> all = Add("all", R"({"ease": "Linear", "relative": true, "tracks": {
        "Body/Arm": {"position": [[0, [0, 0]], [1, [4, 8]]], "rotation": [[0, 0], [1, 540]], "scale": 3, "=scale.z": 7},
        "$0/$1": {"active": [[0, true], [0.4, false]], "material._Color": [[0, "#ff0000"], [1, "#0000ff"]]},
        ".": {"Probe.level": [[0, 0], [1, 8, "InQuad"]], "Probe.count": [[0, 1], [1, 5, "Step"]], "+Probe.tint.a": -0.75,
              "Probe.enabled": false, "Probe.absent": 1, "Absent.field": 1, "material._Alpha": 1},
        "Nobody/Arm": {"position.x": 1}, "$7": {"active": false}}})");
    all->time = 0.5f;
    // The tracks that find no target count too: 4, 2, 7 and 2 properties make 15.
    EXPECT_EQ(all->clip->Tracks().capacity(), 15) << "no more room than its tracks take";
    // Changed after the clip was added: the x scale of 6 below is 3 times this 2, so the rest pose
    // must not be taken when adding.
    arm->SetLocalScale({2, 1, 1});
    player->Sample("all");
    EXPECT_EQ(arm->LocalPosition(), Vector3(12, 24, 3));
    EXPECT_NEAR(arm->LocalEulerAngles().z, 270, kNear);
    EXPECT_EQ(arm->LocalScale(), Vector3(6, 3, 7));
    EXPECT_FALSE(hat->sceneObject->ActiveSelf());
    EXPECT_EQ(sprite->SharedMaterial()->GetColor(), Color(0.5f, 0, 0.5f));
    // Tinting the hat must not leak into the default material that sprites share.
    EXPECT_EQ(Material::DefaultForSprites()->GetColor(), Color::White());
    // InQuad at half time gives a quarter of 8, and Step keeps the first key's 1 until the second
    // key is reached.
    EXPECT_EQ(probe->level, 2);
    EXPECT_EQ(probe->count, 1);
    EXPECT_EQ(probe->tint, Color(1, 1, 1, 0.25f));
    EXPECT_FALSE(probe->Enabled());
}

TEST_F(ClipTest, APathStepsUpToThePlayersParentAndItsOtherChildren) {
    body->SetLocalPosition({1, 2, 0});
    const Ref<ClipPlayer> hatPlayer = hat->sceneObject->AddComponent<ClipPlayer>();
    hatPlayer->AddClip(Load<AnimationClip>("lift.clip", R"({"ease": "Linear", "relative": true, "tracks": {
        "..": {"position.y": [[0, 0], [1, 100]]}, "../Arm": {"position.x": [[0, 0], [1, 10]]},
        "../../..": {"position.x": 5}}})"));
    hatPlayer->Play("lift");
    Step(30);
    EXPECT_NEAR(body->LocalPosition().y, 52, 2);
    EXPECT_NEAR(ArmX(), 15, 0.2f);
    // The path ../../.. leads from the hat past the doll, so neither the body nor the doll may
    // take its 5.
    EXPECT_EQ(body->LocalPosition().x, 1);
    EXPECT_EQ(doll->transform->LocalPosition(), Vector3::Zero());
}

TEST_F(ClipTest, SmoothKeysNeverOvershootAndFlowThroughALoopsSeam) {
    const auto channel = [&](std::string_view wrap) {
        const auto json = fmt::format(R"({{"wrap": "{}", "tracks": {{".": {{"position.x":
            [[0, 0], [1, 9], [1.1, 10], [2, 10], [3, -10], [4, 0]]}}}}}})",
                                      wrap);
        return Load<AnimationClip>("wave.clip", json)->Tracks()[0].channels[0];
    };
    const ClipChannel once = channel("Once"), loop = channel("Loop");
    // The keys at 1.1 and 2 are both 10, where a plain smooth curve coming up from 9 would bulge
    // above them.
    for (float t = 0; t < 4; t += 0.01f) ASSERT_LE(std::abs(loop.Evaluate(t)), 10.0001f) << t;
    EXPECT_NEAR(once.Evaluate(0.001f), 0, 1e-4f);
    // Once starts level, but Loop keeps its slope across the seam, so the values just after 0 and
    // just before 4 mirror each other.
    EXPECT_GT(loop.Evaluate(0.001f), 5e-3f);
    EXPECT_NEAR(loop.Evaluate(0.001f), -loop.Evaluate(3.999f), 1e-4f);
}

TEST_F(ClipTest, WrapModesShapeThePoseAndTheEvents) {
    const Ref<ClipState> slide = AddSlide();
    const struct {
        WrapMode mode;
        float speed, x;
        bool playing;
        const char* events;
    } cases[] = {
        {WrapMode::Default, 1, 100, false, "start middle end"},
        {WrapMode::Once, -1, 0, false, "end middle start"},
        {WrapMode::Loop, 1, 75, true, "start middle end start middle"},
        {WrapMode::Loop, -1, 25, true, "end middle start end middle"},
        {WrapMode::PingPong, 1, 25, true, "start middle end middle"},
        {WrapMode::ClampForever, 1, 100, true, "start middle end"},
        {WrapMode::Once, 0, 0, true, ""},
    };
    for (const auto& [mode, speed, x, playing, events] : cases) {
        SCOPED_TRACE(fmt::format("{} at {}", EnumName(mode), speed));
        // Play does not rewind, so without this the last case, at speed 0, would keep the 100 that
        // ClampForever left.
        player->Stop();
        slide->wrapMode = mode;
        slide->speed = speed;
        ASSERT_TRUE(player->Play("slide") && player->IsPlaying());
        // That is 1.75 seconds: Loop ends at 0.75, or at 0.25 when run backwards, and PingPong has
        // turned at 1 and come down to 0.25.
        Step(105);
        EXPECT_NEAR(ArmX(), x, kNear);
        EXPECT_EQ(player->IsPlaying("slide"), playing);
        EXPECT_EQ(TakeCalls(), events);
    }
}

TEST_F(ClipTest, PosesAnObjectWithoutAPlayer) {
    const auto clip = AddSlide()->clip;
    clip->wrapMode = WrapMode::PingPong;
    clip->Sample(body->sceneObject, 1.25f);
    EXPECT_EQ(ArmX(), 75);
}

TEST_F(ClipTest, PlayStopsTheOthersButNeverRewindsAndAFinishedClipLetsGo) {
    const Ref<ClipState> slide = AddSlide();
    const Ref<ClipState> other = Add("other", R"({"tracks": {"Arm": {"position": [50, 60]}}})");
    EXPECT_FALSE(player->Play("unknown"));
    player->Play("slide");
    Step(15);
    // Enabling a state mixes it in beside the playing one. Both give x 50 at the middle of the
    // slide, and only this clip keys y.
    other->enabled = true;
    Step(15);
    EXPECT_NEAR(ArmX(), 50, kNear);
    EXPECT_EQ(arm->LocalPosition().y, 60);
    player->Play("slide");
    EXPECT_FALSE(other->enabled);
    Step(30);
    // Had Play rewound the slide, it would stand at its middle now instead of having ended.
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(slide->time, 0);
    EXPECT_EQ(ArmX(), 100);
    // The player no longer writes the arm once the clip has ended, so a position set by other code
    // stays.
    arm->SetLocalPosition({});
    Step();
    EXPECT_EQ(ArmX(), 0);
}

TEST_F(ClipTest, LoadsFromContentStartsOnActivationAndCopiesWithItsRestPose) {
    Resources::Provide("Art/bob.clip", R"({"relative": true, "tracks": {"Ball": {"position.y": 5}}})");
    const Ref<SceneObject> toy = Spawn(R"({"name": "Toy", "children": [{"name": "Ball", "position": [0, 1]}],
        "components": [{"type": "ClipPlayer", "clips": [{"name": "still"}], "clip": "Art/bob", "wrapMode": "Loop"}]})");
    const auto original = toy->GetComponent<ClipPlayer>();
    original->AddClip(AddSlide()->clip, "added");
    Step(70);
    EXPECT_TRUE(original->IsPlaying("bob"));
    // Copied while the ball is posed at 6: a copy that took this for its rest pose would add 5
    // again and reach 11.
    const Ref<ClipPlayer> copy = Instantiate(original);
    toy->SetActive(false);
    EXPECT_FALSE(original->IsPlaying());
    Step();
    EXPECT_EQ(copy->transform->GetChild(0)->LocalPosition().y, 6);
    ASSERT_EQ(copy->ClipCount(), 3);
    EXPECT_EQ(copy->States()[1]->name, "still");
    EXPECT_EQ(copy->States()[2]->name, "added");
}

TEST_F(ClipTest, EventsCarryNumbersAndMayDestroyTheirObject) {
    Add("last", R"({"events": [[0.1, "SetLevel", 4], [0.1, "Unheard"], [0.2, "Vanish"], [0.2, "Say", "never"]]})");
    player->Play("last");
    Step(6);
    EXPECT_EQ(probe->level, 4);
    Step(20);
    // Vanish destroys the doll while events are being sent, and the one after it at the same time
    // is dropped.
    EXPECT_FALSE(doll);
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(ClipTest, OffScreenItSkipsThePoseOrFreezes) {
    hat->AddComponent<SpriteRenderer>();  // there is no camera
    const Ref<ClipState> slide = AddSlide();
    player->Play("slide");
    player->cullingMode = CullingMode::Freeze;
    Step(30);
    EXPECT_EQ(slide->time, 0);
    EXPECT_EQ(TakeCalls(), "");
    player->cullingMode = CullingMode::SkipPose;
    Step(30);
    EXPECT_NEAR(slide->time, 0.5f, 1e-4f);
    // SkipPose moves the clock and sends events but leaves the arm at its resting 10.
    EXPECT_EQ(ArmX(), 10);
    EXPECT_EQ(TakeCalls(), "start middle");
    // The clip's end is posed though no camera sees it, and the player lets go of it.
    Step(30);
    EXPECT_EQ(ArmX(), 100);
    EXPECT_EQ(TakeCalls(), "end");
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipTest, AHeldPlayerIsPassedByUnseenAndItsClocksCatchUpToTheBit) {
    hat->AddComponent<SpriteRenderer>();  // there is no camera
    const auto spin = Load<AnimationClip>("spin.clip", R"({"wrap": "Loop", "tracks": {"Arm": {"position.x": [[0, 0],
                                                            [0.7, 100]]}}})");
    const Ref<ClipState> held = player->AddClip(spin);
    held->speed = 0.93f;
    player->cullingMode = CullingMode::SkipPose;
    // A twin that every step moves.
    const Ref<SceneObject> other = SceneObject::Create("Other");
    other->AddComponent<SpriteRenderer>();
    // The twin is not asked to hold, so its clock is the reference; it has no arm, as only the
    // time is compared.
    const Ref<ClipPlayer> twin = other->AddComponent<ClipPlayer>();
    twin->cullingMode = CullingMode::SkipPose;
    const Ref<ClipState> moved = twin->AddClip(spin);
    moved->speed = 0.93f;
    player->Play("spin");
    twin->Play("spin");
    Step(3);

    // Hold only asks; the player is passed by once a step finds it unseen.
    player->Hold();
    Step();
    EXPECT_TRUE(player->IsHeld());
    // Steps of the time scale's lengths: the clocks move as each step would have moved them.
    for (const auto& [scale, steps] : {std::pair{1.f, 50}, {0.5f, 7}, {0.f, 3}, {1.f, 10}}) {
        Time::SetScale(scale);
        Step(steps);
    }
    // Equality to the bit needs the same float additions in the same order, since one jump by the
    // summed time could round differently. State is asked while the player is held; the stored
    // state is read directly only after Release or Play.
    EXPECT_EQ(player->State("spin")->time, moved->time);
    EXPECT_TRUE(player->IsHeld()) << "read, it is still passed by";
    Step(5);
    player->Release();
    EXPECT_FALSE(player->IsHeld());
    EXPECT_EQ(held->time, moved->time);
    Step(5);
    EXPECT_EQ(held->time, moved->time);

    // Played anew while held, it is visited again and held at its next unseen step.
    player->Hold();
    Step(2);
    ASSERT_TRUE(player->IsHeld());
    player->Play("spin");
    EXPECT_FALSE(player->IsHeld());
    EXPECT_EQ(held->time, moved->time);
    Step();
    // The request outlives Play, so no second Hold is needed.
    EXPECT_TRUE(player->IsHeld());
    Step(4);
    player->Release();
    EXPECT_EQ(held->time, moved->time);
}

TEST_F(ClipTest, OnlyAnUnseenPlayerWhoseClipsLoopWithoutEventsIsHeld) {
    hat->AddComponent<SpriteRenderer>();  // there is no camera
    const Ref<ClipState> slide = AddSlide();
    const Ref<ClipState> loop =
        Add("loop", R"({"wrap": "Loop", "tracks": {"Arm": {"position.x": [[0, 0], [1, 100]]}}})");
    // The request stands through the whole test, and the parts below each break a condition for
    // granting it.
    player->Hold();
    // One that poses unseen too is never held.
    player->Play("loop");
    Step(30);
    EXPECT_FALSE(player->IsHeld());
    EXPECT_NEAR(ArmX(), 50, kNear);

    // Nor is one whose clip sends events or ends.
    player->cullingMode = CullingMode::SkipPose;
    player->Play("slide");
    Step(30);
    EXPECT_FALSE(player->IsHeld());
    EXPECT_EQ(TakeCalls(), "start middle");
    // With the looping clip's tracks the state sends no more events, but Once makes it end, and a
    // player that is passed by would miss posing that end.
    slide->clip = loop->clip;
    slide->wrapMode = WrapMode::Once;
    Step(10);
    EXPECT_FALSE(player->IsHeld());
    Step(30);
    EXPECT_EQ(ArmX(), 100) << "its end posed";
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipTest, AMalformedClipNamesItsFileAndPlace) {
    // Each case pairs a broken text with words its error has to bring, among them the path to the
    // spot where there is one; keys and events are counted from 0.
    ExpectErrors<AnimationClip>(
        "bad.clip",
        {
            {R"([1])", "expected members"},
            {R"({"trax": {}})", "there is no member \"trax\""},
            {R"({"length": 0})", "length: the length must be above 0"},
            {R"({"tracks": {"A": 3}})", "tracks.A: "},
            {R"({"tracks": {"A": {"size": 1}}})", "tracks.A.size: there is no such property"},
            {R"({"tracks": {"A": {"position.w": 1}}})", "tracks.A.position.w: the value has no such axis"},
            {R"({"tracks": {"A": {"scale": []}}})", "tracks.A.scale: a vector has"},
            {R"({"tracks": {"A": {"scale": [[1, 1], [0, 1]]}}})", "tracks.A.scale[1]: the keys must rise"},
            {R"({"tracks": {"A": {"scale": [[0, 1, "Wobbly"]]}}})", "tracks.A.scale[0]: \"Wobbly\" is no ease"},
            {R"({"events": [[0, "A"], [1]]})", "events[1]: an event is"},
        });
}

}  // namespace
}  // namespace Engine
