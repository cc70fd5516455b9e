#pragma once

// For panels and texts that need another size in some languages. Each applies its entry at the start and removes
// itself.

#include <vector>

#include "engine/base/math/vector.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

struct RectTransformOption {
    Vector2 position;
    /// The size beyond the anchors.
    Vector2 rect;

    static void Describe(Type<RectTransformOption>& type);
};

struct LocalizedRectTransformOptions {
    TolvaneAppUILang lang = TolvaneAppUILang::none;
    RectTransformOption renderOptions;

    static void Describe(Type<LocalizedRectTransformOptions>& type);
};

/// Places and sizes its object's `RectTransform`.
class RectTransformLocalization final : public Behaviour {
public:
    std::vector<LocalizedRectTransformOptions> rendererLocalizationOptions;

    static void Describe(Type<RectTransformLocalization>& type);

    void SetRenderData(const RectTransformOption& options);

private:
    void Start() override;
};

struct SpacingOptions {
    float character = 0;
    float line = 0;
    float word = 0;
    float paragraph = 0;

    static void Describe(Type<SpacingOptions>& type);
};

struct FontSizeOptions {
    float fontSize = 0;
    bool autoSize = false;
    float minSize = 0;
    float maxSize = 0;

    static void Describe(Type<FontSizeOptions>& type);
};

struct LocalizedSpacingOptions {
    TolvaneAppUILang lang = TolvaneAppUILang::none;
    SpacingOptions spacingOptions;

    static void Describe(Type<LocalizedSpacingOptions>& type);
};

struct LocalizedFontSizeOptions {
    TolvaneAppUILang lang = TolvaneAppUILang::none;
    FontSizeOptions fontOptions;

    static void Describe(Type<LocalizedFontSizeOptions>& type);
};

/// Sets the spacing and the font size of its object's `TextLabel`.
class TextSettingsOverride final : public Behaviour {
public:
    std::vector<LocalizedSpacingOptions> localizedSpacingOptions;
    std::vector<LocalizedFontSizeOptions> localizedFontSizeOptions;

    static void Describe(Type<TextSettingsOverride>& type);

    /// Null if the language has none.
    const SpacingOptions* GetCurrentSpacingOptions(TolvaneAppUILang lang) const;
    const FontSizeOptions* GetCurrentFontSizeOptions(TolvaneAppUILang lang) const;
    void SetSpacingData(const SpacingOptions& options);
    void SetFontSizeData(const FontSizeOptions& options);

private:
    void Start() override;
};

}  // namespace Zelk::Quorvane
