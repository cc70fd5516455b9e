#include "toolkit/core/serialization/json_data.h"

#include "engine/base/log.h"
#include "engine/base/type_name.h"
#include "toolkit/core/extensions/string_extensions.h"

namespace Zelk::ToolKit {

std::string JSONDataErrors::AddTime(std::string_view message) {
    return DateTime::Now().ToString(StringExtensions::UtcDateTimeFormat).append(message);
}

bool JSONDataErrors::Attempt(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        Log::Error(AddTime("<size=12><color=red><b> === VEXA EXCEPTION: ===</b></color></size>"));
        Log::Error(std::string("<size=12><color=yellow><b>message: </b></color></size>") + error.what());
        Log::Error("<size=12><color=teal><b>source: </b></color></size>" + QualifiedName(typeid(error)));
        Log::Error(AddTime("<size=12><color=red><b>===================</b></color></size>"));
        return false;
    }
}

std::string JSONDataErrors::ReadFile(const std::filesystem::path& filePath) {
    if (auto text = Files::ReadText(filePath)) return std::move(*text);
    throw IoError("Could not read " + filePath.string());
}

void JSONDataErrors::WriteFile(const std::filesystem::path& filePath, std::string_view text) {
    if (!Files::Save(filePath, text)) throw IoError("Could not write " + filePath.string());
}

void StringDictionaryData::Describe(Type<StringDictionaryData>& type) {
    type.Field("_rawKey", &StringDictionaryData::rawKey_).Field("_rawVal", &StringDictionaryData::rawVal_);
}

StringDictionaryData StringDictionaryData::CreateFromString(std::string_view json) {
    StringDictionaryData record;
    record.LoadFromString(json);
    return record;
}

std::optional<StringDictionaryData> StringDictionaryData::CreateFromFile(const std::filesystem::path& filePath) {
    StringDictionaryData record;
    if (!record.LoadFromFile(filePath)) return std::nullopt;
    return record;
}

bool StringDictionaryData::LoadFromString(std::string_view json) {
    data.clear();
    const bool loaded = BaseJSONData::LoadFromString(json);
    const auto keys = std::exchange(rawKey_, std::nullopt);
    const auto values = std::exchange(rawVal_, {});
    if (!loaded) return false;
    if (!keys || values.size() < keys->size()) throw FormatError("_rawKey is missing, or longer than _rawVal");
    for (std::size_t index = 0; index < keys->size(); ++index) data.Add((*keys)[index], values[index]);
    return true;
}

bool StringDictionaryData::LoadFromFile(const std::filesystem::path& filePath) {
    data.clear();
    return BaseJSONData::LoadFromFile(filePath);
}

std::string StringDictionaryData::SaveToString() {
    rawKey_.emplace();
    for (const auto& [key, value] : data) {
        rawKey_->push_back(key);
        rawVal_.push_back(value);
    }
    std::string json = BaseJSONData::SaveToString();
    rawKey_.reset();
    rawVal_.clear();
    return json;
}

void SerializableDateTime::Describe(Type<SerializableDateTime>& type) {
    type.Field("Value", &SerializableDateTime::Value);
}

}  // namespace Zelk::ToolKit
