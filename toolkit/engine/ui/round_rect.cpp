/*
 * Turns rounded-rectangle settings into shader values and a quad, for a host laid out in a canvas
 * and one drawn in the world. Each pass fills the host's generated material, copies it to a
 * separate shadow host if there is one, and last works out the drawn size and the area with the
 * shadow. That order matters, since the last step changes the shadow colour in the main material.
 * A shadow host does not build its own material: its main host hands it one, along with
 * expand_size and total_rect.
 */
#include "toolkit/engine/ui/round_rect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/engine/math/vector_extensions.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/engine/scene/transform_extensions.h"

namespace Zelk::ToolKit {
namespace {

using O = RoundRect::Overrides;

constexpr const char* kLinear = "_GRADIENT_LINEAR";
constexpr const char* kRadial = "_GRADIENT_RADIAL";
constexpr const char* kDisplace = "USE_DISPLACE";

// A copy keeps whatever else the source material holds, and the shader is swapped if the source
// used another one. The name is more than a label: Dependent compares it to tell a shadow host
// from a main one.
std::shared_ptr<Material> NewInstance(const Material* copyOf) {
    auto material =
        copyOf ? std::make_shared<Material>(*copyOf) : std::make_shared<Material>(&RoundRect::RoundRectShader());
    material->name = std::string(RoundRect::kInstanceName);
    if (&material->GetShader() != &RoundRect::RoundRectShader()) material->SetShader(&RoundRect::RoundRectShader());
    return material;
}

bool UsesRoundRectShader(const std::shared_ptr<Material>& material) {
    return material && &material->GetShader() == &RoundRect::RoundRectShader();
}

Vector3 Column(const Matrix4x4& matrix, int index) {
    const Vector4 column = matrix.GetColumn(index);
    return {column.x, column.y, column.z};
}

/// The lengths of the images of the unit axes under a matrix, as directions.
Vector2 AxisLengths(const Matrix4x4& matrix) {
    return {matrix.MultiplyVector({1, 0, 0}).Magnitude(), matrix.MultiplyVector({0, 1, 0}).Magnitude()};
}

}  // namespace

// --- The settings ---

void RoundRect::Describe(Type<RoundRect>& type) {
    type.Field("fitToChildren", &RoundRect::fitToChildren)
        .Field("fitMargin", &RoundRect::fitMargin)
        .Field("overrides", &RoundRect::overrides)
        .Field("texture", &RoundRect::texture)
        .Field("texturePosition", &RoundRect::texturePosition)
        .Field("textureSize", &RoundRect::textureSize)
        .Field("gradientType", &RoundRect::gradientType)
        .Field("gradientRelative", &RoundRect::gradientRelative)
        .Field("gradientColor0", &RoundRect::gradientColor0)
        .Field("gradientColor1", &RoundRect::gradientColor1)
        .Field("gradientPosition", &RoundRect::gradientPosition)
        .Field("gradientSize", &RoundRect::gradientSize)
        .Field("gradientAngle", &RoundRect::gradientAngle)
        .Field("borderColor", &RoundRect::borderColor)
        .Field("borderRadius", &RoundRect::borderRadius)
        .Field("borderSize", &RoundRect::borderSize)
        .Field("borderBlur", &RoundRect::borderBlur)
        .Field("displaceTexture", &RoundRect::displaceTexture)
        .Field("displaceUV", &RoundRect::displaceUV)
        .Field("displaceConst", &RoundRect::displaceConst)
        .Field("displaceFactor", &RoundRect::displaceFactor)
        .Field("shadowColor", &RoundRect::shadowColor)
        .Field("shadowPosition", &RoundRect::shadowPosition)
        .Field("shadowDeltaSize", &RoundRect::shadowDeltaSize)
        .Field("shadowDeltaBlur", &RoundRect::shadowDeltaBlur);
}

const Shader& RoundRect::RoundRectShader() {
    static const Shader& shader = *Shader::Find(kShaderName);
    return shader;
}

bool RoundRect::Dependent(const std::shared_ptr<Material>& material) {
    return material && material->name == kInstanceName;
}

void RoundRect::UpdateMaterial(std::shared_ptr<Material>& mat, const std::shared_ptr<Material>& src,
                               Vector2& size) const {
    if (!mat) mat = NewInstance(src.get());
    if (&mat->GetShader() != &RoundRectShader()) mat->SetShader(&RoundRectShader());
    // A source that is null or uses another shader gives -1, a mask with every bit set. Each
    // setting then comes from this struct, and `from`, which may be null, is never read. With the
    // right shader and borderRadius alone flagged, the mask is 2048 and just the radius is taken
    // from the settings.
    const std::int32_t mask = UsesRoundRectShader(src) ? static_cast<std::int32_t>(overrides) : -1;
    const auto mine = [mask](O flag) { return (mask & static_cast<std::int32_t>(flag)) != 0; };
    const auto anyOf = [mask](std::int32_t flags) { return (mask & flags) != 0; };
    const Material* from = src.get();

    const bool ownTexture = mine(O::texture);
    const std::shared_ptr<Texture> mainTexture = ownTexture ? texture : from->MainTexture();
    const Vector2 offset = ownTexture ? texturePosition : from->GetTextureOffset();
    const Vector2 scale = ownTexture ? textureSize : from->GetTextureScale();
    const bool linear = mine(O::gradientType) ? gradientType == GradientType::Linear : from->IsKeywordEnabled(kLinear);
    const bool radial = mine(O::gradientType) ? gradientType == GradientType::Radial : from->IsKeywordEnabled(kRadial);
    const float relative =
        mine(O::gradientRelative) ? (gradientRelative ? 1.f : 0.f) : from->GetFloat("_GradientRelative");
    const Color color0 = mine(O::gradientColor0) ? gradientColor0 : from->GetColor("_GradientColor0");
    const Color color1 = mine(O::gradientColor1) ? gradientColor1 : from->GetColor("_GradientColor1");
    const float angle = mine(O::gradientAngle) ? gradientAngle : from->GetFloat("_GradientAngle");
    const Color border = mine(O::borderColor) ? borderColor : from->GetColor("_BorderColor");
    const float radius = mine(O::borderRadius) ? borderRadius : from->GetFloat("_BorderRadius");
    const float borderWidth = mine(O::borderSize) ? borderSize : from->GetFloat("_BorderSize");
    const float blur = mine(O::borderBlur) ? borderBlur : from->GetFloat("_BorderBlur");
    const std::shared_ptr<Texture> displace =
        mine(O::displaceTexture) ? displaceTexture : from->GetTexture("_DisplaceTex");
    const Color shadow = mine(O::shadowColor) ? shadowColor : from->GetColor("_ShadowColor");

    // One flag of a packed group is enough to start from the defaults instead of the material's
    // vector: with gradientPosition (0.2, 0.3) alone flagged, the result is (0.2, 0.3, 1, 1). The
    // group masks are sums of their flags, here 128 + 256 = 384.
    Vector4 gradientArea = anyOf(mask_GradientXYWH) ? Vector4(0, 0, 1, 1) : from->GetVector("_GradientXYWH");
    if (mine(O::gradientPosition))
        gradientArea = {gradientPosition.x, gradientPosition.y, gradientArea.z, gradientArea.w};
    if (mine(O::gradientSize)) gradientArea = {gradientArea.x, gradientArea.y, gradientSize.x, gradientSize.y};
    Vector4 displacement = anyOf(mask_DisplaceUVCF) ? Vector4() : from->GetVector("_DisplaceUVCF");
    if (mine(O::displaceUV)) displacement = {displaceUV.x, displaceUV.y, displacement.z, displacement.w};
    if (mine(O::displaceConst)) displacement.z = displaceConst;
    if (mine(O::displaceFactor)) displacement.w = displaceFactor;
    Vector4 shadowShape = anyOf(mask_ShadowXYSB) ? Vector4() : from->GetVector("_ShadowXYSB");
    if (mine(O::shadowPosition)) shadowShape = {shadowPosition.x, shadowPosition.y, shadowShape.z, shadowShape.w};
    if (mine(O::shadowDeltaSize)) shadowShape.z = shadowDeltaSize;
    if (mine(O::shadowDeltaBlur)) shadowShape.w = shadowDeltaBlur;

    // This is the size before the displacement margin is added below, so the shader keeps the true
    // rectangle while the mesh around it grows.
    mat->SetVector("_QuadXYWH", {0, 0, size.x, size.y});
    mat->SetTexture("_MainTex", mainTexture);
    mat->SetTextureOffset("_MainTex", offset);
    mat->SetTextureScale("_MainTex", scale);
    // Two equal colours make a flat gradient, so both variants are switched off. Otherwise linear
    // wins where the source material has both keywords on.
    if (color0 == color1) {
        SetKeyword(*mat, kLinear, false);
        SetKeyword(*mat, kRadial, false);
    } else {
        SetKeyword(*mat, kLinear, linear);
        SetKeyword(*mat, kRadial, radial && !linear);
    }
    mat->SetFloat("_GradientRelative", relative);
    mat->SetColor("_GradientColor0", color0);
    mat->SetColor("_GradientColor1", color1);
    mat->SetVector("_GradientXYWH", gradientArea);
    mat->SetFloat("_GradientAngle", angle);
    mat->SetColor("_BorderColor", border);
    mat->SetFloat("_BorderRadius", radius);
    mat->SetFloat("_BorderSize", borderWidth);
    mat->SetFloat("_BorderBlur", blur);
    mat->SetTexture("_DisplaceTex", displace);
    mat->SetVector("_DisplaceUVCF", displacement);
    mat->SetColor("_ShadowColor", shadow);
    mat->SetVector("_ShadowXYSB", shadowShape);
    SetKeyword(*mat, kDisplace, displacement.w != 0);

    if (displacement.w != 0) {
        // The larger reach is added on both sides, hence the factor 2. With a constant of 0.5 and
        // a factor of 10 the reaches are -5 and 5, so a 100 by 40 quad becomes 110 by 50. For
        // constants from 0 to 1 the margin is never negative, whichever sign the factor has.
        const float margin = 2 * std::max(-displacement.z * displacement.w, (1 - displacement.z) * displacement.w);
        size += Vector2(margin, margin);
    }
}

// Must be called before UpdateRect clears the shadow colour in `src` for an external shadow, or
// the copy would have no shadow to draw.
void RoundRect::UpdateShadowMaterial(std::shared_ptr<Material>& mat, const Material& src) {
    if (!mat) mat = NewInstance(&src);
    if (&mat->GetShader() != &RoundRectShader()) mat->SetShader(&RoundRectShader());
    mat->SetVector("_QuadXYWH", src.GetVector("_QuadXYWH"));
    mat->SetTexture("_MainTex", src.MainTexture());
    mat->SetTextureOffset("_MainTex", src.GetTextureOffset());
    mat->SetTextureScale("_MainTex", src.GetTextureScale());
    SetKeyword(*mat, kLinear, src.IsKeywordEnabled(kLinear));
    SetKeyword(*mat, kRadial, src.IsKeywordEnabled(kRadial));
    for (const char* name : {"_GradientRelative", "_GradientAngle", "_BorderRadius", "_BorderSize", "_BorderBlur"}) {
        mat->SetFloat(name, src.GetFloat(name));
    }
    for (const char* name : {"_GradientColor0", "_GradientColor1", "_BorderColor", "_ShadowColor"}) {
        mat->SetColor(name, src.GetColor(name));
    }
    const Vector4 displacement = src.GetVector("_DisplaceUVCF");
    SetKeyword(*mat, kDisplace, displacement.z != 0 || displacement.w != 0);
    mat->SetTexture("_DisplaceTex", src.GetTexture("_DisplaceTex"));
    for (const char* name : {"_GradientXYWH", "_DisplaceUVCF", "_ShadowXYSB"})
        mat->SetVector(name, src.GetVector(name));
}

bool RoundRect::UpdateRect(Vector2 center, Vector2 size, Material& mat, Color color, Vector2& expand_size,
                           Rect& total_rect, bool external_shadow) {
    Rect rect = Rect::FromCenter(center, size);
    if (external_shadow) {
        mat.SetColor("_ShadowColor", Color{0, 0, 0, 0});
    } else {
        Color shadow = mat.GetColor("_ShadowColor");
        // This product relies on UpdateMaterial having written the colour afresh. Run twice on the
        // same value, a shadow alpha of 0.5 under a host alpha of 0.5 would drop to 0.25 and then
        // to 0.125.
        shadow.a *= color.a;
        mat.SetColor("_ShadowColor", shadow);
        if (shadow.a > 0) {
            const Vector4 shape = mat.GetVector("_ShadowXYSB");
            // shape.z is a share of the size, not a length. A 100 by 40 quad centred on 0, with an
            // offset of (5, 0) and a z of 0.1, has a 110 by 44 shadow that runs from -50 to 60
            // across, so the total area does too.
            const Rect shadowRect = Rect::FromCenter(center + Vector2(shape.x, shape.y), size * (1 + shape.z));
            rect = VectorExtensions::Encapsulate(rect, shadowRect);
        }
    }
    // Size changes under about 0.00001 units are ignored. On false both outputs keep their old
    // values, so the caller can keep its mesh.
    if ((expand_size - size).SqrMagnitude() < 1e-10f && total_rect == rect) return false;
    expand_size = size;
    total_rect = rect;
    return true;
}

namespace {

// The first four points are the corners of the drawn quad. The last two are opposite corners of
// the total area: no triangle uses them, so they draw nothing but stretch the vertices' extent to
// take in the shadow.
struct Quad {
    std::array<Vector3, 6> positions;
    std::array<Vector2, 6> uvs;
};

Quad QuadOf(Vector2 pivot, Vector2 size, Vector2 expand_size, Rect total_rect) {
    // Before the first UpdateRect expand_size is zero, and the plain size stands in for it.
    const Vector2 e = expand_size.SqrMagnitude() > 0 ? expand_size : size;
    const Vector2 s{size.x != 0 ? size.x : 1, size.y != 0 ? size.y : 1};
    // Texture coordinates are centred on 0 and measured in the plain size, so its edge stays at
    // 0.5 however far the quad grows: 120 drawn for a size of 100 gives 0.6. A zero size divides
    // by 1 instead.
    const float u = 0.5f * e.x / s.x;
    const float v = 0.5f * e.y / s.y;
    return {{Vector3(-pivot.x * e.x, -pivot.y * e.y, 0), Vector3(-pivot.x * e.x, (1 - pivot.y) * e.y, 0),
             Vector3((1 - pivot.x) * e.x, (1 - pivot.y) * e.y, 0), Vector3((1 - pivot.x) * e.x, -pivot.y * e.y, 0),
             Vector3(total_rect.Min(), 0), Vector3(total_rect.Max(), 0)},
            {Vector2(-u, -v), Vector2(-u, v), Vector2(u, v), Vector2(u, -v), Vector2(), Vector2()}};
}

constexpr std::array<int, 6> kTriangles{0, 1, 2, 2, 3, 0};

}  // namespace

void RoundRect::PopulateMesh(VertexBuffer& vertices, Color color, Vector2 pivot, Vector2 size, Vector2 expand_size,
                             Rect total_rect) {
    const Quad quad = QuadOf(pivot, size, expand_size, total_rect);
    vertices.Clear();
    for (std::size_t index = 0; index < quad.positions.size(); ++index) {
        vertices.AddVertex(quad.positions[index], color, quad.uvs[index]);
    }
    vertices.AddTriangle(0, 1, 2);
    vertices.AddTriangle(2, 3, 0);
}

void RoundRect::PopulateMesh(std::shared_ptr<Mesh>& mesh, Color color, Vector2 pivot, Vector2 size, Vector2 expand_size,
                             Rect total_rect) {
    const Quad quad = QuadOf(pivot, size, expand_size, total_rect);
    if (!mesh) {
        mesh = std::make_shared<Mesh>();
        mesh->name = std::string(kInstanceName);
    }
    mesh->Clear();
    mesh->SetVertices({quad.positions.begin(), quad.positions.end()});
    mesh->SetUvs({quad.uvs.begin(), quad.uvs.end()});
    const Color32 shown = color;
    mesh->SetColors(std::vector<Color32>{shown, shown, shown, shown, Color32(), Color32()});
    mesh->SetTriangles({kTriangles.begin(), kTriangles.end()});
    mesh->RecalculateBounds();
}

void RoundRect::UpdateShadowMatrix(const Transform& tfm, Transform& stfm) {
    const Vector3 main = tfm.Position();
    stfm.SetPosition({main.x, main.y, stfm.Position().z});
    stfm.SetRotation(tfm.Rotation());
    // Taken after the position and rotation are set but before the scale, because the new scale
    // corrects the current one. If the main x axis measures 2 in the shadow's space and the
    // shadow's local x scale is 1, it becomes 2; the next call measures 1 and leaves it there.
    const Matrix4x4 toShadow = stfm.WorldToLocal();
    const Matrix4x4& world = tfm.LocalToWorld();
    const Vector3 scale = stfm.LocalScale();
    stfm.SetLocalScale({scale.x * toShadow.MultiplyVector(Column(world, 0)).x,
                        scale.y * toShadow.MultiplyVector(Column(world, 1)).y,
                        scale.z * toShadow.MultiplyVector(Column(world, 2)).z});
}

// --- The interface host ---

void RoundRectGraphic::Describe(Type<RoundRectGraphic>& type) {
    type.Base<Graphic>()
        .Field("roundRect", &RoundRectGraphic::roundRect)
        .Field("shadowObject", &RoundRectGraphic::shadowObject);
}

void RoundRectGraphic::OnCreated() { rtfm = GetRectTransform(); }

void RoundRectGraphic::OnDestroyed() {
    mat = nullptr;
    if (shadowObject) Destroy(shadowObject->sceneObject);
}

// Outside world space a world unit counts as a pixel, so a rectangle scaled by 2 gives 0.5 local
// units per pixel. In world space the main camera decides. Without a canvas, or without that
// camera, the result is zero and adds no smoothing.
Vector2 RoundRectGraphic::EstimateAntialiasingSize(Ref<Canvas> canvas, Ref<RectTransform> rectTransform) {
    if (!canvas) return {};
    if (canvas->renderMode != CanvasMode::WorldSpace) {
        return rectTransform ? AxisLengths(rectTransform->transform->WorldToLocal()) : Vector2(1, 1);
    }
    const Ref<Camera> camera = Camera::Main();
    return camera
               ? CameraExtensions::GetPixelSize(camera, rectTransform ? rectTransform->transform : Ref<Transform>(), 0)
               : Vector2();
}

void RoundRectGraphic::UpdateMat() {
    if (isShadow()) return;
    const Rect area = rtfm->GetRect();
    Vector2 quad = area.Size();
    roundRect.UpdateMaterial(mat, material, quad);
    if (shadowObject) {
        // Handing over the generated material as the shadow's source is what makes isShadow true
        // there. The shadow's own `mat` is a second material, because the main one loses its
        // shadow colour in UpdateRect below.
        shadowObject->material = mat;
        RoundRect::UpdateShadowMaterial(shadowObject->mat, *mat);
    }
    RoundRect::UpdateRect(area.Center(), quad, *mat, color, expand_size, total_rect, static_cast<bool>(shadowObject));
    // Dividing the length by the square root of 2 turns two pixel sizes into one: (0.5, 0.5) gives
    // 0.5. The blur is then raised to at least that width.
    const float smoothing = EstimateAntialiasingSize(GetCanvas(), rtfm).Magnitude() / 1.4142135f;
    mat->SetFloat("_BorderBlur", std::max(mat->GetFloat("_BorderBlur"), smoothing));
}

std::shared_ptr<Material> RoundRectGraphic::MaterialForRendering() {
    if (isShadow()) return mat ? mat : material;
    // The interface host is rebuilt whenever it is drawn, so that a change of its rectangle shows at once.
    UpdateMat();
    return mat;
}

Texture* RoundRectGraphic::MainTexture() { return mat ? mat->MainTexture().get() : nullptr; }

void RoundRectGraphic::PopulateMesh(VertexBuffer& vertices) {
    const Rect area = rtfm->GetRect();
    RoundRect::PopulateMesh(vertices, isShadow() ? Color{0, 0, 0, 0} : color, rtfm->pivot, area.Size(), expand_size,
                            total_rect);
}

void RoundRectGraphic::LateUpdate() {
    if (isShadow()) return;
    if (shadowObject) {
        RoundRect::UpdateShadowMatrix(*transform, *shadowObject->transform);
        const Ref<RectTransform> shadowRect = shadowObject->GetRectTransform();
        shadowRect->pivot = rtfm->pivot;
        shadowRect->sizeDelta = rtfm->sizeDelta;
        shadowRect->anchorMin = rtfm->anchorMin;
        shadowRect->anchorMax = rtfm->anchorMax;
        shadowRect->SetAnchoredPosition(rtfm->AnchoredPosition());
        shadowObject->expand_size = expand_size;
        shadowObject->total_rect = total_rect;
        shadowObject->material = mat;
        shadowObject->raycastTarget = false;
    }
    if (roundRect.fitToChildren) {
        Bounds bounds;
        if (TransformExtensions::UpdateBounds(transform, bounds, true, false) > 0) {
            const Rect area = rtfm->GetRect();
            // sizeDelta is changed by a difference because it is not the size itself when the
            // anchors are stretched. Children 80 wide with a margin of 10 need 100, so a rectangle
            // 60 wide gains 40.
            rtfm->sizeDelta += Vector2(bounds.Size().x + 2 * roundRect.fitMargin.x - area.width,
                                       bounds.Size().y + 2 * roundRect.fitMargin.y - area.height);
        }
    }
}

// --- The world host ---

void RoundRectMesh::Describe(Type<RoundRectMesh>& type) {
    type.Field("pivot", &RoundRectMesh::pivot)
        .Field("size", &RoundRectMesh::size)
        .Field("color", &RoundRectMesh::color)
        .Field("material", &RoundRectMesh::material)
        .Field("raycastTarget", &RoundRectMesh::raycastTarget)
        .Field("roundRect", &RoundRectMesh::roundRect)
        .Field("shadowObject", &RoundRectMesh::shadowObject);
}

void RoundRectMesh::OnCreated() {
    tfm = transform;
    CacheComponents();
}

void RoundRectMesh::OnEnabled() {
    CacheComponents();
    UpdateGeometry();
}

void RoundRectMesh::OnDestroyed() {
    mesh = nullptr;
    mat = nullptr;
    if (shadowObject) Destroy(shadowObject->sceneObject);
}

void RoundRectMesh::CacheComponents() {
    if (!_renderer) _renderer = GetOrAddComponent<MeshRenderer>();
    if (!_collider) _collider = GetOrAddComponent<BoxCollider2D>();
}

void RoundRectMesh::UpdateMat() {
    if (isShadow()) return;
    CacheComponents();
    Vector2 quad = size;
    roundRect.UpdateMaterial(mat, material, quad);
    _renderer->SetMaterial(mat);
    if (shadowObject) {
        shadowObject->CacheComponents();
        shadowObject->material = mat;
        RoundRect::UpdateShadowMaterial(shadowObject->mat, *mat);
        shadowObject->_renderer->SetMaterial(shadowObject->mat);
    }
    // The mesh is rebuilt here only when the rectangle changed. A new pivot counts, since it moves
    // the centre and with it total_rect.
    if (RoundRect::UpdateRect(rect().Center(), quad, *mat, color, expand_size, total_rect,
                              static_cast<bool>(shadowObject))) {
        UpdateGeometry();
    }
}

void RoundRectMesh::UpdateGeometry() {
    CacheComponents();
    RoundRect::PopulateMesh(mesh, isShadow() ? Color{0, 0, 0, 0} : color, pivot, size, expand_size, total_rect);
    _renderer->mesh = mesh;
    UpdateCollider();
}

void RoundRectMesh::UpdateCollider() {
    CacheComponents();
    _collider->SetEnabled(raycastTarget);
    if (!raycastTarget) return;
    // UpdateMat can come back here through UpdateGeometry, which ends after one round because the
    // material is set by then. A shadow host gets none from UpdateMat, so the check below stops it
    // until its main host has supplied one.
    if (!mat) UpdateMat();
    if (!mat) return;
    _collider->offset = rect().Center();
    const float radius = mat->GetFloat("_BorderRadius");
    const Vector3 lossy = transform->WorldScale();
    const float sx = lossy.x != 0 ? lossy.x : 1;
    const float sy = lossy.y != 0 ? lossy.y : 1;
    const Rect expanded = expand_rect();
    // The edge radius adds to the box on every side, so the box is made smaller by it. At a scale
    // of 1, a 100 by 60 rectangle with a radius of 10 gets an 80 by 40 box whose rounded edge
    // reaches 100 by 60 again.
    _collider->size = Vector2::Max(
        {expanded.width - 2 * radius * std::min(sy / sx, 1.f), expanded.height - 2 * radius * sx / sy}, min_coll_size);
    _collider->edgeRadius = radius * std::min(sx, sy);
}

void RoundRectMesh::UpdateFrame() {
    if (isShadow()) return;
    // The shadow is served before this pass computes anew, so it takes the expand_size and
    // total_rect of the last UpdateMat. Clearing raycastTarget makes its UpdateCollider switch the
    // collider off.
    if (shadowObject) {
        RoundRect::UpdateShadowMatrix(*transform, *shadowObject->transform);
        shadowObject->pivot = pivot;
        shadowObject->size = size;
        shadowObject->expand_size = expand_size;
        shadowObject->total_rect = total_rect;
        shadowObject->material = mat;
        shadowObject->raycastTarget = false;
        shadowObject->UpdateCollider();
        shadowObject->UpdateGeometry();
    }
    Bounds bounds;
    if (roundRect.fitToChildren && TransformExtensions::UpdateBounds(transform, bounds, true, false) > 0) {
        size = Vector2(bounds.Size().x, bounds.Size().y) + 2 * roundRect.fitMargin;
        // UpdateMat must come before the pivot, which is divided by the expand_size it sets. With
        // bounds centred at x = 20 and a drawn width of 100 the pivot is 0.3, so the quad runs
        // from -30 to 70 around the children. The mesh may have been built with the old pivot,
        // hence the rebuild.
        UpdateMat();
        pivot = {0.5f - bounds.center.x / expand_size.x, 0.5f - bounds.center.y / expand_size.y};
        UpdateGeometry();
    } else {
        UpdateMat();
        // The corner radius, scale or raycastTarget can change without a new rectangle, so the
        // collider is refreshed on its own.
        UpdateCollider();
    }
}

void RoundRectMesh::OnWillRenderObject() {
    // Several cameras may draw the object at the same clock time, and only the first of those
    // calls updates it. The start value of -1 lets the very first call through.
    if (Time::Real() != last_update_time) {
        last_update_time = Time::Real();
        UpdateFrame();
    }
    const Ref<Camera> camera = Camera::Current();
    if (!camera) return;
    if (!mat) UpdateMat();
    if (!mat) return;
    // The blur only rises here until UpdateMat writes it again, so with pixel sizes of 0.5 and
    // then 0.2 from two cameras, the second also draws with 0.5.
    const float smoothing = CameraExtensions::GetPixelSize(camera, transform, 0).Magnitude() / 1.4142135f;
    mat->SetFloat("_BorderBlur", std::max(mat->GetFloat("_BorderBlur"), smoothing));
}

}  // namespace Zelk::ToolKit
