/*
 * Puts the game's systems together in running order and drives the bucket's paint while the
 * character is being drawn. Both trees go through `AddTree`, which adds the shared features around
 * a middle part: the whole game in the first phase, just a new background in the second. Features
 * nest, and the order of the `Add` calls is the contract between them: settings come before
 * spawners, spawners before the letters they release, and destruction near the end. The hand
 * feature borrows two helper services that the tree objects own.
 */
#include "app/world/contexts/contexts.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "games/bubbles/cutscene.h"
#include "games/bubbles/systems.h"
#include "games/bubbles/systems/letters.h"
#include "games/bubbles/systems/level.h"
#include "games/bubbles/systems/play.h"
#include "games/bubbles/systems/start.h"
#include "games/shared/bubbles_hand.h"
#include "games/shared/cleanup_everything.h"

namespace Zelk::Quorvane::Games::Bubbles {

// An end of another type casts to null, and `Execute` then does nothing at all. The pointer is
// borrowed, so the end must outlive this system.
BucketReactionOnDrawing::BucketReactionOnDrawing(GameContext& game, IGameEndWithCutscene& end)
    : endGame_(dynamic_cast<DrawableCharacterCutsceneBehaviour*>(&end)), buckets_(game.GetGroup(M::Bucket)) {}

void BucketReactionOnDrawing::Execute() {
    if (!endGame_ || !endGame_->IsDrawingStarted()) return;
    if (endGame_->IsCurveFinished()) {
        for (GameEntity* bucket : buckets_.GetEntities()) {
            bucket->ReplaceSetAnimatorBool(BubbleStrings::BucketAnimJoy1, true);
        }
        // Takes the finished curve off the record; while the flag stays set, every pass would set
        // the joy animation again.
        endGame_->IsCurveFinished(false);
    }
    for (GameEntity* bucket : buckets_.GetEntities()) {
        // Once the cutscene has started the paint is left at its last level. The test does not
        // depend on the bucket, so it skips them all.
        if (endGame_->IsCutsceneStarted()) continue;
        // The paint children are sought here and not in the constructor, since a bucket has no
        // object to search until it has a `TransformReplacer`. Both are taken or neither, so the
        // search repeats until a bucket offers the pair.
        if ((!child1_ || !child2_) && bucket->hasTransformReplacer()) {
            const Ref<SceneObject> object = bucket->transformReplacer().value->GetTransform()->sceneObject;
            const Ref<SceneObject> paint1 = ToolKit::SceneObjectExtensions::FindChild(object, "PAINT1");
            const Ref<SceneObject> paint2 = ToolKit::SceneObjectExtensions::FindChild(object, "PAINT2_SCALE");
            if (paint1 && paint2) {
                child1_ = paint1->AddComponent<BucketPaintChildController>();
                // One component class does both jobs: with `setPos` true it lowers the paint's
                // surface, with false it squeezes the paint's body.
                child1_->setPos = true;
                child2_ = paint2->AddComponent<BucketPaintChildController>();
                child2_->setPos = false;
            }
        }
        const float progress = endGame_->DrawingProgress();
        if (child1_) child1_->progress = progress;
        if (child2_) child2_->progress = progress;
    }
}

namespace {

/// The Game context's hand, which shows a right letter once the letter's object is in view: a carried letter's own
/// `Position` is its place on its carrier.
struct BubblesHandTraits : HandHelperTraits<GameContext> {
    static Engine::Matcher<GameEntity> OnScreenMembers() {
        return AllOf(M::HandHelperMember, M::Position, M::HandHelperPairIndex, M::HandHelperElementActive,
                     M::TransformReplacer);
    }
    static Vector3 MemberPoint(GameEntity* member) { return WorldPositionOf(member); }
};

/// Tells a hand that the letter it points at is gone.
class ActionOnDestroyTargetTransform final : public ReactiveSystem<GameEntity> {
public:
    // Collects entities as `Destroyed` is added. Hands already in `DestroyProcess` are left out of
    // the group, so a hand that was told is not told again.
    explicit ActionOnDestroyTargetTransform(GameContext& game)
        : ReactiveSystem(game, M::Destroyed.Added()),
          hands_(game.GetGroup(AllOf(M::CurrentMemberTarget, M::HandHelperBehaviour).NoneOf(M::DestroyProcess))) {}

private:
    // `React` reads the member without asking, so entities without one must be stopped here.
    bool Filter(GameEntity* entity) override {
        return entity->isEnabled() && entity->hasHandHelperMember() && entity->isLetter();
    }
    void React(const std::vector<GameEntity*>& letters) override {
        for (GameEntity* letter : letters) {
            const Ref<IHandHelperMember> member = letter->handHelperMember().value;
            const Ref<Transform> gone = member ? member->GetTransform() : Ref<Transform>();
            for (GameEntity* hand : hands_.GetEntities()) {
                const Ref<IHandHelperTarget> target = hand->currentMemberTarget().value;
                // `gone` is tested before the comparison because a letter without a transform
                // could otherwise match a target that has none either.
                if (target && gone && target->GetTransform() == gone) hand->isDestroyProcess(true);
            }
        }
    }
    Group<GameEntity> hands_;
};

class LetterTapFeature final : public Feature {
public:
    explicit LetterTapFeature(GameContext& game) {
        FeatureExtensions::AddExecuteSystems<SayNameLetterAfterTapSystem, NotRightLetterAfterTapSystem,
                                             NotRightLetterWithParentAfterTapSystem, RightLetterAfterTapSystem,
                                             RightLetterWithParentAfterTapSystem>(*this, game);
    }
};

class MoveFeature final : public Feature {
public:
    explicit MoveFeature(GameContext& game) {
        FeatureExtensions::AddExecuteSystems<PendulumMoveSystem, CircleMoveSystem, BubbleMoveSystem, JellyMoveSystem,
                                             JellySecondTypeOfMoveSystem, ResetCircleMovePositionSystem,
                                             ChangeSpeedInLastHorizontalSegmentSystem>(*this, game);
    }
};

class BucketFeature final : public Feature {
public:
    BucketFeature(GameContext& game, SceneObjectFactory& factory, IGameEndWithCutscene& end) {
        Add<InitBucketSystem>(game);
        Add<SpawnBucketSystem>(game, factory);
        Add<ActivateBucketSystem>(game);
        Add<ReplaceBucketFillAmountSystem>(game);
        Add<FillBucketSystem>(game);
        Add<RemoveBucketFromSceneSystem>(game);
        Add<BucketReactionAfterTapSystem>(game);
        Add<BucketReactionOnDrawing>(game, end);
    }
};

class CleanBubbleGamePlayFeature final : public Feature {
public:
    explicit CleanBubbleGamePlayFeature(GameContext& game) {
        FeatureExtensions::AddExecuteSystems<
            CleanLevelWhenFinishedSystem, CleanBlobsWhenFinishedSystem, CleanLettersWhenFinishedSystem,
            CleanBalloonLettersWhenFinishedSystem, CleanCloudsWhenFinishedSystem, CleanBalloonsWhenFinishedSystem,
            CleanBubblesWhenFinishedSystem, CleanJelliesWhenFinishedSystem, CleanSoapLettersWhenFinishedSystem,
            CleanJellyLettersWhenFinishedSystem, RemoveBucketFromSceneSystem, ScreenFadeSystem, NextGameSystem>(*this,
                                                                                                                game);
    }
};

class BlobFeature final : public Feature {
public:
    // Listed along a drop's way: made and given an object, down to the floor, over to the bucket,
    // through the jump, and removed.
    BlobFeature(GameContext& game, SceneObjectFactory& factory) {
        Add<InitBlobSystem>(game);
        Add<SpawnBlobSystem>(game, factory);
        FeatureExtensions::AddExecuteSystems<BlobGoToFloorSystem, BlobPlayAnimInFloorSystem, BlobGoToBucketSystem,
                                             BlobJumpInBucketSystem, BlobForceJumpInBucketSystem, BlobJumpByCurveSystem,
                                             BlobFinishJumpSystem, DestroyBlobSystem>(*this, game);
    }
};

class BubblesGameplayFeature final : public Feature {
public:
    BubblesGameplayFeature(GameContext& game, SceneObjectFactory& factory, IGameEndWithCutscene& end) {
        Add<LetterTapFeature>(game);
        FeatureExtensions::AddExecuteSystems<AppearInScreenSystem, MaxJelliesOnSceneSystem,
                                             MarkToDestroyWithParentWhenOutOfScreenSystem, DestroyWithParentSystem,
                                             DestroyLastParentInHierarchySystem>(*this, game);
        Add<MoveFeature>(game);
        Add<KickJellySystem>(game);
        Add<FinalizeForDrawingCutsceneSystem>(game, end);
        Add<StartExplosionsSystem>(game);
        Add<ExplodeLetterSystem>(game);
        Add<BucketFeature>(game, factory, end);
        // Comes after the firework systems, so a timeout they set loses a step in the same pass: a
        // first wait of 0.2 s stands at 0.2 s less one step when the pass ends. Moving this up
        // would lengthen such waits by a step.
        Add<DecreaseTimeoutSystem<GameContext>>(game);
        Add<CleanBubbleGamePlayFeature>(game);
        Add<BlobFeature>(game, factory);
        Add<GameSources::OmbrastResources::CleanupAndDeactivateEverythingOnEndSystem>(Contexts::sharedInstance(),
                                                                                      *this);
    }
};

class InitSpawnersFeature final : public Feature {
public:
    explicit InitSpawnersFeature(GameContext& game) {
        // The three mode spawners must come before `InitLettersSpawnerSystemSystem`, which arms
        // only the entities it finds. Swapped, the new spawner would be left without a timeout and
        // without its letter flag.
        FeatureExtensions::AddInitializeSystems<InitBalloonSpawnerSystem, InitSoapBubbleSpawnerSystem,
                                                InitJellySpawnerSystem, InitLettersSpawnerSystemSystem,
                                                InitStartLetterSystem>(*this, game);
    }
};

class BubblesSpawnLettersFeature final : public Feature {
public:
    // The systems for all four carriers are added, not just those of the current mode. Each set
    // begins with the system that draws on `random`, and the balloon, bubble and jelly sets spawn
    // the carrier before the letter.
    BubblesSpawnLettersFeature(GameContext& game, SceneObjectFactory& factory, BubbleRandomLetter& random) {
        Add<InitLettersFromCloudSystem>(game, random);
        Add<SpawnLetterFromCloudSystem>(game, factory);
        Add<InitLettersFromBalloonSystem>(game, random);
        Add<InitBalloonSystem>(game);
        Add<InitBalloonParentSystem>(game);
        Add<SpawnBalloonParentSystem>(game, factory);
        Add<SpawnBalloonSystem>(game, factory);
        Add<SpawnBalloonLetterSystem>(game, factory);
        Add<InitLettersFromBubbleSystem>(game, random);
        Add<InitBubbleSystem>(game);
        Add<SpawnBubbleSystem>(game, factory);
        Add<SpawnBubbleLetterSystem>(game, factory);
        Add<InitLettersFromJellySystem>(game, random);
        Add<InitJellySystem>(game);
        Add<SpawnJellySystem>(game, factory);
        Add<SpawnJellyLetterSystem>(game, factory);
    }
};

class BubbleExplosionsFeature final : public Feature {
public:
    BubbleExplosionsFeature(GameContext& game, SceneObjectFactory& factory, BubbleRandomLetter& random) {
        Add<InitExplosionLettersSystem>(game, random);
        Add<DecreaseExplosionLetterTimeoutSystem>(game);
        Add<InitExplosionDropsSystem>(game);
        Add<SpawnBubbleExplosionSystem>(game, factory);
        Add<SpawnExplosionLetterSystem>(game, factory);
        Add<SpawnExplosionDropSystem>(game, factory);
    }
};

class BubblesGameInitFeature final : public Feature {
public:
    BubblesGameInitFeature(GameContext& game, SceneObjectFactory& factory, BubbleRandomLetter& random,
                           BubbleGameSettings& settings, std::shared_ptr<ISceneParameters> parameters) {
        // First, because the spawners below ask the settings entity for the mode and would make
        // nothing without it.
        Add<InitBubblesGameSettingsSystem>(game, settings);
        Add<InitFadeInSystem>(game);
        Add<InitRandomBackgroundSystem>();
        // Clouds are armed together with the spawners, so they have to exist before
        // `InitSpawnersFeature` runs.
        Add<InitCloudSystem>(game);
        Add<SpawnCloudSystem>(game, factory);
        Add<CloudRainSystem>(game);
        Add<InitSpawnersFeature>(game);
        Add<BubblesSpawnLettersFeature>(game, factory, random);
        Add<BubbleExplosionsFeature>(game, factory, random);
        Add<SpawnStartLetterSystem>(game, factory, std::move(parameters));
        // Last, after the systems here that create objects, so a parent and its child made in the
        // same pass are both there.
        Add<SetParentSystem>(game);
    }
};

class BubblesGameInitFeatureSecondPhase final : public Feature {
public:
    // Repeats the background system alone: it removes the earlier backdrop and draws a new number,
    // while no settings or spawners are made again.
    BubblesGameInitFeatureSecondPhase() { Add<InitRandomBackgroundSystem>(); }
};

/// The shared features in the order of both trees, around the part that differs.
template <class Middle>
void AddTree(Feature& tree, GameContext& game, IHelperParamsService& params, IHelperInitService& init,
             const Middle& middle) {
    tree.Add<ScreenSizeFeature>(game);
    tree.Add<OutOfScreenFeature>(game);
    // Called once, at this place: what differs runs after the screen checks and before input,
    // transforms, sound, animation and destruction. An entity marked as destroyed in the middle
    // part therefore meets `DestroyFeature` later in the same pass.
    middle();
    tree.Add<InputTapFeature>(game);
    tree.Add<TransformFeature>(game);
    tree.Add<PlaySoundFeature>(game);
    tree.Add<AnimationFeature>(game);
    tree.Add<BubbleAnimationFeature>(game);
    tree.Add<DestroyFeature>(game);
    tree.Add<BasicHandHelperFeature<GameContext, BubblesHandTraits>>(game, params, init);
    tree.Add<ActionOnDestroyTargetTransform>(game);
}

}  // namespace

BubblesGameSystems::BubblesGameSystems(GameContext& game, SceneObjectFactory& factory, BubbleRandomLetter& random,
                                       BubbleGameSettings& settings, IGameEndWithCutscene& end,
                                       std::shared_ptr<ISceneParameters> parameters)
    : params_(std::make_unique<HelperParamsService>()), init_(std::make_unique<HelperInitService>()) {
    // The services are built in the initialiser list, before this body dereferences them. The
    // lambda captures by reference and moves `parameters` out, which works since `AddTree` calls
    // it once and before returning; a second call would pass an empty pointer.
    AddTree(*this, game, *params_, *init_, [&] {
        Add<BubblesGameplayFeature>(game, factory, end);
        Add<BubblesGameInitFeature>(game, factory, random, settings, std::move(parameters));
    });
}

// Destroying a `std::unique_ptr` needs the complete type of what it holds, and the services are
// complete in this file.
BubblesGameSystems::~BubblesGameSystems() = default;

BubblesGameSystemsSecondPhase::BubblesGameSystemsSecondPhase(GameContext& game)
    : params_(std::make_unique<HelperParamsService>()), init_(std::make_unique<HelperInitService>()) {
    AddTree(*this, game, *params_, *init_, [&] { Add<BubblesGameInitFeatureSecondPhase>(); });
}

BubblesGameSystemsSecondPhase::~BubblesGameSystemsSecondPhase() = default;

}  // namespace Zelk::Quorvane::Games::Bubbles
