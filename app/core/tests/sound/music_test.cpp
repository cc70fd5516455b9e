/*
 * Checks which background track starts for a scene and how switching the music off and on acts on
 * it. The fixture loads a scene before it initializes the music, and its destructor cleans the
 * music up again. The tests step time and then judge by the clips recorded for the music's own
 * source and by that source's volume.
 */
#include <gtest/gtest.h>

#include "app/core/sound/music.h"
#include "app/core/tests/support/voices_fixture.h"
#include "engine/audio/audio_output.h"

namespace Zelk::Quorvane {
namespace {

class MusicTest : public Testing::VoicesTest {
protected:
    MusicTest() {
        LoadScene("Start");
        Music::Initialize();
    }
    ~MusicTest() override { Music::CleanUp(); }

    /// The tracks that have started on the music's source.
    static std::vector<std::string> Tracks() {
        std::vector<std::string> tracks;
        for (const PlayedSound& played : SoundHistory::Played()) {
            if (played.source.ends_with("Music.AudioSource")) tracks.push_back(played.clip);
        }
        return tracks;
    }
};

TEST_F(MusicTest, EachKindOfSceneHasItsTrack) {
    for (const auto& [scene, tracks] :
         {std::pair<std::string, std::vector<std::string>>{"QuorvaneMap", {"mainMenuMusic"}},
          {"SelectionScene", {"background_music_main_scene"}},
          {"BathyscapheScene", {"music_ambient"}},
          {"Pairs", {"backgroundMusic1", "backgroundMusic2", "backgroundMusic3"}}}) {
        // Clearing the history makes the first track found below belong to this scene and not to
        // the one before it.
        SoundHistory::Clear();
        Music::ChangeBackgroundMusic(scene);
        StepSeconds(2.5f);
        ASSERT_FALSE(Tracks().empty()) << scene;
        // Pairs may start with one of three tracks, so the test looks the track up in a list
        // instead of comparing one name.
        EXPECT_NE(std::ranges::find(tracks, Tracks().front()), tracks.end()) << scene << " plays " << Tracks().front();
        EXPECT_NEAR(Music::AudioSource()->Volume(), Music::DefaultVolume, 0.01f) << scene;
    }
}

TEST_F(MusicTest, EachSceneRunsItsMusicWithoutAWarning) {
    for (const std::string scene : {"QuorvaneMap", "SelectionScene", "QuorvaneMap"}) {
        LoadScene(scene);
        StepSeconds(1);
        ASSERT_FALSE(Tracks().empty()) << scene;
    }
    EXPECT_FALSE(Logged("No instance of MusicRoutines"));
}

TEST_F(MusicTest, OffFadesTheTrackOutAndOnBackWithoutRestartingIt) {
    Music::ChangeBackgroundMusic("Pairs");
    StepSeconds(2);
    // A restart would add an entry to the history, so an unchanged count later shows that the same
    // track went on.
    const std::size_t started = Tracks().size();
    Music::TurnOff();
    StepSeconds(1.5f);
    EXPECT_EQ(Music::AudioSource()->Volume(), 0);
    Music::TurnOn();
    StepSeconds(1.5f);
    EXPECT_NEAR(Music::AudioSource()->Volume(), Music::DefaultVolume, 0.01f);
    EXPECT_EQ(Tracks().size(), started) << "the running track goes on";

    Music::TurnOff();
    LoadScene("QuorvaneMap");
    StepSeconds(1.5f);
    EXPECT_EQ(Tracks().size(), started) << "no track starts while the music is off";
    Music::TurnOn();
    StepSeconds(2);
    ASSERT_GT(Tracks().size(), started);
    // The last entry tells the map's track from the earlier one of Pairs, which is still in the
    // history.
    EXPECT_EQ(Tracks().back(), "mainMenuMusic") << "switching on starts the active scene's track";
}

}  // namespace
}  // namespace Zelk::Quorvane
