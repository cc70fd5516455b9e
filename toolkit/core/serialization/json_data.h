#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/base/serializer.h"
#include "engine/base/text/date_time.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// What the JSON records share, whatever their type.
class JSONDataErrors {
public:
    /// The local time, and straight after it the message.
    static std::string AddTime(std::string_view message);

protected:
    /// Reports an error of the action on the console, and gives whether there was none.
    static bool Attempt(const std::function<void()>& action);
    /// These throw `IoError`.
    static std::string ReadFile(const std::filesystem::path& filePath);
    static void WriteFile(const std::filesystem::path& filePath, std::string_view text);
};

/// The base of a described record `T` that loads and saves itself, and reports failures instead of throwing.
template <class T>
class BaseJSONData : public JSONDataErrors {
public:
    virtual ~BaseJSONData() = default;

    static std::optional<T> CreateFromString(std::string_view json) {
        std::optional<T> record;
        Attempt([&] { record = RecordJson::FromJson<T>(json); });
        return record;
    }
    static std::optional<T> CreateFromFile(const std::filesystem::path& filePath) {
        std::optional<T> record;
        Attempt([&] { record = RecordJson::FromJson<T>(ReadFile(filePath)); });
        return record;
    }

    /// Members that the text lacks keep their values.
    virtual bool LoadFromString(std::string_view json) {
        return Attempt([&] { RecordJson::Overwrite(json, static_cast<T&>(*this)); });
    }
    virtual bool LoadFromFile(const std::filesystem::path& filePath) {
        std::string json;
        return Attempt([&] { json = ReadFile(filePath); }) && LoadFromString(json);
    }

    /// Indented.
    virtual std::string SaveToString() { return RecordJson::ToJson(static_cast<const T&>(*this), true); }
    /// The file is written whole. The flag against backups changes nothing here.
    virtual bool SaveToFile(const std::filesystem::path& filePath, bool /*noBackup*/ = true) {
        return Attempt([&] { WriteFile(filePath, SaveToString()); });
    }
};

/// A map of texts, stored as the parallel arrays "_rawKey" and "_rawVal". Text that is no JSON is reported and leaves
/// it empty; JSON whose arrays are missing, do not match or repeat a key throws.
class StringDictionaryData final : public BaseJSONData<StringDictionaryData> {
public:
    OrderedMap<std::string, std::string> data;

    static void Describe(Type<StringDictionaryData>& type);
    static StringDictionaryData CreateFromString(std::string_view json);
    static std::optional<StringDictionaryData> CreateFromFile(const std::filesystem::path& filePath);

    bool LoadFromString(std::string_view json) override;
    bool LoadFromFile(const std::filesystem::path& filePath) override;
    std::string SaveToString() override;

private:
    /// Filled only while saving or loading.
    std::optional<std::vector<std::string>> rawKey_;
    std::vector<std::string> rawVal_;
};

/// A date and time, to the second, as the text "MM/dd/yyyy HH:mm:ss".
struct SerializableDateTime {
    std::string Value;

    SerializableDateTime() = default;
    explicit SerializableDateTime(std::string value) : Value(std::move(value)) {}
    SerializableDateTime(DateTime time) : Value(time.ToString()) {}

    static void Describe(Type<SerializableDateTime>& type);

    /// The earliest one if the text does not read.
    operator DateTime() const { return DateTime::Parse(Value).value_or(DateTime::MinValue()); }
    const std::string& ToString() const { return Value; }
};

}  // namespace Zelk::ToolKit
