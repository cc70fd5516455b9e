#include "engine/audio/mixing/sample_data.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <SDL.h>
#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/base/error.h"

namespace Engine {
namespace {

constexpr int kMostChannels = 8;
constexpr int kHighestFrequency = 384000;
constexpr std::int64_t kMostSamples = std::int64_t{1} << 27;  // some twenty minutes of stereo

/// An open Vorbis stream over bytes that outlive it.
class VorbisReader {
public:
    explicit VorbisReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        if (const int code = ov_open_callbacks(this, &file_, nullptr, 0, {&Read, &Seek, nullptr, &Tell})) {
            throw FormatError(fmt::format("the headers are not those of Ogg Vorbis (code {})", code));
        }
    }
    ~VorbisReader() { ov_clear(&file_); }
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    OggVorbis_File* File() { return &file_; }

private:
    static std::size_t Read(void* to, std::size_t size, std::size_t count, void* source) {
        auto& self = *static_cast<VorbisReader*>(source);
        count = std::min(count, (self.bytes_.size() - self.place_) / size);
        std::copy_n(self.bytes_.data() + self.place_, count * size, static_cast<std::uint8_t*>(to));
        self.place_ += count * size;
        return count;
    }

    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto& self = *static_cast<VorbisReader*>(source);
        const auto size = static_cast<ogg_int64_t>(self.bytes_.size());
        const ogg_int64_t place = offset + (whence == SEEK_END ? size : whence == SEEK_CUR ? Tell(source) : 0);
        if (place < 0 || place > size) return -1;
        self.place_ = static_cast<std::size_t>(place);
        return 0;
    }

    static long Tell(void* source) { return static_cast<long>(static_cast<VorbisReader*>(source)->place_); }

    std::span<const std::uint8_t> bytes_;
    std::size_t place_ = 0;
    OggVorbis_File file_{};
};

class VorbisData final : public SampleData {
public:
    VorbisData(Bytes bytes, int channelCount, long rate, std::int64_t frameCount)
        : SampleData(channelCount, rate, frameCount), bytes_(std::move(bytes)) {}

private:
    void DecodeUpTo(int frameCount) override {
        if (!reader_) {
            samples_.resize(static_cast<std::size_t>(frames) * channels);
            reader_ = std::make_unique<VorbisReader>(bytes_);
        }
        const int frameBytes = channels * static_cast<int>(sizeof(std::int16_t));
        while (decoded_ < frameCount) {
            char* const to = reinterpret_cast<char*>(samples_.data() + static_cast<std::size_t>(decoded_) * channels);
            const long read = ov_read(reader_->File(), to, (frames - decoded_) * frameBytes, 0, 2, 1, nullptr);
            if (read == OV_HOLE) continue;
            // Whatever follows damage stays silent.
            decoded_ = read > 0 ? decoded_ + static_cast<int>(read / frameBytes) : frames;
        }
        if (decoded_ == frames) {
            reader_.reset();
            bytes_ = Bytes();
        }
    }

    Bytes bytes_;
    std::unique_ptr<VorbisReader> reader_;
};

}  // namespace

SampleData::SampleData(int channelCount, std::int64_t samplesPerSecond, std::int64_t frameCount)
    : channels(channelCount), frequency(static_cast<int>(samplesPerSecond)), frames(static_cast<int>(frameCount)) {
    if (channelCount < 1 || channelCount > kMostChannels || samplesPerSecond < 1 ||
        samplesPerSecond > kHighestFrequency || frameCount < 0 || frameCount > kMostSamples / channelCount) {
        throw FormatError(fmt::format("the header gives {} samples in {} channels at {} Hz", frameCount, channelCount,
                                      samplesPerSecond));
    }
}

std::shared_ptr<SampleData> SampleData::FromSamples(std::vector<std::int16_t> samples, int channels, int frequency) {
    auto data = std::make_shared<SampleData>(channels, frequency, std::ssize(samples) / std::max(channels, 1));
    data->samples_ = std::move(samples);
    data->decoded_ = data->frames;
    return data;
}

std::shared_ptr<SampleData> SampleData::FromOgg(Bytes bytes) {
    VorbisReader reader(bytes);
    if (ov_streams(reader.File()) != 1) throw FormatError("the file chains several sounds");
    const vorbis_info& info = *ov_info(reader.File(), -1);
    return std::make_shared<VorbisData>(std::move(bytes), info.channels, info.rate, ov_pcm_total(reader.File(), -1));
}

std::shared_ptr<SampleData> SampleData::FromWav(std::span<const std::uint8_t> bytes) {
    SDL_AudioSpec spec{};
    Uint8* loaded = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &loaded, &length)) {
        throw FormatError(fmt::format("the header is not that of a WAV sound ({})", SDL_GetError()));
    }
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(loaded, &SDL_FreeWAV);

    SDL_AudioCVT conversion{};
    if (SDL_BuildAudioCVT(&conversion, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq) <
        0) {
        throw FormatError(fmt::format("the samples are of an unknown kind ({})", SDL_GetError()));
    }
    std::vector<std::int16_t> samples(std::size_t{length} * conversion.len_mult / sizeof(std::int16_t) + 1);
    conversion.buf = reinterpret_cast<Uint8*>(samples.data());
    conversion.len = static_cast<int>(length);
    std::copy_n(loaded, length, conversion.buf);
    SDL_ConvertAudio(&conversion);
    samples.resize(conversion.len_cvt / sizeof(std::int16_t));
    samples.shrink_to_fit();
    return FromSamples(std::move(samples), spec.channels, spec.freq);
}

const std::int16_t* SampleData::Ready(int frameCount) {
    const std::lock_guard lock(mutex_);
    frameCount = std::min(frameCount, frames);
    if (decoded_ < frameCount) DecodeUpTo(frameCount);
    return samples_.data();
}

int SampleData::DecodedFrames() {
    const std::lock_guard lock(mutex_);
    return decoded_;
}

}  // namespace Engine
