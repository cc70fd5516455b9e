#include "app/core/language/presentation/font_presets.h"

namespace Zelk::Quorvane {

void LocalizedMaterial::Describe(Type<LocalizedMaterial>& type) {
    type.Field("Lang", &LocalizedMaterial::Lang).Field("Material", &LocalizedMaterial::Material);
}

void FontPresetLocalization::Describe(Type<FontPresetLocalization>& type) {
    type.Field("Key", &FontPresetLocalization::Key).Field("Localizations", &FontPresetLocalization::Localizations);
}

void FontPresetsLocalizationDatabase::Describe(Type<FontPresetsLocalizationDatabase>& type) {
    type.Field("FontPresetLocalizations", &FontPresetsLocalizationDatabase::FontPresetLocalizations);
}

std::shared_ptr<Material> FontPresetsLocalizationDatabase::GetTargetMaterial(std::string_view key,
                                                                             TolvaneAppUILang targetLang) const {
    for (const FontPresetLocalization& preset : FontPresetLocalizations) {
        if (preset.Key != key) continue;
        for (const LocalizedMaterial& localization : preset.Localizations) {
            if (localization.Lang == targetLang) return localization.Material;
        }
    }
    return targetLang == TolvaneAppUILang::en ? nullptr : GetTargetMaterial(key, TolvaneAppUILang::en);
}

namespace QuorvaneLocalizationManager {
namespace {

std::shared_ptr<FontPresetsLocalizationDatabase>& Database() {
    static std::shared_ptr<FontPresetsLocalizationDatabase> database;
    return database;
}

}  // namespace

void Initialize(std::shared_ptr<FontPresetsLocalizationDatabase> fontPresetsLocalizationDatabase) {
    Database() = std::move(fontPresetsLocalizationDatabase);
}

std::shared_ptr<Material> GetTargetMaterial(std::string_view key, TolvaneAppUILang currentLang) {
    return Database() ? Database()->GetTargetMaterial(key, currentLang) : nullptr;
}

}  // namespace QuorvaneLocalizationManager
}  // namespace Zelk::Quorvane
