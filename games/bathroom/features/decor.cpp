// What stands around the washing: the pair's held hands, the sponge's foam, the bubbles that rise, the puddles under
// the jets, and the shines of clean letters.

#include <algorithm>
#include <vector>

#include "app/core/extensions/scene_extensions.h"
#include "app/core/letters/live_letter_ik_manager.h"
#include "engine/animation/clip_player.h"
#include "engine/tween/tweens.h"
#include "games/bathroom/features/common.h"
#include "games/bathroom/features/tree.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

constexpr float kHandsBelow = 10;
constexpr float kHandsBelowWashing = 25;
constexpr float kHandsFollow = 20;
constexpr float kSpongeFoamEvery = 0.15f;
constexpr int kSpongeFoams = 15;
constexpr float kSpongeFoamSpeed = 2;
constexpr int kBubbleEvery = 15;

BATHROOM_COUNTDOWN(BathroomWaitForShineDelaySystem, ShineDelay, shineDelay);
BATHROOM_COUNTDOWN(BathroomWaitForStarsPlayDelaySystem, StarsPlayDelay, starsPlayDelay);
BATHROOM_COUNTDOWN(BathroomWaitForDisappearDelaySystem, DisappearDelay, disappearDelay);

// The pair

/// The family's two letters hold hands: their inner hands reach for one point, which follows the hands.
class BathroomBaseWordInitializeSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit BathroomBaseWordInitializeSystem(BathroomGameContext& game) : game_(game) {}

    void Initialize() override {
        const auto pair = game_.GetGroup(M::LetterFromBaseWord).GetEntities();
        // A pair needs two letters to hold hands.
        if (pair.size() < 2) return;
        const Ref<SceneObject> point = SceneObject::Create("HandsTarget");
        target_ = game_.CreateEntity();
        target_->AddTransform(point->transform);
        target_->AddPosition({});
        first_ = pair[0];
        second_ = pair[1];
        LiveLetterIKManager::BindLetters(TransformOf(pair[0])->sceneObject, TransformOf(pair[1])->sceneObject, point);
        leftHand_ = TransformOf(pair[0])->FindDeep("ARM_LEFT_H");
        rightHand_ = TransformOf(pair[1])->FindDeep("ARM_RIGHT_H");
    }

    void Execute() override {
        if (!target_ || !leftHand_ || !rightHand_) return;
        const Ref<Transform> point = TransformOf(target_);
        if (!point) return;
        const bool washing = (first_ && first_->isHoseOwner()) || (second_ && second_->isHoseOwner());
        const Vector3 middle = (leftHand_->Position() + rightHand_->Position()) * 0.5f -
                               Vector3(0, washing ? kHandsBelowWashing : kHandsBelow, 0);
        point->SetPosition(Vector3::Lerp(point->Position(), middle, std::min(1.f, kHandsFollow * Time::Delta())));
    }

private:
    BathroomGameContext& game_;
    E* target_ = nullptr;
    Ref<BathroomGameEntity> first_, second_;
    Ref<Transform> leftHand_, rightHand_;
};

// The sponge

class SpongeSpawnDelaySystem final : public IExecuteSystem {
public:
    explicit SpongeSpawnDelaySystem(BathroomGameContext& game) : delays_(game.GetGroup(M::SpongeFoamDelay)) {}

    void Execute() override {
        for (E* jet : delays_.GetEntities()) {
            float& left = jet->spongeFoamDelay().value;
            if (left < 0) {
                jet->RemoveSpongeFoamDelay();
            } else {
                left -= Time::Delta();
            }
        }
    }

private:
    Group<E> delays_;
};

class SpongeAnimationDelaySystem final : public IExecuteSystem {
public:
    explicit SpongeAnimationDelaySystem(BathroomGameContext& game) : delays_(game.GetGroup(M::SpongeAnimationDelay)) {}

    void Execute() override {
        for (E* foam : delays_.GetEntities()) {
            float& left = foam->spongeAnimationDelay().value;
            if (left < 0) {
                foam->RemoveSpongeAnimationDelay();
                foam->isSpongeFoamCanPlay(true);
            } else {
                left -= Time::Delta();
            }
        }
    }

private:
    Group<E> delays_;
};

/// While a jet ends in the sponge, foam swells up there, a piece at a time, fifteen at most, the oldest reused; every
/// fifteenth sends a bubble up.
class SpongeFoamSpawnSystem final : public ReactiveSystem<E> {
public:
    SpongeFoamSpawnSystem(BathroomGameContext& game, Ref<SceneObject> spawnFoam)
        : ReactiveSystem(game, M::SpongeFoamDelay.Removed()), game_(game), template_(std::move(spawnFoam)) {}

private:
    bool Filter(E* jet) override { return jet->isEndInSpongeCollider() && jet->hasJetEndObjectTransform(); }

    void React(const std::vector<E*>& jets) override {
        if (!game_.isMouseTouch() || !template_) return;
        for (E* jet : jets) {
            const Vector3 end = jet->jetEndObjectTransform().value->Position();
            Spawn(end + Vector3(U::RandomFloat(-40, 40), U::RandomFloat(-10, 30), -5));
            if (spawned_ == kBubbleEvery - 1) {
                spawned_ = 0;
                jet->ReplaceNeedSpawnSceneBubble(end +
                                                 Vector3(U::RandomFloat(5, 30), U::RandomFloat(5, 30) + 100, -10));
            } else {
                ++spawned_;
            }
            jet->ReplaceSpongeFoamDelay(kSpongeFoamEvery);
        }
    }

    void Spawn(Vector3 at) {
        Ref<SceneObject> foam;
        if (static_cast<int>(foams_.size()) < kSpongeFoams) {
            foam = SceneObjectExtensions::Instantiate(template_);
            foams_.push_back(foam);
        } else {
            foam = foams_[next_];
            next_ = (next_ + 1) % kSpongeFoams;
        }
        if (!foam) return;
        foam->SetActive(true);
        foam->transform->SetPosition(at);
        foam->transform->SetLocalScale(Vector3::One() * U::RandomFloat(0.4f, 0.8f));
        if (const Ref<ClipPlayer> player = foam->GetComponentInChildren<ClipPlayer>()) {
            player->Stop();
            player->Play();
            for (const Ref<ClipState>& state : player->States()) state->speed = kSpongeFoamSpeed;
        }
    }

    BathroomGameContext& game_;
    Ref<SceneObject> template_;
    std::vector<Ref<SceneObject>> foams_;
    int next_ = 0;
    int spawned_ = 0;
};

// The shines

/// The beam that rests over the row at the end.
class BathroomCreateShinesSystem final : public IInitializeSystem {
public:
    explicit BathroomCreateShinesSystem(BathroomGameContext& game) : game_(game) {}

    void Initialize() override {
        const Ref<SceneObject> prefab = Level(game_).shinePrefab;
        if (!prefab) return;
        const Ref<SceneObject> beam = SceneObjectExtensions::Instantiate(prefab);
        beam->name = "FINAL_SHINE";
        beam->transform->SetPosition({-900, 1300, -30});
        E* shine = game_.CreateEntity();
        shine->isFinalShine(true);
        shine->AddTransform(beam->transform);
        shine->AddPosition(beam->transform->Position());
    }

private:
    BathroomGameContext& game_;
};

}  // namespace

std::unique_ptr<ISystem> MakeCreateShinesSystem(TreeServices& services) {
    return std::make_unique<BathroomCreateShinesSystem>(services.game);
}

void AddSponge(Feature& tree, TreeServices& services) {
    tree.Add<SpongeSpawnDelaySystem>(services.game);
    tree.Add<SpongeFoamSpawnSystem>(services.game, services.spawnFoam);
    tree.Add<SpongeAnimationDelaySystem>(services.game);
}

void AddBubbles(Feature&, TreeServices&) {}

void AddShines(Feature& tree, TreeServices& services) {
    tree.Add<BathroomWaitForShineDelaySystem>(services.game);
    tree.Add<BathroomWaitForStarsPlayDelaySystem>(services.game);
    tree.Add<BathroomWaitForDisappearDelaySystem>(services.game);
}

void AddBaseWord(Feature& tree, TreeServices& services) { tree.Add<BathroomBaseWordInitializeSystem>(services.game); }

void AddPuddles(Feature&, TreeServices&) {}

}  // namespace Zelk::Quorvane::Games::Bathroom
