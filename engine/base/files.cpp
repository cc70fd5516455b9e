#include "engine/base/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/immortal.h"
#include "engine/base/log.h"

namespace Engine::Files {
namespace {

namespace fs = std::filesystem;

class Descriptor {
public:
    Descriptor(const fs::path& file, int flags) : value_(::open(file.c_str(), flags | O_CLOEXEC, 0644)) {}
    ~Descriptor() {
        if (value_ >= 0) ::close(value_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int operator*() const { return value_; }

private:
    int value_;
};

fs::path FindDataFolder() {
    std::error_code ignored;
    const fs::path prefix = fs::read_symlink("/proc/self/exe", ignored).parent_path().parent_path();
    const fs::path installed = prefix / "share/quorvane";
    return Exists(installed) ? installed : prefix.parent_path() / "data";
}

fs::path FindProfileFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "quorvane";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share/quorvane";
}

fs::path& Data() {
    static Immortal<fs::path> folder(FindDataFolder());
    return *folder;
}

fs::path& Profile() {
    static Immortal<fs::path> folder(FindProfileFolder());
    return *folder;
}

template <class Container>
std::optional<Container> ReadWhole(const fs::path& file) {
    const Descriptor descriptor(file, O_RDONLY);
    struct stat status{};
    if (*descriptor < 0 || ::fstat(*descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    Container content(static_cast<std::size_t>(status.st_size), 0);
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t count = ::read(*descriptor, content.data() + done, content.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return std::nullopt;
        done += static_cast<std::size_t>(count);
    }
    return content;
}

bool WriteAndSync(const fs::path& file, std::string_view content) {
    const Descriptor descriptor(file, O_WRONLY | O_CREAT | O_TRUNC);
    if (*descriptor < 0) return false;
    while (!content.empty()) {
        const ssize_t count = ::write(*descriptor, content.data(), content.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        content.remove_prefix(static_cast<std::size_t>(count));
    }
    return ::fdatasync(*descriptor) == 0;
}

}  // namespace

const fs::path& DataFolder() { return Data(); }
void SetDataFolder(fs::path folder) { Data() = std::move(folder); }
const fs::path& ProfileFolder() { return Profile(); }
void SetProfileFolder(fs::path folder) { Profile() = std::move(folder); }

bool Exists(const fs::path& file) {
    std::error_code ignored;
    return fs::exists(file, ignored);
}

std::optional<Bytes> ReadBytes(const fs::path& file) { return ReadWhole<Bytes>(file); }
std::optional<std::string> ReadText(const fs::path& file) { return ReadWhole<std::string>(file); }

std::string ReadDataFile(std::string_view relativePath) {
    return ReadText(DataFolder() / "files" / fs::path(relativePath).relative_path()).value_or("");
}

bool Save(const fs::path& file, std::string_view text) {
    // Whatever keeps the folder from being made is the reason to give, not the open that would fail after it.
    if (std::error_code failure;
        !file.parent_path().empty() && !fs::create_directories(file.parent_path(), failure) && failure) {
        Log::Error(fmt::format("Could not save {}: the folder {} cannot be made ({})", file.string(),
                               file.parent_path().string(), failure.message()));
        return false;
    }
    std::error_code ignored;
    const fs::path temporary = fs::path(file) += ".tmp";
    if (WriteAndSync(temporary, text) && ::rename(temporary.c_str(), file.c_str()) == 0) return true;

    Log::Error(fmt::format("Could not save {}: {}", file.string(), std::strerror(errno)));
    fs::remove(temporary, ignored);
    return false;
}

bool Save(const fs::path& file, std::span<const std::uint8_t> bytes) { return Save(file, AsText(bytes)); }

void SetAside(const fs::path& file, std::string_view reason) {
    const fs::path aside = fs::path(file) += ".damaged";
    std::error_code failure;
    fs::rename(file, aside, failure);
    Log::Warning(fmt::format("{} is damaged ({}); {}", file.string(), reason,
                             failure ? "ignoring it" : "kept as " + aside.filename().string()));
}

bool Delete(const fs::path& path) {
    std::error_code failure;
    return fs::remove_all(path, failure) > 0 && !failure;
}

}  // namespace Engine::Files
