#pragma once

// The interface of a universal map: its screen buttons, the back key, and the hiding of buttons and pagination while a
// menu is open.

#include <memory>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "app/maps/hub/scene_ui_button.h"
#include "app/maps/universal/camera.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {
class MenuBehaviour;
}

namespace Zelk::Quorvane::Games::UniversalMap {

using SelectionScene::SceneUIButton;
using SelectionScene::UIButtonClickEventArgs;
using SelectionScene::UIButtonType;

/// Back to the hub.
class UniversalBackButton final : public SceneUIButton {};
/// Opens the exit form; it needs no set-up of its own.
class UniversalExitButton final : public SceneUIButton {
public:
    void Initialize() override {}
};
/// Opens the game-room window.
class UniversalGameRoomButton final : public SceneUIButton {};
/// The settings, behind the parental gate.
class UniversalInfoButton final : public SceneUIButton {};

class UniversalMapUiReactor : public Behaviour {
public:
    std::vector<Ref<SceneUIButton>> sceneButtons;
    Ref<SceneObject> exitMenuInstance;

    void Initialize(IUniversalPagination* paginationBehaviour, Ref<UniversalCameraSwipeController> swipeController,
                    std::shared_ptr<ISceneParameters> mapSceneParameters);
    /// Only the subscriptions to the buttons and the menus.
    void Initialize();
    void CleanUp();
    void LockInput(bool value);
    void CloseMenu();
    /// The exit form that is open, if any.
    Ref<SceneObject> ExitForm() const { return exitForm_; }

    static void Describe(Type<UniversalMapUiReactor>& type);

protected:
    void UIButtonClicked(SceneUIButton& sender, const UIButtonClickEventArgs& args);

private:
    void Update() override;
    void OnDestroyed() override { CleanUp(); }
    void ClickInfo();
    void CreateExitMenu();
    void HideInterface();
    void ShowInterface();
    void MenuOpened(MenuBehaviour&);
    void MenuClosed(MenuBehaviour&);

    IUniversalPagination* paginationBehaviour_ = nullptr;
    Ref<UniversalCameraSwipeController> swipeController_;
    std::shared_ptr<ISceneParameters> mapSceneParameters_;
    Ref<SceneObject> exitForm_;
    bool interfaceHidden_ = false;
    Ref<MenuBehaviour> settingsMenu_;
    Ref<MenuBehaviour> gameRoomMenu_;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
