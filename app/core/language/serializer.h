#pragma once

#include <optional>
#include <ranges>
#include <string>
#include <string_view>

#include "toolkit/core/configuration/data_path.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

class IAppTagProvider;

/// Reads a JSON file of the read-only data folder: `serializer.SetSubPath("Numbers/Numbers").Localize("en").Load<T>()`.
class Serializer {
public:
    Serializer() = default;
    explicit Serializer(std::string_view appTag);
    explicit Serializer(const IAppTagProvider* tagProvider);
    Serializer(std::string appTag, std::string subPath);

    static std::string StreamingPath() { return DataPathStringExtension::StreamingPath(); }

    Serializer& SetSubPath(std::string subPath);
    /// Appends "_" and the language code, each time that it is called.
    Serializer& Localize(std::string_view language);
    Serializer& MarkSubPathAsJson();

    /// None for a missing or empty file. Malformed text throws `FormatError`.
    template <class T>
    std::optional<T> Load() {
        return DataPathStringExtension::Load<T>(ResolveFullPath());
    }
    /// Only works out the file's path, because the folder cannot be written.
    template <class T>
    Serializer& Save(const T&) {
        ResolveFullPath();
        return *this;
    }
    template <class T>
    static constexpr bool IsCollection(const T&) {
        return std::ranges::range<T> && !std::convertible_to<T, std::string_view>;
    }

    /// Whether the file of the last load or save is there.
    bool Exists() const;
    const std::string& FullPath() const { return fullPath_; }
    /// It is kept for the caller; no path contains it.
    const std::string& AppTagPartOfPath() const { return appTagPartOfPath_; }

private:
    const std::string& ResolveFullPath();

    std::string appTagPartOfPath_;
    std::string subPath_;
    std::string fullPath_;
};

/// The serializer with this app's tag.
class SerializerQRV final : public Serializer {
public:
    SerializerQRV();
};

}  // namespace Zelk::Quorvane
