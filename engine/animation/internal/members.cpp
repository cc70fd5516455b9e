/*
 * Reads and checks the members of a JSON object for readers such as that of the controller. The
 * readers for single members, lists and maps all go through With, which skips an absent member and
 * runs the callback within the member's name, so that nested calls build up the path to an error.
 */
#include "engine/animation/internal/members.h"

namespace Engine {

Members::Members(const Json& json, ReadContext& context) : json_(json), context_(context) {
    if (!json.IsObject() && !json.IsNull()) context.Fail(fmt::format("expected members, found {}", json.KindName()));
}

Members::Members(const Json& json, ReadContext& context, std::initializer_list<std::string_view> known)
    : Members(json, context) {
    // Null passes as an object without members, so there are no names to check.
    if (json.IsNull()) return;
    for (const auto& [name, value] : json.Members()) {
        if (std::ranges::count(known, name) == 0) context.Fail(fmt::format("there is no member \"{}\"", name));
    }
}

void Members::With(std::string_view name, FunctionRef<void(const Json&)> read) const {
    if (const Json* member = json_.Find(name)) context_.Within(name, [&] { read(*member); });
}

void Members::EachItem(std::string_view name, FunctionRef<void(const Json&)> read) const {
    With(name, [&](const Json& list) {
        if (list.IsNull()) return;
        if (!list.IsArray()) return read(list);
        for (std::size_t i = 0; i < list.Size(); ++i) context_.Within(i, [&] { read(list[i]); });
    });
}

void Members::EachEntry(std::string_view name, FunctionRef<void(const std::string&, const Json&)> read) const {
    With(name, [&](const Json& map) {
        if (map.IsNull()) return;
        for (const auto& [key, value] : map.Members()) context_.Within(key, [&] { read(key, value); });
    });
}

void Members::Require(std::string_view name) const {
    if (!json_.Find(name)) context_.Fail(fmt::format("\"{}\" is missing", name));
}

float Members::NumberOf(const Json& json) {
    const float number = json.AsFloat();
    // A number may be finite in the JSON and still overflow a float, as 1e39 does.
    if (!std::isfinite(number)) throw FormatError("the number is too large");
    return number;
}

double Members::AmountOf(const Json& json) {
    if (NumberOf(json) < 0) throw FormatError("the number must not be negative");
    // Checked as a float but returned with the full precision of a double.
    return json.AsDouble();
}

}  // namespace Engine
