/*
 * Writes a 128-bit mark as 32 hexadecimal digits and reads it back, with each word's lowest byte
 * first both ways.
 */
#include "engine/assets/hash128.h"

#include <fmt/format.h>

#include <charconv>

namespace Engine {
namespace {

constexpr std::size_t kBytes = 16;

}  // namespace

Hash128 Hash128::Parse(std::string_view text) {
    if (text.size() > 2 * kBytes) return {};
    std::string digits(text);
    digits.resize(2 * kBytes, '0');
    Hash128 hash;
    for (std::size_t index = 0; index < kBytes; ++index) {
        const char* const pair = digits.data() + 2 * index;
        std::uint32_t byte = 0;
        // Both digits of the pair must be read: "1g" stops after one and gives none.
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return {};
        // Digits 8 to 15 fill word 1, so "02000000" there makes it 2.
        hash.words[index / 4] |= byte << (8 * (index % 4));
    }
    return hash;
}

std::string Hash128::ToString() const {
    std::string text;
    for (std::size_t index = 0; index < kBytes; ++index) {
        text += fmt::format("{:02x}", (words[index / 4] >> (8 * (index % 4))) & 0xff);
    }
    return text;
}

}  // namespace Engine
