#pragma once

#include <memory>
#include <vector>

#include "app/world/components/dashvale.h"
#include "contexts/dashvale_game.h"
#include "contexts/helper_hand.h"
#include "engine/audio/audio_clip.h"
#include "engine/ecs/systems.h"
#include "games/running/services.h"

namespace Zelk::Quorvane {
class MinigameExecutor;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::Dashvale {

/// The tweens and delayed calls of a run that are stored nowhere else, so that the end of the scene can kill them
/// before the contexts they write to are reset.
class Dashvale_Tweens {
public:
    void Track(const TweenHandle& tween);
    void KillAll();
    int Count() const { return static_cast<int>(tweens_.size()); }

private:
    std::vector<TweenHandle> tweens_;
};

/// The scene's sounds and templates that the systems use.
struct Dashvale_SceneData {
    Ref<SceneObject> cloud;
    Ref<SceneObject> particleHider;
    Ref<SceneObject> particleBushHider;
    std::shared_ptr<AudioClip> bushClip;
    std::shared_ptr<AudioClip> stoneClip;
    std::shared_ptr<AudioClip> mushroomClip;
    std::shared_ptr<AudioClip> lettersGreeting;
    std::shared_ptr<AudioClip> finalApplause;
    std::shared_ptr<AudioClip> wrongMove;
    std::shared_ptr<AudioClip> crashStone;
    std::shared_ptr<AudioClip> crashAbbys;
};

/// Turns the road's tracking into requests: the first block goes once it is behind the screen, and a block is spawned
/// once the last is fully on it; three middle blocks, then the last one, which the second part is put on 0.1 s later.
class Dashvale_RoadSpawningLogicSystem final : public IExecuteSystem {
public:
    Dashvale_RoadSpawningLogicSystem(DashvaleGameContext& context, Dashvale_Tweens& tweens);

    void Execute() override;

private:
    DashvaleGameContext& context_;
    Dashvale_Tweens& tweens_;
    int middleBlockCount = 3;
};

/// What the player does about what it met, a tap beyond a stone or gap, and a flick or tap to another lane.
class Dashvale_PlayerMoveLogicFeature final : public Feature {
public:
    Dashvale_PlayerMoveLogicFeature(DashvaleGameContext& context, JumpService& jump);
};

/// The road's blocks, laid, spawned, taken away, moved and tracked, and the word's second part on them.
class Dashvale_RoadBehaviourFeature final : public Feature {
public:
    Dashvale_RoadBehaviourFeature(DashvaleGameContext& context, IRoadService& road, IScreenService& screen,
                                  IWordService& words, Dashvale_Tweens& tweens);
};

/// The whole game, in the order in which its systems run: input, the logic of the road, of taps, of the player's
/// moves and of the hints, the clouds, the letters, the player, the road, the camera, the obstacles and the final.
class DashvaleSystems final : public Feature {
public:
    DashvaleSystems(DashvaleGameContext& context, HelperHandContext& helperHand, IWordService& wordService,
                    IRoadService& roadService, IScreenService& screenService, IInputService& inputService,
                    JumpService& jumpService, const Dashvale_SceneData& data, MinigameExecutor* executor,
                    Dashvale_Tweens& tweens);
};

/// Breaks a tapped obstacle's picture down: it shrinks to nothing, a puff shows above it and its sound plays.
void ShrinkObstacle(Ref<Transform> target, const Dashvale_SceneData& data, Dashvale_Tweens& tweens);

}  // namespace Zelk::Quorvane::Games::Dashvale
