#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/tracked.h"

namespace Engine {

/// Marks that tools and clean-up code put on an object. They can be combined.
enum class HideFlags {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) { return HideFlags(int(a) | int(b)); }
constexpr HideFlags operator&(HideFlags a, HideFlags b) { return HideFlags(int(a) & int(b)); }

/// What scene objects, components and assets have in common.
class EngineObject : public Tracked {
public:
    HideFlags hideFlags = HideFlags::None;

    EngineObject();
    EngineObject(const EngineObject&) : EngineObject() {}
    EngineObject& operator=(const EngineObject&) { return *this; }

    /// Never 0 or -1; positive if it was loaded, negative if it was made at run time.
    int InstanceId() const { return id_; }
    /// For loaders.
    void MarkLoaded() { id_ = id_ < 0 ? -id_ : id_; }

private:
    int id_;
};

/// Shared data: a mesh, a picture, a sound, a clip. Always held by `std::shared_ptr`.
class Asset : public EngineObject, public std::enable_shared_from_this<Asset> {
public:
    std::string name;
    /// The assets that it reaches only by handles to their objects, such as the templates that its fields point into:
    /// kept while it is.
    std::vector<std::shared_ptr<const Asset>> reached;
};

/// The content of a `.txt`, `.json` or `.bytes` asset.
class TextAsset final : public Asset {
public:
    std::string text;

    Bytes AsBytes() const { return ToBytes(text); }
};

/// The base of assets that are described fields and nothing else. A `.asset` file names the subclass in "type".
class SettingsAsset : public Asset {
public:
    /// Runs once the fields have been read, or after `CreateSettings`.
    virtual void OnEnabled() {}
};

template <std::derived_from<SettingsAsset> T>
std::shared_ptr<T> CreateSettings() {
    auto settings = std::make_shared<T>();
    static_cast<SettingsAsset&>(*settings).OnEnabled();
    return settings;
}

}  // namespace Engine
