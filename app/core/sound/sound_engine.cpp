/*
 * Finds a clip in the asset cache by bundle and name, plays it on the engine's own source if the
 * sound setting allows, and returns it in either case. The named voices only choose the bundle and
 * the form of the name, and all end in Voice. The stored setting is read at each call, so raising
 * the on and off events does not change what is heard.
 */
#include "app/core/sound/sound_engine.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/settings/qrv_settings.h"
#include "engine/base/text/strings.h"

namespace Zelk::Quorvane {
namespace {

std::string SourceName() {
    return "AudioSource." +
           (App::HasQuorvaneSettings() ? App::QuorvaneSettings().modulesSettings.ModulesRuntimePrefix : std::string());
}

}  // namespace

SoundEngine::SoundEngine() {
    SetIsOn(QrvSettings::GetSoundStatus());
    AudioSource = CreateAudioSource(SourceName());
}

bool SoundEngine::GetSoundStatus() { return QrvSettings::GetSoundStatus(); }

Sounds::Clip SoundEngine::VoiceColor(const std::string& color) const {
    return Voice(BundleName::SoundColorName, Text::ToUpper(color));
}
Sounds::Clip SoundEngine::VoiceShape(const std::string& shape) const {
    return Voice(BundleName::SoundShapeName, Text::ToUpper(shape));
}
Sounds::Clip SoundEngine::VoiceNumber(const std::string& number) const {
    return Voice(BundleName::SoundNumberName, Text::ToUpper(number));
}
Sounds::Clip SoundEngine::VoiceLetterName(const std::string& letter) const {
    return Voice(BundleName::SoundLetterNames, Text::ToUpper(letter));
}
// Words and phonics are looked up as given, without the upper-casing above, so the caller must
// match the asset's case.
Sounds::Clip SoundEngine::VoiceWord(const std::string& targetWord) const {
    return Voice(BundleName::SoundCutePhonics, targetWord);
}
Sounds::Clip SoundEngine::VoicePhonics(const std::string& phonics) const {
    return Voice(BundleName::SoundQuilletPhonics, phonics);
}
Sounds::Clip SoundEngine::VoiceSFX(PuzzlesSfx effect) const {
    return Voice(BundleName::SoundEffects, EnumName(effect));
}

Sounds::Clip SoundEngine::Voice(BundleName bundleName, const std::string& targetName) const {
    Sounds::Clip clip = App::Assets().Get<AudioClip>(bundleName, targetName);
    if (clip && GetSoundStatus() && AudioSource) AudioSource->PlayOneShot(clip);
    return clip;
}

void SoundEngine::CleanUp() {
    if (AudioSource) {
        AudioSource->Stop();
        // The source's object outlives scenes, so no scene change would remove it.
        Destroy(AudioSource->sceneObject);
    }
    isInitialized = false;
}

}  // namespace Zelk::Quorvane
