/*
 * Brings the ad networks up and reports when the loading of ads can begin. `Start` launches two
 * independent lines of routines: one waits for a connection and then starts each network in its
 * own routine, with retries after failures; the other polls the networks' status. They share no
 * progress flag, as the polling reads `Status()` from the networks themselves. Listeners must be
 * subscribed before the first check and must accept `InitializationComplete` more than once.
 */
#include "toolkit/services/ads/health_checker.h"

#include "engine/services/device.h"
#include "toolkit/services/ads/ad_settings.h"

namespace Zelk::ToolKit::AdvertisementService {
namespace {

constexpr double kCheckPeriodSeconds = 1;

}  // namespace

// `Add` refuses an alias that is already present, so the checker's constructor fails on duplicates
// instead of dropping a network.
AdNetworks NetworksByAlias(const std::vector<std::shared_ptr<IAdNetwork>>& adNetworks) {
    AdNetworks byAlias;
    for (const auto& network : adNetworks) byAlias.Add(network->Alias(), network);
    return byAlias;
}

AdNetworkHealthCheckerService::AdNetworkHealthCheckerService(IRoutineRunner& routineRunner,
                                                             const ICommonAdSettings& adSettings,
                                                             const std::vector<std::shared_ptr<IAdNetwork>>& adNetworks)
    : adSettings_(adSettings),
      routineRunner_(routineRunner),
      log_(LogFactory::CreateFor<AdNetworkHealthCheckerService>(kAdsTag)),
      adNetworks_(NetworksByAlias(adNetworks)) {}

// Tells whether the device reports a connection of some sort, not whether an ad server answers.
bool AdNetworkHealthCheckerService::HasInternetConnection() {
    return ::Engine::Services::Device().InternetReachability() != ::Engine::Services::Reachability::NotReachable;
}

void AdNetworkHealthCheckerService::Start() {
    routineRunner_.StartRoutine(this, InitializeNetworks());
    // Just this handle is kept, which is why `Dispose` can stop the checks but not the starts. A
    // second call would overwrite it, so start once.
    checkInstruction_ = routineRunner_.StartRoutine(this, CheckInitialization());
}

void AdNetworkHealthCheckerService::Dispose() {
    // The destructor calls this too; after a first call the handle is empty and nothing is stopped
    // twice.
    if (checkInstruction_.IsEmpty()) return;
    routineRunner_.StopRoutine(checkInstruction_);
    checkInstruction_ = Routine();
}

Task AdNetworkHealthCheckerService::WaitForInternet() {
    // Tested before the wait, so a device that is online goes on without delay.
    while (!HasInternetConnection()) {
        log_->Warning("Something wrong with Internet connection... Waiting for {0}s to try again...",
                      AdSettings::DelayToCheckInternetConnection);
        co_await RealSeconds(AdSettings::DelayToCheckInternetConnection);
    }
}

Task AdNetworkHealthCheckerService::InitializeNetworks() {
    co_await WaitForInternet();
    for (const auto& [alias, network] : adNetworks_)
        routineRunner_.StartRoutine(this, StartNetworkInitialization(alias));
}

// The alias is taken by value because the coroutine goes on after the caller's loop variable is
// gone.
Task AdNetworkHealthCheckerService::StartNetworkInitialization(std::string alias) {
    const std::shared_ptr<LoadingTask> task = adNetworks_.at(alias)->Initialize(adSettings_);
    co_await *task;
    if (task->Status == InstructionStatus::Completed) co_return;
    log_->Error("ad network {0} initialization error", alias);
    // The retry runs as a new routine and this one ends, so repeated failures do not pile up
    // waiting coroutines inside one another.
    routineRunner_.StartRoutine(this, RepeatInitialization(alias));
}

Task AdNetworkHealthCheckerService::RepeatInitialization(std::string alias) {
    co_await RealSeconds(AdSettings::DelayToCheckInternetConnection);
    co_await WaitForInternet();
    co_await StartNetworkInitialization(alias);
}

Task AdNetworkHealthCheckerService::CheckInitialization() {
    co_await RealSeconds(kCheckPeriodSeconds);
    const int count = static_cast<int>(adNetworks_.size());
    // Without this test, zero ready out of zero would count as complete; with no networks the
    // checks end and no event is raised.
    if (count == 0) co_return;
    // With three networks and ready counts of 0, 1, 1 and 3 in successive checks, the event is
    // raised at the first (0 equals the initial 0), not at the second, again at the third, and a
    // last time at the fourth, which ends the loop.
    int previous = 0;
    while (true) {
        int counter = 0;
        for (const auto& [alias, network] : adNetworks_) {
            if (network->Status() == NetworkStatus::IsReady) ++counter;
        }
        if (counter == count) {
            log_->Debug("All advertisement networks initialized");
            InitializationComplete.Raise();
            co_return;
        }
        // No progress since the last check: let the service go on with what is ready.
        if (counter == previous) InitializationComplete.Raise();
        // A network that is started again may fall back; the lower count is the one to compare with next.
        previous = counter;
        co_await RealSeconds(kCheckPeriodSeconds);
    }
}

}  // namespace Zelk::ToolKit::AdvertisementService
