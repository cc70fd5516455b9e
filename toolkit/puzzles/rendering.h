#pragma once

#include <memory>
#include <string_view>

#include "engine/base/math/color.h"
#include "engine/base/math/curve.h"
#include "engine/base/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Camera;
class Material;
class Texture;
}  // namespace Engine

namespace Zelk::ToolKit::Puzzles {

/// Renders what a puzzle scene shows once into a texture and shows it on a flat object in its place, one unit a pixel.
struct RenderTools {
    struct Rendered {
        Ref<Camera> renderCamera;
        Ref<SceneObject> texturedObject;
    };

    /// With strips the capture covers 1.67 times the view at 1 / 1.3 of the screen's density, so that the strips'
    /// ends beyond the view still show the picture. The main camera is left looking at the textured object.
    static Rendered Render(Vector3 renderCameraPosition, float renderCameraSize, Vector3 texturedObjectPosition,
                           bool strokeGame, const Ref<Camera>& mainCamera, bool isEnableMeshRenderer);
    static Ref<Camera> CreateRenderCamera(float size, float aspect, Vector3 position);
    static std::shared_ptr<Texture> CreateRenderTexture(Vector2 textureSize, const Ref<Camera>& renderCamera);
    static Ref<SceneObject> CreateTexturedObject(Vector3 position, std::shared_ptr<Texture> texture,
                                                 std::string_view name, bool enableRenderer);
    static void MoveMainCameraToRenderedSceneObject(float size, Vector3 position, const Ref<Camera>& mainCamera);

    struct CameraParameters {
        float cameraSize = 0;
        float cameraSizeMultiplier = 1;
        float cameraAspect = 1;
    };
    static CameraParameters CalculateCameraParameters(float defaultHeight, float defaultAspect, bool stroke);
    /// The texture's pixel size that `Render` takes for a screen of that pixel height.
    static Vector2 TextureSizeFor(float screenHeight, float aspect, bool strokeGame);
};

/// The two edge masks of the strips, from a picture whose rows run from clear at the left to opaque at the right: blue
/// with a soft alpha outside the edge, red on it and green inside.
struct ProceduralTextureFactory {
    struct Masks {
        std::shared_ptr<Texture> left;
        std::shared_ptr<Texture> right;
    };
    static Masks CreateForStrokes(const std::shared_ptr<Texture>& sourceTexture, float alphaMin, float alphaMax);
    static std::shared_ptr<Texture> CalculateProceduralTexture(const std::shared_ptr<Texture>& source, float alphaMin,
                                                               float alphaMax);
    static std::shared_ptr<Texture> MirrorTexture(const std::shared_ptr<Texture>& source);
};

/// Measures where a mask picture's edge lies in each row, for the star trails along a joint.
struct TestTextureAnalizer {
    static Curve AnalizeTexture(const std::shared_ptr<Texture>& tex, int accuracy);
    static float GetBestPointInRow(const std::shared_ptr<Texture>& tex, int size, int index);
    static float GetBestPointInRow(std::span<const Color32> colors, int size, int index);
};

/// The fades of the pieces' outlines and of the pieces themselves, as routines of the behaviour that starts them.
struct AsyncColorHelper {
    /// The outline comes in white after `delay` and takes `outlineColor` by `allTime`.
    static void OutlineColorMoveToWhiteThenCustom(const Ref<SceneObject>& sceneObject, float allTime, float delay,
                                                  float colorLerpTime, Color outlineColor, Behaviour& behaviour);
    static Task OutlineColorMoveTo(std::shared_ptr<Material> material, Color color, float delay, float time);
    /// Fully shown for `delay`, faded out over `time`, then destroyed.
    static Task HideThanDestroySceneObject(Ref<SceneObject> sceneObject, float delay, float time);
    static void SetAlpha(Material& material, std::string_view colorName, float alpha);
};

/// The renderer's own material of an object, made its own on first use; none without a renderer.
std::shared_ptr<Material> OwnMaterialOf(const Ref<SceneObject>& object);

}  // namespace Zelk::ToolKit::Puzzles
