// Washing: while water touches a letter, or while it holds the shower, its foams play their washing clip one after
// another; without water the clip slows to a stop and waits. A letter whose last foam has gone is clean.

#include <vector>

#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "engine/animation/clip_player.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "games/bathroom/features/common.h"
#include "games/bathroom/features/tree.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

// Washing is driven by two request flags, one to play a letter's foam and one to stop it, raised
// when water reaches or leaves the letter. A play request either brings the current foam back to
// speed or takes the next one from the letter's lists, the upper foams before the lower; when both
// lists are gone, the letter is clean and is handed to the barrels. The washing timer marks a foam
// still in progress, and its removal is what lets the next request move on. Losing the water
// lowers the clip's speed step by step until it stands still.
constexpr float kFoamSpeed = 1.2f;
// Compared with the time of the clip's state; a foam that has reached it counts as washed off.
constexpr float kFoamDone = 0.85f;
// The slowdown takes away a share of the speed each step and so would not reach zero by itself; at
// or below this value the speed is set to 0.
constexpr float kFrozen = 0.1f;
constexpr float kSlowing = 4;
constexpr float kPairJumpAfter = 1.5f;
constexpr const char* kFoamClip = "FOAM_ONE_BUBBLE";

// Gives an empty reference if the letter has no foam yet or its object is gone, so callers must
// test the result.
Ref<ClipPlayer> FoamPlayer(const E* letter) {
    if (!letter->hasAnimationTargetSceneObject() || !letter->animationTargetSceneObject().value) return {};
    return letter->animationTargetSceneObject().value->GetComponent<ClipPlayer>();
}

/// Sets the speed of every clip that plays on the letter's current foam.
void AnimationSpeedChange(const E* letter, float speed) {
    const Ref<ClipPlayer> player = FoamPlayer(letter);
    if (!player) return;
    for (const Ref<ClipState>& state : player->States()) {
        // Only the speed changes and the clip is not stopped, so a foam slowed to 0 can go on from
        // where it was once the speed is restored.
        if (player->IsPlaying(state->name)) state->speed = speed;
    }
}

bool AnyPlaying(const E* letter) {
    const Ref<ClipPlayer> player = FoamPlayer(letter);
    return player && player->IsPlaying();
}

/// Water on a letter asks for its foam to wash; the first letter of a step only.
class WhenLetterEnterCleaningColliderSystem final : public ReactiveSystem<E> {
public:
    explicit WhenLetterEnterCleaningColliderSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::LetterInCleaningCollider.Added()) {}

private:
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter(); }
    void React(const std::vector<E*>& letters) override { letters.front()->isNeedPLayFoamAnim(true); }
};

// Water leaving a letter asks for its foam to stop, again for the first letter of a step only.
// Whether anything really slows is decided by the system that answers the request.
class WhenLetterLeaveCleaningColliderSystem final : public ReactiveSystem<E> {
public:
    explicit WhenLetterLeaveCleaningColliderSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::LetterInCleaningCollider.Removed()) {}

private:
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter(); }
    void React(const std::vector<E*>& letters) override { letters.front()->isNeedStopFoamAnim(true); }
};

// Answers each play request by resuming the current foam, starting the next one or declaring the
// letter clean. With two upper foams and one lower, and each foam washed to its end, the first
// three new starts play them in turn and the fourth finds none and ends the washing.
class BathroomPlayFoamAnimSystem final : public ReactiveSystem<E> {
public:
    BathroomPlayFoamAnimSystem(BathroomGameContext& game, GameTweens& tweens)
        : ReactiveSystem(game, M::NeedPLayFoamAnim.Added()),
          game_(game),
          lettersInBase_(game.GetGroup(M::LetterFromBaseWord)),
          tweens_(tweens) {}

private:
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter() && !letter->isCleaned(); }

    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            // Lowered first, so that raising it again later counts as a new addition and wakes
            // this system once more.
            letter->isNeedPLayFoamAnim(false);
            // With the timer still there the current foam is not finished, so water coming back
            // resumes it and takes nothing from the lists.
            if (letter->hasFoamWashingTimer() && letter->hasAnimationTargetSceneObject()) {
                PlayOldAnimation(letter);
                continue;
            }
            if (letter->hasAnimationTargetSceneObject()) PlayOldAnimation(letter);
            PlayNewAnimation(letter);
        }
    }

    static void PlayOldAnimation(E* letter) {
        if (!AnyPlaying(letter)) return;
        AnimationSpeedChange(letter, kFoamSpeed);
        // Without this the slowdown would go on pulling the restored speed down again.
        if (letter->hasFoamSpeedGrowDown()) letter->RemoveFoamSpeedGrowDown();
    }

    void PlayNewAnimation(E* letter) {
        if (letter->hasUpFoamsList()) {
            letter->ReplaceFoamWashingTimer(true, 0);
            PlayUpFoam(letter);
        } else if (letter->hasDownFoamsList()) {
            letter->ReplaceFoamWashingTimer(true, 0);
            PlayDownFoam(letter);
        } else {
            FoamNotFound(letter);
        }
    }

    void PlayUpFoam(E* letter) {
        PlayFoam(letter, letter->upFoamsList().value, 0);
        // An emptied list is removed, so having a list means having at least one foam in it.
        // PlayFoam relies on this when it takes the front element without a check, and
        // PlayNewAnimation when it chooses between the lists.
        if (letter->upFoamsList().value.empty()) letter->RemoveUpFoamsList();
    }

    void PlayDownFoam(E* letter) {
        PlayFoam(letter, letter->downFoamsList().value, 1);
        if (letter->downFoamsList().value.empty()) letter->RemoveDownFoamsList();
    }

    // The list is the letter's own, passed by reference, so taking a foam out here shortens it for
    // the next call. The reference to the foam is copied before the erase, which would otherwise
    // move another element into its place.
    void PlayFoam(E* letter, std::vector<Ref<Transform>>& foams, float blend) {
        const Ref<Transform> foam = foams.front();
        foams.erase(foams.begin());
        if (foam && foam->ChildCount() > 0) letter->ReplaceAnimationTargetSceneObject(foam->GetChild(0)->sceneObject);
        game_.ReplaceNeededBlend(blend);
        letter->ReplaceAnimationSpeed(kFoamSpeed);
        letter->ReplaceAnimation(std::string(kFoamClip));
    }

    void FoamNotFound(E* letter) {
        letter->isHandHelperElementActive(false);
        // Set before the pair is counted below, because the letter has to be included in that
        // count.
        letter->isCleaned(true);
        E& settings = Settings(game_);
        if (!letter->isLetterFromBaseWord()) {
            SendToBarrel(letter);
            settings.cleanedLettersCount().value += 1;
            letter->ReplaceStarsPlayDelay(0);
            if (letter->hasMoveDelay()) letter->RemoveMoveDelay();
            return;
        }
        letter->ReplaceStarsPlayDelay(0);
        const std::string& word = settings.bathroomWord().value;
        // A word whose letters are voiced together gets no separate voice for each letter here.
        if (!PhonicsVoiceSystemVantorin::CoupleVoicesTogether(word)) {
            PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice(word, letter->bathroomLetterPositionInWord().value);
        }
        if (const Ref<BoxCollider> box = letter->transform().value->sceneObject->GetComponent<BoxCollider>()) {
            Destroy(box);
        }
        const auto pair = lettersInBase_.GetEntities();
        // For a pair of two, the first clean letter gives 1 against 2 and returns; the second
        // gives 2, and only then is the total raised by 2 in one go.
        const auto clean = std::ranges::count_if(pair, [](E* l) { return l->isCleaned(); });
        // The pair goes once all its letters are clean, however many it has.
        if (clean != static_cast<long>(pair.size())) return;
        if (E* baseWord = game_.baseWordEntity()) baseWord->isCleaned(true);
        settings.cleanedLettersCount().value += static_cast<int>(pair.size());
        if (letter->hasMoveDelay()) letter->RemoveMoveDelay();
        // The letter may be gone when the delayed call comes, so it is held as a reference and
        // tested again there. The context is captured by reference and must outlive the call.
        const Ref<BathroomGameEntity> last = letter;
        BathroomGameContext& game = game_;
        tweens_.Keep(Tweens::DelayedCall(kPairJumpAfter, [last, &game] {
            if (!last) return;
            last->isLetterFromBaseWordJumpOnBarrel(true);
            // Only the letter washed last is handed over, on behalf of the whole pair.
            SendToBarrel(last.Get(), game);
            Sounds::VoicePhonics();
        }));
    }

    void SendToBarrel(E* letter) { SendToBarrel(letter, game_); }

public:
    /// Hands a clean letter to the barrels; one that comes while another is on its way waits its turn.
    static void SendToBarrel(E* letter, BathroomGameContext& game) {
        if (game.isCleanedLetter()) {
            letter->isLetterNeedGoToBarrel(true);
        } else {
            letter->isCleanedLetter(true);
        }
    }

private:
    BathroomGameContext& game_;
    Group<E> lettersInBase_;
    GameTweens& tweens_;
};

/// A foam whose clip has played long enough makes way for the next, while the letter is still washed.
class BathroomPlayNextFoamSystem final : public IExecuteSystem {
public:
    explicit BathroomPlayNextFoamSystem(BathroomGameContext& game) : foams_(game.GetGroup(M::FoamWashingTimer)) {}

    void Execute() override {
        for (E* letter : foams_.GetEntities()) {
            const Ref<ClipPlayer> player = FoamPlayer(letter);
            if (!player) continue;
            for (const Ref<ClipState>& state : player->States()) {
                // The timer is tested for each state because the first finished one removes it; a
                // second finished state of the same player then cannot ask for another foam.
                if (state->time < kFoamDone || !letter->hasFoamWashingTimer()) continue;
                letter->RemoveFoamWashingTimer();
                // Out of the water a letter with lower foams left stops here, and its next foam
                // waits for new water. One without them goes on regardless, so after the last foam
                // the request finds both lists gone and the letter becomes clean even if the water
                // has left.
                if (letter->isHoseOwner() || letter->isLetterInCleaningCollider() || !letter->hasDownFoamsList()) {
                    letter->isNeedPLayFoamAnim(true);
                }
            }
        }
    }

private:
    Group<E> foams_;
};

/// The water has left a letter: its foam's clip slows to a stop, unless the letter holds the shower.
class BathroomStopFoamAnimSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomStopFoamAnimSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::NeedStopFoamAnim.Added()) {}

private:
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter() && !letter->isCleaned(); }

    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            letter->isNeedStopFoamAnim(false);
            letter->isNeedPLayFoamAnim(false);
            // Each letter is looked at on its own: one that has nothing to slow leaves the others to theirs.
            if (!letter->hasFoamWashingTimer() || !letter->hasAnimationTargetSceneObject() || letter->isHoseOwner()) {
                continue;
            }
            // The value serves as the clip's speed, so the slowdown starts from 1 and not from the
            // full washing speed of 1.2.
            if (AnyPlaying(letter)) letter->ReplaceFoamSpeedGrowDown(1);
        }
    }
};

// Lowers the speed of a foam without water a little each step, then freezes it and drops the
// component, which takes the letter out of this group.
class BathroomFoamAnimationSlowdownSystem final : public IExecuteSystem {
public:
    explicit BathroomFoamAnimationSlowdownSystem(BathroomGameContext& game)
        : lettersEntities_(game.GetGroup(M::FoamSpeedGrowDown)) {}

    void Execute() override {
        for (E* letter : lettersEntities_.GetEntities()) {
            if (!letter->hasAnimationTargetSceneObject()) continue;
            // A reference into the component, so writing to it keeps the speed for the next step;
            // it must not be used once the component is removed.
            float& value = letter->foamSpeedGrowDown().value;
            if (value <= kFrozen) {
                AnimationSpeedChange(letter, 0);
                letter->RemoveFoamSpeedGrowDown();
                continue;
            }
            // At a step of 0.02 seconds the share is 0.08, so 1 becomes 0.92 and then about 0.846.
            // It falls below 0.1 after 28 such steps, a little over half a second, and the step
            // after that freezes the clip.
            value = Math::Lerp(value, 0, kSlowing * Time::Delta());
            AnimationSpeedChange(letter, value);
        }
    }

private:
    Group<E> lettersEntities_;
};

/// The washing jet's collider comes on once its delay has run out, while the finger is still down.
class BathroomSetActiveShowerColliderSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomSetActiveShowerColliderSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::Delay.Removed()), game_(game) {}

private:
    bool Filter(E* jet) override { return jet->isNeedOnShowerCollider() && jet->hasJetEndObjectTransform(); }

    void React(const std::vector<E*>& jets) override {
        E* jet = jets.front();
        // Lowered before the checks, so a request that comes too late is used up and not kept for
        // a later touch.
        jet->isNeedOnShowerCollider(false);
        if (!game_.isMouseTouch() || game_.isHoseOwner()) return;
        const Ref<Transform> end = jet->jetEndObjectTransform().value;
        // The collider sits on the second child, index 1, so at least two children are needed.
        if (end && end->ChildCount() > 1) {
            if (const Ref<BoxCollider> box = end->GetChild(1)->sceneObject->GetComponent<BoxCollider>()) {
                box->SetEnabled(true);
            }
        }
    }

    BathroomGameContext& game_;
};

}  // namespace

// Lets code outside this file hand over a clean letter under the same rule of one at a time.
void SendCleanLetterToBarrel(E* letter, BathroomGameContext& game) {
    BathroomPlayFoamAnimSystem::SendToBarrel(letter, game);
}

void AddWashing(Feature& tree, TreeServices& services) {
    BathroomGameContext& game = services.game;
    tree.Add<WhenLetterEnterCleaningColliderSystem>(game);
    tree.Add<WhenLetterLeaveCleaningColliderSystem>(game);
    tree.Add<BathroomPlayFoamAnimSystem>(game, services.tweens);
    // Stands after the system that plays foams, so a request raised here for the next foam is
    // answered on the following pass.
    tree.Add<BathroomPlayNextFoamSystem>(game);
    tree.Add<BathroomStopFoamAnimSystem>(game);
    tree.Add<BathroomFoamAnimationSlowdownSystem>(game);
    tree.Add(MakePlayFoamOnTimeLineLetterSystem(services));
    tree.Add<BathroomSetActiveShowerColliderSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::Bathroom
