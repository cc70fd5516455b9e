#pragma once

// Four kinds of timeline track: a clip that flies the camera to frame an object, one that photographs an area onto
// another object, one that re-parents an object for its length, and one that swaps the shader of a renderer.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/timeline.h"
#include "engine/animation/timeline_player.h"
#include "engine/base/math/curve.h"
#include "engine/base/math/random.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "toolkit/core/zelk.h"
#include "toolkit/visual/drawing/focus_on.h"

namespace Zelk::Modules::Drawing {

namespace Kernel {

namespace Extensions {

/// Breadth first, the root first, children in their order.
Ref<SceneObject> WideSearchChild(const Ref<SceneObject>& root, std::string_view nameToFind);

}  // namespace Extensions

namespace Utilities {

/// Componentwise, the share clamped to 0..1.
Vector3 Lerp(Vector3 a, Vector3 b, float t);
/// In place, by the engine's random numbers: each place from the last down takes one of those up to it.
template <class T>
void Shuffle(std::vector<T>& list) {
    Random::Shuffle(list);
}
/// Photographs a box of the world, at the main camera's pixels a unit times `densityCoef`, into a new texture that the
/// caller owns.
std::shared_ptr<RenderTexture> RenderArea(const Bounds& area, float densityCoef, Color backgroundColor);

}  // namespace Utilities
}  // namespace Kernel

namespace TimelineExtensions {

/// Keeps a clip's references to scene objects found by a stored name when the exposed name finds nothing.
namespace ExposedRefHelper {

/// Updates the stored name to that of the object that the reference finds.
void Save(const ExposedRef<SceneObject>& expRef, const TimelinePlayer& graph, std::string& saveName);
/// What the reference finds, else the object of the stored name in the owner's hierarchy, which the reference then
/// finds too.
Ref<SceneObject> Load(ExposedRef<SceneObject>& expRef, TimelinePlayer& graph, const std::string& saveName,
                      const Ref<SceneObject>& owner);

}  // namespace ExposedRefHelper

/// Shows a curve field in an editor within a range; nothing reads it while the app runs.
struct CurveAttribute {
    float PosX = 0;
    float PosY = 0;
    float RangeX = 1;
    float RangeY = 1;

    constexpr CurveAttribute(float posX, float posY, float rangeX, float rangeY)
        : PosX(posX), PosY(posY), RangeX(rangeX), RangeY(rangeY) {}
};

/// Flies the camera to frame one object over the clip, driven by the clip's time.
class FocusonBehaviour final : public ClipBehaviour {
public:
    enum class FocusMode : int { anyScreen = 0, bigScreenOnly = 1, smallScreenOnly = 2 };

    Ref<SceneObject> objectForFocus;
    Curve curve = Curve::Linear(0, 0, 1, 1);
    FocusMode focusMode = FocusMode::anyScreen;
    /// No room is left for banners.
    bool noint = true;
    float size = 1;
    float hPos = 0;
    float vPos = 0;

    static void Describe(Type<FocusonBehaviour>& type);

    Ref<CameraManagement::FocusOn> FocusOnInUse() const { return focusOn_; }

private:
    void OnPlay() override;
    void OnFrame() override;
    void OnPause() override;

    Ref<CameraManagement::FocusOn> focusOn_;
};

class FocusonClip final : public ClipAsset {
public:
    ExposedRef<SceneObject> objectForFocus;
    std::string objectForFocusName;
    FocusonBehaviour template_;

    static void Describe(Type<FocusonClip>& type);
    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
};

class FocusonTrack final : public TrackOf<FocusonClip> {};

/// Renders the area of one object into a texture and shows it on another for the clip's length.
class ScreenCaptureBehaviour final : public ClipBehaviour {
public:
    Ref<SceneObject> objectForTakePicture;
    Ref<SceneObject> objectForPhoto;

    const std::shared_ptr<RenderTexture>& RenderTexture() const { return renderTexture_; }

private:
    void OnPlay() override;
    void OnPause() override;

    std::shared_ptr<::Engine::RenderTexture> renderTexture_;
};

class ScreenCaptureClip final : public ClipAsset {
public:
    ExposedRef<SceneObject> objectForTakePicture;
    std::string objectForTakePictureName;
    ExposedRef<SceneObject> objectForPhoto;
    std::string objectForPhotoName;

    static void Describe(Type<ScreenCaptureClip>& type);
    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
};

class ScreenCaptureTrack final : public TrackOf<ScreenCaptureClip> {};

/// What becomes of a re-parented object when its clip ends.
enum class PostEffect : int { None = 0, KeepParent = 1, DeleteChild = 2 };
enum class TransformOption : int {
    SaveLocalPosition = 0,
    SaveGlobalPosition = 1,
    ReserPosition = 2,
    CustomLocalPosition = 3
};

/// Puts an object under another for the clip, then restores it, leaves it there or destroys it.
class SetParentBehaviour final : public ClipBehaviour {
public:
    Ref<SceneObject> gameObject;
    Ref<SceneObject> parent;
    PostEffect postEffect = PostEffect::None;
    TransformOption transformOption = TransformOption::SaveLocalPosition;
    Vector3 customLocalPosition;
    /// Degrees.
    Vector3 customLocalRotation;

private:
    void OnPlay() override;
    void OnPause() override { PostProcess(); }
    void OnDestroyed() override { PostProcess(); }
    void PostProcess();

    Ref<Transform> pastParent_;
    bool isAlreadyPostProcess_ = true;
    Vector3 previousObjectPosition_;
    Quaternion previousObjectRotation_;
    Vector3 previousObjectScale_ = Vector3::One();
};

class SetParentClip final : public ClipAsset {
public:
    std::string gameObjectName;
    ExposedRef<SceneObject> gameObject;
    std::string parentName;
    ExposedRef<SceneObject> parent;
    PostEffect postEffect = PostEffect::None;
    TransformOption transformOption = TransformOption::SaveLocalPosition;
    Vector3 customLocalPosition;
    Vector3 customLocalRotation;

    static void Describe(Type<SetParentClip>& type);
    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
};

class SetParentTrack final : public TrackOf<SetParentClip> {};

/// Gives the material of the renderer that the track is bound to another shader for the clip's length.
class SetShaderBehaviour final : public ClipBehaviour {
public:
    const Shader* shader = nullptr;

    const std::shared_ptr<Material>& TargetMaterial() const { return targetMaterial_; }

private:
    void OnFrame() override;
    void OnPause() override;

    const Shader* cashedShader_ = nullptr;
    std::shared_ptr<Material> targetMaterial_;
};

class SetShaderClip final : public ClipAsset {
public:
    /// The shader's name.
    std::string shader;

    static void Describe(Type<SetShaderClip>& type);
    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
};

class SetShaderTrack final : public TrackOf<SetShaderClip> {};

/// Registers the tracks.
void RegisterTypes();

}  // namespace TimelineExtensions
}  // namespace Zelk::Modules::Drawing
