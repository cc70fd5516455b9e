#pragma once

// How a host app opens and closes this app, the scene that releases every app-wide service, and the tracking of a
// return from the background.

#include <string>

#include "app/core/navigation/menu_scene_parameters.h"
#include "toolkit/core/singletons/singletons.h"

namespace Zelk::Quorvane {

enum class ContributorLifeCycleState { Closed = 0, Closing = 1, Opened = 2, Opening = 3 };

/// What the host app drives.
class IContributorLifeCycle {
public:
    Event<ContributorLifeCycleState> OnStateChanged;

    virtual ~IContributorLifeCycle() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual ContributorLifeCycleState State() const = 0;
};

/// Opens the app through its initialisation scene, and closes it through the clean-up scene, after which the host's
/// own scene returns.
class QuorvaneLifeCycle : public IContributorLifeCycle {
public:
    static constexpr const char* InitializationSceneName = "QuorvaneConfigInitializer";

    /// The host's main scene.
    std::string platformMainScene;

    QuorvaneLifeCycle() = default;
    explicit QuorvaneLifeCycle(std::string platformSceneName) : platformMainScene(std::move(platformSceneName)) {}

    static void Describe(Type<QuorvaneLifeCycle>& type);

    /// Only from `Closed`.
    void Open() override;
    void ConfirmOpening() { SetState(ContributorLifeCycleState::Opened); }
    /// From any state.
    void Close() override;
    void ConfirmClosing();
    ContributorLifeCycleState State() const override { return state_; }
    /// Raises the event only for a change.
    void SetState(ContributorLifeCycleState state);

private:
    ContributorLifeCycleState state_ = ContributorLifeCycleState::Closed;
};

/// The game room's copy, with the same rules.
class QuorvaneGameRoomLifeCycle final : public QuorvaneLifeCycle {
public:
    using QuorvaneLifeCycle::QuorvaneLifeCycle;
};

/// Releases every app-wide service as the clean-up scene starts; inside a host app it then hands the screen back.
class CleanUpBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    QuorvaneLifeCycle lifeCycle;

    static void Describe(Type<CleanUpBootstrap>& type);

    void InitSystems() override {}
    void StartSystems() override {}
    /// Starts the app again through its initialisation scene.
    void StartQuorvane();

private:
    void Start() override;
};

namespace QuorvaneCleanUpManager {

void DeinitializeProject();
void DeitinializeAppUI();

}  // namespace QuorvaneCleanUpManager

enum class TrayType { LongTray = 0, ShortTray = 1, None = 2 };

/// Notices that the app came back from the background, and remembers when it left.
class ApplicationTrayManager final : public ToolKit::GlobalSingletonBehaviour<ApplicationTrayManager> {
public:
    static void Describe(Type<ApplicationTrayManager>& type);

    bool HasUnprocessedPause() const { return hasUnprocessedPause; }
    /// For the screen that answers the return.
    void SetPauseProcessed();
    /// "longTray", "shortTray" or "none".
    std::string GetTrayType() const;
    void ProcessTrayReturn() {}
    /// Forgets everything and destroys the instance with its object.
    void CleanUp();

private:
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void DoDestroy() override;

    bool wasPaused = false;
    bool hasUnprocessedPause = false;
    bool needToShowTrayTutorial = false;
    TrayType trayType = TrayType::LongTray;
};

}  // namespace Zelk::Quorvane
