#pragma once

#include <string>

#include "app/core/assets/bundle_name.h"
#include "app/core/sound/sounds.h"

namespace Zelk::Quorvane {

/// Voices clips of the asset cache on a source of its own, while the sound setting is on. Each voice gives its clip
/// either way, so that the caller can wait for its length.
class SoundEngine {
public:
    Sounds::Source AudioSource;
    Event<> OnTurnedOff;
    Event<> OnTurnedOn;

    SoundEngine();

    bool IsOn() const { return GetSoundStatus(); }
    /// Stores nothing; it only raises the event.
    void SetIsOn(bool on) const { on ? SoundOn() : SoundOff(); }
    static bool GetSoundStatus();
    static Sounds::Source CreateAudioSource(std::string name) { return Sounds::NewAudioSource(std::move(name)); }

    Sounds::Clip VoiceColor(const std::string& color) const;
    Sounds::Clip VoiceShape(const std::string& shape) const;
    Sounds::Clip VoiceNumber(const std::string& number) const;
    Sounds::Clip VoiceLetterName(const std::string& letter) const;
    Sounds::Clip VoiceWord(const std::string& targetWord) const;
    Sounds::Clip VoicePhonics(const std::string& phonics) const;
    Sounds::Clip VoiceSFX(PuzzlesSfx effect) const;
    Sounds::Clip Voice(BundleName bundleName, const std::string& targetName) const;

    void SoundOff() const { OnTurnedOff.Raise(); }
    void SoundOn() const { OnTurnedOn.Raise(); }
    void CleanUp();

private:
    bool isInitialized = true;
};

}  // namespace Zelk::Quorvane
