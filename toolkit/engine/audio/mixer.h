#pragma once

#include <map>
#include <optional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// The app's one mixer. Without its asset there are no groups, and the parameter operations fail.
namespace TolvaneAudioMixer {

inline constexpr const char* ResourcePath = "AudioMixers/TolvaneAudioMixer";

std::shared_ptr<AudioMixer> Mixer();
std::shared_ptr<AudioMixerGroup> GetGroup(std::string_view name);

/// An exposed level: in decibels, or with `convertDB` as a linear volume.
bool GetFloat(std::string_view name, float& value, bool convertDB = false);
bool SetFloat(std::string_view name, float value, bool convertDB = false);
bool ClearFloat(std::string_view name);

float AudioVolumeToDecibel(float volume);
float DecibelToAudioVolume(float decibels);

}  // namespace TolvaneAudioMixer

/// Sends single clips to another mixer group than that of the group they are played in.
class AudioMixerGroupSettings final : public SettingsAsset {
public:
    struct LabeledAudioClipGroup {
        std::string groupName;
        std::vector<std::shared_ptr<AudioClip>> clips;

        static void Describe(Type<LabeledAudioClipGroup>& type);
    };

    /// The first group that lists a clip wins.
    std::vector<LabeledAudioClipGroup> audioGroups;

    static void Describe(Type<AudioMixerGroupSettings>& type);
    static const std::shared_ptr<AudioMixerGroupSettings>& Instance();

    std::optional<std::string> GetAudioMixerGroupName(const std::shared_ptr<AudioClip>& audioClip) const;
    void OnEnabled() override;

private:
    std::map<std::shared_ptr<AudioClip>, std::string> clipsToGroupName_;
};

}  // namespace Zelk::ToolKit
