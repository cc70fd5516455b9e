#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/base/reflection.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::Quorvane {

/// A designer's table of clips by sound key, language and what they voice. Every look-up gives none for a missing step.
class LetterSoundLocalizationDatabase final : public SettingsAsset {
public:
    struct LocalizedAudioClip {
        std::string TargetName;
        std::shared_ptr<::Engine::AudioClip> AudioClip;

        static void Describe(Type<LocalizedAudioClip>& type);
    };

    struct LocalizedSound {
        TolvaneAppUILang Lang = TolvaneAppUILang::none;
        /// The language whose entry serves instead. That entry's own is not followed.
        TolvaneAppUILang InheritLocalization = TolvaneAppUILang::none;
        std::vector<LocalizedAudioClip> Clips;

        static void Describe(Type<LocalizedSound>& type);
    };

    struct SoundLocalization {
        std::string AudioKey;
        std::vector<LocalizedSound> Localizations;

        static void Describe(Type<SoundLocalization>& type);
    };

    std::vector<SoundLocalization> LetterSoundsLocalizations;

    static void Describe(Type<LetterSoundLocalizationDatabase>& type);

    std::shared_ptr<AudioClip> GetAudioClip(const std::string& audioKey, const std::string& targetName) const;
    std::optional<std::vector<std::shared_ptr<AudioClip>>> GetLocalizedAudioClipsGroup(
        const std::string& audioKey) const;
    const SoundLocalization* GetSoundLocalizationsBy(const std::string& audioKey) const;
    /// The entry that serves the current language.
    static const LocalizedSound* GetSingleLocalizedLanguage(const SoundLocalization& localization);

private:
    const LocalizedSound* CurrentEntry(const std::string& audioKey) const;
};

}  // namespace Zelk::Quorvane
