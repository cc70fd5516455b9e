#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/reflection.h"

namespace Engine {

/// JSON of plain records: fields in declared order, integer enums, no text as "", maps as parallel arrays. Names match
/// exactly, and a missing member keeps its value. Bad text throws `FormatError`.
namespace RecordJson {

template <class T>
std::string ToJson(const T& record, bool indented = false) {
    return WriteValue(record, {.recordStyle = true}).ToString(indented ? 4 : 0);
}

/// Empty text changes nothing.
template <class T>
void Overwrite(std::string_view text, T& record) {
    if (text.empty()) return;
    ReadContext context;
    ReadValue(record, Json::Parse(text), context);
}

/// Empty text gives none.
template <class T>
std::optional<T> FromJson(std::string_view text) {
    if (text.empty()) return std::nullopt;
    T record{};
    Overwrite(text, record);
    return record;
}

}  // namespace RecordJson

/// JSON of data files: names match whatever their case, maps are objects and keep their order, enums go by name or
/// number, and a missing member keeps its default. Bad text throws `FormatError`.
namespace DataJson {

template <class T>
std::string Serialize(const T& value, bool indented = false) {
    return WriteValue(value).ToString(indented ? 2 : 0);
}

/// Blank text and "null" give none. `source` names the text in errors.
template <class T>
std::optional<T> Deserialize(std::string_view text, std::string_view source = {}) {
    if (text.find_first_not_of(" \t\r\n") == text.npos) return std::nullopt;
    const Json json = Json::Parse(text, source);
    if (json.IsNull()) return std::nullopt;
    ReadContext context;
    context.source = source;
    context.ignoreCase = true;
    T value{};
    ReadValue(value, json, context);
    return value;
}

}  // namespace DataJson
}  // namespace Engine
