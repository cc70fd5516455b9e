#pragma once

#include "app/core/app_event.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

/// The base of the shell's full-screen menus: what each answers, and the window events that analytics, the overlay
/// and whoever waits for a menu subscribe to.
class MenuBehaviour : public Behaviour {
public:
    /// Set by a subclass once it has initialised itself, so that it can ignore a second initialisation.
    bool Initialized = false;
    AppEvent<MenuBehaviour&> WindowOpened;
    /// For a window that animates its closing, as that begins.
    AppEvent<MenuBehaviour&> WindowClosing;
    AppEvent<MenuBehaviour&> WindowClosed;

    virtual bool ActiveCondition() { return isActive; }
    virtual void Initialize() {}
    virtual void ShowMenu() {}
    virtual void ShowMenu(Ref<Camera> camera) {}
    virtual void HideMenu() {}
    virtual void CleanUp() {}
    virtual bool NeedToShowCondition() { return needToShowWindow; }

    /// Reading asks the subclass's condition; writing only stores the value.
    bool IsActive() { return ActiveCondition(); }
    void SetIsActive(bool value) { isActive = value; }
    bool NeedToShowWindow() { return NeedToShowCondition(); }
    void SetNeedToShowWindow(bool value) { needToShowWindow = value; }

protected:
    void OnDisabled() override { isActive = false; }
    void OnDestroyed() override { isActive = false; }

    bool isActive = false;
    bool needToShowWindow = false;
};

}  // namespace Zelk::Quorvane
