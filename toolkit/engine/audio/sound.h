#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

class Group;

/// A linear change of volume in game time.
struct FadeInfo {
    bool Active = false;
    /// Whether its sound ends with it.
    bool SelfDestruct = false;
    float TimeStart = 0;
    float Duration = 0;
    float VolumeStart = 0;
    float VolumeEnd = 0;

    /// A negative end volume fades to 0 and ends the sound. A negative duration cancels, and one of 0 changes no
    /// volume.
    void Initialize(float volumeStart, float volumeEnd, float duration);
    /// Gives whether the owner lives on.
    bool Update(float& volume);
};

/// One played clip. Once its source is gone, reading gives false or 0 and writing does nothing.
class Sound {
public:
    /// A persistent sound survives `StopAll` and the end of its scene.
    bool DontDestroy = false;
    /// The seconds over which it fades out when its scene ends. With a negative number it plays on.
    float UnloadFade = 0;
    /// Whether the source's whole object goes with it.
    const bool HasOwnObjectToPlay;

    Sound(ToolKit::Group& group, Ref<AudioSource> source, bool hasOwnObjectToPlay = false)
        : HasOwnObjectToPlay(hasOwnObjectToPlay), group_(group), source_(source) {}

    ToolKit::Group& Group() const { return group_; }
    Ref<AudioSource> Source() const { return source_; }
    std::shared_ptr<AudioClip> Clip() const { return source_ ? source_->clip : nullptr; }
    std::string Name() const { return Clip() ? Clip()->name : ""; }
    float Length() const { return Clip() ? Clip()->Length() : 0; }
    bool IsPlaying() const { return source_ && source_->IsPlaying(); }
    /// Over for good, unlike paused.
    bool Stopped() const;

    bool Loop() const { return source_ && source_->loop; }
    void SetLoop(bool loop);
    float Pitch() const { return source_ ? source_->pitch : 0; }
    void SetPitch(float pitch);
    float Time() const { return source_ ? source_->Time() : 0; }
    void SetTime(float seconds);
    /// The seconds that it takes at its pitch.
    float PlayLength() const;
    void SetPlayLength(float seconds);
    bool Paused() const { return !IsPlaying(); }
    void SetPaused(bool paused);
    /// Before the group's volume is applied.
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    /// See `FadeInfo::Initialize`.
    void Fade(float duration, float volume) { fade_.Initialize(volume_, volume, duration); }
    /// It counts as stopped at once, and falls silent after the delay.
    void Destroy(float time = 0);

private:
    friend class ToolKit::Group;
    void Update();

    ToolKit::Group& group_;
    Ref<AudioSource> source_;
    FadeInfo fade_;
    float volume_ = 1;
};

using SoundList = std::vector<std::shared_ptr<Sound>>;

/// The truth value of a sound: it is there and has not stopped.
inline bool IsLive(const std::shared_ptr<Sound>& sound) { return sound && !sound->Stopped(); }

class AudioStack;

/// Sounds that share a volume, a switch and a mixer group. A group lasts for the whole run.
class Group {
public:
    const std::string Name;
    /// The mixer group of the same name, if there is one.
    const std::shared_ptr<AudioMixerGroup> MixerGroup;

    Group(AudioStack& stack, std::string name);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    /// The sounds of a group that is switched off play on, muted.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    /// Those that have not stopped, in the order played.
    SoundList Sounds() const;
    SoundList Find(const std::shared_ptr<AudioClip>& clip) const;
    SoundList Find(std::string_view clipName) const;
    /// Stopped sounds count until late in the frame.
    int SoundsCount() const { return static_cast<int>(sounds_.size()); }

    /// No clip gives no sound. A negative speed plays backwards from the end.
    std::shared_ptr<Sound> Play(const std::shared_ptr<AudioClip>& clip, float speed = 1, bool loop = false,
                                bool dontDestroy = false);
    /// From the place of an object, if there is one.
    std::shared_ptr<Sound> Play(Ref<SceneObject> carrier, const std::shared_ptr<AudioClip>& clip, float speed = 1,
                                bool loop = false, bool dontDestroy = false);
    std::shared_ptr<Sound> Play(const std::shared_ptr<AudioClip>& clip, Ref<SceneObject> carrier, float spatialBlend,
                                float speed = 1, bool loop = false, bool dontDestroy = false);

    /// Fades the group's volume, or that of each of its sounds.
    void Fade(float duration, float volume) { fade_.Initialize(volume_, volume, duration); }
    void FadeAll(float duration, float volume);
    /// Persistent sounds stop only with `force`.
    void StopAll(bool force = false);

private:
    friend class AudioStack;
    void Update();

    AudioStack& stack_;
    SoundList sounds_;
    FadeInfo fade_;
    bool enabled_ = true;
    float volume_ = 1;
};

}  // namespace Zelk::ToolKit
