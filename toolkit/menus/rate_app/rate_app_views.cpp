/*
 * Runs the prompt window from its opening to its answer, and a separate button that leads to the
 * store. The menu ties the window's events to the caller's callbacks; a touch then becomes a
 * `RateButtonEventArgs`, which `Answer` raises before it removes the window. `Start` and
 * `OnDestroyed` in the view base bracket the window's life, switching the view mode and the
 * gestures, and call `DoStart` and `DoDestroy` so that each layout can attach and detach its own
 * buttons. The bootstrap at the end fills the service locator that the menu's pause callback
 * reads.
 */
#include "toolkit/menus/rate_app/rate_app_views.h"

#include "engine/base/error.h"
#include "engine/base/messages/message_bus.h"
#include "engine/input/gestures.h"
#include "toolkit/menus/contact_us/contact_us.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/rate_app/rate_app_logic.h"
#include "toolkit/menus/share/share_menu.h"
#include "toolkit/services/analytics/analytics_service.h"

namespace Zelk::ToolKit::StandardMenus::RateApp {

// The legacy prompt in review_request.cpp declares the same two strings, so a listener gets the
// same messages from either prompt. Change them in both places together.
inline constexpr const char* kRateSuccessMessage = "ma_raSuccess";
inline constexpr const char* kRateCloseMessage = "tolv_raClose";

// --- The prompt menu ---

void RateAppMenu::Initialize(const std::string& design, Callback success, Callback closed) {
    // The logic is looked up at each pause instead of being captured, so the call reaches
    // whichever logic the locator holds at that moment.
    View->AddPaused([](bool paused) { RateAppServiceLocator::RateApplicationLogic().ApplicationPaused(paused); });
    // The callback is captured by value because it is called long after this method has returned.
    // It is tested first because calling an empty `std::function` throws.
    View->Closed.Add(viewBehaviour, [closed](IRateAppUI&, const RateButtonEventArgs& args) {
        if (closed) closed(args);
    });
    View->Rated.Add(viewBehaviour, [success](IRateAppUI&, const RateButtonEventArgs& args) {
        if (success) success(args);
    });
    // The design is kept as the view's `menuType`, which `Answer` copies into every answer, so the
    // logic can tell which design was answered.
    View->SetDesignType(design);
}

// --- The view base ---

Ref<RateMenuPauseListener>& RateAppUIView::listener() {
    // One static reference serves all views. It lets a new view find and replace the listener left
    // behind by an earlier one.
    static Ref<RateMenuPauseListener> listener;
    return listener;
}

void RateAppUIView::Describe(Type<RateAppUIView>& type) {
    type.Base<Behaviour>().Field("menuType", &RateAppUIView::menuType);
}

// Only adds to the view's own list. `Start` subscribes what the list holds at that time, so a
// callback has to be added before then to be heard. Ids count up from 1 and are not reused after a
// removal.
int RateAppUIView::AddPaused(PauseListener listener) {
    callbacks_.emplace_back(++nextCallback_, std::move(listener));
    return nextCallback_;
}

void RateAppUIView::RemovePaused(int id) {
    std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
}

void RateAppUIView::Start() {
    SetViewMode(TolvaneAppUIViewMode::ReviewView, true);
    Gestures::SetAllEnabled(false);
    Ref<RateMenuPauseListener>& current = listener();
    // `OnDestroyed` leaves the listener alone, so the one from the previous prompt may still be
    // there. Without this removal both would pass on the same pause, and the logic would hear it
    // twice.
    if (current) Destroy(current->sceneObject);
    current = SceneObject::Create("RateMenuPauseListener")->AddComponent<RateMenuPauseListener>();
    // The listener itself owns these subscriptions, not the view. They therefore last after an
    // answer has removed the window, which is when the logic needs to hear of a return to the
    // foreground.
    for (const auto& [id, callback] : callbacks_) current->Paused.Add(current, callback);
    DoStart();
}

// Undoes the two switches made in `Start`, however the window came to go. The close message is
// sent after every ending, so a yes produces the success message first and this one later.
void RateAppUIView::OnDestroyed() {
    SetViewMode(TolvaneAppUIViewMode::ReviewView, false);
    Gestures::SetAllEnabled(true);
    MessageBus::Broadcast(kRateCloseMessage);
    DoDestroy();
}

void RateAppUIView::Answer(Event<IRateAppUI&, const RateButtonEventArgs&>& event, RateButtonEventArgs args) {
    args.MenuType = menuType;
    // The window goes whoever listens, and also when a listener fails.
    const Ref<SceneObject> window = sceneObject;
    // The destructor does the removal, so it also runs while an exception from a handler unwinds.
    // The window is copied beforehand so that nothing has to be read from this view after the
    // handlers have run.
    struct Removal {
        Ref<SceneObject> window;
        ~Removal() {
            if (window) Destroy(window);
        }
    } removal{window};
    if (event.HasHandlers()) event.Raise(*this, args);
}

// Of the answers, this is the one that also broadcasts the success message, and it does so before
// the handlers of `Rated` run.
void RateAppUIView::Rate(Widgets::ButtonWidget&) {
    MessageBus::Broadcast(kRateSuccessMessage);
    RateButtonEventArgs args;
    args.Rated = true;
    Answer(Rated, std::move(args));
}

void RateAppUIView::Rejected(Widgets::ButtonWidget&) {
    RateButtonEventArgs args;
    // A no travels through the same `Rated` event as a yes. The explicit false marks it as a no; a
    // star answer leaves this field untouched and sets `Stars` instead.
    args.Rated = false;
    Answer(Rated, std::move(args));
}

void RateAppUIView::Close(Widgets::ButtonWidget&) {
    RateButtonEventArgs args;
    args.Closed = true;
    Answer(Closed, std::move(args));
}

void RateAppUIView::RateWithStar(int star) {
    RateButtonEventArgs args;
    args.Stars = star;
    Answer(Rated, std::move(args));
}

// --- Yes and no ---

void RateAppStandardUIView::Describe(Type<RateAppStandardUIView>& type) {
    type.Base<RateAppUIView>()
        .Field("rateButton", &RateAppStandardUIView::rateButton)
        .Field("rejectButton", &RateAppStandardUIView::rejectButton)
        .Field("closeButton", &RateAppStandardUIView::closeButton)
        .Field("lockScreen", &RateAppStandardUIView::lockScreen);
}

// Any of the four buttons may be missing from a layout. Their own parental gate is switched off
// because the standard logic has a gate state of its own, which comes after the answer.
void RateAppStandardUIView::DoStart() {
    for (const auto& button : {rateButton, rejectButton, closeButton, lockScreen}) {
        if (button) button->widgetSettings.parentalGate = false;
    }
    if (rateButton) rateButton->Touched.Add(this, &RateAppUIView::Rate);
    if (rejectButton) rejectButton->Touched.Add(this, &RateAppUIView::Rejected);
    if (closeButton) closeButton->Touched.Add(this, &RateAppUIView::Close);
    if (lockScreen) lockScreen->Touched.Add(this, &RateAppUIView::Close);
}

// `RemoveAll` takes the same owner that `DoStart` passed to `Add`, so handlers that others put on
// these buttons stay.
void RateAppStandardUIView::DoDestroy() {
    for (const auto& button : {rateButton, rejectButton, closeButton, lockScreen}) {
        if (button) button->Touched.RemoveAll(this);
    }
}

// --- Stars ---

void RateAppStarsUIView::ButtonStarModel::Describe(Type<ButtonStarModel>& type) {
    type.Field("Button", &ButtonStarModel::Button).Field("StarNumber", &ButtonStarModel::StarNumber);
}

void RateAppStarsUIView::Describe(Type<RateAppStarsUIView>& type) {
    type.Base<RateAppUIView>()
        .Field("rateButtons", &RateAppStarsUIView::rateButtons)
        .Field("markButtons", &RateAppStarsUIView::markButtons)
        .Field("checkButton", &RateAppStarsUIView::checkButton)
        .Field("closeButton", &RateAppStarsUIView::closeButton)
        .Field("lockScreen", &RateAppStarsUIView::lockScreen);
}

// The first entry with this number wins if there are several, and an empty reference comes back if
// there is none.
Ref<Widgets::ButtonWidget> RateAppStarsUIView::StarButton(int star) const {
    for (const ButtonStarModel& mark : markButtons) {
        if (mark.StarNumber == star) return mark.Button;
    }
    return {};
}

void RateAppStarsUIView::MoveCheckStarButton(int star) {
    checkButton->SetActive(true);
    const Ref<Widgets::ButtonWidget> mark = StarButton(star);
    if (!mark) throw ArgumentError(fmt::format("The stars have no mark for star {}", star));
    // Only x is taken from the star's mark; height and depth stay those of the check mark. With
    // the check mark at (0, 25, 1) and the star's mark at (40, 10, 0), it moves to (40, 25, 1).
    const Vector3 at = checkButton->transform->Position();
    checkButton->transform->SetPosition({mark->transform->Position().x, at.y, at.z});
}

void RateAppStarsUIView::DoStart() {
    for (const auto& button : {closeButton, lockScreen}) {
        if (!button) continue;
        button->widgetSettings.parentalGate = false;
        button->Touched.Add(this, &RateAppUIView::Close);
    }
    for (const ButtonStarModel& entry : rateButtons) {
        if (!entry.Button) continue;
        entry.Button->widgetSettings.parentalGate = false;
        const int star = entry.StarNumber;
        // Here a touch on a star only moves the check mark. The derived views put a second handler
        // on the same buttons to choose or send the rating.
        entry.Button->Touched.Add(this, [this, star](Widgets::ButtonWidget&) { MoveCheckStarButton(star); });
    }
}

void RateAppStarsUIView::DoDestroy() {
    for (const auto& button : {closeButton, lockScreen}) {
        if (button) button->Touched.RemoveAll(this);
    }
    for (const ButtonStarModel& entry : rateButtons) {
        if (entry.Button) entry.Button->Touched.RemoveAll(this);
    }
}

void RateAppStarsWithOkButtonUIView::Describe(Type<RateAppStarsWithOkButtonUIView>& type) {
    type.Base<RateAppStarsUIView>()
        .Field("okButton", &RateAppStarsWithOkButtonUIView::okButton)
        .Field("selectedStar", &RateAppStarsWithOkButtonUIView::selectedStar);
}

void RateAppStarsWithOkButtonUIView::DoStart() {
    RateAppStarsUIView::DoStart();
    // The check mark starts on the default star, in line with the default of `selectedStar`.
    // `markButtons` therefore needs an entry for star 5: without one this throws, and neither the
    // handlers below nor the OK button are attached.
    MoveCheckStarButton(DefaultStar);
    for (const ButtonStarModel& entry : rateButtons) {
        if (!entry.Button) continue;
        const int star = entry.StarNumber;
        entry.Button->Touched.Add(this, [this, star](Widgets::ButtonWidget&) { selectedStar = star; });
    }
    if (okButton) {
        okButton->widgetSettings.parentalGate = false;
        // The star is read when OK is touched, not when the handler is added. Touching star 3 and
        // then OK raises `Rated` with `Stars` at 3.
        okButton->Touched.Add(this, [this](Widgets::ButtonWidget&) { RateWithStar(selectedStar); });
    }
}

void RateAppStarsWithOkButtonUIView::DoDestroy() {
    RateAppStarsUIView::DoDestroy();
    if (okButton) okButton->Touched.RemoveAll(this);
}

void RateAppStarsWithoutOkButtonUIView::Describe(Type<RateAppStarsWithoutOkButtonUIView>& type) {
    type.Base<RateAppStarsUIView>().Field("delay", &RateAppStarsWithoutOkButtonUIView::delay);
}

void RateAppStarsWithoutOkButtonUIView::DoStart() {
    RateAppStarsUIView::DoStart();
    for (const ButtonStarModel& entry : rateButtons) {
        if (!entry.Button) continue;
        const int star = entry.StarNumber;
        entry.Button->Touched.Add(this, [this, star](Widgets::ButtonWidget&) { Run(RateLater(star)); });
    }
}

// `star` is passed by value, so the coroutine keeps its own copy across the wait. With the default
// delay, a touch on star 4 raises `Rated` with `Stars` at 4 half a second later, and the moved
// check mark can be seen until then.
Task RateAppStarsWithoutOkButtonUIView::RateLater(int star) {
    co_await RealSeconds(delay);
    RateWithStar(star);
}

// --- The close button that waits ---

void CloseUIViewWithDelay::Describe(Type<CloseUIViewWithDelay>& type) {
    type.Base<CloseUIView>().Field("delay", &CloseUIViewWithDelay::delay);
}

void CloseUIViewWithDelay::OnAction() { Run(CloseLater()); }

Task CloseUIViewWithDelay::CloseLater() {
    co_await RealSeconds(delay);
    // The base class is named on purpose. A plain `OnAction()` would be dispatched to the override
    // above, which would start another wait instead of closing.
    CloseUIView::OnAction();
}

// --- The rate-us button ---

std::string RateAppRequestController::analyticsEvent() {
    return ReviewSettingManager::CreateStringAnalyticsKey("rateAppButton");
}

// The controller must be owned by a `shared_ptr`, as `DoAwake` of the button below arranges.
// Otherwise `weak_from_this` yields an empty pointer and passing the gate would not lead to
// `RateApp`.
void RateAppRequestController::RequestRateApp() {
    if (parentalGate()) {
        // Counts how often the gate was asked for, whether or not it was passed.
        ++parentalGateAttempts;
        // The button, and its controller with it, may be gone before the parent answers.
        const std::weak_ptr<RateAppRequestController> self = weak_from_this();
        ParentalGate::ParentalGate::GateService().Show(
            design,
            [self](const MenuEventArgs&) {
                if (const auto controller = self.lock()) controller->RateApp();
            },
            [](const MenuEventArgs&) { MessageBus::Broadcast(ParentalGate::kCloseMessage); });
    } else {
        RateApp();
    }
    RaiseEvent();
}

void RateAppRequestController::RateApp() {
    isSuccessful = true;
    MessageBus::Broadcast(kRateSuccessMessage);
    ReviewRequestProxy::OpenStore();
}

void RateAppRequestController::RaiseEvent() {
    AnalyticsParameters parameters;
    parameters["result"] = AnalyticsValue(isSuccessful);
    parameters["attempts"] = AnalyticsValue(static_cast<std::int32_t>(parentalGateAttempts));
    parameters["pg"] = AnalyticsValue(parentalGate());
    AnalyticsService::TrackEvent(analyticsEvent(), parameters);
    if (OnRateAppRequested.HasHandlers()) OnRateAppRequested.Raise(*this, {.IsRateAppMenuRequested = isSuccessful});
}

void RateAppOpenButton::DoAwake() {
    // The member has the same name as its type and hides it inside this class. The `class` keyword
    // makes the compiler look up the type.
    RateAppRequestController = std::make_shared<class RateAppRequestController>("standard");
}

void RateAppOpenButton::DoTouch() {
    if (RateAppRequestController) RateAppRequestController->RequestRateApp();
}

// --- Start-up ---

namespace RateAppBootstrap {

// Only what is null or empty gets replaced. A call without arguments creates four standard menus
// and the standard logic and takes the share link as text; a call that passes only `rateLogic`
// keeps that logic and fills in the rest.
void Configure(std::shared_ptr<IMenuDesign> parentalMenuDesign, std::shared_ptr<IMenuDesign> contactUsMenuDesign,
               std::shared_ptr<IMenuDesign> sharingLinkMenuDesign, std::shared_ptr<IMenuDesign> rateAppMenuDesign,
               std::shared_ptr<IRateAppLogic> rateLogic, std::string shareAppText) {
    if (!parentalMenuDesign) parentalMenuDesign = std::make_shared<ParentalGate::ParentalGate>();
    if (!contactUsMenuDesign) contactUsMenuDesign = std::make_shared<ContactUs::ContactUsMenu>();
    if (!sharingLinkMenuDesign) sharingLinkMenuDesign = std::make_shared<ShareMenu::ShareMenu>();
    if (!rateAppMenuDesign) rateAppMenuDesign = std::make_shared<RateAppMenu>();
    if (!rateLogic) rateLogic = std::make_shared<StandardRateAppLogic>();
    if (shareAppText.empty()) shareAppText = ShareMenu::ShareEngine::Link();
    RateAppServiceLocator::Configure(std::move(parentalMenuDesign), std::move(contactUsMenuDesign),
                                     std::move(sharingLinkMenuDesign), std::move(rateAppMenuDesign),
                                     std::move(rateLogic), std::move(shareAppText));
}

}  // namespace RateAppBootstrap
}  // namespace Zelk::ToolKit::StandardMenus::RateApp
