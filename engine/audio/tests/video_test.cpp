#include "engine/audio/audio_output.h"
#include "engine/audio/mixing/sample_data.h"
#include "engine/audio/tests/support/recordings.h"
#include "engine/audio/video/video_decoder.h"
#include "engine/audio/video_player.h"
#include "engine/render/camera.h"
#include "engine/render/draw.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/heap_in_use.h"

namespace Engine {
namespace {

using namespace Recordings;

const Color kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kBlack(0, 0, 0), kWhite(1, 1, 1);

bool Resembles(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) < 0.08f;
}

class VideoTest : public EngineTest {
protected:
    /// Half a second each of red, green and blue, with a tone.
    VideoTest() {
        std::vector<Color> frames;
        for (const Color color : {kRed, kGreen, kBlue}) frames.insert(frames.end(), kFilmFramesPerSecond / 2, color);
        film = Film(frames, Tone(500, 1.5f, 22050), 22050);
        Resources::Provide("Film.ogv", film);
        player =
            Spawn(
                R"({"name": "Video", "position": [0, 0, 5], "components": [{"type": "VideoPlayer", "clip": "Film"}]})")
                ->GetComponent<VideoPlayer>();
    }

    std::string film;
    Ref<VideoPlayer> player;
};

TEST_F(VideoTest, DrawsIntoATextureTheRightWayUpAndSeeks) {
    const auto target = player->targetTexture = std::make_shared<RenderTexture>(32, 32);
    Step(6);
    EXPECT_TRUE(Resembles(target->GetPixel(16, 26), kRed));
    EXPECT_TRUE(Resembles(target->GetPixel(16, 5), kBlack));
    Step(66);
    EXPECT_TRUE(Resembles(target->GetPixel(16, 26), kBlue));

    player->Pause();
    player->SetTime(0.8);
    Step(40);
    EXPECT_EQ(player->Time(), 0.8);
    EXPECT_TRUE(Resembles(target->GetPixel(16, 26), kGreen));
}

TEST_F(VideoTest, FitsTheWidthOrTheHeightOfTheView) {
    Screen::SetSize(100, 100);
    Spawn(R"({"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": "#ffffff"}]})");
    Rendering::SetDrawing(true);
    Step(2);
    EXPECT_TRUE(Resembles(Rendering::CaptureScreen()->GetPixel(2, 66), kRed));
    EXPECT_TRUE(Resembles(Rendering::CaptureScreen()->GetPixel(2, 90), kWhite));

    player->fit = VideoFit::FitHeight;
    Step();
    EXPECT_TRUE(Resembles(Rendering::CaptureScreen()->GetPixel(2, 90), kRed));
    player->Stop();
    Step();
    EXPECT_TRUE(Resembles(Rendering::CaptureScreen()->GetPixel(2, 90), kWhite));
}

TEST_F(VideoTest, PlaysItsSoundAndReportsEachEnd) {
    AudioOutput::StartCapture();
    std::vector<bool> playingAtEnd;
    player->endReached.Add(Owner::RunLong(), [&](VideoPlayer& ended) { playingAtEnd.push_back(ended.IsPlaying()); });
    Step(30);
    EXPECT_NEAR(MeasureHertz(AudioOutput::TakeCaptured(), AudioOutput::kFrequency, 2), 500, 10);
    player->mute = true;
    Step();
    AudioOutput::TakeCaptured();
    Step(58);
    EXPECT_EQ(MeasurePeak(AudioOutput::TakeCaptured()), 0);
    EXPECT_TRUE(playingAtEnd.empty());
    Step(20);
    EXPECT_EQ(playingAtEnd, std::vector{false});

    player->loop = true;
    player->mute = false;
    player->Play();
    Step(90);
    AudioOutput::TakeCaptured();
    Step(30);
    EXPECT_EQ(playingAtEnd, (std::vector{false, true}));
    EXPECT_NEAR(player->Time(), 0.5, 0.02);
    EXPECT_GT(MeasurePeak(AudioOutput::TakeCaptured()), 0.4f);
}

TEST_F(VideoTest, ItsSoundDecodesFromAnyPlaceAsItWouldFromTheStart) {
    SampleData& sound = *player->clip->Sound()->Data();
    const std::vector<std::int16_t> whole = sound.Whole();
    ASSERT_GT(sound.frames, 4 * SampleData::kBlockFrames);
    for (const int block : {4, 1, 3, 0, 2}) {
        const int first = block * SampleData::kBlockFrames;
        sound.Want(first, 1, false);
        const SampleData::Run run = sound.Decoded(first);
        ASSERT_TRUE(run.Holds(first)) << block;
        EXPECT_TRUE(
            std::equal(run.samples, run.samples + run.count * sound.channels, whole.begin() + first * sound.channels))
            << block;
    }
}

// Parsing holds the file's bytes once: the pictures' packets are gathered into them, the pages take the file a piece at
// a time rather than a copy of it whole, and the headers are read without a decoder, which holds several pictures. The
// sound keeps only its own pages, and sounds as the whole file would.
TEST(VideoClipTest, ParsingHoldsTheFilesBytesOnceAndItsSoundSoundsAsTheWholeFileWould) {
    constexpr int kFrames = 8;
    const std::string film = GrainyFilm({1024, 512}, kFrames, Tone(500, 3, 22050), 22050);
    const double file = static_cast<double>(film.size()) / (1 << 20);
    ASSERT_GT(file, 2) << "pictures that take many bytes";
    Bytes bytes = ToBytes(film);
    // The first clip of a run opens the decoder's library, which is the run's and not the clip's to hold.
    VideoClip::FromOgg(ToBytes(GrainyFilm({16, 16}, 1, Tone(500, 1, 22050), 22050)));

    const double before = HeapInUse();
    const double peakBefore = HeldPeak(true);
    ASSERT_GE(peakBefore, 0) << "the peak can be told";
    std::shared_ptr<VideoClip> clip = VideoClip::FromOgg(std::move(bytes));
    const double rise = HeldPeak() - peakBefore;
    StopCountingHeld();
    const double held = HeapInUse() - before;
    EXPECT_LT(rise, 0.3 * file) << rise / file << " of the file";
    EXPECT_LT(held, 0.1 * file) << held / file << " of the file";
    ASSERT_TRUE(clip->Sound());
    EXPECT_EQ(clip->Sound()->Data()->Whole(), SampleData::FromOgg(ToBytes(film))->Whole());
    EXPECT_EQ(clip->FrameCount(), kFrames);
    EXPECT_EQ(clip->Width(), 1024);
}

// Each frame goes to the device's picture a band of rows at a time, the first through the texture's pixels and the
// later ones straight into the device's picture, and the texture keeps no copy of it: the film adds to what the heap
// holds its decoder and one picture of its size, not three.
TEST_F(VideoTest, ShowsEachFrameWholeAndHoldsOnePictureBesideItsDecoder) {
    constexpr int kWidth = 1024, kHeight = 528;
    constexpr double kPicture = kWidth * kHeight * 4.0 / (1 << 20);
    Resources::Provide("Grainy.ogv", GrainyFilm({kWidth, kHeight}, 3, Tone(500, 1, 22050), 22050));
    const auto clip = Resources::Find<VideoClip>("Grainy");
    ASSERT_TRUE(clip);
    const auto decoded = [&](int frame) {
        VideoDecoder decoder(clip);
        decoder.GoTo(frame);
        std::vector<Color32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        decoder.CopyPixels(0, pixels);
        return pixels;
    };
    const double beforeDecoder = HeapInUse();
    double decoderHeld = 0;
    {
        VideoDecoder decoder(clip);
        decoder.GoTo(0);
        decoderHeld = HeapInUse() - beforeDecoder;
    }
    const auto target = std::make_shared<RenderTexture>(kWidth, kHeight);
    target->multisampled = false;
    {
        // What drawing into the target and reading it take is had before.
        Texture picture(kWidth, kHeight);
        Draw::Blit(picture, target);
        target->Pixels();
    }
    Step();

    const double before = HeapInUse();
    player->clip = clip;
    player->targetTexture = target;
    Step();
    EXPECT_TRUE(target->Pixels() == decoded(0)) << "the first frame";
    Step(static_cast<int>(2 / Time::kStep / kFilmFramesPerSecond) + 1);
    EXPECT_TRUE(target->Pixels() == decoded(2)) << "a later frame";
    const double held = HeapInUse() - before;
    EXPECT_LT(held, decoderHeld + 1.5 * kPicture) << (held - decoderHeld) / kPicture << " pictures";
}

TEST_F(VideoTest, RefusesWhatIsNoFilm) {
    std::string damaged = film;
    damaged[damaged.size() / 2] ^= 1;
    for (const std::string& bytes : {std::string(), film.substr(0, 300), damaged, Ogg(Tone(440, 1, 8000), 8000)}) {
        EXPECT_THROW(VideoClip::FromOgg(ToBytes(bytes)), FormatError) << bytes.size();
    }
}

}  // namespace
}  // namespace Engine
