/*
 * Decides whether a review window may open, and keeps the counts and the rated mark in the
 * preferences. `RequestReview` either goes straight to the store or passes a row of checks and
 * then creates the window. The controller subscribes to the window's button, which may ask for the
 * parental gate before it opens the review, and which reports its result when it is destroyed.
 * That report is what marks the app as rated on this path. `DoAwake` has to run before any
 * request, because it builds the preference keys.
 */
#include "toolkit/menus/rate_app/review_request.h"

#include "engine/assets/preferences.h"
#include "engine/base/enums.h"
#include "engine/base/messages/message_bus.h"
#include "engine/input/gestures.h"
#include "engine/scene/resources.h"
#include "engine/services/device.h"
#include "engine/text/text_label.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/rate_app/rate_app_engine.h"
#include "toolkit/menus/views/ui_views.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit::StandardMenus::RateApp::Legacy {
namespace {

constexpr const char* kRateSuccessMessage = "ma_raSuccess";
constexpr const char* kRateCloseMessage = "tolv_raClose";

bool IsReachable() { return Services::Device().InternetReachability() != Services::Reachability::NotReachable; }

}  // namespace

// --- The controller ---

void ReviewRequestController::DoAwake() {
    // The keys come first because `ReadData` reads through them.
    showsCountPlayerPrefsKey = ReviewSettingManager::CreateLocalPrefsKey("ShowsCount");
    requestCountPlayerPrefsKey = ReviewSettingManager::CreateLocalPrefsKey("RequestCount");
    isRatedPlayerPrefsKey = ReviewSettingManager::CreateLocalPrefsKey("IsRated");
    analyticsKey = ReviewSettingManager::CreateStringAnalyticsKey("request");
    ReadData();
}

void ReviewRequestController::ReadData() {
    // The current value serves as the fallback, so a count that was never saved keeps what the
    // member already holds.
    ShowsCount = Preferences::GetInt(showsCountPlayerPrefsKey, ShowsCount);
    RequestCount = Preferences::GetInt(requestCountPlayerPrefsKey, RequestCount);
    IsRated = Preferences::GetInt(isRatedPlayerPrefsKey, 0) != 0;
}

// `IsRated` is not written here, since `ReviewResultCallback` stores it at the moment it changes.
void ReviewRequestController::SaveData() {
    Preferences::SetInt(showsCountPlayerPrefsKey, ShowsCount);
    Preferences::SetInt(requestCountPlayerPrefsKey, RequestCount);
    Preferences::SaveInBackground();
}

ReviewRequestController::RequestResult ReviewRequestController::RequestReview(WindowCallback reviewWindowCallback,
                                                                              bool force) {
    // Every request counts, including those refused below, while `ShowsCount` grows only when a
    // window opens or the store path runs with a connection.
    ++RequestCount;
    // A forced request skips the rated mark and the limit, and it shows no window, so the window
    // callback is not used.
    if (force) {
        RateInTheAppStore();
        return EndRequest(RequestResult::StoreOpened, true);
    }
    if (IsRated) return EndRequest(RequestResult::IsRated, false);
    // The limit is compared before the count goes up. With a maximum of 3, a request at 2 may open
    // the window and leaves the count at 3; the next one ends here with `TooManyCalls`.
    if (ShowsCount >= ReviewSettingManager::MaxShowCount()) return EndRequest(RequestResult::TooManyCalls, false);
    if (!IsReachable()) return EndRequest(RequestResult::NoConnection, false);
    if (!ShowRateView(std::move(reviewWindowCallback))) return EndRequest(RequestResult::NoPrefab, false);
    ++ShowsCount;
    return EndRequest(RequestResult::Showed, false);
}

// Without a connection neither the show count nor the rated mark changes, but the store is still
// asked to open. The counts are saved before that, because opening the store can send the app to
// the background.
void ReviewRequestController::RateInTheAppStore() {
    if (IsReachable()) {
        ++ShowsCount;
        ReviewResultCallback(true);
    }
    SaveData();
    ReviewRequestProxy::OpenStore();
}

ReviewRequestController::RequestResult ReviewRequestController::EndRequest(RequestResult result, bool isForced) {
    SaveData();
    AnalyticsParameters parameters;
    parameters["result"] = AnalyticsValue(EnumName(result));
    parameters["shows"] = AnalyticsValue(static_cast<std::int32_t>(ShowsCount));
    parameters["requests"] = AnalyticsValue(static_cast<std::int32_t>(RequestCount));
    parameters["max"] = AnalyticsValue(static_cast<std::int32_t>(ReviewSettingManager::MaxShowCount()));
    parameters["isRated"] = AnalyticsValue(IsRated);
    parameters["forced"] = AnalyticsValue(isForced);
    AnalyticsService::TrackEvent(analyticsKey, parameters);
    return result;
}

bool ReviewRequestController::ShowRateView(WindowCallback callback) {
    const Ref<SceneObject> original = Resources::FindTemplate(PrefabUri);
    // A missing template is the only case that yields false, and so the only one that leaves
    // `ShowsCount` unchanged. A window without a rate button still counts as shown.
    if (!original) return false;
    const Ref<SceneObject> container = AppState::instance()->uiContainer();
    const Ref<SceneObject> window = Instantiate(original, container ? container->transform : Ref<Transform>());
    window->transform->SetLocalPosition({0, 0, -2});
    window->transform->SetLocalScale(Vector3::One());
    const Ref<RateUsOpenUrlButton> button = window->GetComponentInChildren<RateUsOpenUrlButton>(true);
    if (!button) return true;
    // The button gets the window so that it can remove it after a rating.
    button->UIView = window;
    button->Callback.Add(this, &ReviewRequestController::ReviewResultCallback);
    if (callback) button->Callback.Add(Owner::RunLong(), std::move(callback));
    return true;
}

void ReviewRequestController::ReviewResultCallback(bool result) {
    // The mark only ever goes from false to true here. A window closed without a rating reports
    // false and changes nothing, and a second true causes no further write.
    if (IsRated || !result) return;
    IsRated = true;
    Preferences::SetInt(isRatedPlayerPrefsKey, 1);
    Preferences::SaveInBackground();
}

// --- The window's button ---

void RateUsOpenUrlButton::Describe(Type<RateUsOpenUrlButton>& type) {
    type.Base<BaseOpenUrlButton>().Field("UIView", &RateUsOpenUrlButton::UIView);
}

void RateUsOpenUrlButton::DoAwake() {
    analyticsEvent = ReviewSettingManager::CreateStringAnalyticsKey("btn");
    widgetSettings.parentalGate = ReviewSettingManager::IsParentalGateEnabled();
}

void RateUsOpenUrlButton::DoTouch() {
    if (!widgetSettings.parentalGate) return RateApp();
    ++parentalGateAttempts;
    // The gate may be answered after the button has gone, so the callback holds a reference and
    // tests it before using it.
    const Ref<RateUsOpenUrlButton> self(this);
    ParentalGate::ParentalGate::GateService().CreateUIView(
        [self](ParentalGate::BaseParentalGateController&) {
            if (self) self->RateApp();
        },
        [](ParentalGate::BaseParentalGateController&) { MessageBus::Broadcast(ParentalGate::kRejectMessage); },
        [](ParentalGate::BaseParentalGateController&) { MessageBus::Broadcast(ParentalGate::kCloseMessage); });
}

void RateUsOpenUrlButton::RateApp() {
    // Set before the window is destroyed, because `DoDestroy` reports this value.
    isRated = true;
    MessageBus::Broadcast(kRateSuccessMessage);
    ReviewRequestProxy::OpenReview();
    if (UIView) Destroy(UIView);
}

// Reporting on destruction covers every way the window can end. A rating gives true; closing the
// window, or leaving the gate unpassed, gives false.
void RateUsOpenUrlButton::DoDestroy() {
    AnalyticsParameters parameters;
    parameters["result"] = AnalyticsValue(isRated);
    parameters["attempts"] = AnalyticsValue(static_cast<std::int32_t>(parentalGateAttempts));
    parameters["pg"] = AnalyticsValue(widgetSettings.parentalGate);
    AnalyticsService::TrackEvent(analyticsEvent, parameters);
    if (Callback.HasHandlers()) Callback.Raise(isRated);
}

// --- The stand-alone button ---

void ReviewButton::DoTouch() {
    if (!widgetSettings.parentalGate) {
        // The request is forced, so this button leads to the store even when the app is already
        // rated or the show limit is reached.
        ReviewRequestController::instance()->RequestReview({}, true);
        return;
    }
    // Only passing the gate makes a request. If it is rejected or closed, no count changes.
    ParentalGate::ParentalGate::GateService().CreateUIView([](ParentalGate::BaseParentalGateController&) {
        ReviewRequestController::instance()->RequestReview({}, true);
    });
}

// --- The window ---

void RateUsControllerUni::OnCreated() {
    SetViewMode(TolvaneAppUIViewMode::ReviewView, true);
    Gestures::SetAllEnabled(false);
    AnalyticsService::TrackEvent(ReviewSettingManager::CreateStringAnalyticsKey("request"), "action",
                                 std::string("open"));
}

void RateUsControllerUni::Start() {
    // Only the Korean title needs different line spacing; all other languages keep the spacing of
    // the template.
    if (AppState::instance()->currentLang() != TolvaneAppUILang::ko) return;
    const Ref<SceneObject> title = SceneObjectExtensions::FindChild(sceneObject, "titleBanner");
    if (!title) return;
    if (const Ref<TextLabel> text = title->GetComponent<TextLabel>()) {
        text->lineSpacing = kKoreanTitleLineSpacing;
        // The rebuild comes after the assignment so that the text is laid out with the new
        // spacing.
        text->ForceRebuild();
    }
}

// Reverses the view mode and gesture switches of `OnCreated`. Gestures would stay off for the
// whole app if the window went without this.
void RateUsControllerUni::OnDestroyed() {
    SetViewMode(TolvaneAppUIViewMode::ReviewView, false);
    Gestures::SetAllEnabled(true);
    MessageBus::Broadcast(kRateCloseMessage);
}

}  // namespace Zelk::ToolKit::StandardMenus::RateApp::Legacy
