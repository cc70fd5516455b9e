#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/reflection.h"
#include "engine/render/material.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

struct LocalizedMaterial {
    TolvaneAppUILang Lang = TolvaneAppUILang::none;
    std::shared_ptr<Engine::Material> Material;

    static void Describe(Type<LocalizedMaterial>& type);
};

struct FontPresetLocalization {
    std::string Key;
    std::vector<LocalizedMaterial> Localizations;

    static void Describe(Type<FontPresetLocalization>& type);
};

/// The materials of text styles, by key and language.
class FontPresetsLocalizationDatabase final : public SettingsAsset {
public:
    std::vector<FontPresetLocalization> FontPresetLocalizations;

    static void Describe(Type<FontPresetsLocalizationDatabase>& type);

    /// That of the language, else the English one, else none.
    std::shared_ptr<Material> GetTargetMaterial(std::string_view key, TolvaneAppUILang targetLang) const;
};

/// Hands out the materials of the database that the logo scene supplies.
namespace QuorvaneLocalizationManager {

void Initialize(std::shared_ptr<FontPresetsLocalizationDatabase> fontPresetsLocalizationDatabase);
/// Also none before `Initialize`.
std::shared_ptr<Material> GetTargetMaterial(std::string_view key, TolvaneAppUILang currentLang);

}  // namespace QuorvaneLocalizationManager
}  // namespace Zelk::Quorvane
