/*
 * Finds sound clips in up to three steps: the sound key picks a localization, the current language
 * picks an entry in it, and a target name picks a clip. CurrentEntry joins the first two steps for
 * both clip getters. Each search runs through a list from the front, so the first of several equal
 * keys wins. The entry pointers lead into the table itself and hold only while its lists are
 * unchanged.
 */
#include "app/core/sound/letter_sound_localization_database.h"

#include "app/core/settings/globals_manager.h"
#include "engine/base/log.h"

namespace Zelk::Quorvane {

void LetterSoundLocalizationDatabase::LocalizedAudioClip::Describe(Type<LocalizedAudioClip>& type) {
    type.Field("TargetName", &LocalizedAudioClip::TargetName).Field("AudioClip", &LocalizedAudioClip::AudioClip);
}

void LetterSoundLocalizationDatabase::LocalizedSound::Describe(Type<LocalizedSound>& type) {
    type.Field("Lang", &LocalizedSound::Lang)
        .Field("InheritLocalization", &LocalizedSound::InheritLocalization)
        .Field("Clips", &LocalizedSound::Clips);
}

void LetterSoundLocalizationDatabase::SoundLocalization::Describe(Type<SoundLocalization>& type) {
    type.Field("AudioKey", &SoundLocalization::AudioKey).Field("Localizations", &SoundLocalization::Localizations);
}

void LetterSoundLocalizationDatabase::Describe(Type<LetterSoundLocalizationDatabase>& type) {
    type.Field("LetterSoundsLocalizations", &LetterSoundLocalizationDatabase::LetterSoundsLocalizations);
}

const LetterSoundLocalizationDatabase::SoundLocalization* LetterSoundLocalizationDatabase::GetSoundLocalizationsBy(
    const std::string& audioKey) const {
    const auto found = std::ranges::find(LetterSoundsLocalizations, audioKey, &SoundLocalization::AudioKey);
    return found == LetterSoundsLocalizations.end() ? nullptr : &*found;
}

const LetterSoundLocalizationDatabase::LocalizedSound* LetterSoundLocalizationDatabase::GetSingleLocalizedLanguage(
    const SoundLocalization& localization) {
    // Asked anew on each look-up, so a change of language takes effect without rebuilding anything
    // here.
    const TolvaneAppUILang language = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    Log::Info("SOUNDLOCALIZATION = " + EnumName(language));
    const auto entryOf = [&localization](TolvaneAppUILang lang) -> const LocalizedSound* {
        const auto found = std::ranges::find(localization.Localizations, lang, &LocalizedSound::Lang);
        return found == localization.Localizations.end() ? nullptr : &*found;
    };
    const LocalizedSound* entry = entryOf(language);
    // With InheritLocalization set, the entry's own clips are ignored even if it has some.
    if (!entry || entry->InheritLocalization == TolvaneAppUILang::none) return entry;
    // If es inherits from pt and pt from it, es gets the entry of pt. A single step also means
    // that entries naming each other cannot loop.
    return entryOf(entry->InheritLocalization);
}

const LetterSoundLocalizationDatabase::LocalizedSound* LetterSoundLocalizationDatabase::CurrentEntry(
    const std::string& audioKey) const {
    const SoundLocalization* localization = GetSoundLocalizationsBy(audioKey);
    return localization ? GetSingleLocalizedLanguage(*localization) : nullptr;
}

std::shared_ptr<AudioClip> LetterSoundLocalizationDatabase::GetAudioClip(const std::string& audioKey,
                                                                         const std::string& targetName) const {
    const LocalizedSound* entry = CurrentEntry(audioKey);
    if (!entry) return nullptr;
    const auto found = std::ranges::find(entry->Clips, targetName, &LocalizedAudioClip::TargetName);
    // A null result can mean no such name or a row whose clip is not set.
    return found == entry->Clips.end() ? nullptr : found->AudioClip;
}

std::optional<std::vector<std::shared_ptr<AudioClip>>> LetterSoundLocalizationDatabase::GetLocalizedAudioClipsGroup(
    const std::string& audioKey) const {
    Log::Info("SOUNDLOCALIZATION = " + audioKey);
    const LocalizedSound* entry = CurrentEntry(audioKey);
    // No entry gives nullopt, whereas an entry without clips gives an empty vector.
    if (!entry) return std::nullopt;
    std::vector<std::shared_ptr<AudioClip>> clips;
    // The clips keep the table's order, and unset ones are included as null.
    for (const LocalizedAudioClip& clip : entry->Clips) clips.push_back(clip.AudioClip);
    return clips;
}

}  // namespace Zelk::Quorvane
