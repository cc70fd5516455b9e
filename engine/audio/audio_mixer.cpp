/*
 * Looks up mixer groups by name or exposed parameter and works out the gain of each. A level set
 * from code lies in an override beside the authored one, which is never written here, so clearing
 * the override brings the authored level back. Lookups pass over null entries, and the
 * single-group ones take the first match in list order.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void AudioMixerGroup::Describe(Type<AudioMixerGroup>& type) {
    type.Field("name", &AudioMixerGroup::name)
        .Field("decibels", &AudioMixerGroup::decibels)
        .Field("exposedAs", &AudioMixerGroup::exposedAs);
}

float AudioMixerGroup::Gain() const {
    constexpr float kSilence = -80;
    constexpr float kLoudest = 20;
    const float level = override_.value_or(decibels);
    // 0 dB gives 1 and 20 dB or more gives 10, while -80 dB gives a true 0 rather than 0.0001.
    return level > kSilence ? std::pow(10.f, std::min(level, kLoudest) / 20) : 0;
}

void AudioMixer::Describe(Type<AudioMixer>& type) { type.Field("groups", &AudioMixer::groups); }

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view text) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : groups) {
        if (group && group->name.find(text) != std::string::npos) found.push_back(group);
    }
    return found;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view groupName) const {
    const auto found =
        std::ranges::find_if(groups, [&](const auto& group) { return group && group->name == groupName; });
    return found == groups.end() ? nullptr : *found;
}

AudioMixerGroup* AudioMixer::Exposing(std::string_view parameter) const {
    for (const auto& group : groups) {
        // An empty parameter must match nothing, or it would find the groups that expose none.
        if (group && !parameter.empty() && group->exposedAs == parameter) return group.get();
    }
    return nullptr;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const AudioMixerGroup* group = Exposing(parameter);
    // Gives the level as it was set, without Gain's bounds: after setting 30 it reads 30, though
    // the gain stays at 10.
    return group ? std::optional(group->override_.value_or(group->decibels)) : std::nullopt;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    AudioMixerGroup* group = Exposing(parameter);
    if (group) group->override_ = decibels;
    return group != nullptr;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    AudioMixerGroup* group = Exposing(parameter);
    if (group) group->override_.reset();
    return group != nullptr;
}

}  // namespace Engine
