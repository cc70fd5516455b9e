/*
 * Turns the texts of a remote configuration into typed values. The views of a single value parse
 * its text and throw `FormatError` when it does not fit. The typed getters look the key up, run
 * one of those views and answer with the caller's default both when the key is absent and when the
 * view throws. `GetString` has no view to run, so it falls back only for an absent key.
 */
#include "engine/services/remote_values.h"

#include <fmt/format.h>

#include "engine/base/error.h"
#include "engine/base/text/strings.h"

namespace Engine::Services {
namespace {

/// The message leaves the text out, since it may be a token.
[[noreturn]] void ThrowMismatch(std::string_view kind) {
    throw FormatError(fmt::format("The remote value is not {}", kind));
}

template <class Number>
Number Require(std::optional<Number> number, std::string_view kind) {
    if (!number) ThrowMismatch(kind);
    return *number;
}

// `T` follows the default value, so `GetFloat` narrows the double of `AsDouble` to a float. The
// view is called only when `value` is not null, and errors other than `FormatError` pass through.
template <class T, class View>
T ViewOr(const RemoteValue* value, View view, T defaultValue) {
    try {
        return value ? static_cast<T>((value->*view)()) : defaultValue;
    } catch (const FormatError&) {
        return defaultValue;
    }
}

}  // namespace

bool RemoteValue::AsBool() const {
    const std::string word = Text::ToLower(text);
    // The text has been lowered, so "TRUE" and "Yes" match too.
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"}) {
        if (word == yes) return true;
    }
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""}) {
        if (word == no) return false;
    }
    // A word of neither list, such as "maybe", ends here; through `GetBool` it gives the default.
    ThrowMismatch("a truth value");
}

std::int64_t RemoteValue::AsLong() const { return Require(Text::ParseInt64(text), "a whole number"); }
double RemoteValue::AsDouble() const { return Require(Text::ParseDouble(text), "a number"); }

std::vector<std::string> RemoteValues::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values) keys.push_back(key);
    return keys;
}

const RemoteValue* RemoteValues::Find(std::string_view key) const {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

std::string RemoteValues::GetString(std::string_view key, std::string_view defaultValue) const {
    const RemoteValue* value = Find(key);
    return value ? value->text : std::string(defaultValue);
}

int RemoteValues::GetInt(std::string_view key, int defaultValue) const {
    return ViewOr(Find(key), &RemoteValue::AsLong, defaultValue);
}

float RemoteValues::GetFloat(std::string_view key, float defaultValue) const {
    return ViewOr(Find(key), &RemoteValue::AsDouble, defaultValue);
}

bool RemoteValues::GetBool(std::string_view key, bool defaultValue) const {
    return ViewOr(Find(key), &RemoteValue::AsBool, defaultValue);
}

}  // namespace Engine::Services
