#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/task.h"
#include "toolkit/menus/rate_app/rate_app_engine.h"

namespace Zelk::ToolKit::StandardMenus::RateApp {

/// The app went to the background (`Paused`) or came back.
struct PauseStateEventArgs final : RateAppStateEventArgs {
    bool Paused = false;
    explicit PauseStateEventArgs(bool paused) : Paused(paused) {}
};

/// A rate answer handed to a state.
struct RatedStateEventArgs final : RateAppStateEventArgs {
    RateButtonEventArgs Args;
    explicit RatedStateEventArgs(RateButtonEventArgs args) : Args(std::move(args)) {}
};

/// The standard road after an answer: the gate and the store and sharing for a good one, contact for a bad one. Every
/// road ends back at a fresh evaluation, with `RateAppEngine::Closed` raised.
class StandardRateAppLogic final : public IRateAppLogic {
public:
    void ApplicationPaused(bool isPaused) override;
    void Rated(const RateButtonEventArgs& args, RateAppPreferences preferences) override;
    void Closed(FinishCallback callback) override;
    std::shared_ptr<IRateAppState> State() const override { return state_; }
    void SetState(std::shared_ptr<IRateAppState> state) override { state_ = std::move(state); }

private:
    std::shared_ptr<IRateAppState> state_;
};

namespace States {

/// The logic's current state.
std::shared_ptr<IRateAppState> RateAppState();
void SetRateAppState(std::shared_ptr<IRateAppState> state);

/// Judges an answer.
class EvaluationState final : public IRateAppState {
public:
    std::shared_ptr<const IReadOnlySettings> settings;
    RateAppPreferences preferences;

    EvaluationState(std::shared_ptr<const IReadOnlySettings> settings, RateAppPreferences preferences)
        : settings(std::move(settings)), preferences(preferences) {}
    void Execute(const RateAppStateEventArgs& args) override;

    /// Few stars, without a yes or a no.
    static bool ShouldUseSupportForStarsMenu(const RateButtonEventArgs& args);
    /// A no, without stars.
    static bool ShouldUseSupportForStandardMenu(const RateButtonEventArgs& args);
};

/// A state that can end the flow.
class TerminateState : public IRateAppState, public std::enable_shared_from_this<TerminateState> {
public:
    std::shared_ptr<const IReadOnlySettings> Settings;
    RateAppPreferences Preferences;

    TerminateState(std::shared_ptr<const IReadOnlySettings> settings, RateAppPreferences preferences)
        : Settings(std::move(settings)), Preferences(preferences) {}

    /// A fresh evaluation becomes current; then the callback, and `RateAppEngine::Close`.
    void RestoreInitialState(const std::function<void()>& callback = {});
    /// What happens as the state becomes current.
    virtual void Enter() {}
    void Execute(const RateAppStateEventArgs&) override {}
};

/// Makes the state current, then runs its entry.
template <class S>
std::shared_ptr<S> EnterState(std::shared_ptr<S> state) {
    SetRateAppState(state);
    state->Enter();
    return state;
}

class ParentalOrSystemRateState final : public TerminateState {
public:
    using TerminateState::TerminateState;
    void Enter() override;
};

class ParentalOrContactUsMenuState final : public TerminateState {
public:
    using TerminateState::TerminateState;
    void Enter() override;
};

/// Shows the parental gate; `success` once it is passed, `closed` once it is rejected or closed.
class ParentalGateState final : public TerminateState {
public:
    using Callback = std::function<void(ParentalGateState&)>;

    ParentalGateState(std::shared_ptr<const IReadOnlySettings> settings, Callback success, Callback closed)
        : TerminateState(std::move(settings), RateAppPreferences()),
          success_(std::move(success)),
          closed_(std::move(closed)) {}
    void Enter() override;

private:
    Callback success_, closed_;
};

class ContactUsMenuState final : public TerminateState {
public:
    using TerminateState::TerminateState;
    void Enter() override;
    /// The support mail, then the end of the flow.
    void OpenSupportAndRestore();
};

/// Opens the store page, and readies the share menu.
class SystemRateUsState final : public IRateAppState {
public:
    static const std::string ReadyToShareKey;
    static const std::string SystemRateUsShowedCountKey;

    RateAppPreferences preferences;

    explicit SystemRateUsState(RateAppPreferences preferences) : preferences(preferences) {}
    static int SystemRateUsShowedCount();
    static void SetSystemRateUsShowedCount(int value);
    void Enter();
    void Execute(const RateAppStateEventArgs&) override {}
};

/// Waits until sharing may be offered, then offers it.
class ShareMenuState final : public TerminateState {
public:
    static const std::string ReadyToShareKey;
    /// Set by the store path, by the share lock screen's tap and by a return to the foreground.
    static bool readyToShare;

    Routine openShareMenu;

    using TerminateState::TerminateState;
    ~ShareMenuState() override;
    void Enter() override;
    void Execute(const RateAppStateEventArgs& args) override;

private:
    static Task WaitUntilReady(std::weak_ptr<ShareMenuState> state);
    void OpenShareMenu();
};

}  // namespace States
}  // namespace Zelk::ToolKit::StandardMenus::RateApp
