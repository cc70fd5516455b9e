#pragma once

#include <memory>
#include <optional>
#include <span>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Engine {

/// Triangles that somebody else keeps. An array that is shorter than `positions` counts as absent.
struct Geometry {
    std::span<const Vector3> positions;
    /// Each must be the number of a position.
    std::span<const int> indices;
    std::span<const Color32> colors;
    std::span<const Vector2> uvs;
    std::span<const Vector2> uvs2;
    /// If no colour is translucent, about the area that the triangles cover; that lets large ones go unblended.
    float opaqueArea = -1;
};

/// What one draw adds to its material.
struct DrawOptions {
    /// Multiplies the result, whatever the shader.
    Color tint = Color::White();
    /// Takes the place of "_MainTex".
    Texture* mainTexture = nullptr;
    const PropertyBlock* overrides = nullptr;
};

/// Immediate drawing, in the order of the calls; neighbours that look alike share one draw call. Inside a renderer's
/// `Submit` and a camera's after-render hooks, positions are in the world; otherwise they are screen pixels until a
/// projection is set. Draws to the screen do nothing while `Rendering::IsDrawing()` is false.
namespace Draw {

/// Where draws go.
struct State {
    /// None for the screen.
    std::shared_ptr<RenderTexture> target;
    /// In the target's pixels; none for all of it.
    std::optional<RectInt> viewport;
    std::optional<RectInt> clip;
    /// To the -1..1 cube; none for the viewport's pixels.
    std::optional<Matrix4x4> projection;
};

/// Puts the target, the projection and the clip back when it ends.
class Scope {
public:
    Scope();
    /// Begins with the whole of that target, in its pixels.
    explicit Scope(std::shared_ptr<RenderTexture> target);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    State saved_;
};

const std::shared_ptr<RenderTexture>& Target();
/// The whole of it, in its pixels, unclipped. None is the screen.
void SetTarget(std::shared_ptr<RenderTexture> target);
/// That rectangle of positions fills the viewport, at any z within ±10000. `{0, 0, 1, 1}` is the unit square; a
/// negative height puts y downwards.
void SetView(Rect area);
void SetProjection(const Matrix4x4& projection);
void SetViewport(RectInt pixels);
/// Only these pixels of the target are touched.
void SetClip(std::optional<RectInt> pixels);
/// Whether a draw would do anything, so that callers can spare themselves building one.
bool IsActive();
/// Whether a shape within `bounds`, placed by `matrix`, may touch a pixel that draws reach now: false only where the
/// whole box surely lands outside them.
bool MayReach(const Bounds& bounds, const Matrix4x4& matrix);

void Clear(Color color);
void Triangles(const Geometry& geometry, const Matrix4x4& matrix, const Material& material,
               const DrawOptions& options = {});
/// By falling z, then in their order. A sub-mesh that is not there draws nothing; -1 draws all.
void SubMesh(const Mesh& mesh, int subMesh, const Matrix4x4& matrix, const Material& material,
             const DrawOptions& options = {});
void Quad(Rect area, const Material& material, const DrawOptions& options = {}, Rect uvs = {0, 0, 1, 1});
/// A quad of the default material: plain, or with a picture.
void Quad(Rect area, Color color, Texture* texture = nullptr, Rect uvs = {0, 0, 1, 1});
/// A line one pixel wide for each two points.
void Lines(std::span<const Vector3> ends, const Material& material, Color color = Color::White());
/// Stretches a picture over the whole of a target: as an exact copy, or as the main texture of a material.
void Blit(Texture& source, std::shared_ptr<RenderTexture> target, const Material* material = nullptr);

}  // namespace Draw
}  // namespace Engine
