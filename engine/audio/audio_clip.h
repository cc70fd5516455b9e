#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/asset.h"

namespace Engine {

class SampleData;

/// A recorded sound: an `.ogg` or `.wav` asset. Loading reads only the header of an `.ogg` one; its samples are
/// decoded as they are about to be heard, and only a short clip's are kept once it is no longer playing. One loaded
/// from a store that can read its files on any thread keeps not even the file's bytes while nothing of it is decoded:
/// the decoder reads them again. A copy shares the samples and has a name of its own.
class AudioClip final : public Asset {
public:
    explicit AudioClip(std::shared_ptr<SampleData> data) : data_(std::move(data)) {}

    /// Each throws `FormatError` if the bytes are no such sound.
    static std::shared_ptr<AudioClip> FromOgg(Bytes bytes);
    static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes);
    /// From interleaved samples between -1 and 1.
    static std::shared_ptr<AudioClip> Create(std::string name, std::span<const float> samples, int channels,
                                             int frequency);
    static std::shared_ptr<AudioClip> Silence(std::string name, float seconds);

    /// Named with "(Clone)".
    std::shared_ptr<AudioClip> Clone() const;

    /// In seconds.
    float Length() const;
    /// The length in samples of one channel.
    int Samples() const;
    int Channels() const;
    int Frequency() const;

    /// All samples, interleaved. This decodes the whole clip, and keeps none of it.
    std::vector<float> GetData() const;
    const std::shared_ptr<SampleData>& Data() const { return data_; }

private:
    std::shared_ptr<SampleData> data_;
};

}  // namespace Engine
