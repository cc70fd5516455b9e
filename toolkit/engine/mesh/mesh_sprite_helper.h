#pragma once

#include <optional>

#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

/// Turns rectangles into textured quads. A `horizontal` one lies in the x-z plane.
namespace Zelk::ToolKit::MeshSpriteHelper {

/// Fills a cleared mesh. The matrix turns and scales but does not move. Each index turns its rectangle's corners by so
/// many quarters.
void SetSpriteMesh(Mesh& mesh, const std::optional<Matrix4x4>& matrix, const Rect& position, int positionIndex = 0,
                   std::optional<Rect> uv0 = {}, int iuv0Index = 0, std::optional<Rect> uv1 = {}, int iuv1Index = 0,
                   std::optional<Rect> uv2 = {}, int iuv2Index = 0);

Rect SpriteRect(const Bounds& bounds, bool horizontal = false);

/// With the whole texture on it.
std::shared_ptr<Mesh> SpriteMesh(const Rect& rect, bool horizontal = false);
std::shared_ptr<Mesh> SpriteMesh(const Bounds& bounds, bool horizontal = false);
/// A new object that shows such a quad, without a material.
Ref<SceneObject> Sprite(const Rect& rect, bool horizontal = false);
Ref<SceneObject> Sprite(const Bounds& bounds, bool horizontal = false);

/// The part of `bounds` that a region of a texture of that size covers, both in pixels.
Rect SpriteSubregion(const Rect& bounds, const Rect& region, Vector2 size);
Rect SpriteSubregion(const Bounds& bounds, const Rect& region, Vector2 size, bool horizontal = false);

}  // namespace Zelk::ToolKit::MeshSpriteHelper
