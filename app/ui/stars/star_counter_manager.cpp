#include "app/ui/stars/star_counter_manager.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/nrbf/nrbf.h"

namespace Zelk::Quorvane::StarCounterManager {
namespace {

constexpr std::string_view kFileName = "CollectedStars.sav";
constexpr std::string_view kNamespace = "Zelk.Quorvane.Games.MapMain.Scripts.StarCounter";
constexpr std::string_view kRecord = "CollectedStars";
constexpr std::string_view kMember = "StarsCount";

std::filesystem::path StarsFile() { return Files::ProfileFolder() / kFileName; }

/// Files name the record in full or, from before it had a namespace, by the bare class name.
bool IsStarsRecord(const Nrbf::Value& root) {
    if (!root.IsRecord()) return false;
    const std::string& name = root.Type().name;
    return name == kRecord || name == std::string(kNamespace) + "." + std::string(kRecord);
}

}  // namespace

bool StarCollectionExist() { return Files::Exists(StarsFile()); }

int GetStarsCount() {
    const std::filesystem::path file = StarsFile();
    const std::optional<std::string> bytes = Files::ReadText(file);
    if (!bytes) return 0;
    try {
        const Nrbf::Value root = Nrbf::Read(*bytes);
        const Nrbf::Value* count = IsStarsRecord(root) ? root.Find(kMember) : nullptr;
        if (count && count->IsPrimitive()) return count->AsInt32();
        Files::SetAside(file, "it holds no count of stars");
    } catch (const Error& error) {
        Files::SetAside(file, error.what());
    }
    return 0;
}

void AddStars(int starsCount) {
    // A count kept for years, or a damaged one, must not wrap round to a negative number: it stops at the ends.
    const std::int64_t sum = std::int64_t{GetStarsCount()} + starsCount;
    const int total = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    const Nrbf::TypeName type{std::string(kNamespace) + "." + std::string(kRecord), Nrbf::LibraryName("Quorvane")};
    const std::string bytes = Nrbf::Write(Nrbf::Value::Record(type, {{std::string(kMember), total}}));
    Files::SaveInBackground(StarsFile(), bytes, [folder = Files::ProfileFolder().string()](bool saved) {
        if (saved) Log::Info("The stars are saved in " + folder);
    });
}

}  // namespace Zelk::Quorvane::StarCounterManager
