#include "app/core/language/presentation/layout_localization.h"

#include "app/core/settings/globals_manager.h"
#include "engine/text/text_label.h"
#include "engine/ui/rect_transform.h"

namespace Zelk::Quorvane {
namespace {

/// The first entry of the language, in list order.
template <class Entry>
const Entry* EntryOf(const std::vector<Entry>& entries, TolvaneAppUILang lang) {
    for (const Entry& entry : entries) {
        if (entry.lang == lang) return &entry;
    }
    return nullptr;
}

}  // namespace

void RectTransformOption::Describe(Type<RectTransformOption>& type) {
    type.Field("position", &RectTransformOption::position).Field("rect", &RectTransformOption::rect);
}

void LocalizedRectTransformOptions::Describe(Type<LocalizedRectTransformOptions>& type) {
    type.Field("lang", &LocalizedRectTransformOptions::lang)
        .Field("renderOptions", &LocalizedRectTransformOptions::renderOptions);
}

void RectTransformLocalization::Describe(Type<RectTransformLocalization>& type) {
    type.Base<Behaviour>().Field("rendererLocalizationOptions",
                                 &RectTransformLocalization::rendererLocalizationOptions);
}

void RectTransformLocalization::Start() {
    if (const auto* entry = EntryOf(rendererLocalizationOptions, QuorvaneGlobalsManager::GetCurrentLaunguage(true))) {
        SetRenderData(entry->renderOptions);
    }
    Destroy(this);
}

void RectTransformLocalization::SetRenderData(const RectTransformOption& options) {
    if (const Ref<RectTransform> rect = GetComponent<RectTransform>()) rect->sizeDelta = options.rect;
    const Vector3 position = transform->LocalPosition();
    transform->SetLocalPosition({options.position.x, options.position.y, position.z});
}

void SpacingOptions::Describe(Type<SpacingOptions>& type) {
    type.Field("character", &SpacingOptions::character)
        .Field("line", &SpacingOptions::line)
        .Field("word", &SpacingOptions::word)
        .Field("paragraph", &SpacingOptions::paragraph);
}

void FontSizeOptions::Describe(Type<FontSizeOptions>& type) {
    type.Field("fontSize", &FontSizeOptions::fontSize)
        .Field("autoSize", &FontSizeOptions::autoSize)
        .Field("minSize", &FontSizeOptions::minSize)
        .Field("maxSize", &FontSizeOptions::maxSize);
}

void LocalizedSpacingOptions::Describe(Type<LocalizedSpacingOptions>& type) {
    type.Field("lang", &LocalizedSpacingOptions::lang)
        .Field("spacingOptions", &LocalizedSpacingOptions::spacingOptions);
}

void LocalizedFontSizeOptions::Describe(Type<LocalizedFontSizeOptions>& type) {
    type.Field("lang", &LocalizedFontSizeOptions::lang).Field("fontOptions", &LocalizedFontSizeOptions::fontOptions);
}

void TextSettingsOverride::Describe(Type<TextSettingsOverride>& type) {
    type.Base<Behaviour>()
        .Field("localizedSpacingOptions", &TextSettingsOverride::localizedSpacingOptions)
        .Field("localizedFontSizeOptions", &TextSettingsOverride::localizedFontSizeOptions);
}

const SpacingOptions* TextSettingsOverride::GetCurrentSpacingOptions(TolvaneAppUILang lang) const {
    const auto* entry = EntryOf(localizedSpacingOptions, lang);
    return entry ? &entry->spacingOptions : nullptr;
}

const FontSizeOptions* TextSettingsOverride::GetCurrentFontSizeOptions(TolvaneAppUILang lang) const {
    const auto* entry = EntryOf(localizedFontSizeOptions, lang);
    return entry ? &entry->fontOptions : nullptr;
}

void TextSettingsOverride::SetSpacingData(const SpacingOptions& options) {
    const Ref<TextLabel> label = GetComponent<TextLabel>();
    if (!label) return;
    label->lineSpacing = options.line;
    label->characterSpacing = options.character;
    label->wordSpacing = options.word;
    label->paragraphSpacing = options.paragraph;
}

void TextSettingsOverride::SetFontSizeData(const FontSizeOptions& options) {
    const Ref<TextLabel> label = GetComponent<TextLabel>();
    if (!label) return;
    label->fontSize = options.fontSize;
    label->autoSize = options.autoSize;
    label->fontSizeMin = options.minSize;
    label->fontSizeMax = options.maxSize;
}

void TextSettingsOverride::Start() {
    const TolvaneAppUILang lang = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    if (const SpacingOptions* spacing = GetCurrentSpacingOptions(lang)) SetSpacingData(*spacing);
    if (const FontSizeOptions* size = GetCurrentFontSizeOptions(lang)) SetFontSizeData(*size);
    Destroy(this);
}

}  // namespace Zelk::Quorvane
