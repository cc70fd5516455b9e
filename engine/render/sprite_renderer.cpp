/*
 * Draws a sprite's mesh with its texture and colour at the object's pose, and nothing without a
 * sprite. Drawing and bounds share one matrix, so a flip moves both alike.
 */
#include "engine/render/sprite_renderer.h"

namespace Engine {

void SpriteRenderer::Describe(Type<SpriteRenderer>& type) {
    type.Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

Matrix4x4 SpriteRenderer::Placement() const {
    Matrix4x4 matrix = transform->LocalToWorld();
    // Negating the x column mirrors the mesh about its own origin, which is the sprite's pivot, so
    // the object's position stays put.
    if (flipX) matrix.SetColumn(0, -matrix.GetColumn(0));
    if (flipY) matrix.SetColumn(1, -matrix.GetColumn(1));
    return matrix;
}

Bounds SpriteRenderer::WorldBounds() const {
    return (sprite ? sprite->GetBounds() : Bounds()).Transformed(Placement());
}

void SpriteRenderer::Submit() {
    if (!sprite) return;
    DrawOptions options = Options();
    options.tint = color;
    options.mainTexture = sprite->GetTexture().get();
    Draw::SubMesh(sprite->GetMesh(), -1, Placement(), MaterialAt(0), options);
}

void SpriteRenderer::ReleaseAssets() {
    Renderer::ReleaseAssets();
    sprite = nullptr;
}

}  // namespace Engine
