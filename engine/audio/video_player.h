#pragma once

#include <memory>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace Engine {

class Camera;
class RenderTexture;

/// An `.ogv` asset: Theora pictures, and Vorbis sound if it has any.
class VideoClip final : public Asset {
public:
    /// Throws `FormatError` if the bytes are no such film.
    static std::shared_ptr<VideoClip> FromOgg(Bytes bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int FrameCount() const { return frameCount_; }
    double FrameRate() const { return frameRate_; }
    /// In seconds.
    double Length() const { return frameCount_ / frameRate_; }
    const std::shared_ptr<AudioClip>& Sound() const { return sound_; }

private:
    friend class VideoDecoder;

    std::span<const std::uint8_t> PacketAt(std::size_t index) const {
        const std::size_t start = index == 0 ? 0 : packetEnds_[index - 1];
        return std::span(packets_).subspan(start, packetEnds_[index] - start);
    }

    /// The pictures' packets one after the other, the three headers first, in what were the file's own bytes; and
    /// where each ends.
    Bytes packets_;
    std::vector<std::size_t> packetEnds_;
    std::shared_ptr<AudioClip> sound_;
    int width_ = 0;
    int height_ = 0;
    int frameCount_ = 0;
    double frameRate_ = 1;
};

/// How a film without a target texture fills its camera's view.
enum class VideoFit { FitWidth, FitHeight, FitInside, FitOutside, Stretch };

/// Plays a film into `targetTexture`, or without one across a camera's view, at the depth of its own object.
class VideoPlayer final : public Component {
public:
    std::shared_ptr<VideoClip> clip;
    bool autoPlay = true;
    bool loop = false;
    /// Silences the sound track.
    bool mute = false;
    std::shared_ptr<RenderTexture> targetTexture;
    /// The main camera if empty.
    Ref<Camera> targetCamera;
    VideoFit fit = VideoFit::FitWidth;
    int sortingOrder = 0;

    /// At the end of the film, each time round. Unless it loops, the player is no longer playing by then.
    Event<VideoPlayer&> endReached;

    VideoPlayer();
    ~VideoPlayer() override;
    static void Describe(Type<VideoPlayer>& type);

    /// Goes on from where it is; after the end, from the start.
    void Play();
    void Pause();
    /// Also goes back to the start.
    void Stop();
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }

    /// In seconds.
    double Time() const { return time_; }
    void SetTime(double seconds);
    double Length() const { return clip ? clip->Length() : 0; }

private:
    friend class AudioWorld;
    enum class State { Stopped, Playing, Paused, Ended };
    class Picture;

    void OnEnabled() override;
    void OnDisabled() override;
    void ReleaseAssets() override;
    void Advance(float seconds);

    State state_ = State::Stopped;
    double time_ = 0;
    std::uint64_t voice_ = 0;
    int seeks_ = 0;
    std::unique_ptr<Picture> picture_;
};

}  // namespace Engine
