#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/reflection.h"
#include "engine/render/material.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// A colour as the palette's file holds it.
struct ColorCopy {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    static void Describe(Type<ColorCopy>& type);
};

/// The fixed colour of every letter, so that it looks the same in every game.
class Palette {
public:
    using Colors = OrderedMap<std::string, Color>;

    static constexpr std::string_view LocalPath = "PaletteCache.json";

    static constexpr Color Red{1, 0.164f, 0, 1};
    static constexpr Color Violet{0.8196f, 0, 0.7411f, 1};
    static constexpr Color DarkGreen{0.0156f, 0.5882f, 0, 1};
    static constexpr Color Pink{0.9294118f, 0.1176f, 0.4745f, 1};
    static constexpr Color Blue{0.02352941f, 0.6039f, 1, 1};
    static constexpr Color DarkBlue{0.1921f, 0.1921f, 1, 1};
    static constexpr Color Orange{0.9882f, 0.5137f, 0.0431f, 1};
    static constexpr Color AcidGreen{0.3098f, 1, 0.0235f, 1};
    static constexpr Color Yellow{1, 0.8549f, 0, 1};

    /// What `CreateDefaultMaterial` copies. The caller sets it.
    std::shared_ptr<Material> DefaultMaterial;

    Palette();
    static Palette CreateLoaded();

    /// A missing file leaves no colours.
    const Colors& Load();
    /// Reads only on a device or in the editor.
    const Colors& Load(std::string_view customPath);
    Palette& SetColors(Colors newCache);

    /// A letter without a colour throws `KeyNotFoundError`.
    Color ColorFor(const std::string& letter) const;
    Color operator[](const std::string& letter) const { return ColorFor(letter); }
    /// The nine standard colours come out of a shuffle bag.
    Color RandomStandardColor() const;

    /// A copy of the material in the letter's colour.
    std::shared_ptr<Material> CreateMaterial(const Material& material, const std::string& letter) const;
    std::shared_ptr<Material> CreateDefaultMaterial(const std::string& letter) const;

    /// These write into the data folder, and only in the editor.
    Palette& Save(std::string_view subPath = LocalPath) { return Save(subPath, colors_); }
    Palette& Save(const Colors& customColorsSet) { return Save(LocalPath, customColorsSet); }
    Palette& Save(std::string_view subPath, const Colors& customColorsSet);

    static ColorCopy ConvertToSerializable(Color color) { return {color.r, color.g, color.b, color.a}; }
    static Color ConvertToColor(ColorCopy rgba) { return {rgba.r, rgba.g, rgba.b, rgba.a}; }

private:
    Colors colors_;
};

}  // namespace Zelk::Quorvane
