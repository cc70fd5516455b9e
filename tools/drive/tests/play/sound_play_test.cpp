// With the settings' sound switched off the games' effects are silent and their voices still heard, across games.

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/sounds.h"
#include "engine/audio/audio_output.h"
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
};

// A game that mutes the effects' bus while the sound is off muted the main voices' bus as well, and it stays so for
// the games that follow: they spelled their letters and words in silence.
TEST_F(SoundPlayTest, AfterAGameThatMutesTheEffectsTheNextGamesStillSayTheirLettersAndWords) {
    Drive::Start();
    Quorvane::QrvSettings::SetSoundStatus(false);
    Quorvane::Sounds::TurnOff();
    Drive::PlayEntry("Platforms");
    struct Case {
        const char* entry;
        const char* voice;
        const char* effect;
    };
    for (const Case& game : {Case{"Elevators", "BIN", "door_vxod_open"}, Case{"RocketSyllables", "HOP", "ROKET_fly"},
                             Case{"Fireworks", "HIT", "Button_push"}}) {
        SCOPED_TRACE(game.entry);
        SoundHistory::Clear();
        Drive::PlayEntry(game.entry);
        std::map<std::string, float> loudest = Loudest();
        ASSERT_TRUE(loudest.contains(game.voice) && loudest.contains(game.effect)) << "the game did not play them";
        EXPECT_GT(loudest[game.voice], 0) << game.voice << " is not heard";
        EXPECT_EQ(loudest[game.effect], 0) << game.effect << " is heard";
    }
}

}  // namespace
}  // namespace Zelk
