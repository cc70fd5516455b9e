/*
 * Decodes fixed-width fields and packed bit fields from a byte span. Every reader checks its whole
 * field against the end of the span before it moves the caller's index, so a throw leaves the
 * index at the start of the field that failed. The caller threads one index through successive
 * calls, and the order of those calls must match the order of the fields.
 */
#include "toolkit/visual/svg/byte_reading.h"

#include <bit>
#include <cstring>
#include <string>

#include "engine/base/error.h"

namespace Zelk::ToolKit::SvgComponentsAndCompressor::ByteReading {
namespace {

constexpr int kLargestWidth = 32;

void Require(std::span<const std::uint8_t> bytes, std::int32_t bIndex, std::int64_t length) {
    // The sum is taken in 64 bits, so an index near the top of the 32-bit range can't wrap round
    // and pass the test.
    if (bIndex < 0 || length < 0 || bIndex + length > static_cast<std::int64_t>(bytes.size())) {
        throw FormatError("The mesh bytes end at " + std::to_string(bytes.size()) + ", before the " +
                          std::to_string(length) + " bytes wanted at " + std::to_string(bIndex));
    }
}

}  // namespace

std::uint8_t ReadByte(std::span<const std::uint8_t> bytes, std::int32_t& bIndex) {
    Require(bytes, bIndex, 1);
    return bytes[static_cast<std::size_t>(bIndex++)];
}

std::int16_t ReadInt16(std::span<const std::uint8_t> bytes, std::int32_t& bIndex) {
    Require(bytes, bIndex, 2);
    const auto at = static_cast<std::size_t>(bIndex);
    bIndex += 2;
    // Both bytes widen to int before the shift, and the cast brings the sign back: FF FF reads as
    // -1.
    return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

float ReadFloat(std::span<const std::uint8_t> bytes, std::int32_t& bIndex) {
    Require(bytes, bIndex, 4);
    const auto at = static_cast<std::size_t>(bIndex);
    bIndex += 4;
    const std::uint32_t bits =
        bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    return std::bit_cast<float>(bits);
}

std::vector<std::uint32_t> UnpackBits(std::span<const std::uint8_t> bytes, std::int32_t& bIndex, int n, int count) {
    if (n < 0 || n > kLargestWidth) {
        throw FormatError("A bit field at " + std::to_string(bIndex) + " has values of " + std::to_string(n) + " bits");
    }
    if (count < 0) throw FormatError("A bit field at " + std::to_string(bIndex) + " has a negative count");
    std::vector<std::uint32_t> values(static_cast<std::size_t>(count));
    // Rounded up to whole bytes: 3 values of 5 bits are 15 bits and take 2 bytes.
    const std::int64_t length = (static_cast<std::int64_t>(count) * n + 7) / 8;
    Require(bytes, bIndex, length);
    const std::uint8_t* at = bytes.data() + bIndex;
    bIndex += static_cast<std::int32_t>(length);
    if (n == 0) return values;
    if (n == 8) {
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = at[i];
        return values;
    }
    if (n == 4) {
        // The low half comes first, as in the general path: byte A3 gives 3, then 10.
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = (at[i / 2] >> (i % 2 * 4)) & 0xf;
        return values;
    }
    // A reservoir of up to 39 bits: a byte is added above the bits held while fewer than `n` remain.
    const std::uint64_t mask = (std::uint64_t{1} << n) - 1;
    std::uint64_t reservoir = 0;
    int held = 0;
    std::size_t next = 0;
    for (std::uint32_t& value : values) {
        // With n = 5, bytes 61 02 (hex) give 1 and leave 3 bits holding 3; adding 2 << 3 then
        // gives 19.
        while (held < n) {
            reservoir |= static_cast<std::uint64_t>(at[next++]) << held;
            held += 8;
        }
        value = static_cast<std::uint32_t>(reservoir & mask);
        reservoir >>= n;
        held -= n;
    }
    return values;
}

int BitLength(std::uint32_t value) { return std::bit_width(value); }

}  // namespace Zelk::ToolKit::SvgComponentsAndCompressor::ByteReading
