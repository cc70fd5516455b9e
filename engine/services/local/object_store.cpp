/*
 * Serves web requests for one remote container out of a local folder. LocalSource and
 * AnswerLocally both pass the address through PathIn, which gives a path only if a folder is set
 * and the address lies under the container's root. AnswerLocally then checks that path and lets
 * Serve turn GET, PUT and DELETE into file operations and HTTP statuses. Nothing is kept between
 * calls, as the settings are looked up anew each time.
 */
#include "engine/services/object_store.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/text/encodings.h"
#include "engine/services/local/settings.h"

namespace Engine::Services {
namespace {

namespace fs = std::filesystem;

bool StaysInside(const std::string& path) {
    const fs::path parts = path;
    // Joining an absolute path would replace the folder instead of extending it, and a NUL would
    // cut the name short in system calls. Only a whole part counts as "..", so "a/../b" fails
    // while "a..b" passes.
    return !path.empty() && path.find('\0') == path.npos && parts.is_relative() &&
           std::ranges::none_of(parts, [](const fs::path& part) { return part == ".."; });
}

StoreAnswer Serve(std::string_view method, const fs::path& file, std::span<const std::uint8_t> body,
                  std::uint64_t mostBytes) {
    if (method == "GET") {
        std::error_code error;
        // On failure file_size gives the largest value, so the error is checked before the size;
        // an absent file then goes on to the read and its 404.
        if (const std::uintmax_t size = fs::file_size(file, error); !error && size > mostBytes) {
            return {.refusal = fmt::format("it is {} bytes long, longer than the {} bytes it may be", size, mostBytes)};
        }
        std::optional<Bytes> content = Files::ReadBytes(file);
        // Checked again because the file may have grown since, or its size may not have been
        // available.
        if (content && content->size() > mostBytes) {
            return {.refusal = fmt::format("it is longer than the {} bytes it may be", mostBytes)};
        }
        return content ? StoreAnswer{200, std::move(*content)} : StoreAnswer{404};
    }
    if (method == "PUT") return {Files::Save(file, body) ? 201 : 500};
    std::error_code ignored;
    // A folder is not a regular file, so it gets 404, as does a file that cannot be deleted.
    if (method == "DELETE") return {fs::is_regular_file(file, ignored) && Files::Delete(file) ? 204 : 404};
    return {405};
}

class LocalObjectStore final : public IObjectStore {
public:
    std::string BaseUrl() const override {
        return Settings().baseUrl.ends_with('/') ? Settings().baseUrl : Settings().baseUrl + "/";
    }
    std::string Account() const override { return Settings().account; }
    std::string Container() const override { return Settings().container; }

    std::optional<std::string> LocalSource(std::string_view url) const override {
        const std::optional<std::string> path = PathIn(url);
        if (!path) return std::nullopt;
        return (Files::ProfileFolder() / Settings().folder / *path).string();
    }

    StoreAnswer AnswerLocally(std::string_view method, std::string_view url, std::span<const std::uint8_t> body,
                              std::uint64_t mostBytes) override {
        const std::optional<std::string> path = PathIn(url);
        if (!path || !StaysInside(*path)) return {400};
        return Serve(method, Files::ProfileFolder() / Settings().folder / *path, body, mostBytes);
    }

private:
    /// The path in the folder that the address names, if the folder serves it.
    std::optional<std::string> PathIn(std::string_view url) const {
        const std::string root = fmt::format("{}AUTH_{}/{}/", BaseUrl(), Account(), Container());
        if (Settings().folder.empty() || !url.starts_with(root)) return std::nullopt;
        url.remove_prefix(root.size());
        // The query is cut off before unescaping, so that an escaped question mark stays part of
        // the name.
        return Url::Unescape(url.substr(0, url.find('?')));
    }

    static const LocalSettings::StoreSettings& Settings() { return LocalSettings::Current().objectStore; }
};

}  // namespace

IObjectStore& ObjectStore() { return Detail::Current<IObjectStore, LocalObjectStore>(); }

}  // namespace Engine::Services
