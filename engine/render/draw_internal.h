#pragma once

// What the files of engine/render share about drawing, and nobody else needs.

#include "engine/render/draw.h"
#include "engine/render/gpu/device.h"

namespace Engine::Draw {

/// The picture of the screen, at the screen's present size.
Gpu::Surface& ScreenSurface();
/// That of the target, or of the screen.
Gpu::Surface& TargetSurface();
/// While this is on, draws also mark the pixels over which `Coverage::OverLetterMask` shows.
void SetMarkingLetterMask(bool marking);
/// Whether triangles drawn with the material replace every sample that they cover, so that they hide what lies below,
/// as long as their colours are opaque.
bool Hides(const Material& material, const DrawOptions& options);
/// From the world to pixels of the target, with z as the projection leaves it, for a view that keeps w at 1; none for
/// any other, or if nothing can be drawn.
std::optional<Matrix4x4> WorldToPixels();
/// A sub-mesh in its drawing order.
Geometry GeometryOf(const Mesh& mesh, int subMesh);
/// Whether the frame's own cameras are being drawn, their hooks included.
bool DrawingTheFrame();
/// Frees the pooled render textures that nobody holds.
void TrimTemporaryTargets();
/// Lets go of the room that drawing keeps for the frames of the scene that has gone, as a scene change does: that of
/// the device's vertex and index buffers beyond a block, and that of the lists of a draw's triangles. The next
/// scene's frames take what they need anew.
void TrimForNextScene();

/// A colour as programs take it.
constexpr Color Premultiplied(Color color) {
    color = color.Clamped();
    return {color.r * color.a, color.g * color.a, color.b * color.a, color.a};
}

/// The product of two bytes that stand for 0..1, rounded.
constexpr std::uint8_t MultiplyBytes(unsigned a, unsigned b) {
    const unsigned product = a * b + 128;
    return static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
}

constexpr Color32 Premultiplied(Color32 color) {
    return {MultiplyBytes(color.r, color.a), MultiplyBytes(color.g, color.a), MultiplyBytes(color.b, color.a), color.a};
}

/// The colour that, multiplied by its alpha, gives this one, as near as bytes hold it.
constexpr Color32 Straight(Color32 color) {
    if (color.a == 0 || color.a == 255) return color;
    const auto divide = [&](std::uint8_t channel) {
        return static_cast<std::uint8_t>(Math::Min(255, (channel * 255 + color.a / 2) / color.a));
    };
    return {divide(color.r), divide(color.g), divide(color.b), color.a};
}

/// Without area where the two do not overlap.
constexpr RectInt Overlap(RectInt a, RectInt b) {
    const int x = Math::Max(a.x, b.x);
    const int y = Math::Max(a.y, b.y);
    return {x, y, Math::Max(Math::Min(a.XMax(), b.XMax()) - x, 0), Math::Max(Math::Min(a.YMax(), b.YMax()) - y, 0)};
}

constexpr bool IsEmpty(RectInt area) { return area.width <= 0 || area.height <= 0; }

}  // namespace Engine::Draw
