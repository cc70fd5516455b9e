#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/serializer.h"
#include "engine/scene/resources.h"
#include "toolkit/core/serialization/json_data.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// What `RemoteJsonConfig` does whatever its record.
class RemoteJsonConfigBase : protected JSONDataErrors {
public:
    virtual ~RemoteJsonConfigBase() = default;

    /// A cache file counts only if it was written under this number.
    virtual int FormatIteration() const = 0;
    /// The topic of the preference that keeps that number, and whether its key names the store.
    virtual std::string LocalPrefsTopic() const = 0;
    virtual bool StoreDependent() const = 0;

    /// Writes the server's own text if it came from there, else its JSON.
    bool SaveToFile(const std::filesystem::path& path);

protected:
    bool CanUseCache() const;
    /// Reports the error and gives false if `read` throws.
    static bool TryReading(const std::function<void()>& read);

    std::string fileContent_;

private:
    virtual std::string ToJson() const = 0;
    std::string FormatIterationLocalPrefsKey() const;
};

/// A JSON document that ships with the app, can be replaced from the object store, and is then cached in the profile.
/// `T` is the subclass, which describes the document's members.
template <class T>
class RemoteJsonConfig : public RemoteJsonConfigBase {
public:
    /// From the cache, else from the resource, else a new one. `sourcePath` tells which; it is empty for a new one.
    static std::shared_ptr<T> CreateFromSavedData(const std::filesystem::path& cachePath, std::string_view resourcePath,
                                                  std::string& sourcePath) {
        const auto fresh = std::make_shared<T>();
        if (const auto cached = fresh->CanUseCache() ? Files::ReadText(cachePath) : std::nullopt) {
            sourcePath = cachePath;
            if (auto config = CreateFromString(*cached, false)) return config;
        }
        if (const auto resource = Resources::Find<TextAsset>(resourcePath); resource && !resource->text.empty()) {
            sourcePath = resourcePath;
            if (auto config = CreateFromString(resource->text, false)) return config;
        }
        sourcePath.clear();
        return fresh;
    }

    /// None if it cannot be read.
    static std::shared_ptr<T> CreateFromString(std::string_view json, bool cacheContent) {
        const auto config = std::make_shared<T>();
        const bool read = TryReading([&] {
            ReadContext context;
            ReadValue(*config, Json::Parse(json), context);
        });
        if (cacheContent) config->fileContent_ = json;
        return read ? config : nullptr;
    }

    static std::shared_ptr<T> CreateFromServerResponse(std::string_view text) { return CreateFromString(text, true); }

private:
    std::string ToJson() const override { return RecordJson::ToJson(static_cast<const T&>(*this), true); }
};

}  // namespace Zelk::ToolKit
