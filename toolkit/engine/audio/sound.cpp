/*
 * Plays clips on engine audio sources and carries volume, fades and lifetime from a group down to
 * each source. `Group::Play` adds a source to an object, routes it to a mixer group and records a
 * `Sound` for it. From then on `Group::Update` has to run regularly: it advances the fades, passes
 * the volumes on and drops what has stopped. A sound has ended once its source reference is empty,
 * so callers may keep their pointer to it, but its group must outlive it.
 */
#include "toolkit/engine/audio/sound.h"

#include "engine/base/time.h"
#include "toolkit/engine/audio/audio_stack.h"
#include "toolkit/engine/audio/mixer.h"

namespace Zelk::ToolKit {

// From a volume of 0.8, a duration of 2 and an end of -1 give 0.4 after one second, then 0, and
// then the sound ends. The sign has to be read before `Clamp01` turns -1 into 0.
void FadeInfo::Initialize(float volumeStart, float volumeEnd, float duration) {
    *this = {.Active = duration >= 0,
             .SelfDestruct = volumeEnd < 0,
             .TimeStart = Time::Now(),
             .Duration = Math::Abs(duration),
             .VolumeStart = Math::Clamp01(volumeStart),
             .VolumeEnd = Math::Clamp01(volumeEnd)};
}

bool FadeInfo::Update(float& volume) {
    if (!Active) return true;
    // Skipping very short durations avoids a division by zero. The fade still finishes below, so
    // one that ends its sound does so on the next update.
    if (Duration > Math::kEpsilon) {
        const float progress = (Time::Now() - TimeStart) / Duration;
        volume = Math::Lerp(VolumeStart, VolumeEnd, progress);
        if (progress < 1) return true;
    }
    Active = false;
    return !SelfDestruct;
}

// A source that is not playing counts as over only at sample 0, so `SetPaused` must keep a paused
// one away from that position.
bool Sound::Stopped() const { return !Clip() || (!source_->IsPlaying() && source_->TimeSamples() == 0); }

void Sound::SetLoop(bool loop) {
    if (source_) source_->loop = loop;
}

void Sound::SetPitch(float pitch) {
    if (source_) source_->pitch = pitch;
}

void Sound::SetTime(float seconds) {
    if (source_) source_->SetTime(seconds);
}

float Sound::PlayLength() const {
    // A clip of 6 seconds gives 3 at pitch 2 and -3 at pitch -2.
    const float seconds = Length() / Pitch();
    return std::isnan(seconds) ? Math::Sign(Pitch()) * Math::kInfinity : seconds;
}

void Sound::SetPlayLength(float seconds) {
    if (Length() == 0) return SetPitch(seconds < 0 ? -1.f : 1.f);
    // The inverse of `PlayLength`: 6 seconds of clip asked to last 3 get pitch 2, and -3 gives -2,
    // which plays backwards.
    const float pitch = Length() / seconds;
    SetPitch(std::isnan(pitch) ? 0 : pitch);
}

void Sound::SetPaused(bool paused) {
    if (!source_ || paused == Paused()) return;
    if (!paused) return source_->Resume();
    source_->Pause();
    // At sample 0 it could not be told from one that has ended.
    if (source_->TimeSamples() == 0) source_->SetTimeSamples(1);
}

void Sound::SetVolume(float volume) {
    volume_ = volume;
    Update();
}

void Sound::Destroy(float time) {
    // Sources may share one object, so unless the sound owns it, only the component is removed.
    if (source_) Engine::Destroy(HasOwnObjectToPlay ? Handle(source_->sceneObject) : Handle(source_), time);
    source_ = nullptr;
}

void Sound::Update() {
    if (!source_) return;
    // The fade goes first because it writes `volume_`. While one runs, it therefore overrides what
    // `SetVolume` has stored.
    if (!fade_.Update(volume_)) return Destroy();
    source_->SetVolume(volume_ * group_.Volume());
    source_->mute = !group_.Enabled();
}

Group::Group(AudioStack& stack, std::string name)
    : Name(std::move(name)), MixerGroup(TolvaneAudioMixer::GetGroup(Name)), stack_(stack) {}

void Group::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

void Group::SetVolume(float volume) {
    volume_ = volume;
    Update();
}

SoundList Group::Sounds() const {
    SoundList live;
    std::ranges::copy_if(sounds_, std::back_inserter(live), IsLive);
    return live;
}

SoundList Group::Find(const std::shared_ptr<AudioClip>& clip) const {
    SoundList found = Sounds();
    std::erase_if(found, [&](const auto& sound) { return sound->Clip() != clip; });
    return found;
}

SoundList Group::Find(std::string_view clipName) const {
    SoundList found = Sounds();
    std::erase_if(found, [&](const auto& sound) { return sound->Name() != clipName; });
    return found;
}

std::shared_ptr<Sound> Group::Play(const std::shared_ptr<AudioClip>& clip, float speed, bool loop, bool dontDestroy) {
    return Play(clip, Ref<SceneObject>(), 0, speed, loop, dontDestroy);
}

std::shared_ptr<Sound> Group::Play(Ref<SceneObject> carrier, const std::shared_ptr<AudioClip>& clip, float speed,
                                   bool loop, bool dontDestroy) {
    return Play(clip, carrier, carrier ? 1.f : 0.f, speed, loop, dontDestroy);
}

std::shared_ptr<Sound> Group::Play(const std::shared_ptr<AudioClip>& clip, Ref<SceneObject> carrier, float spatialBlend,
                                   float speed, bool loop, bool dontDestroy) {
    if (!clip) return nullptr;
    // Without a controller there is no default object to carry the source, so nothing is played
    // even if a carrier was given.
    const Ref<Component> controller = stack_.Controller();
    if (!controller) return nullptr;
    // The last scene's sounds are marked for unloading now, so that one from a new scene's first frame is spared.
    stack_.Listener();

    const Ref<AudioSource> source = (carrier ? carrier : controller->sceneObject)->AddComponent<AudioSource>();
    const std::optional<std::string> routed = AudioMixerGroupSettings::Instance()->GetAudioMixerGroupName(clip);
    source->outputGroup = routed ? TolvaneAudioMixer::GetGroup(*routed) : MixerGroup;
    source->autoPlay = false;
    source->spatialBlend = spatialBlend;
    source->clip = clip;
    // Backwards play starts at the last sample, 44099 of 44100, since at 0 there would be nothing
    // left to play.
    source->SetTimeSamples(speed >= 0 ? 0 : clip->Samples() - 1);
    source->loop = loop;
    source->pitch = speed;
    source->Play();

    const auto sound = sounds_.emplace_back(std::make_shared<Sound>(*this, source));
    sound->DontDestroy = dontDestroy;
    // Applies the group's volume and mute now instead of at the group's next update.
    sound->Update();
    return sound;
}

void Group::FadeAll(float duration, float volume) {
    for (const auto& sound : sounds_) sound->Fade(duration, volume);
}

void Group::StopAll(bool force) {
    std::erase_if(sounds_, [force](const auto& sound) {
        if (sound->DontDestroy && !force) return false;
        sound->Destroy();
        return true;
    });
}

void Group::Update() {
    // Runs before the sounds so that they multiply by the new volume. The result is ignored: a
    // negative end volume only silences a group and does not end it.
    fade_.Update(volume_);
    std::erase_if(sounds_, [](const auto& sound) {
        // Updating before asking `Stopped` lets a sound whose fade has just ended it leave the
        // list in the same pass.
        sound->Update();
        if (!sound->Stopped()) return false;
        sound->Destroy();
        return true;
    });
}

}  // namespace Zelk::ToolKit
