/*
 * Builds the path of a data file step by step and resolves it when the file is loaded or saved.
 * Localize appends to the sub path as it stands, so it comes after SetSubPath, which replaces the
 * whole of it.
 */
#include "app/core/language/serializer.h"

#include "app/core/language/data_for_language.h"
#include "app/core/settings/language_provider.h"

namespace Zelk::Quorvane {

Serializer::Serializer(std::string_view appTag) : appTagPartOfPath_(std::string(appTag) + "/") {}

// Without a provider the tag part is just "/".
Serializer::Serializer(const IAppTagProvider* tagProvider)
    : appTagPartOfPath_((tagProvider ? tagProvider->Tag() : std::string()) + "/") {}

// Takes the tag part as given, without adding the "/" that the other constructors append.
Serializer::Serializer(std::string appTag, std::string subPath)
    : appTagPartOfPath_(std::move(appTag)), subPath_(std::move(subPath)) {}

Serializer& Serializer::SetSubPath(std::string subPath) {
    subPath_ = std::move(subPath);
    return *this;
}

Serializer& Serializer::Localize(std::string_view language) {
    subPath_.append("_").append(language);
    return *this;
}

Serializer& Serializer::MarkSubPathAsJson() {
    subPath_ = DataPathStringExtension::Json(subPath_);
    return *this;
}

bool Serializer::Exists() const { return DataPathStringExtension::Exists(fullPath_); }

const std::string& Serializer::ResolveFullPath() {
    MarkSubPathAsJson();
    fullPath_ = StreamingPath() + subPath_;
    return fullPath_;
}

SerializerQRV::SerializerQRV() : Serializer(LanguageDetail::AppTagProvider()) {}

}  // namespace Zelk::Quorvane
