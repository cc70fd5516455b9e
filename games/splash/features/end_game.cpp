/*
 * Runs the shine sweeps and star bursts on washed letters, and plays the finale once as many
 * entities are cleaned as there are letters. The systems work through components: one adds or
 * removes a component and another reacts. The finale goes from Cleaned, through
 * NeedFinalActionsDelay on the main camera entity, to NeedFinalActions, which sets a timetable of
 * joy and dance delays for the letters and the word. As those delays end the voices play, and the
 * word's voice starts the wait before the game is finished. Stars and shines find their letter by
 * its transform's instance id.
 */
#include "games/splash/features/end_game.h"

#include <algorithm>
#include <limits>

#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "app/world/components/splash.h"
#include "app/world/letters/audio_feature.h"
#include "engine/animation/animator.h"
#include "engine/base/error.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "games/splash/behaviours/behaviours.h"
#include "games/splash/extensions.h"
#include "games/splash/features/common.h"
#include "games/splash/features/delays.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using namespace Features;

constexpr float kFinalActionsDelay = 2;
constexpr int kThreeLetters = 3;
constexpr float kThreeLettersMargin = 240;
constexpr Vector3 kFinalShinePoint{345, 45, -30};
constexpr float kFinalShineSpeed = 1200;
constexpr float kFinalShineWait = 0.5f;
constexpr float kCheerStep = 1.1f;
constexpr float kDanceAfter = 2.1f;
// Counted back from the start of the dance. Three letters dance at 3.3 + 2.1 = 5.4 seconds, so
// their idles go off at 2.4; a single letter still leaves 0.2 seconds.
constexpr float kIdlesOffBefore = 3;
constexpr float kSecondsPerCharacter = 2;
constexpr float kDubHold = 0.45f;
constexpr int kStarsPerLetter = 20;
constexpr float kStarDepth = -30;
constexpr float kMostStarGrowth = 1.5f;
constexpr int kFewestBurst = 15;
constexpr int kMostBurst = 20;
constexpr float kStarStep = 0.15f;
constexpr float kStarJitter = 0.2f;
constexpr Vector3 kShineStart{-400, 1500, -35};
constexpr float kShineSweep = 0.8f;
constexpr float kShineAbove = 350;
constexpr float kShineSpeed = 1500;
constexpr float kFirstShine = 0.1f;
constexpr float kFewestFinalBurst = 3.5f;
constexpr float kMostFinalBurst = 6;
constexpr float kStarSpeed = 0.75f;
constexpr float kStarLife = 0.6f;

// Lets X::Next pick an id from the entities that carry a way point id. The value lambda tests
// again and yields 0 for an entity without one, so a missing component is not read. The shines get
// their ids here, while the hose looks its point up under tempWayPointId.
int NextWayPoint(SplashGameContext& game) {
    return X::Next(
        game, M::WayPoint, [](SplashGameEntity* p) { return p->hasWayPointId(); },
        [](SplashGameEntity* p) { return p->hasWayPointId() ? p->wayPointId().value : 0; });
}

// The end of the game

SPLASH_DELAY(SplashWaitForNeedFinalActionsSystem, NeedFinalActionsDelay, needFinalActionsDelay);

// Turns the end of the delay into a flag on the same entity. The delay sits on the main camera
// entity, and the two systems that react to NeedFinalActions accept the flag on that entity alone.
// The enabled test drops an entity that lost its delay by being destroyed.
class SplashAddNeedFinalActionsSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashAddNeedFinalActionsSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::NeedFinalActionsDelay.Removed()) {}

private:
    bool Filter(SplashGameEntity* entity) override { return entity->isEnabled(); }
    void React(const std::vector<SplashGameEntity*>& entities) override {
        for (SplashGameEntity* entity : entities) entity->isNeedFinalActions(true);
    }
};

// Starts the finale when the last letter is washed: sets the delay, takes the finger away, blocks
// input and zooms the camera to the word.
class SplashFinalZoomCameraSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashFinalZoomCameraSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Cleaned.Added()),
          game_(game),
          letters_(game.GetGroup(M::LiveLetterCharacter)),
          cleaned_(game.GetGroup(M::Cleaned)) {}

private:
    bool Filter(SplashGameEntity* entity) override { return entity->isEnabled(); }
    void React(const std::vector<SplashGameEntity*>&) override {
        // This compares two counts, not two sets. With five letters the first four Cleaned events
        // end here. The Cleaned group is not limited to letters, so the test relies on nothing
        // else carrying that component.
        if (letters_.Count() != cleaned_.Count()) return;
        SplashGameEntity* camera = game_.mainCameraEntity();
        if (camera) camera->ReplaceNeedFinalActionsDelay(kFinalActionsDelay);
        // The delay is on the camera entity before the touch goes.
        // SplashMoveHoseToInitialPositionSystem looks for it when the touch is removed and then
        // aims the hose lower than its usual rest.
        if (SplashGameEntity* touch = game_.mouseTouchEntity()) touch->isDestroyed(true);
        // Keeps RegisterMouseTouchSystem from making a new touch during the delay, before
        // SplashSetDubSystem sets isGameOver.
        Settings(game_).isBlockInput(true);
        const Ref<Camera> main = Camera::Main();
        // Without a main camera the zoom is dropped, but the delay and the input block are already
        // set, so the finale can still go on.
        if (!main) return;
        const auto& level = Settings(game_).splashLevelSettings();
        const float size = main->orthographicSize;
        // The distance between opposite viewport corners is what the camera shows now in world
        // units, so the zoom adapts to the screen's aspect ratio.
        const float width = main->ViewportToWorldPoint({1, 1, 0}).x - main->ViewportToWorldPoint({0, 0, 0}).x;
        const float height = main->ViewportToWorldPoint({1, 1, 0}).y - main->ViewportToWorldPoint({0, 0, 0}).y;
        const FinalZoom zoom = FinalZoomFor(size, width, height, letters_.Count(), level);
        Tweens::OrthographicSize(main, zoom.size, level.cameraFinalMovingDuration);
        Tweens::MoveY(main->transform, zoom.y, level.cameraFinalMovingDuration);
    }

    SplashGameContext& game_;
    Group<SplashGameEntity> letters_, cleaned_;
};

// Swaps the shines of the single letters for the one final shine, which travels to a fixed point
// and then paces the star bursts.
class SplashLaunchFinalShineSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashLaunchFinalShineSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::NeedFinalActions.Added()), game_(game) {}

private:
    bool Filter(SplashGameEntity* entity) override { return entity->isEnabled() && entity->isMainCamera(); }
    void React(const std::vector<SplashGameEntity*>&) override {
        for (SplashGameEntity* shine : game_.GetGroup(AllOf(M::Shine).NoneOf(M::FinalShine)).GetEntities()) {
            U::DestroyWithSceneObject(*shine);
        }
        SplashGameEntity* final = game_.finalShineEntity();
        // The letters' shines are already destroyed by now, so a scene without a final shine
        // simply ends with none.
        if (!final) return;
        const int id = NextWayPoint(game_);
        X::NewTempWayPoint(game_, id, kFinalShinePoint);
        // Current way point and final destination name the same new point, so there is no stop in
        // between.
        final->ReplaceCurrentWayPoint(id);
        final->ReplaceFinalDestination(id);
        final->ReplaceMoveSpeed(kFinalShineSpeed);
        final->ReplaceMoveDelay(kFinalShineWait);
        // When this first delay of one to two seconds ends, SplashActivateStarsShineSystem starts
        // a burst and sets the next delay itself, so the bursts keep going.
        final->ReplaceShineDelay(Random::Range(1.f, 2.f));
    }

    SplashGameContext& game_;
};

class SplashSetDubSystem final : public ReactiveSystem<SplashGameEntity>, public ITearDownSystem {
public:
    explicit SplashSetDubSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::NeedFinalActions.Added()),
          game_(game),
          letters_(game.GetGroup(M::LiveLetterCharacter)) {}

    // The delayed call holds a plain pointer to the game context, so it must not fire after the
    // scene is torn down.
    void TearDown() override { idlesOff_.Kill(); }

private:
    bool Filter(SplashGameEntity* entity) override { return entity->isEnabled() && entity->isMainCamera(); }
    void React(const std::vector<SplashGameEntity*>&) override {
        SplashGameEntity& settings = Settings(game_);
        auto& level = settings.splashLevelSettings();
        const auto& animation = settings.splashAnimationSettings();
        const auto& literals = settings.splashLiteralsSettings();
        // From here on RegisterMouseTouchSystem returns at once, so fingers are no longer
        // registered or updated.
        level.isGameOver = true;
        std::vector<SplashGameEntity*> letters = letters_.GetEntities();
        const int n = static_cast<int>(letters.size());
        // Counts letters, not cheers. A couple shares one cheer, so in a three-letter word with a
        // couple the last cheer starts at 1.1 while the word still waits until 3.3.
        const float t = kCheerStep * static_cast<float>(n);
        SplashGameContext* game = &game_;
        idlesOff_ = Tweens::DelayedCall(t + kDanceAfter - kIdlesOffBefore, [game] {
            const auto& idles = Settings(*game).splashAnimationSettings();
            for (SplashGameEntity* letter : game->GetGroup(AllOf(M::LiveLetterCharacter, M::Animator)).GetEntities()) {
                if (letter->animator().value) U::DeactivateIdles(*letter, idles);
            }
        });
        // Cheers are handed out in loop order, so sorting by x makes them run from left to right.
        // The group itself promises no such order.
        std::ranges::stable_sort(letters, {}, [](SplashGameEntity* l) { return l->transform().value->Position().x; });
        float cheer = 0;
        std::vector<Ref<SplashGameEntity>> everyone;
        for (SplashGameEntity* letter : letters) {
            everyone.emplace_back(letter);
            const Ref<SceneObject> object = letter->transform().value->sceneObject;
            if (const Ref<CleanedLetterBehaviour> behaviour = object->GetComponent<CleanedLetterBehaviour>())
                Destroy(behaviour);
            if (const Ref<BoxCollider> box = object->GetComponent<BoxCollider>()) Destroy(box);
            letter->isNeedDanceAnimation(true);
            letter->ReplaceDanceDelay(t + kDanceAfter);
            // The left letter takes the turn for both: it carries the pair, the delay and the
            // Phonics voice. The right letter gets no joy delay or voice here and does not advance
            // the time, so the couple uses up one step of 1.1 seconds.
            if (letter->isLeftCoupleItem()) {
                std::vector<Ref<SplashGameEntity>> pair{letter};
                if (SplashGameEntity* partner = X::Couple(*letter)) pair.emplace_back(partner);
                letter->ReplaceGroupJoyFullDelay(pair, 0.f);
                letter->ReplaceJoyDelay(cheer);
                letter->ReplaceVoiceType(Vantorin::VoiceType::Phonics);
                cheer += kCheerStep;
            } else if (!letter->isRightCoupleItem()) {
                letter->ReplaceJoyDelay(cheer);
                letter->ReplaceVoiceType(Vantorin::VoiceType::Letter);
                cheer += kCheerStep;
            }
            // Clears flags that may be left from jumping and walking, so they do not hold the
            // letter in those states while it should cheer and dance.
            if (const Ref<Animator> animator = letter->hasAnimator() ? letter->animator().value : Ref<Animator>()) {
                animator->SetBool(animation.jumpEndStateName, false);
                animator->SetBool(animation.rightStateName, false);
                animator->SetBool("WALK_ANY", false);
            }
            U::SetLiveLetterMask(game_, object, literals.liveLetterMaskLayerName, literals);
        }
        // The word's turn is kept on the settings entity, which VoiceAfterDelaySystem later
        // receives like any letter. The voice type has to be there when the joy delay is removed,
        // because that system's filter asks for it.
        settings.ReplaceVoiceType(Vantorin::VoiceType::Word);
        settings.ReplaceGroupJoyFullDelay(everyone, 0.f);
        settings.ReplaceJoyDelay(t);
    }

    SplashGameContext& game_;
    Group<SplashGameEntity> letters_;
    Tween idlesOff_;
};

// Shines and stars

Ref<Transform> Body(const Ref<Transform>& letter, const SplashLiteralsSettings& literals) {
    // A missing step on the way down gives an empty reference, which makes the star spawner pass
    // over the letter.
    const Ref<Transform> character = U::LetterCharacter(letter);
    const Ref<Transform> meshes = character ? character->Find(literals.finalMeshesLiteral) : Ref<Transform>();
    return meshes ? meshes->Find(literals.bodyLiteral) : Ref<Transform>();
}

// Starts a burst on the letter with this id: a random choice of about 15 to 20 of its stars, each
// with its own delay. SplashStarsSparkleSystem shows a star when its delay is removed.
void AddDelaysForSelectedStars(SplashGameContext& game, int id) {
    const auto set = game.GetEntitiesWithShiningStar(id).GetEntities();
    const std::vector<SplashGameEntity*> stars(set.begin(), set.end());
    int i = 0;
    for (SplashGameEntity* star : U::RandomItems(stars, U::RandomInt(kFewestBurst, kMostBurst))) {
        // The third chosen star waits 0.3 seconds plus up to 0.2. As the jitter is larger than the
        // 0.15 step, neighbours can swap places and the burst looks less regular. A star that is
        // still waiting starts its wait anew.
        star->ReplaceShineDelay(kStarStep * static_cast<float>(i++) + U::RandomFloat(0, kStarJitter));
    }
}

// Makes the hidden stars once, for the letters that exist at initialization. Later bursts show and
// hide these same objects and create no new ones.
class SplashSpawnShiningStarsSystem final : public IInitializeSystem {
public:
    explicit SplashSpawnShiningStarsSystem(SplashGameContext& game)
        : game_(game), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

    void Initialize() override {
        SplashGameEntity& settings = Settings(game_);
        const auto& literals = settings.splashLiteralsSettings();
        const Ref<SceneObject> star = settings.splashResourcesSettings().starResource;
        if (!star) return;
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            const Ref<Transform> body = Body(letter->transform().value, literals);
            const Ref<Transform> character = U::LetterCharacter(letter->transform().value);
            const Ref<Transform> container =
                character ? character->Find(literals.bonesLiteral + "/" + literals.lowBodyLiteral + "/" +
                                            literals.middleBodyLiteral)
                          : Ref<Transform>();
            // A letter lacking the body mesh or the bone to hang stars on gets none; the others
            // are still served.
            if (!body || !container) continue;
            const auto skins = body->sceneObject->GetComponentsInChildren<SkinnedMeshRenderer>();
            const std::shared_ptr<Mesh> mesh = U::CombineMeshes(std::span(skins));
            if (!mesh || mesh->Vertices().empty()) continue;
            for (int i = 0; i < kStarsPerLetter; ++i) {
                // A random vertex puts the star on the letter's outline, moved by -30 in z.
                // Vertices are drawn independently, so two stars may share one. The value is used
                // as a world position.
                const Vector3 at = U::RandomItem(mesh->Vertices()) + Vector3(0, 0, kStarDepth);
                const Ref<SceneObject> copy = Instantiate(star, at, Quaternion::Identity());
                // Keeps the world position while hanging the star on the middle body bone, so it
                // moves along when the letter is animated.
                copy->transform->SetParent(container, true);
                copy->SetActive(false);
                copy->transform->SetLocalScale(copy->transform->LocalScale() * Random::Range(1.f, kMostStarGrowth));
                SplashGameEntity* entity = game_.CreateEntity();
                // This id ties the star to its letter and is what AddDelaysForSelectedStars looks
                // up.
                entity->AddShiningStar(letter->transform().value->InstanceId());
                entity->AddTransform(copy->transform);
                entity->AddPosition(copy->transform->Position());
            }
        }
    }

private:
    SplashGameContext& game_;
    Group<SplashGameEntity> letters_;
};

// Gives the shine of a newly washed letter its start and end points and the first delay, and
// starts the first star burst.
class SplashSetShinePositionsSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSetShinePositionsSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Cleaned.Added()),
          game_(game),
          cleaned_(game.GetGroup(AllOf(M::LiveLetterCharacter, M::Cleaned))) {}

private:
    bool Filter(SplashGameEntity*) override { return true; }
    void React(const std::vector<SplashGameEntity*>&) override {
        for (SplashGameEntity* letter : cleaned_.GetEntities()) {
            // The loop goes over the whole cleaned group, not just the letters that changed. A
            // letter refused by X::IsCleaned now is therefore looked at again on the next Cleaned
            // event.
            if (!X::IsCleaned(*letter)) continue;
            const Ref<Transform> transform = letter->transform().value;
            SplashGameEntity* shine = game_.GetEntityWithShine(transform->InstanceId());
            // The initial position doubles as a mark that this shine was set up, so later events
            // do not start it again.
            if (!shine || shine->hasInitialPosition()) continue;
            const Vector3 l = transform->Position();
            // For a letter at (100, 200) the start is (-300, 1700). The end lies 80 percent of the
            // way to a point 350 above the letter: x = -300 + 0.8 * 400 = 20 and y = 1700 - 0.8 *
            // 1150 = 780.
            const Vector3 start = l + kShineStart;
            shine->AddInitialPosition(start);
            shine->transform().value->SetPosition(start);
            const Vector3 s = shine->transform().value->Position();
            shine->AddMovePosition(Vector3(s.x + kShineSweep * (l.x - s.x),
                                           s.y + kShineSweep * (l.y + kShineAbove - s.y), s.z + kShineSweep * start.z));
            AddDelaysForSelectedStars(game_, shine->shine().id);
            shine->AddShineDelay(kFirstShine);
        }
    }

    SplashGameContext& game_;
    Group<SplashGameEntity> cleaned_;
};

// Serves both shines and stars, as both carry ShineDelay. The systems that react to its removal
// tell them apart in their filters.
SPLASH_DELAY(SplashWaitForShineDelaySystem, ShineDelay, shineDelay);

// Returns null when no cleaned letter has this instance id; both callers then leave the letter's
// look alone and still handle the shine.
SplashGameEntity* LetterOfShine(Group<SplashGameEntity>& cleaned, int id) {
    for (SplashGameEntity* letter : cleaned.GetEntities()) {
        if (letter->transform().value && letter->transform().value->InstanceId() == id) return letter;
    }
    return nullptr;
}

// Sends a letter's shine on its sweep once the delay is gone and makes the letter shine meanwhile.
// SplashSwitchShiningSystem ends both when the movement stops.
class SplashTriggerShineSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashTriggerShineSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::ShineDelay.Removed()),
          game_(game),
          cleaned_(game.GetGroup(AllOf(M::LiveLetterCharacter, M::Cleaned))) {}

private:
    bool Filter(SplashGameEntity* shine) override {
        // Both positions come from SplashSetShinePositionsSystem, and React reads them without a
        // further test.
        return shine->isEnabled() && shine->hasShine() && shine->hasInitialPosition() && shine->hasMovePosition();
    }
    void React(const std::vector<SplashGameEntity*>& shines) override {
        const auto& literals = Settings(game_).splashLiteralsSettings();
        for (SplashGameEntity* shine : shines) {
            if (SplashGameEntity* letter = LetterOfShine(cleaned_, shine->shine().id))
                X::TurnShining(*letter, true, literals);
            const Ref<Transform> transform = shine->transform().value;
            transform->sceneObject->SetActive(true);
            transform->SetPosition(shine->initialPosition().value);
            const int id = NextWayPoint(game_);
            X::NewTempWayPoint(game_, id, shine->movePosition().value);
            shine->ReplaceCurrentWayPoint(id);
            shine->ReplaceFinalDestination(id);
            shine->ReplaceMoveSpeed(kShineSpeed);
            // Parks the shine after its sweep with kForever, where the final shine gets a short
            // new delay each time.
            shine->ReplaceShineDelay(kForever);
        }
    }

    SplashGameContext& game_;
    Group<SplashGameEntity> cleaned_;
};

// Ends the sweep: hides the shine, returns the letter to its normal look and sets off a second
// burst of stars. The first burst was started when the shine got its positions.
class SplashSwitchShiningSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSwitchShiningSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Moving.Removed()),
          game_(game),
          cleaned_(game.GetGroup(AllOf(M::LiveLetterCharacter, M::Cleaned))) {}

private:
    bool Filter(SplashGameEntity* shine) override { return shine->isEnabled() && shine->hasShine(); }
    void React(const std::vector<SplashGameEntity*>& shines) override {
        const auto& literals = Settings(game_).splashLiteralsSettings();
        for (SplashGameEntity* shine : shines) {
            shine->transform().value->sceneObject->SetActive(false);
            AddDelaysForSelectedStars(game_, shine->shine().id);
            if (SplashGameEntity* letter = LetterOfShine(cleaned_, shine->shine().id))
                X::TurnShining(*letter, false, literals);
        }
    }

    SplashGameContext& game_;
    Group<SplashGameEntity> cleaned_;
};

// Keeps the finale sparkling. Each time the final shine's delay ends it gets a new one of 3.5 to 6
// seconds, and every letter gets a new burst.
class SplashActivateStarsShineSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashActivateStarsShineSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::ShineDelay.Removed()), game_(game), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

private:
    bool Filter(SplashGameEntity* shine) override { return shine->isEnabled() && shine->isFinalShine(); }
    void React(const std::vector<SplashGameEntity*>& shines) override {
        for (SplashGameEntity* shine : shines)
            shine->ReplaceShineDelay(Random::Range(kFewestFinalBurst, kMostFinalBurst));
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            AddDelaysForSelectedStars(game_, letter->transform().value->InstanceId());
        }
    }

    SplashGameContext& game_;
    Group<SplashGameEntity> letters_;
};

// Shows a star and plays its looping animation. The loop does not end by itself; the disappear
// delay of 0.6 seconds leads to SplashTurnStarsOffSystem hiding the star.
class SplashStarsSparkleSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashStarsSparkleSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::ShineDelay.Removed(), M::NeedStarsSparkle.Added()),
          animation_(Settings(game).splashAnimationSettings()) {}

private:
    bool Filter(SplashGameEntity* star) override {
        return star->isEnabled() && star->hasShiningStar() && star->hasTransform();
    }
    void React(const std::vector<SplashGameEntity*>& stars) override {
        for (SplashGameEntity* star : stars) {
            const Ref<SceneObject> object = star->transform().value->sceneObject;
            object->SetActive(true);
            star->ReplaceAnimationTargetSceneObject(object);
            star->ReplaceAnimation(animation_.starAnimationName);
            star->ReplaceAnimationWrapMode(WrapMode::Loop);
            star->ReplaceAnimationSpeed(kStarSpeed);
            star->ReplaceDisappearDelay(kStarLife);
        }
    }

    const SplashAnimationSettings& animation_;
};

// Hides the star but keeps its entity and object, so a later burst can choose it again.
class SplashTurnStarsOffSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashTurnStarsOffSystem(SplashGameContext& game) : ReactiveSystem(game, M::DisappearDelay.Removed()) {}

private:
    bool Filter(SplashGameEntity* star) override {
        return star->isEnabled() && star->hasShiningStar() && star->hasTransform();
    }
    void React(const std::vector<SplashGameEntity*>& stars) override {
        for (SplashGameEntity* star : stars) star->transform().value->sceneObject->SetActive(false);
    }
};

SPLASH_DELAY(SplashWaitForDisappearDelaySystem, DisappearDelay, disappearDelay);

// Voices

class WaitForDubDelaySystem final : public IExecuteSystem {
public:
    explicit WaitForDubDelaySystem(SplashGameContext& game) : delays_(game.GetGroup(M::DubDelay)) {}

    void Execute() override {
        // Works on a copy, because RemoveDubDelay takes the entity out of the group during the
        // loop. Sorting by remaining time puts those due first, which the hold below depends on.
        std::vector<SplashGameEntity*> queue = delays_.GetEntities();
        std::ranges::stable_sort(queue, {}, [](SplashGameEntity* e) { return e->dubDelay().value; });
        for (std::size_t i = 0; i < queue.size(); ++i) {
            SplashGameEntity* entity = queue[i];
            if (entity->dubDelay().value > 0) {
                entity->dubDelay().value -= Time::Delta();
                continue;
            }
            // A washed letter whose animator is still blending on layer 0 is not voiced yet, so
            // that the sound does not run ahead of the animation.
            if (entity->isCleaned() && entity->hasAnimator() && entity->animator().value &&
                entity->animator().value->IsInTransition(0)) {
                // Pushes back this entry and those after it by the same 0.45 seconds, so the
                // voices keep their order and spacing. Delays of 0 and 1.1 become 0.45 and 1.55;
                // the later one still counts down in this same pass.
                for (std::size_t j = i; j < queue.size(); ++j) queue[j]->dubDelay().value += kDubHold;
                continue;
            }
            entity->RemoveDubDelay();
        }
    }

private:
    Group<SplashGameEntity> delays_;
};

// Plays the voice of an entity whose dub or joy delay was removed, according to its voice type.
// Entities without a voice type are ignored, so a delay can also be used silently.
class VoiceAfterDelaySystem final : public ReactiveSystem<SplashGameEntity> {
public:
    VoiceAfterDelaySystem(SplashGameContext& game, std::shared_ptr<ISceneParameters> sceneParameters)
        : ReactiveSystem(game, M::DubDelay.Removed(), M::JoyDelay.Removed()),
          game_(game),
          sceneParameters_(std::move(sceneParameters)) {}

private:
    bool Filter(SplashGameEntity* entity) override { return entity->isEnabled() && entity->hasVoiceType(); }

    void React(const std::vector<SplashGameEntity*>& entities) override {
        SplashGameEntity& settings = Settings(game_);
        const std::string word = settings.hasSplashWord() ? settings.splashWord().value : "";
        for (SplashGameEntity* entity : entities) {
            switch (entity->voiceType().value) {
                case Vantorin::VoiceType::Letter:
                    // The breaks leave just the switch, so a muted letter does not stop the
                    // entities after it. Letters of a couple stay silent here too when the word
                    // voices its couple together.
                    if (entity->isSplashNeedMuteLetter()) break;
                    if (entity->hasCoupleFor() && PhonicsVoiceSystemVantorin::CoupleVoicesTogether(word)) break;
                    if (entity->hasSplashLetterPositionInWord()) {
                        PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice(word,
                                                                           entity->splashLetterPositionInWord().value);
                    }
                    break;
                case Vantorin::VoiceType::Phonics:
                    if (entity->isLeftCoupleItem()) Sounds::VoicePhonics();
                    break;
                case Vantorin::VoiceType::Word: Finish(entity, word); break;
                default: throw RangeError("Specified argument was out of the range of valid values.");
            }
        }
    }

    // Speaks the word and schedules the end of the game. Two seconds per character are allowed, so
    // a word of three characters ends six seconds later and an empty one after a delay of zero.
    void Finish(SplashGameEntity* entity, const std::string& word) {
        Sounds::VoicePhonicsWord();
        if (const Ref<SceneObject> camera = SceneObject::Find("DIRTY_CAMERA")) camera->SetActive(false);
        const std::shared_ptr<ISceneParameters> parameters = sceneParameters_;
        const float seconds = kSecondsPerCharacter * static_cast<float>(Engine::Text::Characters(word).size());
        // The callback holds the scene parameters by shared pointer and not this system, so it
        // does not depend on the system's lifetime. The tween is kept on the entity that brought
        // the word.
        entity->ReplaceWaitTween(Tweens::DelayedCall(seconds, [parameters] {
            const auto game = QuorvaneSceneUtilities::AsMinigameParameters(parameters);
            if (game && game->Executor) game->Executor->FinishGame(0);
        }));
    }

    SplashGameContext& game_;
    std::shared_ptr<ISceneParameters> sceneParameters_;
};

}  // namespace

// Scales the camera so the letters and margin fill its width. With size 500, width 2000, height
// 1000 and three letters 300 wide, 240 + 900 = 1140 units are needed, giving size 285 and height
// 570. Size and width must not be zero, as both are divisors.
FinalZoom FinalZoomFor(float size, float width, float height, int letters, const SplashLevelSettings& settings) {
    const float margin = letters == kThreeLetters ? kThreeLettersMargin : 2 * settings.edgeOffsetX;
    const float newSize = size * (margin + settings.letterWidthInGameCoordinates * static_cast<float>(letters)) / width;
    const float newHeight = height * newSize / size;
    // Normally the lower edge rests on the recommended bottom, so the centre is half a height
    // above it. If that would lift the upper edge past the allowed top, the smaller value wins and
    // the camera hangs from the top instead.
    const float y = std::min(settings.maximumAllowableCameraTopEdge - newHeight / 2,
                             settings.recommendedCameraBottomEdge + newHeight / 2);
    return {newSize, y};
}

// The countdown is added before the system that turns its end into a flag, and that one before the
// two that act on the flag, so the steps can follow on in one pass.
SplashEndGameFeature::SplashEndGameFeature(SplashGameContext& game) {
    Add<SplashWaitForNeedFinalActionsSystem>(game);
    Add<SplashAddNeedFinalActionsSystem>(game);
    Add<SplashFinalZoomCameraSystem>(game);
    Add<SplashLaunchFinalShineSystem>(game);
    Add<SplashSetDubSystem>(game);
}

// The shine countdown precedes the systems that react to its end. The disappear countdown comes
// after SplashTurnStarsOffSystem, so that system is not waiting on it within the same pass.
SplashShineFeature::SplashShineFeature(SplashGameContext& game) {
    Add<SplashSpawnShiningStarsSystem>(game);
    Add<SplashSetShinePositionsSystem>(game);
    Add<SplashWaitForShineDelaySystem>(game);
    Add<SplashTriggerShineSystem>(game);
    Add<SplashSwitchShiningSystem>(game);
    Add<SplashActivateStarsShineSystem>(game);
    Add<SplashStarsSparkleSystem>(game);
    Add<SplashTurnStarsOffSystem>(game);
    Add<SplashWaitForDisappearDelaySystem>(game);
}

// The scene parameters are passed through to VoiceAfterDelaySystem, which needs them to report the
// end of the game.
DubFeature::DubFeature(SplashGameContext& game, std::shared_ptr<ISceneParameters> sceneParameters) {
    Add<Vantorin::BasicDubFeature<SplashGameContext, WaitForDubDelaySystem, VoiceAfterDelaySystem>>(game,
                                                                                                    sceneParameters);
}

}  // namespace Zelk::Quorvane::Games::Splash
