#include "engine/services/local/records.h"

#include <fmt/format.h>
#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/immortal.h"
#include "engine/base/text/date_time.h"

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

void Write(Handed& handed) {
    const fs::path file = FileOf(handed.profile, handed.name);
    handed.record.Set("time", handed.time.ToString("u"));
    std::string line = handed.record.ToString();
    if (line.size() > kLongestLine) {
        line = Json().Set("tooLong", line.size()).Set("time", handed.record["time"]).ToString();
    }
    line += '\n';

    std::error_code failure;
    const std::uintmax_t size = fs::file_size(file, failure);
    if (failure) {
        fs::create_directories(file.parent_path(), failure);
    } else if (size + line.size() > kMostBytes) {
        fs::rename(file, FileOf(handed.profile, handed.name, ".old"), failure);
    }
    if (!failure) std::ofstream(file, std::ios::app) << line;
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
        const std::scoped_lock lock(mutex_);
        handed_.push_back(std::move(handed));
        if (!started_) {
            started_ = true;
            std::thread([this] { Work(); }).detach();
            static const bool flushesAtExit = std::atexit([] { (void)TheAppender().Hold(); }) == 0;
            (void)flushesAtExit;
        }
        changed_.notify_all();
    }

    /// Waits until every record handed over so far is in its file, and holds the appender until the lock is let go.
    std::unique_lock<std::mutex> Hold() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return handed_.empty() && !writing_; });
        return lock;
    }

private:
    [[noreturn]] void Work() {
        for (;;) {
            Handed next;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return !handed_.empty(); });
                next = std::move(handed_.front());
                handed_.pop_front();
                writing_ = true;
            }
            try {
                Write(next);
            } catch (...) {
                // A record that cannot be written is lost, as when the disk is full; it is never logged, for every
                // log line is itself a record.
            }
            {
                const std::scoped_lock lock(mutex_);
                writing_ = false;
            }
            changed_.notify_all();
        }
    }

    void RestartInChild() {
        handed_.clear();
        writing_ = false;
        started_ = false;
        std::construct_at(&changed_);
        mutex_.unlock();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Handed> handed_;
    bool writing_ = false;
    bool started_ = false;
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
