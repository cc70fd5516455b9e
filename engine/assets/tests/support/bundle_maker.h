#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

/// The bytes of a bundle that holds these baked files, by their paths with extensions.
std::string MakeBundle(std::string_view name, const std::map<std::string, std::string>& files);
/// What a download of those bytes is checked against.
std::uint32_t BundleCrc(std::string_view bundle);

}  // namespace Engine
