#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane::DataPathStringExtension {

std::string StreamingPath() { return (Files::DataFolder() / "files" / "zelk-quorvane/").string(); }

std::string CreatePath(std::string_view subPath) { return StreamingPath().append(subPath); }

std::string Localize(std::string_view path, TolvaneAppUILang lang) { return std::string(path) + "_" + EnumName(lang); }

std::string Json(std::string_view subPath) {
    return std::string(subPath).append(subPath.find(JsonFormat) == subPath.npos ? JsonFormat : "");
}

bool Exists(std::string_view path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace Zelk::Quorvane::DataPathStringExtension
