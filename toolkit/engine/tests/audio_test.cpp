/*
 * Checks playback through the newer audio library and its separation from the older one. The
 * fixture registers the types and creates a listener, and the tests then play silent tones, step
 * time and read the state of the sounds. Each library has its own controller and finds its own
 * sounds, but mixer levels are shared between them.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/module.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/engine/module.h"
#include "toolkit/engine/older/audio.h"

namespace Zelk::ToolKit {
namespace {

class AudioTest : public EngineTest {
protected:
    AudioTest() {
        Core::RegisterTypes();
        Extensions::RegisterTypes();
        SceneObject::Create("ears")->AddComponent<AudioListener>();
    }

    static std::shared_ptr<AudioClip> Tone(float seconds) { return AudioClip::Silence("tone", seconds); }
    // Counts the sounds in the effects group, which is where clicks are played.
    static int Effects() { return AudioController::GetGroup(Audio::GroupNameSound).SoundsCount(); }
};

TEST_F(AudioTest, AClickIsHeardOnceHoweverFastItIsTapped) {
    const auto click = Resources::Load<AudioClip>(Audio::PathToClickAudio);
    ASSERT_TRUE(click);
    // Three taps fall in one frame and a fourth comes a step later, so the check covers repeats
    // both within a frame and across frames.
    for (int tap = 0; tap < 3; ++tap) Audio::PlayClick();
    Step();
    Audio::PlayClick();
    EXPECT_EQ(Effects(), 1);
    EXPECT_TRUE(Audio::ClickSound()->IsPlaying());
    // Waits just past the clip's end, after which the click must leave its group and be playable
    // again.
    StepSeconds(click->Length() + 0.1f);
    EXPECT_EQ(Effects(), 0);
    Audio::PlayClick();
    EXPECT_EQ(Effects(), 1);
}

TEST_F(AudioTest, SoundsPlayInTheirGroupsAndFollowTheGroupVolumes) {
    const auto voice = Audio::PlaySound(Tone(2), 0.8f, 1, false, false, {}, Audio::GroupNameVoice);
    const auto effect = Audio::PlaySound(Tone(2));
    ASSERT_TRUE(voice && effect);
    ASSERT_TRUE(voice->Source()->outputGroup);
    EXPECT_EQ(voice->Source()->outputGroup->name, "voice_main");
    EXPECT_EQ(effect->Source()->outputGroup->name, "sfx");
    Audio::SetVoiceVolume(0.5f);
    // The sound's own volume is multiplied by that of its group: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(voice->Source()->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(effect->Source()->Volume(), 1);
    AudioController::GetGroup(Audio::GroupNameSound).SetEnabled(false);
    EXPECT_TRUE(effect->Source()->mute);
    EXPECT_FALSE(voice->Source()->mute);
    EXPECT_TRUE(TolvaneAudioMixer::SetFloat("voice_back", -80, false));
    float level = 0;
    // Set through one library and read through the other, which shows that both reach the same
    // mixer.
    EXPECT_TRUE(Older::TolvaneAudioMixer::GetFloat("voice_back", level));
    EXPECT_EQ(level, -80);
    // The background voices' level is not the main voices': the letters' names go on.
    EXPECT_EQ(voice->Source()->outputGroup->Gain(), 1);
    EXPECT_TRUE(TolvaneAudioMixer::SetFloat("voice_back", 0, false));
    // Zero has no logarithm, so a floor of -144 stands in for minus infinity.
    EXPECT_EQ(Older::TolvaneAudioMixer::lin_to_dB(0), -144);
    // Decibels become amplitude as 10 to the power of dB / 20, so -20 gives 0.1.
    EXPECT_FLOAT_EQ(Older::TolvaneAudioMixer::dB_to_lin(-20), 0.1f);
}

TEST_F(AudioTest, LeavingASceneCutsItsSoundsButNotPersistentOnes) {
    const auto scene = AudioController::Play(Audio::GroupNameMusic, Tone(5), 1, true);
    const auto kept = AudioController::Play(Audio::GroupNameMusic, Tone(5), 1, true, true);
    Step();
    // The new scene brings its own listener, since the fixture's one belongs to the scene being
    // left.
    LoadScene("Next", R"({"objects": [{"name": "ears", "components": [{"type": "AudioListener"}]}]})");
    StepSeconds(1.5f);
    EXPECT_FALSE(scene->Source());
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_TRUE(AudioController::Instance());  // the controller is kept across the load
}

TEST_F(AudioTest, AFadeOfEverySoundIsHeardThroughout) {
    const auto music = AudioController::Play(Audio::GroupNameMusic, Tone(5));
    Step();
    AudioController::FadeAll(0.25f, 0);
    StepSeconds(0.125f);
    // Half of the 0.25 seconds has gone, so the volume should be near one half; the tolerance
    // allows for whole frames.
    EXPECT_NEAR(music->Source()->Volume(), 0.5f, 0.1f);
    StepSeconds(0.15f);
    EXPECT_EQ(music->Source()->Volume(), 0);
    // A fade to zero silences the music but does not stop it.
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioTest, TheTwoLibrariesKeepTheirSoundsApart) {
    const auto older = Older::Audio::PlaySound(Tone(3));
    const auto newer = Audio::PlaySound(Tone(3));
    ASSERT_TRUE(older && newer);
    // Both tones have the same name, so each search must stay within its own library to find the
    // right one.
    EXPECT_EQ(Audio::FindSound("tone"), newer);
    EXPECT_EQ(Older::Audio::FindSound("tone"), older);
    Older::Audio::AbortAllSounds();
    EXPECT_FALSE(older->Source());
    EXPECT_TRUE(newer->IsPlaying());
    const Ref<Older::AudioController> controller = Older::AudioController::Instance();
    EXPECT_NE(controller->sceneObject, AudioController::Instance()->sceneObject);
    EXPECT_EQ(controller->sceneObject->name, TypeOf<Older::AudioController>().fullName);
    LoadScene("Next");
    EXPECT_TRUE(controller);
    EXPECT_EQ(Older::AudioController::Instance(), controller);
}

}  // namespace
}  // namespace Zelk::ToolKit
