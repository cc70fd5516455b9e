/*
 * Takes one picture of a puzzle scene into a texture, puts it on a flat object and aims the main
 * camera at that object. `RenderTools::Render` runs the steps in a fixed order: it works out the
 * capture size, lets a disabled camera draw once, switches that camera's object off and then makes
 * the textured object. The rest serves the pieces: edge masks for the strips, the edge's position
 * row by row as a curve, and timed fades. The fades are routines that write to the same material
 * of a piece, so their time spans have to fit together.
 */
#include "toolkit/puzzles/rendering.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/frame.h"
#include "toolkit/puzzles/meshes.h"
#include "toolkit/puzzles/tools.h"

namespace Zelk::ToolKit::Puzzles {
namespace {

// How far a strip capture reaches beyond the plain view in each direction. The texture size, the
// camera size and the final zoom must share this factor, or the picture would no longer match the
// view.
constexpr float kStrokeCapture = 1.67f;
constexpr float kStrokeDensity = 1.3f;

/// An edge mask with mipmaps: on a straight strip it lies many texels to a pixel of the screen, and its thin outline,
/// taken at single texels, would show only where a pixel's centre falls in it, as dots along every joint.
std::shared_ptr<Texture> MaskTexture(int width, int height, const std::vector<Color>& pixels) {
    auto texture = std::make_shared<Texture>(width, height, TextureFormat::RGBA32, true);
    texture->SetPixels(std::span<const Color>(pixels));
    texture->Apply();
    return texture;
}

}  // namespace

std::shared_ptr<Material> OwnMaterialOf(const Ref<SceneObject>& object) {
    if (!object) return nullptr;
    const Ref<Renderer> renderer = object->GetComponent<Renderer>();
    return renderer ? renderer->OwnMaterial() : nullptr;
}

// Rendering.

Vector2 RenderTools::TextureSizeFor(float screenHeight, float aspect, bool strokeGame) {
    const float m = strokeGame ? kStrokeCapture : 1.f;
    // For strips on a screen 1080 pixels high with aspect 1.5, h = 1.67 * 1080 / 1.3 = 1387.4 and
    // the width is 2081.1, which the casts cut to 2081 by 1387. Without strips the result is 1620
    // by 1080.
    const float h = m * screenHeight / (strokeGame ? kStrokeDensity : 1.f);
    return {static_cast<float>(static_cast<int>(aspect * h)), static_cast<float>(static_cast<int>(h))};
}

RenderTools::Rendered RenderTools::Render(Vector3 renderCameraPosition, float renderCameraSize,
                                          Vector3 texturedObjectPosition, bool strokeGame,
                                          const Ref<Camera>& mainCamera, bool isEnableMeshRenderer) {
    const float aspect = mainCamera->Aspect();
    const CameraParameters parameters = CalculateCameraParameters(renderCameraSize, aspect, strokeGame);
    Rendered rendered;
    rendered.renderCamera = CreateRenderCamera(parameters.cameraSize, parameters.cameraAspect, renderCameraPosition);
    const Vector2 size = TextureSizeFor(static_cast<float>(Screen::Height()), aspect, strokeGame);
    std::shared_ptr<Texture> texture = CreateRenderTexture(size, rendered.renderCamera);
    // The picture is already taken here. The textured object is made only afterwards, so it cannot
    // show up in its own picture.
    rendered.renderCamera->sceneObject->SetActive(false);
    rendered.texturedObject =
        CreateTexturedObject(texturedObjectPosition, texture, "TexturedObject", isEnableMeshRenderer);
    // Dividing by the multiplier leaves the extra reach of a strip capture outside the view: a
    // height of 1387 gives 1387 / 1.67 / 2 = 415.3 units above and below the camera's centre.
    MoveMainCameraToRenderedSceneObject(static_cast<float>(texture->Height()) / parameters.cameraSizeMultiplier * 0.5f,
                                        texturedObjectPosition, mainCamera);
    return rendered;
}

Ref<Camera> RenderTools::CreateRenderCamera(float size, float aspect, Vector3 position) {
    const Ref<SceneObject> object = SceneObject::Create("RenderCamera");
    object->transform->SetPosition(position);
    const Ref<Camera> camera = object->AddComponent<Camera>();
    // Clearing with zero alpha keeps the places where nothing is drawn transparent in the texture.
    camera->clearMode = ClearMode::SolidColor;
    camera->backgroundColor = Color(0, 0, 0, 0);
    // Deeper than the thousand units of a flat puzzle scene: the backdrops of ours lie further back.
    camera->farClipPlane = 20000;
    // The scene alone: the overlay's buttons, kept across scenes, stand before the main camera as the picture is
    // taken, and their copies would slide about with the pieces.
    camera->drawsPersistent = false;
    camera->orthographicSize = size;
    camera->SetAspect(aspect);
    // It draws only when asked.
    camera->SetEnabled(false);
    return camera;
}

std::shared_ptr<Texture> RenderTools::CreateRenderTexture(Vector2 textureSize, const Ref<Camera>& renderCamera) {
    // A side that was cut down to zero is raised to one pixel, the least a texture can have.
    auto texture = std::make_shared<RenderTexture>(std::max(static_cast<int>(textureSize.x), 1),
                                                   std::max(static_cast<int>(textureSize.y), 1));
    // The target has to be set before the draw, or the picture would not land in this texture.
    renderCamera->targetTexture = texture;
    renderCamera->Render();
    return texture;
}

Ref<SceneObject> RenderTools::CreateTexturedObject(Vector3 position, std::shared_ptr<Texture> texture,
                                                   std::string_view name, bool enableRenderer) {
    const Ref<SceneObject> object = SceneObject::Create(std::string(name));
    object->transform->SetPosition(position);
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    auto material = Material::Create(ShaderVariables::DefaultShaderName);
    material->SetMainTexture(texture);
    renderer->SetMaterial(std::move(material));
    renderer->mesh = MeshFactory::BasicNewMesh(texture->Size());
    renderer->SetEnabled(enableRenderer);
    return object;
}

void RenderTools::MoveMainCameraToRenderedSceneObject(float size, Vector3 position, const Ref<Camera>& mainCamera) {
    // The view is orthographic, so stepping back 2000 units changes no sizes; the zoom comes from
    // `orthographicSize` alone, which is half the view's height.
    mainCamera->transform->SetPosition(position + Vector3(0, 0, -2000));
    mainCamera->orthographicSize = size;
}

RenderTools::CameraParameters RenderTools::CalculateCameraParameters(float defaultHeight, float defaultAspect,
                                                                     bool stroke) {
    CameraParameters parameters{defaultHeight, 1, defaultAspect};
    if (stroke) {
        // Height and width grow by the same factor, so the aspect keeps its value: a size of 5
        // becomes 8.35 with a multiplier of 1.67. `defaultHeight` is a divisor below and must not
        // be zero.
        parameters.cameraSize = defaultHeight * kStrokeCapture;
        parameters.cameraAspect = defaultAspect * kStrokeCapture / kStrokeCapture;
    }
    parameters.cameraSizeMultiplier = parameters.cameraSize / defaultHeight;
    return parameters;
}

// Masks.

ProceduralTextureFactory::Masks ProceduralTextureFactory::CreateForStrokes(
    const std::shared_ptr<Texture>& sourceTexture, float alphaMin, float alphaMax) {
    Masks masks;
    masks.right = CalculateProceduralTexture(sourceTexture, alphaMin, alphaMax);
    masks.left = MirrorTexture(masks.right);
    return masks;
}

std::shared_ptr<Texture> ProceduralTextureFactory::CalculateProceduralTexture(const std::shared_ptr<Texture>& source,
                                                                              float alphaMin, float alphaMax) {
    const std::vector<Color32>& pixels = source->Pixels();
    std::vector<Color> result;
    result.reserve(pixels.size());
    const float mid = (alphaMin + alphaMax) / 2;
    for (const Color32& pixel : pixels) {
        const float alpha = static_cast<float>(pixel.a) / 255.f;
        // The strict comparison keeps a pixel exactly at `alphaMin` away from the division, so
        // equal limits cannot lead to 0 / 0.
        const float t = alpha > alphaMin ? ::Engine::Math::Clamp01((alpha - alphaMin) / (alphaMax - alphaMin)) : 0.f;
        // With limits 0.2 and 0.8, `mid` is 0.5. An alpha of 0.35 gives t = 0.25 and blue at half
        // alpha; 0.65 gives t = 0.75 and a colour halfway between red and green. Blue thus grows
        // solid up to the middle, where red takes over and then turns to green.
        if (t > mid) {
            const float s = ::Engine::Math::Clamp01((1 - t) / mid);
            result.push_back(Color::Lerp(Color::Green(), Color::Red(), s));
        } else {
            const float s = ::Engine::Math::Clamp01(t / mid);
            result.push_back({0, 0, 1, s});
        }
    }
    return MaskTexture(source->Width(), source->Height(), result);
}

std::shared_ptr<Texture> ProceduralTextureFactory::MirrorTexture(const std::shared_ptr<Texture>& source) {
    const std::vector<Color32>& pixels = source->Pixels();
    std::vector<Color> result;
    result.reserve(pixels.size());
    for (const Color32& pixel : pixels) {
        const float alpha = static_cast<float>(pixel.a) / 255.f, red = static_cast<float>(pixel.r) / 255.f;
        // Swaps the two sides by colour and leaves the pixels where they are. Solid blue becomes
        // red and clear blue becomes green, while red becomes solid blue and green becomes clear
        // blue. This relies on the source's blue being either zero or full, as
        // `CalculateProceduralTexture` writes it.
        result.push_back(pixel.b > 0 ? Color(alpha, 1 - alpha, 0, 1) : Color(0, 0, 1, red));
    }
    return MaskTexture(source->Width(), source->Height(), result);
}

// The edge's profile.

Curve TestTextureAnalizer::AnalizeTexture(const std::shared_ptr<Texture>& tex, int accuracy) {
    const int w = tex->Width(), h = tex->Height();
    std::vector<Keyframe> keys;
    // One key for every `accuracy` rows, timed by the row's share of the height: 256 rows with an
    // accuracy of 8 give 32 keys from 0 to 0.96875. An accuracy above the height gives a curve
    // without keys, and zero is not allowed.
    for (int i = 0; i < h / accuracy; ++i) {
        keys.emplace_back(static_cast<float>(accuracy) / static_cast<float>(h) * static_cast<float>(i),
                          GetBestPointInRow(tex, w, i * accuracy));
    }
    return Curve(std::move(keys));
}

float TestTextureAnalizer::GetBestPointInRow(const std::shared_ptr<Texture>& tex, int size, int index) {
    return GetBestPointInRow(tex->GetPixels({0, index, size, 1}), size, 0);
}

float TestTextureAnalizer::GetBestPointInRow(std::span<const Color32> colors, int size, int index) {
    int lastClear = 0, firstOpaque = size;
    for (int x = 0; x < size; ++x) {
        const Color32& pixel = colors[static_cast<std::size_t>(index * size + x)];
        if (pixel.a == 255) {
            firstOpaque = x;
            break;
        }
        if (pixel.a == 0) lastClear = x;
    }
    // The edge is taken halfway between the last clear pixel and the first opaque one, as a share
    // of the width: 20 and 27 in a row of 64 give 47 / 128 = 0.367. A row without an opaque pixel
    // counts its end as opaque.
    return static_cast<float>(lastClear + firstOpaque) / static_cast<float>(2 * size);
}

// Fades.

void AsyncColorHelper::OutlineColorMoveToWhiteThenCustom(const Ref<SceneObject>& sceneObject, float allTime,
                                                         float delay, float colorLerpTime, Color outlineColor,
                                                         Behaviour& behaviour) {
    std::shared_ptr<Material> material = OwnMaterialOf(sceneObject);
    if (!material) return;
    material->SetColor(ShaderVariables::OutlineColor, Color(1, 1, 1, 0));
    // Both fades write the same colour, so the first must be over before the second starts:
    // `delay` + `colorLerpTime` may not exceed `allTime` - `colorLerpTime`.
    behaviour.Run(OutlineColorMoveTo(material, Color::White(), delay, colorLerpTime));
    behaviour.Run(OutlineColorMoveTo(material, outlineColor, allTime - colorLerpTime, colorLerpTime));
}

Task AsyncColorHelper::OutlineColorMoveTo(std::shared_ptr<Material> material, Color color, float delay, float time) {
    const float start = Time::SinceSceneLoad();
    co_await Seconds(delay);
    // Read after the wait, so that the fade sets out from whatever an earlier one has left, not
    // from the colour at the time of the call.
    const Color from = material->GetColor(ShaderVariables::OutlineColor);
    for (;;) {
        const float elapsed = Time::SinceSceneLoad() - delay - start;
        if (elapsed >= time) break;
        material->SetColor(ShaderVariables::OutlineColor, Color::Lerp(from, color, elapsed / time));
        co_await EndOfFrame();
    }
    // The loop ends before it writes the last step, so the exact target is set here.
    material->SetColor(ShaderVariables::OutlineColor, color);
}

Task AsyncColorHelper::HideThanDestroySceneObject(Ref<SceneObject> sceneObject, float delay, float time) {
    // Without a material there is nothing to fade, and the object goes as soon as `delay` is over.
    const std::shared_ptr<Material> material = OwnMaterialOf(sceneObject);
    const float start = Time::SinceSceneLoad();
    co_await Seconds(delay);
    if (material) {
        const std::string_view name = material->HasProperty("_Color") ? "_Color" : ShaderVariables::OutlineColor;
        for (;;) {
            const float elapsed = Time::SinceSceneLoad() - delay - start;
            if (elapsed >= time) break;
            // Counted from full alpha, whatever the colour had before: with a delay and a time of
            // 0.5 each, the alpha is 0.5 after 0.75 seconds.
            SetAlpha(*material, name, 1 - elapsed / time);
            if (material->HasProperty(ShaderVariables::Alpha))
                material->SetFloat(ShaderVariables::Alpha, 1 - elapsed / time);
            co_await EndOfFrame();
        }
        SetAlpha(*material, name, 0);
    }
    // The object may have been destroyed by someone else during the waits.
    if (sceneObject) Destroy(sceneObject);
}

void AsyncColorHelper::SetAlpha(Material& material, std::string_view colorName, float alpha) {
    // Only the alpha is replaced, so the colour an outline fade has set stays as it is.
    Color color = material.GetColor(colorName);
    color.a = alpha;
    material.SetColor(colorName, color);
}

}  // namespace Zelk::ToolKit::Puzzles
