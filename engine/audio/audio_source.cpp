/*
 * Holds what a source plays as plain voices, one main voice and a list of one-shots, and turns
 * them once a step into orders for the mixer. The play calls only fill a voice; `Begin` gives it a
 * fresh id and lists the source in `AudioWorld`. From then on `Advance` reports where each voice
 * stands and moves it on by the step's length, until it returns false and the source leaves the
 * list. An id of 0 means that no voice is there, though a position may already be set for the next
 * `Play`.
 */
#include "engine/audio/audio_source.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/mixing/audio_world.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

constexpr float kFastestPitch = 1000;
/// A step's length is a float, so a clip of a whole number of steps would otherwise outlast them by a hair.
constexpr double kEndTolerance = 1e-3;

float Unit(float value) { return value > 0 ? std::min(value, 1.f) : 0; }

// NaN would pass through `std::clamp` unchanged and spoil the voice's position for good, so it
// becomes 0.
float UsablePitch(float pitch) { return std::isnan(pitch) ? 0 : std::clamp(pitch, -kFastestPitch, kFastestPitch); }

}  // namespace

AudioSource::~AudioSource() = default;

void AudioSource::Describe(Type<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("autoPlay", &AudioSource::autoPlay)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Field("pitch", &AudioSource::pitch)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("mixer", &AudioSource::mixer_)
        .Field("group", &AudioSource::groupName_)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

// Without a group name `outputGroup` stays as it is. A name without a mixer fails just as an
// unknown one does.
void AudioSource::OnAfterRead() {
    if (groupName_.empty()) return;
    outputGroup = mixer_ ? mixer_->FindGroup(groupName_) : nullptr;
    if (!outputGroup) throw FormatError(fmt::format("the source's mixer has no group \"{}\"", groupName_));
}

// `outputGroup` is not among the described fields, and code may have set it to a group other than
// the named one.
void AudioSource::OnCopiedFrom(const Component& original) {
    outputGroup = static_cast<const AudioSource&>(original).outputGroup;
}

void AudioSource::OnEnabled() {
    if (autoPlay) Play();
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::ReleaseAssets() {
    Stop();
    clip = nullptr;
}

void AudioSource::SetVolume(float volume) { volume_ = Unit(volume); }

void AudioSource::Begin(Voice& voice, bool oneShot) {
    AudioWorld& world = AudioWorld::Get();
    voice.id = world.NewVoiceId();
    // Listed once however many voices begin, since a second entry would advance the source twice
    // in a step.
    if (!std::exchange(listed_, true)) world.sources.emplace_back(this);
    if (!world.keepsHistory) return;
    world.Remember({.clip = voice.clip->name,
                    .source = sceneObject->Path(),
                    .frame = Time::FrameCount(),
                    .volume = mute ? 0 : volume_ * voice.scale,
                    .heard = Gain(voice),
                    .oneShot = oneShot,
                    .loop = loop && !oneShot});
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float seconds) {
    if (!IsActiveAndEnabled()) return;
    // Paused at sample 4800, the clip goes on from there, while `Play` during undisturbed playing
    // starts again at 0. A sought position counts until the next `Advance`, or for as long as no
    // main voice has begun.
    const bool keepsPosition = main_.clip == clip && (main_.id == 0 || paused_ || justSought_);
    main_ = {.clip = clip, .position = keepsPosition ? main_.position : 0, .delay = seconds};
    paused_ = false;
    if (clip) Begin(main_, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot || !IsActiveAndEnabled()) return;
    // A pause can outlast its voices, for instance when `clip` was changed meanwhile, and would
    // hold the new shot too. If others are still paused, the shot waits with them.
    if (!HasMainVoice() && oneShots_.empty()) paused_ = false;
    oneShots_.push_back({.clip = shot, .scale = volumeScale > 0 ? volumeScale : 0});
    Begin(oneShots_.back(), true);
}

void AudioSource::Pause() { paused_ = HasMainVoice() || !oneShots_.empty(); }

void AudioSource::Resume() { paused_ = false; }

// The source stays in the world's list until its next `Advance` finds nothing left, so this may be
// called while that list is being walked.
void AudioSource::Stop() {
    main_ = {};
    oneShots_.clear();
    paused_ = false;
}

bool AudioSource::IsPlaying() const { return !paused_ && (HasMainVoice() || !oneShots_.empty()); }

int AudioSource::TimeSamples() const { return main_.clip == clip ? static_cast<int>(main_.position) : 0; }

float AudioSource::Time() const {
    return clip && main_.clip == clip ? static_cast<float>(main_.position / clip->Frequency()) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    if (!clip) return;
    // Another clip's voice ends here. The new one has id 0, so it holds a position but does not
    // play.
    if (main_.clip != clip) main_ = {.clip = clip};
    // The inner `max` keeps the upper bound from falling below 0 for an empty clip.
    main_.position = std::clamp(samples, 0, std::max(0, clip->Samples() - 1));
    ++main_.seeks;
    justSought_ = true;
}

void AudioSource::SetTime(float seconds) {
    if (!clip) return;
    const double inside = seconds > 0 ? std::min(seconds, clip->Length()) : 0;
    // The end itself is brought back to the last sample: 5 seconds into a clip of 96000 samples at
    // 48000 Hz gives 96000, then 95999.
    SetTimeSamples(static_cast<int>(std::lround(inside * clip->Frequency())));
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& shot, Vector3 position, float volume) {
    if (!shot) return;
    const Ref<SceneObject> object = SceneObject::Create("One shot audio");
    object->transform->SetPosition(position);
    const Ref<AudioSource> source = object->AddComponent<AudioSource>();
    source->clip = shot;
    source->spatialBlend = 1;
    source->SetVolume(volume);
    // The clip and volume are set before this, since `Play` takes the clip and notes the volume in
    // the history.
    source->Play();
    Destroy(object, shot->Length());
}

/// From -1 on the left to 1 on the right. Distance changes nothing, since scenes are measured in pixels.
float AudioSource::Pan() const {
    const std::vector<Ref<AudioListener>>& listeners = AudioWorld::Get().listeners;
    if (spatialBlend <= 0 || listeners.empty() || !listeners.back()) return 0;
    const Vector3 offset = listeners.back()->transform->InverseTransformDirection(
        transform->Position() - listeners.back()->transform->Position());
    // An offset of (3, 4, 0) gives 0.6. At the listener's own place this is 0 / 0, which the next
    // line turns into the centre.
    const float side = offset.x / std::hypot(offset.x, offset.y, offset.z);
    return std::isfinite(side) ? side * Unit(spatialBlend) : 0;
}

float AudioSource::Gain(const Voice& voice) const {
    return mute ? 0 : volume_ * voice.scale * AudioWorld::Get().volume * (outputGroup ? outputGroup->Gain() : 1);
}

bool AudioSource::AdvanceVoice(Voice& voice, bool looping, float seconds, std::vector<VoiceOrder>& orders) const {
    // A delay uses up whole steps and orders nothing; what is left of its last step is not carried
    // over, so the clip starts with the step after.
    if (voice.delay > 0) {
        voice.delay -= seconds;
        return true;
    }
    const float speed = paused_ ? 0 : UsablePitch(pitch);
    const float gain = Gain(voice);
    const float pan = Pan();
    const double from = voice.position;
    const double length = voice.clip->Samples();

    voice.position += static_cast<double>(speed) * seconds * voice.clip->Frequency();
    // `floor` wraps both ways: in a clip of 1000 samples, 1010 becomes 10 and -10 becomes 990.
    if (looping && length > 0) voice.position -= std::floor(voice.position / length) * length;
    const bool ending = !looping && (voice.position < 0 || voice.position > length - kEndTolerance);

    // The order carries the position before this step, so a voice that ends is still heard for its
    // last stretch. A pan of 0.5 halves the left side and leaves the right at full gain.
    orders.push_back({.id = voice.id,
                      .data = voice.clip->Data(),
                      .position = from,
                      .seeks = voice.seeks,
                      .pitch = speed,
                      .left = gain * std::min(1.f, 1 - pan),
                      .right = gain * std::min(1.f, 1 + pan),
                      .loop = looping,
                      .ending = ending});
    return !ending;
}

bool AudioSource::Advance(float seconds, std::vector<VoiceOrder>& orders) {
    justSought_ = false;
    if (paused_) seconds = 0;
    // A main voice whose clip is no longer `clip` is dropped without another order.
    if (main_.id != 0 && !(HasMainVoice() && AdvanceVoice(main_, loop, seconds, orders))) main_ = {};
    for (Voice& voice : oneShots_) {
        if (!AdvanceVoice(voice, false, seconds, orders)) voice.id = 0;
    }
    std::erase_if(oneShots_, [](const Voice& voice) { return voice.id == 0; });
    return main_.id != 0 || !oneShots_.empty();
}

float AudioListener::Volume() { return AudioWorld::Get().volume; }
void AudioListener::SetVolume(float volume) { AudioWorld::Get().volume = Unit(volume); }
bool AudioListener::IsPaused() { return AudioWorld::Get().paused; }
void AudioListener::SetPaused(bool paused) { AudioWorld::Get().paused = paused; }

void AudioListener::OnCreated() { AudioWorld::Get().listeners.emplace_back(this); }

void AudioListener::OnDestroyed() {
    AudioWorld& world = AudioWorld::Get();
    // This one has to go first, or the list would not be empty for the last listener.
    std::erase(world.listeners, Ref<AudioListener>(this));
    if (!world.listeners.empty()) return;
    for (const Ref<AudioSource>& source : world.sources) {
        if (source && !source->sceneObject->IsPersistent()) source->Stop();
    }
}

}  // namespace Engine
