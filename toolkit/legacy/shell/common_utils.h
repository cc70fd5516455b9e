#pragma once

// Small helpers that the older shell's parts share.

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/base/math/color.h"
#include "engine/base/text/guid.h"
#include "engine/base/text/version.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

namespace TolvCommonUtils {

/// The template at "custom/" + path in the resources, else the one at "default/" + path, else none.
Ref<SceneObject> LoadCustomizeTemplate(std::string_view customizePath);
std::string appVersion();

/// The preference under which a class keeps its engine-side values: "vexa_" and its short name.
std::string GetTypeForEnginePrefs(const std::type_info& type);
template <class T>
std::string GetTypeForEnginePrefs() {
    return GetTypeForEnginePrefs(typeid(T));
}
inline std::string GetObjectTypeForEnginePrefs(const auto& object) { return GetTypeForEnginePrefs(typeid(object)); }

/// False for an empty id.
bool IsAppInstalled(std::string_view appId);

/// Four numbers with minor 0-9, build 0-99 and revision 0-999, carrying once into the next; 1.0.0.1 for a text that
/// does not read as a version.
Version GetAppVersion(std::string_view configVersion);
/// Major, minor, build and revision packed as 1000000, 100000, 1000 and 1.
int GetAppBundleCode(const Version& version);
int GetAppBundleCode(std::string_view configVersion);
/// Major, minor and build packed as 1000, 100 and 1.
int GetAssetBundleCode(const Version& version);
/// 1000 unless the text has three or four numbers.
int GetAssetBundleCode(std::string_view configVersion);

}  // namespace TolvCommonUtils

/// The settings of a frame-rate display, which only carries them.
class TolvFps final : public Behaviour {
public:
    bool isShowFps = true;
    /// Seconds.
    float updateInterval = 0.25f;
    int fontSize = 32;
    Color fontColor = Color::Red();

    static void Describe(Type<TolvFps>& type);
};

/// A unique id on a scene object. An object keeps only one: a second one added by code removes itself.
class TolvSceneObjectUid final : public Behaviour {
public:
    std::string uid = Guid::NewGuid().ToString();

    static void Describe(Type<TolvSceneObjectUid>& type);

private:
    void OnAdded() override;
    void DestroyThis() { DestroyImmediate(this); }
};

}  // namespace Zelk::ToolKit
