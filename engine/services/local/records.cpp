#include "engine/services/local/records.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/text/date_time.h"
#include "engine/services/completions.h"

namespace Engine::Services::Records {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestLine = kMostBytes / 8;

fs::path FileOf(const fs::path& profile, std::string_view name, std::string_view age = {}) {
    return profile / "records" / fmt::format("{}{}.jsonl", name, age);
}

/// A record as it was handed over: its profile and its time are those of the moment it was made.
struct Handed {
    fs::path profile;
    std::string name;
    Json record;
    DateTime time;
};

/// Appends the line to the file, or says why it could not.
std::optional<std::string> AppendLine(const fs::path& file, std::string_view line) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return std::strerror(errno);
    struct stat before{};
    const bool sized = ::fstat(descriptor, &before) == 0;
    std::optional<std::string> failure;
    while (!line.empty()) {
        const ssize_t count = ::write(descriptor, line.data(), line.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            failure = std::strerror(errno);
            break;
        }
        line.remove_prefix(static_cast<std::size_t>(count));
    }
    // A record written in part would join the next one into a line that reads as neither.
    if (failure && sized) static_cast<void>(::ftruncate(descriptor, before.st_size));
    ::close(descriptor);
    return failure;
}

/// Writes the record, or says why it could not.
std::optional<std::string> Write(Handed& handed, const fs::path& file) {
    handed.record.Set("time", handed.time.ToString("u"));
    std::string line = handed.record.ToString();
    if (line.size() > kLongestLine) {
        line = Json().Set("tooLong", line.size()).Set("time", handed.record["time"]).ToString();
    }
    line += '\n';

    std::error_code failure;
    const std::uintmax_t size = fs::file_size(file, failure);
    if (failure) {
        if (!fs::create_directories(file.parent_path(), failure) && failure) {
            return fmt::format("the folder {} cannot be made ({})", file.parent_path().string(), failure.message());
        }
    } else if (size + line.size() > kMostBytes) {
        fs::rename(file, FileOf(handed.profile, handed.name, ".old"), failure);
        if (failure) return fmt::format("it cannot be moved aside when full ({})", failure.message());
    }
    return AppendLine(file, line);
}

/// Says in the log, on the main thread, when a file of records cannot be written and when it can be again. It
/// cannot say so at once on the thread that writes: the line would itself be a record, to be written while the
/// appender waits for it.
void Tell(std::string message) {
    Completions::Post(Owner::RunLong(), [message = std::move(message)] { Log::Warning(message); });
}

/// One thread that appends the records handed over, in the order in which they came, so that no caller waits for the
/// disk: every log line and event is a record, and most come from the thread that steps the frames.
class Appender {
public:
    Appender() {
        // A fork waits for the records handed over, so that the child finds them written and no two processes append
        // to one file at once. The child has no appender thread, and starts its own if it needs one.
        ::pthread_atfork([] { TheAppender().Hold().release(); }, [] { TheAppender().mutex_.unlock(); },
                         [] { TheAppender().RestartInChild(); });
    }

    static Appender& TheAppender() {
        static Immortal<Appender> appender;
        return *appender;
    }

    void Hand(Handed handed) {
        bool idle = false;
        {
            const std::scoped_lock lock(mutex_);
            if (!started_ && Start()) {
                started_ = true;
                static const bool flushesAtExit = std::atexit([] { (void)TheAppender().Hold(); }) == 0;
                (void)flushesAtExit;
            }
            if (!started_) {
                // Without a thread of its own, the caller writes its record itself.
                WriteWhatever(handed);
                return;
            }
            handed_.push_back(std::move(handed));
            idle = idle_;
        }
        // The thread is woken only from its sleep: while it writes, it takes what came meanwhile before it sleeps.
        if (idle) handedOver_.notify_one();
    }

    /// Waits until every record handed over so far is in its file, and holds the appender until the lock is let go.
    std::unique_lock<std::mutex> Hold() {
        std::unique_lock lock(mutex_);
        written_.wait(lock, [&] { return handed_.empty() && !writing_; });
        return lock;
    }

private:
    /// A thread of the system's own, which keeps nothing of its own on the heap, so that a leak checker that cannot
    /// look into it as the process ends finds all that it holds in the appender.
    bool Start() {
        pthread_t thread{};
        if (::pthread_create(&thread, nullptr, &Appender::Run, this) != 0) return false;
        ::pthread_detach(thread);
        return true;
    }

    /// A record that cannot be written is lost, as when the disk is full. The log says so once for each file, when it
    /// fails after it was written or at the first record, and again when it is written once more, with how many were
    /// lost in between: every log line is itself a record, and would fail in turn.
    void WriteWhatever(Handed& handed) {
        const fs::path file = FileOf(handed.profile, handed.name);
        std::optional<std::string> failure;
        try {
            failure = Write(handed, file);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        const auto lost = lost_.find(file);
        if (failure && lost == lost_.end()) {
            lost_.emplace(file, 1);
            Tell(fmt::format("Could not write {}: {}; its records are lost until it can be written", file.string(),
                             *failure));
        } else if (failure) {
            ++lost->second;
        } else if (lost != lost_.end()) {
            Tell(fmt::format("Wrote {} again; {} records could not be written to it", file.string(), lost->second));
            lost_.erase(lost);
        }
    }

    static void* Run(void* self) { static_cast<Appender*>(self)->Work(); }

    [[noreturn]] void Work() {
        std::deque<Handed>& next = inWriting_;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                writing_ = false;
                if (handed_.empty()) {
                    written_.notify_all();
                    idle_ = true;
                    handedOver_.wait(lock, [&] { return !handed_.empty(); });
                    idle_ = false;
                }
                std::swap(next, handed_);
                writing_ = true;
            }
            for (Handed& handed : next) WriteWhatever(handed);
            next.clear();
        }
    }

    void RestartInChild() {
        handed_.clear();
        inWriting_.clear();
        writing_ = false;
        idle_ = false;
        started_ = false;
        std::construct_at(&handedOver_);
        std::construct_at(&written_);
        mutex_.unlock();
    }

    std::mutex mutex_;
    std::condition_variable handedOver_;
    std::condition_variable written_;
    std::deque<Handed> handed_;
    std::deque<Handed> inWriting_;
    bool writing_ = false;
    bool idle_ = false;
    bool started_ = false;
    /// The files that could not be written, with the records lost since; only the one that writes uses it.
    std::map<fs::path, int> lost_;
};

}  // namespace

void Append(std::string_view name, Json record) {
    Appender::TheAppender().Hand({Files::ProfileFolder(), std::string(name), std::move(record), DateTime::UtcNow()});
}

void Flush() { (void)Appender::TheAppender().Hold(); }

std::vector<Json> Read(std::string_view name) {
    const std::unique_lock held = Appender::TheAppender().Hold();
    std::vector<Json> records;
    for (const fs::path& file : {FileOf(Files::ProfileFolder(), name, ".old"), FileOf(Files::ProfileFolder(), name)}) {
        std::ifstream stream(file);
        for (std::string line; std::getline(stream, line);) {
            try {
                records.push_back(Json::Parse(line));
            } catch (const FormatError&) {
                // A crash may have cut the line short.
            }
        }
    }
    return records;
}

}  // namespace Engine::Services::Records
