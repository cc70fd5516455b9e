/*
 * Gives access to one audio mixer: its groups by name and its float parameters, converted between
 * linear volume and decibels on request. The mixer is loaded on first use and shared by all these
 * calls, which report failure while it cannot be found. Separately, a settings object turns its
 * lists of labelled clips into a lookup from clip to group name.
 */
#include "toolkit/engine/audio/mixer.h"

#include "engine/base/immortal.h"
#include "toolkit/core/configuration/settings.h"
#include "toolkit/core/extensions/string_extensions.h"

namespace Zelk::ToolKit {
namespace {

constexpr float kSilenceDecibels = -144;
constexpr float kDecibelsPerDecade = 20;

struct LoadedMixer {
    std::shared_ptr<AudioMixer> mixer;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> groups;
};

const LoadedMixer& Initialize() {
    static Immortal<LoadedMixer> loaded;
    // Only success is cached: until the mixer is found, every call searches again.
    if (loaded->mixer) return *loaded;
    loaded->mixer = Resources::Find<AudioMixer>(TolvaneAudioMixer::ResourcePath);
    if (!loaded->mixer) return *loaded;
    for (const auto& group : loaded->mixer->groups) {
        // The first group of a name wins; a later duplicate is logged and left out.
        if (!loaded->groups.emplace(group->name, group).second) {
            Log::Error(StringExtensions::WithTime("Audio mixer groups must have unique names"));
        }
    }
    return *loaded;
}

}  // namespace

std::shared_ptr<AudioMixer> TolvaneAudioMixer::Mixer() { return Initialize().mixer; }

std::shared_ptr<AudioMixerGroup> TolvaneAudioMixer::GetGroup(std::string_view name) {
    const auto& groups = Initialize().groups;
    const auto found = groups.find(name);
    return found == groups.end() ? nullptr : found->second;
}

bool TolvaneAudioMixer::GetFloat(std::string_view name, float& value, bool convertDB) {
    const std::optional<float> decibels = Mixer() ? Mixer()->GetFloat(name) : std::nullopt;
    // On failure the value is 0 in either unit, which is silence as a volume but full level in
    // decibels, so callers need the returned flag.
    value = !decibels ? 0 : convertDB ? DecibelToAudioVolume(*decibels) : *decibels;
    return decibels.has_value();
}

bool TolvaneAudioMixer::SetFloat(std::string_view name, float value, bool convertDB) {
    return Mixer() && Mixer()->SetFloat(name, convertDB ? AudioVolumeToDecibel(value) : value);
}

bool TolvaneAudioMixer::ClearFloat(std::string_view name) { return Mixer() && Mixer()->ClearFloat(name); }

float TolvaneAudioMixer::AudioVolumeToDecibel(float volume) {
    // The logarithm has no finite value at 0, so zero and below take the floor. A volume of 0.5
    // gives 20 * log10(0.5), about -6 dB.
    return volume > 0 ? kDecibelsPerDecade * std::log10(volume) : kSilenceDecibels;
}

// The floor does not come back as exactly 0: -144 dB gives 10^-7.2, about 6e-8.
float TolvaneAudioMixer::DecibelToAudioVolume(float decibels) { return std::pow(10.f, decibels / kDecibelsPerDecade); }

void AudioMixerGroupSettings::LabeledAudioClipGroup::Describe(Type<LabeledAudioClipGroup>& type) {
    type.Field("groupName", &LabeledAudioClipGroup::groupName).Field("clips", &LabeledAudioClipGroup::clips);
}

void AudioMixerGroupSettings::Describe(Type<AudioMixerGroupSettings>& type) {
    type.Field("audioGroups", &AudioMixerGroupSettings::audioGroups);
}

const std::shared_ptr<AudioMixerGroupSettings>& AudioMixerGroupSettings::Instance() {
    static Immortal<std::shared_ptr<AudioMixerGroupSettings>> instance(
        EngineHelper::CreateFromResources<AudioMixerGroupSettings>("AudioMixers/", "AudioMixerGroupSettings"));
    return *instance;
}

std::optional<std::string> AudioMixerGroupSettings::GetAudioMixerGroupName(
    const std::shared_ptr<AudioClip>& audioClip) const {
    const auto found = clipsToGroupName_.find(audioClip);
    return found == clipsToGroupName_.end() ? std::nullopt : std::optional(found->second);
}

void AudioMixerGroupSettings::OnEnabled() {
    // Cleared first so that clips dropped from the lists since the last enabling do not linger.
    clipsToGroupName_.clear();
    for (const LabeledAudioClipGroup& group : audioGroups) {
        for (const auto& clip : group.clips) {
            if (clip) clipsToGroupName_.emplace(clip, group.groupName);
        }
    }
}

}  // namespace Zelk::ToolKit
