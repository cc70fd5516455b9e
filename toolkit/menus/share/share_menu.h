#pragma once

#include <string>

#include "engine/base/ordered_map.h"
#include "toolkit/menus/views/ui_views.h"
#include "toolkit/menus/widgets/button_widget.h"

namespace Zelk::ToolKit::StandardMenus::ShareMenu {

using ShareMenuEventArgs = MenuEventArgs;

/// The window that asks whether to share the app.
class IShareMenuUI {
public:
    Event<IShareMenuUI&, const ShareMenuEventArgs&> Closed;
    Event<IShareMenuUI&, const ShareMenuEventArgs&> Shared;

    virtual ~IShareMenuUI() = default;
    virtual void SetDesignType(const std::string& design) = 0;
};

class ShareMenuStandardUIView final : public QuestionWindow, public IShareMenuUI {
public:
    static constexpr const char* kSuccessMessage = "ma_shrSuccess";
    static constexpr const char* kCloseMessage = "tolv_shrClose";

    Ref<Widgets::ButtonWidget> shareButton;
    Ref<Widgets::ButtonWidget> closeButton;
    Ref<Widgets::ButtonWidget> lockScreen;
    std::string menuType;

    static void Describe(Type<ShareMenuStandardUIView>& type);
    void SetDesignType(const std::string& design) override { menuType = design; }

private:
    Buttons WindowButtons() const override { return {shareButton, closeButton, lockScreen}; }
    TolvaneAppUIViewMode ViewMode() const override { return TolvaneAppUIViewMode::ShareMenuView; }
    const char* ClosedMessage() const override { return kCloseMessage; }
    void Agree() override;
    void Close() override;
};

class ShareMenu final : public CustomizableMenu<IShareMenuUI> {
public:
    std::string BasePrefabPath() const override { return "UI/shareUIView"; }

protected:
    void Initialize(const std::string& design, Callback success, Callback closed) override;
};

/// Waits for one tap after the system's review prompt, then lets the share window come.
class ShareMenuLockScreen final : public Behaviour {
public:
    static constexpr const char* kTemplate = "UI/shareLockScreen";

    Ref<Widgets::ButtonWidget> lockScreen;

    static void Describe(Type<ShareMenuLockScreen>& type);
    static void Load();
    /// Raised by the tap; the rate-app flow's share state listens.
    static Event<>& ReadyToShare();

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;
    void OnTapped(Widgets::ButtonWidget&);
};

/// What is shared, and the reports of sharing.
namespace ShareEngine {

/// The app's store page, built once.
const std::string& Link();
void Share(const std::string& text);
void SendAnalytics(const ShareMenuEventArgs* args);
const std::string& AnalyticsKey();
/// What the share menu recorded: "menuType".
OrderedMap<std::string, std::string>& Analytics();

}  // namespace ShareEngine
}  // namespace Zelk::ToolKit::StandardMenus::ShareMenu
