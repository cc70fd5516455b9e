#include "engine/audio/video/video_decoder.h"

#include <fmt/format.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <optional>

#include "engine/base/error.h"

namespace Engine {
namespace {

constexpr unsigned kLargestSide = 4096;
constexpr std::size_t kHeaderCount = 3;

bool BeginsWith(const ogg_page& page, std::string_view mark) {
    return AsText({page.body, static_cast<std::size_t>(page.body_len)}).starts_with(mark);
}

/// Gathers the packets of the first Theora stream of a file, and the pages of its first Vorbis stream as a file of
/// their own.
class Demuxer {
public:
    std::vector<Bytes> packets;
    Bytes sound;

    Demuxer() { ogg_sync_init(&sync_); }
    ~Demuxer() {
        if (stream_) ogg_stream_clear(&*stream_);
        ogg_sync_clear(&sync_);
    }
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;

    void Read(std::span<const std::uint8_t> bytes) {
        std::ranges::copy(bytes, ogg_sync_buffer(&sync_, std::ssize(bytes)));
        ogg_sync_wrote(&sync_, std::ssize(bytes));
        ogg_page page;
        while (const int result = ogg_sync_pageout(&sync_, &page)) {
            if (result < 0) throw FormatError(fmt::format("no sound Ogg page at byte {}", read_));
            read_ += page.header_len + page.body_len;
            Take(page);
        }
    }

private:
    void Take(ogg_page& page) {
        if (ogg_page_bos(&page)) {
            if (!soundSerial_ && BeginsWith(page, "\x01vorbis")) soundSerial_ = ogg_page_serialno(&page);
            if (!stream_ && BeginsWith(page, "\x80theora"))
                ogg_stream_init(&stream_.emplace(), ogg_page_serialno(&page));
        }
        if (soundSerial_ == ogg_page_serialno(&page)) {
            sound.insert(sound.end(), page.header, page.header + page.header_len);
            sound.insert(sound.end(), page.body, page.body + page.body_len);
        }
        if (!stream_ || ogg_stream_pagein(&*stream_, &page) != 0) return;
        ogg_packet packet;
        while (const int result = ogg_stream_packetout(&*stream_, &packet)) {
            if (result > 0) packets.emplace_back(packet.packet, packet.packet + packet.bytes);
        }
    }

    ogg_sync_state sync_{};
    std::optional<ogg_stream_state> stream_;
    std::optional<int> soundSerial_;
    long read_ = 0;
};

ogg_packet AsPacket(const Bytes& bytes) {
    return {.packet = const_cast<unsigned char*>(bytes.data()), .bytes = std::ssize(bytes)};
}

bool IsKeyFrame(const Bytes& bytes) {
    ogg_packet packet = AsPacket(bytes);
    return th_packet_iskeyframe(&packet) == 1;
}

std::uint8_t ToByte(int fixedPoint) { return static_cast<std::uint8_t>(std::clamp((fixedPoint + 128) >> 8, 0, 255)); }

}  // namespace

struct VideoDecoder::Codec {
    th_info info{};
    std::unique_ptr<th_dec_ctx, decltype(&th_decode_free)> context{nullptr, &th_decode_free};

    explicit Codec(const std::vector<Bytes>& headers) {
        th_comment comment{};
        th_setup_info* setup = nullptr;
        std::size_t accepted = 0;
        for (; accepted < headers.size(); ++accepted) {
            ogg_packet packet = AsPacket(headers[accepted]);
            packet.b_o_s = accepted == 0;
            if (th_decode_headerin(&info, &comment, &setup, &packet) <= 0) break;
        }
        if (accepted == kHeaderCount && std::max(info.frame_width, info.frame_height) <= kLargestSide) {
            context.reset(th_decode_alloc(&info, setup));
        }
        th_setup_free(setup);
        th_comment_clear(&comment);
        if (!context)
            throw FormatError(fmt::format("Theora header {} cannot be used", std::min(accepted + 1, kHeaderCount)));
    }
};

void VideoDecoder::Parse(Bytes bytes, VideoClip& clip) {
    Demuxer file;
    file.Read(bytes);
    if (file.packets.size() <= kHeaderCount) throw FormatError("the file holds no Theora pictures");
    const auto firstFrame = std::make_move_iterator(file.packets.begin() + kHeaderCount);
    clip.headers_.assign(std::make_move_iterator(file.packets.begin()), firstFrame);
    clip.frames_.assign(firstFrame, std::make_move_iterator(file.packets.end()));

    const Codec codec(clip.headers_);
    clip.width_ = static_cast<int>(codec.info.pic_width);
    clip.height_ = static_cast<int>(codec.info.pic_height);
    if (clip.width_ == 0 || clip.height_ == 0) throw FormatError("Theora header 1 gives an empty picture");
    clip.frameCount_ = static_cast<int>(clip.frames_.size());
    clip.frameRate_ = static_cast<double>(codec.info.fps_numerator) / codec.info.fps_denominator;
    // The sound keeps only its own pages: the pictures' are in the packets.
    if (!file.sound.empty()) clip.sound_ = AudioClip::FromOgg(std::move(file.sound));
}

VideoDecoder::VideoDecoder(std::shared_ptr<const VideoClip> clip)
    : clip_(std::move(clip)), codec_(std::make_unique<Codec>(clip_->headers_)) {}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::GoTo(int frame) {
    frame = std::clamp(frame, 0, clip_->FrameCount() - 1);
    if (frame == frame_) return false;

    int first = frame;
    while (first > 0 && first != frame_ + 1 && !IsKeyFrame(clip_->frames_[first])) --first;
    bool changed = frame_ < 0;
    for (frame_ = first; frame_ <= frame; ++frame_) {
        const ogg_packet packet = AsPacket(clip_->frames_[frame_]);
        // A repeated or damaged frame leaves the picture as it is.
        changed |= th_decode_packetin(codec_->context.get(), &packet, nullptr) == 0;
    }
    frame_ = frame;
    return changed;
}

void VideoDecoder::CopyPixels(std::span<std::uint8_t> rgba) const {
    th_ycbcr_buffer planes;
    th_decode_ycbcr_out(codec_->context.get(), planes);
    const th_info& info = codec_->info;
    const int shiftX = planes[1].width < planes[0].width ? 1 : 0;
    const int shiftY = planes[1].height < planes[0].height ? 1 : 0;

    std::uint8_t* to = rgba.data();
    for (int row = clip_->Height() - 1; row >= 0; --row) {
        const int y = row + static_cast<int>(info.pic_y);
        const unsigned char* lumas = planes[0].data + y * planes[0].stride;
        const unsigned char* blues = planes[1].data + (y >> shiftY) * planes[1].stride;
        const unsigned char* reds = planes[2].data + (y >> shiftY) * planes[2].stride;
        for (unsigned x = info.pic_x; x < info.pic_x + info.pic_width; ++x) {
            // ITU-R BT.601 with eight fractional bits.
            const int luma = 298 * (lumas[x] - 16);
            const int blue = blues[x >> shiftX] - 128;
            const int red = reds[x >> shiftX] - 128;
            *to++ = ToByte(luma + 409 * red);
            *to++ = ToByte(luma - 100 * blue - 208 * red);
            *to++ = ToByte(luma + 516 * blue);
            *to++ = 255;
        }
    }
}

}  // namespace Engine
