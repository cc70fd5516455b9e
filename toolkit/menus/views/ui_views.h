#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math/quaternion.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/menus/widgets/button_widget.h"
#include "toolkit/storage/state/app_state.h"

namespace Engine {
class TextLabel;
}

namespace Zelk::ToolKit::StandardMenus {

/// The messages of views opening and closing; each carries a view mode.
namespace UIViewMessages {
inline constexpr const char* BeforeCreateUIView = "TolvaneAppUIViewEvent.BeforeCreateUIView";
/// With a second argument: whether a view was made.
inline constexpr const char* ShowUIView = "TolvaneAppUIViewEvent.ShowUIView";
inline constexpr const char* CancelCreateUIView = "TolvaneAppUIViewEvent.CancelCreateUIView";
inline constexpr const char* CloseUIView = "TolvaneAppUIViewEvent.CloseUIView";
inline constexpr const char* AfterCloseUIView = "TolvaneAppUIViewEvent.AfterCloseUIView";
inline constexpr const char* breakCloseUIView = "TolvaneAppUIViewEvent.breakCloseUIView";
}  // namespace UIViewMessages

/// Sets or clears bits of the app state's view mode.
void SetViewMode(TolvaneAppUIViewMode mode, bool on);

/// What a designed menu reports to its callers.
struct MenuEventArgs {
    /// "touch" or "close".
    std::string Action;
    std::string MenuType;
};

/// A window shown by the name of its design.
class IMenuDesign {
public:
    using Callback = std::function<void(const MenuEventArgs&)>;

    virtual ~IMenuDesign() = default;
    /// False when the window could not be shown.
    virtual bool Show(const std::string& design, Callback success, Callback closed) = 0;
};

/// Loads "PATH (design)" under the app state's UI container and finds its view of type `T`.
template <class T>
class CustomizableMenu : public IMenuDesign {
public:
    /// Valid while `viewBehaviour` is.
    T* View = nullptr;
    Ref<Behaviour> viewBehaviour;
    Vector3 localPositionOffset{0, 0, -2};

    bool Show(const std::string& design, Callback success, Callback closed) final;
    virtual std::string BasePrefabPath() const = 0;

protected:
    virtual void Initialize(const std::string& design, Callback success, Callback closed) = 0;
};

/// A window that asks the parent one question: a button that agrees, one that closes, and the backdrop, which
/// closes too. Its buttons never ask the parental gate; while it is up its view bit is set and gestures are off.
class QuestionWindow : public Behaviour {
protected:
    struct Buttons {
        Ref<Widgets::ButtonWidget> agree, close, backdrop;
    };

    virtual Buttons WindowButtons() const = 0;
    virtual TolvaneAppUIViewMode ViewMode() const = 0;
    /// Sent once the window is gone.
    virtual const char* ClosedMessage() const = 0;
    virtual void Agree() = 0;
    virtual void Close() = 0;

    void Start() override;
    void OnDestroyed() override;

private:
    void OnAgree(Widgets::ButtonWidget&) { Agree(); }
    void OnClose(Widgets::ButtonWidget&) { Close(); }
};

}  // namespace Zelk::ToolKit::StandardMenus

namespace Zelk::ToolKit::StandardMenus::Widgets::UIView {

/// Opens a view from a template under the UI container, behind the parental gate when its settings ask for it.
class OpenUIView final : public ButtonWidget {
public:
    Ref<SceneObject> UIContainer;
    bool autoBindUIContainer = true;
    TolvaneAppUIViewMode modeUIView{};
    std::string uriUIView = "UI/infoUIView";
    Vector3 positionUIView;
    Vector3 scaleUIView{1, 1, 1};
    Quaternion rotationUIView;
    bool fading = false;
    float fadingOutTime = 0.5f;
    float fadingInTime = 0.5f;

    static void Describe(Type<OpenUIView>& type);
    bool isUIContainer() const { return UIContainer || autoBindUIContainer; }

protected:
    void DoAwake() override;
    bool DoBreakTouch() override;
    void DoTouch() override;
    void DoDestroy() override;

private:
    void OnCloseUIView(TolvaneAppUIViewMode mode);
    void Cancel();
    void Continue();
    void CreateView();

    Ref<SceneObject> _handleView;
    Ref<AppState> _appState;
};

/// Closes the view that it sits in; the back key presses it when `isHookEsc`.
class CloseUIView : public ButtonWidget {
public:
    Ref<SceneObject> UIView;
    TolvaneAppUIViewMode UIViewMode{};
    bool callUnloadAssets = false;
    bool isHookEsc = false;
    bool fading = false;
    float fadingOutTime = 0.5f;
    float fadingInTime = 0.5f;
    std::function<void(CloseUIView&)> beforePrefabCloseEvent;

    static void Describe(Type<CloseUIView>& type);

protected:
    void DoAwake() override;
    bool DoBreakTouch() override;
    void DoTouch() override;
    void DoDestroy() override;
    /// Destroys the view.
    virtual void OnAction();
    void Update() override;

private:
    Task FadeAndClose(bool lockWidgets, TolvaneAppUIViewMode mode);
};

/// Shows or hides an object that is there already.
class ActiveUIView final : public ButtonWidget {
public:
    TolvaneAppUIViewMode modeUIView{};
    Ref<SceneObject> UIView;
    bool makeActive = true;
    bool fading = false;
    float fadingOutTime = 0.5f;
    float fadingInTime = 0.5f;

    static void Describe(Type<ActiveUIView>& type);

protected:
    void DoAwake() override;
    bool DoBreakTouch() override;
    void DoTouch() override;

private:
    void Apply();

    Ref<AppState> _appState;
};

}  // namespace Zelk::ToolKit::StandardMenus::Widgets::UIView

namespace Zelk::ToolKit::StandardMenus::Shared {

/// Restyles a window for the project's brand.
class UniversalBrandStyleSwitcher final : public Behaviour {
public:
    Ref<Transform> Body;
    Ref<Transform> CloseButton;
    Ref<Transform> BodyStroke;
    Ref<Transform> Additional;
    Ref<Transform> NoButton;

    static void Describe(Type<UniversalBrandStyleSwitcher>& type);
    /// Throws `RangeError` for a brand it does not know.
    void ApplyStyle(TolvaneAppBrand brand);

private:
    void Start() override;
    void UseZelkStyle();
    void UsePlixStyle();
};

/// Gives a group of texts one common largest size: the smallest among them.
class UniversalTextAdaptiveSize final : public Behaviour {
public:
    std::vector<Ref<SceneObject>> TextSceneObjects;

    static void Describe(Type<UniversalTextAdaptiveSize>& type);

private:
    void Start() override;
};

}  // namespace Zelk::ToolKit::StandardMenus::Shared

#include "toolkit/menus/views/customizable_menu.inl"
