/*
 * Runs short scripts of the older commands in a live test scene and checks the variables, objects,
 * sounds and messages they leave behind. Starting a player runs its lines up to the first wait at
 * once, so many results are checked with no step in between; Step and StepSeconds then move the
 * clock for the rest. Results come back mostly through the static variables of ScenarioPlayer,
 * which successive scripts of one test share. Objects reach a script through its table: PlayWith
 * fills the slots in order and Field names a slot inside a line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/messages/message_bus.h"
#include "engine/input/feed.h"
#include "engine/input/keys.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/layers.h"
#include "engine/scene/resources.h"
#include "engine/services/local/settings.h"
#include "toolkit/engine/module.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/scene_objects.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/input/mouse_emulator.h"
#include "toolkit/legacy/module.h"
#include "toolkit/legacy/shell/debug_gui.h"
#include "toolkit/scenario/newer/scenario_extensions.h"
#include "toolkit/scenario/older/commands.h"
#include "toolkit/scenario/older/runtime_assets.h"
#include "toolkit/scenario/tests/support/script_test.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

using Zelk::ToolKit::DebugGUI;
using Zelk::ToolKit::Scenario::ScriptTest;

/// A silent 16-bit mono WAV file of that length.
std::string Wav(float seconds) {
    // At 8000 samples a second and two bytes a sample, Wav(0.5f) holds 4000 samples, so 8000 bytes
    // of data, and the first size field reads 8036.
    constexpr int kRate = 8000;
    const auto samples = static_cast<std::uint32_t>(seconds * kRate);
    std::string bytes;
    // Writes the low byte first, as WAV files need: put(8000, 4) gives the bytes 40 1f 00 00 in
    // hexadecimal.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    bytes += "RIFF";
    // This size counts everything after the field itself: 36 more bytes of header, then the
    // samples.
    put(36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    // Format 1 is plain PCM; the next value is the single channel.
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample. The three must agree
    // with the rate above, since a reader can work out the play length from them.
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(samples * 2, 4);
    bytes.append(samples * 2, '\0');
    return bytes;
}

/// Writes down what it is sent.
class Receiver final : public Behaviour {
public:
    std::string heard;

    // Makes the private method reachable by the name that a "send" line gives.
    static void Describe(Type<Receiver>& type) { type.Method("Hear", &Receiver::Hear); }

private:
    // Appends instead of replacing, so a message delivered twice would show as "hihi".
    void Hear(std::string text) { heard += text; }
};

class OlderCommandsTest : public ScriptTest {
protected:
    // The component types are registered before any object is built. The tagged camera serves as
    // Camera::Main(), under which the test of the sync clock hangs its sound source.
    OlderCommandsTest() {
        Zelk::ToolKit::Extensions::RegisterTypes();
        Zelk::ToolKit::Legacy::RegisterTypes();
        SceneObject::Create("ears")->AddComponent<AudioListener>();
        Zelk::ToolKit::InputMT::Instance();
        SceneObject::Create("camera")->AddComponent<Camera>()->sceneObject->tag = "MainCamera";
    }

    /// A script whose lines name the objects of the table by index.
    Ref<ScenarioPlayer> PlayWith(const std::vector<std::string>& lines, const std::vector<Ref<SceneObject>>& objects) {
        // The host is made first because the table stores each object relative to it. InitOnStart
        // is off so that nothing runs until both the text and the table are complete; Init then
        // starts the script.
        const Ref<SceneObject> host = SceneObject::Create("Host");
        const Ref<ScenarioPlayer> player = host->AddComponent<ScenarioPlayer>();
        player->InitOnStart = false;
        player->SourceCode = Zelk::ToolKit::Scenario::Source(lines);
        for (const Ref<SceneObject>& object : objects) {
            // SetItem writes into a slot that already exists, so an empty one is appended first.
            // The object at index i of the list thus lands in slot i, which is what Field(i)
            // names.
            player->SourceCode->Objects.patches.emplace_back();
            player->SourceCode->Objects.SetItem(player->SourceCode->Objects.Length() - 1, host, Object(object.Get()));
        }
        player->Init();
        return player;
    }

    // Field(1) gives byte 3, "&object=1" and byte 2. The parser cuts this out of the line and
    // attaches the object of slot 1.
    static std::string Field(int index) { return "\x03&object=" + std::to_string(index) + "\x02"; }
};

// The checks stand on both sides of the half second: at 0.45 the next line has not run, at 0.55 it
// has.
TEST_F(OlderCommandsTest, WaitHoldsTheScriptOnGameTime) {
    Play<ScenarioPlayer>({"wait 0.5", "[done] := 1"});
    StepSeconds(0.45f);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "");
    StepSeconds(0.1f);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "1");
    // "timescale" without a number sets the scale to 0. Even "wait 0" does not end inside the
    // starting call but needs game time to move on.
    Play<ScenarioPlayer>({"timescale", "wait 0", "[paused] := 1"});
    Step(5);
    EXPECT_EQ(ScenarioPlayer::GetVar("paused"), "");  // with the time scale at 0 game time stands still
}

// The jump passes over "[n] := 1" and runs the command that follows the label on the same line, so
// [m] copies 2. In the second script the "wait 0" gives each pass a tick of its own, and the line
// after the jump is never reached.
TEST_F(OlderCommandsTest, GotoJumpsAndLoops) {
    Play<ScenarioPlayer>({"[n] := 0", "goto step2:2", "[n] := 1", "step2 [n] := 2", "[m] := [n]"});
    EXPECT_EQ(ScenarioPlayer::GetVar("m"), "2");
    const Ref<ScenarioPlayer> looping = Play<ScenarioPlayer>({"top", "wait 0", "goto top loop", "[x] := never"});
    Step(6);
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_EQ(ScenarioPlayer::GetVar("x"), "");
}

TEST_F(OlderCommandsTest, ObjectCommandsActOnTheScene) {
    const Ref<SceneObject> a = SceneObject::Create("A");
    const Ref<SceneObject> b = SceneObject::Create("B");
    const Ref<SceneObject> child = SceneObject::Create("Child", b->transform);
    const Ref<SceneObject> group = SceneObject::Create("Group");
    group->AddComponent<SceneObjectGroup>();
    const Ref<SceneObject> member1 = SceneObject::Create("Btn1", group->transform);
    const Ref<SceneObject> member2 = SceneObject::Create("Other", group->transform);
    // "parent" takes the new parent from its own line and the child from the indented line below.
    // The filter stays on the group once it is set: it limits the "setactive" that follows here,
    // and the "destroy" of the second script too.
    PlayWith({"setactive 0 " + Field(0), "parent " + Field(1), "  " + Field(0), "getparent pa " + Field(0),
              "filter name=Btn1 " + Field(2), "setactive 0 " + Field(2), "destroy Child " + Field(1)},
             {a, b, group});
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->transform->Parent(), b->transform);
    EXPECT_EQ(ScenarioPlayer::GetObjVar("pa"), b);
    EXPECT_FALSE(member1->ActiveSelf());
    EXPECT_TRUE(member2->ActiveSelf());  // the group's filter let only the named child through
    EXPECT_TRUE(group->ActiveSelf());
    // A destroyed object goes only with the next step, so the reference must not be tested before
    // it.
    Step();
    EXPECT_FALSE(child);
    PlayWith({"destroy " + Field(0)}, {group});
    Step();
    EXPECT_FALSE(member1) << "a group's members go";
    EXPECT_TRUE(member2) << "those that its filter lets through";
    EXPECT_TRUE(group);
}

// With these flags "hide" turns off the renderer but leaves the behaviour enabled, and the message
// of the next line still arrives. "components_disable" looks components up by type name; "Nothing"
// matches none and does not keep Receiver from being switched off.
TEST_F(OlderCommandsTest, ShowHideAndComponentsSwitchParts) {
    Types::Register<Receiver>();
    const Ref<SceneObject> a = SceneObject::Create("A");
    const Ref<MeshRenderer> renderer = a->AddComponent<MeshRenderer>();
    const Ref<Receiver> receiver = a->AddComponent<Receiver>();
    PlayWith({"hide NB=1 B=0 " + Field(0), "send Hear hi " + Field(0)}, {a});
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_TRUE(receiver->Enabled());
    EXPECT_EQ(receiver->heard, "hi");
    PlayWith({"show " + Field(0), "components_disable Receiver Nothing " + Field(0)}, {a});
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_FALSE(receiver->Enabled());
}

// The target gives way to a copy of the template that takes over its name, parent and local
// position. The indented assignment names the target, yet {copy} receives the object that replaced
// it.
TEST_F(OlderCommandsTest, CloneReplacesItsTargets) {
    const Ref<SceneObject> templ = SceneObject::Create("Template");
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    const Ref<SceneObject> spot = SceneObject::Create("Spot", parent->transform);
    spot->transform->SetLocalPosition({3, 4, 0});
    PlayWith({"clone PN " + Field(0), "  {copy} := " + Field(1)}, {templ, spot});
    const Ref<SceneObject> copy = ScenarioPlayer::GetObjVar("copy").As<SceneObject>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "Spot");
    EXPECT_EQ(copy->transform->Parent(), parent->transform);
    EXPECT_EQ(copy->transform->LocalPosition(), Vector3(3, 4, 0));
    Step();
    EXPECT_FALSE(spot);
}

// The two clones differ only in their letter, so any difference between the copies comes from it.
// Each needs a dancer of its own, because cloning removes its target. With "A" the clips come
// along with their settings, here playAutomatically off, and the Animator keeps its speed of 2.
TEST_F(OlderCommandsTest, CloneWithAnimationsCarriesThoseOfWhatItReplaces) {
    const Ref<SceneObject> templ = SceneObject::Create("Template");
    const auto dancer = [] {
        return Spawn(R"({"name": "Dancer", "components": [{"type": "ClipPlayer", "playAutomatically": false,
            "clips": [{"name": "dance", "length": 1, "tracks": {}}]}, {"type": "Animator", "speed": 2}]})");
    };
    PlayWith({"clone A " + Field(0), "  {copy} := " + Field(1), "clone N " + Field(0), "  {plain} := " + Field(2)},
             {templ, dancer(), dancer()});
    const Ref<SceneObject> copy = ScenarioPlayer::GetObjVar("copy").As<SceneObject>();
    ASSERT_TRUE(copy);
    const Ref<ClipPlayer> clips = copy->GetComponent<ClipPlayer>();
    ASSERT_TRUE(clips);
    EXPECT_TRUE(clips->GetClip("dance"));
    EXPECT_FALSE(clips->playAutomatically);
    ASSERT_TRUE(copy->GetComponent<Animator>());
    EXPECT_EQ(copy->GetComponent<Animator>()->speed, 2);
    const Ref<SceneObject> plain = ScenarioPlayer::GetObjVar("plain").As<SceneObject>();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name, "Dancer");
    EXPECT_FALSE(plain->GetComponent<ClipPlayer>()) << "without the letter the copy is the template's alone";
    EXPECT_FALSE(plain->GetComponent<Animator>());
}

// The line has no name=, so "Btn" must survive. Layer names are joined with "+" and each known one
// adds its bit; "Nothing" is no layer and adds none.
TEST_F(OlderCommandsTest, FilterSetsOnlyTheFiltersItNames) {
    const Ref<SceneObject> holder = SceneObject::Create("Group");
    const Ref<SceneObjectGroup> group = holder->AddComponent<SceneObjectGroup>();
    group->FilterName = "Btn";
    PlayWith({"filter tag=Player layers=Water+UI+Nothing children=1 regex=x " + Field(0)}, {holder});
    EXPECT_EQ(group->FilterName, "Btn");
    EXPECT_EQ(group->FilterTag, "Player");
    EXPECT_EQ(group->FilterLayers, Layers::Bit(Layers::kWater) | Layers::Bit(Layers::kUi));
    EXPECT_TRUE(group->FilterChildren);
    EXPECT_FALSE(group->FilterRegex) << "a value that is no number reads as 0";
}

TEST_F(OlderCommandsTest, TouchSetsItsFlagOnAPress) {
    // Each pass of the endless block writes [touch] as 0 or 1. On the pass with the press the
    // condition holds, and the ">" after "wait 0" leaves the block, which ends the script.
    const Ref<ScenarioPlayer> player =
        Play<ScenarioPlayer>({"nested -1", "  touch", "  if [touch]", "    [pressed] := 1", "    wait 0 >"});
    Step(3);
    // Three steps without a press show that the flag is written as "0" and not left empty, while
    // the block goes on.
    EXPECT_EQ(ScenarioPlayer::GetVar("pressed"), "");
    EXPECT_EQ(ScenarioPlayer::GetVar("touch"), "0");
    InputFeed::MouseDown(kLeftButton, {100, 100});
    Step(2);
    EXPECT_EQ(ScenarioPlayer::GetVar("pressed"), "1");
    Step(2);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(OlderCommandsTest, TouchTestsEachObjectForItsOwnFlag) {
    // Each pad is 100 units wide. Near is centred on x = 0 and Far on x = 1000, so Far begins at
    // 950 and one press cannot hit both.
    const auto pad = [](const char* name, float x) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->transform->SetPosition({x, 0, 10});
        object->AddComponent<BoxCollider>()->size = {100, 100, 1};
        return object;
    };
    const Ref<SceneObject> far = pad("Far", 1000);
    const Ref<SceneObject> near = pad("Near", 0);
    // Both commands list Far on the head line and Near below it. Only the first gives Near a flag
    // of its own; in the second, the hit on Near goes into c although the head line's own object
    // was missed.
    PlayWith({"nested -1", "  touch var=a " + Field(0), "    " + Field(1) + " var=b", "  touch var=c " + Field(0),
              "    " + Field(1), "  if [b]", "    wait 0 >"},
             {far, near});
    Step(2);
    EXPECT_EQ(ScenarioPlayer::GetVar("b"), "0");
    InputFeed::MouseDown(kLeftButton, {100, 100});
    Step(2);
    EXPECT_EQ(ScenarioPlayer::GetVar("a"), "0") << "the far object was missed";
    EXPECT_EQ(ScenarioPlayer::GetVar("b"), "1") << "the near one was hit";
    EXPECT_EQ(ScenarioPlayer::GetVar("c"), "1") << "a line without its own flag shares the head line's";
}

TEST_F(OlderCommandsTest, AnimWaitsForTheAnimationAndItsLoops) {
    Resources::Provide("Sounds/jump.wav", Wav(0.5f));
    const Ref<SceneObject> jumper = Spawn(R"({"name": "Jumper", "components": [{"type": "ClipPlayer",
        "clips": [{"name": "jump", "length": 1, "tracks": {}}], "playAutomatically": false}]})");
    PlayWith({"anim jump T=0.5 L=2 P=0.25 " + Field(0), "[done] := 1"}, {jumper});
    ASSERT_TRUE(Audio::FindSound("jump"));
    EXPECT_FLOAT_EQ(Audio::FindSound("jump")->PlayLength(), 0.5f);
    StepSeconds(1.0f);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "");  // two plays of half a second, each with a quarter's pause
    StepSeconds(0.6f);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "1");
    // A looping animation has no end to wait for, so the next line runs inside the starting call.
    PlayWith({"anim jump loop " + Field(0), "[looped] := 1"}, {jumper});
    EXPECT_EQ(ScenarioPlayer::GetVar("looped"), "1");
}

TEST_F(OlderCommandsTest, AnimEndsItsLastPlayOnTheSyncClock) {
    const Ref<SceneObject> jumper = Spawn(R"({"name": "Jumper", "components": [{"type": "ClipPlayer",
        "clips": [{"name": "jump", "length": 1, "tracks": {}}], "playAutomatically": false}]})");
    // The clock has already run for three seconds when the command starts. The end still falls
    // between 1.8 and 2.2 seconds after the command, so each of the two plays gets about one
    // second.
    StepSeconds(3);
    PlayWith({"anim jump T1=2 L=2 " + Field(0), "[done] := 1"}, {jumper});
    StepSeconds(1.8f);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "") << "two plays share the two seconds";
    StepSeconds(0.4f);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "1");
}

TEST_F(OlderCommandsTest, ASoundsTimeMultipliesItsLength) {
    Resources::Provide("Sounds/beep.wav", Wav(1));
    Play<ScenarioPlayer>({"sound beep T=2"});
    ASSERT_TRUE(Audio::FindSound("beep"));
    EXPECT_FLOAT_EQ(Audio::FindSound("beep")->PlayLength(), 0.5f) << "T=2 plays a one-second clip at twice the rate";
}

// "animspeed" without a number sets the factor to 0. This "anim" has no time of its own and so
// follows the factor: its one-second clip never gets to its end, and the script goes on waiting.
TEST_F(OlderCommandsTest, ASpeedFactorOfZeroHoldsAnimations) {
    const Ref<SceneObject> jumper = Spawn(R"({"name": "Jumper", "components": [{"type": "ClipPlayer",
        "clips": [{"name": "jump", "length": 1, "tracks": {}}], "playAutomatically": false}]})");
    const Ref<ScenarioPlayer> player = PlayWith({"animspeed", "anim jump " + Field(0), "[done] := 1"}, {jumper});
    EXPECT_EQ(ScenarioPlayer::GetVar("animspeed"), "0");
    StepSeconds(2);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "");
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(OlderCommandsTest, SoundFadeKeepsOrEndsTheSound) {
    // Ten seconds of sound outlast the 3.7 seconds of the test, so the sound can go only because
    // of a fade.
    Resources::Provide("Sounds/hum.wav", Wav(10));
    // This form takes the volume down to 0 within the 2.2 seconds but keeps the sound, so a later
    // script can still find it. After the second form below the sound itself is gone.
    Play<ScenarioPlayer>({"sound hum", "soundfade hum -2"});
    StepSeconds(2.2f);
    ASSERT_TRUE(Audio::FindSound("hum"));
    EXPECT_NEAR(Audio::FindSound("hum")->Volume(), 0, 1e-3);
    Play<ScenarioPlayer>({"soundfade hum 1 -1"});
    StepSeconds(1.5f);
    EXPECT_FALSE(Audio::FindSound("hum"));
}

TEST_F(OlderCommandsTest, SoundWaitsForItsSyncPoint) {
    Resources::Provide("Sounds/tick.wav", Wav(4));
    // The sync point is a share of the clip and not a time in seconds: 0.5 of four seconds is 2,
    // so the script still waits at 1.8 and has gone on at 2.2.
    Play<ScenarioPlayer>({"sound tick sync=0.5", "[done] := 1"});
    ASSERT_TRUE(Audio::FindSound("tick"));
    StepSeconds(1.8f);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "");
    StepSeconds(0.4f);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "1");
    Play<ScenarioPlayer>({"soundstop tick", "sound missing sync=1", "[after] := 1"});
    EXPECT_FALSE(Audio::FindSound("tick"));
    EXPECT_EQ(ScenarioPlayer::GetVar("after"), "1");  // nothing played, so nothing to wait for
}

// Above 1 the sync point counts whole plays as well: 2.5 plays of a one-second clip end the wait
// at 2.5 seconds, between the checks at 2.3 and 2.7.
TEST_F(OlderCommandsTest, ALoopingSoundCountsItsPlaysToTheSyncPoint) {
    Resources::Provide("Sounds/drum.wav", Wav(1));
    const Ref<ScenarioPlayer> player = Play<ScenarioPlayer>({"sound drum loop sync=2.5", "[done] := 1"});
    StepSeconds(2.3f);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "");
    // The counter lives in the thread's root stage, so it can be read only while the thread is
    // alive. Had it not been written, the default of -1 would fail the range.
    ASSERT_FALSE(player->Threads.empty());
    EXPECT_NEAR(player->Threads.front()->RootStage->GetFloatVar("[SoundSyncTime]", -1, false), 2.3f, 0.1f)
        << "the seconds played, loops included, in the thread's own variables";
    StepSeconds(0.4f);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "1") << "in the middle of the third play";
}

TEST_F(OlderCommandsTest, MessagesAndTheEndOfAScript) {
    std::string heard;
    // Both listeners are added before the script starts, because its lines run inside the starting
    // call and a later listener would miss them.
    MessageBus::AddListener<std::string, std::string>(
        "Hello", Owner::RunLong(), [&heard](const std::string& a, const std::string& b) { heard = a + b; });
    Ref<ScenarioPlayer> ended;
    ScenarioStages::ScenarioEnd().Add(
        Owner::RunLong(), [&ended](const Tracked*, const ScenarioEndEventArgs& e) { ended = e.ScenarioPlayer; });
    // The last line stands behind both "End" and "throw_error" and must not run. "getscenario"
    // stores the scene object that carries the player, not the player component.
    const Ref<ScenarioPlayer> player =
        Play<ScenarioPlayer>({"broadcast Hello a b", "getscenario me", "End", "throw_error oops", "[never] := 1"});
    EXPECT_EQ(heard, "ab");
    EXPECT_EQ(ScenarioPlayer::GetObjVar("me"), player->sceneObject);
    EXPECT_EQ(ended, player);
    Step();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ScenarioPlayer::GetVar("never"), "");
}

// "endold" only broadcasts its message. The lines after it still run, down to the mouse button, so
// the one script can test them all.
TEST_F(OlderCommandsTest, TheOlderEndTheObjectBroadcastTheClocksAndTheMouseButton) {
    int ended = 0;
    MessageBus::AddListener<>("Scenario_End", Owner::RunLong(), [&ended] { ++ended; });
    std::string texts;
    Ref<EngineObject> carried;
    // A broadcast reaches a listener only when the number and types of the values match, so this
    // one hears exactly two texts followed by an object.
    MessageBus::AddListener<std::string, std::string, Ref<EngineObject>>(
        "Ping", Owner::RunLong(), [&](const std::string& a, const std::string& b, const Ref<EngineObject>& object) {
            texts = a + b;
            carried = object;
        });
    const Ref<SceneObject> ball = SceneObject::Create("ball");
    // Placed under the main camera because "sound=tick" looks for its source there.
    const Ref<SceneObject> speaker = SceneObject::Create("Audio:tick", Camera::Main()->transform);
    const Ref<AudioSource> source = speaker->AddComponent<AudioSource>();
    using Zelk::ToolKit::MouseEmulator;
    const Ref<MouseEmulator> mouse = SceneObject::Create("mouse")->AddComponent<MouseEmulator>();

    PlayWith({"endold", "!! Ping a b c d e" + Field(0), "fixedstep 0.05", "syncto realtime sound=tick",
              "setmousebtn 1 1", "setmousebtn 7 1"},
             {ball});
    EXPECT_EQ(ended, 1) << "the older end is broadcast once";
    EXPECT_EQ(texts, "") << "four texts and the object match no listener of two texts";
    PlayWith({"!! Ping a b" + Field(0)}, {ball});
    EXPECT_EQ(texts, "ab");
    EXPECT_EQ(carried, Ref<EngineObject>(ball.Get())) << "the line's object comes last";
    EXPECT_FLOAT_EQ(Time::FixedDelta(), 0.05f);
    EXPECT_TRUE(ScenarioPlayer::SyncTimeRealtime());
    EXPECT_EQ(ScenarioPlayer::SyncTimeSound(), source) << "found under the camera as \"Audio:\" and the name";
    EXPECT_TRUE(mouse->Button1);
    PlayWith({"syncto gametime realtime"}, {});
    EXPECT_FALSE(ScenarioPlayer::SyncTimeRealtime()) << "game time wins when both are named";
}

TEST_F(OlderCommandsTest, AVoiceSpeaksInTheInterfaceLanguageAfterFadingTheLastAndAnimdevSuitsTheScreen) {
    Zelk::ToolKit::Storage::RegisterTypes();
    // The language is set before the first voice, since it picks the folder: "hola" is then read
    // from Sounds/es.
    Zelk::ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::es);
    Resources::Provide("Sounds/es/hola.wav", Wav(2));
    Resources::Provide("Sounds/es/adios.wav", Wav(2));
    Play<ScenarioPlayer>({"voice hola"});
    ASSERT_TRUE(Audio::FindSound("hola"));
    Play<ScenarioPlayer>({"voice adios"});
    // 0.4 seconds are longer than the default fade of 0.25 but much shorter than the two-second
    // clip, so the first voice cannot have ended by itself.
    StepSeconds(0.4f);
    EXPECT_FALSE(Audio::FindSound("hola")) << "the earlier voice fades over a quarter of a second and goes";
    EXPECT_TRUE(Audio::FindSound("adios"));

    // The screen is 4:3, so the animation for such screens plays.
    Screen::SetSize(1024, 768);
    // The two clips differ in length to show which was chosen: at 1.5 seconds the plain one-second
    // "jump" would be over, while "jump_ipad" runs on to 3. The second check stands at 3.5.
    const Ref<SceneObject> jumper = Spawn(R"({"name": "Jumper", "components": [{"type": "ClipPlayer",
        "clips": [{"name": "jump", "length": 1, "tracks": {}}, {"name": "jump_ipad", "length": 3, "tracks": {}}],
        "playAutomatically": false}]})");
    PlayWith({"animdev jump " + Field(0), "[done] := 1"}, {jumper});
    StepSeconds(1.5f);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "") << "the three-second animation is still playing";
    StepSeconds(2);
    EXPECT_EQ(ScenarioPlayer::GetVar("done"), "1");
}

// Names are compared by case, so "End" is a command and "end" is not. A foldout is recognised by
// its whole first word: "nested 3" is one, "nestedx" is not.
TEST_F(OlderCommandsTest, CommandNamesAreExact) {
    const auto& registry = ScenarioStages::StageInfos();
    EXPECT_TRUE(registry.contains("End"));
    EXPECT_TRUE(registry.contains("endold"));
    EXPECT_FALSE(registry.contains("end"));
    EXPECT_TRUE(ScenarioStages::IsStageFoldout("nested 3"));
    EXPECT_TRUE(ScenarioStages::IsStageFoldout("macro"));
    EXPECT_FALSE(ScenarioStages::IsStageFoldout("nestedx"));
    // Each generation has a registry of its own, and the older "wait" does not show up in the
    // newer one.
    EXPECT_FALSE(Zelk::ToolKit::Scenario::ScenarioStages::StageInfoDictionary().contains("wait"));
}

TEST_F(OlderCommandsTest, TheSweepDestroysWhatScriptsMade) {
    const Ref<SceneObject> made = SceneObject::Create("made");
    // Marking renames the object, so its old name is gone from here on, though it lives until the
    // sweep.
    RuntimeAssets::MarkGC(made.Get());
    EXPECT_EQ(made->name, RuntimeAssets::GC_NAME);
    auto texture = std::make_shared<Asset>();
    auto material = std::make_shared<Material>();
    std::vector<std::shared_ptr<Asset>> list{texture, material, texture};
    // Moves the assets of the named type to the front of the list: from texture, material, texture
    // the material comes first.
    RuntimeAssets::Order<Material>(list);
    EXPECT_EQ(list.front(), material);
    RuntimeAssets::GCCollect();
    Step();
    EXPECT_FALSE(made);
}

TEST_F(OlderCommandsTest, SceneQueriesFindInactiveObjectsOnlyWhenAsked) {
    const Ref<SceneObject> sleeping = SceneObject::Create("Sleeper");
    SceneObject::Create("Child", sleeping->transform);
    sleeping->SetActive(false);
    // Takes whatever sequence a query returns and counts only the entries that refer to an object.
    const auto count = [](auto sequence) {
        int n = 0;
        for (const auto& item : sequence) n += item ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(SceneObjects::ByName("Sleeper", true)), 1);
    EXPECT_EQ(count(SceneObjects::ByName("Sleeper", false)), 0);
    const auto roots = SceneObjects::Roots(true);
    EXPECT_NE(std::find(roots.begin(), roots.end(), sleeping->transform), roots.end());
}

// The same failure is run twice, first before and then after the development flag is set. Line
// numbers in the log count from 0, so the single line of the script is "Line: 0".
TEST_F(OlderCommandsTest, AFailingThreadOpensTheOverlaysLog) {
    const Ref<DebugGUI> overlay = SceneObject::Create("overlay")->AddComponent<DebugGUI>();
    Play<ScenarioPlayer>({"throw_error quietly"}, "Drawer");
    EXPECT_FALSE(Logged("quietly")) << "only development builds log the error";
    Services::LocalSettings::Current().device.debugBuild = true;
    Play<ScenarioPlayer>({"throw_error oops"}, "Drawer");
    EXPECT_TRUE(Logged("Drawer: Line: 0, oops")) << "with the line that raised it";
    ASSERT_TRUE(overlay->wndLogs);
    EXPECT_TRUE(overlay->wndLogs->is_visible);
    EXPECT_EQ(overlay->wndLogs->windowRect.width, static_cast<float>(Screen::Width()) / 2);
}

TEST_F(OlderCommandsTest, TheDebugWindowComesWithTheOverlay) {
    // The overlay exists before the player starts, as the player's window comes with it. "wait 1"
    // keeps the thread alive, so its tag is still in the list when it is checked.
    SceneObject::Create("overlay")->AddComponent<Zelk::ToolKit::DebugGUI>();
    const Ref<ScenarioPlayer> player = Play<ScenarioPlayer>({"wait 1"}, "Drawer");
    ASSERT_TRUE(player->wndScenario);
    EXPECT_EQ(player->wndScenario->title, "Scenarios");
    EXPECT_EQ(player->wndScenario->windowRect.width, 200);
    EXPECT_EQ(ScenarioPlayer::AllThreadTags().back(), "Drawer");
}

}  // namespace
}  // namespace Zelk::Modules::ToolKit::Scenario

namespace Zelk::ToolKit::Scenario {
namespace {

// Nothing is played here: the objects are gathered from the source text and the table alone. The
// command's own line and the indented ones below it name slots 0, 1 and 0, and the repeated object
// is returned once, in the order of first use.
TEST_F(ScriptTest, ObjectsOfACommandAreReadFromItsLines) {
    const Ref<SceneObject> host = SceneObject::Create("Host");
    const Ref<SceneObject> a = SceneObject::Create("A", host->transform);
    const Ref<SceneObject> b = SceneObject::Create("B", host->transform);
    const Ref<ScenarioPlayer> player = host->AddComponent<ScenarioPlayer>();
    player->SourceCode = Source({"anim x \x03&object=0\x02", "  \x03&object=1\x02", "  \x03&object=0\x02", "wait"});
    // The paths read "0", a mark of three bytes, then the child's name. The literals are split
    // because A and B are hexadecimal digits and would otherwise be taken into the escape before
    // them.
    player->SourceCode->Objects.patches = {std::string("0\xE2\x98\xBA"
                                                       "A"),
                                           std::string("0\xE2\x98\xBA"
                                                       "B")};
    const auto found = ScenarioExtensions::GetAllObjectsForCommand<SceneObject>(*player, "anim");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
}

}  // namespace
}  // namespace Zelk::ToolKit::Scenario
