#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/base/serializer.h"
#include "engine/base/text/xml.h"
#include "engine/base/type_name.h"
#include "toolkit/storage/remote/rest_response.h"

namespace Zelk::ToolKit::StorageServices {

using StringPairs = OrderedMap<std::string, std::string>;

/// The record through which a bare JSON list is read.
template <class T>
struct Wrapper {
    std::vector<T> array;

    static void Describe(Type<Wrapper>& type) { type.Field("array", &Wrapper::array); }
};

namespace JsonHelper {

/// Throws `FormatError` unless the text is a list of such items.
template <class T>
std::vector<T> ReadArray(std::string_view json) {
    return RecordJson::FromJson<Wrapper<T>>("{\"array\":" + std::string(json) + "}")->array;
}

/// The same, but giving none.
template <class T>
std::optional<std::vector<T>> FromJsonArray(std::string_view json) {
    try {
        return ReadArray<T>(json);
    } catch (const FormatError& error) {
        Debug::Log("Failed to parse json array of type:", QualifiedName(typeid(T)),
                   " Exception message: ", error.what());
        return std::nullopt;
    }
}

/// `N` names its own members, so `namedArray` is not needed.
template <class T, std::derived_from<INestedResults<T>> N>
N FromJsonNestedArray(std::string_view json, std::string_view namedArray) {
    return RecordJson::FromJson<N>(json).value_or(N());
}

/// Drops the members that a service keeps for its own books: an empty id, the times, the version and so on.
std::string RemoveSystemProperties(std::string_view json);
template <class T>
std::string ToJsonExcludingSystemProperties(const T& object) {
    return RemoveSystemProperties(RecordJson::ToJson(object));
}

}  // namespace JsonHelper

namespace XmlHelper {

/// These throw `IoError` if there is no such resource or file.
std::string LoadResourceText(std::string_view filename);
XmlElement LoadResourceDocument(std::string_view filename);
/// From the app's data folder.
std::string LoadAsset(std::string_view filepath, std::string_view extension);

template <class T>
T FromXml(std::string_view xml) {
    return Xml::Deserialize<T>(xml);
}

}  // namespace XmlHelper

namespace UrlHelper {

/// The base, the paths with a slash before each, and the query. Nothing is escaped.
std::string BuildQuery(std::string_view baseUrl, std::string_view queryString, const std::vector<std::string>& paths);
std::string BuildQuery(std::string_view baseUrl, const StringPairs& queryParams, const std::vector<std::string>& paths);

}  // namespace UrlHelper

/// The described members of an object's whole type. Null if there is no such member.
namespace ReflectionHelper {

const FieldInfo* GetProperty(Described object, std::string_view propertyName);
const FieldInfo* GetField(Described object, std::string_view fieldName);
inline bool HasProperty(Described object, std::string_view propertyName) { return GetProperty(object, propertyName); }
inline bool HasField(Described object, std::string_view fieldName) { return GetField(object, fieldName); }

}  // namespace ReflectionHelper

namespace SignatureHelper {

/// Base64 of the HMAC-SHA256.
std::string Sign(std::span<const std::uint8_t> key, std::string_view stringToSign);

}  // namespace SignatureHelper
}  // namespace Zelk::ToolKit::StorageServices
