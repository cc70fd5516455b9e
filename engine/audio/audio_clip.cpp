/*
 * Turns encoded bytes or float samples into clips, which are a name over sample data held by
 * shared pointer. Create scales floats to 16-bit whole numbers and GetData scales them back by the
 * same factor, while the length and format getters read straight from the shared data.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mixing/sample_data.h"

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::FromOgg(Bytes bytes) {
    return std::make_shared<AudioClip>(SampleData::FromOgg(std::move(bytes)));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes) {
    return std::make_shared<AudioClip>(SampleData::FromWav(bytes));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::span<const float> samples, int channels,
                                             int frequency) {
    // Counts the samples of all channels together, since they come interleaved.
    std::vector<std::int16_t> whole(samples.size());
    std::ranges::transform(samples, whole.begin(), [](float sample) {
        // Clamped while still a long, so that a sample that is too loud saturates instead of
        // wrapping round to the opposite sign.
        return static_cast<std::int16_t>(std::clamp<long>(std::lrint(sample * SampleData::kFullScale), -32768, 32767));
    });
    auto clip = std::make_shared<AudioClip>(SampleData::FromSamples(std::move(whole), channels, frequency));
    clip->name = std::move(name);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds) {
    constexpr int kFrequency = 6000;
    // Half a second gives 3000 zeros; a negative length gives an empty clip.
    const std::vector<float> samples(std::max(0L, std::lrint(seconds * kFrequency)));
    return Create(std::move(name), samples, 1, kFrequency);
}

std::shared_ptr<AudioClip> AudioClip::Clone() const {
    auto copy = std::make_shared<AudioClip>(data_);
    copy->name = name + "(Clone)";
    return copy;
}

// Divides as double, since a float cannot hold every frame count above 16,777,216 exactly.
float AudioClip::Length() const { return static_cast<float>(static_cast<double>(data_->frames) / data_->frequency); }
int AudioClip::Samples() const { return data_->frames; }
int AudioClip::Channels() const { return data_->channels; }
int AudioClip::Frequency() const { return data_->frequency; }

std::vector<float> AudioClip::GetData() const {
    const std::vector<std::int16_t> whole = data_->Whole();
    std::vector<float> samples(whole.size());
    std::ranges::transform(whole, samples.begin(), [](std::int16_t sample) { return sample / SampleData::kFullScale; });
    return samples;
}

}  // namespace Engine
