#include <gmock/gmock.h>

#include <cmath>

#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/music.h"
#include "app/maps/island/buttons.h"
#include "app/ui/overlay/app_ui_button.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/video_player.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "games/abc_song/abc_song.h"
#include "tools/drive/monkey.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::AbcSong::Scripts {
namespace {

constexpr float kFilmSeconds = 70;

class SongPlayTest : public PlayTest {
protected:
    static Ref<AbcSongPlayer> Song() { return FindObjectOfType<AbcSongPlayer>(); }
    static Ref<VideoPlayer> Film() { return Song() ? Song()->player : Ref<VideoPlayer>(); }
    static Ref<PausePlayButton> Button() { return FindObjectOfType<PausePlayButton>(); }
    static Ref<AbcSongUIController> Ending() { return FindObjectOfType<AbcSongUIController>(); }

    /// From the hub, as a child opens it: the strip of cards dragged along until the song's is in reach, then a tap.
    static void OpenFromTheHub() {
        Drive::AwaitScene("SelectionScene");
        const Vector2 size = Screen::Size();
        for (int drag = 0; drag < 8 && !Fingers::CanReach(Drive::AwaitObject("AbcSong")); ++drag) {
            Fingers::Drag({size.x * 0.8f, size.y * 0.55f}, {size.x * 0.3f, size.y * 0.55f}, 0.5f);
            Drive::Wait(1);
        }
        Drive::Tap("AbcSong");
        AwaitPlaying();
    }

    static void AwaitPlaying() {
        Drive::AwaitScene("AbcSong");
        Drive::Await("the film to play", [] { return Film() && Film()->IsPlaying() && Button(); });
    }

    /// The loudness, as a root mean square, of what the app mixes over so many seconds.
    static float Loudness(float seconds) {
        AudioOutput::TakeCaptured();
        Drive::Wait(seconds);
        const std::vector<float> samples = AudioOutput::TakeCaptured();
        double sum = 0;
        for (const float sample : samples) sum += double{sample} * sample;
        return samples.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
    }

    /// The middle of an object's box, on the screen.
    static Vector2 Middle(const Ref<BoxCollider>& box) {
        return Fingers::ScreenPoint(box->transform->TransformPoint(box->center));
    }
};

TEST_F(SongPlayTest, TheCardOpensTheSongWhichSilencesTheMusicPlaysToItsEndAndReloadsThenBackLeadsHome) {
    Drive::Start();
    AudioOutput::StartCapture();
    OpenFromTheHub();
    Drive::Wait(1.5f);
    EXPECT_LT(Music::AudioSource()->Volume(), 0.01f) << "the background music is silenced";
    EXPECT_TRUE(QrvSettings::GetMusicStatus()) << "but the setting stays as it was";
    EXPECT_GT(Loudness(4), 0.02f) << "the song is heard";
    EXPECT_GT(Film()->Length(), 40);
    EXPECT_LT(Film()->Length(), 70);

    const Ref<AbcSongUIController> ending = Ending();
    Drive::Await("the film to end", [&] { return ending->Finalized(); }, kFilmSeconds);
    Drive::Wait(1.2f);
    const auto* fader = ending->GetComponent<MapMain::MainMapFaderBehaviour>().Get();
    ASSERT_TRUE(fader);
    EXPECT_NEAR(fader->Alpha(), 0.5f, 0.02f) << "the screen is dimmed";
    EXPECT_FALSE(Button()->boxCollider->Enabled()) << "the pause button is gone";
    for (const auto& [button, offset] :
         {std::pair<Ref<AppUIButton>, float>(ending->back.Get(), ending->backButtonOffset),
          std::pair<Ref<AppUIButton>, float>(ending->reload.Get(), ending->reloadButtonOffset)}) {
        ASSERT_TRUE(button);
        const Vector3 at = button->transform->Position();
        EXPECT_NEAR(at.x, ending->lerpPositionCenter.x + offset, 1) << button->Name();
        EXPECT_NEAR(at.y, ending->lerpPositionCenter.y, 1) << button->Name();
        EXPECT_FLOAT_EQ(button->transform->GetChild(0)->LocalScale().x, ending->lerpSize.x);
        EXPECT_TRUE(button->boxCollider->Enabled()) << button->Name() << " can be pressed";
        EXPECT_FALSE(button->isAutoBehavior);
    }

    const Ref<AbcSongPlayer> first = Song();
    const std::vector<Ref<AppUIButton>> overlay = {ending->back.Get(), ending->reload.Get()};
    Fingers::Tap(Middle(ending->reload->boxCollider));
    Drive::Await("the song to open again", [&] { return Song() && Song() != first; });
    AwaitPlaying();
    EXPECT_LT(Film()->Time(), 3) << "from its start";
    for (const Ref<AppUIButton>& button : overlay) {
        EXPECT_TRUE(button->isAutoBehavior) << "the overlay has its buttons back";
        EXPECT_EQ(button->transform->LocalScale(), Vector3::One());
    }
    Drive::Wait(3);
    Fingers::Back();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(2);
    EXPECT_NEAR(Music::AudioSource()->Volume(), Music::DefaultVolume, 0.01f) << "the music comes back";
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

TEST_F(SongPlayTest, TheButtonPausesAndPlaysOnAndSwapsItsIconEvenWhenTheFingerSlidesOff) {
    Drive::Start();
    AudioOutput::StartCapture();
    OpenFromTheHub();
    Drive::Wait(2);
    const Ref<PausePlayButton> button = Button();
    const Vector3 scale = button->transform->LocalScale();
    Fingers::Tap(Middle(button->boxCollider));
    EXPECT_TRUE(Film()->IsPaused()) << "the first tap pauses the song, which starts playing";
    EXPECT_TRUE(button->play->ActiveSelf());
    EXPECT_FALSE(button->pause->ActiveSelf());
    EXPECT_NEAR(button->transform->LocalScale().x, scale.x, 1e-4f) << "the press is undone on release";
    const double time = Film()->Time();
    EXPECT_LT(Loudness(1.5f), 1e-3f) << "a paused song is silent";
    EXPECT_EQ(Film()->Time(), time);

    // Pressed, then slid off before the finger lifts: the release still counts.
    const Vector2 on = Middle(button->boxCollider);
    Fingers::Down(on);
    Drive::Step(2);
    EXPECT_NEAR(button->transform->LocalScale().x, scale.x * 0.9f, 1e-4f) << "a press shrinks it";
    Fingers::Slide({on.x - 300, on.y + 300}, 0.3f);
    Fingers::Up();
    Drive::Step(2);
    EXPECT_TRUE(Film()->IsPlaying());
    EXPECT_FALSE(button->play->ActiveSelf());
    EXPECT_TRUE(button->pause->ActiveSelf());
    EXPECT_NEAR(button->transform->LocalScale().x, scale.x, 1e-4f);
    EXPECT_GT(Loudness(1.5f), 0.02f);
    EXPECT_GT(Film()->Time(), time + 1);
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

TEST_F(SongPlayTest, LeavingAtAnyMomentLeadsHomeAndGivesTheMusicBackOnlyWhenItsSettingIsOn) {
    for (const bool music : {false, true}) {
        Drive::Start({.seed = music ? 2 : 3});
        QrvSettings::SetMusicStatus(music);
        for (const float moment : {0.1f, 6.f, 25.f}) {
            OpenFromTheHub();
            Drive::Wait(moment);
            Fingers::Back();
            Drive::AwaitScene("SelectionScene");
            Drive::Wait(2);
            EXPECT_EQ(QrvSettings::GetMusicStatus(), music);
            if (music) {
                EXPECT_NEAR(Music::AudioSource()->Volume(), Music::DefaultVolume, 0.01f) << moment;
            } else {
                EXPECT_LT(Music::AudioSource()->Volume(), 0.01f) << "the music stays off after " << moment << " s";
            }
        }
        const Json summary = Drive::Finish();
        EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
    }
}

/// At each shape of screen: a screen as wide as 16:9 or narrower shows the whole width of the film, a wider one its
/// whole height; and a child's random touches break nothing.
class SongEverywhereTest : public SongPlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(SongEverywhereTest, TheFilmFitsTheScreenAndRandomTouchesBreakNothing) {
    const Vector2Int size = GetParam();
    Drive::Start({.size = size});
    Drive::Open(std::make_shared<AbcSongSceneParameters>(static_cast<int>(SceneName::SelectionScene)));
    AwaitPlaying();
    Drive::Step();
    const bool wide = static_cast<float>(size.x) / static_cast<float>(size.y) > 1.777778f;
    EXPECT_EQ(Film()->fit, wide ? VideoFit::FitHeight : VideoFit::FitWidth);
    const Drive::MonkeyReport report = Drive::Monkey(1, 5);
    EXPECT_GT(report.touches, 30);
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

INSTANTIATE_TEST_SUITE_P(Screens, SongEverywhereTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}));

}  // namespace
}  // namespace Zelk::Quorvane::Games::AbcSong::Scripts
