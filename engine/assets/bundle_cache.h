#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/hash128.h"
#include "engine/base/files.h"

namespace Engine {

/// Under what a bundle is kept in the cache.
struct CachedBundle {
    std::string name;
    Hash128 hash;

    std::string ToString() const { return name + " " + hash.ToString(); }
};

/// Downloaded bundles, kept in the profile: a folder for each name and a file for each version. Wherever a name is
/// asked for, an address will do: its last segment is the name. Names are escaped, so none can reach outside.
namespace BundleCache {

std::filesystem::path Folder();

bool IsVersionCached(std::string_view nameOrUrl, const Hash128& hash);
/// Here the name may also lack its extension.
std::vector<Hash128> GetCachedVersions(std::string_view nameOrUrl);

/// Reading counts as a use.
std::optional<Bytes> Read(std::string_view nameOrUrl, const Hash128& hash);
/// The file that keeps the version, to be read in place; none if it is not kept. This too counts as a use.
std::optional<std::filesystem::path> Locate(std::string_view nameOrUrl, const Hash128& hash);
bool Store(std::string_view nameOrUrl, const Hash128& hash, std::span<const std::uint8_t> bytes);

/// Each gives whether anything went.
bool ClearCachedVersion(std::string_view nameOrUrl, const Hash128& hash);
bool ClearAllCachedVersions(std::string_view nameOrUrl);
bool Clear();

/// Versions unused for longer than this many seconds go when it is set and whenever a bundle is stored.
int ExpirationDelay();
void SetExpirationDelay(int seconds);

}  // namespace BundleCache
}  // namespace Engine
