#pragma once

#include <functional>
#include <string>

#include "toolkit/core/singletons/singletons.h"
#include "toolkit/menus/standard/standard_buttons.h"

namespace Zelk::ToolKit::StandardMenus::RateApp::Legacy {

/// The plain review path: counts requests, shows a rate-us window a limited number of times, or opens the store page,
/// and reports each request. Its counters are the engine's preferences.
class ReviewRequestController final : public GlobalSingletonBehaviour<ReviewRequestController> {
public:
    static constexpr const char* PrefabUri = "UI/rateUsUIView";

    enum class RequestResult {
        Showed = 0,
        TooManyCalls = 1,
        NoPrefab = 2,
        NoConnection = 3,
        IsRated = 4,
        StoreOpened = 5
    };
    using WindowCallback = std::function<void(bool rated)>;

    std::string showsCountPlayerPrefsKey;
    std::string requestCountPlayerPrefsKey;
    std::string isRatedPlayerPrefsKey;
    std::string analyticsKey;
    int ShowsCount = 0;
    int RequestCount = 0;
    bool IsRated = false;

    static void Describe(Type<ReviewRequestController>& type) { type.Base<Behaviour>(); }

    /// `reviewWindowCallback` hears the window's result once its rate-us button is gone.
    RequestResult RequestReview(WindowCallback reviewWindowCallback = {}, bool force = false);
    void RateInTheAppStore();
    bool ShowRateView(WindowCallback callback);
    RequestResult EndRequest(RequestResult result, bool isForced);
    void ReviewResultCallback(bool result);
    void ReadData();
    void SaveData();

private:
    void DoAwake() override;
    void DoDestroy() override { SaveData(); }
};

/// The button of the rate-us window: the store page behind the parental gate, then the window closes.
class RateUsOpenUrlButton final : public Widgets::Standard::BaseOpenUrlButton {
public:
    Ref<SceneObject> UIView;
    /// Whether the parent went to the store.
    Event<bool> Callback;
    bool isRated = false;
    std::string analyticsEvent;
    int parentalGateAttempts = 0;

    static void Describe(Type<RateUsOpenUrlButton>& type);
    void RateApp();

protected:
    void DoAwake() override;
    void DoTouch() override;
    void DoDestroy() override;
};

/// Sends the parent to the store page through the controller, always.
class ReviewButton final : public Widgets::Standard::BaseOpenUrlButton {
public:
    static void Describe(Type<ReviewButton>& type) { type.Base<BaseOpenUrlButton>(); }

protected:
    void DoTouch() override;
};

/// Marks the rate-us window as shown while it is up, reports its opening, and spaces the Korean title.
class RateUsControllerUni final : public Behaviour {
public:
    static constexpr float kKoreanTitleLineSpacing = -8.5f;

    static void Describe(Type<RateUsControllerUni>& type) { type.Base<Behaviour>(); }

private:
    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;
};

}  // namespace Zelk::ToolKit::StandardMenus::RateApp::Legacy
