/*
 * Checks sound from the decoding of clips, through mixing and sources, to the opening of a device.
 * Most tests play through captured output: the logic is stepped, what was mixed meanwhile is taken
 * as interleaved stereo, and its pitch, peak or last sample is compared with what the arithmetic
 * gives. Those that are about blocks or orders call SampleData and VoiceMixer directly, so that
 * they decide when something is decoded, released or mixed. The last ones choose an SDL driver
 * through the environment and open a device with it.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixing/sample_data.h"
#include "engine/audio/mixing/voice_mixer.h"
#include "engine/audio/tests/support/recordings.h"
#include "engine/base/files.h"
#include "engine/testing/engine_test.h"

namespace Engine {
namespace {

using namespace Recordings;

// A block of 8192 frames lasts about 0.37 s at this rate, and the 24576 samples of a short mono
// clip about 1.1 s.
constexpr int kRate = 22050;

// Starts capturing before the test's body, and offers clips whose sound is known beforehand, so
// that a test can work out what it should hear.
class AudioTest : public EngineTest {
protected:
    AudioTest() { AudioOutput::StartCapture(); }

    static std::shared_ptr<AudioClip> ToneClip(float hertz, float seconds) {
        return AudioClip::Create("tone", Tone(hertz, seconds, kRate), 1, kRate);
    }
    // One constant value all through, so that a single sample tells the gain: a level of 0.2 heard
    // as 0.1 was halved.
    static std::shared_ptr<AudioClip> Level(float level, float seconds) {
        return AudioClip::Create("level", std::vector(static_cast<std::size_t>(seconds * kRate), level), 1, kRate);
    }
    static Ref<AudioSource> Source(std::shared_ptr<AudioClip> clip = nullptr) {
        const Ref<AudioSource> source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }
    static std::vector<float> Listen(int frames) {
        // Throws away what was captured earlier, so that the result holds the sound of these steps
        // alone.
        AudioOutput::TakeCaptured();
        Step(frames);
        return AudioOutput::TakeCaptured();
    }
    /// The last sample of the next step, by when any change has ramped in.
    static float Heard(int channel = 1) { return Listen(1).end()[channel - 2]; }
    static float Hertz(int frames) { return MeasureHertz(Listen(frames), AudioOutput::kFrequency, 2); }
};

TEST_F(AudioTest, PlaysOggAndWavAssetsAndDecodesOnlyWhatIsHeard) {
    // Four seconds are 88200 samples, well over the 24576 that are kept whole, so this clip is
    // decoded in blocks as it plays.
    Resources::Provide("Long.ogg", Ogg(Tone(440, 4, kRate), kRate));
    Resources::Provide("Short.wav", Wav(Tone(1000, 0.5f, 8000), 8000));
    const auto ogg = Resources::Load<AudioClip>("Long");
    EXPECT_EQ(ogg->name, "Long");
    EXPECT_FLOAT_EQ(ogg->Length(), 4);
    // Loading reads the header and length only; no sample is decoded until the clip is played.
    EXPECT_EQ(ogg->Data()->DecodedFrames(), 0);

    const Ref<AudioSource> source = Source(ogg);
    source->Play();
    EXPECT_NEAR(Hertz(30), 440, 4);
    EXPECT_LT(ogg->Data()->DecodedFrames(), ogg->Samples());
    EXPECT_NEAR(MeasurePeak(ogg->Clone()->GetData()), 0.5f, 0.05f);

    // Giving the source another clip stops it, so it has to be played again.
    source->clip = Resources::Load<AudioClip>("Short");
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    // Listen drops the sound of this step, and with it the change from one clip to the other,
    // which would disturb the measured pitch.
    Step();
    EXPECT_NEAR(Hertz(24), 1000, 6);
}

TEST_F(AudioTest, ALongClipKeepsOnlyItsWindowDecodedAndSoundsAsIfDecodedWhole) {
    // A rising pitch, so that a sample out of place shows.
    constexpr float kSeconds = 8;
    // The phase grows with (200 + 60t)t, so the pitch at time t is 200 + 120t: it climbs from 200
    // Hz to 1160 Hz over the eight seconds.
    std::vector<float> sweep(static_cast<std::size_t>(kSeconds * kRate));
    for (std::size_t index = 0; index < sweep.size(); ++index) {
        const double time = static_cast<double>(index) / kRate;
        sweep[index] = static_cast<float>(0.5 * std::sin(2 * M_PI * (200 + 60 * time) * time));
    }
    const auto streamed = AudioClip::FromOgg(ToBytes(Ogg(sweep, kRate)));
    // Made from the decoded samples rather than from the sweep, so that the encoder's losses are
    // in both clips and their sound can be compared exactly.
    const auto whole = AudioClip::Create("whole", streamed->GetData(), 1, kRate);
    // Taking all samples above must not leave any of them behind as decoded.
    ASSERT_EQ(streamed->Data()->DecodedFrames(), 0);

    struct Case {
        const char* name;
        bool loop;
        float pitch;
        // Sixty steps make a second, so 540 of them run one second past the clip's end.
        int steps;
        /// Of the clip's 8: what is ahead of the voice, or for a while after a seek, also what was.
        float mostSecondsDecoded;
        float seekBackTo = -1;
        /// A second source starts the clip then.
        int secondAt = -1;
        /// The source stops then, and starts again once what it had decoded has gone.
        int stopAt = -1;
    };
    // The 1.5 s decoded ahead are 33075 frames, which with the margin can touch six blocks, or 2.2
    // s: hence the limit of 2.5 s. At pitch -1.5 the window is half as long again, and a seek or a
    // second source adds a window of its own.
    const Case cases[] = {{"to its end", false, 1, 540, 2.5f},
                          {"looped twice round", true, 1, 1100, 2.5f},
                          {"backwards round the start", true, -1.5f, 500, 3.5f},
                          {"sought back", false, 1, 400, 4.5f, 0.5f},
                          {"started twice", true, 1, 700, 5, -1, 130},
                          {"stopped and started again", false, 1, 400, 2.5f, -1, -1, 150}};
    for (const Case& each : cases) {
        int mostDecoded = 0;
        // Plays the case on one clip and returns all that was captured. Both clips go through the
        // same steps with the same two sources, so their recordings may differ only by how the
        // samples are held.
        const auto hear = [&](const std::shared_ptr<AudioClip>& clip) {
            const Ref<AudioSource> source = Source(clip);
            const Ref<AudioSource> second = Source(clip);
            source->loop = second->loop = each.loop;
            source->pitch = second->pitch = each.pitch;
            source->Play();
            std::vector<float> heard;
            for (int step = 0; step < each.steps; ++step) {
                if (step == each.steps / 2 && each.seekBackTo >= 0) source->SetTime(each.seekBackTo);
                if (step == each.secondAt) second->Play();
                if (step == each.stopAt) source->Stop();
                // Twenty steps after the stop, a third of a second, the blocks must have been let
                // go, so that the second start has to decode them afresh.
                if (each.stopAt >= 0 && step == each.stopAt + 20) {
                    EXPECT_EQ(streamed->Data()->DecodedFrames(), 0) << each.name;
                    source->Play();
                }
                // Listens step by step, so that the number of decoded frames is looked at after
                // every step and a short peak is not missed.
                const std::vector<float> part = Listen(1);
                heard.insert(heard.end(), part.begin(), part.end());
                mostDecoded = std::max(mostDecoded, streamed->Data()->DecodedFrames());
            }
            // With both sources gone, the further steps give the blocks time to be released, so
            // that the next case starts with nothing decoded.
            DestroyImmediate(source->sceneObject);
            DestroyImmediate(second->sceneObject);
            Step(12);
            return heard;
        };
        const std::vector<float> fromWhole = hear(whole);
        const std::vector<float> fromStream = hear(streamed);
        // Two silent recordings would be equal as well, so there must be sound before the
        // comparison means anything.
        EXPECT_GT(MeasurePeak(fromStream, 2), 0.4f) << each.name;
        // Compared without tolerance: a block that came too late would leave zeros, and one out of
        // place would show in the sweep.
        EXPECT_TRUE(fromStream == fromWhole) << each.name;
        EXPECT_LE(mostDecoded, each.mostSecondsDecoded * kRate) << each.name;
        EXPECT_EQ(streamed->Data()->DecodedFrames(), 0) << each.name;
    }

    // At 0.3 s this clip has 6615 samples, few enough to be kept whole. Forty steps last twice as
    // long as it does, so it is still decoded well after its end.
    const auto shortClip = AudioClip::FromOgg(ToBytes(Ogg(Tone(440, 0.3f, kRate), kRate)));
    Source(shortClip)->Play();
    Step(40);
    EXPECT_EQ(shortClip->Data()->DecodedFrames(), shortClip->Samples());
}

TEST_F(AudioTest, BlocksDecodedInAnyOrderHoldWhatAWholeDecodeGives) {
    // Stereo, on full pages as an encoder writes them, and ending inside a block.
    constexpr int kFrames = 5 * SampleData::kBlockFrames + 1234;
    // Two samples to a frame, with a different sweep on the left and the right, so that swapped
    // channels would show.
    std::vector<float> sweep(2 * kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
        const double time = static_cast<double>(frame) / kRate;
        sweep[2 * frame] = static_cast<float>(0.5 * std::sin(2 * M_PI * (200 + 300 * time) * time));
        sweep[2 * frame + 1] = static_cast<float>(0.4 * std::sin(2 * M_PI * (900 - 200 * time) * time));
    }
    const std::string ogg = Ogg(sweep, kRate, 2, true);
    // Decoded by an object of its own, so that the reference shares no blocks with those under
    // test.
    const std::vector<std::int16_t> whole = SampleData::FromOgg(ToBytes(ogg))->Whole();
    ASSERT_EQ(whole.size(), 2u * kFrames);

    /// A call of `Want`, or with `releases`, that many of `Release` in a row.
    struct Call {
        int first = 0;
        int count = 0;
        bool wraps = false;
        int releases = 0;
    };
    constexpr int kBlock = SampleData::kBlockFrames;
    // The clip has 42194 frames. Going round the end asks for 42184 up to the last and then 0 to
    // 9181; going round the start asks for 33992 up to the last and then 0 to 9.
    const std::pair<const char*, std::vector<Call>> cases[] = {
        {"in order", {{0, kBlock}, {kBlock, kBlock}, {2 * kBlock, 3 * kBlock + 1234}}},
        {"backwards", {{4 * kBlock, kBlock + 1234}, {2 * kBlock, 2 * kBlock}, {0, 2 * kBlock}}},
        {"jumping about",
         {{3 * kBlock + 5, 10}, {5, 10}, {kFrames - 1, 1}, {kBlock, 1}, {4 * kBlock, 1}, {2 * kBlock, 1}}},
        {"round the end", {{kFrames - 10, kBlock + 1000, true}}},
        {"round the start backwards", {{-kBlock - 10, kBlock + 20, true}}},
        {"dropped and decoded again",
         {{2 * kBlock, 2 * kBlock}, {.releases = 9}, {kBlock, kBlock}, {3 * kBlock, 1}, {.releases = 9}, {0, kFrames}}},
    };
    for (const auto& [name, calls] : cases) {
        // Made anew for each case, since blocks left from an earlier one would hide a wrong order
        // of decoding.
        const std::shared_ptr<SampleData> data = SampleData::FromOgg(ToBytes(ogg));
        for (const Call& call : calls) {
            for (int release = 0; release < call.releases; ++release) data->Release();
            // A call either releases or wants, never both.
            if (call.releases > 0) continue;
            data->Want(call.first, call.count, call.wraps);
            // What was asked for is there, each frame as the whole decode has it.
            for (int step = 0; step < call.count; ++step) {
                // The remainder keeps the sign of a negative number, so the length is added and
                // the remainder taken again: -8202 becomes 33992.
                const int frame = ((call.first + step) % kFrames + kFrames) % kFrames;
                const SampleData::Run run = data->Decoded(frame);
                ASSERT_TRUE(run.Holds(frame)) << name << ": frame " << frame;
                // A run may start before the frame that was asked for, so the offset counts from
                // its first frame, two samples for each.
                const std::int16_t* const samples = run.samples + 2 * (frame - run.first);
                ASSERT_EQ(samples[0], whole[2 * frame]) << name << ": frame " << frame;
                ASSERT_EQ(samples[1], whole[2 * frame + 1]) << name << ": frame " << frame;
            }
        }
        // Looks at the start of every block once the calls are done, to find out whether later
        // decoding spoiled what was ready earlier. Blocks that are not decoded are passed over.
        for (int frame = 0; frame < kFrames; frame += kBlock) {
            const SampleData::Run run = data->Decoded(frame);
            if (!run.Holds(frame)) continue;
            EXPECT_TRUE(std::equal(run.samples, run.samples + 2 * run.count, whole.begin() + 2 * run.first)) << name;
        }
    }
}

TEST_F(AudioTest, ASoundMadeFromPartsOfItsFileReadsLittleOfItAndPlaysAsTheWholeFileDoes) {
    // Noise, which packs little, for a file of some size, as music is.
    std::vector<float> noise(static_cast<std::size_t>(60 * kRate));
    // A fixed seed gives the same noise in each run. The product wraps at 32 bits, and the shift
    // leaves 24, which a float holds exactly, so the samples lie from -0.5 to just below 0.5.
    std::uint32_t seed = 1;
    for (float& sample : noise)
        sample = static_cast<float>((seed = seed * 1664525 + 1013904223) >> 8) / (1 << 24) - 0.5f;
    const std::string ogg = Ogg(noise, kRate);
    std::uint64_t partBytes = 0;
    int wholeReads = 0;
    // Stands in for a store that reads parts of a file, and counts the bytes it hands out. A part
    // that reaches past the end is cut short, and one that starts past it counts as a failed read.
    const SampleData::ReadPart part = [&](std::uint64_t at, std::size_t size) -> std::optional<Bytes> {
        if (at > ogg.size()) return std::nullopt;
        const std::string_view read = std::string_view(ogg).substr(at, size);
        partBytes += read.size();
        return ToBytes(read);
    };
    const SampleData::ReadAgain again = [&] {
        ++wholeReads;
        return std::optional(ToBytes(ogg));
    };
    const std::shared_ptr<SampleData> whole = SampleData::FromOgg(ToBytes(ogg));
    const std::shared_ptr<SampleData> parted = SampleData::FromOggParts(ogg.size(), part, again);
    EXPECT_EQ(parted->frames, whole->frames);
    EXPECT_EQ(parted->channels, whole->channels);
    EXPECT_EQ(parted->frequency, whole->frequency);
    EXPECT_LT(partBytes, ogg.size() / 4) << "made from the file's head and tail";
    // Header and length must come from the parts alone.
    EXPECT_EQ(wholeReads, 0);
    EXPECT_EQ(parted->Whole(), whole->Whole()) << "heard, it reads its whole file again";
    // All samples were made from a single reading of the file.
    EXPECT_EQ(wholeReads, 1);

    // A file that is not a sound, or that can no longer be read, is refused as its bytes would be.
    const std::string text(ogg.size(), 'x');
    // The start is kept within the text because substr throws an exception of its own beyond it,
    // which would not be the FormatError expected here.
    const SampleData::ReadPart ofText = [&](std::uint64_t at, std::size_t size) -> std::optional<Bytes> {
        return ToBytes(std::string_view(text).substr(std::min<std::uint64_t>(at, text.size()), size));
    };
    EXPECT_THROW(SampleData::FromOggParts(text.size(), ofText, again), FormatError);
    // Fails from the first part on, so the error has to come while the sound is being made, not
    // when it is first heard.
    const SampleData::ReadPart lost = [](std::uint64_t, std::size_t) -> std::optional<Bytes> { return std::nullopt; };
    EXPECT_THROW(SampleData::FromOggParts(ogg.size(), lost, again), FormatError);
}

TEST_F(AudioTest, ASoundThatCanReadItsFileAgainHoldsItOnlyWhileItDecodes) {
    constexpr int kBlock = SampleData::kBlockFrames;
    // Four blocks are 32768 samples, too many to be kept whole, so this sound loses its blocks
    // when it is no longer wanted.
    const std::string longOgg = Ogg(Tone(440, 4 * kBlock / static_cast<float>(kRate), kRate), kRate, 1, true);
    const std::string shortOgg = Ogg(Tone(660, 0.2f, kRate), kRate);
    int reads = 0;
    bool gone = false;
    // The reader refers to the string, the counter and the flag rather than copying them, so they
    // must outlive the sounds made with it. Setting the flag later changes what readers made
    // earlier return.
    const auto readerOf = [&](const std::string& ogg) {
        return [&reads, &gone, &ogg]() -> std::optional<Bytes> {
            ++reads;
            return gone ? std::nullopt : std::optional(ToBytes(ogg));
        };
    };
    // Nine calls in a row without a Want between them are enough for the blocks of a long sound to
    // go, as the count of zero below confirms.
    const auto release = [](SampleData& data) {
        for (int round = 0; round < 9; ++round) data.Release();
    };

    const std::vector<std::int16_t> whole = SampleData::FromOgg(ToBytes(longOgg))->Whole();
    const std::shared_ptr<SampleData> data = SampleData::FromOgg(ToBytes(longOgg), readerOf(longOgg));
    EXPECT_EQ(reads, 0) << "the header is read from the bytes loaded";
    data->Want(0, kBlock, false);
    // The second block is asked for while the first is still decoded, so the bytes read for the
    // first must serve it too.
    data->Want(kBlock, kBlock, false);
    EXPECT_EQ(reads, 1) << "read once for as long as it decodes";
    const SampleData::Run run = data->Decoded(kBlock + 5);
    ASSERT_TRUE(run.Holds(kBlock + 5));
    EXPECT_TRUE(std::equal(run.samples, run.samples + run.count, whole.begin() + run.first));
    release(*data);
    ASSERT_EQ(data->DecodedFrames(), 0);
    data->Want(2 * kBlock, 10, false);
    EXPECT_EQ(reads, 2) << "once nothing is decoded it keeps no bytes, and reads them again";
    EXPECT_EQ(data->Whole(), whole);

    // A short sound, kept whole once heard, needs its file no more.
    const std::shared_ptr<SampleData> shortData = SampleData::FromOgg(ToBytes(shortOgg), readerOf(shortOgg));
    // Starts the count again, so that what follows counts readings of the short sound alone.
    reads = 0;
    shortData->Want(0, shortData->frames, false);
    release(*shortData);
    const std::vector<std::int16_t> shortWhole = shortData->Whole();
    EXPECT_EQ(shortWhole, SampleData::FromOgg(ToBytes(shortOgg))->Whole());
    // The one reading was for Want. Whole then took the samples that had outlasted the releases,
    // without going back to the file.
    EXPECT_EQ(reads, 1);

    // A file that has gone is silence, not a fault.
    release(*data);
    // The blocks were released just before, so the next Want has to read the file and meets the
    // failure.
    gone = true;
    data->Want(0, kBlock, false);
    const SampleData::Run silent = data->Decoded(0);
    ASSERT_TRUE(silent.Holds(0));
    EXPECT_TRUE(
        std::all_of(silent.samples, silent.samples + silent.count, [](std::int16_t each) { return each == 0; }));
    // The length is known from when the sound was made, so the silence is as long as the sound
    // was.
    EXPECT_EQ(data->Whole(), std::vector<std::int16_t>(whole.size()));
}

TEST_F(AudioTest, TheDeviceMixesOnlyWhatIsDecodedAndNeverDecodesItself) {
    const auto data = AudioClip::FromOgg(ToBytes(Ogg(Tone(440, 4, kRate), kRate)))->Data();
    VoiceMixer mixer;
    const VoiceOrder order[] = {{.id = 1, .data = data}};
    mixer.Submit(order);
    // Two seconds of stereo, longer than what one call of Decode makes ready, so that the mix runs
    // past the decoded part.
    std::vector<float> output(2 * AudioOutput::kFrequency * 2);
    // Mixed before anything was decoded: the voice must neither decode nor move on, and leaves the
    // buffer silent.
    mixer.Mix(output);
    EXPECT_EQ(data->DecodedFrames(), 0);
    EXPECT_EQ(MeasurePeak(output, 2), 0);

    // The voice has waited for its start, and plays as far as the decoder has gone ahead of it.
    mixer.Decode();
    const int ready = data->DecodedFrames();
    // That mix left the voice in heard_, so Decode went 1.5 s ahead of it. The 0.25 s of a mere
    // order would take one block of 8192 frames, fewer than are asked for here.
    ASSERT_GT(ready, kRate);
    mixer.Mix(output);
    EXPECT_EQ(data->DecodedFrames(), ready);
    // From the clip's frames to the device's: the same time at the other rate.
    const auto readyFrames = static_cast<std::size_t>(ready) * AudioOutput::kFrequency / kRate;
    ASSERT_LT(readyFrames + 10, output.size() / 2);
    // Ten frames are left out on either side of the edge, where the last decoded sample is
    // interpolated with the silence after it.
    EXPECT_NEAR(MeasureHertz(std::span(output).first(2 * readyFrames - 20), AudioOutput::kFrequency, 2), 440, 4);
    EXPECT_TRUE(
        std::ranges::all_of(std::span(output).subspan(2 * readyFrames + 20), [](float each) { return each == 0; }));

    // The position ran on through the silence, so this decodes from two seconds on. By the end of
    // the next second the voice is heard again, at the place where it should be.
    mixer.Decode();
    output.resize(2 * AudioOutput::kFrequency);
    mixer.Mix(output);
    EXPECT_GT(MeasurePeak(std::span(output).last(2 * AudioOutput::kFrequency / 10), 2), 0.4f);
}

TEST_F(AudioTest, WhatTheDeviceMixesWhileTheDecoderRunsBesideItIsWhatAWholeDecodeGivesOrSilence) {
    // At the device's rate and pitch each frame mixed is one frame of the clip, and none of the clip's is zero.
    constexpr int kFrames = 3 * AudioOutput::kFrequency;
    std::vector<float> sweep(kFrames);
    for (int frame = 0; frame < kFrames; ++frame) {
        const double time = static_cast<double>(frame) / AudioOutput::kFrequency;
        // Lies between 0.15 and 0.75, so a zero in the mix can only mean that nothing was decoded
        // there. That this survives the encoding is checked below.
        sweep[frame] = static_cast<float>(0.45 + 0.3 * std::sin(2 * M_PI * (100 + 50 * time) * time));
    }
    const auto data = AudioClip::FromOgg(ToBytes(Ogg(sweep, AudioOutput::kFrequency, 1, true)))->Data();
    const std::vector<std::int16_t> whole = data->Whole();
    ASSERT_TRUE(std::ranges::none_of(whole, [](std::int16_t sample) { return sample == 0; }));

    VoiceMixer mixer;
    std::atomic<bool> mixed = false;
    // The only thread that calls Decode, as the mixer requires.
    std::jthread decoder([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            mixer.Decode();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<float> heard;
    std::jthread device([&] {
        // Some four times as fast as it plays, with the logic's orders coming in meanwhile.
        std::vector<float> buffer(2 * 512);
        // Mixes a second more than the clip's length, which leaves room for a late start and for
        // the silence after the end.
        while (heard.size() < 2u * (kFrames + AudioOutput::kFrequency)) {
            mixer.Mix(buffer);
            heard.insert(heard.end(), buffer.begin(), buffer.end());
            std::this_thread::sleep_for(std::chrono::microseconds(2500));
        }
        mixed = true;
    });
    const VoiceOrder order[] = {{.id = 1, .data = data}};
    while (!mixed) {
        // The same order again and again: it keeps the voice from stopping, and since seeks is
        // unchanged its position of 0 is ignored while the mixer's own runs on.
        mixer.Submit(order);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    // The recording belongs to the device's thread until it has been joined.
    device.join();
    decoder.request_stop();
    decoder.join();

    const auto start = std::ranges::find_if(heard, [](float sample) { return sample != 0; });
    ASSERT_NE(start, heard.end()) << "nothing was heard";
    // Two samples make a frame, so half the index is the frame at which the clip's first sample
    // was heard.
    const auto first = static_cast<int>(start - heard.begin()) / 2;
    int silent = 0;
    for (int frame = first; frame < static_cast<int>(heard.size()) / 2; ++frame) {
        const int at = frame - first;
        const float expected = at < kFrames ? whole[at] / SampleData::kFullScale : 0;
        // The voice moves on even where nothing is decoded, so a gap may be silent but must not
        // shift what follows. Whatever is not silent has to match exactly, since at gain 1 and a
        // step of one frame nothing is interpolated.
        if (heard[2 * frame] == 0 && expected != 0) {
            ++silent;
            continue;
        }
        ASSERT_EQ(heard[2 * frame], expected) << "frame " << at;
        ASSERT_EQ(heard[2 * frame + 1], expected) << "frame " << at;
    }
    // How much the decoder fell behind depends on the machine; what is played is never out of place.
    EXPECT_LT(silent, kFrames) << "nothing was heard after the start";
}

TEST_F(AudioTest, MalformedSoundsAreErrorsThatNameTheFile) {
    const std::string ogg = Ogg(Tone(440, 1, kRate), kRate);
    const std::map<std::string, std::string> files = {
        {"Empty.ogg", ""}, {"Text.ogg", "no sound"}, {"Cut.ogg", ogg.substr(0, 200)}, {"Bad.wav", "RIFFxxxxWAVE"}};
    for (const auto& [file, content] : files) {
        Resources::Provide(file, content);
        // Assets are looked up by name without the extension, while the log must give the whole
        // file name.
        EXPECT_FALSE(Resources::Find<AudioClip>(file.substr(0, file.find('.'))));
        EXPECT_TRUE(Logged(file)) << file;
    }
    ExpectBoundaryErrors(4);

    std::string damaged = ogg;
    // Overwrites 300 bytes from 900 before the end. Header and length stay readable, so the clip
    // is still made and keeps its full second of samples.
    std::fill_n(damaged.end() - 900, 300, 'x');
    EXPECT_EQ(AudioClip::FromOgg(ToBytes(damaged))->GetData().size(), kRate);
}

TEST_F(AudioTest, PositionFollowsTheStepsWithoutAnyOutput) {
    // With no output there is no mixing, so the position can only come from the steps. The time
    // scale of zero shows that it does not follow scaled time either.
    AudioOutput::Close();
    Time::SetScale(0);
    const Ref<AudioSource> source = Source(ToneClip(440, 1));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Step(30);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4);

    source->Pause();
    Step(10);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->TimeSamples(), kRate / 2, 1);
    source->Resume();
    // With the first thirty these are 59 of the clip's 60 steps, so it still plays. One more ends
    // it and sets the time back to zero.
    Step(29);
    EXPECT_TRUE(source->IsPlaying());
    Step();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0);

    source->SetTime(0.75f);
    source->loop = true;
    source->Play();
    Step(30);
    // From 0.75 half a second leads to 1.25, which wraps round the one second to 0.25.
    EXPECT_NEAR(source->Time(), 0.25f, 1e-3);
    // Playing what already plays starts from the beginning, whereas the call above kept the time
    // that had been set.
    source->Play();
    EXPECT_EQ(source->Time(), 0);
}

TEST_F(AudioTest, PitchResamplesReversesAndSurvivesNonsense) {
    const Ref<AudioSource> source = Source(ToneClip(300, 2));
    source->pitch = 2;
    source->Play();
    EXPECT_NEAR(Hertz(30), 600, 4);
    source->pitch = 0;
    EXPECT_EQ(MeasurePeak(Listen(5)), 0);
    // Half a second at pitch 2 covered one second of the clip, and the steps at pitch 0 added
    // nothing.
    EXPECT_NEAR(source->Time(), 1, 1e-3);

    source->loop = true;
    // Whatever the pitch, what is heard must stay within the tone's own peak of 0.5, and the
    // source must play on.
    for (const float pitch : {INFINITY, -INFINITY, NAN}) {
        source->pitch = pitch;
        EXPECT_TRUE(std::ranges::all_of(Listen(2), [](float sample) { return std::abs(sample) <= 0.5f; }));
        EXPECT_TRUE(source->IsPlaying());
    }

    std::vector<float> rising(kRate / 2);
    // The value of a sample is its time in seconds, so what is heard tells where the voice is.
    for (std::size_t index = 0; index < rising.size(); ++index) rising[index] = static_cast<float>(index) / kRate;
    source->clip = AudioClip::Create("rising", rising, 1, kRate);
    source->loop = false;
    source->pitch = -1;
    // Starts at the last sample, since from the first one there would be nothing to play
    // backwards.
    source->SetTimeSamples(source->clip->Samples() - 1);
    source->Play();
    Step(14);
    // After 14 steps and the one that is heard, a quarter of a second has passed, which leaves the
    // voice at 0.25. Sixteen more make 31 steps, one past the start of the clip.
    EXPECT_NEAR(Heard(), 0.25f, 0.01f);
    Step(16);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapFollowTheLiveVolumeAndEndWithTheSource) {
    const Ref<AudioSource> source = Source();
    // With no clip on the source and none for the one-shot there is nothing to play, and neither
    // call may fail.
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());

    source->PlayOneShot(Level(0.2f, 1));
    source->PlayOneShot(Level(0.4f, 1), 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    // Both at once: 0.2 at full volume and 0.4 at half give 0.4.
    EXPECT_NEAR(Heard(), 0.4f, 1e-3);
    source->SetVolume(0.5f);
    EXPECT_NEAR(Heard(), 0.2f, 1e-3);
    // A volume of 7 counts as 1: the 0.4 of both sounds at the listener's 0.25 gives 0.1.
    source->SetVolume(7);
    AudioListener::SetVolume(0.25f);
    EXPECT_NEAR(Heard(), 0.1f, 1e-3);
    source->mute = true;
    EXPECT_EQ(Heard(), 0);
    source->mute = false;
    source->sceneObject->SetActive(false);
    EXPECT_EQ(Heard(), 0);

    ASSERT_EQ(SoundHistory::Count("level"), 2);
    EXPECT_EQ(SoundHistory::Played().back().source, "Speaker");
    // The volume given to the one-shot, not what the source's volume was changed to afterwards.
    EXPECT_EQ(SoundHistory::Played().back().volume, 0.5f);

    // The app remembers nothing: only tests and tools ask.
    source->sceneObject->SetActive(true);
    SoundHistory::Keep(false);
    source->PlayOneShot(Level(0.2f, 1));
    SoundHistory::Keep(true);
    EXPECT_EQ(SoundHistory::Count("level"), 2);
    source->PlayOneShot(Level(0.2f, 1));
    EXPECT_EQ(SoundHistory::Count("level"), 3);
}

TEST_F(AudioTest, MixerLevelsReachTheSourcesOfTheirGroupAndTheirCopies) {
    Resources::Provide("Level.wav", Wav(std::vector(kRate, 0.25f), kRate));
    Resources::Provide("Desk.asset", R"({"type": "AudioMixer", "groups": [{"name": "sfx", "exposedAs": "effects"}]})");
    const Ref<SceneObject> object = Spawn(
        R"({"name": "A", "components": [{"type": "AudioSource", "clip": "Level", "mixer": "Desk", "group": "sfx"}]})");
    Instantiate(object);
    const auto mixer = Resources::Load<AudioMixer>("Desk");
    // The object and its copy play 0.25 each.
    EXPECT_NEAR(Heard(), 0.5f, 1e-3);

    // -20 dB is a tenth of the amplitude, so 0.5 becomes 0.05.
    EXPECT_TRUE(mixer->SetFloat("effects", -20));
    EXPECT_EQ(mixer->GetFloat("effects"), -20);
    EXPECT_NEAR(Heard(), 0.05f, 1e-3);
    // By the formula -80 dB would leave a ten-thousandth, but it must give exact silence.
    mixer->SetFloat("effects", -80);
    EXPECT_EQ(Heard(), 0);

    EXPECT_TRUE(mixer->ClearFloat("effects"));
    EXPECT_NEAR(Heard(), 0.5f, 1e-3);
    // A level is set by the name it is exposed as, so the group's own name is refused.
    EXPECT_FALSE(mixer->SetFloat("sfx", 0));

    // What is remembered of a start gives the source's own volume and how loud it was heard.
    SoundHistory::Clear();
    mixer->SetFloat("effects", -80);
    AudioListener::SetVolume(0.5f);
    Instantiate(object);
    mixer->SetFloat("effects", -20);
    Instantiate(object);
    ASSERT_EQ(SoundHistory::Count("Level"), 2);
    EXPECT_EQ(SoundHistory::Played()[0].volume, 1);
    // Started at -80 dB it was not heard at all. The next start, at a tenth through the mixer and
    // half through the listener, was heard at 0.05, while the source's own volume is 1 in both.
    EXPECT_EQ(SoundHistory::Played()[0].heard, 0);
    EXPECT_EQ(SoundHistory::Played()[1].volume, 1);
    EXPECT_NEAR(SoundHistory::Played()[1].heard, 0.05f, 1e-6);
    AudioListener::SetVolume(1);
}

TEST_F(AudioTest, TheListenerPansSoundsAndTakesThoseOfItsSceneWithIt) {
    const Ref<AudioListener> listener = SceneObject::Create()->AddComponent<AudioListener>();
    const Ref<AudioSource> passing = Source(Level(0.5f, 1));
    passing->spatialBlend = 0.5f;
    passing->transform->SetPosition({900, 0, 0});
    passing->Play();
    // Far to the right, and half blended: the left ear loses half of the 0.5, and the right ear
    // keeps it all.
    EXPECT_NEAR(Heard(0), 0.25f, 1e-3);
    EXPECT_NEAR(Heard(1), 0.5f, 1e-3);

    const Ref<AudioSource> music = Source(Level(0.1f, 1));
    KeepAcrossSceneLoads(music->sceneObject);
    music->Play();
    // The sound of the listener's scene stops with it, while the one kept across scene loads goes
    // on.
    DestroyImmediate(listener);
    EXPECT_FALSE(passing->IsPlaying());
    EXPECT_NEAR(Heard(), 0.1f, 1e-3);

    // Silent while paused, yet the voice is not lost: it is heard again at the same level
    // afterwards.
    Application::SetPaused(true);
    EXPECT_EQ(Heard(), 0);
    Application::SetPaused(false);
    EXPECT_NEAR(Heard(), 0.1f, 1e-3);
}

TEST_F(AudioTest, ADeviceThatLagsPlaysASoundToItsEndAndOneThatRunsAheadDoesNotRepeatIt) {
    // At the device's own rate and pitch 1, one frame of the clip is one frame of the mix, so the
    // frames heard can be counted.
    const auto data = AudioClip::Create("", std::vector(1000, 0.5f), 1, AudioOutput::kFrequency)->Data();
    const auto audibleFrames = [](VoiceMixer& mixer) {
        std::vector<float> output(2 * 4000);
        mixer.Mix(output);
        // Counts only samples at the full level. Both channels carry it, hence the half.
        return std::ranges::count(output, 0.5f) / 2;
    };
    const VoiceOrder first[] = {{.id = 1, .data = data}};
    const VoiceOrder last[] = {{.id = 1, .data = data, .position = 0.5, .ending = true}};

    VoiceMixer lagging;
    // Nothing is mixed between these three. The second list replaces the first order, the empty
    // one leaves the ending order in place, and so the voice is new when the device takes it and
    // plays all 1000 frames.
    lagging.Submit(first);
    lagging.Submit(last);
    lagging.Submit({});
    EXPECT_EQ(audibleFrames(lagging), 1000);

    VoiceMixer ahead;
    ahead.Submit(first);
    EXPECT_EQ(audibleFrames(ahead), 1000);
    // The voice has finished but is still known by its id, so the late order finds it, sees
    // neither a seek nor a turn, and leaves it silent.
    ahead.Submit(last);
    EXPECT_EQ(audibleFrames(ahead), 0);
}

TEST_F(AudioTest, TheDeviceDrawsSamplesAndItsAbsenceIsOneLine) {
    const auto clip = AudioClip::FromOgg(ToBytes(Ogg(Tone(440, 1, kRate), kRate)));
    const Ref<AudioSource> source = Source(clip);
    ::setenv("SDL_AUDIODRIVER", "absent", 1);
    EXPECT_FALSE(AudioOutput::OpenDevice());
    EXPECT_TRUE(Logged("playing on in silence"));

    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioOutput::OpenDevice());
    source->Play();
    Step();
    // The samples are decoded while this thread waits, so it looks again and again, and gives up
    // after a while rather than hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (clip->Data()->DecodedFrames() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_GT(clip->Data()->DecodedFrames(), 0);
    AudioOutput::Close();
}

// The app asks for the device and goes on starting while it opens. The disk driver writes what the device plays into a
// pipe, and cannot open it until something reads there: here, once the step that ordered a sound has ended, or else
// after half a second, which shows that the step waited for the device.
TEST_F(AudioTest, ASoundOrderedWhileTheDeviceOpensIsHeardFromItsStart) {
    // A tenth of a second at one level, then two at half of it: a voice begun later has less of the first.
    std::vector<float> steps(static_cast<std::size_t>(kRate / 10), 0.5f);
    // Keeps the 2205 samples at 0.5 and fills up to 6615 with 0.25.
    steps.resize(static_cast<std::size_t>(3 * kRate / 10), 0.25f);
    const Ref<AudioSource> source = Source(AudioClip::Create("steps", steps, 1, kRate));

    ::setenv("SDL_AUDIODRIVER", "absent", 1);
    AudioOutput::OpenDeviceAhead();
    source->Play();
    Step();
    EXPECT_TRUE(Logged("playing on in silence")) << "by the end of the step that ordered a sound";
    // Stopped and closed, so that the second opening begins with no voice or device left from the
    // failed one.
    source->Stop();
    AudioOutput::Close();

    // In the test's own folder: a name in the shared temporary folder made of the process id may be one that a run
    // killed there left behind, since ids come round again.
    const std::filesystem::path pipe = Files::ProfileFolder() / "device.raw";
    std::filesystem::create_directories(pipe.parent_path());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << pipe << ": " << std::strerror(errno);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
    // The device's writes fail, rather than end the process, once nothing reads.
    std::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> stepped = false;
    std::vector<float> played;
    std::thread listener([&] {
        for (int wait = 0; wait < 100 && !stepped; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Opening a pipe to read waits for a writer as opening it to write waits for a reader, so
        // this is the moment when the device can open.
        std::ifstream device(pipe, std::ios::binary);
        std::vector<float> block(AudioOutput::kChannels * 512);
        // Half a second of the device's output is enough: the sound lasts 0.3 s.
        while (played.size() < AudioOutput::kChannels * AudioOutput::kFrequency / 2 &&
               device.read(reinterpret_cast<char*>(block.data()), std::streamsize(block.size() * sizeof(float)))) {
            played.insert(played.end(), block.begin(), block.end());
        }
    });
    AudioOutput::OpenDeviceAhead();
    source->Play();
    Step();
    stepped = true;
    // Joined before the device is closed, since the listener needs it to go on writing until
    // enough has been read.
    listener.join();
    AudioOutput::Close();
    std::filesystem::remove(pipe);

    // Left channel, from the first sound on.
    std::vector<float> left;
    for (std::size_t at = 0; at < played.size(); at += AudioOutput::kChannels) left.push_back(played[at]);
    const auto start = std::ranges::find_if(left, [](float sample) { return sample != 0; });
    ASSERT_NE(start, left.end()) << "the sound was heard";
    // The level is taken as it was heard rather than assumed, and only its ratio to the next level
    // is checked.
    const float first = *start;
    const auto atFirst =
        std::find_if(start, left.end(), [&](float sample) { return std::abs(sample - first) > 1e-3f; });
    // Makes sure that the sample read below, four frames past the change, exists.
    ASSERT_GT(left.end() - atFirst, 10);
    // Past the two frames that pass between the levels.
    EXPECT_NEAR(atFirst[4], first / 2, 1e-3f) << "the first level was the clip's first";
    EXPECT_GT(atFirst - start, AudioOutput::kFrequency / 10 - 100) << "frames of the first level";
}

// The thread that opens the device is made before the display's driver loads, which a thread made meanwhile would
// wait for, and opens nothing until the device is asked for; the next one asked for is opened on a thread of its own.
TEST_F(AudioTest, ADeviceThreadMadeAheadOpensTheDeviceOnceItIsAskedFor) {
    const Ref<AudioSource> source = Source(Level(0.5f, 0.2f));
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioOutput::MakeThreadAhead();
    // Asking for the thread a second time must change nothing.
    AudioOutput::MakeThreadAhead();
    // Gives the thread time to open the device too early, if it were going to.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "sound was started before it was asked for";
    // The first round uses the thread made ahead, and the second has to do without one.
    for (int opening = 0; opening < 2; ++opening) {
        AudioOutput::OpenDeviceAhead();
        source->Play();
        Step();
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device ordered a sound is opened " << opening;
        EXPECT_FALSE(Logged("playing on in silence"));
        AudioOutput::Close();
        // Sound must be shut down again after each round, or the check in the next one would pass
        // without a device having been opened.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    // A child process has none of its parent's threads: it opens its device on one of its own.
    AudioOutput::MakeThreadAhead();
    InAnotherRun([&] {
        AudioOutput::OpenDeviceAhead();
        source->Play();
        Step();
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "in the child";
        AudioOutput::Close();
    });
}

}  // namespace
}  // namespace Engine
