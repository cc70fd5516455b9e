#pragma once

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace Zelk::Quorvane::Games::Eraser {

class EraserSystems;

/// The entry of the eraser scene: makes the game's settings, builds its systems and runs them every frame, and takes
/// the game down with the scene.
class EraserBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    Ref<SceneObject> erasableSnow;
    Ref<SceneObject> snowfallParticle;
    Ref<SceneObject> snowTapParticle;
    Ref<SceneObject> snowSwipeParticle;
    Ref<SceneObject> letterCleanedParticle;
    Ref<SceneObject> mountainBackgroundAnimation;
    Ref<SceneObject> snowBackgroundAnimation;

    EraserBootstrap();
    ~EraserBootstrap() override;

    static void Describe(Type<EraserBootstrap>& type) {
        type.Field("erasableSnow", &EraserBootstrap::erasableSnow)
            .Field("snowfallParticle", &EraserBootstrap::snowfallParticle)
            .Field("snowTapParticle", &EraserBootstrap::snowTapParticle)
            .Field("snowSwipeParticle", &EraserBootstrap::snowSwipeParticle)
            .Field("letterCleanedParticle", &EraserBootstrap::letterCleanedParticle)
            .Field("mountainBackgroundAnimation", &EraserBootstrap::mountainBackgroundAnimation)
            .Field("snowBackgroundAnimation", &EraserBootstrap::snowBackgroundAnimation);
    }

    void InitSystems() override;
    void StartSystems() override;
    /// Whether the launch gives something that the game can put under snow: letters, syllables or numbers.
    static bool Plays(const ISceneParameters* parameters);

private:
    void Update() override;
    void OnDestroyed() override;

    std::unique_ptr<EraserSystems> systems;
    Sequence sceneTween;
};

}  // namespace Zelk::Quorvane::Games::Eraser
