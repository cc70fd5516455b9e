/*
 * Translates between layer numbers and names through one table searched in order, and joins named
 * layers into a bit mask. Names must match exactly, case included.
 */
#include "engine/scene/layers.h"

#include <utility>

namespace Engine::Layers {
namespace {

constexpr std::pair<int, std::string_view> kNames[] = {
    {kDefault, "Default"},
    {kIgnoreCasts, "Ignore Raycast"},
    {kWater, "Water"},
    {kUi, "UI"},
    {kLiveLetter, "LiveLetter"},
    {kLiveLetterMask, "LiveLetterMask"},
    {kLiveLetterMask1, "LiveLetterMask1"},
    {kDefaultTrigger, "DefaultTrigger"},
    {kPromoIcon, "PromoIcon"},
};

}  // namespace

int NameToLayer(std::string_view name) {
    for (const auto& [layer, layerName] : kNames) {
        if (layerName == name) return layer;
    }
    return -1;
}

std::string_view LayerToName(int layer) {
    for (const auto& [known, name] : kNames) {
        if (known == layer) return name;
    }
    return {};
}

int Mask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // An unknown name gives -1, whose bit is 0, so it adds nothing. "Water" and "UI" give 16 | 32
    // = 48.
    for (const std::string_view name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

}  // namespace Engine::Layers
