#pragma once

#include <string>

#include "app/maps/hub/scene_ui_button.h"
#include "engine/animation/clip_player.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::MapMain {

/// An object on a map or in the hub that plays an idle clip when the idle sequencer asks it to.
class UniversalMapInteractiveUnit : public Behaviour, public SelectionScene::IIdleAnimation {
public:
    Ref<ClipPlayer> animationComponent;
    std::string clipName;

    float TimeIdleAnimation() const override;
    Ref<SceneObject> IdleSceneObject() const override { return sceneObject; }
    void PlayAnimation() override { Interact(); }
    void PlayAnimation(float) override { Interact(); }
    /// Plays the clip.
    void Interact();

    static void Describe(Type<UniversalMapInteractiveUnit>& type);

private:
    void Start() override;
};

}  // namespace Zelk::Quorvane::Games::MapMain
