#pragma once

#include <initializer_list>
#include <string_view>

/// The 32 layers that cameras and casts select by mask. Numbers 10 and 31 stay free for code.
namespace Engine::Layers {

inline constexpr int kCount = 32;
inline constexpr int kDefault = 0;
/// Passed over by picking and by casts with the default mask.
inline constexpr int kIgnoreCasts = 2;
inline constexpr int kWater = 4;
inline constexpr int kUi = 5;
inline constexpr int kLiveLetter = 8;
inline constexpr int kLiveLetterMask = 9;
inline constexpr int kLiveLetterMask1 = 11;
inline constexpr int kDefaultTrigger = 12;
inline constexpr int kPromoIcon = 13;

inline constexpr int kAllMask = ~0;

/// The layer's bit; none for a number that is no layer.
constexpr int Bit(int layer) { return layer >= 0 && layer < kCount ? static_cast<int>(1u << layer) : 0; }

/// -1 for an unknown name.
int NameToLayer(std::string_view name);
/// Empty for a layer without a name.
std::string_view LayerToName(int layer);
int Mask(std::initializer_list<std::string_view> names);

}  // namespace Engine::Layers
