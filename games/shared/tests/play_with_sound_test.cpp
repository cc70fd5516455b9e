/*
 * Checks how a letter and a sound name lead to an audio clip. The letter, marks included, picks
 * one of four voices; the voice names a folder and the sound names the clip in it. The tests
 * follow that path from the table to the loaded clip, then try every sound and the names that lead
 * nowhere.
 */
#include <gtest/gtest.h>

#include "app/core/tests/support/core_test.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/resources.h"
#include "games/shared/play_with_sound.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

class PlayWithSoundTest : public Testing::CoreTest {};

TEST_F(PlayWithSoundTest, EveryLetterHasOneOfFourVoicesAndItsMarksArePartOfItsName) {
    EXPECT_EQ(PlayWithSound::VoiceTable().size(), 63u);
    // A mark makes a separate entry and is not stripped: "S" has voice V but "S." has U, and "E"
    // and "E''" share S while "E'" has V.
    const struct {
        const char* letter;
        const char* voice;
    } cases[] = {{"A", "U"},  {"S", "V"}, {"S.", "U"}, {"S..", "U"}, {"E", "S"},  {"E'", "V"}, {"E''", "S"},
                 {"''", "U"}, {"'", "S"}, {"N", "V"},  {"N~", "U"},  {"G^", "N"}, {"YA", "N"}, {"I''", "V"}};
    for (const auto& each : cases) EXPECT_EQ(PlayWithSound::VoiceOf(each.letter), each.voice) << each.letter;
    EXPECT_EQ(PlayWithSound::VoiceOf("a"), "") << "case counts";
    EXPECT_EQ(PlayWithSound::VoiceOf("S..."), "");
}

// A has voice U, so its clip must hold the same data as the one in the U folder and differ from
// V's. Two requests give two distinct clip objects.
TEST_F(PlayWithSoundTest, AVoiceIsTheClipOfItsNameInTheLettersFolder) {
    const auto clip = PlayWithSound::ReturnAudio("A", AnimSound::HEAD_NEDOVOLEN);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "HEAD_NEDOVOLEN(Clone)");
    EXPECT_EQ(clip->Data(), Resources::Load<AudioClip>("Sounds/anim/U/HEAD_NEDOVOLEN")->Data());
    EXPECT_NE(clip->Data(), Resources::Load<AudioClip>("Sounds/anim/V/HEAD_NEDOVOLEN")->Data());
    EXPECT_NE(clip, PlayWithSound::ReturnAudio("A", AnimSound::HEAD_NEDOVOLEN)) << "each asks for a copy of its own";

    // The overload that takes a text finds its folder in the same way: S has voice V.
    const auto no = PlayWithSound::ReturnAudio("S", "Letter_NO");
    ASSERT_TRUE(no);
    EXPECT_EQ(no->Data(), Resources::Load<AudioClip>("Sounds/anim/V/Letter_NO")->Data());
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(PlayWithSound::ReturnAudio("O", "Letter_waiting_" + std::to_string(i)));
}

TEST_F(PlayWithSoundTest, EverySoundIsSpelledAsItsValueAndEachVoiceHasThemAll) {
    EXPECT_EQ(PlayWithSound::NameOf(AnimSound::PodPalcem_1), "PodPalcem_1");
    EXPECT_EQ(PlayWithSound::NameOf(AnimSound::DAVAY_DAVAY), "DAVAY_DAVAY");
    EXPECT_EQ(PlayWithSound::NameOf(AnimSound::VSPRIG), "VSPRIG");
    for (const char* letter : {"A", "A..", "A~", "A^"}) {
        // The cast relies on the sounds being numbered from 0 to VSPRIG without gaps. A sound
        // added after VSPRIG would not be tried.
        for (int sound = 0; sound <= static_cast<int>(AnimSound::VSPRIG); ++sound) {
            EXPECT_TRUE(PlayWithSound::ReturnAudio(letter, static_cast<AnimSound>(sound)))
                << letter << " " << PlayWithSound::NameOf(static_cast<AnimSound>(sound));
        }
    }
}

// Both halves of the lookup can fail, the letter or the sound, and either gives an empty pointer,
// not an exception.
TEST_F(PlayWithSoundTest, AnUnknownLetterOrSoundGivesNone) {
    EXPECT_FALSE(PlayWithSound::ReturnAudio("1", AnimSound::FON));
    EXPECT_FALSE(PlayWithSound::ReturnAudio("", "Letter_NO"));
    EXPECT_FALSE(PlayWithSound::ReturnAudio("A", "NO_SUCH_SOUND"));
    EXPECT_FALSE(PlayWithSound::ReturnAudio("A", ""));
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
