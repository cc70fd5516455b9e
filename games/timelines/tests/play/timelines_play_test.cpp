/*
 * Plays the film scene as a player meets it, on a wide and on a narrow screen, both to its end and
 * left halfway. The waits follow the scene's own order: the name, the film, the name again, then
 * the win menu.
 */
#include <gmock/gmock.h>

#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/music.h"
#include "engine/animation/timeline_player.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "games/timelines/timelines.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::OnlyTimelines {
namespace {

using TimelinesPlayTest = PlayTest;

TEST_F(TimelinesPlayTest, AWordsFilmPlaysBetweenItsNameSaidTwiceAndEndsInTheWinMenu) {
    Drive::Start();
    Drive::Open("Mirrowin", "CAT");
    ASSERT_EQ(Scenes::Active().name, "Mirrowin#OnlyCutscene");
    const Ref<MirrowinBootstrap> film = FindObjectOfType<MirrowinBootstrap>();
    ASSERT_TRUE(film);
    EXPECT_EQ(film->Word(), "CAT");
    // Everything after the first letter is lowered, the second word's initial included.
    EXPECT_EQ(MirrowinBootstrap::SoundName("QUEEN BEE"), "Queen bee");
    const Ref<TimelinePlayer> director = film->Director();
    ASSERT_TRUE(director);
    // The name first: the film waits for it.
    EXPECT_FALSE(director->IsPlaying());
    Drive::Await("the film to start", [&] { return director->IsPlaying(); }, 10);
    // On a wide screen the 16:9 camera track moves the scene's camera, at its size.
    EXPECT_FLOAT_EQ(Camera::Main()->orthographicSize, 768);
    Drive::Await("the film to end", [&] { return !director->IsPlaying(); }, 20);
    // The name is said a second time before the game finishes, so the menu comes some seconds
    // after the film.
    Drive::AwaitWinMenu(20);
    EXPECT_TRUE(QrvSettings::GetMusicStatus());
}

TEST_F(TimelinesPlayTest, LeavingAFilmBeforeItsEndGivesTheMusicBack) {
    // 1024 / 768 is about 1.33, below the 1.68 at which the narrow framing begins.
    Drive::Start({.size = {1024, 768}});
    Drive::Open("Mirrowin", "DOG");
    const Ref<MirrowinBootstrap> film = FindObjectOfType<MirrowinBootstrap>();
    ASSERT_TRUE(film);
    // A narrow screen shows the 4:3 track, from further away.
    EXPECT_FLOAT_EQ(Camera::Main()->orthographicSize, 1050);
    Drive::Wait(3);
    Fingers::Back();
    Drive::Await("the film to be left", [] { return Scenes::Active().name != "Mirrowin#OnlyCutscene"; });
    EXPECT_TRUE(QrvSettings::GetMusicStatus());
    // Opened again, the film has to run through as if it had never been left.
    Drive::Open("Mirrowin", "DOG");
    Drive::AwaitWinMenu(40);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::OnlyTimelines
