#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/graphic.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class BoxCollider2D;
class MeshRenderer;
}  // namespace Engine

namespace Zelk::ToolKit {

/// The look of a rounded rectangle drawn by the shader "ZelkUI/RoundRect": border, gradient, texture, displacement
/// and drop shadow. Both hosts share it. A setting is used where its flag is in `overrides`, or where the host's
/// own material does not use that shader; otherwise the material's value stands.
struct RoundRect {
    enum class GradientType { None = 0, Linear = 1, Radial = 2 };
    enum class Overrides : std::int32_t {
        none = 0,
        texture = 1 << 0,
        texturePosition = 1 << 1,
        textureSize = 1 << 2,
        gradientType = 1 << 3,
        gradientRelative = 1 << 4,
        gradientColor0 = 1 << 5,
        gradientColor1 = 1 << 6,
        gradientPosition = 1 << 7,
        gradientSize = 1 << 8,
        gradientAngle = 1 << 9,
        borderColor = 1 << 10,
        borderRadius = 1 << 11,
        borderSize = 1 << 12,
        borderBlur = 1 << 13,
        displaceTexture = 1 << 14,
        displaceUV = 1 << 15,
        displaceConst = 1 << 16,
        displaceFactor = 1 << 17,
        shadowColor = 1 << 18,
        shadowPosition = 1 << 19,
        shadowDeltaSize = 1 << 20,
        shadowDeltaBlur = 1 << 21,
        all = -1,
    };
    static constexpr std::int32_t mask_GradientXYWH = 384;
    static constexpr std::int32_t mask_DisplaceUVCF = 229376;
    static constexpr std::int32_t mask_ShadowXYSB = 3670016;
    /// What generated materials and meshes are marked with; a host whose material bears it is another's shadow.
    static constexpr int hideFlags = 62;
    static constexpr std::string_view kShaderName = "ZelkUI/RoundRect";
    static constexpr std::string_view kInstanceName = "RoundRect (Instance)";

    bool fitToChildren = false;
    Vector2 fitMargin;
    Overrides overrides = Overrides::none;
    std::shared_ptr<Texture> texture;
    Vector2 texturePosition;
    Vector2 textureSize{1, 1};
    GradientType gradientType = GradientType::None;
    bool gradientRelative = false;
    Color gradientColor0 = Color::White();
    Color gradientColor1 = Color::White();
    Vector2 gradientPosition;
    Vector2 gradientSize{1, 1};
    float gradientAngle = 0;
    Color borderColor = Color::Black();
    float borderRadius = 0;
    float borderSize = 0;
    float borderBlur = 0;
    std::shared_ptr<Texture> displaceTexture;
    Vector2 displaceUV;
    float displaceConst = 0;
    float displaceFactor = 0;
    Color shadowColor = Color::Black();
    Vector2 shadowPosition;
    float shadowDeltaSize = 0;
    float shadowDeltaBlur = 0;

    static void Describe(Type<RoundRect>& type);
    static const Shader& RoundRectShader();
    /// A material or mesh made here.
    static bool Dependent(const std::shared_ptr<Material>& material);

    /// Builds or refreshes `mat` from these settings and `src`; `size` grows by the margin that displacement needs.
    void UpdateMaterial(std::shared_ptr<Material>& mat, const std::shared_ptr<Material>& src, Vector2& size) const;
    /// Makes `mat` a generated copy of every round-rect value of `src`.
    static void UpdateShadowMaterial(std::shared_ptr<Material>& mat, const Material& src);
    /// Sets this frame's shadow colour and works out the quad and the area with its shadow. True when they changed.
    static bool UpdateRect(Vector2 center, Vector2 size, Material& mat, Color color, Vector2& expand_size,
                           Rect& total_rect, bool external_shadow);
    static void PopulateMesh(VertexBuffer& vertices, Color color, Vector2 pivot, Vector2 size, Vector2 expand_size,
                             Rect total_rect);
    static void PopulateMesh(std::shared_ptr<Mesh>& mesh, Color color, Vector2 pivot, Vector2 size, Vector2 expand_size,
                             Rect total_rect);
    /// Puts the shadow's transform on the main one, at the shadow's own depth.
    static void UpdateShadowMatrix(const Transform& tfm, Transform& stfm);
    static void SetKeyword(Material& m, std::string_view kw, bool state) { m.SetKeyword(kw, state); }
    bool Overridden(std::int32_t mask) const { return (static_cast<std::int32_t>(overrides) & mask) != 0; }
    bool Overridden(Overrides mask) const { return Overridden(static_cast<std::int32_t>(mask)); }
};

/// A rounded rectangle of the interface, laid out by its rect transform.
class RoundRectGraphic final : public Graphic {
public:
    RoundRect roundRect;
    Ref<RoundRectGraphic> shadowObject;
    std::shared_ptr<Material> mat;
    Vector2 expand_size;
    Rect total_rect;
    Ref<RectTransform> rtfm;

    static void Describe(Type<RoundRectGraphic>& type);
    /// The size of a pixel in the rectangle's own units, for the edge's smoothing.
    static Vector2 EstimateAntialiasingSize(Ref<Canvas> canvas, Ref<RectTransform> rectTransform);

    bool isShadow() const { return RoundRect::Dependent(material); }
    void UpdateMat();
    std::shared_ptr<Material> MaterialForRendering() override;
    Texture* MainTexture() override;
    void PopulateMesh(VertexBuffer& vertices) override;

private:
    void OnCreated() override;
    void OnDestroyed() override;
    void LateUpdate() override;
};

/// A rounded rectangle in the world, with its own mesh, renderer and a 2D collider that follows the corners.
class RoundRectMesh final : public Behaviour {
public:
    static constexpr Vector2 min_coll_size{1, 1};

    Vector2 pivot{0.5f, 0.5f};
    Vector2 size{100, 100};
    Color color = Color::White();
    std::shared_ptr<Material> material;
    bool raycastTarget = true;
    RoundRect roundRect;
    Ref<RoundRectMesh> shadowObject;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> mat;
    Vector2 expand_size;
    Rect total_rect;
    Ref<Transform> tfm;
    Ref<MeshRenderer> _renderer;
    Ref<BoxCollider2D> _collider;
    float last_update_time = -1;

    static void Describe(Type<RoundRectMesh>& type);

    Rect rect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    Rect expand_rect() const {
        return {-pivot.x * expand_size.x, -pivot.y * expand_size.y, expand_size.x, expand_size.y};
    }
    bool isShadow() const { return RoundRect::Dependent(material); }

    void CacheComponents();
    void UpdateMat();
    void UpdateGeometry();
    void UpdateCollider();
    void UpdateFrame();

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;
    void OnWillRenderObject() override;
};

}  // namespace Zelk::ToolKit
