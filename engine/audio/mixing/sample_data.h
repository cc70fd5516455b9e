#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/base/files.h"

namespace Engine {

/// The samples of a clip, which the main thread, the decoder and the sound device's thread share. Those made in
/// memory are whole. Compressed ones are decoded in blocks, and only the blocks about where they play are kept: what
/// is ahead is decoded before the device needs it, and the device reads only what is ready, so it never waits on a
/// decode. A short clip stays whole once it has been heard, since it is likely to be heard again.
class SampleData {
public:
    static constexpr float kFullScale = 32768;
    /// In frames.
    static constexpr int kBlockFrames = 8192;
    /// In samples of all channels: some half a second of mono at 44.1 kHz.
    static constexpr int kKeptWhole = 24576;

    const int channels;
    const int frequency;
    /// The length in samples of one channel.
    const int frames;

    /// Throws `FormatError` if the numbers are those of no sound that we play.
    SampleData(int channelCount, std::int64_t samplesPerSecond, std::int64_t frameCount);
    virtual ~SampleData() = default;
    SampleData(const SampleData&) = delete;
    SampleData& operator=(const SampleData&) = delete;

    /// Reads the file of a sound afresh, on any thread; none if it can no longer be read.
    using ReadAgain = std::function<std::optional<Bytes>()>;

    static std::shared_ptr<SampleData> FromSamples(std::vector<std::int16_t> samples, int channels, int frequency);
    /// With `again`, the bytes are kept only while some of the sound is decoded or being decoded, and read again when
    /// it is next wanted; without, for as long as the samples last.
    static std::shared_ptr<SampleData> FromOgg(Bytes bytes, ReadAgain again = nullptr);
    /// Reads `size` bytes of the file from `at` on, fewer at its end, on any thread; none if it can no longer be read.
    using ReadPart = std::function<std::optional<Bytes>(std::uint64_t at, std::size_t size)>;
    /// As `FromOgg` with `again`, from the parts of a file of that size that its header and length lie in, which
    /// `part` reads: the rest of the file is read only when the sound is next wanted.
    static std::shared_ptr<SampleData> FromOggParts(std::uint64_t size, const ReadPart& part, ReadAgain again);
    static std::shared_ptr<SampleData> FromWav(std::span<const std::uint8_t> bytes);

    /// Frames that are decoded, from `first` on; none if the frame asked for is not.
    struct Run {
        std::shared_ptr<const std::vector<std::int16_t>> owner;
        const std::int16_t* samples = nullptr;
        int first = 0;
        int count = 0;

        bool Holds(int frame) const { return samples && frame >= first && frame < first + count; }
    };
    /// From any thread. It never decodes, and locks only for as long as it takes to look the frame up.
    virtual Run Decoded(int frame);

    /// From the main thread or the decoder, never the device's: decodes the frames from `first` on, `count` of them
    /// (wrapping round at the end if `wraps`), unless they are ready, and marks them as wanted.
    virtual void Want(int first, int count, bool wraps) {}
    /// Lets go of the blocks that have not been wanted over the last few calls. Gives whether any are left.
    virtual bool Release() { return false; }
    /// How many frames are decoded now.
    virtual int DecodedFrames();

    /// All samples, interleaved, decoded afresh if need be; what is kept stays as it was.
    virtual std::vector<std::int16_t> Whole() const { return samples_; }

protected:
    std::vector<std::int16_t> samples_;
};

}  // namespace Engine
