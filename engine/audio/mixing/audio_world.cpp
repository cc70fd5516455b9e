/*
 * Gathers the orders of all listed sources and films and hands them to the output in one batch.
 * `StepVideos` has to run before `StepSounds`, because a film's sound is placed by a time that
 * already includes the step. A held batch still names its voices, but moves none of them on.
 */
#include "engine/audio/mixing/audio_world.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/video_player.h"
#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/frame.h"

namespace Engine {

AudioWorld& AudioWorld::Get() {
    static Immortal<AudioWorld> world;
    return *world;
}

void AudioWorld::Remember(PlayedSound sound) {
    constexpr std::size_t kMostRemembered = 4096;
    if (history.size() == kMostRemembered) history.pop_front();
    history.push_back(std::move(sound));
}

void AudioWorld::StepVideos() {
    if (videos.empty() || Application::IsPaused()) return;
    // Walks a copy, so that a film's step may add or remove videos without breaking the loop.
    for (const Ref<VideoPlayer>& video : std::vector(videos)) {
        if (!video || !video->IsActiveAndEnabled()) continue;
        Guard([&] { return video->Path(); }, [&] { video->Advance(Time::kStep); });
    }
}

void AudioWorld::OrderFilmSound(const VideoPlayer& video) {
    if (!video.clip || !video.clip->Sound() || !(video.IsPlaying() || video.IsPaused())) return;
    const AudioClip& sound = *video.clip->Sound();
    const float gain = video.mute ? 0 : volume;
    // `time_` has already moved on, so one step is taken off to give the position at which this
    // step's sound begins.
    orders_.push_back({.id = video.voice_,
                       .data = sound.Data(),
                       .position = std::max(0., video.time_ - Time::kStep) * sound.Frequency(),
                       .seeks = video.seeks_,
                       .pitch = video.IsPlaying() ? 1.f : 0.f,
                       .left = gain,
                       .right = gain,
                       .keepsInStep = true});
}

void AudioWorld::StepSounds() { Submit(paused || Application::IsPaused()); }

void AudioWorld::Hold() { Submit(true); }

void AudioWorld::Submit(bool held) {
    std::erase_if(sources, [&](const Ref<AudioSource>& source) {
        if (!source) return true;
        // Clearing the mark as the source leaves the list lets its next `Begin` list it again.
        source->listed_ = source->Advance(held ? 0 : Time::kStep, orders_);
        return !source->listed_;
    });
    for (const Ref<VideoPlayer>& video : videos) {
        if (video) OrderFilmSound(*video);
    }
    if (held) {
        // Sources report their own pitch even when advanced by 0 seconds, so it is zeroed here.
        for (VoiceOrder& order : orders_) order.pitch = 0;
    }
    AudioOutput::Submit(orders_);
    orders_.clear();
}

}  // namespace Engine
