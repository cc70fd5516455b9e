#pragma once

#include <memory>
#include <span>

#include "engine/audio/video_player.h"

namespace Engine {

/// Turns the frames of one film into pixels.
class VideoDecoder {
public:
    explicit VideoDecoder(std::shared_ptr<const VideoClip> clip);
    ~VideoDecoder();

    /// Splits the file into the clip's packets and reads its headers. The clip's sound, if it has any, keeps the pages
    /// of its own stream.
    static void Parse(Bytes bytes, VideoClip& clip);

    const VideoClip& Clip() const { return *clip_; }
    /// Decodes up to that frame, from the key frame before it if need be. Gives whether the picture has changed.
    bool GoTo(int frame);
    /// Four bytes a pixel, the bottom row first.
    void CopyPixels(std::span<std::uint8_t> rgba) const;

private:
    struct Codec;

    std::shared_ptr<const VideoClip> clip_;
    std::unique_ptr<Codec> codec_;
    int frame_ = -1;
};

}  // namespace Engine
