#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/menus/rate_app/rate_app_engine.h"
#include "toolkit/menus/standard/standard_buttons.h"
#include "toolkit/menus/views/ui_views.h"
#include "toolkit/menus/widgets/button_widget.h"

namespace Zelk::ToolKit::StandardMenus::RateApp {

/// What the prompt menu finds in its window.
class IRateAppUI {
public:
    using PauseListener = std::function<void(bool)>;

    Event<IRateAppUI&, const RateButtonEventArgs&> Closed;
    Event<IRateAppUI&, const RateButtonEventArgs&> Rated;

    virtual ~IRateAppUI() = default;
    /// Hears the app go to the background and come back, for as long as the view's pause listener lives.
    virtual int AddPaused(PauseListener listener) = 0;
    virtual void RemovePaused(int id) = 0;
    virtual void SetDesignType(const std::string& design) = 0;
};

/// The prompt: "UI/rateUsUIView (design)".
class RateAppMenu final : public CustomizableMenu<IRateAppUI> {
public:
    std::string BasePrefabPath() const override { return "UI/rateUsUIView"; }

protected:
    void Initialize(const std::string& design, Callback success, Callback closed) override;
};

/// Passes the app's pauses and resumes on. It stands on its own, so that it outlives the view that made it.
class RateMenuPauseListener final : public Behaviour {
public:
    Event<bool> Paused;

    static void Describe(Type<RateMenuPauseListener>& type) { type.Base<Behaviour>(); }

private:
    void OnApplicationPause(bool paused) override { Paused.Raise(paused); }
};

/// The base of the prompt's views. Each answer reports once and removes the window.
class RateAppUIView : public Behaviour, public IRateAppUI {
public:
    /// The one pause listener of the process.
    static Ref<RateMenuPauseListener>& listener();

    std::string menuType;

    static void Describe(Type<RateAppUIView>& type);
    int AddPaused(PauseListener listener) override;
    void RemovePaused(int id) override;
    void SetDesignType(const std::string& design) override { menuType = design; }

    void Rate(Widgets::ButtonWidget&);
    void Rejected(Widgets::ButtonWidget&);
    void Close(Widgets::ButtonWidget&);
    void RateWithStar(int star);

protected:
    virtual void DoStart() {}
    virtual void DoDestroy() {}

private:
    void Start() final;
    void OnDestroyed() final;
    void Answer(Event<IRateAppUI&, const RateButtonEventArgs&>& event, RateButtonEventArgs args);

    std::vector<std::pair<int, PauseListener>> callbacks_;
    int nextCallback_ = 0;
};

/// Yes, no, a close button and the backdrop, which closes too.
class RateAppStandardUIView final : public RateAppUIView {
public:
    Ref<Widgets::ButtonWidget> rateButton;
    Ref<Widgets::ButtonWidget> rejectButton;
    Ref<Widgets::ButtonWidget> closeButton;
    Ref<Widgets::ButtonWidget> lockScreen;

    static void Describe(Type<RateAppStandardUIView>& type);

private:
    void DoStart() override;
    void DoDestroy() override;
};

/// Stars to touch, and a check mark that moves to the star touched.
class RateAppStarsUIView : public RateAppUIView {
public:
    struct ButtonStarModel {
        Ref<Widgets::ButtonWidget> Button;
        int StarNumber = 0;

        static void Describe(Type<ButtonStarModel>& type);
    };

    std::vector<ButtonStarModel> rateButtons;
    /// Where the check mark stands for each star.
    std::vector<ButtonStarModel> markButtons;
    Ref<SceneObject> checkButton;
    Ref<Widgets::ButtonWidget> closeButton;
    Ref<Widgets::ButtonWidget> lockScreen;

    static void Describe(Type<RateAppStarsUIView>& type);
    /// Throws `ArgumentError` for a star that has no mark, after showing the mark where it was.
    void MoveCheckStarButton(int star);
    Ref<Widgets::ButtonWidget> StarButton(int star) const;

protected:
    void DoStart() override;
    void DoDestroy() override;
};

/// Stars, and an OK button that rates the star last touched: five until another is touched.
class RateAppStarsWithOkButtonUIView final : public RateAppStarsUIView {
public:
    static constexpr int DefaultStar = 5;

    Ref<Widgets::ButtonWidget> okButton;
    int selectedStar = DefaultStar;

    static void Describe(Type<RateAppStarsWithOkButtonUIView>& type);

private:
    void DoStart() override;
    void DoDestroy() override;
};

/// Stars that rate themselves a moment after the touch.
class RateAppStarsWithoutOkButtonUIView final : public RateAppStarsUIView {
public:
    /// Seconds of real time.
    float delay = 0.5f;

    static void Describe(Type<RateAppStarsWithoutOkButtonUIView>& type);

private:
    void DoStart() override;
    Task RateLater(int star);
};

/// A close button that waits a moment, in real time, before it closes.
class CloseUIViewWithDelay final : public Widgets::UIView::CloseUIView {
public:
    float delay = 0.5f;

    static void Describe(Type<CloseUIViewWithDelay>& type);

protected:
    void OnAction() override;

private:
    Task CloseLater();
};

/// Sends the parent to the store, behind the parental gate when the remote switch asks for it, and reports it.
class RateAppRequestController : public std::enable_shared_from_this<RateAppRequestController> {
public:
    struct RateAppRequestedEventArgs {
        bool IsRateAppMenuRequested = false;
    };

    Event<RateAppRequestController&, const RateAppRequestedEventArgs&> OnRateAppRequested;
    std::string design;
    bool isSuccessful = false;
    int parentalGateAttempts = 0;

    explicit RateAppRequestController(std::string design) : design(std::move(design)) {}
    /// "vexa_goo_rw_rateAppButton".
    static std::string analyticsEvent();
    static bool parentalGate() { return ReviewSettingManager::IsParentalGateEnabled(); }

    void RequestRateApp();
    void RateApp();
    void RaiseEvent();
};

/// A rate-us button of its own, outside the prompt.
class RateAppOpenButton final : public Widgets::Standard::BaseOpenUrlButton {
public:
    std::shared_ptr<RateAppRequestController> RateAppRequestController;

    static void Describe(Type<RateAppOpenButton>& type) { type.Base<BaseOpenUrlButton>(); }

protected:
    void DoAwake() override;
    void DoTouch() override;
};

/// Wires the library together at start-up; each argument left empty takes the standard one.
namespace RateAppBootstrap {

void Configure(std::shared_ptr<IMenuDesign> parentalMenuDesign = {},
               std::shared_ptr<IMenuDesign> contactUsMenuDesign = {},
               std::shared_ptr<IMenuDesign> sharingLinkMenuDesign = {},
               std::shared_ptr<IMenuDesign> rateAppMenuDesign = {}, std::shared_ptr<IRateAppLogic> rateLogic = {},
               std::string shareAppText = {});

}  // namespace RateAppBootstrap
}  // namespace Zelk::ToolKit::StandardMenus::RateApp
