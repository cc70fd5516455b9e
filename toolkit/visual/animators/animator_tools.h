#pragma once

// Small components that let clips reach beyond the properties of the animated object: transparency through a property
// block, animation events as bus messages, texture frames by index, and a controller put back into a written pose.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {
class ILog;
}

namespace Zelk::ToolKit::AnimatorsTools {

/// Shows an animated `alpha` as the transparency of its renderer, for that renderer alone.
class AlphaController final : public Behaviour {
public:
    float alpha = 1;
    Ref<Renderer> renderer;

    static void Describe(Type<AlphaController>& type);

private:
    void Start() override { PrepareData(); }
    void LateUpdate() override;
    void PrepareData();

    float lastAlpha_ = -1;
    Color color_;
};

/// Turns animation events into bus messages.
class ZkAnimEventDecorator final : public Behaviour {
public:
    /// Logs each transparency event.
    bool isTrace = false;

    static void Describe(Type<ZkAnimEventDecorator>& type);

    /// "AE_ReplaceTexture" with the event's number, for the object below named by its text.
    void ReplaceTexture(AnimationEvent event);
    /// "AE_TransparentEffect" with the whole event.
    void TransparentEffect(AnimationEvent event);

private:
    static const ILog& logger();
    void OnCreated() override { animation_ = GetComponent<ClipPlayer>(); }

    Ref<ClipPlayer> animation_;
};

/// Shows one of its textures on its renderer by an animated or broadcast index; any index outside them brings back the
/// texture that the material had.
class ZkAnimReplaceTextures final : public Behaviour {
public:
    /// Its whole part counts.
    float activeTextureIndex = -1;
    std::vector<std::shared_ptr<Texture>> textures;

    static void Describe(Type<ZkAnimReplaceTextures>& type);

    /// Gives whether the texture changed.
    bool ReplaceTexture(int index) { return ReplaceTexture(index, true); }
    bool ReplaceTexture(int index, bool setActiveIndex);
    void ResetTexture();
    /// The listener of "AE_ReplaceTexture".
    void AE_ReplaceTexture(int index, Ref<SceneObject> target);

    const std::shared_ptr<Texture>& OriginalTexture() const { return originalTexture_; }

private:
    static const ILog& logger();
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    Ref<Renderer> CachedRenderer();
    void Apply(Renderer& renderer, Material& material, int index);

    std::shared_ptr<Texture> originalTexture_;
    bool isFirstReplace_ = true;
    bool wasRendererEnabled_ = true;
    int cachedActiveIndex_ = -1;
    int restoreActiveIndex_ = -1;
    Ref<Renderer> cachedRenderer_;
};

/// Puts a controller back into a pose written into a "ResetController" event: "NAME:p=x,y,z;r=x,y,z,w;s=x,y,z;".
class ControllerReseter final : public Behaviour {
public:
    struct Parameters {
        bool applyPosition = false;
        Vector3 position;
        bool applyRotation = false;
        Quaternion rotation;
        bool applyScale = false;
        Vector3 scale = Vector3::One();
    };

    static void Describe(Type<ControllerReseter>& type);

    /// Resets the parent of this object.
    void ResetController(std::string parameters);
    static void ResetController(std::string_view parameters, const Ref<Transform>& controller);
    /// Nothing applies unless the text begins with the controller's name and a colon.
    static Parameters ParseParameters(std::string_view parameters, const Ref<Transform>& controller);
    /// The first event at time 0 that resets this controller.
    static std::optional<ClipEvent> FindResetEvent(const std::vector<ClipEvent>& events,
                                                   const Ref<Transform>& controller);
    static std::string MakeParameters(const Ref<Transform>& controller, bool applyPosition, bool applyRotation,
                                      bool applyScale);
};

}  // namespace Zelk::ToolKit::AnimatorsTools
