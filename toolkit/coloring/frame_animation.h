#pragma once

// A coloured zone that plays a frame-by-frame animation in the child's colours.

#include <memory>

#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Material;
class Renderer;
class Texture;
}  // namespace Engine
namespace Zelk::ToolKit::AnimatorsTools {
class ZkAnimReplaceTextures;
}

namespace Zelk::ToolKit::Coloring {
class ContourDrawable;
}

namespace Zelk::ToolKit::LegacyDrawing {

using Coloring::ContourDrawable;

/// Takes the frame that an animation sets on the texture swapper of its object, switches the swapper off, and shows
/// the frame itself: the frame's texture on the renderer's material when the zone shows its source picture, else the
/// zone's material of that frame. Every frame but the default one is tinted with the zone's painted colour.
class ContourFrameAnim final : public Behaviour {
public:
    Ref<Renderer> rndr;
    Ref<ContourDrawable> drawable;
    Ref<AnimatorsTools::ZkAnimReplaceTextures> tex_replacer;

    static void Describe(Type<ContourFrameAnim>& type);
    void Init();
    void ReplaceTexture(int index);
    /// The listener of "AE_ReplaceTexture": only frames for its own object count.
    void AE_ReplaceTexture(int index, Ref<SceneObject> target);
    int CurrentFrame() const { return current_frame; }

private:
    void OnCreated() override { Init(); }
    void Start() override { Init(); }
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void Update() override;

    std::shared_ptr<Material> default_mat;
    std::shared_ptr<Texture> default_tex;
    int current_frame = -1;
    bool subscribed_ = false;
};

}  // namespace Zelk::ToolKit::LegacyDrawing
