/*
 * Places and scales objects for the screen's shape, fades them, gives links per platform and
 * writes camera frames as pictures. An anchor works once: it takes a screen edge or another widget
 * as its reference, places that other widget first, then adds the shift and scale listed for the
 * aspect ratio. The camera helpers set their sizes when they are created. A fade is started by an
 * animation event or a direct call and then advanced by Update until it reaches its end. The frame
 * capture holds time still and lets it run only for the updates that take a step.
 */
#include "toolkit/legacy/shell/layout_widgets.h"

#include <filesystem>

#include "engine/base/files.h"
#include "engine/base/math/scalar.h"
#include "engine/base/messages/message_bus.h"
#include "engine/base/text/format.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "toolkit/core/enums/enum_extensions.h"
#include "toolkit/engine/scene/routine_helper.h"
#include "toolkit/engine/screen/screen_utilities.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {
namespace {

constexpr float kFramesPerSecond = 60;
/// How far in front of the main camera a fading target stands.
constexpr float kFadeDepth = 0.5f;

// A missing object or renderer counts as size zero.
Vector2 SizeOf(const Ref<SceneObject>& object) {
    const Ref<Renderer> renderer = object ? object->GetComponent<Renderer>() : nullptr;
    return renderer ? renderer->WorldBounds().Size().XY() : Vector2();
}

}  // namespace

// The anchor.

void AnchorWidget::Describe(Type<AnchorWidget>& type) {
    type.Field("waitFrameToResize", &AnchorWidget::waitFrameToResize)
        .Field("relativeWidget", &AnchorWidget::relativeWidget)
        .Field("rendererWidget", &AnchorWidget::rendererWidget)
        .Field("anchor", &AnchorWidget::anchor)
        .Field("_offset", &AnchorWidget::offset_)
        .Field("applyScaleCoef", &AnchorWidget::applyScaleCoef)
        .Field("_scaleCoef", &AnchorWidget::scaleCoef_)
        .Field("_workCamera", &AnchorWidget::workCamera_);
}

TolvaneAppAspectRatioAndVector3Dictionary& AnchorWidget::offset() {
    // AspectEntry falls back on this entry with at(), so it has to exist before any lookup. A zero
    // shift changes nothing, as does the scale of one in scaleCoef.
    if (!offset_.ContainsKey(TolvaneAppAspectRatio::AspectOthers)) offset_[TolvaneAppAspectRatio::AspectOthers] = {};
    return offset_;
}

TolvaneAppAspectRatioAndVector3Dictionary& AnchorWidget::scaleCoef() {
    if (!scaleCoef_.ContainsKey(TolvaneAppAspectRatio::AspectOthers))
        scaleCoef_[TolvaneAppAspectRatio::AspectOthers] = Vector3::One();
    return scaleCoef_;
}

Ref<Camera> AnchorWidget::WorkCamera() {
    if (!workCamera_) workCamera_ = Camera::Main();
    return workCamera_;
}

void AnchorWidget::Start() {
    if (!rendererWidget) rendererWidget = sceneObject;
    // Another anchor that refers to this widget may place it before this wait is over.
    // ResizeWidget then finds isResize_ set and does nothing.
    Run(RoutineHelper::WaitThenCallback(waitFrameToResize, [this] { ResizeWidget(); }));
}

void AnchorWidget::ResizeWidget() {
    // Place multiplies the present scale, so a second pass would scale the widget again.
    if (!isResize_) Place();
}

Vector3 AnchorWidget::AspectEntry(TolvaneAppAspectRatioAndVector3Dictionary& values, TolvaneAppAspectRatio aspect) {
    const Vector3* entry = values.Find(aspect);
    // The values must come through offset() or scaleCoef(), which make sure that the AspectOthers
    // entry exists.
    return entry ? *entry : values.at(TolvaneAppAspectRatio::AspectOthers);
}

void AnchorWidget::Place() {
    const Ref<Camera> camera = WorkCamera();
    const TolvaneAppAspectRatio aspect = ScreenUtilities::GetAspectRatio(camera);
    const Vector3 shift = AspectEntry(offset(), aspect);
    const Vector3 position = transform->Position();
    float x = position.x;
    float y = position.y;

    const Ref<Renderer> renderer = rendererWidget ? rendererWidget->GetComponent<Renderer>() : nullptr;
    const Vector2 own = SizeOf(rendererWidget);
    Vector2 relative;
    Vector2 relativeAt;
    bool relativeReady = false;
    if (relativeWidget) {
        if (const Ref<AnchorWidget> other = relativeWidget->GetComponent<AnchorWidget>()) {
            // The other widget is placed first, so that the position read below is its final one.
            // A chain of such references must not lead back to its start, because isResize_ is set
            // only at the end of Place.
            other->ResizeWidget();
            relative = SizeOf(relativeWidget);
            // The relative anchors need the other object to have both an anchor and a renderer.
            // Otherwise x and y keep their present values.
            relativeReady = static_cast<bool>(relativeWidget->GetComponent<Renderer>());
        }
        relativeAt = relativeWidget->transform->Position().XY();
    }

    // Without a renderer or a camera the widget stays where it is and gets only the shift and the
    // scale.
    if (renderer && camera) {
        const float width = static_cast<float>(Screen::Width());
        const float height = static_cast<float>(Screen::Height());
        // Screen points count from the bottom left, so (0, height) is the top-left corner. Only x
        // and y of the result are used.
        const auto world = [&](float sx, float sy) { return camera->ScreenToWorldPoint(Vector3(sx, sy, 0)); };
        const float halfW = own.x / 2;
        const float halfH = own.y / 2;
        switch (anchor) {
            case AnchorType::TopLeft: {
                // The half sizes move the centre inwards until the edges meet the screen's. With
                // the corner at (-5, 3) and a widget 2 wide and 1 high, the centre lands at (-4,
                // 2.5). The other screen anchors work alike, leaving out the half size along an
                // axis on which they are centred.
                const Vector3 p = world(0, height);
                x = p.x + halfW;
                y = p.y - halfH;
                break;
            }
            case AnchorType::TopMidle: {
                const Vector3 p = world(width / 2, height);
                x = p.x;
                y = p.y - halfH;
                break;
            }
            case AnchorType::TopRight: {
                const Vector3 p = world(width, height);
                x = p.x - halfW;
                y = p.y - halfH;
                break;
            }
            case AnchorType::BottomLeft: {
                const Vector3 p = world(0, 0);
                x = p.x + halfW;
                y = p.y + halfH;
                break;
            }
            case AnchorType::BottomMidle: {
                const Vector3 p = world(width / 2, 0);
                x = p.x;
                y = p.y + halfH;
                break;
            }
            case AnchorType::BottomRight: {
                const Vector3 p = world(width, 0);
                x = p.x - halfW;
                y = p.y + halfH;
                break;
            }
            case AnchorType::Center: {
                const Vector3 p = world(width / 2, height / 2);
                x = p.x;
                y = p.y;
                break;
            }
            case AnchorType::LeftMidle: {
                const Vector3 p = world(0, height / 2);
                x = p.x + halfW;
                y = p.y;
                break;
            }
            case AnchorType::RightMidle: {
                const Vector3 p = world(width, height / 2);
                x = p.x - halfW;
                y = p.y;
                break;
            }
            case AnchorType::RelativeLeft:
                if (relativeReady) {
                    // Half the sum of the widths is the distance between the centres at which the
                    // edges touch. Widths of 4 and 2 with the other widget at x 10 give 13.
                    x = relativeAt.x + (relative.x + own.x) / 2;
                    y = relativeAt.y;
                }
                break;
            case AnchorType::RelativeRight:
                if (relativeReady) {
                    x = relativeAt.x - (relative.x + own.x) / 2;
                    y = relativeAt.y;
                }
                break;
            case AnchorType::RelativeBottom:
                if (relativeReady) {
                    x = relativeAt.x;
                    // The same rule with heights: 3 and 1 with the other widget at y 0 give -2.
                    y = relativeAt.y - (relative.y + own.y) / 2;
                }
                break;
            case AnchorType::RelativeTop:
                if (relativeReady) {
                    x = relativeAt.x;
                    y = relativeAt.y + (relative.y + own.y) / 2;
                }
                break;
            case AnchorType::None: break;
        }
    }
    // The world position is set first and z is kept. The shift is then added to the local position
    // that results, so it is measured in the parent's space.
    transform->SetPosition({x, y, position.z});
    transform->SetLocalPosition(transform->LocalPosition() + shift);
    if (applyScaleCoef)
        transform->SetLocalScale(Vector3::Scale(transform->LocalScale(), AspectEntry(scaleCoef(), aspect)));
    isResize_ = true;
}

// Camera sizes.

void CameraSizeToUIView::OnCreated() {
    Ref<Camera> camera = GetComponent<Camera>();
    // An object without a camera of its own adjusts the main one.
    if (!camera) camera = Camera::Main();
    if (camera) camera->orthographicSize = ScreenUtilities::CalculateCameraSizeToUIView(camera);
}

void TolvResizerX::Describe(Type<TolvResizerX>& type) {
    type.Field("workCamera", &TolvResizerX::workCamera)
        .Field("aspectPosCorrect", &TolvResizerX::aspectPosCorrect)
        .Field("aspectScaleCorrect", &TolvResizerX::aspectScaleCorrect)
        .Field("baseUICamSize", &TolvResizerX::baseUICamSize)
        .Field("baseUIScale", &TolvResizerX::baseUIScale);
}

void TolvResizerX::OnCreated() {
    if (!workCamera) workCamera = Camera::Main();
    const Vector3 position = transform->LocalPosition();
    const TolvaneAppAspectRatio aspect = AppState::instance()->aspect();
    baseUICamSize = ScreenUtilities::CalculateCameraSizeToUIView(workCamera);
    if (std::ranges::find(aspectPosCorrect, aspect) != aspectPosCorrect.end()) {
        // The object moves by as much as the camera's size differs from the base: with a base of 5
        // and a size of 6 the drop is -1, so y rises by 1.
        const float drop = ScreenUtilities::BaseOrthographicSizeToUI() - baseUICamSize;
        transform->SetLocalPosition({position.x, position.y - drop, position.z});
    }
    if (workCamera && std::ranges::find(aspectScaleCorrect, aspect) != aspectScaleCorrect.end()) {
        Vector3 scale = transform->LocalScale();
        // Only the width is corrected. A camera aspect of 2 with baseUIScale 1.6 multiplies x by
        // 1.25; baseUIScale must not be zero.
        scale.x *= workCamera->Aspect() / baseUIScale;
        transform->SetLocalScale(scale);
    }
}

// Fading.

void TolvTransparentEffect::Describe(Type<TolvTransparentEffect>& type) {
    type.Field("autoZ", &TolvTransparentEffect::autoZ)
        .Field("speed", &TolvTransparentEffect::speed)
        .Field("isApply", &TolvTransparentEffect::isApply)
        .Field("targetEffect", &TolvTransparentEffect::targetEffect)
        .Field("targetInvertedEffect", &TolvTransparentEffect::targetInvertedEffect);
}

void TolvTransparentEffect::OnCreated() {
    noEffect_ = true;
    if (!targetEffect) targetEffect = sceneObject;
    // This depth is what RestoreZ returns to after a fade to zero, so it is read before any fade
    // can move the target.
    origZ_ = targetEffect->transform->Position().z;
    subscription_ = MessageBus::AddListener<AnimationEvent>(
        EventType, this, [this](const AnimationEvent& event) { OnTransparent(event); });
}

void TolvTransparentEffect::OnDestroyed() {
    if (MessageBus::HasListener(EventType)) MessageBus::RemoveListener(subscription_);
}

void TolvTransparentEffect::OnTransparent(const AnimationEvent& animationEvent) {
    // The message reaches each listening effect, and the text parameter picks the one by object
    // name. The float carries the final alpha and the integer the number of frames.
    if (animationEvent.stringParameter == Name())
        OnTransparent(animationEvent.floatParameter, animationEvent.intParameter);
}

void TolvTransparentEffect::OnTransparent(float alphaEnd, int frameCount) {
    // A request made during a fade is dropped, not queued.
    if (!noEffect_ || !isApply) return;
    // Without frames the alpha is set at once and no fade is started.
    if (frameCount < 1) {
        SetAlpha(alphaEnd);
        if (autoZ && Math::Approximately(alphaEnd, 0)) RestoreZ();
        return;
    }
    if (autoZ && targetEffect) {
        if (const Ref<Camera> main = Camera::Main()) {
            const Vector3 at = targetEffect->transform->Position();
            targetEffect->transform->SetPosition({at.x, at.y, main->transform->Position().z + kFadeDepth});
        }
    }
    // The start is the complement of the end and is not read from the material: a fade to 1 begins
    // at 0, and one to 0.5 is complete at once.
    startAlpha_ = 1 - alphaEnd;
    endAlpha_ = alphaEnd;
    duration_ = static_cast<float>(frameCount) / (speed * kFramesPerSecond);
    alpha_ = startAlpha_;
    // With 30 frames, speed 1 and a fixed delta of 0.02, the duration is 0.5 and the step 0.04, or
    // 25 steps from 0 to 1. Speed enters here and in the duration, so doubling it makes the step
    // four times as large. It must not be zero.
    delta_ = Time::FixedDelta() * speed / duration_;
    if (startAlpha_ > endAlpha_) delta_ = -delta_;
    noEffect_ = false;
}

void TolvTransparentEffect::Update() {
    if (noEffect_) return;
    // The sign of the step tells the direction, and with it which side of the end counts as past
    // it.
    const bool reached = delta_ < 0 ? alpha_ <= endAlpha_ : alpha_ >= endAlpha_;
    if (reached) {
        // The exact end is set here, since the last step may have gone beyond it.
        SetAlpha(endAlpha_);
        noEffect_ = true;
        if (autoZ && Math::Approximately(endAlpha_, 0)) RestoreZ();
    } else {
        SetAlpha(alpha_);
    }
    // Stepping after the alpha is applied lets the first update show the start value.
    alpha_ += delta_;
}

void TolvTransparentEffect::RestoreZ() {
    if (!targetEffect) return;
    const Vector3 at = targetEffect->transform->Position();
    targetEffect->transform->SetPosition({at.x, at.y, origZ_});
}

void TolvTransparentEffect::SetAlpha(float alpha) {
    if (!targetEffect) return;
    const auto apply = [](const Ref<SceneObject>& object, float value) {
        std::vector<Ref<Renderer>> renderers;
        if (const Ref<Renderer> own = object->GetComponent<Renderer>()) renderers.push_back(own);
        for (const Ref<Renderer>& each : object->GetComponentsInChildren<Renderer>(true)) renderers.push_back(each);
        for (const Ref<Renderer>& renderer : renderers) {
            // A renderer without a shared material is passed over before its own material is asked
            // for.
            const std::shared_ptr<Material> material = renderer->SharedMaterial() ? renderer->OwnMaterial() : nullptr;
            if (material && material->HasProperty(PropertyId::MainColor()))
                material->SetColor(material->GetColor().WithAlpha(value));
        }
    };
    apply(targetEffect, alpha);
    // The inverted target gets the complement, so the two cross-fade: 0.3 on one is 0.7 on the
    // other.
    if (targetInvertedEffect) apply(targetInvertedEffect, 1 - alpha);
}

// Links.

void UriLabel::UriLabelSettings::Describe(Type<UriLabelSettings>& type) {
    type.Field("defaultUri", &UriLabelSettings::defaultUri).Field("_uri", &UriLabelSettings::_uri);
}

TolvaneAppPlatformAndStringDictionary& UriLabel::UriLabelSettings::uri() {
    // An empty dictionary is filled from defaultUri on first use. A later change of defaultUri
    // does not reach the entries made here.
    if (_uri.empty()) _uri = {{TolvaneAppPlatform::ios, defaultUri}, {TolvaneAppPlatform::android, defaultUri}};
    return _uri;
}

void UriLabel::Describe(Type<UriLabel>& type) { type.Field("uriSettings", &UriLabel::uriSettings); }

std::string UriLabel::GetUri() {
    TolvaneAppPlatformAndStringDictionary& links = uriSettings.uri();
    const TolvaneAppPlatform platform = EnumExtensions::Platform();
    // A platform without an entry gets the default link, which is then kept in the settings.
    if (!links.ContainsKey(platform)) links[platform] = uriSettings.defaultUri;
    return links.at(platform);
}

// Frame capture.

void AnimToPictures::Describe(Type<AnimToPictures>& type) {
    type.Field("path", &AnimToPictures::path)
        .Field("scaleFrame", &AnimToPictures::scaleFrame)
        .Field("play", &AnimToPictures::play)
        .Field("speed", &AnimToPictures::speed)
        .Field("skip", &AnimToPictures::skip);
}

void AnimToPictures::Start() {
    Time::SetScale(0);
    camera_ = GetComponent<Camera>();
    if (!camera_) return;
    // The orthographic size is half the view's height, so scaleFrame is pixels per world unit. A
    // scale of 100, a size of 5 and an aspect of 1.5 give 1000 pixels in height and 1500 in width.
    const float height = scaleFrame * 2 * camera_->orthographicSize;
    textureHeight_ = static_cast<int>(height);
    textureWidth_ = static_cast<int>(height * camera_->Aspect());
    renderTarget_ = std::make_shared<RenderTexture>(Math::Max(textureWidth_, 1), Math::Max(textureHeight_, 1));
}

void AnimToPictures::Update() {
    // Time stops at the start of each update and gets its speed back below only if this update
    // takes a step.
    Time::SetScale(0);
    filePath_.clear();
    // While play is on, each update asks for a step. The request is used up below, so time halts
    // again once play is off.
    if (play) step_ = true;
    if (!step_ || !camera_) return;
    step_ = false;
    Time::SetScale(speed);
    if (skips_ < 1) {
        // Frame 7 with the path "shot" becomes "shot_007.png".
        filePath_ = path + "_" + Text::Format("{0:000}", frame_) + ".png";
        // The camera's own target is put back after the picture is saved, so that its normal
        // drawing goes on as before.
        const std::shared_ptr<RenderTexture> previous = camera_->targetTexture;
        camera_->targetTexture = renderTarget_;
        camera_->Render();
        Capture(filePath_);
        camera_->targetTexture = previous;
        ++frame_;
        // With skip at 2, two steps pass without a picture after each one taken.
        skips_ = skip;
    } else {
        --skips_;
    }
}

void AnimToPictures::Capture(const std::string& filePath) {
    // The app writes only into its profile.
    std::filesystem::path file(filePath);
    if (file.is_relative()) file = Files::ProfileFolder() / file;
    std::error_code error;
    // The form with an error code does not throw when the folder cannot be made, and the code goes
    // on to the save.
    std::filesystem::create_directories(file.parent_path(), error);
    renderTarget_->ReadBack()->SavePng(file);
}

}  // namespace Zelk::ToolKit
