#include "app/core/language/palette.h"

#include "app/core/app.h"
#include "app/world/tools/random_service.h"
#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane {
namespace {

constexpr std::string_view randomizerKey = "PaletteRandomStandardColor";

using StoredColors = OrderedMap<std::string, ColorCopy>;

Palette::Colors FromStored(const StoredColors& stored) {
    Palette::Colors colors;
    for (const auto& [letter, copy] : stored) colors[letter] = Palette::ConvertToColor(copy);
    return colors;
}

}  // namespace

void ColorCopy::Describe(Type<ColorCopy>& type) {
    type.Field("r", &ColorCopy::r).Field("g", &ColorCopy::g).Field("b", &ColorCopy::b).Field("a", &ColorCopy::a);
}

Palette::Palette() {
    RandomService<Color>::AddCollection(
        std::vector<Color>{Red, Violet, DarkGreen, Pink, Blue, DarkBlue, Orange, AcidGreen, Yellow}, randomizerKey);
}

Palette Palette::CreateLoaded() {
    Palette palette;
    palette.Load();
    return palette;
}

const Palette::Colors& Palette::Load() {
    colors_ =
        FromStored(DataPathStringExtension::LoadFromStreamingAssets<StoredColors>(LocalPath).value_or(StoredColors{}));
    return colors_;
}

const Palette::Colors& Palette::Load(std::string_view customPath) {
    if (App::OnDevice() || App::InEditor()) {
        colors_ = FromStored(DataPathStringExtension::Load<StoredColors>(customPath).value_or(StoredColors{}));
    }
    return colors_;
}

Palette& Palette::SetColors(Colors newCache) {
    colors_ = std::move(newCache);
    return *this;
}

Color Palette::ColorFor(const std::string& letter) const {
    const auto found = colors_.find(letter);
    if (found == colors_.end()) throw KeyNotFoundError(fmt::format("The palette has no colour for \"{}\"", letter));
    return found->second;
}

Color Palette::RandomStandardColor() const { return RandomService<Color>::GetRandomObject(randomizerKey, false, 0); }

std::shared_ptr<Material> Palette::CreateMaterial(const Material& material, const std::string& letter) const {
    std::shared_ptr<Material> copy = material.Clone();
    copy->SetColor(ColorFor(letter));
    return copy;
}

std::shared_ptr<Material> Palette::CreateDefaultMaterial(const std::string& letter) const {
    if (!DefaultMaterial) throw InvalidOperationError("The palette has no default material to copy");
    return CreateMaterial(*DefaultMaterial, letter);
}

Palette& Palette::Save(std::string_view subPath, const Colors& customColorsSet) {
    // Only the designers' editor writes the shipped table.
    if (!App::InEditor()) return *this;
    StoredColors stored;
    for (const auto& [letter, color] : customColorsSet) stored[letter] = ConvertToSerializable(color);
    DataPathStringExtension::SaveToStreamingAssets(subPath, stored);
    return *this;
}

}  // namespace Zelk::Quorvane
