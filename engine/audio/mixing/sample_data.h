#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/files.h"

namespace Engine {

/// The samples of a clip, which the main thread and the sound device's share.
class SampleData {
public:
    static constexpr float kFullScale = 32768;

    const int channels;
    const int frequency;
    /// The length in samples of one channel.
    const int frames;

    /// Throws `FormatError` if the numbers are those of no sound that we play.
    SampleData(int channelCount, std::int64_t samplesPerSecond, std::int64_t frameCount);
    virtual ~SampleData() = default;

    static std::shared_ptr<SampleData> FromSamples(std::vector<std::int16_t> samples, int channels, int frequency);
    static std::shared_ptr<SampleData> FromOgg(Bytes bytes);
    static std::shared_ptr<SampleData> FromWav(std::span<const std::uint8_t> bytes);

    /// The interleaved samples, of which at least the first `frameCount` frames are ready.
    const std::int16_t* Ready(int frameCount);
    int DecodedFrames();

protected:
    /// Fills `samples_` from `decoded_` up to at least that frame.
    virtual void DecodeUpTo(int frameCount) {}

    std::vector<std::int16_t> samples_;
    int decoded_ = 0;

private:
    std::mutex mutex_;
};

}  // namespace Engine
