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

/// An open Vorbis stream, which holds the bytes that it reads.
class VorbisReader {
public:
    explicit VorbisReader(std::shared_ptr<const Bytes> bytes) : bytes_(std::move(bytes)) {
        if (!bytes_) throw FormatError("the file can no longer be read");
        size_ = bytes_->size();
        Open();
    }
    /// Reads the file a part at a time, as the stream asks for them.
    VorbisReader(std::uint64_t size, const SampleData::ReadPart& part) : part_(&part), size_(size) { Open(); }
    ~VorbisReader() { ov_clear(&file_); }
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    OggVorbis_File* File() { return &file_; }
    const std::shared_ptr<const Bytes>& Source() const { return bytes_; }

private:
    void Open() {
        if (const int code = ov_open_callbacks(this, &file_, nullptr, 0, {&Read, &Seek, nullptr, &Tell})) {
            throw FormatError(fmt::format("the headers are not those of Ogg Vorbis (code {})", code));
        }
    }

    static std::size_t Read(void* to, std::size_t size, std::size_t count, void* source) {
        auto& self = *static_cast<VorbisReader*>(source);
        count = std::min(count, (self.size_ - self.place_) / size);
        if (self.bytes_) {
            std::copy_n(self.bytes_->data() + self.place_, count * size, static_cast<std::uint8_t*>(to));
        } else if (count > 0) {
            // The stream asks for a few kilobytes at a time: they are read a larger piece at a time.
            const std::uint64_t wanted = count * size;
            if (self.place_ < self.pieceAt_ || self.place_ + wanted > self.pieceAt_ + self.piece_.size()) {
                std::optional<Bytes> piece = (*self.part_)(self.place_, std::max<std::uint64_t>(wanted, kPiece));
                // What cannot be read ends the stream here.
                self.piece_ = piece ? std::move(*piece) : Bytes();
                self.pieceAt_ = self.place_;
            }
            const std::uint64_t held = self.pieceAt_ + self.piece_.size() - self.place_;
            count = std::min<std::uint64_t>(count, held / size);
            std::copy_n(self.piece_.data() + (self.place_ - self.pieceAt_), count * size,
                        static_cast<std::uint8_t*>(to));
        }
        self.place_ += count * size;
        return count;
    }

    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto& self = *static_cast<VorbisReader*>(source);
        const auto size = static_cast<ogg_int64_t>(self.size_);
        const ogg_int64_t place = offset + (whence == SEEK_END ? size : whence == SEEK_CUR ? Tell(source) : 0);
        if (place < 0 || place > size) return -1;
        self.place_ = static_cast<std::size_t>(place);
        return 0;
    }

    static long Tell(void* source) { return static_cast<long>(static_cast<VorbisReader*>(source)->place_); }

    std::shared_ptr<const Bytes> bytes_;
    static constexpr std::uint64_t kPiece = 16 * 1024;

    const SampleData::ReadPart* part_ = nullptr;  // without `bytes_`, for as long as it is opened
    Bytes piece_;                                 // read by `part_`, from `pieceAt_` on
    std::uint64_t pieceAt_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t place_ = 0;
    OggVorbis_File file_{};
};

class VorbisData final : public SampleData {
public:
    /// With `again`, it keeps the bytes only while it decodes.
    VorbisData(std::shared_ptr<const Bytes> bytes, ReadAgain again, int channelCount, long rate,
               std::int64_t frameCount)
        : SampleData(channelCount, rate, frameCount),
          kept_(again ? nullptr : std::move(bytes)),
          again_(std::move(again)),
          blocks_((frames + kBlockFrames - 1) / kBlockFrames),
          wanted_(blocks_.size()) {}

    Run Decoded(int frame) override {
        if (frame < 0 || frame >= frames) return {};
        const int index = frame / kBlockFrames;
        std::shared_ptr<const std::vector<std::int16_t>> block;
        {
            const std::lock_guard lock(tableMutex_);
            block = blocks_[index];
        }
        if (!block) return {};
        const std::int16_t* const samples = block->data();
        return {std::move(block), samples, index * kBlockFrames, BlockFrames(index)};
    }

    void Want(int first, int count, bool wraps) override {
        if (frames == 0 || count <= 0) return;
        count = std::min(count, frames);
        const std::lock_guard lock(decodeMutex_);
        if (!wraps) {
            WantFrames(std::max(first, 0), std::min<long long>(static_cast<long long>(first) + count, frames));
            return;
        }
        // Round the end the frames go on from the clip's start, which need not be that of a block.
        const int from = static_cast<int>((first % frames + frames) % frames);
        WantFrames(from, std::min(from + count, frames));
        if (from + count > frames) WantFrames(0, from + count - frames);
    }

    bool Release() override {
        std::vector<std::shared_ptr<const std::vector<std::int16_t>>> dropped;
        const std::lock_guard lock(decodeMutex_);
        ++round_;
        if (static_cast<std::int64_t>(frames) * channels <= kKeptWhole) {
            // Its samples stay, but not the decoder's state, which would outweigh them.
            const bool whole = std::ranges::all_of(blocks_, [](const auto& block) { return block != nullptr; });
            const bool wanted =
                std::ranges::any_of(wanted_, [&](std::uint64_t round) { return round_ - round <= kGraceRounds; });
            if (whole || !wanted) reader_.reset();
            return reader_ != nullptr;
        }
        bool left = false;
        {
            const std::lock_guard table(tableMutex_);
            for (std::size_t index = 0; index < blocks_.size(); ++index) {
                if (blocks_[index] && round_ - wanted_[index] > kGraceRounds)
                    dropped.push_back(std::move(blocks_[index]));
                left |= blocks_[index] != nullptr;
            }
        }
        if (!left) reader_.reset();
        return left;
    }

    int DecodedFrames() override {
        const std::lock_guard lock(tableMutex_);
        int decoded = 0;
        for (std::size_t index = 0; index < blocks_.size(); ++index) {
            if (blocks_[index]) decoded += BlockFrames(static_cast<int>(index));
        }
        return decoded;
    }

    std::vector<std::int16_t> Whole() const override {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
        if (CopyDecoded(samples)) return samples;
        try {
            VorbisReader reader(FileBytes());
            Read(reader, samples.data(), frames);
        } catch (const FormatError&) {
            // A file that can no longer be read is silent, as a block that cannot be decoded is.
        }
        return samples;
    }

private:
    /// Wanted in none of that many calls of `Release`, a block goes: enough to bridge the moment in which a voice
    /// passes from the main thread's orders to the device's.
    static constexpr std::uint64_t kGraceRounds = 8;

    int BlockFrames(int index) const { return std::min(kBlockFrames, frames - index * kBlockFrames); }

    /// The file's bytes: those kept, or else read again; none if it cannot be read.
    std::shared_ptr<const Bytes> FileBytes() const {
        if (kept_ || !again_) return kept_;
        std::optional<Bytes> read = again_();
        return read ? std::make_shared<const Bytes>(std::move(*read)) : nullptr;
    }

    /// Fills the samples from the blocks if every one is decoded.
    bool CopyDecoded(std::vector<std::int16_t>& samples) const {
        const std::lock_guard lock(tableMutex_);
        if (!std::ranges::all_of(blocks_, [](const auto& block) { return block != nullptr; })) return false;
        for (std::size_t index = 0; index < blocks_.size(); ++index)
            std::ranges::copy(*blocks_[index],
                              samples.begin() + static_cast<std::ptrdiff_t>(index) * kBlockFrames * channels);
        return true;
    }

    /// Reads up to that many frames where the reader is; whatever follows damage, or an early end, stays silent.
    /// Gives how many it read.
    int Read(VorbisReader& reader, std::int16_t* to, int frameCount) const {
        const int frameBytes = channels * static_cast<int>(sizeof(std::int16_t));
        int done = 0;
        while (done < frameCount) {
            const long read =
                ov_read(reader.File(), reinterpret_cast<char*>(to + static_cast<std::size_t>(done) * channels),
                        (frameCount - done) * frameBytes, 0, 2, 1, nullptr);
            if (read == OV_HOLE) continue;
            if (read <= 0) break;
            done += static_cast<int>(read / frameBytes);
        }
        return done;
    }

    /// The blocks of the frames from `from` up to `to`, within the clip.
    void WantFrames(long long from, long long to) {
        if (from >= to) return;
        for (long long block = from / kBlockFrames; block * kBlockFrames < to; ++block)
            WantBlock(static_cast<int>(block));
    }

    void WantBlock(int index) {
        wanted_[index] = round_;
        if (blocks_[index]) return;
        auto block =
            std::make_shared<std::vector<std::int16_t>>(static_cast<std::size_t>(BlockFrames(index)) * channels);
        const int start = index * kBlockFrames;
        if (MoveTo(start)) {
            const int read = Read(*reader_, block->data(), BlockFrames(index));
            if (read == BlockFrames(index)) {
                at_ = start + read;
            } else {
                reader_.reset();
            }
        }
        const std::lock_guard lock(tableMutex_);
        blocks_[index] = std::move(block);
    }

    /// Puts the reader at that frame, by a seek or, where seeking fails, by reading from the start.
    bool MoveTo(int frame) {
        if (reader_ && at_ == frame) return true;
        try {
            if (!reader_) {
                reader_ = std::make_unique<VorbisReader>(FileBytes());
                at_ = 0;
                if (frame == 0) return true;
            }
            if (ov_pcm_seek(reader_->File(), frame) == 0) {
                at_ = frame;
                return true;
            }
            reader_ = std::make_unique<VorbisReader>(reader_->Source());
            std::vector<std::int16_t> skipped(static_cast<std::size_t>(kBlockFrames) * channels);
            for (at_ = 0; at_ < frame;) {
                const int read = Read(*reader_, skipped.data(), std::min(kBlockFrames, frame - at_));
                if (read == 0) break;
                at_ += read;
            }
            if (at_ == frame) return true;
        } catch (const FormatError&) {
        }
        reader_.reset();
        return false;
    }

    /// The bytes, unless they can be read again: then only the reader holds them.
    const std::shared_ptr<const Bytes> kept_;
    const ReadAgain again_;
    std::mutex decodeMutex_;
    mutable std::mutex tableMutex_;
    /// Written under both locks, read under either.
    std::vector<std::shared_ptr<const std::vector<std::int16_t>>> blocks_;
    std::vector<std::uint64_t> wanted_;
    std::uint64_t round_ = 0;
    std::unique_ptr<VorbisReader> reader_;
    int at_ = 0;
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
    samples.resize(static_cast<std::size_t>(data->frames) * channels);
    data->samples_ = std::move(samples);
    return data;
}

namespace {

std::shared_ptr<SampleData> FromReader(VorbisReader& reader, SampleData::ReadAgain again) {
    if (ov_streams(reader.File()) != 1) throw FormatError("the file chains several sounds");
    const vorbis_info& info = *ov_info(reader.File(), -1);
    return std::make_shared<VorbisData>(reader.Source(), std::move(again), info.channels, info.rate,
                                        ov_pcm_total(reader.File(), -1));
}

}  // namespace

std::shared_ptr<SampleData> SampleData::FromOgg(Bytes bytes, ReadAgain again) {
    VorbisReader reader(std::make_shared<const Bytes>(std::move(bytes)));
    return FromReader(reader, std::move(again));
}

std::shared_ptr<SampleData> SampleData::FromOggParts(std::uint64_t size, const ReadPart& part, ReadAgain again) {
    VorbisReader reader(size, part);
    return FromReader(reader, std::move(again));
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

SampleData::Run SampleData::Decoded(int frame) {
    if (frame < 0 || frame >= frames) return {};
    return {nullptr, samples_.data(), 0, frames};
}

int SampleData::DecodedFrames() { return frames; }

}  // namespace Engine
