#pragma once

#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace Engine {

class Json;
class ReadContext;

/// A picture with a size in the world and a pivot: a part of a texture, or vector artwork.
class Sprite final : public Asset {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    /// Left, bottom, right and top, in pixels: the edges that a sliced image does not stretch.
    Vector4 border;

    /// `area` is in pixels and `pivot` in 0..1 of it. Throws `ArgumentError` without a texture or a positive density.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect area, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    /// Of the whole texture, centred.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    /// The mesh as it is: its origin is the pivot, and a unit counts as a pixel.
    static std::shared_ptr<Sprite> FromMesh(std::shared_ptr<const Mesh> mesh);
    /// What a `.sprite` file holds.
    static std::shared_ptr<Sprite> FromJson(const Json& json, ReadContext& context);

    /// None for vector artwork.
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    /// In pixels.
    Rect Area() const { return area_; }
    /// In pixels from the area's lowest corner.
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }

    /// In units about the pivot.
    const Mesh& GetMesh() const { return *mesh_; }
    const Bounds& GetBounds() const { return mesh_->GetBounds(); }
    std::vector<Vector2> Vertices() const;

private:
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<const Mesh> mesh_ = Mesh::Quad({});
    Rect area_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 1;
};

}  // namespace Engine
