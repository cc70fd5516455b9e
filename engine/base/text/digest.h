#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

/// Fingerprints and signatures of bytes or text. `Hex::Encode` and `Base64::Encode` print them.
namespace Engine::Digest {

/// For names and checksums only: it does not stand up to an attacker.
std::vector<std::uint8_t> Md5(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> Md5(std::string_view text);
std::vector<std::uint8_t> Sha256(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> Sha256(std::string_view text);
std::vector<std::uint8_t> HmacSha256(std::span<const std::uint8_t> key, std::string_view message);
std::vector<std::uint8_t> HmacSha256(std::string_view key, std::string_view message);

}  // namespace Engine::Digest
