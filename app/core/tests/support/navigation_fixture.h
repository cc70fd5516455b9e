#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/assets/asset_request.h"
#include "app/core/navigation/navigation.h"
#include "app/core/tests/support/core_test.h"
#include "app/core/ui/app_ui.h"

namespace Zelk::Quorvane::Testing {

/// The overlay as the navigator sees it: presses come from the test.
class FakeOverlay final : public Tracked, public IAppUIController {
public:
    void ForceFadeIn(float, float, bool) override {}
    void ForceFadeOut(float, float, bool) override {}
    void Press(AppUIButtonType button) { ButtonClicked.Raise(*this, AppUIButtonClickedEventArgs(button)); }
};

/// A win menu that only records what it is asked.
class FakeWinMenu final : public Tracked, public IYouWinMenu {
public:
    struct Shown {
        YouWinShowSource source;
        float delay;
    };
    std::vector<Shown> shown;
    int nextPresses = 0;

    void ShowMenu(YouWinShowSource source, float delay) override { shown.push_back({source, delay}); }
    void NextButtonClicked() override {
        ++nextPresses;
        Press(AppUIButtonType::Forward);
    }
    void ReloadButtonClicked() override { Press(AppUIButtonType::Reload); }
    void HomeButtonClicked() override { Press(AppUIButtonType::Back); }
    void SetBusy(bool) override {}
    void Press(AppUIButtonType button) { ButtonClicked.Raise(*this, AppUIButtonClickedEventArgs(button)); }
};

/// Finishes each fade at once, and notes it as "in 0.5" or "out 0.1".
class FakeFader final : public Tracked, public IApplicationFader {
public:
    std::vector<std::string> fades;
    /// The fades back that somebody waited for.
    int awaitedFadeOuts = 0;

    void FadeIn(float duration, std::function<void()> onComplete) override { Note("in", duration, onComplete); }
    void FadeOut(float duration, std::function<void()> onComplete) override {
        awaitedFadeOuts += onComplete ? 1 : 0;
        Note("out", duration, onComplete);
    }

private:
    void Note(const char* kind, float duration, const std::function<void()>& onComplete);
};

/// Notes what the loader does with it.
class ProbeBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    static inline std::vector<std::string> calls;

    void InitSystems() override { calls.push_back(sceneObject->SceneName() + " init"); }
    void StartSystems() override { calls.push_back(sceneObject->SceneName() + " start"); }
    void Start() override { calls.push_back(sceneObject->SceneName() + " started"); }
};

/// Parameters with the parent and the requests that a test gives them.
class TestSceneParameters final : public ISceneParameters {
public:
    std::shared_ptr<ISceneParameters> parent;

    explicit TestSceneParameters(SceneName scene, std::vector<AssetRequest> requests = {});
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override { return parent; }
};

/// The app's project settings, the interface's stand-ins and scenes with a probe in the place of every scene that a
/// test opens. The service scene is the real one.
class NavigationTest : public CoreTest {
protected:
    FakeOverlay overlay;
    FakeWinMenu winMenu;
    FakeFader fader;

    NavigationTest();

    /// A scene of that asset name whose one object holds a probe.
    static void ProvideProbeScene(const std::string& assetName);
    static QuorvaneNavigation& Navigator();
    /// Steps until no change is under way.
    static void SettleNavigation();
    /// The names of the scenes opened so far, the service scene included.
    std::vector<std::string> opened;
};

}  // namespace Zelk::Quorvane::Testing
