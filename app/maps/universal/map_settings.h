#pragma once

// The designers' settings of a universal map, one asset for each class of screen shape.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/base/asset.h"
#include "engine/base/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::UniversalMap {

/// What every universal map reads, whatever its shape.
struct SharedVisualSettings {
    /// How far, in world units, the view may reach beyond the ends of the row.
    float SceneEdgeMultiplier = 750;
    /// Played by a game button whose game has not been reached yet.
    std::shared_ptr<AudioClip> ClickUnlearningGame;
    /// Shown where no promotion icon is free.
    std::vector<Ref<SceneObject>> ObjectIfDontLoadCrossPromo;

    static void Describe(Type<SharedVisualSettings>& type);
};

/// The look of a promotion place.
struct CrossPromoVisualSettings {
    std::shared_ptr<Mesh> CrossPromoPlaceMesh;
    std::shared_ptr<Material> CrossPromoPlaceMaterial;
    Vector2 RenderTextureSize{256, 256};

    static void Describe(Type<CrossPromoVisualSettings>& type);
};

/// The settings of one map; each map's subclass adds its own look.
class MapSettings : public SettingsAsset {
public:
    UniversalMap::SharedVisualSettings SharedVisualSettings;
    CrossPromoVisualSettings CrossPromoSettings;

    static void Describe(Type<MapSettings>& type);
};

enum class AspectRatio { aspectDefault = 0, aspect3on2 = 1, aspect4on3 = 2, aspect16on9 = 3, aspect2on1 = 4 };

struct MapSettingForAspect {
    UniversalMap::AspectRatio AspectRatio = UniversalMap::AspectRatio::aspectDefault;
    std::shared_ptr<UniversalMap::MapSettings> MapSettings;

    static void Describe(Type<MapSettingForAspect>& type);
};

/// The class of screen shape that an aspect (width over height) falls in.
AspectRatio AspectClass(float aspect);
/// The first entry of the aspect's class, else the first default entry; none when there is neither.
std::shared_ptr<MapSettings> ChooseMapSettings(const std::vector<MapSettingForAspect>& storage, float aspect);

}  // namespace Zelk::Quorvane::Games::UniversalMap
