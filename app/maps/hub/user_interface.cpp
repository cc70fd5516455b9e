/*
 * Sets up the hub's buttons, cuts its cards to the strip's mask, plays idle animations one after
 * another and turns a press into a scene change or a menu. SelectionSceneUIManager holds it
 * together: Initialize hands the shared settings to the buttons and subscribes to their clicks and
 * to the menus' events, and OnDestroyed takes those subscriptions back. A press hides the buttons
 * and locks the swiper before anything opens; CloseMenu releases both. ContentManager passes setup
 * and frame updates to the cards, which delegate masking and collider work to helper components.
 * ControllerAnimations runs on its own timer, apart from the presses.
 */
#include "app/maps/hub/user_interface.h"

#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/globals_manager.h"
#include "app/maps/gameroom/bubbles_window.h"
#include "app/maps/hub/buttons.h"
#include "app/maps/hub/swiper.h"
#include "app/maps/shared/analytics.h"
#include "app/maps/shared/banner.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/settings/settings_menu.h"
#include "app/ui/survey/question.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "engine/tween/tweens.h"
#include "toolkit/menus/parental_gate/parental_gate.h"

namespace Zelk::Quorvane::Games::SelectionScene {
namespace {

// Camera aspects that end each band, the limit itself included. NeedSpawnUnicorn tests them from
// the smallest up, so they must stay in rising order.
constexpr float kBannerNarrow = 1.432f;
constexpr float kBannerMiddle = 1.7f;
constexpr float kBannerWide = 1.8f;
constexpr Vector3 kMaskCameraPosition{0, 0, -10};
constexpr const char* kMaskLayer = "LiveLetterMask";
constexpr const char* kAlphaProperty = "_Alpha";
constexpr const char* kGateDesign = "standard";

/// "SVG/Complex" or "SVG/LinearAtlas", then the ending.
std::string MaskShaderName(const Material& material, std::string_view ending) {
    // The family comes from the shader in use, so the masked variant stays in the same family. A
    // name containing "Complex" with the ending "/Mask" gives "SVG/Complex/Mask"; every other name
    // falls to "SVG/LinearAtlas/Mask". The result is only a name, and callers check with
    // Shader::Find that it exists.
    const std::string& current = material.GetShader().Name();
    const std::string family = current.find("Complex") != std::string::npos ? "Complex" : "LinearAtlas";
    return "SVG/" + family + std::string(ending);
}

}  // namespace

void SelectionSceneUISettings::Describe(Type<SelectionSceneUISettings>& type) {
    type.Field("SettingsButtonOffset", &SelectionSceneUISettings::SettingsButtonOffset)
        .Field("ButtonsHideYOffset", &SelectionSceneUISettings::ButtonsHideYOffset)
        .Field("ExitFormSceneObject", &SelectionSceneUISettings::ExitFormSceneObject)
        .Field("ExitFormLocalPosition", &SelectionSceneUISettings::ExitFormLocalPosition)
        .Field("ExitFormLocalScale", &SelectionSceneUISettings::ExitFormLocalScale)
        .Field("RenderTextureSize", &SelectionSceneUISettings::RenderTextureSize)
        .Field("SliderRenderTexture", &SelectionSceneUISettings::SliderRenderTexture);
}

// With a banner up the answer alternates by band: yes up to 1.432, no up to 1.7, yes up to 1.8 and
// no beyond. An aspect of 1.6 gives false, 1.78 gives true and 2.0 gives false. Without a banner
// the aspect does not matter.
bool AdsBannerAspect::NeedSpawnUnicorn(bool bannerShowing, float aspect) {
    if (!bannerShowing) return true;
    if (aspect <= kBannerNarrow) return true;
    if (aspect <= kBannerMiddle) return false;
    return aspect <= kBannerWide;
}

// A missing camera counts as aspect 0, which lands in the narrowest band, so the answer is then
// true even with a banner showing.
bool AdsBannerAspect::NeedSpawnUnicornWithADS() const {
    return NeedSpawnUnicorn(MapMain::Banner::IsShowing(), camera ? camera->Aspect() : 0.f);
}

// Places the picture by the top right corner of the main camera's view, records its shown and
// hidden places and lays the collider over it. Without a camera or a picture none of that happens,
// and the button keeps the positions and collider it had.
void InfoButtonConstructor::Initialize(SelectionSceneInfoButton& button, const SelectionSceneUISettings& settings,
                                       const Ref<MeshRenderer>& renderer) {
    const Ref<Camera> camera = Camera::Main();
    if (camera && button.buttonSceneObject) {
        button.buttonSceneObject->transform->SetParent(button.transform, false);
        // The orthographic size is half the view's height, and times the aspect it is half the
        // width. With size 5, aspect 1.6 and an offset of (-1, -1) the picture goes to (7, 4). The
        // place is local to the button, so it meets the corner only if the button sits at the
        // camera's centre at unit scale.
        const float s = camera->orthographicSize;
        const Vector3 shown{settings.SettingsButtonOffset.x + camera->Aspect() * s, settings.SettingsButtonOffset.y + s,
                            0};
        button.buttonSceneObject->transform->SetLocalPosition(shown);
        button.buttonPositions[PositionType::Default] = shown;
        // Only y differs from the shown place: a shown y of 4 with a ButtonsHideYOffset of 3 hides
        // the picture at 7.
        button.buttonPositions[PositionType::Hide] = {shown.x, shown.y + settings.ButtonsHideYOffset, shown.z};
        const Ref<BoxCollider2D> box = button.GetOrAddComponent<BoxCollider2D>();
        // Without a renderer to measure, the box keeps the size it already has.
        if (renderer) {
            const Vector3 size = renderer->WorldBounds().Size();
            box->size = {size.x, size.y};
        }
        // The box belongs to the button and not to the picture, so it has to be shifted to where
        // the picture was put.
        box->offset = {shown.x, shown.y};
        button.buttonBoxCollider2D = box;
    }
    Destroy(this);
}

void SelectionSceneInfoButton::Describe(Type<SelectionSceneInfoButton>& type) {
    type.Base<SceneUIButton>().Field("InfoButtonRenderer", &SelectionSceneInfoButton::InfoButtonRenderer);
}

void SelectionSceneInfoButton::Initialize(const SelectionSceneUISettings& settings) {
    VisualizeButton(settings);
    RemoveUIFromScene();
}

void SelectionSceneInfoButton::VisualizeButton(const SelectionSceneUISettings& settings) {
    // The constructor serves this one call and destroys itself at the end of it, whether or not it
    // could place the button, so no reference to it should be kept.
    sceneObject->AddComponent<InfoButtonConstructor>()->Initialize(*this, settings, InfoButtonRenderer);
}

void ContentUnitConstructor::Describe(Type<ContentUnitConstructor>& type) {
    type.Field("bodyRenderer", &ContentUnitConstructor::bodyRenderer)
        .Field("bodyColor", &ContentUnitConstructor::bodyColor);
}

// Fits the card's collider to its picture, then gives the body a colour that works under the mask.
// The two halves are independent: a card without a body renderer still gets its collider.
void ContentUnitConstructor::Initialize(ContentUnitBehaviour& unitBehaviour) {
    const Ref<BoxCollider2D> box = unitBehaviour.GetOrAddComponent<BoxCollider2D>();
    if (unitBehaviour.buttonSceneObject) {
        if (const Ref<MeshRenderer> renderer = unitBehaviour.buttonSceneObject->GetComponent<MeshRenderer>()) {
            const Vector3 size = renderer->WorldBounds().Size();
            const Vector3 scale = unitBehaviour.transform->WorldScale();
            // World bounds include the card's scale, while the box size is scaled again by the
            // card, so the scale is divided out: a picture 6 wide on a card scaled by 2 needs a
            // box 3 wide. An axis with zero scale keeps the world size, which avoids dividing by
            // zero.
            box->size = {scale.x != 0 ? size.x / scale.x : size.x, scale.y != 0 ? size.y / scale.y : size.y};
        }
        const Vector3 local = unitBehaviour.buttonSceneObject->transform->LocalPosition();
        // The picture's local position serves as the box offset as it stands, which fits a picture
        // that is a direct child of the card.
        box->offset = {local.x, local.y};
    }
    unitBehaviour.buttonBoxCollider2D = box;
    if (!bodyRenderer) return;
    const std::shared_ptr<Material> material = bodyRenderer->OwnMaterial();
    if (!material) return;
    const std::string shader = MaskShaderName(*material, "/Mask_Color");
    // If no such shader exists the material keeps its present one, and the colour is set on it all
    // the same.
    if (Shader::Find(shader)) material->SetShader(shader);
    material->SetColor("_Color", bodyColor);
}

void ContentUnitMaskBehaviour::Describe(Type<ContentUnitMaskBehaviour>& type) {
    type.Field("maskOrthograficSize", &ContentUnitMaskBehaviour::maskOrthograficSize)
        .Field("maskSceneObject", &ContentUnitMaskBehaviour::maskSceneObject)
        .Field("ignoreMaskObjects", &ContentUnitMaskBehaviour::ignoreMaskObjects)
        .Field("ignoreSliderSettings", &ContentUnitMaskBehaviour::ignoreSliderSettings)
        .Field("updateInExecute", &ContentUnitMaskBehaviour::updateInExecute)
        .Field("sliderMaskMaterial", &ContentUnitMaskBehaviour::sliderMaskMaterial);
}

// Gives the lower left corner and the side lengths of a square around the camera. The aspect is
// left out, so width equals height: a camera at (3, 1) with size 2 gives (1, -1, 4, 4).
Vector4 ContentUnitMaskBehaviour::PosSize(const Camera& camera) {
    const Vector3 p = camera.transform->Position();
    const float s = camera.orthographicSize;
    return {p.x - s, p.y - s, 2 * s, 2 * s};
}

// The settings must be stored first, because CreateMask reads the texture size, the strip's
// texture and the strip's camera from them.
void ContentUnitMaskBehaviour::Initialize(std::shared_ptr<SelectionSceneUISettings> uiSettings) {
    settings = std::move(uiSettings);
    CreateMask();
}

// Picks the camera whose view places the mask: the card's own, or the strip's when the settings
// are in use. It is looked up on each call, so a SliderCamera put into the shared settings later
// is still found by Execute.
Ref<Camera> ContentUnitMaskBehaviour::MaskCamera() const {
    if (ignoreSliderSettings || !settings) return maskedCamera;
    return settings->SliderCamera;
}

// Draws the card's mask into a texture, chooses between that texture and the strip's, then moves
// the renderers below the card to mask shaders that sample the chosen one. Each changed material
// is kept in maskedMaterialsList for Execute.
void ContentUnitMaskBehaviour::CreateMask() {
    const Vector2 size = settings ? settings->RenderTextureSize : Vector2{256, 256};
    ownTexture_ = std::make_shared<RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
    // As the strip's mask, only its alpha is read, through bilinear sampling. Smoothed, each card's one picture cost a
    // buffer four times its size and a wait for the drawing of it, and the first a program built in the hub's first
    // frame.
    ownTexture_->multisampled = false;
    const Ref<SceneObject> holder = SceneObject::Create("MaskCamera", transform);
    holder->transform->SetLocalPosition(kMaskCameraPosition);
    const Ref<Camera> camera = holder->AddComponent<Camera>();
    camera->orthographicSize = maskOrthograficSize;
    camera->targetTexture = ownTexture_;
    // Only objects on the mask layer are drawn, so the card's visible art does not get into its
    // own mask.
    camera->cullingMask = Layers::Mask({kMaskLayer});
    camera->clearMode = ClearMode::SolidColor;
    // The camera is switched off and rendered by hand, so the mask is drawn here and not every
    // frame. The target, layer mask and clear mode must be set before this one drawing.
    camera->SetEnabled(false);
    camera->Render();
    maskedCamera = camera;
    const std::shared_ptr<Texture> texture = ignoreSliderSettings || !settings || !settings->SliderRenderTexture
                                                 ? ownTexture_
                                                 : settings->SliderRenderTexture;
    // Masked through the strip's texture, the unit never samples its own, and its camera does not draw again: the
    // picture would hold a megabyte for every card as long as the hub is open.
    if (texture != ownTexture_) ownTexture_->Release();
    // Has to come after maskedCamera is assigned, since MaskCamera may return it.
    const Ref<Camera> source = MaskCamera();
    for (const Ref<MeshRenderer>& renderer : GetComponentsInChildren<MeshRenderer>(true)) {
        const Ref<SceneObject> object = renderer->sceneObject;
        if (std::ranges::find(ignoreMaskObjects, object) != ignoreMaskObjects.end()) continue;
        // The mask object is matched by name, not by identity as in the ignore list, so each
        // renderer below the card whose object bears that name is left out.
        if (maskSceneObject && object->name == maskSceneObject->name) continue;
        const std::shared_ptr<Material> shared = renderer->SharedMaterial();
        if (!shared || shared->HasProperty(kAlphaProperty)) continue;
        const std::string shader = MaskShaderName(*shared, "/Mask");
        // Tested before OwnMaterial is asked for, so a renderer with no matching mask shader is
        // left as it was.
        if (!Shader::Find(shader)) continue;
        const std::shared_ptr<Material> material = renderer->OwnMaterial();
        material->SetShader(shader);
        material->SetTexture("_MaskTex", texture);
        // With no camera yet the rectangle stays unset here, but the material is still listed, so
        // Execute can fill it in once a camera exists, provided updateInExecute is on.
        if (source) material->SetVector("_PosSize", PosSize(*source));
        maskedMaterialsList.push_back(material);
    }
}

// Keeps the mask rectangle in step with a camera that moves or changes size. With updateInExecute
// off, the materials keep the rectangle they were given in CreateMask.
void ContentUnitMaskBehaviour::Execute() {
    if (!updateInExecute) return;
    const Ref<Camera> source = MaskCamera();
    if (!source) return;
    const Vector4 posSize = PosSize(*source);
    for (const std::shared_ptr<Material>& material : maskedMaterialsList) material->SetVector("_PosSize", posSize);
}

void ContentUnitBehaviour::Describe(Type<ContentUnitBehaviour>& type) {
    type.Base<SceneUIButton>()
        .Field("typeSelectButton", &ContentUnitBehaviour::typeSelectButton)
        .Field("positionButton", &ContentUnitBehaviour::positionButton);
}

void ContentUnitBehaviour::Initialize(const SelectionSceneSettingsBase& settings) {
    maskBehaviour = GetComponent<ContentUnitMaskBehaviour>();
    unitConstructor = GetComponent<ContentUnitConstructor>();
    // Masking goes first because both steps may change the body's shader. The constructor then has
    // the last word with "/Mask_Color"; in the other order the masking pass could put the plain
    // "/Mask" over it.
    if (maskBehaviour) maskBehaviour->Initialize(settings.UserInterface);
    if (unitConstructor) unitConstructor->Initialize(*this);
}

void ContentUnitBehaviour::Execute() {
    if (maskBehaviour) maskBehaviour->Execute();
}

// Kept in screen pixels for OnPress, which measures how far the pointer has moved since.
void ContentUnitBehaviour::OnPointerDown() { positionDownInScreen = Input::MousePosition().XY(); }

// Tells a tap from a swipe that began on the card, so dragging the strip does not open a scene.
// Only sideways travel counts, as a share of the screen width: from x 400 to 450 on a screen 1000
// wide is 0.05. At kTapShare or more nothing is reported and the base press is not reached.
// Without a camera the width is 1, so the travel is in plain pixels.
void ContentUnitBehaviour::OnPress() {
    const Ref<Camera> camera = Camera::Main();
    const float width = camera ? static_cast<float>(camera->PixelWidth()) : 1.f;
    const float travel = std::abs(positionDownInScreen.x - Input::MousePosition().x) / width;
    if (travel >= kTapShare) return;
    MapMain::SelectionSceneClickAnalitics::ClickButton(typeSelectButton, positionButton);
    // Pressing one of these three cards ends the first-launch state of its scene. This is done
    // before the base press, while the hub is still handling the tap.
    switch (typeSelectButton) {
        case SceneName::AbcSong: QuorvaneGlobalsManager::SetFirstLaunchAbcSongTheme(false); break;
        case SceneName::Alphabet: QuorvaneGlobalsManager::SetFirstLaunchAlphabetTheme(false); break;
        case SceneName::Words: QuorvaneGlobalsManager::SetFirstLaunchWordsTheme(false); break;
        default: break;
    }
    SceneUIButton::OnPress();
}

void ContentManager::Describe(Type<ContentManager>& type) { type.Field("contentUnits", &ContentManager::contentUnits); }

void ContentManager::Initialize(const SelectionSceneSettingsBase& settings) {
    for (const Ref<ContentUnitBehaviour>& unit : contentUnits) {
        if (unit) unit->Initialize(settings);
    }
}

void ContentManager::Execute() {
    for (const Ref<ContentUnitBehaviour>& unit : contentUnits) {
        if (unit) unit->Execute();
    }
}

void IdleAnimation::Describe(Type<IdleAnimation>& type) {
    type.Field("animator", &IdleAnimation::animator).Field("nameClip", &IdleAnimation::nameClip);
}

// Finds what the play methods need: the animator on this object, the name of its first parameter
// and the length of one clip. The clip is the one called nameClip, or the controller's first if
// that name is empty. If something is missing, the later fields keep their values and playing does
// nothing without an animator or a parameter.
void IdleAnimation::Start() {
    animator = GetComponent<Animator>();
    if (!animator) return;
    const auto& parameters = animator->Parameters();
    if (!parameters.empty()) nameParameter = parameters.front().name;
    const auto& controller = animator->Controller();
    if (!controller) return;
    const auto clips = controller->Clips();
    const auto clip = nameClip.empty() ? (clips.empty() ? nullptr : clips.front()) : controller->FindClip(nameClip);
    if (clip) timeIdleAnimation = clip->Length();
}

// The animator's first parameter is used as an on/off switch, so it has to be a bool;
// StopAnimation clears the same one.
void IdleAnimation::PlayAnimation() {
    if (animator && !nameParameter.empty()) animator->SetBool(nameParameter, true);
}

void IdleAnimation::PlayAnimation(float seconds) {
    // The callbacks run later, when this component may be gone, so they hold a Ref and test it
    // instead of using this.
    const Ref<IdleAnimation> self = this;
    Tweens::NewSequence()
        .Call([self] {
            if (self) self->PlayAnimation();
        })
        .Wait(seconds)
        .Call([self] {
            if (self) self->StopAnimation();
        })
        .SetTarget(transform);
}

void IdleAnimation::StopAnimation() {
    if (animator && !nameParameter.empty()) animator->SetBool(nameParameter, false);
}

void ControllerAnimations::Describe(Type<ControllerAnimations>& type) {
    type.Field("listElementsAnimations", &ControllerAnimations::listElementsAnimations);
}

// Times are in seconds. The first animation waits for the gap of 2; PlayNext works out each later
// gap.
void ControllerAnimations::Start() {
    timePlayAnimation = 1.5f;
    timeAfterLastAnimation = 0;
    needTimeBetweenFinishAnimation = 2.4f;
    needTimeBetweenAnimation = 2;
}

// Takes only the first idle animation found below the element, and an element without one adds
// nothing. The interface pointer cannot tell whether its object still exists, so the component is
// kept at the same index in listElementOwners. The two lists must be filled and cleared together.
void ControllerAnimations::Add(const Ref<Transform>& element) {
    if (!element) return;
    for (const Ref<Component>& component : element->GetComponentsInChildren<Component>(true)) {
        if (auto* idle = dynamic_cast<IIdleAnimation*>(component.Get())) {
            listElements.push_back(idle);
            listElementOwners.emplace_back(component);
            return;
        }
    }
}

// The order here is the order of play: the elements assigned to this component, then the buttons.
// Clearing first lets it be called again without duplicates.
void ControllerAnimations::Initialize(const std::vector<Ref<Transform>>& buttons) {
    listElements.clear();
    listElementOwners.clear();
    for (const Ref<Transform>& element : listElementsAnimations) Add(element);
    for (const Ref<Transform>& element : buttons) Add(element);
}

// Wraps past the end: with 3 elements, 3 becomes 0. An empty list also gives 0, which is then no
// valid index, so PlayNext checks for emptiness first.
void ControllerAnimations::SetNumberAnimation(int value) {
    numberAnimation_ = value >= static_cast<int>(listElements.size()) ? 0 : value;
}

// To be asked before listElements is used at the same index, as the plain pointer there may
// outlive its object.
bool ControllerAnimations::Alive(std::size_t index) const { return static_cast<bool>(listElementOwners[index]); }

// An element outside a PropertiesButton has no visibility flag to consult and counts as visible.
bool ControllerAnimations::IsVisible(IIdleAnimation& element) {
    const Ref<SceneObject> object = element.IdleSceneObject();
    if (!object) return false;
    const Ref<PropertiesButton> properties = object->GetComponentInParent<PropertiesButton>(true);
    return !properties || properties->IsVisible;
}

void ControllerAnimations::Update() {
    timeAfterLastAnimation += Time::Delta();
    if (timeAfterLastAnimation <= needTimeBetweenAnimation) return;
    // Reset before the attempt, so when nothing can be played the next try comes a full gap later
    // and not on the next frame.
    timeAfterLastAnimation = 0;
    PlayNext();
}

void ControllerAnimations::PlayNext() {
    if (listElements.empty()) return;
    // Initialize may have built a shorter list since the last round, so the stored number is
    // brought back into range before it is used as an index.
    SetNumberAnimation(numberAnimation_);
    if (!Alive(numberAnimation_)) return;
    const Ref<SceneObject> first = listElements[numberAnimation_]->IdleSceneObject();
    // While the element whose turn it is is inactive, the round is skipped and its number kept, so
    // it is tried again after the next gap.
    if (!first || !first->ActiveInHierarchy()) return;
    // One round at most: with nothing visible the search stops where it began.
    for (std::size_t tried = 0; !Alive(numberAnimation_) || !IsVisible(*listElements[numberAnimation_]); ++tried) {
        // With 4 elements the search moves on at most three times, then gives up without playing
        // or changing the gap.
        if (tried + 1 >= listElements.size()) return;
        SetNumberAnimation(numberAnimation_ + 1);
    }
    IIdleAnimation& element = *listElements[numberAnimation_];
    element.PlayAnimation(timePlayAnimation);
    SetNumberAnimation(numberAnimation_ + 1);
    const float cycle = element.TimeIdleAnimation();
    // The gap runs from the start of play, so it covers the whole cycles needed to fill the play
    // time and then the pause. With a play time of 1.5 and a cycle of 1, two cycles are counted:
    // 2.4 + 2 = 4.4 seconds. A cycle of 0, meaning no clip length is known, leaves just 2.4.
    needTimeBetweenAnimation =
        needTimeBetweenFinishAnimation + (cycle > 0 ? cycle * std::ceil(timePlayAnimation / cycle) : 0.f);
}

void SelectionSceneTextSizeAdapter::Describe(Type<SelectionSceneTextSizeAdapter>& type) {
    type.Field("textComponents", &SelectionSceneTextSizeAdapter::textComponents);
}

void SelectionSceneTextSizeAdapter::OnCreated() {
    sceneObject->AddComponent<TextSizeAdapter>()->Initialize(textComponents);
}

void SelectionSceneUIManager::Describe(Type<SelectionSceneUIManager>& type) {
    type.Field("infoButton", &SelectionSceneUIManager::infoButton)
        .Field("exitButton", &SelectionSceneUIManager::exitButton)
        .Field("contentManager", &SelectionSceneUIManager::contentManager)
        .Field("SetColliderWhenOpenGameRoom", &SelectionSceneUIManager::SetColliderWhenOpenGameRoom);
}

// Prepares the buttons, subscribes to everything that can open or close over the hub, and shows
// the buttons last. Menus and buttons may be absent and are then passed over. Each subscription
// made here needs its counterpart in OnDestroyed.
void SelectionSceneUIManager::Initialize(const SelectionSceneSettingsBase& uiSettings,
                                         Ref<SwiperSelectionScene> swiperSelectionScene) {
    swiper = std::move(swiperSelectionScene);
    settings = uiSettings.UserInterface;
    if (infoButton && settings) infoButton->Initialize(*settings);
    if (exitButton) exitButton->Initialize();
    if (const Ref<MenuBehaviour> gameRoom = QuorvaneMenuManager::GameRoom()) {
        gameRoom->WindowOpened.Add(this, &SelectionSceneUIManager::GameRoomWindowOpened);
        gameRoom->WindowClosed.Add(this, &SelectionSceneUIManager::GameRoomWindowClosed);
    }
    if (const Ref<SettingsMenuManager> menu = QuorvaneMenuManager::SettingsMenu()) {
        menu->WindowClosed.Add(this, &SelectionSceneUIManager::SettingsMenuClosed);
    }
    if (infoButton) infoButton->ButtonClicked.Add(this, &SelectionSceneUIManager::UIButtonClicked);
    if (exitButton) exitButton->ButtonClicked.Add(this, &SelectionSceneUIManager::UIButtonClicked);
    if (contentManager) {
        for (const Ref<ContentUnitBehaviour>& unit : contentManager->contentUnits) {
            if (unit) unit->ButtonClicked.Add(this, &SelectionSceneUIManager::UIButtonClicked);
        }
    }
    ShowButtons();
}

void SelectionSceneUIManager::OnDestroyed() {
    if (const Ref<MenuBehaviour> gameRoom = QuorvaneMenuManager::GameRoom()) {
        gameRoom->WindowOpened.RemoveAll(this);
        gameRoom->WindowClosed.RemoveAll(this);
    }
    // The settings outlive the hub: left while they are open, it must not hear them close in the next scene.
    if (const Ref<SettingsMenuManager> menu = QuorvaneMenuManager::SettingsMenu()) menu->WindowClosed.RemoveAll(this);
    if (infoButton) infoButton->ButtonClicked.RemoveAll(this);
    if (exitButton) exitButton->ButtonClicked.RemoveAll(this);
    if (!contentManager) return;
    for (const Ref<ContentUnitBehaviour>& unit : contentManager->contentUnits) {
        if (unit) unit->ButtonClicked.RemoveAll(this);
    }
}

// Clearing interfaceHidden_ also gives the Escape key back to the exit form, since Update reads
// this flag.
void SelectionSceneUIManager::ShowButtons() {
    interfaceHidden_ = false;
    if (infoButton) infoButton->ShowButton();
    // The exit button appears on Android alone, while HideButtons hides it on every platform.
    if (exitButton && App::TargetPlatform() == TolvaneAppPlatform::android) exitButton->ShowButton();
    if (!contentManager) return;
    for (const Ref<ContentUnitBehaviour>& unit : contentManager->contentUnits) {
        if (unit) unit->ShowButton();
    }
}

void SelectionSceneUIManager::HideButtons() {
    interfaceHidden_ = true;
    if (infoButton) infoButton->HideButton();
    if (exitButton) exitButton->HideButton();
    if (!contentManager) return;
    for (const Ref<ContentUnitBehaviour>& unit : contentManager->contentUnits) {
        if (unit) unit->HideButton();
    }
}

void SelectionSceneUIManager::CreateExitMenu() {
    // One exit form at a time: a second press while it exists does nothing.
    if (exitMenuInstance || !settings || !settings->ExitFormSceneObject) return;
    exitMenuInstance = Instantiate(settings->ExitFormSceneObject);
    exitMenuInstance->transform->SetLocalPosition(settings->ExitFormLocalPosition);
    exitMenuInstance->transform->SetLocalScale(settings->ExitFormLocalScale);
}

// Puts the parental gate before the settings. The first callback opens the settings and the
// second, for a gate left without passing, gives the hub back. The buttons stay hidden and the
// strip locked from the press until the settings close, which arrives through SettingsMenuClosed.
void SelectionSceneUIManager::ClickInfoButton() {
    // A gate that cannot show sends no word back, so it counts as closed and the hub never stays locked.
    const Ref<SelectionSceneUIManager> self(this);
    const bool shown = ToolKit::StandardMenus::ParentalGate::ParentalGate::GateService().Show(
        kGateDesign,
        [](const auto&) {
            if (const Ref<SettingsMenuManager> menu = QuorvaneMenuManager::SettingsMenu()) menu->ShowMenu();
        },
        [self](const auto&) {
            if (self) self->CloseMenu();
        });
    if (!shown) CloseMenu();
}

void SelectionSceneUIManager::SettingsMenuClosed(MenuBehaviour&) { CloseMenu(); }

// Undoes the two steps UIButtonClicked takes before opening something. Each path that returns to
// the hub without a scene change has to end here, or the strip stays locked.
void SelectionSceneUIManager::CloseMenu() {
    if (swiper) swiper->SetBlockSwipe(false);
    ShowButtons();
}

// The listed colliders are switched off along with the buttons, so they do not take touches meant
// for the window above them.
void SelectionSceneUIManager::GameRoomOpened() {
    HideButtons();
    for (const Ref<BoxCollider2D>& box : SetColliderWhenOpenGameRoom) {
        if (box) box->SetEnabled(false);
    }
}

void SelectionSceneUIManager::GameRoomClosed() {
    ShowButtons();
    for (const Ref<BoxCollider2D>& box : SetColliderWhenOpenGameRoom) {
        // Every listed box is switched on, whatever its state was before the window opened.
        if (box) box->SetEnabled(true);
    }
}

void SelectionSceneUIManager::Update() {
    if (!Input::GetKeyUp(Key::Escape)) return;
    // While the gate, the settings or the game-room window is up, the buttons are away and the key is theirs: an exit
    // form would open behind them, out of reach. The gate closes on it by itself, and the settings close on a tap
    // beside them; the game-room window, which fills the screen with only its exit to leave by, closes as a press of
    // that exit would.
    if (!interfaceHidden_) return CreateExitMenu();
    // The manager, its window, the room and its exit button may each be absent, as when the gate
    // or the settings are what hides the buttons. The key then does nothing here.
    const Ref<MapMain::GameRoomManager> gameRoom = MapMain::GameRoomManager::Instance();
    const Ref<SceneObject> window = gameRoom ? gameRoom->GetGameRoomInstance() : Ref<SceneObject>();
    const Ref<MapMain::GameRoom> room =
        window ? window->GetComponentInChildren<MapMain::GameRoom>() : Ref<MapMain::GameRoom>();
    if (room && room->exitButton) room->exitButton->BackKey();
}

void SelectionSceneUIManager::UIButtonClicked(SceneUIButton& sender, const UIButtonClickEventArgs& args) {
    Log::Info(fmt::format("The hub's {} button was pressed", EnumName(args.ButtonType)));
    // ComingSoon and Exit are answered before the hub is hidden and locked, because neither leads
    // to a CloseMenu that would release it.
    if (args.ButtonType == UIButtonType::ComingSoon) return;
    if (args.ButtonType == UIButtonType::Exit) return CreateExitMenu();
    // Hiding and locking must come before Open. When the gate cannot show, Open calls CloseMenu at
    // once, and in the other order the hub would be locked after its release.
    HideButtons();
    if (swiper) swiper->SetBlockSwipe(true);
    Open(sender, args.ButtonType);
}

// Info stays in the hub and goes to the gate; the other handled types load a scene, mostly passing
// SelectionScene along as the place they were opened from.
void SelectionSceneUIManager::Open(const SceneUIButton& sender, UIButtonType type) {
    QuorvaneNavigation& navigator = App::Navigator();
    switch (type) {
        case UIButtonType::None: return;
        case UIButtonType::Info: return ClickInfoButton();
        case UIButtonType::GameRoom:
            QuorvaneGlobalsManager::EnableGameRoomSession();
            return navigator.LoadScene(std::make_shared<GameRoomSceneParameters>());
        case UIButtonType::LetterGallery:
            return navigator.LoadScene(std::make_shared<LettersGallerySceneParameters>(SceneName::SelectionScene));
        case UIButtonType::MainMap:
            return navigator.LoadScene(std::make_shared<MapSceneParameters>(SceneName::SelectionScene));
        case UIButtonType::Minigame: {
            // The scene to load is stored on the card, so only a ContentUnitBehaviour can start a
            // minigame. For another kind of sender the hub is released again, since
            // UIButtonClicked has already locked it.
            const auto* unit = dynamic_cast<const ContentUnitBehaviour*>(&sender);
            if (!unit) return CloseMenu();
            return navigator.LoadScene(std::make_shared<CustomMinigameSceneParameters>(
                unit->typeSelectButton, "", SceneName::SelectionScene, QuorvaneSceneLaunchSource::HeadMenu));
        }
        case UIButtonType::Words:
            return navigator.LoadScene(std::make_shared<WordsThemeSceneParameters>(SceneName::SelectionScene));
        case UIButtonType::Alphabet:
            return navigator.LoadScene(std::make_shared<AlphabetThemeSceneParameters>(SceneName::SelectionScene));
        case UIButtonType::AbcSong:
            return navigator.LoadScene(
                std::make_shared<AbcSongSceneParameters>(static_cast<int>(SceneName::SelectionScene)));
        // UIButtonClicked deals with ComingSoon and Exit before calling Open, and Back has no
        // action in the hub, so these end in the exception below, as does a value outside the
        // enum.
        case UIButtonType::Back:
        case UIButtonType::ComingSoon:
        case UIButtonType::Exit: break;
    }
    throw RangeError(fmt::format("The hub has no button of type {}", EnumName(type)));
}

}  // namespace Zelk::Quorvane::Games::SelectionScene
