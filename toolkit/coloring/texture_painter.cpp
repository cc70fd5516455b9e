/*
 * Renders a canvas tile into its camera's own target, one frame each time it is enabled. Init ties
 * the painter to a tile and leaves it switched off; once enabled, the pre-render step sets the
 * camera up and reshapes a quad to its view, and the post-render step draws the tile's front
 * picture, lets the GPU painter draw over it and switches everything off again. The quad and its
 * material are shared by all painters. A separate small class records a texture's identifier and
 * size, so that two such records can be compared and hashed.
 */
#include "toolkit/coloring/texture_painter.h"

#include <functional>

#include "engine/render/camera.h"
#include "engine/render/draw.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/engine/scene/transform_extensions.h"
#include "toolkit/scenario/older/runtime_assets.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace {

namespace RuntimeAssets = Modules::ToolKit::Scenario::RuntimeAssets;

}  // namespace

void TexturePainter::Describe(Type<TexturePainter>&) {}

// Returns a reference to one shared slot, empty until Create fills it, so callers can assign
// through it as well as read.
std::shared_ptr<Material>& TexturePainter::solid_material() {
    static std::shared_ptr<Material> material;
    return material;
}

std::shared_ptr<Mesh>& TexturePainter::mesh() {
    static std::shared_ptr<Mesh> quad;
    return quad;
}

Ref<TexturePainter> TexturePainter::Create(CanvasPainter::TextureTile* tile) {
    if (!solid_material()) solid_material() = Material::Create("Painter/CanvasSolidShader");
    const Ref<Engine::SceneObject> object = Engine::SceneObject::Create("cam");
    const Ref<TexturePainter> painter = SceneObjectExtensions::EnsureComponent<TexturePainter>(object);
    // Without a tile the painter has no camera yet; Init has to be called later with one.
    if (tile) painter->Init(tile);
    return painter;
}

void TexturePainter::Init(CanvasPainter::TextureTile* served) {
    // Makes the next render clear the target and skip the front picture.
    tex_initialized = false;
    if (served && served->tfm && served->tfm->object) {
        TransformExtensions::ResetToParent(sceneObject->transform, served->tfm->object->transform);
        const Bounds bounds = served->mesh ? served->mesh->GetBounds() : Bounds();
        sceneObject->transform->SetLocalPosition(bounds.center + Vector3(0, 0, -1));
    }
    // Stored before InitCam, because CamSetup returns early while there is no tile.
    tile = served;
    InitCam();
    // Comes after InitCam so that the camera exists and is switched off too.
    SetEnabled(false);
}

void TexturePainter::InitCam() {
    cam = SceneObjectExtensions::EnsureComponent<Engine::Camera>(sceneObject);
    cam->depth = -10;
    CamSetup();
}

void TexturePainter::CamSetup() {
    if (!cam || !tile) return;
    const Color32 back = CanvasPainter::TextureTile::BackgroundColor;
    cam->backgroundColor = Color(back.r / 255.f, back.g / 255.f, back.b / 255.f, 0);
    // The tile renders into a target of its own, one pixel a world unit, rather than a corner of the screen.
    if (!cam->targetTexture || cam->targetTexture->Width() != tile->size) {
        cam->targetTexture = std::make_shared<RenderTexture>(tile->size, tile->size);
        RuntimeAssets::MarkGC(cam->targetTexture.get());
    }
    cam->rect = {0, 0, 1, 1};
    cam->orthographicSize = static_cast<float>(tile->size) / 2;
    // No scene layer is drawn; the target receives only what OnPostRender draws.
    cam->cullingMask = 0;
    // With Nothing, the target keeps what earlier renders left in it, so only the first render
    // after Init clears.
    cam->clearMode = clear_once_ ? Engine::ClearMode::SolidColor : Engine::ClearMode::Nothing;
}

void TexturePainter::SetEnabled(bool state) {
    if (cam) cam->SetEnabled(state);
    Behaviour::SetEnabled(state);
    sceneObject->SetActive(state);
}

Vector3 TexturePainter::ViewPoint(float x, float y) const {
    if (!cam || !tile || !tile->tfm || !tile->tfm->object) return {};
    const Vector3 world = cam->ViewportToWorldPoint(Vector3(x, y, 0));
    return tile->tfm->object->transform->WorldToLocal().MultiplyVector(world);
}

void TexturePainter::OnPreRender() {
    // Set before CamSetup, which turns it into the clear mode.
    clear_once_ = !tex_initialized;
    CamSetup();
    if (!mesh()) mesh() = std::make_shared<Mesh>();
    const Vector3 a = ViewPoint(0, 0);
    const Vector3 b = ViewPoint(1, 1);
    Mesh& quad = *mesh();
    quad.Clear();
    // The corners run bottom left, top left, top right, bottom right, in step with the UVs below.
    // The quad is shifted a quarter unit left and up: a view from (0, 0) to (256, 256) gives x
    // from -0.25 to 255.75 and y from 0.25 to 256.25.
    quad.SetVertices({{a.x - 0.25f, a.y + 0.25f, 0},
                      {a.x - 0.25f, b.y + 0.25f, 0},
                      {b.x - 0.25f, b.y + 0.25f, 0},
                      {b.x - 0.25f, a.y + 0.25f, 0}});
    quad.SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0);
    quad.SetTriangles({0, 1, 2, 0, 2, 3});
    quad.RecalculateBounds();
}

void TexturePainter::OnPostRender() {
    if (!tile) return;
    const Matrix4x4 toWorld =
        tile->tfm && tile->tfm->object ? tile->tfm->object->transform->LocalToWorld() : Matrix4x4::Identity();
    if (tex_initialized && tile->texture_front_2d && solid_material()) {
        Engine::Texture& front = *tile->texture_front_2d;
        const Engine::FilterMode own = front.filterMode;
        // The front picture is drawn unfiltered, and its own filter is put back right after, since
        // the texture belongs to the tile.
        front.filterMode = Engine::FilterMode::Point;
        Engine::DrawOptions options;
        options.mainTexture = &front;
        Engine::Draw::SubMesh(*mesh(), -1, toWorld, *solid_material(), options);
        front.filterMode = own;
    }
    if (painter_gpu) painter_gpu->OnRender(*tile);
    // From here on renders build on the front picture instead of a cleared target, until Init is
    // called again.
    tex_initialized = true;
    clear_once_ = false;
    SetEnabled(false);
}

void TexturePainter::Dispose() {
    if (cam) cam->targetTexture.reset();
    if (sceneObject) Destroy(sceneObject);
    // The tile and the GPU painter are plain pointers that are not owned here, so they are only
    // forgotten.
    tile = nullptr;
    painter_gpu = nullptr;
    cam = {};
}

TextureAssetInfo::TextureAssetInfo(const std::shared_ptr<Engine::Texture>& texture) {
    // A null texture leaves the info as if default constructed, with no reference and an empty
    // identifier.
    if (!texture) return;
    set_tex(texture);
    _texID = texID().value_or("");
    _size = texture->Size();
}

void TextureAssetInfo::set_tex(const std::shared_ptr<Engine::Texture>& texture) {
    if (!_tex) _tex.emplace();
    _tex->SetAsset(texture);
}

Vector2 TextureAssetInfo::size() const {
    const auto texture = tex();
    return texture ? texture->Size() : Vector2();
}

// Compares the identifier read through the reference, the one stored at construction, and the
// size. The bound is on the squared distance, so sizes up to about 0.00001 apart count as the
// same.
bool TextureAssetInfo::Equals(const TextureAssetInfo* other) const {
    if (other == this) return true;
    if (!other) return false;
    return texID() == other->texID() && _texID == other->_texID &&
           (_size - other->_size).SqrMagnitude() < 9.9999994e-11f;
}

bool TextureAssetInfo::HasChanged() const {
    const TextureAssetInfo now(tex());
    return !Equals(&now);
}

std::size_t TextureAssetInfo::GetHashCode() const {
    const std::size_t h1 = std::hash<std::string>()(texID().value_or(""));
    const std::size_t h2 = std::hash<std::string>()(_texID);
    const std::size_t h3 = std::hash<float>()(_size.x) ^ (std::hash<float>()(_size.y) << 1);
    return ((h1 * 33) ^ h2) * 33 ^ h3;
}

}  // namespace Zelk::ToolKit::LegacyDrawing
