#pragma once

#include <string>
#include <string_view>

#include "app/core/sound/sounds.h"

/// The background music: one repeating track per scene, chosen by the kind of scene and faded across scene changes.
namespace Zelk::Quorvane::Music {

inline constexpr std::string_view MusicLabel = "backgroundMusic";
inline constexpr float DefaultVolume = 0.35f;

/// Makes the behaviour on which the music's routines run known to the engine.
void RegisterTypes();

/// Later calls do nothing, until `CleanUp`.
void Initialize();
void CleanUp();
Sounds::Source AudioSource();

/// Fade out and in, without storing the setting. The track goes on unheard meanwhile.
void TurnOff();
void TurnOn();

/// Starts the track of that scene, as every scene load does.
void ChangeBackgroundMusic(const std::string& sceneName);
void StopRoutines();

}  // namespace Zelk::Quorvane::Music
