#pragma once

#include <string>
#include <string_view>

#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/singletons/singletons.h"

namespace Zelk::ToolKit {

struct LanguageChangedEventArgs {
    TolvaneAppUILang PreviousLanguage;
    TolvaneAppUILang CurrentLanguage;
};
using LanguageChangedEventHandler = Event<const LanguageChangedEventArgs&>::Handler;

/// What holds for the whole app: the interface language, the views that are open, and the start of the toolkit's
/// services.
class AppState final : public GlobalSingletonBehaviour<AppState> {
public:
    /// The bus message that carries a `TolvaneAppUILang`; also the preference that keeps the choice.
    static constexpr const char* kLanguageMessage = "TolvaneAppUIViewEvent.LangUI";
    /// The bus message that carries a `TolvaneAppUIViewMode`.
    static constexpr const char* kViewModeMessage = "TolvaneAppUIViewMode";

    /// Has the next `LoadScene` go to the banner scene instead.
    bool forceLoadBanner = false;
    /// Whether a UI container is made when the main camera has none, and where.
    bool forceCreateUIContainer = true;
    Vector3 uiContainerLocalPos{0, 0, 10};
    /// While these are set, widgets ignore touches and scroll widgets stand still.
    bool lockWidgets = false;
    bool breakScroll = false;

    Event<const LanguageChangedEventArgs&> AppLanguageChanged;

    static void Describe(Type<AppState>& type);

    /// The services start from these: four in the instance's first frame, ...
    static Event<>& IdentificationManagerInitialization();
    static Event<>& AppsIdentifiersContollerInitialization();
    static Event<>& CountryAnalyzerInitialization();
    static Event<>& AppsCountriesControllerInitialization();
    /// ... one a frame later, ...
    static Event<>& AndroidInstallReferrerServiceInitialization();
    /// ... one another frame later, and again from `ResetState`, ...
    static Event<>& InputMTInitialization();
    /// ... and two five frames after that.
    static Event<>& CrossPromoInitialization();
    static Event<>& OnInited();
    /// Raised by `ResetState`.
    static Event<>& ButtonWidgetResettingTouchInProcess();

    /// The user's choice, or else the default.
    TolvaneAppUILang currentLang();
    /// Switches the texts and sends the bus message. On a real change it also raises the event and keeps the choice.
    void SetCurrentLang(TolvaneAppUILang lang);
    std::string currentLangStr() { return EnumName(currentLang()); }
    /// Throws `ArgumentError` unless it is the name of a language.
    void SetCurrentLangStr(std::string_view name);
    /// The supported language that suits the device best.
    TolvaneAppUILang defaultLang();
    TolvaneAppUILang DefaultLang() { return defaultLang(); }

    TolvaneAppUIViewMode uiViewMode() const { return viewMode_; }
    TolvaneAppUIViewMode UIViewMode() const { return viewMode_; }
    /// Sends the bus message if it changes.
    void SetUIViewMode(TolvaneAppUIViewMode mode);
    /// Any view but the dummy one.
    bool isShowUIView() const { return (viewMode_ & ~TolvaneAppUIViewMode::DummyView) != TolvaneAppUIViewMode{}; }
    bool isShowParentalGate() const { return HasFlag(viewMode_, TolvaneAppUIViewMode::ParentalGateView); }
    bool isShowCrossPromotion() const { return HasFlag(viewMode_, TolvaneAppUIViewMode::CrossPromotionView); }
    bool isShowDummyView() const { return HasFlag(viewMode_, TolvaneAppUIViewMode::DummyView); }
    bool isShowFadingView() const { return HasFlag(viewMode_, TolvaneAppUIViewMode::FadingView); }
    bool IsShowUIView() const { return isShowUIView(); }
    bool IsShowParentalGate() const { return isShowParentalGate(); }
    bool IsShowCrossPromotion() const { return isShowCrossPromotion(); }
    bool IsShowDummyView() const { return isShowDummyView(); }
    bool IsShowFadingView() const { return isShowFadingView(); }
    /// Claims the screen for a script, unless a view is up. Neither of the two sends the message.
    bool ApplyScriptedUIView();
    void ResetScriptedUIView() { viewMode_ &= ~TolvaneAppUIViewMode::ScriptedView; }

    /// The parent of the views, below the main camera. It may be none.
    Ref<SceneObject> uiContainer();
    Ref<SceneObject> UIContainer() { return uiContainer(); }

    /// Of the screen; both are kept until `ResetAspect`.
    TolvaneAppAspectRatio aspect();
    int aspectIndex();
    void ResetAspect();
    TolvaneAppPlatform platform() const;

    int loadingSceneIndex() const { return loadingSceneIndex_; }
    /// The banner scene, or the main one.
    void LoadScene(bool loadBanner);
    /// A negative index stands for 1.
    void LoadScene(int sceneIndex);

    /// Unlocks the widgets, forgets the views and the aspect, and starts the touch input anew.
    void ResetState();

private:
    void DoAwake() override;
    void DoDestroy() override;
    void Start() override { Run(StartServices()); }
    Task StartServices();
    void StartTouchInput();

    int loadingSceneIndex_ = -1;
    TolvaneAppAspectRatio aspect_ = TolvaneAppAspectRatio::AspectOthers;
    int aspectIndex_ = -1;
    Ref<SceneObject> uiContainer_;
    TolvaneAppUIViewMode viewMode_{};
    TolvaneAppUILang defaultLang_ = TolvaneAppUILang::none;
    TolvaneAppUILang currentLang_ = TolvaneAppUILang::none;
};

}  // namespace Zelk::ToolKit
