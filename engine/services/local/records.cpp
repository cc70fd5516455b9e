#include "engine/services/local/records.h"

#include <fmt/format.h>

#include <fstream>
#include <mutex>

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/immortal.h"
#include "engine/base/text/date_time.h"

namespace Engine::Services::Records {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestLine = kMostBytes / 8;

std::mutex& Lock() {
    static Immortal<std::mutex> mutex;
    return *mutex;
}

fs::path FileOf(std::string_view name, std::string_view age = {}) {
    return Files::ProfileFolder() / "records" / fmt::format("{}{}.jsonl", name, age);
}

}  // namespace

void Append(std::string_view name, Json record) {
    record.Set("time", DateTime::UtcNow().ToString("u"));
    std::string line = record.ToString();
    if (line.size() > kLongestLine) line = Json().Set("tooLong", line.size()).Set("time", record["time"]).ToString();
    line += '\n';

    const std::lock_guard lock(Lock());
    const fs::path file = FileOf(name);
    std::error_code failure;
    const std::uintmax_t size = fs::file_size(file, failure);
    if (failure) {
        fs::create_directories(file.parent_path(), failure);
    } else if (size + line.size() > kMostBytes) {
        fs::rename(file, FileOf(name, ".old"), failure);
    }
    if (!failure) std::ofstream(file, std::ios::app) << line;
}

std::vector<Json> Read(std::string_view name) {
    const std::lock_guard lock(Lock());
    std::vector<Json> records;
    for (const fs::path& file : {FileOf(name, ".old"), FileOf(name)}) {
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
