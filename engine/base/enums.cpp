#include "engine/base/enums.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <mutex>

#include "engine/base/ascii.h"
#include "engine/base/immortal.h"
#include "engine/base/type_name.h"

namespace Engine {
namespace {

struct EnumTables {
    std::mutex mutex;
    std::deque<EnumInfo> all;
    std::vector<const EnumInfo*> registered;
};

EnumTables& Tables() {
    static Immortal<EnumTables> tables;
    return *tables;
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first == text.npos ? "" : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// Cuts the next template argument off a list as the compiler spells it.
std::string_view TakeArgument(std::string_view& list) {
    std::size_t end = 0;
    for (int depth = 0; end < list.size(); ++end) {
        if (depth == 0 && (list[end] == ',' || list[end] == '>')) break;
        if (list[end] == '<' || list[end] == '(') ++depth;
        if (list[end] == '>' || list[end] == ')') --depth;
    }
    const std::string_view argument = list.substr(0, end);
    list.remove_prefix(std::min(end + 1, list.size()));
    return TrimBlanks(argument);
}

}  // namespace

std::string EnumInfo::NameOf(std::int64_t value) const {
    const auto found = std::ranges::find(entries, value, &Entry::value);
    return found == entries.end() ? std::to_string(value) : found->name;
}

bool EnumInfo::IsDefined(std::int64_t value) const {
    return std::ranges::find(entries, value, &Entry::value) != entries.end();
}

std::optional<std::int64_t> EnumInfo::Parse(std::string_view text, bool ignoreCase) const {
    text = TrimBlanks(text);
    std::int64_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure == std::errc() && end == text.data() + text.size()) return value;

    for (value = 0;;) {
        const std::size_t comma = text.find(',');
        const std::string_view part = TrimBlanks(text.substr(0, comma));
        const auto found = std::ranges::find_if(
            entries, [&](const Entry& entry) { return Ascii::Equal(entry.name, part, ignoreCase); });
        if (found == entries.end()) return std::nullopt;
        value |= found->value;
        if (comma == text.npos) return value;
        text.remove_prefix(comma + 1);
    }
}

void RegisterEnum(const EnumInfo& info) {
    if (std::ranges::count(Tables().registered, &info) == 0) Tables().registered.push_back(&info);
}

const EnumInfo* FindEnum(std::string_view name) {
    for (const EnumInfo* info : Tables().registered) {
        if (Ascii::IsDottedTail(info->fullName, name)) return info;
    }
    return nullptr;
}

void Detail::AddEnumEntries(EnumInfo& info, std::string_view spelled, std::span<const std::int64_t> values) {
    spelled.remove_prefix(spelled.find('<') + 1);
    for (const std::int64_t value : values) {
        // A value without a name is spelled as a cast or a bare number.
        const std::string_view argument = TakeArgument(spelled);
        const std::string_view name = argument.substr(argument.find_last_of(":)") + 1);
        const bool named = !name.empty() && name[0] != '-' && (name[0] < '0' || name[0] > '9');
        if (!named || info.IsDefined(value)) continue;
        info.entries.insert(std::ranges::upper_bound(info.entries, value, {}, &EnumInfo::Entry::value),
                            {std::string(name), value});
    }
}

EnumInfo& Detail::NewEnumInfo(const std::type_info& type) {
    const std::scoped_lock lock(Tables().mutex);
    return Tables().all.emplace_back(EnumInfo{UnqualifiedName(type), QualifiedName(type)});
}

}  // namespace Engine
