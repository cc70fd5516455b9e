/*
 * Builds, hashes and prints the keys of entity indices. Each kind of value has its own alternative
 * in the variant, and equality compares the alternative too, so keys of different kinds may share
 * a hash without being equal.
 */
#include "engine/ecs/component.h"

#include <fmt/format.h>

#include <bit>

namespace Engine {
namespace {

/// Bits compare where floats do not: a key with a NaN can be found again. Adding zero makes -0 the same key as 0.
std::uint32_t BitsOf(float value) { return std::bit_cast<std::uint32_t>(value + 0.f); }

}  // namespace

IndexKey::IndexKey(Vector3 vector) : value_(VectorBits{BitsOf(vector.x), BitsOf(vector.y), BitsOf(vector.z)}) {}

IndexKey::IndexKey(const Handle& object) {
    // An empty handle leaves the key at none. A freed one still gets a key, as its slot and
    // generation remain.
    if (!object.IsEmpty()) value_ = Identity{object};
}

std::size_t IndexKey::Hash() const {
    constexpr std::size_t kMixer = 0x9e3779b97f4a7c15;
    if (const auto* number = std::get_if<std::int64_t>(&value_)) return static_cast<std::size_t>(*number);
    if (const auto* bits = std::get_if<VectorBits>(&value_)) {
        // Multiplying between the axes makes their order count: (1, 2, 3) and (3, 2, 1) get
        // different hashes.
        return ((*bits)[0] * kMixer + (*bits)[1]) * kMixer + (*bits)[2];
    }
    if (const auto* object = std::get_if<Identity>(&value_)) return object->handle.Hash();
    if (const auto* text = std::get_if<std::string>(&value_)) return std::hash<std::string>{}(*text);
    return 0;
}

std::string IndexKey::ToString() const {
    if (const auto* number = std::get_if<std::int64_t>(&value_)) return std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&value_)) return '"' + *text + '"';
    if (const auto* bits = std::get_if<VectorBits>(&value_)) {
        const auto axes = std::bit_cast<std::array<float, 3>>(*bits);
        return fmt::format("({}, {}, {})", axes[0], axes[1], axes[2]);
    }
    return IsNone() ? "none" : "of that object";
}

}  // namespace Engine
