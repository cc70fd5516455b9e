#include "engine/base/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/text/strings.h"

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

std::optional<Bytes> ReadPartOf(const fs::path& file, std::uint64_t at, std::size_t size) {
    const Descriptor descriptor(file, O_RDONLY);
    struct stat status{};
    if (*descriptor < 0 || ::fstat(*descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const auto length = static_cast<std::uint64_t>(status.st_size);
    Bytes content(static_cast<std::size_t>(std::min<std::uint64_t>(size, length - std::min(at, length))), 0);
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t count =
            ::pread(*descriptor, content.data() + done, content.size() - done, static_cast<off_t>(at + done));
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

/// Writes the file, or says why it could not.
std::optional<std::string> Write(const fs::path& file, std::string_view text) {
    // Whatever keeps the folder from being made is the reason to give, not the open that would fail after it.
    if (std::error_code failure;
        !file.parent_path().empty() && !fs::create_directories(file.parent_path(), failure) && failure) {
        return fmt::format("Could not save {}: the folder {} cannot be made ({})", file.string(),
                           file.parent_path().string(), failure.message());
    }
    std::error_code ignored;
    const fs::path temporary = fs::path(file) += ".tmp";
    if (WriteAndSync(temporary, text) && ::rename(temporary.c_str(), file.c_str()) == 0) return std::nullopt;

    std::string failure = fmt::format("Could not save {}: {}", file.string(), std::strerror(errno));
    fs::remove(temporary, ignored);
    return failure;
}

/// One thread that writes the saves handed over, file after file in the order that they came, one save of a file at a
/// time. A file that is being written, by it or by a caller's own `Save`, is never written twice at once.
class Writer {
public:
    Writer() {
        // A fork waits for the saves handed over, so that the child finds the files written and no two processes
        // write one file. The child has no writer thread, and starts its own if it needs one.
        ::pthread_atfork(
            [] {
                TheWriter().Wait();
                TheWriter().mutex_.lock();
            },
            [] { TheWriter().mutex_.unlock(); }, [] { TheWriter().RestartInChild(); });
    }

    static Writer& TheWriter() {
        static Immortal<Writer> writer;
        return *writer;
    }

    void Hand(const fs::path& file, std::shared_ptr<const std::string> content, std::function<void(bool)> done) {
        std::unique_lock lock(mutex_);
        // The saves of a file in one step are one save, of what it was given last.
        if (gathered_.contains(file)) {
            Waiting& waiting = waiting_.at(file);
            waiting.content = std::move(content);
            if (done && waiting.done) {
                waiting.done = [before = std::move(waiting.done), after = std::move(done)](bool saved) {
                    before(saved);
                    after(saved);
                };
            } else if (done) {
                waiting.done = std::move(done);
            }
            return;
        }
        // No file is ever more than one save behind what it was given, so that a kill loses no more than the save
        // under way, as when each save is made in turn: a newer save of a file waits until the one before has ended.
        // It waits only for a file saved again within the time of writing it.
        changed_.wait(lock, [&] { return !waiting_.contains(file) && !writing_.contains(file); });
        waiting_.emplace(file, Waiting{std::move(content), std::move(done)});
        order_.push_back(file);
        if (gathering_) gathered_.insert(file);
        Count();
        StartLocked();
        changed_.notify_all();
    }

    void Gather() {
        const std::scoped_lock lock(mutex_);
        gathering_ = true;
    }

    void HandOver() {
        const std::scoped_lock lock(mutex_);
        HandOverLocked();
    }

    void Start() {
        const std::scoped_lock lock(mutex_);
        StartLocked();
    }

    /// Saves on the caller's thread, after the file's save under way, and instead of the one still waiting.
    bool Save(const fs::path& file, std::string_view text) {
        {
            std::unique_lock lock(mutex_);
            if (waiting_.erase(file) > 0) std::erase(order_, file);
            gathered_.erase(file);
            changed_.wait(lock, [&] { return !writing_.contains(file); });
            writing_.insert(file);
            Count();
        }
        const std::optional<std::string> failure = Write(file, text);
        Finish(file);
        if (failure) Log::Error(*failure);
        return !failure;
    }

    /// Waits until the file has no save waiting or under way. Costs a load of an atomic when nothing is saved.
    void Await(const fs::path& file) {
        if (unfinished_ == 0) return;
        std::unique_lock lock(mutex_);
        HandOverLocked();
        changed_.wait(lock, [&] { return !waiting_.contains(file) && !writing_.contains(file); });
    }

    /// The newest content handed over for the file and not yet written, or else none once the disk has what was
    /// saved, so that a read never waits for the writer thread. A caller's own `Save` of it is awaited.
    std::shared_ptr<const std::string> Unwritten(const fs::path& file) {
        if (unfinished_ == 0) return nullptr;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (const auto found = waiting_.find(file); found != waiting_.end()) return found->second.content;
            if (const auto found = inWriting_.find(file); found != inWriting_.end()) return found->second;
            if (!writing_.contains(file)) return nullptr;
            changed_.wait(lock);
        }
    }

    void Flush() {
        Wait();
        Deliver();
    }

    /// Logs the failures of the saves that have ended and gives their callers the results, on this thread.
    void Deliver() {
        if (undelivered_ == 0) return;
        std::vector<Ended> ended;
        {
            const std::scoped_lock lock(mutex_);
            std::swap(ended, ended_);
            undelivered_ = 0;
        }
        for (Ended& each : ended) {
            if (each.failure) Log::Error(*each.failure);
            if (each.done) Guard("a save's completion", [&] { each.done(!each.failure); });
        }
    }

    /// Waits until the writer thread has nothing to write.
    void Wait() {
        if (unfinished_ == 0) return;
        std::unique_lock lock(mutex_);
        HandOverLocked();
        changed_.wait(lock, [&] { return waiting_.empty() && writing_.empty(); });
    }

private:
    struct Waiting {
        std::shared_ptr<const std::string> content;
        std::function<void(bool)> done;
    };

    /// A save that the writer thread has made, whose result its caller has yet to have.
    struct Ended {
        std::function<void(bool)> done;
        std::optional<std::string> failure;
    };

    [[noreturn]] void Work() {
        for (;;) {
            fs::path file;
            Waiting next;
            {
                std::unique_lock lock(mutex_);
                auto found = order_.end();
                changed_.wait(lock, [&] {
                    found = std::ranges::find_if(order_, [&](const fs::path& each) {
                        return !writing_.contains(each) && !gathered_.contains(each);
                    });
                    return found != order_.end();
                });
                file = std::move(*found);
                order_.erase(found);
                const auto entry = waiting_.find(file);
                next = std::move(entry->second);
                waiting_.erase(entry);
                writing_.insert(file);
                inWriting_.emplace(file, next.content);
            }
            std::optional<std::string> failure = Write(file, *next.content);
            // What was written goes before the save is said to have ended, so that once a flush returns the writer
            // holds nothing of it.
            next.content.reset();
            // The log and the callers belong to the thread that steps the frames: they have the result from there.
            {
                const std::scoped_lock lock(mutex_);
                if (failure || next.done) ended_.push_back({std::move(next.done), std::move(failure)});
                undelivered_ = static_cast<int>(ended_.size());
            }
            Finish(file);
        }
    }

    void Finish(const fs::path& file) {
        const std::scoped_lock lock(mutex_);
        writing_.erase(file);
        inWriting_.erase(file);
        Count();
        changed_.notify_all();
    }

    void Count() { unfinished_ = static_cast<int>(waiting_.size() + writing_.size()); }

    void HandOverLocked() {
        gathering_ = false;
        if (gathered_.empty()) return;
        gathered_.clear();
        changed_.notify_all();
    }

    void StartLocked() {
        if (started_) return;
        started_ = true;
        std::thread([this] { Work(); }).detach();
        static const bool flushesAtExit = std::atexit([] { TheWriter().Flush(); }) == 0;
        (void)flushesAtExit;
    }

    void RestartInChild() {
        waiting_.clear();
        order_.clear();
        writing_.clear();
        inWriting_.clear();
        gathered_.clear();
        gathering_ = false;
        ended_.clear();
        undelivered_ = 0;
        started_ = false;
        Count();
        std::construct_at(&changed_);
        mutex_.unlock();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<fs::path, Waiting> waiting_;
    std::deque<fs::path> order_;
    std::set<fs::path> writing_;
    /// What the writer thread is writing now.
    std::map<fs::path, std::shared_ptr<const std::string>> inWriting_;
    /// Saves of this step, which the writer thread leaves until the step has ended.
    std::set<fs::path> gathered_;
    bool gathering_ = false;
    std::vector<Ended> ended_;
    std::atomic<int> unfinished_ = 0;
    std::atomic<int> undelivered_ = 0;
    bool started_ = false;
};

}  // namespace

const fs::path& DataFolder() { return Data(); }
void SetDataFolder(fs::path folder) { Data() = std::move(folder); }
const fs::path& ProfileFolder() { return Profile(); }
void SetProfileFolder(fs::path folder) { Profile() = std::move(folder); }

fs::path ProfileCacheFolder() { return ProfileFolder() / "cache"; }

fs::path UserCacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return cache;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".cache";
}

bool Exists(const fs::path& file) {
    if (Writer::TheWriter().Unwritten(file)) return true;
    std::error_code ignored;
    return fs::exists(file, ignored);
}

std::optional<Bytes> ReadBytes(const fs::path& file) {
    if (const auto unwritten = Writer::TheWriter().Unwritten(file)) return ToBytes(*unwritten);
    return ReadWhole<Bytes>(file);
}
std::optional<Bytes> ReadPart(const fs::path& file, std::uint64_t at, std::size_t size) {
    if (const auto unwritten = Writer::TheWriter().Unwritten(file)) {
        const std::string_view whole = *unwritten;
        return ToBytes(whole.substr(std::min<std::uint64_t>(at, whole.size()), size));
    }
    return ReadPartOf(file, at, size);
}
std::optional<std::string> ReadText(const fs::path& file) {
    if (const auto unwritten = Writer::TheWriter().Unwritten(file)) return *unwritten;
    return ReadWhole<std::string>(file);
}

std::string ReadDataFile(std::string_view relativePath) {
    return ReadText(DataFolder() / "files" / fs::path(relativePath).relative_path()).value_or("");
}

bool Save(const fs::path& file, std::string_view text) { return Writer::TheWriter().Save(file, text); }

bool Save(const fs::path& file, std::span<const std::uint8_t> bytes) { return Save(file, AsText(bytes)); }

void SaveInBackground(const fs::path& file, std::string content, std::function<void(bool)> done) {
    SaveInBackground(file, std::make_shared<const std::string>(std::move(content)), std::move(done));
}

void SaveInBackground(const fs::path& file, std::shared_ptr<const std::string> content,
                      std::function<void(bool)> done) {
    Writer::TheWriter().Hand(file, std::move(content), std::move(done));
}

void StartWriter() { Writer::TheWriter().Start(); }

void Flush() { Writer::TheWriter().Flush(); }

void DeliverSaves() { Writer::TheWriter().Deliver(); }

void GatherSaves() { Writer::TheWriter().Gather(); }

void HandOverSaves() { Writer::TheWriter().HandOver(); }

namespace {

/// A reason that quotes the damaged file's bytes, as a parser's does, with those that are no text written as \xNN: a
/// byte of noise went to the log as it was.
std::string Printable(std::string_view reason) {
    std::string printable;
    while (!reason.empty()) {
        const std::string_view rest = reason;
        const char32_t character = Text::TakeCharacter(reason);
        const std::string_view taken = rest.substr(0, rest.size() - reason.size());
        const bool noise = (character == U'\uFFFD' && taken != "\uFFFD") || Text::IsControl(character);
        if (!noise) {
            printable += taken;
            continue;
        }
        for (const char byte : taken) printable += fmt::format("\\x{:02x}", static_cast<unsigned char>(byte));
    }
    return printable;
}

}  // namespace

void SetAside(const fs::path& file, std::string_view reason) {
    Writer::TheWriter().Await(file);
    // An earlier copy may hold what the child had before the file went wrong again, so it is not replaced: the copies
    // are NAME.damaged, NAME.damaged.2 and so on, and once there are so many the newest replaces the last of them.
    fs::path aside = fs::path(file) += ".damaged";
    for (int copy = 2; copy <= kMostDamagedCopies; ++copy) {
        std::error_code unknown;
        if (!fs::exists(fs::symlink_status(aside, unknown))) break;
        aside = fs::path(file) += ".damaged." + std::to_string(copy);
    }
    std::error_code failure;
    fs::rename(file, aside, failure);
    Log::Warning(fmt::format("{} is damaged ({}); {}", file.string(), Printable(reason),
                             failure ? "ignoring it" : "kept as " + aside.filename().string()));
}

int RemoveLeftovers() {
    Flush();
    std::error_code failure;
    int removed = 0;
    const fs::path& folder = ProfileFolder();
    if (!fs::is_directory(folder, failure)) return 0;
    // The driver's cache holds hundreds of folders: where they are not in memory, walking them read each from the
    // disk before the first scene's files were asked for.
    const fs::path cache = ProfileCacheFolder();
    // Only regular files, never through a link: the profile may link elsewhere, and what lies there is not ours.
    for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, failure), end;
         !failure && entry != end; entry.increment(failure)) {
        std::error_code ignored;
        if (entry.depth() == 0 && entry->path() == cache) {
            entry.disable_recursion_pending();
            continue;
        }
        if (entry->path().extension() != ".tmp" || entry->is_symlink(ignored) || !entry->is_regular_file(ignored)) {
            continue;
        }
        if (fs::remove(entry->path(), ignored)) {
            ++removed;
            Log::Info(fmt::format("Removed {}, left by a save that did not end", entry->path().string()));
        }
    }
    return removed;
}

bool Delete(const fs::path& path) {
    // A save still to be written into a removed folder would bring it back.
    Flush();
    std::error_code failure;
    return fs::remove_all(path, failure) > 0 && !failure;
}

}  // namespace Engine::Files
