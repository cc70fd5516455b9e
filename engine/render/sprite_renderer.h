#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace Engine {

/// Draws a sprite at its object's pose.
class SpriteRenderer final : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    /// About the pivot.
    bool flipX = false;
    bool flipY = false;

    SpriteRenderer() { materials = {Material::DefaultForSprites()}; }
    static void Describe(Type<SpriteRenderer>& type);

    Bounds WorldBounds() const override;

private:
    void Submit() override;
    void ReleaseAssets() override;
    Matrix4x4 Placement() const;
};

}  // namespace Engine
