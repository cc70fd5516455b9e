#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/base/math/vector.h"
#include "engine/scene/component.h"

namespace Engine {

struct VoiceOrder;

/// Plays one clip, and any number of one-shots over it. Positions advance with the unscaled steps, whether or not
/// there is a sound device, so what the logic sees replays exactly. A missing clip is silent and never playing.
class AudioSource final : public Component {
public:
    /// Changing it ends what was playing, one-shots aside.
    std::shared_ptr<AudioClip> clip;
    /// Plays whenever the source is enabled.
    bool autoPlay = true;
    bool loop = false;
    bool mute = false;
    /// The speed: 0 stands still and is silent, a negative one plays backwards.
    float pitch = 1;
    /// From 0 to 1: how far the sound is panned to the side on which it lies from the listener.
    float spatialBlend = 0;
    /// Content names it with the fields `mixer` and `group`.
    std::shared_ptr<AudioMixerGroup> outputGroup;

    ~AudioSource() override;
    static void Describe(Type<AudioSource>& type);
    void OnAfterRead();

    float Volume() const { return volume_; }
    /// Clamped to 0..1.
    void SetVolume(float volume);

    /// From the start, or from a position that has just been set or paused at. A disabled source plays nothing.
    void Play();
    void PlayDelayed(float seconds);
    /// Overlaps whatever else plays, follows the source's volume and pitch, and ends when the source is stopped.
    void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1);
    void Pause();
    void Resume();
    void Stop();
    /// True straight after a play call, one-shots included; false while paused.
    bool IsPlaying() const;

    /// The position in the clip; 0 once it has ended or been stopped.
    float Time() const;
    void SetTime(float seconds);
    int TimeSamples() const;
    void SetTimeSamples(int samples);

    /// Plays a clip once from an object of its own, which then goes away.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& shot, Vector3 position, float volume = 1);

private:
    friend class AudioWorld;

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        std::uint64_t id = 0;
        double position = 0;  // in samples
        float delay = 0;      // seconds
        float scale = 1;
        int seeks = 0;
    };

    void OnEnabled() override;
    void OnDisabled() override;
    void ReleaseAssets() override;
    void OnCopiedFrom(const Component& original) override;

    bool HasMainVoice() const { return main_.id != 0 && main_.clip == clip; }
    void Begin(Voice& voice, bool oneShot);
    /// Reports the voices as they sound now, then moves them on. Gives whether any is left.
    bool Advance(float seconds, std::vector<VoiceOrder>& orders);
    /// What the voice is heard at now, the mixer group and the master volume included.
    float Gain(const Voice& voice) const;
    bool AdvanceVoice(Voice& voice, bool looping, float seconds, std::vector<VoiceOrder>& orders) const;
    float Pan() const;

    float volume_ = 1;
    std::shared_ptr<AudioMixer> mixer_;
    std::string groupName_;
    Voice main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    bool justSought_ = false;
    bool listed_ = false;
};

/// The ears of a scene. When the last one is destroyed, every sound that is not on a persistent object ends.
class AudioListener final : public Component {
public:
    /// The master volume, 0..1. It belongs to no listener in particular and outlives scenes.
    static float Volume();
    static void SetVolume(float volume);
    /// Holds every sound where it is.
    static bool IsPaused();
    static void SetPaused(bool paused);

private:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace Engine
