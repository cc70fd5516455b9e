#include "engine/audio/video/video_decoder.h"

#include <fmt/format.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <optional>

#include "engine/base/error.h"
#include "engine/base/system_library.h"

namespace Engine {
namespace {

constexpr unsigned kLargestSide = 4096;
constexpr std::size_t kHeaderCount = 3;

/// The picture decoder's library, opened when a clip is first read: few scenes play one, and the library brings a
/// drawing library and its fonts and pixel stacks that a start would otherwise read and link before anything else.
// clang-format off
#define THEORA_FUNCTIONS(X) \
    X(infoInit, th_info_init) \
    X(infoClear, th_info_clear) \
    X(commentClear, th_comment_clear) \
    X(headerIn, th_decode_headerin) \
    X(setupFree, th_setup_free) \
    X(decodeAlloc, th_decode_alloc) \
    X(decodeFree, th_decode_free) \
    X(packetIn, th_decode_packetin) \
    X(ycbcrOut, th_decode_ycbcr_out) \
    X(isKeyFrame, th_packet_iskeyframe)
// clang-format on
ENGINE_SYSTEM_FUNCTIONS(Theora, THEORA_FUNCTIONS);

const Theora& Library() { return SystemLibrary::Functions<Theora>("libtheoradec.so.1", "video", Theora::Fill); }

bool BeginsWith(const ogg_page& page, std::string_view mark) {
    return AsText({page.body, static_cast<std::size_t>(page.body_len)}).starts_with(mark);
}

/// Gathers the packets of the first Theora stream of a file into the file's own bytes, each over pages already read,
/// and the pages of its first Vorbis stream as a file of their own. The file is handed to the pages a piece at a time,
/// so that they never hold a copy of it whole.
class Demuxer {
public:
    Bytes sound;

    /// Takes the file, whose bytes become the packets.
    explicit Demuxer(Bytes& file) : file_(file) { ogg_sync_init(&sync_); }
    ~Demuxer() {
        if (stream_) ogg_stream_clear(&*stream_);
        ogg_sync_clear(&sync_);
    }
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;

    /// Where each packet ends in the file's bytes, which end with the last.
    std::vector<std::size_t> Read() {
        constexpr std::size_t kPiece = std::size_t{1} << 16;
        for (std::size_t at = 0; at < file_.size(); at += kPiece) {
            // What has been handed to the pages may be written over: the packets gathered never outrun it.
            const std::span piece = std::span(file_).subspan(at, std::min(kPiece, file_.size() - at));
            std::ranges::copy(piece, ogg_sync_buffer(&sync_, std::ssize(piece)));
            ogg_sync_wrote(&sync_, std::ssize(piece));
            ogg_page page;
            while (const int result = ogg_sync_pageout(&sync_, &page)) {
                if (result < 0) throw FormatError(fmt::format("no sound Ogg page at byte {}", read_));
                read_ += page.header_len + page.body_len;
                Take(page);
            }
        }
        file_.resize(gathered_);
        return std::move(packetEnds_);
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
            if (result <= 0) continue;
            std::copy_n(packet.packet, packet.bytes, file_.begin() + static_cast<std::ptrdiff_t>(gathered_));
            gathered_ += static_cast<std::size_t>(packet.bytes);
            packetEnds_.push_back(gathered_);
        }
    }

    Bytes& file_;
    ogg_sync_state sync_{};
    std::optional<ogg_stream_state> stream_;
    std::optional<int> soundSerial_;
    long read_ = 0;
    std::size_t gathered_ = 0;
    std::vector<std::size_t> packetEnds_;
};

ogg_packet AsPacket(std::span<const std::uint8_t> bytes) {
    return {.packet = const_cast<unsigned char*>(bytes.data()), .bytes = std::ssize(bytes)};
}

bool IsKeyFrame(std::span<const std::uint8_t> bytes) {
    ogg_packet packet = AsPacket(bytes);
    return Library().isKeyFrame(&packet) == 1;
}

std::uint8_t ToByte(int fixedPoint) { return static_cast<std::uint8_t>(std::clamp((fixedPoint + 128) >> 8, 0, 255)); }

/// What the three headers of a clip tell: the picture's size and rate, and the tables that a decoder is made with.
/// Reading them makes no decoder, which holds several pictures.
struct Headers {
    th_info info{};
    std::unique_ptr<th_setup_info, decltype(&th_setup_free)> setup{nullptr, Library().setupFree};

    /// The clip's packets, of which the first three are the headers.
    explicit Headers(std::span<const std::span<const std::uint8_t>> packets) {
        Library().infoInit(&info);
        th_comment comment{};
        th_setup_info* read = nullptr;
        std::size_t accepted = 0;
        for (; accepted < std::min(packets.size(), kHeaderCount); ++accepted) {
            ogg_packet packet = AsPacket(packets[accepted]);
            packet.b_o_s = accepted == 0;
            if (Library().headerIn(&info, &comment, &read, &packet) <= 0) break;
        }
        setup.reset(read);
        Library().commentClear(&comment);
        if (accepted < kHeaderCount || !setup || std::max(info.frame_width, info.frame_height) > kLargestSide)
            throw FormatError(fmt::format("Theora header {} cannot be used", std::min(accepted + 1, kHeaderCount)));
    }
    ~Headers() { Library().infoClear(&info); }
    Headers(const Headers&) = delete;
    Headers& operator=(const Headers&) = delete;
};

}  // namespace

struct VideoDecoder::Codec {
    std::unique_ptr<th_dec_ctx, decltype(&th_decode_free)> context{nullptr, Library().decodeFree};
    th_info info{};

    explicit Codec(const VideoClip& clip) {
        const std::span<const std::uint8_t> packets[] = {clip.PacketAt(0), clip.PacketAt(1), clip.PacketAt(2)};
        const Headers headers(packets);
        info = headers.info;
        context.reset(Library().decodeAlloc(&headers.info, headers.setup.get()));
        if (!context) throw FormatError(fmt::format("Theora header {} cannot be used", kHeaderCount));
    }
};

void VideoDecoder::Parse(Bytes bytes, VideoClip& clip) {
    Demuxer file(bytes);
    clip.packetEnds_ = file.Read();
    clip.packets_ = std::move(bytes);
    if (clip.packetEnds_.size() <= kHeaderCount) throw FormatError("the file holds no Theora pictures");

    const std::span<const std::uint8_t> packets[] = {clip.PacketAt(0), clip.PacketAt(1), clip.PacketAt(2)};
    const Headers headers(packets);
    clip.width_ = static_cast<int>(headers.info.pic_width);
    clip.height_ = static_cast<int>(headers.info.pic_height);
    if (clip.width_ == 0 || clip.height_ == 0) throw FormatError("Theora header 1 gives an empty picture");
    clip.frameCount_ = static_cast<int>(clip.packetEnds_.size() - kHeaderCount);
    clip.frameRate_ = static_cast<double>(headers.info.fps_numerator) / headers.info.fps_denominator;
    // The sound keeps only its own pages: the pictures' are in the packets.
    if (!file.sound.empty()) clip.sound_ = AudioClip::FromOgg(std::move(file.sound));
}

VideoDecoder::VideoDecoder(std::shared_ptr<const VideoClip> clip)
    : clip_(std::move(clip)), codec_(std::make_unique<Codec>(*clip_)) {}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::GoTo(int frame) {
    frame = std::clamp(frame, 0, clip_->FrameCount() - 1);
    if (frame == frame_) return false;

    int first = frame;
    while (first > 0 && first != frame_ + 1 &&
           !IsKeyFrame(clip_->PacketAt(kHeaderCount + static_cast<std::size_t>(first))))
        --first;
    bool changed = frame_ < 0;
    for (frame_ = first; frame_ <= frame; ++frame_) {
        const ogg_packet packet = AsPacket(clip_->PacketAt(kHeaderCount + static_cast<std::size_t>(frame_)));
        // A repeated or damaged frame leaves the picture as it is.
        changed |= Library().packetIn(codec_->context.get(), &packet, nullptr) == 0;
    }
    frame_ = frame;
    return changed;
}

void VideoDecoder::CopyPixels(int firstRow, std::span<Color32> pixels) const {
    th_ycbcr_buffer planes;
    Library().ycbcrOut(codec_->context.get(), planes);
    const th_info& info = codec_->info;
    const int shiftX = planes[1].width < planes[0].width ? 1 : 0;
    const int shiftY = planes[1].height < planes[0].height ? 1 : 0;
    const int rows = std::min(static_cast<int>(pixels.size() / info.pic_width), clip_->Height() - firstRow);

    Color32* to = pixels.data();
    // The planes hold the top row first.
    for (int row = clip_->Height() - 1 - firstRow; row > clip_->Height() - 1 - firstRow - rows; --row) {
        const int y = row + static_cast<int>(info.pic_y);
        const unsigned char* lumas = planes[0].data + y * planes[0].stride;
        const unsigned char* blues = planes[1].data + (y >> shiftY) * planes[1].stride;
        const unsigned char* reds = planes[2].data + (y >> shiftY) * planes[2].stride;
        for (unsigned x = info.pic_x; x < info.pic_x + info.pic_width; ++x) {
            // ITU-R BT.601 with eight fractional bits.
            const int luma = 298 * (lumas[x] - 16);
            const int blue = blues[x >> shiftX] - 128;
            const int red = reds[x >> shiftX] - 128;
            *to++ = {ToByte(luma + 409 * red), ToByte(luma - 100 * blue - 208 * red), ToByte(luma + 516 * blue), 255};
        }
    }
}

}  // namespace Engine
