#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/scene/resources.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// Paths as text. Only the forward slash separates; a backslash is an ordinary character.
namespace FileUtils {

template <class T>
std::shared_ptr<T> LoadResource(std::string_view resourcesPath) {
    return Resources::Find<T>(resourcesPath);
}
template <class T>
std::vector<std::shared_ptr<T>> LoadResources(std::string_view resourcesPath) {
    return Resources::LoadAll<T>(resourcesPath);
}

/// The second path as seen from the first; unchanged if they have nothing in common.
std::string GetRelativePath(std::string_view absolutePath, std::string_view relativePath);

/// "a/b/c.txt" gives "a/b/", "c" and ".txt". Backslashes in the folder part become slashes.
void SplitPath(std::string_view path, std::string& directory, std::string& file, std::string& extension);
void SplitPath(std::string_view path, std::string& directory, std::string& file, bool addExt = false);
std::string StripExtension(std::string_view path);
/// The folder part with its closing slash.
std::string StripFilename(std::string_view path, bool normalizeSeparator = false);

}  // namespace FileUtils

/// What the file system refuses is thrown as `std::filesystem::filesystem_error`.
namespace DirectoryUtilities {

/// With `ignoreAfterSlash`, what follows the last slash is taken for a file's name.
void EnsureDirectory(std::string_view path, bool ignoreAfterSlash = true);
/// The folder itself stays.
void ClearDirectory(const std::filesystem::path& folder);
/// Overwrites nothing. Files need their target folder to exist, unless a subfolder has made it.
void CopyDirectory(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace DirectoryUtilities
}  // namespace Zelk::ToolKit
