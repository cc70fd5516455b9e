/*
 * Checks that the older animation helper plays a clip together with the sound of the same name,
 * stretched to the same length if asked. The fixture provides a generated WAV file under that
 * name, a listener and an object with a one-second clip. The tests then step time and compare the
 * animation with the sound.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/testing/engine_test.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/engine/module.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/audio.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

/// A silent 16-bit mono WAV file of that length.
std::string Wav(float seconds) {
    constexpr int kRate = 8000;
    const auto samples = static_cast<std::uint32_t>(seconds * kRate);
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        // WAV numbers are little-endian, so the lowest byte goes first.
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    bytes += "RIFF";
    // The size counts everything after this field: 36 bytes of header and the samples. Half a
    // second is 4000 samples, which gives 8036.
    put(36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    // The length of the format block that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // one channel
    put(kRate, 4);
    // Bytes per second, at two bytes for each sample.
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(samples * 2, 4);
    bytes.append(samples * 2, '\0');
    return bytes;
}

class OlderAnimTest : public EngineTest {
protected:
    OlderAnimTest() {
        Newer::Extensions::RegisterTypes();
        SceneObject::Create("ears")->AddComponent<AudioListener>();
        Resources::Provide("Sounds/jump.wav", Wav(0.5f));
    }

    // Member initialisers run before the constructor's body, so this object is spawned before the
    // types are registered there and before the listener exists.
    Ref<SceneObject> jumper_ = Spawn(R"({"name": "Jumper", "components": [{"type": "ClipPlayer",
        "clips": [{"name": "jump", "length": 1, "tracks": {}}], "playAutomatically": false}]})");
};

TEST_F(OlderAnimTest, AnAnimationAndItsSoundStartAndEndTogether) {
    std::shared_ptr<Newer::Sound> sound;
    const auto anim = Anim::PlayWithSound(sound, jumper_, "jump", 2, true);
    ASSERT_TRUE(anim && sound);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_FLOAT_EQ(sound->PlayLength(), 2);  // the half-second sound is stretched over the two seconds
    EXPECT_EQ(Older::Audio::FindSound("jump"), sound);
    EXPECT_FALSE(Newer::Audio::FindSound("jump")) << "the mini-games' library plays it";
    // The checks at 1.9 and 2.1 seconds enclose the end at 2, with room for whole frames.
    StepSeconds(1.9f);
    EXPECT_TRUE(anim->isPlaying() && sound->IsPlaying());
    StepSeconds(0.2f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(OlderAnimTest, WithoutAligningTheSoundKeepsItsOwnPace) {
    std::shared_ptr<Newer::Sound> sound;
    Anim::PlayWithSound(sound, jumper_, "jump", 0.5f, false, WrapMode::Default, 1, {}, false);
    ASSERT_TRUE(sound);
    EXPECT_FLOAT_EQ(sound->Pitch(), 1);
}

}  // namespace
}  // namespace Zelk::Modules::ToolKit::Scenario
