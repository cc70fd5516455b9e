/*
 * Keeps packed bundles on disk, one folder for each name and one file for each hash, with no index
 * beside them: questions are answered from the folders themselves. A file's modification time
 * records its last use; Locate renews it, and Read goes through Locate. Store and
 * SetExpirationDelay sweep out files whose time is too old.
 */
#include "engine/assets/bundle_cache.h"

#include <algorithm>
#include <chrono>

#include "engine/base/text/encodings.h"

namespace Engine::BundleCache {
namespace {

namespace fs = std::filesystem;

constexpr int kDefaultExpirationDelay = 150 * 24 * 60 * 60;

constinit int expirationDelay = kDefaultExpirationDelay;

/// One harmless file name: never empty, "." or "..".
std::string FolderName(std::string_view nameOrUrl) {
    const bool isUrl = nameOrUrl.find("://") != nameOrUrl.npos;
    // Cut before the last slash is sought, since a query may hold slashes: `/voices.zip?from=a/b`
    // gives `voices.zip`.
    if (isUrl) nameOrUrl = nameOrUrl.substr(0, nameOrUrl.find_first_of("?#"));
    const std::string_view segment = nameOrUrl.substr(nameOrUrl.rfind('/') + 1);
    const std::string name = Url::Escape(isUrl ? Url::Unescape(segment) : std::string(segment));
    // An empty name becomes `%`, and `..` becomes `%..`. ClearAllCachedVersions deletes the path
    // built from this, so an unprefixed empty name would take the whole cache.
    return name.empty() || name.starts_with('.') ? "%" + name : name;
}

fs::path FileOf(std::string_view nameOrUrl, const Hash128& hash) {
    return Folder() / FolderName(nameOrUrl) / hash.ToString();
}

std::vector<fs::path> Entries(const fs::path& folder) {
    std::error_code ignored;
    std::vector<fs::path> entries(fs::directory_iterator(folder, ignored), fs::directory_iterator());
    std::ranges::sort(entries);
    return entries;
}

bool DeleteVersion(const fs::path& file) {
    const bool deleted = Files::Delete(file);
    std::error_code stillHoldsVersions;
    // Removes the folder only if that was its last version; otherwise this fails and the error is
    // dropped.
    fs::remove(file.parent_path(), stillHoldsVersions);
    return deleted;
}

void DeleteExpired() {
    const auto oldest = fs::file_time_type::clock::now() - std::chrono::seconds(expirationDelay);
    for (const fs::path& folder : Entries(Folder())) {
        for (const fs::path& file : Entries(folder)) {
            std::error_code ignored;
            // A time that cannot be read comes back as the earliest one, so such a file goes too.
            if (fs::last_write_time(file, ignored) < oldest) DeleteVersion(file);
        }
    }
}

}  // namespace

fs::path Folder() { return Files::ProfileFolder() / "bundle-cache"; }

bool IsVersionCached(std::string_view nameOrUrl, const Hash128& hash) { return Files::Exists(FileOf(nameOrUrl, hash)); }

std::vector<Hash128> GetCachedVersions(std::string_view nameOrUrl) {
    const std::string name = FolderName(nameOrUrl);
    std::vector<Hash128> versions;
    for (const fs::path& folder : Entries(Folder())) {
        if (folder.filename() != name && folder.stem() != name) continue;
        for (const fs::path& file : Entries(folder)) {
            const Hash128 hash = Hash128::Parse(file.filename().string());
            // Only a name that prints back unchanged is a version; stray files are passed over.
            if (file.filename() == hash.ToString()) versions.push_back(hash);
        }
    }
    return versions;
}

std::optional<Bytes> Read(std::string_view nameOrUrl, const Hash128& hash) {
    const std::optional<fs::path> file = Locate(nameOrUrl, hash);
    return file ? Files::ReadBytes(*file) : std::nullopt;
}

std::optional<fs::path> Locate(std::string_view nameOrUrl, const Hash128& hash) {
    fs::path file = FileOf(nameOrUrl, hash);
    std::error_code ignored;
    // Touching a missing file fails without creating it, so the check below still decides.
    fs::last_write_time(file, fs::file_time_type::clock::now(), ignored);
    if (!Files::Exists(file)) return std::nullopt;
    return file;
}

bool Store(std::string_view nameOrUrl, const Hash128& hash, std::span<const std::uint8_t> bytes) {
    // Sweeping first spares the new file even when the delay is 0.
    DeleteExpired();
    return Files::Save(FileOf(nameOrUrl, hash), bytes);
}

bool ClearCachedVersion(std::string_view nameOrUrl, const Hash128& hash) {
    return DeleteVersion(FileOf(nameOrUrl, hash));
}
bool ClearAllCachedVersions(std::string_view nameOrUrl) { return Files::Delete(Folder() / FolderName(nameOrUrl)); }
bool Clear() { return Files::Delete(Folder()); }

int ExpirationDelay() { return expirationDelay; }

void SetExpirationDelay(int seconds) {
    // A negative delay would put the limit in the future and expire files just used.
    expirationDelay = std::max(seconds, 0);
    DeleteExpired();
}

}  // namespace Engine::BundleCache
