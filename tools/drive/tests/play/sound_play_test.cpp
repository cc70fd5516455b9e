// With the settings' sound switched off the games' effects are silent and their voices still heard, across games.

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/sounds.h"
#include "engine/audio/audio_output.h"
#include "engine/scene/scenes.h"
#include "toolkit/engine/audio/mixer.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk {
namespace {

class SoundPlayTest : public PlayTest {
protected:
    /// The loudest each clip was heard at since the history was last cleared.
    static std::map<std::string, float> Loudest() {
        std::map<std::string, float> loudest;
        for (const PlayedSound& sound : SoundHistory::Played()) {
            loudest[sound.clip] = std::max(loudest[sound.clip], sound.heard);
        }
        return loudest;
    }
    static float Level(std::string_view group) {
        float decibels = 1;
        ToolKit::TolvaneAudioMixer::GetFloat(group, decibels);
        return decibels;
    }
};

/// A letter's name or a word, as the games' voice clips are named; effects have other names.
bool IsLettersOrWord(const std::string& clip) {
    return !clip.empty() && std::ranges::all_of(clip, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// With the sound off from the start, the effects that the older games play on the effects' bus, and those that their
// scenes' sources play by themselves, were heard until a game that mutes that bus had been played. Once one had, the
// main voices' bus was muted with it, and the next games spelled their letters and words in silence.
TEST_F(SoundPlayTest, WithTheSoundOffEveryGamesEffectsAreSilentAndItsLettersAndWordsAreHeard) {
    Drive::Start();
    Quorvane::QrvSettings::SetSoundStatus(false);
    Quorvane::Sounds::TurnOff();
    struct Case {
        const char* entry;
        std::vector<std::string> effects;
    };
    const Case games[] = {{"Elevators", {"door_vxod_open", "LIFT_MOVE_loop"}},
                          {"RocketSyllables", {"ROKET_fly", "IncorrectLetter"}},
                          {"Fireworks", {"Button_push", "burst"}},
                          {"Eraser", {"sparkle"}},
                          {"Bathroom", {"FOAM_ONE_BUBBLE"}},
                          // It mutes the effects' bus itself; the voices' bus must stay open for the next.
                          {"Platforms", {"Win"}},
                          {"Elevators", {"door_vxod_open"}}};
    for (const Case& game : games) {
        SCOPED_TRACE(game.entry);
        SoundHistory::Clear();
        Drive::PlayEntry(game.entry);
        const std::map<std::string, float> loudest = Loudest();
        for (const std::string& effect : game.effects) {
            ASSERT_TRUE(loudest.contains(effect)) << effect << " is not played";
            EXPECT_EQ(loudest.at(effect), 0) << effect << " is heard";
        }
        int voices = 0;
        for (const auto& [clip, heard] : loudest) {
            if (!IsLettersOrWord(clip)) continue;
            ++voices;
            EXPECT_GT(heard, 0) << clip << " is not heard";
        }
        EXPECT_GT(voices, 0) << "no letter or word is played";
    }
}

// The clean-up lets the effects' bus go of the sound switch, and the next start takes it up again: the controller is
// made once and outlives them, so a start that only looked it up would leave the bus as the clean-up had found it, and
// with the sound on again the games' effects would stay silent.
TEST_F(SoundPlayTest, AfterTheCleanUpTheNextStartFollowsTheSoundSwitchAgain) {
    Quorvane::QrvSettings::SetSoundStatus(false);
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    ASSERT_EQ(Level("sfx"), -80);
    Scenes::Load("QuorvaneCleanUp");
    Drive::Wait(1);
    Quorvane::Sounds::TurnOn();
    EXPECT_EQ(Level("sfx"), -80) << "the clean-up has let the bus go of the switch";

    Quorvane::QrvSettings::SetSoundStatus(true);
    Scenes::Load("Logo");
    Drive::AwaitScene("SelectionScene");
    EXPECT_EQ(Level("sfx"), 0);
    SoundHistory::Clear();
    Drive::PlayEntry("Elevators");
    EXPECT_GT(Loudest()["door_vxod_open"], 0) << "the sound is on";
    Quorvane::QrvSettings::SetSoundStatus(false);
    Quorvane::Sounds::TurnOff();
    EXPECT_EQ(Level("sfx"), -80);
    EXPECT_EQ(Level("voice_back"), -80);
    Quorvane::Sounds::TurnOn();
    EXPECT_EQ(Level("sfx"), 0);
}

}  // namespace
}  // namespace Zelk
