#include "app/core/navigation/navigation.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/flow/progress_engine.h"
#include "app/core/navigation/navigation_analytics.h"
#include "app/core/navigation/scene_loader.h"
#include "app/core/navigation/service_scene.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/startup/app_hooks.h"
#include "engine/assets/catalogue.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "toolkit/engine/scene/routine_helper.h"

namespace Zelk::Quorvane {
namespace {

using namespace QuorvaneSceneUtilities;

constexpr float FadeInDuration = 0.5f;   // seconds to the colour, before the service scene
constexpr float FadeOutDuration = 0.1f;  // seconds back, once the service scene is there
/// How often a change that fails falls back to a parent before it gives up.
constexpr int kMaxFallbacks = 4;
/// A window that is being dragged to a new size changes it in every frame; it is followed once it holds still.
constexpr int kFramesOfASettledSize = 20;

/// The fade to colour, which the change awaits.
Task FadeIn(IApplicationFader* fader, float duration) {
    if (!fader) co_return;
    auto done = std::make_shared<Operation>();
    fader->FadeIn(duration, [done] {
        if (!done->IsDone()) done->Complete();
    });
    co_await done;
}

/// The hub, the maps, the themes and the game room keep nothing of their own that a new opening would lose.
bool OpensAgainAtANewSize(const ISceneParameters* parameters) {
    return dynamic_cast<const SelectionSceneParameters*>(parameters) ||
           dynamic_cast<const MapSceneParameters*>(parameters) ||
           dynamic_cast<const GameRoomSceneParameters*>(parameters) ||
           dynamic_cast<const ThemeSceneParameters*>(parameters);
}

bool IsFlowGame(const ISceneParameters* parameters) {
    return dynamic_cast<const GameFlowMinigameSceneParameters*>(parameters) ||
           dynamic_cast<const NumbersMinigameSceneParameters*>(parameters);
}

}  // namespace

class QuorvaneNavigation::Impl {
public:
    QuorvaneNavigation& self;
    QuorvaneSceneLoader sceneLoader{QuorvaneScenes()};
    IAppUIController* uiController;
    IYouWinMenu* winMenu;
    /// Hears the buttons before the navigator does.
    NavigationAnalytics navigationAnalytics;
    IApplicationFader* applicationFader = nullptr;
    std::unique_ptr<ProgressEngine> progressEngine = std::make_unique<ProgressEngine>();
    std::shared_ptr<ISceneParameters> nextSceneParameters;
    std::shared_ptr<ISceneParameters> currentSceneParameters;
    Ref<ISceneBootstrap> currentSceneBootstrap;
    std::shared_ptr<ServiceSceneParameters> service;
    /// The parameters of the latest scene that opened.
    std::shared_ptr<ISceneParameters> openedSceneParameters;
    bool changing = false;

    Impl(QuorvaneNavigation& self, IAppUIController* uiController, IYouWinMenu* winMenu)
        : self(self), uiController(uiController), winMenu(winMenu), navigationAnalytics(uiController, winMenu) {
        if (const auto& makeFader = AppUI::Slot().CreateCrossSceneFader) applicationFader = &makeFader();
        for (IAppUIButtonSource* source :
             {static_cast<IAppUIButtonSource*>(uiController), static_cast<IAppUIButtonSource*>(winMenu)}) {
            if (!source) continue;
            source->ButtonClicked.Add(self, [this](IAppUIButtonSource& sender, const AppUIButtonClickedEventArgs& e) {
                UIButtonClicked(sender, e);
            });
        }
        ToolKit::RoutineHelper::StartRoutine(self, FollowScreenSize());
    }

    /// Each scene lays itself out for the screen once, as it opens, so a window of a new size shows it scaled to fit,
    /// in bars. A menu scene is opened again at the new size; a game plays on as it is until the next scene.
    Task FollowScreenSize() {
        Vector2Int last = Screen::RequestedSize();
        for (int held = 0;; co_await NextFrame()) {
            const Vector2Int wanted = Screen::RequestedSize();
            if (changing || wanted != std::exchange(last, wanted) ||
                wanted == Vector2Int(Screen::Width(), Screen::Height())) {
                held = 0;
                continue;
            }
            if (++held < kFramesOfASettledSize) continue;
            // A parent who drags the window with the gate or the settings open keeps them: the scene stays in bars
            // until they have closed, and only then opens again at the new size.
            if (const auto& open = AppHooks::Get().IsParentsWindowOpen; open && open()) {
                held = kFramesOfASettledSize;
                continue;
            }
            held = 0;
            if (std::shared_ptr<ISceneParameters> active = ActiveSceneParameters();
                active && OpensAgainAtANewSize(active.get())) {
                Request(std::move(active));
            }
        }
    }

    void UIButtonClicked(IAppUIButtonSource& sender, const AppUIButtonClickedEventArgs& e) {
        const std::shared_ptr<ISceneParameters> active = ActiveSceneParameters();
        const auto countGame = [](bool finished) {
            if (const auto& count = AppHooks::Get().CountGame) count(finished);
        };
        switch (e.ButtonType) {
            case AppUIButtonType::Reload:
                if (dynamic_cast<const GameRoomMinigameSceneParameters*>(active.get())) {
                    QuorvaneGlobalsManager::UpdateTotalReplayedGameRoomGames();
                }
                // A replay from the win menu follows a win; one from the overlay leaves the game unfinished.
                countGame(&sender == static_cast<IAppUIButtonSource*>(winMenu));
                self.ReloadScene();
                break;
            case AppUIButtonType::Back:
                if (dynamic_cast<const GameRoomSceneParameters*>(active.get())) {
                    QuorvaneGlobalsManager::DisableGameRoomSession();
                }
                if (auto parent = active ? active->ParentSceneParameters() : nullptr) self.LoadScene(std::move(parent));
                break;
            case AppUIButtonType::Forward:
            case AppUIButtonType::Skip:
                countGame(e.ButtonType == AppUIButtonType::Forward);
                self.LoadNextMinigame();
                break;
            case AppUIButtonType::Exit: Application::Quit(); break;
            default: throw RangeError(fmt::format("There is no button {}", static_cast<int>(e.ButtonType)));
        }
    }

    void Request(std::shared_ptr<ISceneParameters> next) {
        if (!next) throw ArgumentError("A scene change needs the parameters of the scene to open");
        if (!sceneLoader.SceneAssetNameOf(next->Scene)) {
            Log::Error(fmt::format("{} cannot be opened: it is no scene of the app", EnumName(next->Scene)));
            return;
        }
        // A game about a named character cannot be played without one.
        const auto game = AsMinigameParameters(next);
        if (game && GetLearningType(game->Scene) == SceneLearningType::Words && game->Character.empty() &&
            game->Letter.find(MinigameSceneParameters::BonusLevelNamePart) == std::string::npos) {
            Log::Error(fmt::format("{} cannot be opened: it has no character to play with", EnumName(next->Scene)));
            return;
        }
        SaveProgressOf(next);
        nextSceneParameters = std::move(next);
        // The change under way takes the latest request.
        if (std::exchange(changing, true)) return;
        ToolKit::RoutineHelper::StartRoutine(self, Change());
    }

    void SaveProgressOf(const std::shared_ptr<ISceneParameters>& next) {
        if (const auto game = AsMinigameParameters(next)) progressEngine->UpdateProgress(game);
    }

    struct LoadingScreen {
        LoadingScreen() { Catalogue::SetLoadingScreenShown(true); }
        ~LoadingScreen() { Catalogue::SetLoadingScreenShown(false); }
        LoadingScreen(const LoadingScreen&) = delete;
        LoadingScreen& operator=(const LoadingScreen&) = delete;
    };

    Task Change() {
        currentSceneBootstrap = GetBootstrap(Scenes::Active());
        currentSceneParameters = currentSceneBootstrap ? currentSceneBootstrap->SceneParameters() : nullptr;
        // The scene plays on under the fade, and a letter taken then still says its name: its assets go once the
        // fade has covered it.
        co_await FadeIn(applicationFader, FadeInDuration);
        // Until the target has loaded, the screen shows nothing but the fade and the service scene.
        const LoadingScreen loadingScreen;
        Release(currentSceneParameters);

        std::optional<std::string> failure = co_await LoadServiceScene();
        // The service scene shows while the target's assets are cached.
        if (applicationFader) applicationFader->FadeOut(FadeOutDuration, {});
        if (failure) {
            Log::Error("The service scene cannot be opened: " + *failure);
            changing = false;
            co_return;
        }

        for (int fallbacks = 0;; ++fallbacks) {
            const std::shared_ptr<ISceneParameters> target = nextSceneParameters;
            failure = co_await OnServiceSceneLoaded(target);
            if (!failure) break;
            if (fallbacks == kMaxFallbacks) {
                Log::Error(fmt::format("The navigator gives up opening {}: {}", EnumName(target->Scene), *failure));
                nextSceneParameters = openedSceneParameters;
                break;
            }
            FallBack(*target, *failure);
        }
        changing = false;
        // A request that came while the target loaded follows it.
        if (nextSceneParameters != openedSceneParameters) {
            changing = true;
            ToolKit::RoutineHelper::StartRoutine(self, Change());
        }
    }

    /// Why the service scene could not be opened, if it could not.
    TaskOf<std::optional<std::string>> LoadServiceScene() {
        const SceneType previousType = GetSceneType(Scenes::Active());
        service = std::make_shared<ServiceSceneParameters>(SceneName::ServiceScene, nullptr, previousType,
                                                           nextSceneParameters, currentSceneParameters);
        self.NavigationEvents.SceneClosed.Raise({currentSceneParameters});
        self.NavigationEvents.SceneOpened.Raise({service});
        try {
            co_await sceneLoader.LoadRoutine(service);
        } catch (const Error& error) {
            co_return std::optional<std::string>(error.what());
        }
        co_return std::nullopt;
    }

    /// Caches the target's assets behind the service scene and opens it; why it could not, if it could not.
    TaskOf<std::optional<std::string>> OnServiceSceneLoaded(std::shared_ptr<ISceneParameters> target) {
        try {
            if (Scenes::Active().name != sceneLoader.SceneAssetNameOf(SceneName::ServiceScene)) {
                co_await sceneLoader.LoadRoutine(service);
            }
            ReadAhead(*target);
            co_await App::Assets().Cache(target->AssetRequestProvider()->Requests());
            currentSceneBootstrap = GetBootstrap(Scenes::Active());
            const auto serviceScene = currentSceneBootstrap.As<ServiceSceneBootstrap>();
            if (serviceScene) co_await Until([serviceScene] { return !serviceScene || serviceScene->IsFinish; });
            // A request that came meanwhile is opened in its place, once its own assets are there.
            while (target != nextSceneParameters) {
                Release(target);
                target = nextSceneParameters;
                ReadAhead(*target);
                co_await App::Assets().Cache(target->AssetRequestProvider()->Requests());
            }
            if (service->OnFinished) service->OnFinished();
            co_await OnServiceSceneFinished(target);
            openedSceneParameters = target;
        } catch (const Error& error) {
            co_return std::optional<std::string>(error.what());
        }
        co_return std::nullopt;
    }

    /// Starts reading the scene's own files, and what they name, on the workers while the service scene shows. What
    /// is read ahead lasts through the next scene change, so this is done once the service scene has loaded.
    void ReadAhead(const ISceneParameters& target) const {
        if (const std::optional<std::string> name = sceneLoader.SceneAssetNameOf(target.Scene))
            Scenes::ReadAhead(*name);
        target.ReadAhead();
    }

    Task OnServiceSceneFinished(std::shared_ptr<ISceneParameters> target) {
        Task load = sceneLoader.LoadRoutine(target);
        if (const auto game = AsMinigameParameters(target)) game->Executor->GameStarted();
        self.NavigationEvents.SceneOpened.Raise({target});
        co_await load;
    }

    /// Opens, in place of a scene that cannot be opened, the one that Back would lead to from it, or else the one
    /// that was left, or else the map.
    void FallBack(const ISceneParameters& failed, const std::string& reason) {
        Log::Error(fmt::format("{} cannot be opened, so the navigator goes back: {}", EnumName(failed.Scene), reason));
        std::shared_ptr<ISceneParameters> parent = failed.ParentSceneParameters();
        if (!parent && currentSceneParameters.get() != &failed) parent = currentSceneParameters;
        if (!parent) parent = std::make_shared<MapSceneParameters>(SceneName::ServiceScene);
        nextSceneParameters = std::move(parent);
    }

    static void Release(const std::shared_ptr<ISceneParameters>& parameters) {
        if (!App::HasAssets() || !parameters) return;
        try {
            std::vector<AssetRequest> requests = parameters->AssetRequestProvider()->Requests();
            // The letters' characters are cached at start-up, and again at a change of language, for the whole run: a
            // game that asks for some of them must not take them from the games after it.
            std::erase_if(requests, [](const AssetRequest& request) {
                return request.bundleName == BundleId(BundleName::PrefabLetterCharacters);
            });
            App::Assets().Release(requests);
        } catch (const Error& error) {
            // After a change of language the old groups are gone already.
            Log::Warning(
                fmt::format("The assets of {} were not released: {}", EnumName(parameters->Scene), error.what()));
        }
    }
};

QuorvaneNavigation::QuorvaneNavigation(IAppUIController& uiController, IYouWinMenu& winMenuManager)
    : impl_(std::make_unique<Impl>(*this, &uiController, &winMenuManager)) {}

QuorvaneNavigation::QuorvaneNavigation() : impl_(std::make_unique<Impl>(*this, nullptr, nullptr)) {}

QuorvaneNavigation::~QuorvaneNavigation() = default;

void QuorvaneNavigation::LoadScene(std::shared_ptr<ISceneParameters> nextSceneParameters) {
    impl_->Request(std::move(nextSceneParameters));
}

void QuorvaneNavigation::ReloadScene() {
    const std::shared_ptr<ISceneParameters> parameters = ActiveSceneParameters();
    if (!parameters) return;
    if (const auto game = AsMinigameParameters(parameters)) game->UpdateParameters();
    LoadScene(parameters);
}

void QuorvaneNavigation::LoadNextMinigame() {
    const auto current = AsMinigameParameters(ActiveSceneParameters());
    if (!current) return;
    std::shared_ptr<MinigameSceneParameters> next;
    if (IsFlowGame(current.get())) {
        next =
            impl_->progressEngine->GetMinigameSceneParameters(current->MinigameGlobalIndex + 1, current->LaunchSource);
    }
    if (next && !next->IsFirstMinigameInLevel) {
        LoadScene(next);
        return;
    }
    // At the end of a level the child goes back, and the map shows the next level open.
    if (next) {
        const auto parent = next->ParentSceneParameters();
        if (parent && IsMapPath(parent->Scene)) impl_->progressEngine->UpdateProgress(next);
    }
    if (auto parent = current->ParentSceneParameters()) LoadScene(std::move(parent));
}

void QuorvaneNavigation::ReinitializeGameFlow() { impl_->progressEngine = std::make_unique<ProgressEngine>(); }

bool QuorvaneNavigation::IsChangingScene() const { return impl_->changing; }

}  // namespace Zelk::Quorvane
