/*
 * Small helpers for the storage requests: cleaning JSON, loading packaged or on-disk text, joining
 * addresses, looking up described members and signing text. They keep no state beyond one compiled
 * pattern, so they can be called in any order. Failures to load text are thrown, while a failed
 * member lookup gives null.
 */
#include "toolkit/storage/remote/rest_helpers.h"

#include "engine/base/files.h"
#include "engine/base/text/digest.h"
#include "engine/base/text/encodings.h"
#include "engine/base/text/regex.h"
#include "engine/scene/resources.h"

namespace Zelk::ToolKit::StorageServices {

namespace JsonHelper {

std::string RemoveSystemProperties(std::string_view json) {
    // Each piece is optional and takes its trailing comma along, so what remains is still joined
    // correctly: {"id":"","version":"AB=","name":"x"} becomes {"name":"x"}. An id that has a value
    // stays.
    static const Regex systemProperties(
        R"((?i)("id":"",)?("createdAt":"[0-9TZ:.-]*",)?("updatedAt":"[0-9TZ:.-]*",)?("version":"[A-Z0-9=]*",)?)"
        R"(("deleted":(true|false),)?("ROW_NUMBER":"[0-9]*",)?)");
    return systemProperties.Replace(json, "");
}

}  // namespace JsonHelper

namespace XmlHelper {

std::string LoadResourceText(std::string_view filename) {
    const auto asset = Resources::Find<TextAsset>(filename);
    if (!asset) throw IoError("There is no text resource " + std::string(filename));
    return asset->text;
}

XmlElement LoadResourceDocument(std::string_view filename) { return Xml::Parse(LoadResourceText(filename)); }

// The extension is appended as it stands, so it must bring its own dot.
std::string LoadAsset(std::string_view filepath, std::string_view extension) {
    const std::filesystem::path file = Files::DataFolder() / (std::string(filepath) + std::string(extension));
    std::optional<std::string> text = Files::ReadText(file);
    if (!text) throw IoError("Could not read " + file.string());
    return std::move(*text);
}

}  // namespace XmlHelper

namespace UrlHelper {

std::string BuildQuery(std::string_view baseUrl, std::string_view queryString, const std::vector<std::string>& paths) {
    std::string url(baseUrl);
    // A slash is added only where the base has none: "b" and "b/" with the path "p" both give
    // "b/p".
    if (!url.ends_with('/')) url += '/';
    for (const std::string& path : paths) url += path;
    return url.append(queryString);
}

std::string BuildQuery(std::string_view baseUrl, const StringPairs& queryParams,
                       const std::vector<std::string>& paths) {
    std::string query;
    // An empty `query` marks the first pair, which gets the "?". Without pairs the address gets no
    // "?" at all.
    for (const auto& [key, value] : queryParams) query += (query.empty() ? "?" : "&") + key + "=" + value;
    return BuildQuery(baseUrl, query, paths);
}

}  // namespace UrlHelper

namespace ReflectionHelper {

const FieldInfo* GetProperty(Described object, std::string_view propertyName) {
    const FieldInfo* member = object.type ? object.type->FindField(propertyName) : nullptr;
    // A member without an address in the object counts as a property, one with an address as a
    // field, so a name is never both.
    return member && !member->Address(object.object) ? member : nullptr;
}

const FieldInfo* GetField(Described object, std::string_view fieldName) {
    const FieldInfo* member = object.type ? object.type->FindField(fieldName) : nullptr;
    return member && member->Address(object.object) ? member : nullptr;
}

}  // namespace ReflectionHelper

namespace SignatureHelper {

std::string Sign(std::span<const std::uint8_t> key, std::string_view stringToSign) {
    return Base64::Encode(Digest::HmacSha256(key, stringToSign));
}

}  // namespace SignatureHelper
}  // namespace Zelk::ToolKit::StorageServices
