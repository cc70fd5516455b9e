/*
 * Plays a film against a clock kept in the player and decodes just the frame that the clock points
 * at. Advance moves the clock, makes a picture when there is none or the clip has been exchanged,
 * and has it shown: copied into the target texture, or drawn by a child object across a camera's
 * view. In the second case decoding waits until that object is submitted for the viewing camera.
 * Stopping drops the picture, and with it the decoder and the child object.
 */
#include "engine/audio/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/mixing/audio_world.h"
#include "engine/audio/video/video_decoder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace Engine {
namespace {

/// Keeps the rounding of summed steps from showing a frame one step late.
constexpr double kTimeTolerance = 1e-4;
/// How many pixels of a frame are converted at a time.
constexpr int kBandPixels = 1 << 16;

// One side keeps the view's length and the other follows from the film's aspect. In a view of 4 by
// 2, a square film becomes 2 by 2 with FitInside and 4 by 4 with FitOutside.
Vector2 FittedSize(Vector2 view, float aspect, VideoFit fit) {
    if (fit == VideoFit::Stretch) return view;
    const bool filmIsWider = aspect > view.x / view.y;
    const bool byWidth = fit == VideoFit::FitWidth || (fit == VideoFit::FitInside && filmIsWider) ||
                         (fit == VideoFit::FitOutside && !filmIsWider);
    return byWidth ? Vector2(view.x, view.x / aspect) : Vector2(view.y * aspect, view.y);
}

/// Draws a player's picture across its camera's view, from a child of the player's object.
class FilmRenderer final : public Renderer {
public:
    Ref<VideoPlayer> player;
    std::function<Texture&()> picture;

    Bounds WorldBounds() const override {
        const Ref<Camera> camera = Viewer();
        if (!camera) return Bounds(transform->Position(), Vector3());
        const float aspect = static_cast<float>(player->clip->Width()) / static_cast<float>(player->clip->Height());
        const Vector2 size =
            FittedSize(Vector2(camera->Aspect(), 1) * (2 * camera->orthographicSize), aspect, player->fit);
        const Vector3 centre = camera->transform->Position();
        return Bounds({centre.x, centre.y, transform->Position().z}, {size.x, size.y, 0});
    }

private:
    Ref<Camera> Viewer() const {
        if (!player || !player->clip) return {};
        return player->targetCamera ? player->targetCamera : Camera::Main();
    }

    void Submit() override {
        // These checks come before the call of picture() below, since that call decodes the frame.
        if (!Draw::IsActive() || !Viewer() || Camera::Current() != Viewer()) return;
        const Bounds area = WorldBounds();
        static const std::shared_ptr<Mesh> quad = Mesh::Quad();
        Draw::SubMesh(*quad, 0, Matrix4x4::TRS(area.center, Quaternion(), {area.Size().x, area.Size().y, 1}),
                      *Material::DefaultForSprites(), {.mainTexture = &picture()});
    }
};

}  // namespace

/// The frame that a player shows. It is decoded only when somebody draws it.
class VideoPlayer::Picture {
public:
    // The band holds whole rows, at least one and at most the picture's height: a width of 1920
    // gives 65536 / 1920 = 34 rows.
    explicit Picture(VideoPlayer& player)
        : player_(player),
          decoder_(player.clip),
          texture_(std::make_shared<Texture>(player.clip->Width(), player.clip->Height())),
          band_(static_cast<std::size_t>(texture_->Width()) *
                std::clamp(kBandPixels / texture_->Width(), 1, texture_->Height())) {
        texture_->wrapMode = TextureWrapMode::Clamp;
    }
    ~Picture() { Hide(); }

    bool IsOf(const VideoClip& film) const { return &decoder_.Clip() == &film; }

    void Show() {
        if (player_.targetTexture) {
            Hide();
            const bool newTarget =
                std::exchange(drawnInto_, player_.targetTexture.get()) != player_.targetTexture.get();
            // Refresh stands first so that it runs for a new target too, which needs the picture
            // even if the frame is the same.
            if (Refresh() || newTarget) Draw::Blit(*texture_, player_.targetTexture);
            return;
        }
        if (!renderer_) MakeRenderer();
        renderer_->sortingOrder = player_.sortingOrder;
        renderer_->sceneObject->layer = player_.sceneObject->layer;
    }

private:
    // Gives whether the texture has changed. At 25 frames a second, a summed time of 0.0399999
    // would give frame 0; the tolerance lifts the product to 1.0025 and so to frame 1.
    bool Refresh() {
        if (!decoder_.GoTo(static_cast<int>((player_.time_ + kTimeTolerance) * decoder_.Clip().FrameRate())))
            return false;
        // A band of rows at a time, straight into the device's picture once the texture has been drawn: it keeps no
        // copy of it. The first frame goes into its pixels, which are let go of as it is first drawn.
        const bool first = texture_->IsReadable();
        const int width = texture_->Width();
        const int rows = static_cast<int>(band_.size()) / width;
        for (int row = 0; row < texture_->Height(); row += rows) {
            // The last band may be shorter: 1080 rows in bands of 34 end with one of 26.
            const RectInt block{0, row, width, std::min(rows, texture_->Height() - row)};
            const std::span<const Color32> pixels =
                std::span(band_).first(static_cast<std::size_t>(width) * block.height);
            decoder_.CopyPixels(row, band_);
            if (first) {
                texture_->SetPixels(block, pixels);
            } else {
                texture_->WriteToDevice(block, pixels);
            }
        }
        if (first) texture_->Apply(true);
        return true;
    }

    void MakeRenderer() {
        renderer_ = SceneObject::Create("Video Screen", player_.transform)->AddComponent<FilmRenderer>();
        renderer_->player = &player_;
        // The function holds this picture's address, so the destructor calls Hide before the
        // members go.
        renderer_->picture = [this]() -> Texture& {
            Refresh();
            return *texture_;
        };
    }

    void Hide() {
        if (!renderer_) return;
        // Without a player, Viewer gives no camera and Submit returns before it calls into this
        // picture.
        renderer_->player = nullptr;
        Destroy(renderer_->sceneObject);
        renderer_ = nullptr;
    }

    VideoPlayer& player_;
    VideoDecoder decoder_;
    std::shared_ptr<Texture> texture_;
    std::vector<Color32> band_;
    Ref<FilmRenderer> renderer_;
    const RenderTexture* drawnInto_ = nullptr;
};

std::shared_ptr<VideoClip> VideoClip::FromOgg(Bytes bytes) {
    auto clip = std::make_shared<VideoClip>();
    VideoDecoder::Parse(std::move(bytes), *clip);
    return clip;
}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(Type<VideoPlayer>& type) {
    type.Field("clip", &VideoPlayer::clip)
        .Field("autoPlay", &VideoPlayer::autoPlay)
        .Field("loop", &VideoPlayer::loop)
        .Field("mute", &VideoPlayer::mute)
        .Field("targetCamera", &VideoPlayer::targetCamera)
        .Field("fit", &VideoPlayer::fit)
        .Field("sortingOrder", &VideoPlayer::sortingOrder);
}

void VideoPlayer::OnEnabled() {
    AudioWorld::Get().videos.emplace_back(this);
    if (autoPlay) Play();
}

void VideoPlayer::OnDisabled() {
    std::erase(AudioWorld::Get().videos, Ref<VideoPlayer>(this));
    Stop();
}

void VideoPlayer::ReleaseAssets() {
    // The picture's decoder shares the clip, so it has to go as well for the clip to be let go.
    Stop();
    clip = nullptr;
    targetTexture = nullptr;
}

void VideoPlayer::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    if (state_ == State::Ended) time_ = 0;
    // Going on after a pause keeps the voice id; a start after a stop or the end takes a new one.
    if (state_ == State::Ended || state_ == State::Stopped) voice_ = AudioWorld::Get().NewVoiceId();
    state_ = State::Playing;
}

void VideoPlayer::Pause() {
    // A stopped player is started first, so that it can show a still picture. If Play refuses, it
    // stays stopped.
    if (state_ == State::Stopped) Play();
    if (state_ == State::Playing) state_ = State::Paused;
}

void VideoPlayer::Stop() {
    state_ = State::Stopped;
    time_ = 0;
    picture_.reset();
}

void VideoPlayer::SetTime(double seconds) {
    time_ = seconds > 0 ? std::min(seconds, Length()) : 0;
    ++seeks_;
    // Otherwise Play would take the player for ended and throw the new time away.
    if (state_ == State::Ended) state_ = State::Paused;
}

void VideoPlayer::Advance(float seconds) {
    if (!clip) Stop();
    if (state_ == State::Stopped) return;

    if (IsPlaying()) time_ += seconds;
    const bool reachedEnd = IsPlaying() && time_ + kTimeTolerance >= Length();
    if (reachedEnd && loop) {
        // What runs past the end is kept: at 10.02 of 10 seconds the film goes on from 0.02. The
        // tolerance can make this slightly negative, which SetTime turns into 0.
        SetTime(time_ - Length());
    } else if (reachedEnd) {
        time_ = Length();
        state_ = State::Ended;
    }
    if (!picture_ || !picture_->IsOf(*clip)) picture_ = std::make_unique<Picture>(*this);
    picture_->Show();
    // Raised last, as a handler may stop the player or exchange the clip.
    if (reachedEnd) endReached.Raise(*this);
}

}  // namespace Engine
