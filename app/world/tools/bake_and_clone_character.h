#pragma once

#include <memory>

#include "app/world/components/engine_types.h"
#include "engine/base/math/geometry.h"

namespace Zelk::Quorvane {

/// Turns a live character of many animated parts into one flat picture: it renders the character alone into a texture
/// of its own size, and shows that on a single quad.
class BakeAndCloneCharacter {
public:
    /// The layer that a character is on while it is baked, and the only one that the baking camera sees.
    static constexpr int kBakingLayer = 10;

    static BakeAndCloneCharacter& Instance();

    /// A new object "ClonedCharacter" at the origin, unturned, that covers the character's picture when it is given
    /// the character's place, rotation and scale. It and its texture, mesh and material are the caller's.
    Ref<SceneObject> BakeCharacter(Ref<SceneObject> parent) const;

    /// Renders the upright character into a new texture as large as its box in world units, and gives the offset
    /// from its position to its box's centre.
    std::shared_ptr<RenderTexture> BakeCharacterTextures(Ref<Transform> currentCharacter, Vector2& delta) const;
    /// A quad as large as the texture, centred on the origin; halves are whole units.
    std::shared_ptr<Mesh> GenerateMesh(Ref<SceneObject> go, const std::shared_ptr<RenderTexture>& tex) const;
    std::shared_ptr<Material> GenerateMaterial(std::shared_ptr<RenderTexture> tex) const;
    Ref<SceneObject> CreateBakeCharacter(std::shared_ptr<Material> material, std::shared_ptr<Mesh> mesh) const;
    /// On the object and all below it.
    static void SetLayer(Ref<Transform> transform, int layer);
};

}  // namespace Zelk::Quorvane
