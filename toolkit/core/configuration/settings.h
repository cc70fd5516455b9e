#pragma once

// Configuration that ships among the app's resources.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "engine/base/type_name.h"
#include "engine/scene/resources.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

namespace EngineHelper {

/// The settings asset of that name, or a new one with its defaults if the resources hold none. Resources are found
/// without their extension, so that of the asset file takes no part.
template <std::derived_from<SettingsAsset> T>
std::shared_ptr<T> CreateFromResources(std::string_view relativePath, std::string_view assetName,
                                       std::string_view /*assetExtension*/ = ".asset") {
    const auto found = Resources::Find<T>(std::string(relativePath) + std::string(assetName));
    return found ? found : CreateSettings<T>();
}

/// With forward slashes between its folders.
inline std::string ToEngineStylePath(std::string_view path) { return std::filesystem::path(path).generic_string(); }

}  // namespace EngineHelper

/// The base of JSON settings records, of which there is one text resource for each class and key.
template <class TEnumKey>
class SaveableSettings {
public:
    /// The key of a class that has only one variant.
    enum class Single { single };

    /// Where the tools write the records, and the same folder among the resources.
    static constexpr const char* SettingsDirPath = "AppConfig/Resources/Settings/";
    static constexpr const char* ResourcesDirPath = "Settings/";

    TEnumKey currentKey{};

    static void Describe(Type<SaveableSettings>& type) { type.Field("currentKey", &SaveableSettings::currentKey); }

    static std::string GetFileName(const std::type_info& type, TEnumKey key) {
        return UnqualifiedName(type) + "_" + EnumName(key);
    }
    static std::string GetFullFileName(const std::type_info& type, TEnumKey key) {
        return GetFileName(type, key) + ".json";
    }
    static std::string GetFullFilePath(const std::type_info& type, TEnumKey key) {
        return Files::DataFolder().string() + "/" + SettingsDirPath + GetFullFileName(type, key);
    }
    static std::string GetResourcesFilePath(const std::type_info& type, TEnumKey key) {
        return ResourcesDirPath + GetFileName(type, key);
    }

    /// A missing or empty resource is logged and gives none.
    template <class TSettings>
    static std::optional<TSettings> Load(TEnumKey key) {
        const std::string path = GetResourcesFilePath(typeid(TSettings), key);
        const auto resource = Resources::Find<TextAsset>(path);
        if (resource && !resource->text.empty()) return RecordJson::FromJson<TSettings>(resource->text);
        Log::Error("SaveableSettings: Can not load settings at path: " + path);
        return std::nullopt;
    }
};

enum class GlobalSettingsEnum { global };

class GlobalSaveableSettings : public SaveableSettings<GlobalSettingsEnum> {
public:
    template <class TGlobalSettings>
    static std::optional<TGlobalSettings> Load() {
        return SaveableSettings::Load<TGlobalSettings>(GlobalSettingsEnum::global);
    }
};

/// The base of editors of settings records.
class AbstractSettingsManager {
public:
    virtual ~AbstractSettingsManager() = default;
    virtual void OnCreated() {}
    virtual void DrawGUI() {}
};

/// For such editors: ties a settings field to a compile-time switch.
struct OnDefineChangedAttribute {
    std::string DefineName;
    bool InvertValue = false;
};

}  // namespace Zelk::ToolKit
