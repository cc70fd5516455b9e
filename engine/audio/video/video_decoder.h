#pragma once

#include <memory>
#include <span>

#include "engine/audio/video_player.h"
#include "engine/base/math/color.h"

namespace Engine {

/// Turns the frames of one film into pixels.
class VideoDecoder {
public:
    explicit VideoDecoder(std::shared_ptr<const VideoClip> clip);
    ~VideoDecoder();

    /// Splits the file into the clip's packets, which take the file's own bytes, and reads its headers. The clip's
    /// sound, if it has any, keeps the pages of its own stream.
    static void Parse(Bytes bytes, VideoClip& clip);

    const VideoClip& Clip() const { return *clip_; }
    /// Decodes up to that frame, from the key frame before it if need be. Gives whether the picture has changed.
    bool GoTo(int frame);
    /// The rows of the picture from `firstRow` on, counted from the bottom, as many as fill `pixels` or are left.
    void CopyPixels(int firstRow, std::span<Color32> pixels) const;

private:
    struct Codec;

    std::shared_ptr<const VideoClip> clip_;
    std::unique_ptr<Codec> codec_;
    int frame_ = -1;
};

}  // namespace Engine
