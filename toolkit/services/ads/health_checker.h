#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/task.h"
#include "toolkit/services/ads/multi_ad_unit_loader.h"

namespace Zelk::ToolKit::AdvertisementService {

/// Starts every network once the device is online, starts a failed one again every ten seconds, and says once a
/// second, while the start-up has not settled, how far it has come: `InitializationComplete` is raised when all are
/// ready, and at every check that finds no progress since the one before.
class AdNetworkHealthCheckerService final : public Tracked {
public:
    Event<> InitializationComplete;

    AdNetworkHealthCheckerService(IRoutineRunner& routineRunner, const ICommonAdSettings& adSettings,
                                  const std::vector<std::shared_ptr<IAdNetwork>>& adNetworks);
    ~AdNetworkHealthCheckerService() override { Dispose(); }

    static bool HasInternetConnection();
    void Start();
    /// Stops the checks; starts under way go on.
    void Dispose();

private:
    Task InitializeNetworks();
    Task StartNetworkInitialization(std::string alias);
    Task RepeatInitialization(std::string alias);
    Task WaitForInternet();
    Task CheckInitialization();

    const ICommonAdSettings& adSettings_;
    IRoutineRunner& routineRunner_;
    std::shared_ptr<ILog> log_;
    Routine checkInstruction_;
    AdNetworks adNetworks_;
};

/// The networks by alias; a second network of an alias throws `ArgumentError`.
AdNetworks NetworksByAlias(const std::vector<std::shared_ptr<IAdNetwork>>& adNetworks);

}  // namespace Zelk::ToolKit::AdvertisementService
