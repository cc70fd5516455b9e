/*
 * Cuts and compares paths as text, and creates, empties and copies real folders. The text
 * functions share NameStart, where a path without a slash gives 0 because npos plus one wraps
 * around, so the whole path is the name. The folder functions take a finished listing from Entries
 * and then act on it.
 */
#include "toolkit/core/system/file_utils.h"

#include <algorithm>

#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"

namespace Zelk::ToolKit {
namespace {

namespace fs = std::filesystem;

/// Where the file's name begins.
std::size_t NameStart(std::string_view path) { return path.rfind('/') + 1; }

/// Listed in full first, so that the caller may change the folder.
std::vector<fs::directory_entry> Entries(const fs::path& folder) {
    // A missing folder, or a path to a plain file, counts as empty, so clearing or copying it does
    // nothing instead of throwing.
    if (!fs::is_directory(folder)) return {};
    return {fs::directory_iterator(folder), fs::directory_iterator()};
}

}  // namespace

std::string FileUtils::GetRelativePath(std::string_view absolutePath, std::string_view relativePath) {
    const std::vector<std::string> from = Text::Split(absolutePath, '/');
    const std::vector<std::string> to = Text::Split(relativePath, '/');
    const auto [fromRest, toRest] = std::ranges::mismatch(from, to);
    // Without a shared first part no number of "../" steps would lead from one to the other.
    if (fromRest == from.begin()) return std::string(relativePath);

    // From "a/b/c" to "a/d/e.txt" only "a" is shared; "b" and "c" make two levels, which gives
    // "../../d/e.txt". Empty names, as after a closing slash, are no level to climb.
    const auto levels = std::count_if(fromRest, from.end(), [](const std::string& name) { return !name.empty(); });
    return Text::Repeat("../", static_cast<int>(levels)) + Text::Join("/", std::span(toRest, to.end()));
}

void FileUtils::SplitPath(std::string_view path, std::string& directory, std::string& file, std::string& extension) {
    const std::string name(path.substr(NameStart(path)));
    // Without a dot, rfind gives npos and the minimum becomes the name's length, which leaves the
    // extension empty. Only the last dot counts: "a.tar.gz" gives "a.tar" and ".gz".
    const std::size_t dot = std::min(name.rfind('.'), name.size());
    directory = StripFilename(path, true);
    file = name.substr(0, dot);
    extension = name.substr(dot);
}

void FileUtils::SplitPath(std::string_view path, std::string& directory, std::string& file, bool addExt) {
    std::string extension;
    SplitPath(path, directory, file, extension);
    if (addExt) file += extension;
}

std::string FileUtils::StripExtension(std::string_view path) {
    std::string directory;
    std::string file;
    SplitPath(path, directory, file);
    return directory + file;
}

std::string FileUtils::StripFilename(std::string_view path, bool normalizeSeparator) {
    const std::string_view folder = path.substr(0, NameStart(path));
    return normalizeSeparator ? Text::Replace(folder, "\\", "/") : std::string(folder);
}

void DirectoryUtilities::EnsureDirectory(std::string_view path, bool ignoreAfterSlash) {
    std::string folder = Text::TrimEnd(path, "/\\");
    // Equal sizes mean that no closing slash was trimmed, so the last part is a file's name:
    // "a/b.txt" makes "a", while "a/b/" makes "a/b". A bare "b.txt" leaves nothing to make.
    if (ignoreAfterSlash && folder.size() == path.size()) folder = FileUtils::StripFilename(path);
    if (!folder.empty()) fs::create_directories(folder);
}

void DirectoryUtilities::ClearDirectory(const fs::path& folder) {
    for (const fs::directory_entry& entry : Entries(folder)) fs::remove_all(entry);
}

void DirectoryUtilities::CopyDirectory(const fs::path& source, const fs::path& target) {
    const std::vector<fs::directory_entry> entries = Entries(source);
    for (const fs::directory_entry& entry : entries) {
        if (!entry.is_directory()) continue;
        fs::create_directories(target / entry.path().filename());
        CopyDirectory(entry, target / entry.path().filename());
    }
    // Files come second because create_directories above also makes the target itself, which
    // copy_file does not. A file that already exists there makes copy_file throw, and what was
    // copied before it stays.
    for (const fs::directory_entry& entry : entries) {
        if (!entry.is_directory()) fs::copy_file(entry, target / entry.path().filename());
    }
}

}  // namespace Zelk::ToolKit
