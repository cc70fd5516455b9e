/*
 * Builds sound and film files in memory by running samples and frames through the Vorbis and
 * Theora encoders, or by writing the WAV header by hand, and measures samples. Each encoder hands
 * its packets to a page writer, which cuts them into Ogg pages kept as separate strings. Those
 * pages are then joined in order, or taken in turn from both streams to make a film. The streams
 * have the fixed serials 1 and 2, which lets a reader tell their pages apart once mixed.
 */
#include "engine/audio/tests/support/recordings.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace Engine::Recordings {
namespace {

/// One stream of an Ogg file, with each packet on a page of its own.
class PageWriter {
public:
    std::vector<std::string> pages;

    explicit PageWriter(int serial) { ogg_stream_init(&stream_, serial); }
    ~PageWriter() { ogg_stream_clear(&stream_); }

    /// Unless `fullPages`, the packet ends its page; the last always does.
    void Add(ogg_packet& packet, bool fullPages = false) {
        ogg_stream_packetin(&stream_, &packet);
        const auto next = [&](ogg_page& page) {
            return fullPages && !packet.e_o_s ? ogg_stream_pageout(&stream_, &page) : ogg_stream_flush(&stream_, &page);
        };
        // One packet can need several pages, since a page holds at most 255 segments of 255 bytes:
        // a packet of 100000 bytes takes two. The page only points into the stream's buffers, so
        // its bytes are copied before the next call.
        for (ogg_page page; next(page);) {
            pages.emplace_back(page.header, page.header + page.header_len).append(page.body, page.body + page.body_len);
        }
    }

private:
    // Holds buffers that the destructor frees, so a writer must not be copied.
    ogg_stream_state stream_{};
};

std::vector<std::string> VorbisPages(std::span<const float> samples, int frequency, int channels = 1,
                                     bool fullPages = false) {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state state;
    vorbis_block block;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, frequency, 0.6f);
    vorbis_comment_init(&comment);
    vorbis_analysis_init(&state, &info);
    vorbis_block_init(&state, &block);

    PageWriter writer(1);
    std::array<ogg_packet, 3> headers;
    vorbis_analysis_headerout(&state, &comment, &headers[0], &headers[1], &headers[2]);
    // Headers are flushed even with `fullPages`, because Vorbis wants its sound packets to begin
    // on a fresh page.
    for (ogg_packet& header : headers) writer.Add(header);

    const int frames = static_cast<int>(samples.size()) / channels;
    float** const buffer = vorbis_analysis_buffer(&state, frames);
    for (int frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel)
            buffer[channel][frame] = samples[frame * channels + channel];
    }
    vorbis_analysis_wrote(&state, frames);
    // Zero frames mark the end of the sound: the encoder then gives up its last blocks and sets
    // `e_o_s` on the final packet, which the writer looks for.
    vorbis_analysis_wrote(&state, 0);
    while (vorbis_analysis_blockout(&state, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        for (ogg_packet packet; vorbis_bitrate_flushpacket(&state, &packet);) writer.Add(packet, fullPages);
    }
    // The block and the state refer to the info, so it is cleared last.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&state);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return writer.pages;
}

/// A frame of the colour's upper half and a black lower half or, with `grain`, of grey at random from pixel to pixel.
void EncodeFrame(th_enc_ctx& encoder, Vector2Int size, Color color, std::minstd_rand* grain) {
    // Video-range luma and two chroma values from channels of 0 to 1: pure red gives 81.5, 90.2
    // and 240, and black 16, 128 and 128.
    const std::array<float, 3> lit = {16 + 65.5f * color.r + 128.6f * color.g + 25 * color.b,
                                      128 - 37.8f * color.r - 74.2f * color.g + 112 * color.b,
                                      128 + 112 * color.r - 93.8f * color.g - 18.2f * color.b};
    std::array<std::vector<unsigned char>, 3> pixels;
    th_ycbcr_buffer planes;
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane == 0 ? size.x : size.x / 2;
        const int height = plane == 0 ? size.y : size.y / 2;
        pixels[plane].assign(width * height, plane == 0 ? 16 : 128);
        if (grain && plane == 0) {
            std::ranges::generate(pixels[plane], [&] { return static_cast<unsigned char>(16 + (*grain)() % 220); });
        } else if (!grain) {
            // Rows run from the top, so the first half of the bytes is the upper half: for 64 by
            // 32 luma, 1024 bytes or 16 rows.
            std::fill_n(pixels[plane].begin(), width * height / 2, static_cast<unsigned char>(std::lround(lit[plane])));
        }
        planes[plane] = {width, height, width, pixels[plane].data()};
    }
    th_encode_ycbcr_in(&encoder, planes);
}

std::vector<std::string> TheoraPages(std::span<const Color> frames, Vector2Int size, bool grainy) {
    th_info info;
    th_info_init(&info);
    // Theora codes frames in blocks of 16 pixels, so both sides must be multiples of 16.
    info.frame_width = info.pic_width = size.x;
    info.frame_height = info.pic_height = size.y;
    info.fps_numerator = kFilmFramesPerSecond;
    info.fps_denominator = 1;
    info.quality = 63;
    th_enc_ctx* encoder = th_encode_alloc(&info);

    PageWriter writer(2);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) writer.Add(packet);
    std::minstd_rand grain(7);
    // Must stay a reference: its address is compared with that of the last frame to tell the
    // encoder when the film ends.
    for (const Color& color : frames) {
        EncodeFrame(*encoder, size, color, grainy ? &grain : nullptr);
        while (th_encode_packetout(encoder, &color == &frames.back(), &packet) > 0) writer.Add(packet);
    }
    th_encode_free(encoder);
    return writer.pages;
}

// Pages alternate by index, not by time, and the longer list runs on alone. Index 0 puts the first
// page of both streams at the front, where Ogg requires them.
std::string Interleaved(const std::vector<std::string>& pictures, const std::vector<std::string>& track) {
    std::string bytes;
    for (std::size_t index = 0; index < std::max(pictures.size(), track.size()); ++index) {
        if (index < pictures.size()) bytes += pictures[index];
        if (index < track.size()) bytes += track[index];
    }
    return bytes;
}

// Higher bytes are dropped, so a negative sample keeps its two's complement form: -16384 in two
// bytes is 00 C0.
void AppendLittleEndian(std::string& bytes, std::size_t value, int size) {
    for (int index = 0; index < size; ++index) bytes += static_cast<char>(value >> (8 * index));
}

}  // namespace

std::vector<float> Tone(float hertz, float seconds, int frequency) {
    std::vector<float> samples(std::lround(seconds * frequency));
    for (std::size_t index = 0; index < samples.size(); ++index) {
        samples[index] = static_cast<float>(std::sin(2 * std::numbers::pi * hertz * index / frequency) / 2);
    }
    return samples;
}

// Counts steps from below zero to zero or above, then divides by the length in seconds: 50 rises
// in 8820 stereo samples at 44100 give 500. The span must not be empty.
float MeasureHertz(std::span<const float> samples, int frequency, int channels, int channel) {
    int rises = 0;
    for (std::size_t index = channel + channels; index < samples.size(); index += channels) {
        rises += samples[index - channels] < 0 && samples[index] >= 0;
    }
    return static_cast<float>(rises) * frequency * channels / samples.size();
}

// Gives 0 for no samples; with one channel, interleaved input is measured across all its channels.
float MeasurePeak(std::span<const float> samples, int channels, int channel) {
    float peak = 0;
    for (std::size_t index = channel; index < samples.size(); index += channels) {
        peak = std::max(peak, std::abs(samples[index]));
    }
    return peak;
}

std::string Wav(std::span<const float> samples, int frequency) {
    const std::size_t rate = frequency;
    std::string bytes = "RIFF";
    // Counts what follows this field: 36 bytes of headers and two a sample, so 236 for 100
    // samples.
    AppendLittleEndian(bytes, 36 + 2 * samples.size(), 4);
    bytes += "WAVEfmt ";
    // The chunk's size, plain samples, one channel, samples and bytes a second, bytes and bits a sample.
    using Field = std::pair<std::size_t, int>;
    for (const auto& [value, size] : {Field{16, 4}, {1, 2}, {1, 2}, {rate, 4}, {2 * rate, 4}, {2, 2}, {16, 2}}) {
        AppendLittleEndian(bytes, value, size);
    }
    bytes += "data";
    AppendLittleEndian(bytes, 2 * samples.size(), 4);
    // Samples must lie within -1 to 1 to fit 16 bits; 0.5 becomes 16384.
    for (const float sample : samples) AppendLittleEndian(bytes, std::lround(sample * 32767), 2);
    return bytes;
}

std::string Ogg(std::span<const float> samples, int frequency, int channels, bool fullPages) {
    std::string bytes;
    for (const std::string& page : VorbisPages(samples, frequency, channels, fullPages)) bytes += page;
    return bytes;
}

// Without sound the file has no Vorbis stream at all, and `frequency` goes unused.
std::string Film(std::span<const Color> frames, std::span<const float> sound, int frequency) {
    return Interleaved(TheoraPages(frames, {kFilmWidth, kFilmHeight}, false),
                       sound.empty() ? std::vector<std::string>() : VorbisPages(sound, frequency));
}

std::string GrainyFilm(Vector2Int size, int frames, std::span<const float> sound, int frequency) {
    // Only the number of colours matters here, as grain replaces them.
    const std::vector<Color> grey(frames, Color(0.5f, 0.5f, 0.5f));
    return Interleaved(TheoraPages(grey, size, true), VorbisPages(sound, frequency));
}

}  // namespace Engine::Recordings
