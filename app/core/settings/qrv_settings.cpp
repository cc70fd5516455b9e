/*
 * Keeps the choice of reading mode, sound and music in the preferences as plain words. The reading
 * mode also lives in memory: Initialize fills it from the preferences, ChangeReadingMode updates
 * both, and GetCurrentReadingMode overrides it for some languages. Sound and music have no copy
 * here and are looked up at each call. Initialize has to run first, because until then a mode
 * stored by an earlier run is not in effect.
 */
#include "app/core/settings/qrv_settings.h"

#include <cmath>

#include "app/core/app.h"
#include "app/core/settings/globals_manager.h"
#include "engine/assets/preferences.h"
#include "toolkit/engine/older/audio.h"

namespace Zelk::Quorvane::QrvSettings {
namespace {

/// Inside a host app a group whose volume is above this counts as on.
constexpr float kAudibleVolume = 0.1f;

WordsReadingMode readingMode = WordsReadingMode::Phonics;

std::string_view NameOf(WordsReadingMode mode) { return mode == WordsReadingMode::Phonics ? "Phonics" : "Spelling"; }

bool InsideHostApp() {
    return App::HasQuorvaneSettings() &&
           App::QuorvaneSettings().projectSettings.ProjectTarget == QuorvaneProjectStatus::Platform;
}

// Any text but exactly "On" counts as off, so this spelling and the one in Store must change
// together.
bool IsOn(std::string_view key) { return Preferences::GetString(key) == "On"; }

void Store(std::string_view key, bool on) {
    Preferences::SetString(key, on ? "On" : "Off");
    Preferences::SaveInBackground();
}

}  // namespace

void Initialize() {
    if (Preferences::HasKey(readingModePref)) {
        // A stored text other than "Phonics" gives Spelling, whereas a missing key gives Phonics
        // and is written back.
        readingMode = Preferences::GetString(readingModePref) == "Phonics" ? WordsReadingMode::Phonics
                                                                           : WordsReadingMode::Spelling;
    } else {
        Preferences::SetString(readingModePref, "Phonics");
        readingMode = WordsReadingMode::Phonics;
    }
    // Only missing keys are filled, so a stored "Off" survives the next start.
    if (!Preferences::HasKey(soundStatusPref)) Preferences::SetString(soundStatusPref, "On");
    if (!Preferences::HasKey(musicStatusPref)) Preferences::SetString(musicStatusPref, "On");
    Preferences::SaveInBackground();
    App::ReloadCharacterData();
}

WordsReadingMode GetCurrentReadingMode() {
    // The stored choice is left alone for these four languages and applies again once the language
    // changes.
    switch (QuorvaneGlobalsManager::GetCurrentLaunguage(true)) {
        case TolvaneAppUILang::es:
        case TolvaneAppUILang::it:
        case TolvaneAppUILang::pt:
        case TolvaneAppUILang::tr: return WordsReadingMode::Spelling;
        default: return readingMode;
    }
}

void ChangeReadingMode(WordsReadingMode mode) {
    readingMode = mode;
    Preferences::SetString(readingModePref, NameOf(mode));
    Preferences::SaveInBackground();
    App::ReloadCharacterData();
    // Raised last, so listeners find the mode stored and the character data reload already
    // requested. The event carries the chosen mode: with es it can say Phonics while
    // GetCurrentReadingMode says Spelling.
    OnReadingModeChanged().Raise(App::GameplayLanguage(), mode);
}

AppEvent<TolvaneAppUILang, WordsReadingMode>& OnReadingModeChanged() {
    static AppEvent<TolvaneAppUILang, WordsReadingMode> event;
    return event;
}

bool GetSoundStatus() {
    using Modules::ToolKit::Scenario::Audio;
    // The sign of the volume is ignored and the limit itself is off: 0.1 is off, 0.2 is on.
    return InsideHostApp() ? std::abs(Audio::SoundVolume()) > kAudibleVolume : IsOn(soundStatusPref);
}

bool GetMusicStatus() {
    using Modules::ToolKit::Scenario::Audio;
    return InsideHostApp() ? std::abs(Audio::MusicVolume()) > kAudibleVolume : IsOn(musicStatusPref);
}

void SetSoundStatus(bool value) { Store(soundStatusPref, value); }
void SetMusicStatus(bool value) { Store(musicStatusPref, value); }

void ClearSettings() {
    constexpr std::string_view keys[] = {readingModePref, soundStatusPref, musicStatusPref};
    ClearPrefs(keys);
}

void ClearPrefs(std::span<const std::string_view> prefsStrings) {
    for (const std::string_view key : prefsStrings) Preferences::DeleteKey(key);
}

}  // namespace Zelk::Quorvane::QrvSettings
