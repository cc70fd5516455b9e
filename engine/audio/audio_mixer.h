#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/reflection.h"

namespace Engine {

/// A bus that sources play through.
class AudioMixerGroup {
public:
    std::string name;
    /// As authored.
    float decibels = 0;
    /// The name under which the mixer lets code change the level; empty for none.
    std::string exposedAs;

    static void Describe(Type<AudioMixerGroup>& type);

    /// The factor that it puts on its sounds now. -80 dB and below is silence.
    float Gain() const;

private:
    friend class AudioMixer;
    std::optional<float> override_;
};

/// Named groups whose levels code can change: `{type: AudioMixer, groups: [{name: sfx, exposedAs: sfx}]}`.
class AudioMixer final : public SettingsAsset {
public:
    std::vector<std::shared_ptr<AudioMixerGroup>> groups;

    static void Describe(Type<AudioMixer>& type);

    /// The groups whose names hold the text; all for an empty one.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view text) const;
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view groupName) const;

    /// An exposed level in decibels. None, or false, if no group exposes that name.
    std::optional<float> GetFloat(std::string_view parameter) const;
    bool SetFloat(std::string_view parameter, float decibels);
    /// Goes back to the authored level.
    bool ClearFloat(std::string_view parameter);

private:
    AudioMixerGroup* Exposing(std::string_view parameter) const;
};

}  // namespace Engine
