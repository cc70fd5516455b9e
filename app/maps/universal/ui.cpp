#include "app/maps/universal/ui.h"

#include "app/core/app.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/navigation/navigation.h"
#include "app/maps/gameroom/bubbles_window.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/settings/settings_menu.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "toolkit/menus/parental_gate/parental_gate.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

constexpr const char* kGateDesign = "standard";
/// As the overlay's buttons do, on screens wider than 2:1 the corner buttons keep this far from the side edges (whose
/// corners such screens round off), so that the overlay's Back still lies under the map's own.
constexpr float kWideAspect = 2;
constexpr float kWideInset = 130;

void KeepClearOfWideSides(SceneUIButton& button) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || camera->Aspect() <= kWideAspect) return;
    const Vector3 anchor = SceneUIButton::AnchorPoint(button.buttonAnchor);
    if (anchor.x == 0) return;
    const float shift = anchor.x < 0 ? kWideInset : -kWideInset;
    for (auto& [type, position] : button.buttonPositions) position.x += shift;
    if (button.buttonBoxCollider2D) button.buttonBoxCollider2D->offset.x += shift;
    if (button.buttonSceneObject) {
        Vector3 local = button.buttonSceneObject->transform->LocalPosition();
        local.x += shift;
        button.buttonSceneObject->transform->SetLocalPosition(local);
    }
}

}  // namespace

void UniversalMapUiReactor::Describe(Type<UniversalMapUiReactor>& type) {
    type.Field("sceneButtons", &UniversalMapUiReactor::sceneButtons)
        .Field("exitMenuInstance", &UniversalMapUiReactor::exitMenuInstance);
}

void UniversalMapUiReactor::Initialize(IUniversalPagination* paginationBehaviour,
                                       Ref<UniversalCameraSwipeController> swipeController,
                                       std::shared_ptr<ISceneParameters> mapSceneParameters) {
    paginationBehaviour_ = paginationBehaviour;
    swipeController_ = std::move(swipeController);
    mapSceneParameters_ = std::move(mapSceneParameters);
    for (const Ref<SceneUIButton>& button : sceneButtons) {
        if (!button) continue;
        button->sceneObject->SetActive(true);
        KeepClearOfWideSides(*button);
    }
    Initialize();
}

void UniversalMapUiReactor::Initialize() {
    for (const Ref<SceneUIButton>& button : sceneButtons) {
        if (button) button->ButtonClicked.Add(this, &UniversalMapUiReactor::UIButtonClicked);
    }
    if (QuorvaneMenuManager::IsInitialized()) {
        settingsMenu_ = QuorvaneMenuManager::SettingsMenu();
        gameRoomMenu_ = QuorvaneMenuManager::GameRoom();
    }
    for (const Ref<MenuBehaviour>& menu : {settingsMenu_, gameRoomMenu_}) {
        if (!menu) continue;
        menu->WindowOpened.Add(this, &UniversalMapUiReactor::MenuOpened);
        menu->WindowClosed.Add(this, &UniversalMapUiReactor::MenuClosed);
    }
}

void UniversalMapUiReactor::CleanUp() {
    for (const Ref<SceneUIButton>& button : sceneButtons) {
        if (button) button->ButtonClicked.RemoveAll(this);
    }
    for (const Ref<MenuBehaviour>& menu : {settingsMenu_, gameRoomMenu_}) {
        if (!menu) continue;
        menu->WindowOpened.RemoveAll(this);
        menu->WindowClosed.RemoveAll(this);
    }
}

void UniversalMapUiReactor::LockInput(bool value) {
    if (swipeController_) swipeController_->LockInput(value);
}

void UniversalMapUiReactor::CloseMenu() {
    ShowInterface();
    LockInput(false);
}

void UniversalMapUiReactor::HideInterface() {
    interfaceHidden_ = true;
    if (paginationBehaviour_) paginationBehaviour_->SetActive(false);
    for (const Ref<SceneUIButton>& button : sceneButtons) {
        if (button) button->HideButton();
    }
}

void UniversalMapUiReactor::ShowInterface() {
    interfaceHidden_ = false;
    if (paginationBehaviour_) paginationBehaviour_->SetActive(true);
    for (const Ref<SceneUIButton>& button : sceneButtons) {
        if (button) button->ShowButton();
    }
}

void UniversalMapUiReactor::MenuOpened(MenuBehaviour&) {
    LockInput(true);
    HideInterface();
}

void UniversalMapUiReactor::MenuClosed(MenuBehaviour&) { CloseMenu(); }

void UniversalMapUiReactor::UIButtonClicked(SceneUIButton&, const UIButtonClickEventArgs& args) {
    switch (args.ButtonType) {
        case UIButtonType::Info: return ClickInfo();
        case UIButtonType::GameRoom: {
            LockInput(true);
            HideInterface();
            const Ref<MapMain::GameRoomManager> window = MapMain::GameRoomManager::Instance();
            if (window) return window->ShowMenu(QuorvaneSceneLaunchSource::LineMenu);
            // Without the window the map comes back rather than stay hidden.
            Log::Warning("The map has no game-room window to open");
            return CloseMenu();
        }
        case UIButtonType::Back:
            LockInput(true);
            HideInterface();
            return App::Navigator().LoadScene(std::make_shared<SelectionSceneParameters>(
                mapSceneParameters_ ? mapSceneParameters_->Scene : SceneName::DefaultMainMap));
        case UIButtonType::Exit: return CreateExitMenu();
        default: return;
    }
}

void UniversalMapUiReactor::ClickInfo() {
    LockInput(true);
    HideInterface();
    const Ref<UniversalMapUiReactor> self = this;
    // A gate that cannot show counts as closed, so that the map never stays locked.
    const bool shown = ToolKit::StandardMenus::ParentalGate::ParentalGate::GateService().Show(
        kGateDesign,
        [self](const auto&) {
            const Ref<SettingsMenuManager> menu = QuorvaneMenuManager::SettingsMenu();
            if (menu) {
                menu->ShowMenu();
            } else if (self) {
                self->CloseMenu();
            }
        },
        [self](const auto&) {
            if (self) self->CloseMenu();
        });
    if (!shown) CloseMenu();
}

void UniversalMapUiReactor::CreateExitMenu() {
    // One form at a time: a second press of the back key leaves the open one.
    if (exitForm_ || !exitMenuInstance) return;
    exitForm_ = Instantiate(exitMenuInstance, transform);
}

void UniversalMapUiReactor::Update() {
    // While the gate, the settings, the guide or the game-room window is up, the buttons are away and the key is
    // theirs, as in the hub: the gate closes on it by itself, and a form asking whether to leave the app would open
    // over them.
    if (Input::GetKeyUp(Key::Escape) && !interfaceHidden_) CreateExitMenu();
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
