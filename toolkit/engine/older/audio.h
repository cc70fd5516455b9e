#pragma once

// The audio library of the mini-games. It has groups, sounds and a controller of its own, and shares the mixer.

#include "toolkit/engine/audio/audio_stack.h"
#include "toolkit/engine/audio/mixer.h"
#include "toolkit/engine/older/behaviour_singleton.h"

namespace Zelk::Modules::ToolKit::Scenario {

using Newer::AudioMixerGroupSettings;
using Newer::IsLive;

/// The same mixer under the older names.
namespace TolvaneAudioMixer {

using Newer::TolvaneAudioMixer::ClearFloat;
using Newer::TolvaneAudioMixer::GetFloat;
using Newer::TolvaneAudioMixer::GetGroup;
using Newer::TolvaneAudioMixer::SetFloat;

inline constexpr const char* resource_path = Newer::TolvaneAudioMixer::ResourcePath;
inline std::shared_ptr<AudioMixer> mixer() { return Newer::TolvaneAudioMixer::Mixer(); }
/// Loads the mixer, which otherwise happens on first use.
inline void Init() { mixer(); }
inline float lin_to_dB(float volume) { return Newer::TolvaneAudioMixer::AudioVolumeToDecibel(volume); }
inline float dB_to_lin(float decibels) { return Newer::TolvaneAudioMixer::DecibelToAudioVolume(decibels); }

}  // namespace TolvaneAudioMixer

/// One that a scene brings along becomes the persistent instance.
class AudioController final : public BehaviourSingleton<AudioController>,
                              public Newer::AudioControllerOperations<AudioController> {
public:
    static constexpr BehaviourSingletonAttribute kSingleton{.AutoCreate = true, .KeepAcrossSceneLoads = true};

private:
    void OnCreated() override;
    void LateUpdate() override;
};

class Audio : public Newer::AudioFacade<AudioController> {
public:
    static constexpr const char* GroupName_Sound = GroupNameSound;
    static constexpr const char* GroupName_Voice = GroupNameVoice;
    static constexpr const char* GroupName_Music = GroupNameMusic;
};

}  // namespace Zelk::Modules::ToolKit::Scenario
