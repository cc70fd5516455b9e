#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixing/voice_mixer.h"
#include "engine/base/tracked.h"

namespace Engine {

class AudioListener;
class AudioSource;
class VideoPlayer;

/// What the sound components share: who is playing, the listener's state, and the step that moves them on.
class AudioWorld {
public:
    float volume = 1;
    bool paused = false;
    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<VideoPlayer>> videos;
    std::vector<Ref<AudioListener>> listeners;
    std::deque<PlayedSound> history;
    bool keepsHistory = false;

    static AudioWorld& Get();

    std::uint64_t NewVoiceId() { return ++lastVoiceId_; }
    void Remember(PlayedSound sound);

    /// Before drawing, so that the picture is that of this step.
    void StepVideos();
    /// At the frame's end.
    void StepSounds();
    /// Silences the device at once, since no step may follow while the app is paused.
    void Hold();

private:
    void OrderFilmSound(const VideoPlayer& video);
    void Submit(bool held);

    std::vector<VoiceOrder> orders_;
    std::uint64_t lastVoiceId_ = 0;
};

namespace AudioOutput {

/// Hands one step's orders to the device or the capture, if either is open.
void Submit(std::span<const VoiceOrder> orders);

}  // namespace AudioOutput
}  // namespace Engine
