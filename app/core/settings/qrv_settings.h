#pragma once

#include <span>
#include <string_view>

#include "app/core/app_event.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::Quorvane {

/// Whether a word is read by the names of its letters or by their sounds.
enum class WordsReadingMode { Spelling = 0, Phonics = 1 };

/// What the parents choose in the settings menu.
namespace QrvSettings {

inline constexpr std::string_view readingModePref = "QuorvaneSettings/ReadingMode";
inline constexpr std::string_view soundStatusPref = "QuorvaneSettings/SoundStatus";
inline constexpr std::string_view musicStatusPref = "QuorvaneSettings/MusicStatus";

void Initialize();

/// The chosen mode, except in the languages that are only spelled.
WordsReadingMode GetCurrentReadingMode();
inline WordsReadingMode ReadingMode() { return GetCurrentReadingMode(); }
void ChangeReadingMode(WordsReadingMode readingMode);
AppEvent<TolvaneAppUILang, WordsReadingMode>& OnReadingModeChanged();

/// Inside a host app these follow the host's volumes.
bool GetSoundStatus();
bool GetMusicStatus();
/// These only store the choice; the caller mutes.
void SetSoundStatus(bool value);
void SetMusicStatus(bool value);

void ClearSettings();
void ClearPrefs(std::span<const std::string_view> prefsStrings);

}  // namespace QrvSettings
}  // namespace Zelk::Quorvane
