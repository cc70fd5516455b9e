#pragma once

// Behaviours of the older shell that fit an object to the screen or change its look. Designers place them.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/base/messages/message_bus.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/serialization/serializable_dictionary.h"

namespace Zelk::ToolKit {

using TolvaneAppAspectRatioAndVector3Dictionary = SerializableDictionaryBase<TolvaneAppAspectRatio, Vector3>;
using TolvaneAppPlatformAndStringDictionary = SerializableDictionaryBase<TolvaneAppPlatform, std::string>;

/// Pins an object to an edge, a corner or the middle of the screen, or beside another widget, with an offset and a
/// scale for each aspect class.
class AnchorWidget final : public Behaviour {
public:
    enum class AnchorType {
        None = 0,
        TopLeft = 1,
        TopMidle = 2,
        TopRight = 3,
        BottomLeft = 4,
        BottomMidle = 5,
        BottomRight = 6,
        Center = 7,
        LeftMidle = 8,
        RightMidle = 9,
        // The relative ones stand on the side opposite to their name, as the shipped layouts expect.
        RelativeLeft = 10,
        RelativeRight = 11,
        RelativeBottom = 12,
        RelativeTop = 13,
    };

    /// Frames to wait after the start before placing.
    int waitFrameToResize = 1;
    Ref<SceneObject> relativeWidget;
    /// Whose renderer gives the size; the own object when none.
    Ref<SceneObject> rendererWidget;
    AnchorType anchor = AnchorType::TopRight;
    bool applyScaleCoef = false;

    static void Describe(Type<AnchorWidget>& type);

    /// Reading either adds its entry for other aspects when missing: no offset, a scale of one.
    TolvaneAppAspectRatioAndVector3Dictionary& offset();
    TolvaneAppAspectRatioAndVector3Dictionary& scaleCoef();
    Ref<Camera> WorkCamera();
    bool IsResized() const { return isResize_; }

    /// Places it, unless that has been done. The offset is added at each placing.
    void ResizeWidget();

private:
    void Start() override;
    void Place();
    Vector3 AspectEntry(TolvaneAppAspectRatioAndVector3Dictionary& values, TolvaneAppAspectRatio aspect);

    TolvaneAppAspectRatioAndVector3Dictionary offset_;
    TolvaneAppAspectRatioAndVector3Dictionary scaleCoef_;
    Ref<Camera> workCamera_;
    bool isResize_ = false;
};

/// Gives its camera, or the main one, the size at which the interface has its designed size.
class CameraSizeToUIView final : public Behaviour {
private:
    void OnCreated() override;
};

/// Moves an object down, or widens it, on the listed aspect classes.
class TolvResizerX final : public Behaviour {
public:
    /// The main camera when none.
    Ref<Camera> workCamera;
    std::vector<TolvaneAppAspectRatio> aspectPosCorrect;
    std::vector<TolvaneAppAspectRatio> aspectScaleCorrect;
    float baseUICamSize = 768;
    float baseUIScale = 1.5f;

    static void Describe(Type<TolvResizerX>& type);

private:
    void OnCreated() override;
};

/// Fades renderers when an animation event names its object on the message bus.
class TolvTransparentEffect final : public Behaviour {
public:
    static constexpr const char* EventType = "AE_TransparentEffect";

    /// Brings the target just in front of the main camera while it fades, and back once it is clear.
    bool autoZ = false;
    float speed = 1;
    bool isApply = true;
    /// The own object when none.
    Ref<SceneObject> targetEffect;
    /// Takes one minus the alpha.
    Ref<SceneObject> targetInvertedEffect;

    static void Describe(Type<TolvTransparentEffect>& type);

    /// Fades from one minus the end to the end over so many frames at 60 a second; below one frame, at once.
    void OnTransparent(float alphaEnd, int frameCount);
    /// Only for an event that names this object.
    void OnTransparent(const AnimationEvent& animationEvent);
    bool IsFading() const { return !noEffect_; }

private:
    void OnCreated() override;
    void OnDestroyed() override;
    void Update() override;
    void SetAlpha(float alpha);
    void RestoreZ();

    bool noEffect_ = true;
    float duration_ = 0;
    float delta_ = 0;
    float startAlpha_ = 0;
    float endAlpha_ = 1;
    float alpha_ = 0;
    float origZ_ = 0;
    MessageBus::Subscription subscription_;
};

/// A link for each platform.
class UriLabel final : public Behaviour {
public:
    struct UriLabelSettings {
        std::string defaultUri;
        TolvaneAppPlatformAndStringDictionary _uri;

        static void Describe(Type<UriLabelSettings>& type);
        /// An empty table becomes one that gives the default on both phone platforms.
        TolvaneAppPlatformAndStringDictionary& uri();
    };

    UriLabelSettings uriSettings;

    static void Describe(Type<UriLabel>& type);

    /// That of the running platform, which gets the default when it has none.
    std::string GetUri();
};

/// A development tool: writes the frames of its camera to numbered pictures while game time stands still between them.
class AnimToPictures final : public Behaviour {
public:
    /// Below the profile unless absolute; "_000.png" and on are added.
    std::string path = "./stickers/anim_pers1/pers";
    float scaleFrame = 0.5f;
    bool play = true;
    float speed = 1;
    /// Frames left out between two pictures.
    int skip = 3;

    static void Describe(Type<AnimToPictures>& type);

    int FramesWritten() const { return frame_; }

private:
    void Start() override;
    void Update() override;
    void Capture(const std::string& filePath);

    int textureWidth_ = 300;
    int textureHeight_ = 300;
    bool step_ = false;
    int frame_ = 0;
    std::string filePath_;
    int skips_ = 0;
    std::shared_ptr<RenderTexture> renderTarget_;
    Ref<Camera> camera_;
};

}  // namespace Zelk::ToolKit
