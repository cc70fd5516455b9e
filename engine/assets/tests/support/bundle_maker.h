#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

/// The bytes of a bundle that holds these baked files, by their paths with extensions.
std::string MakeBundle(std::string_view name, const std::map<std::string, std::string>& files);
/// A bundle of one entry that unpacks to so many zero bytes, made without holding them: a few hundred bytes a megabyte.
std::string MakeBundleOfZeros(std::string_view name, std::uint64_t unpackedBytes);
/// What a download of those bytes is checked against.
std::uint32_t BundleCrc(std::string_view bundle);

}  // namespace Engine
