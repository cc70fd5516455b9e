/*
 * Walks the player through what follows a rating, as a chain of states of which the logic holds
 * one at a time. `EvaluationState` sorts the answer: a good one leads, through the parental gate
 * if that is switched on, to the store and then to a share menu, a bad one to support. States swap
 * themselves through the service locator, so the logic has to be configured there. The ends of the
 * chain go through `RestoreInitialState`, which makes the logic ready for the next answer and
 * closes the engine's flow.
 */
#include "toolkit/menus/rate_app/rate_app_logic.h"

#include <fmt/format.h>

#include "engine/base/error.h"
#include "toolkit/core/logging/log.h"
#include "toolkit/engine/scene/routine_helper.h"
#include "toolkit/menus/contact_us/support_engine.h"
#include "toolkit/menus/share/share_menu.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit::StandardMenus::RateApp {
namespace {

const ILog& StatesLog() {
    static const std::shared_ptr<ILog> log = LogFactory::Create(typeid(StandardRateAppLogic), "RateAppEngine");
    return *log;
}

void SendOutcome(RateAppFinishEventArgs outcome) { RateAppEngine::SendAnalytics(outcome); }

}  // namespace

// Before the first answer there is no state, and a pause has no effect.
void StandardRateAppLogic::ApplicationPaused(bool isPaused) {
    if (state_) state_->Execute(PauseStateEventArgs(isPaused));
}

void StandardRateAppLogic::Rated(const RateButtonEventArgs& args, RateAppPreferences preferences) {
    // Made on the first answer only; later flows find the one `RestoreInitialState` has put back.
    if (!state_) state_ = std::make_shared<States::EvaluationState>(RateAppEngine::Settings(), preferences);
    // The state may be replaced while it runs.
    const std::shared_ptr<IRateAppState> current = state_;
    current->Execute(RatedStateEventArgs(args));
}

// Only reports that the prompt was closed and leaves the state alone. The engine's callback then
// sends the analytics and closes the flow.
void StandardRateAppLogic::Closed(FinishCallback callback) {
    if (callback) callback({.RateAppMenuClosed = true});
}

namespace States {

std::shared_ptr<IRateAppState> RateAppState() { return RateAppServiceLocator::RateApplicationLogic().State(); }

void SetRateAppState(std::shared_ptr<IRateAppState> state) {
    RateAppServiceLocator::RateApplicationLogic().SetState(std::move(state));
}

// --- Judging ---

bool EvaluationState::ShouldUseSupportForStarsMenu(const RateButtonEventArgs& args) {
    // With the limit at 4, 3 stars go to support and 4 do not.
    return args.Stars && *args.Stars < RateAppSettings::MinPositiveStarsCount && !args.Rated;
}

bool EvaluationState::ShouldUseSupportForStandardMenu(const RateButtonEventArgs& args) {
    // For menus that ask yes or no: no stars, and `Rated` present but false.
    return !args.Stars && args.Rated && !*args.Rated;
}

void EvaluationState::Execute(const RateAppStateEventArgs& args) {
    // The app may be paused while the prompt is open; that is no answer and must not reach the
    // throw below.
    if (dynamic_cast<const PauseStateEventArgs*>(&args)) return;
    const auto* rated = dynamic_cast<const RatedStateEventArgs*>(&args);
    if (!rated) throw ArgumentError("The evaluation of a rating needs the rate prompt's answer");
    if (ShouldUseSupportForStarsMenu(rated->Args) || ShouldUseSupportForStandardMenu(rated->Args)) {
        // Sent before the next state is entered, because entering can run on at once. Without a
        // gate, the good road thus reports "well" before "openStore".
        SendOutcome({.RateAppMenuFailure = true});
        EnterState(std::make_shared<ParentalOrContactUsMenuState>(settings, preferences));
    } else {
        SendOutcome({.RateAppMenuSuccess = true});
        EnterState(std::make_shared<ParentalOrSystemRateState>(settings, preferences));
    }
}

// --- Ends ---

void TerminateState::RestoreInitialState(const std::function<void()>& callback) {
    // The swap comes first, so a `Closed` handler that shows the prompt again meets a fresh
    // evaluation. It may also release the last reference to this object, so no member is used
    // after it.
    SetRateAppState(std::make_shared<EvaluationState>(Settings, Preferences));
    if (callback) callback();
    RateAppEngine::Close();
}

namespace {

/// A gate that restores the initial state when it is rejected or closed.
std::shared_ptr<ParentalGateState> GateThenRestore(const std::shared_ptr<const IReadOnlySettings>& settings,
                                                   ParentalGateState::Callback passed) {
    // The gate hands itself to its callbacks. Capturing it in them instead would make it own
    // itself and never be freed.
    return std::make_shared<ParentalGateState>(settings, std::move(passed),
                                               [](ParentalGateState& gate) { gate.RestoreInitialState(); });
}

// The store has to be entered before the share state, since it sets `readyToShare`. The share
// routine then passes its first check without waiting.
void StoreThenShare(const std::shared_ptr<const IReadOnlySettings>& settings, RateAppPreferences preferences) {
    const auto store = std::make_shared<SystemRateUsState>(preferences);
    SetRateAppState(store);
    store->Enter();
    EnterState(std::make_shared<ShareMenuState>(settings, preferences));
}

void OpenSupportThenRestore(ParentalGateState& gate) {
    ContactUs::SupportEngine::OpenSupport();
    gate.RestoreInitialState();
}

/// Shows a menu whose main button leads to the gate before `passed`, and whose closing ends the flow. Either way its
/// analytics report what was pressed. A menu that cannot be shown ends the flow too.
void OfferBehindGate(const std::shared_ptr<TerminateState>& state, IMenuDesign& menu, const std::string& design,
                     const char* menuName, void (*report)(const MenuEventArgs*), ParentalGateState::Callback passed) {
    const bool shown = menu.Show(
        design,
        [state, report, passed](const MenuEventArgs& args) {
            report(&args);
            EnterState(GateThenRestore(state->Settings, passed));
        },
        [state, report](const MenuEventArgs& args) {
            // The report runs inside `RestoreInitialState`, after the initial state is back and
            // before the engine's flow is closed.
            state->RestoreInitialState([report, copy = args] { report(&copy); });
        });
    if (shown) return;
    StatesLog().Error(fmt::format("Couldn't show {} with design {}", menuName, design));
    state->RestoreInitialState();
}

}  // namespace

// --- The good road ---

void ParentalOrSystemRateState::Enter() {
    if (!Settings->ShouldUseParental()) return StoreThenShare(Settings, Preferences);
    // Copied so that the callback does not depend on this state, which is replaced as soon as the
    // gate is entered.
    const RateAppPreferences preferences = Preferences;
    EnterState(GateThenRestore(Settings, [preferences](ParentalGateState& gate) {
        SendOutcome({.ParentalSuccess = true});
        StoreThenShare(gate.Settings, preferences);
    }));
}

void ParentalGateState::Enter() {
    const std::string design = Settings->ParentalMenuDesign();
    // The gate's window keeps the state alive until it answers.
    const auto self = std::static_pointer_cast<ParentalGateState>(shared_from_this());
    const bool shown = RateAppServiceLocator::ParentalMenu().Show(
        design,
        [self](const MenuEventArgs&) {
            if (self->success_) self->success_(*self);
        },
        [self](const MenuEventArgs&) {
            if (self->closed_) self->closed_(*self);
        });
    if (shown) return;
    StatesLog().Error("Couldn't show ParentalGate with design " + design);
    RestoreInitialState();
}

const std::string SystemRateUsState::ReadyToShareKey = ReviewSettingManager::CreateLocalPrefsKey("ReadyToShare");
// A different counter from `rateAppShowedCount` in `RateAppPreferences`, despite the similar name.
const std::string SystemRateUsState::SystemRateUsShowedCountKey =
    ReviewSettingManager::CreateLocalPrefsKey("RateAppShowsCount");

int SystemRateUsState::SystemRateUsShowedCount() { return LocalPrefs::GetInt(SystemRateUsShowedCountKey); }

void SystemRateUsState::SetSystemRateUsShowedCount(int value) {
    LocalPrefs::SetInt(SystemRateUsShowedCountKey, value);
    LocalPrefs::SaveInBackground();
}

// This platform has no review dialog of its own, so the store page always opens.
void SystemRateUsState::Enter() {
    ReviewRequestProxy::OpenStore();
    // Opening the store counts as rated, whatever happens there, and `CanShowRateApp` refuses from
    // now on.
    preferences.MarkAsRated();
    SendOutcome({.StoreOpened = true});
    // Stored as well as set in memory, because `ShareMenuState::Execute` derives the flag from
    // this key again.
    LocalPrefs::SetInt(ReadyToShareKey, 1);
    LocalPrefs::SaveInBackground();
    ShareMenuState::readyToShare = true;
}

// Has to stay below the definition it copies, as statics in one file are initialized from top to
// bottom.
const std::string ShareMenuState::ReadyToShareKey = SystemRateUsState::ReadyToShareKey;
bool ShareMenuState::readyToShare = false;

// Stops a routine that is still waiting when the state is replaced.
ShareMenuState::~ShareMenuState() {
    if (!openShareMenu.IsEmpty()) openShareMenu.Stop();
}

void ShareMenuState::Enter() {
    // The lock screen after a review prompt lets sharing come with its tap.
    static const bool listening = [] {
        ShareMenu::ShareMenuLockScreen::ReadyToShare().Add(Owner::RunLong(), [] { readyToShare = true; });
        return true;
    }();
    (void)listening;
    const auto self = std::static_pointer_cast<ShareMenuState>(shared_from_this());
    openShareMenu = RoutineHelper::StartRoutine(Owner::RunLong(), WaitUntilReady(self));
}

// Checks the flag once a frame. It takes a weak pointer so that waiting does not keep a replaced
// state alive; once the state is gone, the routine ends without a menu.
Task ShareMenuState::WaitUntilReady(std::weak_ptr<ShareMenuState> state) {
    while (!readyToShare) {
        co_await NextFrame();
        if (state.expired()) co_return;
    }
    const std::shared_ptr<ShareMenuState> self = state.lock();
    if (!self) co_return;
    // Cleared first, because `self` may be the last reference when the routine ends, and the
    // destructor would then stop the routine it is running in.
    self->openShareMenu = {};
    self->OpenShareMenu();
    // Readiness is used up: with both key and flag cleared, the next flow has to earn it again.
    LocalPrefs::DeleteKey(ReadyToShareKey);
    LocalPrefs::SaveInBackground();
    readyToShare = false;
}

void ShareMenuState::Execute(const RateAppStateEventArgs& args) {
    const auto* pause = dynamic_cast<const PauseStateEventArgs*>(&args);
    // Going into the pause changes nothing; coming back sets the flag by whether the key is still
    // stored.
    if (pause && pause->Paused) return;
    readyToShare = LocalPrefs::HasKey(ReadyToShareKey);
}

void ShareMenuState::OpenShareMenu() {
    // With sharing switched off the flow ends here, right after the store.
    if (!Settings->ShouldUseShareMenu()) return RestoreInitialState();
    OfferBehindGate(shared_from_this(), RateAppServiceLocator::SharingLinkMenu(), Settings->ShareMenuDesign(),
                    "ShareMenu", ShareMenu::ShareEngine::SendAnalytics, [](ParentalGateState& gate) {
                        ShareMenu::ShareEngine::Share(RateAppServiceLocator::ShareAppLink());
                        gate.RestoreInitialState();
                    });
}

// --- The bad road ---

void ParentalOrContactUsMenuState::Enter() {
    // Both branches lead to the gate, the first with a menu before it. Unlike the good road,
    // neither asks `ShouldUseParental`.
    if (Settings->ShouldUseContactUsMenu()) {
        EnterState(std::make_shared<ContactUsMenuState>(Settings, Preferences));
    } else {
        EnterState(GateThenRestore(Settings, OpenSupportThenRestore));
    }
}

void ContactUsMenuState::Enter() {
    const auto self = std::static_pointer_cast<ContactUsMenuState>(shared_from_this());
    OfferBehindGate(self, RateAppServiceLocator::ContactUsMenu(), Settings->ContactUsMenuDesign(), "ContactUsMenu",
                    ContactUs::SupportEngine::SendAnalytics,
                    [self](ParentalGateState&) { self->OpenSupportAndRestore(); });
}

void ContactUsMenuState::OpenSupportAndRestore() {
    ContactUs::SupportEngine::OpenSupport();
    RestoreInitialState();
}

}  // namespace States
}  // namespace Zelk::ToolKit::StandardMenus::RateApp
