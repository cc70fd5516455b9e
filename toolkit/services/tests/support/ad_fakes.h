/*
 * Provides ad fakes whose every outcome is decided by the test. FakeNetwork acts as its own ad
 * factory and unit configuration, and the ads it makes write their loads into its one list of
 * requests. Load and Initialize hand out tasks that stay open until the test calls Finish on the
 * ad or EndStart on the network, so that the stages in between can be examined. AdsTest adds the
 * registered types and a dispatcher that runs routines.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/module.h"
#include "toolkit/services/ads/ad_contract.h"
#include "toolkit/services/module.h"

namespace Zelk::ToolKit::Testing {

using namespace AdvertisementService;

/// Settings whose values the test sets.
struct FakeAdSettings final : ICommonAdSettings {
    // By default every kind of ad is allowed, so a test changes only the setting it is about.
    bool ready = true, banner = true, interstitial = true, reward = true, forChild = true, forUnderAge = true;
    std::vector<std::string> testIds;
    std::string contentRating = "G";
    float loadTimeout = 5;
    int initialized = 0;

    bool ReadyToShowAd() const override { return ready; }
    bool BannerEnable() const override { return banner; }
    bool InterstitialEnable() const override { return interstitial; }
    bool RewardEnable() const override { return reward; }
    std::vector<std::string> TestDeviceIds() const override { return testIds; }
    bool ForChild() const override { return forChild; }
    bool ForUnderAge() const override { return forUnderAge; }
    std::string ContentRating() const override { return contentRating; }
    float AdLoadTimeout() const override { return loadTimeout; }
    int DelayAfterSuccessfulLoad() const override { return 10; }
    float DelayForRepeatLoad() const override { return 30; }
    void Initialize() override { ++initialized; }
};

/// What the test sees of an ad: its load ends when the test says; every load is counted by its network.
struct FakeAdState {
    FakeAdState(AdUnitId id, std::vector<std::string>& requests) : id(std::move(id)), requests(requests) {}

    AdUnitId id;
    // Refers to the network's own list, so the network must outlive the use of its ads.
    std::vector<std::string>& requests;
    AdvertisementService::AdEntityState state = AdvertisementService::AdEntityState::Created;
    // Null until the first Load; a later Load puts a new task in its place.
    std::shared_ptr<LoadingTask> task;
    int shown = 0, hidden = 0, destroyed = 0;

    // The state changes before the task ends, so that whoever sees the task end finds the matching
    // state. A failed load ends in Destroyed without raising the destroyed counter, which counts
    // only calls of Dispose.
    void Finish(bool loaded) {
        state = loaded ? AdvertisementService::AdEntityState::Loaded : AdvertisementService::AdEntityState::Destroyed;
        // Before any Load there is no task to end, and a task that has already ended keeps its
        // status. The ad's state is set in both cases.
        if (task && task->Status == InstructionStatus::Undefine) {
            task->Status = loaded ? InstructionStatus::Completed : InstructionStatus::Faulted;
        }
    }
};

// Kind supplies the ad interface and FakeAdState the record of what happened, so a test can reach
// each kind of ad through the same FakeAdState pointer.
template <class Kind>
class FakeAd : public Kind, public FakeAdState {
public:
    using FakeAdState::FakeAdState;

    const AdUnitId& UnitId() const override { return id; }
    const std::string& UniqueId() const override { return id.Id; }
    AdvertisementService::AdEntityState AdEntityState() const override { return state; }
    std::shared_ptr<LoadingTask> Load(const ICommonAdSettings&) override {
        // Loads are noted in the order they are made, across all ads of the network, so a repeated
        // load shows up as a repeated id.
        requests.push_back(id.Id);
        state = AdvertisementService::AdEntityState::Loading;
        // Each load gets a fresh task. Finish ends only the latest, and an earlier one that is
        // still open stays so.
        return task = std::make_shared<LoadingTask>();
    }
    // Only counted: the state stays as it was, so an ad does not leave Loaded by being shown.
    void Show() override { ++shown; }
    // Each call counts, so a test can notice an ad that was disposed of twice.
    void Dispose() override {
        ++destroyed;
        state = AdvertisementService::AdEntityState::Destroyed;
    }
    std::string ToString() const override { return id.Id; }
};

class FakeBanner final : public FakeAd<IBannerAd> {
public:
    using FakeAd::FakeAd;

    BannerAdSize Size() const override { return BannerAdSize::Banner; }
    AdvertisementService::BannerPosition Position() const override { return {}; }
    Color BackgroundColor() const override { return {}; }
    float HeightInPixels() const override { return 50; }
    float WidthInPixels() const override { return 320; }
    void Hide() override { ++hidden; }
    void SetPosition(AdvertisementService::BannerPosition) override {}
    void SetPosition(int, int) override {}
    // Goes through Dispose, so either way of ending the ad raises the same counter once.
    void Destroy() override { Dispose(); }
};

class FakeInterstitial final : public FakeAd<IInterstitialAd> {
public:
    using FakeAd::FakeAd;
    void Destroy() override { Dispose(); }
};

using FakeReward = FakeAd<IRewardAd>;

/// A network whose units and readiness the test sets, and whose ads it can reach by unit.
class FakeNetwork final : public IAdNetwork, public IAdvertisementFactory, public IAdUnitConfiguration {
public:
    explicit FakeNetwork(std::string alias) : alias_(std::move(alias)) {}

    NetworkStatus status = NetworkStatus::IsReady;
    std::vector<AdUnitId> interstitials, banners, rewards;
    std::vector<std::string> requests;
    // The latest ad made for each unit. The pointers are not owned; they stay valid because kept
    // holds the ads.
    std::map<std::string, FakeAdState*> made;
    // Keeps each ad alive after the code under test lets go of it, so that its counters can still
    // be read. An ad replaced in made stays here too.
    std::vector<std::shared_ptr<IAd>> kept;
    std::vector<std::shared_ptr<LoadingTask>> starts;

    std::string Alias() const override { return alias_; }
    NetworkStatus Status() const override { return status; }
    // The status changes at once, while the task stays open until EndStart. Each call adds another
    // task to starts.
    std::shared_ptr<LoadingTask> Initialize(const ICommonAdSettings&) override {
        status = NetworkStatus::InProgressInitialization;
        return starts.emplace_back(std::make_shared<LoadingTask>());
    }
    // The network plays this part itself, so the reference is valid for as long as the network is.
    IAdvertisementFactory& AdvertisementFactory() override { return *this; }
    IAdUnitConfiguration& AdUnitConfiguration() override { return *this; }
    std::vector<AdUnitId> InterstitialIds() const override { return interstitials; }
    std::vector<AdUnitId> BannerIds() const override { return banners; }
    std::vector<AdUnitId> RewardIds() const override { return rewards; }
    std::shared_ptr<IInterstitialAd> CreateInterstitial(const AdUnitId& id) override {
        return Make<FakeInterstitial>(id);
    }
    std::shared_ptr<IBannerAd> CreateBanner(const AdUnitId& id) override { return Make<FakeBanner>(id); }
    std::shared_ptr<IRewardAd> CreateReward(const AdUnitId& id) override { return Make<FakeReward>(id); }

    // Initialize must have been called before, since back() needs a task to be there. Only the
    // latest start is ended, and the status is set first so that whoever sees the task end finds
    // it.
    void EndStart(bool ready) {
        status = ready ? NetworkStatus::IsReady : NetworkStatus::Broken;
        starts.back()->Status = ready ? InstructionStatus::Completed : InstructionStatus::Faulted;
    }

private:
    template <class Ad>
    std::shared_ptr<Ad> Make(const AdUnitId& id) {
        // The ad receives the network's list by reference, which is how its loads reach requests.
        auto ad = std::make_shared<Ad>(id, requests);
        made[id.Id] = ad.get();
        kept.push_back(ad);
        return ad;
    }

    std::string alias_;
};

/// A test with the toolkit's types and the dispatcher of the ad service, which also runs routines.
class AdsTest : public EngineTest {
protected:
    AdsTest() {
        Core::RegisterTypes();
        Services::RegisterTypes();
        runner_ = SceneObject::Create("ad dispatcher")->AddComponent<Core::EngineDispatcher>();
        // Without this a scene load in a test could take the runner away along with the routines
        // it runs.
        KeepAcrossSceneLoads(runner_->sceneObject);
    }

    IRoutineRunner& Runner() { return *runner_; }

    Ref<Core::EngineDispatcher> runner_;
};

}  // namespace Zelk::ToolKit::Testing
