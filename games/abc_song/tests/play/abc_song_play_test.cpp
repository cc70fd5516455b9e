#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/music.h"
#include "app/maps/island/buttons.h"
#include "app/ui/overlay/app_ui_button.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/video_player.h"
#include "engine/base/files.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/tween/ease.h"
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

    /// Watches the film to its end, and the end as it comes: the pause button rises away and can no longer be
    /// pressed, the screen dims to half over a second, and the overlay's back and reload buttons glide to the middle,
    /// grown, where their boxes grow with them and can be pressed.
    static void WatchToTheEnd(const Ref<AbcSongUIController>& ending) {
        struct Before {
            Ref<AppUIButton> button;
            float offset;
            Vector3 box, visual;
        };
        std::vector<Before> before = {{ending->back.Get(), ending->backButtonOffset, {}, {}},
                                      {ending->reload.Get(), ending->reloadButtonOffset, {}, {}}};
        const Ref<PausePlayButton> pausePlay = Button();
        // As the overlay last laid its buttons out, in the step before the end.
        Drive::Await(
            "the film to end",
            [&] {
                if (!Film()->IsPlaying()) return true;
                for (Before& each : before) {
                    each.box = each.button->boxCollider->size;
                    each.visual = each.button->transform->GetChild(0)->LocalScale();
                }
                return false;
            },
            kFilmSeconds);
        EXPECT_FALSE(pausePlay->watchForReloadButton) << "the pause button stops following the reload button";
        const Ref<Transform> body = pausePlay->buttonBody->transform;
        const Vector3 from = body->LocalPosition();
        const Vector3 to = pausePlay->transform->Position() + Vector3{0, 300, 0};
        const auto* fader = ending->GetComponent<MapMain::MainMapFaderBehaviour>().Get();
        ASSERT_TRUE(fader);
        ASSERT_NE(to.y, from.y);
        // Eased in, with a swing back first, over half a second; the dimming is even, over a whole one. Each is seen
        // up to two steps behind the time since the end.
        const auto within = [](float value, float t, const std::function<float(float)>& curve) {
            const float low = std::min(curve(std::max(t - 2 * Time::kStep, 0.f)), curve(t));
            const float high = std::max(curve(std::max(t - 2 * Time::kStep, 0.f)), curve(t));
            return value >= std::min(low, high) - 0.01f && value <= std::max(low, high) + 0.01f;
        };
        const auto rise = [](float at) { return ApplyEase(Ease::InBack, at / 0.5f); };
        const auto dim = [](float at) { return 0.5f * at; };
        bool sweptBack = false;
        std::optional<float> riseOff, dimOff, hiddenOff, pressable;
        for (int step = 1; step <= 70; ++step) {
            Drive::Step();
            const float t = static_cast<float>(step) * Time::kStep;
            if (pausePlay->boxCollider->Enabled() && !pressable) pressable = t;
            if (t < 0.5f - Time::kStep) {
                const float share = (body->LocalPosition().y - from.y) / (to.y - from.y);
                sweptBack |= share < -0.05f;
                if (!within(share, t, rise) && !riseOff) riseOff = t;
            } else if (t > 0.5f + 2 * Time::kStep && body->LocalPosition() != pausePlay->buttonBodyHidePosition) {
                if (!hiddenOff) hiddenOff = t;
            }
            if (t < 1 - Time::kStep ? !within(fader->Alpha(), t, dim)
                                    : t > 1 + 2 * Time::kStep && fader->Alpha() != 0.5f) {
                if (!dimOff) dimOff = t;
            }
        }
        EXPECT_FALSE(pressable) << "the pause button can be pressed again " << *pressable << " s after the end";
        EXPECT_TRUE(sweptBack) << "the rise swings back before it goes";
        EXPECT_FALSE(riseOff) << "the pause button's rise is off its in-back curve at " << *riseOff << " s";
        EXPECT_FALSE(hiddenOff) << "the pause button is not at its hiding place at " << *hiddenOff << " s";
        EXPECT_FALSE(dimOff) << "the dim is off its even second up to half at " << *dimOff << " s";

        Drive::Await("the buttons to arrive", [&] { return ending->Finalized(); }, 10);
        for (const Before& each : before) {
            const Ref<AppUIButton>& button = each.button;
            ASSERT_TRUE(button);
            const Vector3 at = button->transform->Position();
            EXPECT_NEAR(at.x, ending->lerpPositionCenter.x + each.offset, 1) << button->Name();
            EXPECT_NEAR(at.y, ending->lerpPositionCenter.y, 1) << button->Name();
            EXPECT_FLOAT_EQ(button->transform->GetChild(0)->LocalScale().x, ending->lerpSize.x);
            // The box grows as the body did, and stands where the grown body lies from its top-left corner.
            const float ratio = ending->lerpSize.x / each.visual.x;
            const Ref<BoxCollider> box = button->boxCollider;
            EXPECT_NEAR(box->size.x, each.box.x * ratio, 0.01f) << button->Name();
            EXPECT_NEAR(box->size.y, each.box.y * ratio, 0.01f) << button->Name();
            EXPECT_EQ(Vector2(box->center.x, box->center.y), Vector2(250, -250)) << button->Name();
            EXPECT_TRUE(box->Enabled()) << button->Name() << " can be pressed";
            EXPECT_FALSE(button->isAutoBehavior);
        }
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
    WatchToTheEnd(ending);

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
    // The song that opened again keeps the music silent, though the setting has it on, for as long as it plays.
    float loudest = 0;
    for (int second = 0; second < 8; ++second) {
        Drive::Wait(1);
        loudest = std::max(loudest, Music::AudioSource()->Volume());
    }
    EXPECT_LT(loudest, 0.01f) << "the music stays silent in the song that opened again";
    EXPECT_TRUE(QrvSettings::GetMusicStatus());
    Fingers::Back();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(2);
    EXPECT_NEAR(Music::AudioSource()->Volume(), Music::DefaultVolume, 0.01f) << "the music comes back";
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

TEST_F(SongPlayTest, AtTheEndTheOverlaysOwnBackLeadsHomeAndGivesTheButtonsAndTheMusicBack) {
    Drive::Start({.seed = 4});
    OpenFromTheHub();
    const Ref<AbcSongUIController> ending = Ending();
    const Ref<AppUIButton> back = ending->back.Get();
    const float grown = ending->lerpSize.x;
    Drive::Await("the film to end", [&] { return ending->Finalized(); }, kFilmSeconds);
    Drive::Step();
    Fingers::Tap(Middle(back->boxCollider));
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(2);
    EXPECT_NEAR(Music::AudioSource()->Volume(), Music::DefaultVolume, 0.01f) << "the music comes back";
    EXPECT_TRUE(back->isAutoBehavior);
    EXPECT_EQ(back->transform->LocalScale(), Vector3::One());
    EXPECT_LT(back->transform->GetChild(0)->LocalScale().x, grown / 2) << "its body has its own size again";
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

/// In each shipped language the hub's card opens the film of that language's own alphabet song, which plays and is
/// heard.
class SongInEachLanguageTest : public SongPlayTest, public testing::WithParamInterface<std::string> {};

TEST_P(SongInEachLanguageTest, TheCardOpensTheFilmOfTheLanguage) {
    const std::string& language = GetParam();
    Drive::Start({.language = language});
    AudioOutput::StartCapture();
    OpenFromTheHub();
    const std::string film = language == "en" ? "AlphabetSong" : "AlphabetSong_" + language;
    ASSERT_TRUE(Film()->clip);
    EXPECT_EQ(Film()->clip->name, film);
    EXPECT_EQ(Film()->clip.get(), Resources::Find<VideoClip>("AbcSong/" + film).get());
    const double time = Film()->Time();
    Drive::Wait(2);
    EXPECT_GT(Film()->Time(), time + 1.5) << "it plays";
    EXPECT_GT(Loudness(2), 0.02f) << "and is heard";
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

INSTANTIATE_TEST_SUITE_P(Languages, SongInEachLanguageTest, testing::Values("en", "es", "ru"));

/// A language with a song of its own never has the English film read: here that film is bytes that no film is, which
/// would be a load error if anything made a film of them, and the language's own song opens and plays without one.
class SongOfItsOwnTest : public SongPlayTest, public testing::WithParamInterface<std::string> {};

TEST_P(SongOfItsOwnTest, NeverReadsTheEnglishFilm) {
    const std::string& language = GetParam();
    constexpr std::string_view kEnglishFilm = "AbcSong/AlphabetSong.ogv";
    const std::optional<Bytes> english = Files::ReadBytes(Files::DataFolder() / "assets" / kEnglishFilm);
    ASSERT_TRUE(english);
    struct PutBack {
        std::string_view file;
        const Bytes& bytes;
        ~PutBack() { Resources::Provide(file, AsText(bytes)); }
    } putBack{kEnglishFilm, *english};
    Resources::Provide(kEnglishFilm, "no film at all");
    Drive::Start({.language = language});
    OpenFromTheHub();
    ASSERT_TRUE(Film()->clip);
    EXPECT_EQ(Film()->clip->name, "AlphabetSong_" + language);
    const double time = Film()->Time();
    Drive::Wait(1);
    EXPECT_GT(Film()->Time(), time + 0.5) << "it plays";
    for (const std::shared_ptr<Asset>& asset : Resources::Store().Loaded()) EXPECT_NE(asset->name, "AlphabetSong");
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
    EXPECT_EQ(summary["errors"].AsInt(), 0) << summary.ToString();
}

INSTANTIATE_TEST_SUITE_P(Languages, SongOfItsOwnTest, testing::Values("es", "ru"));

/// At each shape of screen: a screen as wide as 16:9 or narrower shows the whole width of the film, a wider one its
/// whole height with the scene's meadow beside it; and a child's random touches break nothing.
class SongEverywhereTest : public SongPlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    /// The film fills the screen's height, and where a wide screen shows the scene's meadow beside it, the film's own
    /// meadow goes on into it: just inside the film's edges the picture is what the meadow alone shows there.
    static void ExpectTheFilmAndTheMeadowBesideItToMakeOnePicture() {
        const Ref<Camera> camera = Camera::Main();
        const Ref<Renderer> film = Film()->GetComponentInChildren<Renderer>();
        ASSERT_TRUE(film && camera);
        const Bounds bounds = film->WorldBounds();
        const Vector3 low = camera->WorldToScreenPoint(bounds.Min());
        const Vector3 high = camera->WorldToScreenPoint(bounds.Max());
        EXPECT_LE(low.y, 0.5f) << "the film reaches the bottom of the screen";
        EXPECT_GE(high.y, static_cast<float>(Screen::Height()) - 0.5f) << "and its top";
        if (low.x <= 0.5f) return;

        Rendering::SetDrawing(true);
        Drive::Step();
        const std::shared_ptr<Texture> with = Rendering::CaptureScreen();
        film->SetEnabled(false);
        camera->Render();
        const std::shared_ptr<Texture> without = Rendering::CaptureScreen();
        film->SetEnabled(true);
        Rendering::SetDrawing(false);
        // A band a few pixels wide inside each edge, from the sky down to the grass; the row of letters keeps clear
        // of it. The film is a coded picture, so its colours are near the meadow's, not equal.
        std::vector<float> differences;
        for (const auto [edge, inwards] :
             {std::pair(Math::RoundToInt(low.x), 1), std::pair(Math::RoundToInt(high.x), -1)}) {
            for (const int depth : {3, 8}) {
                const int x = edge + inwards * depth;
                for (int y = Screen::Height() / 20; y < Screen::Height() * 19 / 20; y += 3) {
                    const Color a = with->GetPixel(x, y);
                    const Color b = without->GetPixel(x, y);
                    differences.push_back(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b));
                }
            }
        }
        std::ranges::sort(differences);
        EXPECT_LT(differences[differences.size() / 2], 0.04f) << "the film's meadow is not the scene's";
        EXPECT_LT(differences[differences.size() * 19 / 20], 0.15f) << "the film's meadow is not the scene's";
    }
};

TEST_P(SongEverywhereTest, TheFilmFitsTheScreenGoesOnIntoTheMeadowBesideItAndRandomTouchesBreakNothing) {
    const Vector2Int size = GetParam();
    Drive::Start({.size = size});
    Drive::Open(std::make_shared<AbcSongSceneParameters>(static_cast<int>(SceneName::SelectionScene)));
    AwaitPlaying();
    Drive::Step();
    const bool wide = static_cast<float>(size.x) / static_cast<float>(size.y) > 1.777778f;
    EXPECT_EQ(Film()->fit, wide ? VideoFit::FitHeight : VideoFit::FitWidth);
    ExpectTheFilmAndTheMeadowBesideItToMakeOnePicture();
    const Drive::MonkeyReport report = Drive::Monkey(1, 5);
    EXPECT_GT(report.touches, 30);
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

INSTANTIATE_TEST_SUITE_P(Screens, SongEverywhereTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}));

}  // namespace
}  // namespace Zelk::Quorvane::Games::AbcSong::Scripts
