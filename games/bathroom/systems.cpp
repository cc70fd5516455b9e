/*
 * Assembles the bathroom game's systems and looks after the tweens they schedule. The constructor
 * bundles the game context, assets, timeline and tween store into one set of services and passes
 * it to the functions that add parts of the tree. Tweens go in through Keep and are stopped
 * together by KillAll.
 */
#include "games/bathroom/systems.h"

#include "app/world/letters/animation_feature.h"
#include "app/world/letters/animator_feature.h"
#include "app/world/letters/move_feature.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane::Games::Bathroom {

// Drops finished tweens before storing the new one, so the list holds no more than those still
// active plus this one.
Tween GameTweens::Keep(Tween tween) {
    std::erase_if(tweens_, [](const Tween& kept) { return !kept.IsActive(); });
    tweens_.push_back(tween);
    return tween;
}

void GameTweens::KillAll() {
    for (const Tween& tween : tweens_) tween.Kill();
    tweens_.clear();
}

BathroomSystems::BathroomSystems(BathroomGameContext& game, Assets& assets, Ref<TimelinePlayer> timeline,
                                 Ref<SceneObject> spawnFoam, std::shared_ptr<MinigameSceneParameters> parameters) {
    TreeServices services{game, assets, std::move(timeline), std::move(spawnFoam), std::move(parameters), tweens_};
    // The calls below fix the order in which the systems run, so moving one changes what a system
    // sees within a frame.
    AddSetUp(*this, services);
    AddWalking(*this, services);
    AddShower(*this, services);
    AddSponge(*this, services);
    AddBubbles(*this, services);
    AddHoseOwner(*this, services);
    AddWashing(*this, services);
    AddFinal(*this, services);
    Add<TimeoutFeatureBathroom>(game);
    Add<ScreenSizeFeatureBathroom>(game);
    Add<HandHelperFeatureBathroom>(game, params_, init_);
    AddShines(*this, services);
    AddBaseWord(*this, services);
    Add<BathroomScaleFeature>(game);
    Add<Vantorin::BasicMoveFeature<BathroomGameContext>>(game);
    Add<Vantorin::BasicAnimatorFeature<BathroomGameContext>>(game);
    Add<Vantorin::BasicAnimationFeature<BathroomGameContext>>(game);
    Add<BathroomRotateFeature>(game);
    AddHoseAndJets(*this, services);
    AddPuddles(*this, services);
    Add<BathroomResourcesCleanSystem>();
}

void BathroomResourcesCleanSystem::Cleanup() {
    // The exchange clears the flag as it reads it: the first call goes on to unload, later ones
    // return here.
    if (!std::exchange(toDo_, false)) return;
    Resources::UnloadUnusedAssets();
}

}  // namespace Zelk::Quorvane::Games::Bathroom
