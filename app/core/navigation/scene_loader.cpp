/*
 * Opens a scene in one routine: it finds the asset's name, loads the asset, hands over the
 * parameters and starts the bootstrap. Each step depends on the one before it, and a failed check
 * throws SceneLoadError, which ends the routine before the callback runs.
 */
#include "app/core/navigation/scene_loader.h"

#include "app/core/app.h"
#include "app/core/services/ad_engine.h"
#include "engine/base/time.h"
#include "toolkit/engine/scene/routine_helper.h"

namespace Zelk::Quorvane {

std::optional<std::string> QuorvaneSceneLoader::SceneAssetNameOf(SceneName scene) const {
    const auto found = sceneNames.find(scene);
    if (found != sceneNames.end()) return found->second.SceneAssetName;
    // The settings are read only after App confirms that it has them. An empty name counts as
    // none, so LoadRoutine throws on it.
    if (scene == SceneName::CleanUpScene && App::HasQuorvaneSettings()) {
        const std::string& name = App::QuorvaneSettings().scenesSettings.ProjectCleanUpSceneName;
        if (!name.empty()) return name;
    }
    return std::nullopt;
}

void QuorvaneSceneLoader::Load(std::shared_ptr<ISceneParameters> sceneParameters, std::function<void()> onLoaded) {
    ToolKit::RoutineHelper::StartRoutine(owner_, LoadRoutine(std::move(sceneParameters), std::move(onLoaded)));
}

Task QuorvaneSceneLoader::LoadRoutine(std::shared_ptr<ISceneParameters> sceneParameters,
                                      std::function<void()> onLoaded) {
    // Both name checks come before the load is requested, so a failure here leaves the current
    // scene in place.
    const std::optional<std::string> assetName = SceneAssetNameOf(sceneParameters->Scene);
    if (!assetName) throw SceneLoadError(fmt::format("{} has no scene to open", EnumName(sceneParameters->Scene)));
    if (!Scenes::Exists(*assetName)) throw SceneLoadError(fmt::format("There is no scene \"{}\"", *assetName));

    co_await Scenes::Load(*assetName);
    const Scene& scene = Scenes::Active();
    // The active scene's name shows whether the load worked: if it failed, another scene is
    // active.
    if (scene.name != *assetName) throw SceneLoadError(fmt::format("The scene \"{}\" did not load", *assetName));

    // The parameters are copied and not moved, as their scene is still read below. They must reach
    // the bootstrap before InitSystems.
    const Ref<ISceneBootstrap> bootstrap = SceneLoaderUtilities::InjectParameters(scene, sceneParameters);
    // Scenes lay out their camera once, as they set up, so the banner is settled first.
    if (App::HasQuorvaneSettings()) App::AdService().AdEngine().BannerTryShowOnScene(scene);
    // The clean-up scene is the one that needs no bootstrap: its object releases the services as it starts.
    if (bootstrap) {
        bootstrap->InitSystems();
        bootstrap->StartSystems();
    } else if (sceneParameters->Scene != SceneName::CleanUpScene) {
        throw SceneLoadError(fmt::format("The scene \"{}\" has no bootstrap", *assetName));
    }
    // The callback is optional, and calling an empty std::function would throw.
    if (onLoaded) onLoaded();
    Log::Info(fmt::format("[Addressables] End Load next scene in frame = {}", Time::FrameCount()));
}

namespace SceneLoaderUtilities {

Ref<ISceneBootstrap> InjectParameters(const Scene& scene, std::shared_ptr<ISceneParameters> sceneParameters) {
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(scene);
    if (!bootstrap) return bootstrap;
    if (const auto game = QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters)) {
        Log::Info("L: " + game->Letter);
        Log::Info("CH: " + game->Character);
        Log::Info("S: " + game->Syllable);
        Log::Info("SF: " + game->SyllableFamily);
        Log::Info("ENV: " + game->Environment);
    }
    // The pointer is moved last, after the logging above has used it.
    bootstrap->SetSceneParameters(std::move(sceneParameters));
    return bootstrap;
}

}  // namespace SceneLoaderUtilities
}  // namespace Zelk::Quorvane
