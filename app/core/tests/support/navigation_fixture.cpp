#include "app/core/tests/support/navigation_fixture.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/providers.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Testing {
namespace {

/// A class of its own per provider, so that the requests can be whatever the test gives.
class ListProvider final : public IAssetRequestProvider {
public:
    explicit ListProvider(std::vector<AssetRequest> requests) : requests_(std::move(requests)) {}
    const std::vector<AssetRequest>& Requests() override { return requests_; }

private:
    std::vector<AssetRequest> requests_;
};

}  // namespace

void FakeFader::Note(const char* kind, float duration, const std::function<void()>& onComplete) {
    // Whole durations print without a fraction, so 1.0f is noted as "in 1", not "in 1.0".
    fades.push_back(fmt::format("{} {}", kind, duration));
    // The callback runs inside the fade call, so the caller's next stage starts before that call
    // returns.
    if (onComplete) onComplete();
}

TestSceneParameters::TestSceneParameters(SceneName scene, std::vector<AssetRequest> requests)
    : ISceneParameters(scene) {
    SetAssetRequestProvider(std::make_shared<ListProvider>(std::move(requests)));
}

NavigationTest::NavigationTest() {
    Types::Register<ProbeBootstrap>();
    // The list is static and would otherwise still hold the calls of an earlier test.
    ProbeBootstrap::calls.clear();
    if (!App::HasAssets()) App::SetAssets(std::make_shared<Assets>());
    App::Assets().BuildLocalizedCaches<BundleName>(TolvaneAppUILang::en);
    AppUI::Register({.Controller = [this]() -> IAppUIController& { return overlay; },
                     .YouWin = [this]() -> IYouWinMenu& { return winMenu; },
                     .CreateCrossSceneFader = [this]() -> IApplicationFader& { return fader; }});
    Navigator().NavigationEvents.SceneOpened.Add(Owner::RunLong(), [this](const NavigationEventArgs& args) {
        opened.push_back(EnumName(args.SceneParameters->Scene));
    });
}

void NavigationTest::ProvideProbeScene(const std::string& assetName) {
    Resources::Provide(fmt::format("Scenes/{}.scene", assetName),
                       R"({"objects": [{"name": "Probe", "components": [{"type": "ProbeBootstrap"}]}]})");
}

QuorvaneNavigation& NavigationTest::Navigator() { return App::Navigator(); }

void NavigationTest::SettleNavigation() {
    Step();
    // ASSERT_TRUE leaves just this function on a timeout; the calling test carries on.
    ASSERT_TRUE(StepUntil([] { return !App::Navigator().IsChangingScene(); }, 10));
    Step();
}

}  // namespace Zelk::Quorvane::Testing
