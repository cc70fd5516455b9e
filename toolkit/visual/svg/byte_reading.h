#pragma once

// Bounds-checked reading of the little-endian fields and bit fields of compressed meshes.

#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::SvgComponentsAndCompressor::ByteReading {

/// Each throws `FormatError` naming the offset when the bytes end first, and advances `bIndex` past what it read.
std::uint8_t ReadByte(std::span<const std::uint8_t> bytes, std::int32_t& bIndex);
std::int16_t ReadInt16(std::span<const std::uint8_t> bytes, std::int32_t& bIndex);
float ReadFloat(std::span<const std::uint8_t> bytes, std::int32_t& bIndex);

/// `count` values of `n` bits (0 to 32), least significant bit first, from (count x n + 7) div 8 bytes. A width of 0
/// gives zeros and reads nothing.
std::vector<std::uint32_t> UnpackBits(std::span<const std::uint8_t> bytes, std::int32_t& bIndex, int n, int count);

/// The number of bits needed to write the value: 0 for 0.
int BitLength(std::uint32_t value);

}  // namespace Zelk::ToolKit::SvgComponentsAndCompressor::ByteReading
