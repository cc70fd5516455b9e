/*
 * Keeps typed values in a sorted map in memory and writes the whole map as JSON when asked to
 * save. The first call of any kind reads the file through `Current`; from then on values come from
 * the map, and a change marks it as unsaved. Both ways of saving write only if there is such a
 * mark. `unsaved` is the one member that the writer thread touches; the rest has no lock around
 * it.
 */
#include "engine/assets/preferences.h"

#include <fmt/format.h>

#include <atomic>
#include <charconv>
#include <map>
#include <variant>

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/immortal.h"
#include "engine/base/json.h"
#include "engine/scene/frame.h"

namespace Engine::Preferences {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Value, std::less<>> values;
    bool changed = false;
    /// Set by the writer thread when a save in the background failed.
    std::atomic<bool> unsaved = false;

    // Reading `unsaved` also clears it, so a caller that gets true has to write, or the failed
    // save is forgotten.
    bool NeedsSaving() { return changed || unsaved.exchange(false); }
};

std::filesystem::path File() { return Files::ProfileFolder() / "preferences.json"; }

/// A float is `{"float": "0.5"}`, which tells it from a whole number and also holds infinity.
Json ToJson(const Value& value) {
    if (const float* number = std::get_if<float>(&value)) return Json().Set("float", fmt::format("{}", *number));
    return std::visit([](const auto& plain) { return Json(plain); }, value);
}

Value FromJson(const Json& json) {
    if (json.IsString()) return json.AsString();
    if (!json.IsObject()) return json.AsInt();
    const std::string& text = json["float"].AsString();
    float number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) {
        throw FormatError(fmt::format("\"{}\" is no number", text));
    }
    return number;
}

void Load(Store& store) {
    const std::optional<std::string> text = Files::ReadText(File());
    if (!text) return;
    try {
        const Json json = Json::Parse(*text);
        for (const auto& [key, value] : json.Members()) store.values[key] = FromJson(value);
    } catch (const FormatError& error) {
        // Members before the bad one are in the map already; the store starts empty rather than
        // with part of a file.
        store.values.clear();
        Files::SetAside(File(), error.what());
    }
}

Store& Current() {
    static Immortal<Store> store;
    // Runs `Load` once, on the first call. `Load` takes the store as an argument because calling
    // `Current` from there would enter this initialiser again.
    static const bool loaded = (Load(*store), true);
    (void)loaded;
    return *store;
}

std::string Serialized(const Store& store) {
    Json::Object members;
    for (const auto& [key, value] : store.values) members.emplace_back(key, ToJson(value));
    return Json(std::move(members)).ToString(2);
}

template <class T>
T Get(std::string_view key, T defaultValue) {
    const auto found = Current().values.find(key);
    const T* value = found == Current().values.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

void NoteChange() {
    Current().changed = true;
    // Behaviours that store their state as they are destroyed come after the save at the end.
    if (Application::IsQuitting()) Save();
}

void Set(std::string_view key, Value value) {
    const auto [entry, added] = Current().values.try_emplace(std::string(key), value);
    // `try_emplace` leaves an existing entry alone; the new value is then swapped in and compared
    // with the old one. Setting 2 over 2 marks nothing, but float 2 over int 2 is a change, since
    // the types differ.
    if (added || std::exchange(entry->second, value) != value) NoteChange();
}

}  // namespace

int GetInt(std::string_view key, int defaultValue) { return Get(key, defaultValue); }
float GetFloat(std::string_view key, float defaultValue) { return Get(key, defaultValue); }
std::string GetString(std::string_view key, std::string_view defaultValue) {
    return Get(key, std::string(defaultValue));
}

void SetInt(std::string_view key, int value) { Set(key, value); }
void SetFloat(std::string_view key, float value) { Set(key, value); }
void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool HasKey(std::string_view key) { return Current().values.contains(key); }

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : Current().values) keys.push_back(key);
    return keys;
}

void DeleteKey(std::string_view key) {
    if (Current().values.erase(std::string(key)) > 0) NoteChange();
}

void DeleteAll() {
    Current().values.clear();
    NoteChange();
}

bool Save() {
    Store& store = Current();
    if (!store.NeedsSaving()) return true;
    store.changed = !Files::Save(File(), Serialized(store));
    return !store.changed;
}

void SaveInBackground() {
    Store& store = Current();
    if (!store.NeedsSaving()) return;
    // Cleared before the write ends, so that a change made meanwhile marks the store anew. The
    // text is made on the calling thread, so the writer never reads the map, and its callback sets
    // only the atomic flag.
    store.changed = false;
    Files::SaveInBackground(File(), Serialized(store), [](bool saved) {
        if (!saved) Current().unsaved = true;
    });
}

}  // namespace Engine::Preferences
