#pragma once

// What the drawing library makes while it runs is marked and swept away together, and the assets that scene data
// names by identifier.

#include <memory>
#include <string>

#include "engine/base/asset.h"
#include "toolkit/scenario/older/runtime_assets.h"

namespace Zelk::ToolKit::LegacyDrawing {

/// The marks and the sweep of what the drawing library makes at run time. They are the older scenario engine's: both
/// mark with the one name, so either sweep takes what either marked, and one implementation serves both.
namespace RuntimeAssets = Modules::ToolKit::Scenario::RuntimeAssets;

/// An asset named by its identifier in scene or asset data. This runtime resolves none: the asset is always none, and
/// writes are ignored.
class AssetWeakref {
public:
    std::string guid;

    const std::string& GUID() const { return guid; }
    void SetGUID(const std::string&) {}
    std::shared_ptr<Engine::Asset> Asset() const { return nullptr; }
    void SetAsset(const std::shared_ptr<Engine::Asset>&) {}

    friend bool operator==(const AssetWeakref&, const AssetWeakref&) = default;
};

}  // namespace Zelk::ToolKit::LegacyDrawing
