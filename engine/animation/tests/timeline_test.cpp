/*
 * Plays timelines written in JSON and checks when their clips start, pause and end and what they
 * do to the doll, other objects and the sound. Custom cue clips write the hooks they receive to a
 * shared list, so a test can compare the whole order of calls as one line. The player makes the
 * clips' behaviours on Play and then moves by a sixtieth of a second with each step. The first
 * step after Play from 0 shows time 0 itself, so n steps reach frame n - 1.
 */
#include "engine/animation/animator.h"
#include "engine/animation/tests/animation_test.h"
#include "engine/animation/timeline_player.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/tests/support/recordings.h"

namespace Engine {
namespace {

class CueBehaviour final : public ClipBehaviour {
public:
    std::string label;
    // Runs inside OnPlay after the note is made, so that a test can act on the player from within
    // the hook.
    static inline std::function<void(CueBehaviour&)> onPlay;

    void OnCreated() override { Note("create"); }
    void OnGraphStart() override { Note("start"); }
    void OnPlay() override {
        Note("play");
        if (onPlay) onPlay(*this);
    }
    // The clip's own time as a frame number, so a clip that starts at 0.05 seconds counts from 0
    // again.
    void OnFrame() override { Note(fmt::format("{:.0f}", Time() * 60)); }
    void OnPause() override { Note("pause"); }
    void OnGraphStop() override { Note("stop"); }
    void OnDestroyed() override { Note("destroy"); }

private:
    void Note(const std::string& what) const { Calls().push_back(label + ":" + what); }
};

class CueClip final : public ClipAsset {
public:
    std::string label;
    ExposedRef<Transform> prop;

    static void Describe(Type<CueClip>& type) { type.Field("label", &CueClip::label).Field("prop", &CueClip::prop); }

    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer&, Ref<SceneObject>) override {
        auto behaviour = std::make_unique<CueBehaviour>();
        // The label is copied, so a change to the asset shows only in behaviours made after it.
        behaviour->label = label;
        return behaviour;
    }
};

class CueTrack final : public TrackOf<CueClip> {};

// Three steps each; the later clip lies on the earlier track.
constexpr const char* kCues = R"({"tracks": [
    {"type": "CueTrack", "binding": "Hat", "clips": [{"label": "b", "start": 0.05, "duration": 0.05, "prop": "Arm"}]},
    {"type": "CueTrack", "clips": [{"label": "a", "duration": 0.05}]}]})";

constexpr const char* kSlide = R"({"ease": "Linear", "tracks": {"Arm": {"position.x": [[0, 0], [1, 100]]}}})";

class TimelineTest : public AnimationTest {
protected:
    Ref<TimelinePlayer> player = SceneObject::Create("Film")->AddComponent<TimelinePlayer>();

    TimelineTest() {
        // The JSON names the track by this type, so it has to be known before a test loads one.
        Types::Register<CueTrack>();
        Resources::Provide("slide.clip", kSlide);
    }

    // The silencing rule belongs to the class AudioTrack, not to a player, and would go on into
    // later tests.
    ~TimelineTest() override { AudioTrack::SilenceWhen(nullptr); }

    void Use(std::string_view json) { player->timeline = Load<Timeline>("Film.timeline", json); }
    void Play(std::string_view json) {
        Use(json);
        player->Play();
    }
    float ArmAt(double time) {
        player->SetTime(time);
        player->Evaluate();
        return ArmX();
    }
};

TEST_F(TimelineTest, CustomClipsGetTheirHooksInOrder) {
    player->stopped.Add(Owner::RunLong(), [](TimelinePlayer&) { Calls().push_back("stopped"); });
    Play(kCues);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(TakeCalls(), "b:create a:create");
    Step();
    // When the graph starts, each clip is paused once, even one that plays in the same step.
    EXPECT_EQ(TakeCalls(), "b:start b:pause a:start a:pause a:play a:0");
    Step(3);
    // Frames 0 to 2 belong to a. At frame 3, 0.05 seconds, a pauses before b plays, though b lies
    // on the earlier track.
    EXPECT_EQ(TakeCalls(), "a:1 a:2 a:pause b:play b:0");
    player->Pause();
    Step(5);
    EXPECT_EQ(TakeCalls(), "b:pause b:stop a:stop");
    player->Play();
    Step(3);
    // After the pause b goes on at 1 without being created again. Its frame 3 is the timeline's
    // end at 0.1 seconds, which is still sent before the graph is taken down and stopped is
    // called.
    EXPECT_EQ(TakeCalls(), "b:start a:start b:play b:1 b:2 b:3 b:pause b:stop a:stop b:destroy a:destroy stopped");
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0);
}

TEST_F(TimelineTest, AClipThatIsJumpedOverIsPaused) {
    Play(R"({"duration": 9, "tracks": [{"type": "CueTrack", "clips": [{"label": "a", "start": 1, "duration": 1}]}]})");
    Step();
    TakeCalls();
    player->SetTime(5);
    Step(2);
    // The jump to 5 passes over the clip's time from 1 to 2; it hears one pause though it never
    // played.
    EXPECT_EQ(TakeCalls(), "a:pause");
}

TEST_F(TimelineTest, RebuildingMakesTheClipsAnewAndKeepsTheTime) {
    Play(kCues);
    Step(2);
    player->Outputs()[1].track->clips[0].AssetAs<CueClip>()->label = "new";
    TakeCalls();
    player->RebuildGraph();
    EXPECT_EQ(TakeCalls(), "b:stop a:pause a:stop b:destroy a:destroy b:create new:create");
    Step();
    // Two steps had shown frames 0 and 1; the rebuilt graph shows frame 1 again before it moves
    // on.
    EXPECT_THAT(TakeCalls(), testing::EndsWith("new:play new:1"));
}

TEST_F(TimelineTest, AHookMayStopOrDestroyItsPlayer) {
    // Destroying has to come last, as it leaves no player for another pass.
    for (const bool destroy : {false, true}) {
        CueBehaviour::onPlay = [&](CueBehaviour& cue) { destroy ? DestroyImmediate(cue.player) : cue.player->Stop(); };
        Play(kCues);
        Step(5);
        // No a:0 follows the play: the frame is given up once the hook has ended the graph.
        EXPECT_THAT(TakeCalls(), testing::EndsWith("a:play b:stop a:pause a:stop b:destroy a:destroy"));
    }
}

TEST_F(TimelineTest, ReferencesResolveByCodeThenByNameThenByDefault) {
    Ref<Transform> bound;
    CueBehaviour::onPlay = [&](CueBehaviour& cue) { bound = cue.Binding<Transform>(); };
    Play(kCues);
    // Both clips call the hook; b plays on the fourth step, after a, so its binding is the one
    // that remains.
    Step(4);
    EXPECT_EQ(bound, hat);

    ExposedRef<Transform>& prop = player->Outputs()[0].track->clips[0].AssetAs<CueClip>()->prop;
    // The object named Arm wins over this default, a reference set in code wins over the name, and
    // the default is used when there is no name.
    prop.defaultValue = body;
    EXPECT_EQ(prop.Resolve(*player), arm);
    player->SetReference("Arm", probe);
    EXPECT_EQ(prop.Resolve(*player), doll->transform);
    prop.exposedName.clear();
    EXPECT_EQ(prop.Resolve(*player), body);
}

TEST_F(TimelineTest, IsBoundWhileInactivePlaysOnActivationAndLeavesItsLastPose) {
    player->sceneObject->SetActive(false);
    Use(R"({"tracks": [{"name": "LETTER", "clip": "slide"}, {"name": "LETTER", "clip": "slide"}]})");
    EXPECT_EQ(player->Duration(), 1);
    ASSERT_EQ(player->Outputs().size(), 2u);
    EXPECT_EQ(player->Outputs()[1].streamName, "LETTER");
    // Both tracks have the same name, so the binding is set on the output itself; the first stays
    // unbound.
    player->Bind(player->Outputs()[1], doll->AddComponent<Animator>());
    player->sceneObject->SetActive(true);
    Step(31);
    EXPECT_NEAR(ArmX(), 50, kNear);
    Step(40);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ArmX(), 100);
    arm->SetLocalPosition({});
    Step();
    EXPECT_EQ(ArmX(), 0);
}

TEST_F(TimelineTest, HoldsOrLoopsAtItsEnd) {
    for (const auto& [mode, x] : {std::pair(Extrapolation::Hold, 100), {Extrapolation::Loop, 25}}) {
        player->Stop();
        player->extrapolationMode = mode;
        Play(R"({"tracks": [{"binding": "Doll", "clip": "slide"}]})");
        Step(75);
        // Wiping the pose shows that the next step writes it again: frame 75 is 1.25 seconds, held
        // at 100 or looped to 0.25.
        arm->SetLocalPosition({});
        Step();
        EXPECT_TRUE(player->IsPlaying());
        EXPECT_NEAR(ArmX(), x, kNear);
    }
}

TEST_F(TimelineTest, ClipsHoldCrossFadeAndFadeIntoTheAnimatorsPose) {
    doll->AddComponent<Animator>()->SetController(Load<AnimatorController>(
        "Doll.controller", R"({"layers": [{"states": {"A": {"clip": {"tracks": {"Arm": {"position.x": -40}}}}}}]})"));
    Step();
    Use(R"({"duration": 20, "tracks": [{"binding": "Doll", "clips": [
        {"start": 1, "clip": "slide", "clipIn": 0.2, "speed": 0.5},
        {"start": 4, "duration": 2, "fadeIn": 0.5, "clip": {"tracks": {"Arm": {"position.x": 200}}}},
        {"start": 5, "duration": 4, "fadeOut": 1, "clip": "slide", "loop": true}]}]})");
    // The slide is held at 20 before its start and at 100 after its end. At 4.25 the fade-in is
    // halfway between 100 and 200, at 5.5 the overlap from 5 to 6 is halfway between 200 and 50,
    // and at 8.5 the fade-out is halfway between 50 and the animator's -40, which gives 5.
    const std::pair<double, float> cases[] = {{0, 20},    {2, 70},    {3.9, 100}, {4.25, 150}, {4.75, 200},
                                              {5.5, 125}, {7.25, 25}, {8.5, 5},   {10, -40}};
    for (const auto& [time, x] : cases) EXPECT_NEAR(ArmAt(time), x, kNear) << time;
}

TEST_F(TimelineTest, AnimationClipsSendTheirEvents) {
    Play(R"({"tracks": [{"binding": "Doll", "clips": [{"start": 0.1, "duration": 1.2,
        "clip": {"wrap": "Loop", "events": [[0, "Say", "left"], [0.5, "Say", "right"]], "length": 1}}]}]})");
    Step(90);
    // The looped second begins again at 1.1 on the timeline and sends left once more; the clip
    // ends at 1.3, before the next right at 1.6.
    EXPECT_EQ(TakeCalls(), "left right left");
}

TEST_F(TimelineTest, ActivationFollowsItsClipsAndWhatItWakesIsPosedAtOnce) {
    const auto toy = Spawn(R"({"name": "Toy", "active": false,
        "components": [{"type": "ClipPlayer", "clip": {"tracks": {".": {"scale": 0.5}}}}]})");
    Play(R"({"duration": 1, "tracks": [
        {"type": "ActivationTrack", "binding": "Hat", "after": "Revert", "clips": [{"start": 0.2, "duration": 0.1}]},
        {"type": "ActivationTrack", "binding": "Arm", "muted": true},
        {"type": "ActivationTrack", "binding": "Toy", "clips": [{"start": 0.2, "duration": 0.8}]}]})");
    // These are frames 0 to 11; the clips start at 0.2 seconds, which is frame 12.
    Step(12);
    EXPECT_FALSE(hat->sceneObject->ActiveSelf() || toy->ActiveSelf());
    Step();
    EXPECT_TRUE(hat->sceneObject->ActiveSelf());
    // Posed in the very step that woke it, without a frame at full size.
    EXPECT_EQ(toy->transform->LocalScale().x, 0.5f);
    Step(6);
    EXPECT_FALSE(hat->sceneObject->ActiveSelf());
    Step(60);
    // Revert gives the hat back the state it had before the film, the toy keeps what its clip
    // left, and the muted track leaves the arm alone.
    EXPECT_TRUE(hat->sceneObject->ActiveSelf() && toy->ActiveSelf() && arm->sceneObject->ActiveSelf());
}

TEST_F(TimelineTest, AudioCanBeSwappedFollowsItsSourceAndEndsWithItsClip) {
    Use(R"({"duration": 2, "tracks": [{"type": "AudioTrack", "clips": [
        {"name": "First", "start": 0.5, "duration": 1, "volume": 0.5}, {"name": "Absent", "duration": 1}]}]})");
    const TimelineOutput sounds = player->Outputs()[0];
    // The clips are sorted by their start, so the one written first is second here.
    ASSERT_EQ(sounds.track->clips[1].displayName, "First");
    sounds.track->clips[1].AssetAs<AudioClipAsset>()->clip = AudioClip::Silence("name", 5);
    const auto bound = doll->AddComponent<AudioSource>();
    bound->SetVolume(0.5f);
    player->Bind(sounds, bound);
    player->Play();
    Step(30);
    EXPECT_EQ(SoundHistory::Count("name"), 0);
    Step(10);
    ASSERT_EQ(SoundHistory::Count("name"), 1);
    // The clip's 0.5 times the bound source's 0.5.
    EXPECT_EQ(SoundHistory::Played().back().volume, 0.25f);
    const Ref<AudioSource> voice = FindObjectsOfType<AudioSource>().back();
    sounds.track->muted = true;
    Step();
    EXPECT_TRUE(voice->IsPlaying() && voice->mute);
    Step(50);
    // The sound lasts 5 seconds but its clip ends at 1.5; the source itself goes when the film is
    // over at 2.
    EXPECT_FALSE(voice->IsPlaying());
    Step(40);
    EXPECT_FALSE(voice);
}

TEST_F(TimelineTest, TheSilencerMutesTheClipsItPicksAsTheyPlayAndBeginAndTellsThoseThatCodePutIn) {
    static bool effectsOff = false;
    // A static keeps its value if the test is repeated in one process, so it is set anew.
    effectsOff = false;
    const std::vector<float> silence(3 * 8000);
    Resources::Provide("beep.wav", Recordings::Wav(silence, 8000));
    Use(R"({"duration": 3, "tracks": [{"name": "Sounds", "type": "AudioTrack", "clips": [
        {"clip": "beep", "duration": 2}, {"name": "Voice", "duration": 2}, {"clip": "beep", "start": 1}]}]})");
    std::vector<TimelineClip>& clips = player->Outputs()[0].track->clips;
    ASSERT_EQ(clips.size(), 3u);
    clips[1].AssetAs<AudioClipAsset>()->clip = AudioClip::Silence("voice", 5);
    EXPECT_FALSE(clips[0].AssetAs<AudioClipAsset>()->Swapped()) << "the file gave it";
    EXPECT_TRUE(clips[1].AssetAs<AudioClipAsset>()->Swapped()) << "code put it in";
    // The rule is asked again while sounds play, so a change of effectsOff shows in the next step.
    AudioTrack::SilenceWhen([](const AudioTrack& track, const AudioClipAsset& clip) {
        return effectsOff && track.name == "Sounds" && !clip.Swapped();
    });
    const auto playing = [](std::string_view name) {
        std::vector<Ref<AudioSource>> found;
        for (const Ref<AudioSource>& source : FindObjectsOfType<AudioSource>()) {
            if (source->IsPlaying() && source->clip && source->clip->name == name) found.push_back(source);
        }
        return found;
    };
    player->Play();
    Step();
    ASSERT_EQ(playing("beep").size(), 1u);
    ASSERT_EQ(playing("voice").size(), 1u);
    EXPECT_FALSE(playing("beep")[0]->mute);
    effectsOff = true;
    Step();
    EXPECT_TRUE(playing("beep")[0]->mute) << "the playing effect goes on in silence";
    EXPECT_FALSE(playing("voice")[0]->mute);
    // The second beep starts at 1 second, frame 60, while the first still plays.
    Step(60);
    ASSERT_EQ(SoundHistory::Count("beep"), 2);
    EXPECT_EQ(SoundHistory::Played().back().volume, 0) << "the next begins muted";
    AudioTrack::SilenceWhen(nullptr);
    Step();
    for (const Ref<AudioSource>& beep : playing("beep")) EXPECT_FALSE(beep->mute);
}

TEST_F(TimelineTest, AMalformedTimelineNamesItsFileAndPlace) {
    // A track without a type is an AnimationTrack, hence the second message. The slide brings its
    // own length, but a cue has none and needs a duration.
    ExpectErrors<Timeline>(
        "bad.timeline",
        {
            {R"({"tracks": [{"type": "Animator"}]})", "tracks[0].type: \"Animator\" is no kind of track"},
            {R"({"tracks": [{"after": "Revert"}]})", "tracks[0]: AnimationTrack has no field \"after\""},
            {R"({"tracks": [{"type": "CueTrack", "clips": [{"start": 1}]}]})",
             "tracks[0].clips[0]: the clip needs a duration"},
            {R"({"tracks": [{"clips": [{"start": -1, "clip": "slide"}]}]})", "tracks[0].clips[0].start: "},
            {R"({"tracks": [{"clip": "absent"}]})", "tracks[0].clip: there is no AnimationClip \"absent\""},
        });
}

}  // namespace
}  // namespace Engine
