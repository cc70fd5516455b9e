#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/serializer.h"
#include "toolkit/core/enums/app_enums.h"

/// Paths into the app's read-only data folder, and typed records there. A missing file gives none; a malformed one
/// throws `FormatError`.
namespace Zelk::Quorvane::DataPathStringExtension {

inline constexpr std::string_view JsonFormat = ".json";

/// The folder "zelk-quorvane/" of the shipped data.
std::string StreamingPath();
std::string CreatePath(std::string_view subPath);
/// "path_en".
std::string Localize(std::string_view path, TolvaneAppUILang lang);
/// Appends ".json" unless the path holds it somewhere.
std::string Json(std::string_view subPath);
bool Exists(std::string_view path);

template <class T>
std::optional<T> Load(std::string_view path) {
    const std::string file = Json(path);
    return DataJson::Deserialize<T>(Files::ReadText(file).value_or(""), file);
}

template <class T>
std::optional<T> LoadFromStreamingAssets(std::string_view subPath) {
    return Load<T>(CreatePath(Json(subPath)));
}

template <class T>
std::optional<T> SafeLoad(std::string_view path) {
    return Exists(path) || Exists(Json(path)) ? Load<T>(path) : std::nullopt;
}

/// Gives the file's path. Throws `IoError` where it cannot be written.
template <class T>
std::string Save(std::string_view path, const T& data) {
    std::string file = Json(path);
    if (!Files::Save(file, DataJson::Serialize(data, true))) throw IoError("Could not write " + file);
    return file;
}

/// For development: an installed data folder is not writable.
template <class T>
std::string SaveToStreamingAssets(std::string_view path, const T& data) {
    return Save(CreatePath(Json(path)), data);
}

}  // namespace Zelk::Quorvane::DataPathStringExtension
