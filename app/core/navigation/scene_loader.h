#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/navigation/scene_parameters.h"

namespace Zelk::Quorvane {

/// Thrown when a scene cannot be opened: it has no scene asset, its load failed, or it lacks a bootstrap.
struct SceneLoadError : InvalidOperationError {
    using InvalidOperationError::InvalidOperationError;
};

/// Opens a scene by its parameters: loads its asset in place of the current scenes, hands the parameters to its
/// bootstrap and starts that.
class QuorvaneSceneLoader {
public:
    explicit QuorvaneSceneLoader(const SceneTable& scenes) : sceneNames(scenes) {}

    /// The asset that opens the scene. The clean-up scene has no row and goes by the project's name for it; other
    /// scenes without a row have none.
    std::optional<std::string> SceneAssetNameOf(SceneName scene) const;

    /// Runs the load on the persistent routine runner, so that it outlives the scene that asked for it.
    void Load(std::shared_ptr<ISceneParameters> sceneParameters, std::function<void()> onLoaded = {});
    /// Throws `SceneLoadError` once the old scene may already be gone.
    Task LoadRoutine(std::shared_ptr<ISceneParameters> sceneParameters, std::function<void()> onLoaded = {});

private:
    const SceneTable& sceneNames;
    Tracked owner_;
};

namespace SceneLoaderUtilities {

/// Gives the scene's bootstrap its parameters, and gives the bootstrap; none if the scene has none.
Ref<ISceneBootstrap> InjectParameters(const Scene& scene, std::shared_ptr<ISceneParameters> sceneParameters);

}  // namespace SceneLoaderUtilities
}  // namespace Zelk::Quorvane
