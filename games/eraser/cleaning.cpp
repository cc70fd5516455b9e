// A cleaned letter speaks and poses; the last one starts the wait before the final, in which the letters jump and
// speak, the word is said, they dress, dance, and the game is won.

#include <string>
#include <vector>

#include "app/core/navigation/minigame_executor.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "app/world/components/eraser.h"
#include "app/world/components/hint_hand.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "games/eraser/systems.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Eraser {
namespace {

using M = EraserGameMatcher;
using Zelk::Utils::Utils::RandomFloat;
using Zelk::Utils::Utils::RandomInt;

// Animator layer indices whose weights are blended when a letter changes pose.
constexpr int kLegsLayer = 8;
constexpr int kMoveLayer = 9;
constexpr float kBlendSeconds = 0.5f;
// Offsets for the snow burst: the height is multiplied by the letters' scale, the step towards the
// front is not.
constexpr float kParticleAbove = 225;
constexpr float kParticleFront = 20;
constexpr float kFamilyVoiceDelay = 0.2f;

EraserGameEntity& Settings(EraserGameContext& game) { return *game.settingsEntity(); }

// A letter without an animator is passed over silently, so callers need not check for one.
void SetBool(EraserGameEntity& letter, const std::string& name, bool value) {
    if (letter.hasAnimator() && letter.animator().value) letter.animator().value->SetBool(name, value);
}

/// The letter throws up its arms in joy.
void Jump(EraserGameEntity& letter, const Vantorin::Components::EraserAnimationSettings& names) {
    SetBool(letter, names.letterJumpName, true);
    // The legs layer fades to zero over half a second. Jump itself does not bring it back, unlike
    // SnowAngel, which restores it after its pose.
    letter.ReplaceNeedSetAnimatorLayerWeightLegs(kLegsLayer, 0.f, kBlendSeconds);
}

// Handles each newly cleaned letter: updates the counts, ends its cleaning animation, then gives
// it a voice and a pose. Letters of the base word also count towards that word, whose completion
// is announced separately. The letter that completes the total starts the countdown to the finale
// by putting a delay on the settings entity, which the wait system further down consumes.
class EraserLetterClearedSystem final : public ReactiveSystem<EraserGameEntity> {
public:
    EraserLetterClearedSystem(EraserGameContext& game, Ref<SceneObject> snowParticle)
        : ReactiveSystem(game, M::Cleaned.Added()), game_(game), snowParticle_(std::move(snowParticle)) {}

    void React(const std::vector<EraserGameEntity*>& letters) override {
        for (EraserGameEntity* letter : letters) Cleaned(*letter);
    }

private:
    void Cleaned(EraserGameEntity& letter) {
        EraserGameEntity& settings = Settings(game_);
        // The increment writes through to the settings entity, so letters cleaned in the same
        // batch are counted one by one and only one of them sees the count equal the total.
        const int cleaned = ++settings.cleanedLettersCount().value;
        const int all = settings.lettersCount().value;
        letter.isHandHelperElementActive(false);
        letter.ReplaceNeedSetAnimatorLayerWeightMove(kMoveLayer, 0.f, kBlendSeconds);
        SetBool(letter, settings.eraserAnimationSettings().letterCleaningName, false);
        // A random pause of between 3 and 6 seconds keeps the cleaned letters from all sharing one
        // delay.
        letter.AddEraserRandomAnimationDelay(RandomFloat(3, 6));
        Burst(letter);
        const std::string word = settings.eraserWord().value;
        const int position = letter.eraserLetterPositionInWord().value;
        if (letter.isLetterFromEraserBaseWord()) {
            EraserGameEntity* baseWord = game_.eraserBaseWordEntity();
            // The base word keeps its own count beside the total. Without a base word entity the
            // count stays zero and the completion step below is skipped.
            const int familyCleaned = baseWord ? ++baseWord->cleanedLettersFromBaseWordCount().value : 0;
            if (cleaned == all) {
                // The very last letter skips the snow angel and gets its legs layer back at full
                // weight.
                letter.ReplaceNeedSetAnimatorLayerWeightLegs(kLegsLayer, 1.f, kBlendSeconds);
            } else {
                SnowAngel(letter);
            }
            // The single letter is voiced only when the voice system does not couple the voices of
            // this word.
            if (!PhonicsVoiceSystemVantorin::CoupleVoicesTogether(word)) {
                PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice(word, position);
            }
            // The base word is complete when its own count reaches the number of its letters: with
            // three letters, the third one cleaned gets here.
            if (baseWord && static_cast<int>(baseWord->eraserBaseWord().letters.size()) == familyCleaned) {
                // The call runs a second later, so it keeps a reference and checks that the entity
                // is still enabled before setting the flag.
                const Ref<EraserGameEntity> held = baseWord;
                Tweens::DelayedCall(
                    beforeBaseWordBecomeCleanedDelay_,
                    [held] {
                        if (held && held->isEnabled()) held->isAllLettersFromBaseWordCleaned(true);
                    },
                    true);
                if (cleaned == all) {
                    // When the base word is finished last, the wait grows from 2 to 2 + 1 + 1 = 4
                    // seconds. Its flag is set after the first of these, which leaves about three
                    // seconds for its voice and waving before the finale.
                    beforeAllCleanedDelay_ += beforeBaseWordBecomeCleanedDelay_ + 1;
                    settings.AddBeforeAllLettersBecomeCleanedDelay(beforeAllCleanedDelay_);
                }
            }
        } else {
            // A muted letter still counts and poses, but is not voiced.
            if (!letter.isEraserNeedMuteLetter()) PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice(word, position);
            // An ordinary last letter makes the wait 2 + 0.7 = 2.7 seconds. The sum is kept in the
            // field, which works because the total is reached once per game.
            if (cleaned == all) beforeAllCleanedDelay_ += beforeLetterBecomeCleanedDelay_;
            SnowAngel(letter);
            if (cleaned == all) settings.AddBeforeAllLettersBecomeCleanedDelay(beforeAllCleanedDelay_);
        }
    }

    /// A burst of snow where the letter's snow was.
    void Burst(EraserGameEntity& letter) {
        if (!snowParticle_) return;
        const EraserGameEntity& settings = Settings(game_);
        // Looked up by name on the first burst and kept for later ones. If none is found, the
        // burst is created without a parent.
        if (!lettersContainer_)
            lettersContainer_ = SceneObject::Find(settings.eraserLevelSettings().lettersContainerName);
        const Ref<Transform> body = letter.transform().value;
        const float k = settings.lettersContainerScaleIndex().value;
        const Ref<SceneObject> burst =
            Instantiate(snowParticle_, lettersContainer_ ? lettersContainer_->transform : Ref<Transform>());
        // The particle's own scale is multiplied, not replaced, so its proportions survive.
        burst->transform->SetLocalScale(burst->transform->LocalScale() * k);
        const Ref<BoxCollider> box = body->sceneObject->GetComponent<BoxCollider>();
        const float c = box ? box->center.x : 0;
        const Vector3 at = body->Position();
        // With a scale index of 0.8 and a collider centre at x = 50, the burst lies 20 to the
        // side, 180 above and 20 in front of the letter. A letter without a box gets no sideways
        // shift.
        burst->transform->SetPosition({at.x + c * 0.5f * k, at.y + k * kParticleAbove, at.z - kParticleFront});
    }

    // Holds the cleaned pose for two seconds with the legs layer faded out, then clears the pose
    // and fades the legs back in.
    void SnowAngel(EraserGameEntity& letter) {
        const std::string pose = Settings(game_).eraserAnimationSettings().letterIsCleanedName;
        SetBool(letter, pose, true);
        letter.ReplaceNeedSetAnimatorLayerWeightLegs(kLegsLayer, 0.f, kBlendSeconds);
        // The pose name is copied and the letter held by reference, since the call outlives this
        // method; a letter disabled in the meantime is left alone.
        const Ref<EraserGameEntity> held = &letter;
        Tweens::DelayedCall(
            animationDuration_,
            [held, pose] {
                if (!held || !held->isEnabled()) return;
                SetBool(*held, pose, false);
                held->ReplaceNeedSetAnimatorLayerWeightLegs(kLegsLayer, 1.f, kBlendSeconds);
            },
            true);
    }

    EraserGameContext& game_;
    Ref<SceneObject> snowParticle_;
    Ref<SceneObject> lettersContainer_;
    // How long the snow angel pose is held, in seconds.
    float animationDuration_ = 2;
    // Base length of the wait before the finale; the last letter adds one of the extra delays to
    // it.
    float beforeAllCleanedDelay_ = 2;
    float beforeBaseWordBecomeCleanedDelay_ = 1;
    float beforeLetterBecomeCleanedDelay_ = 0.7f;
};

// Answers the flag set once the base word's letters are all clean: its sound is voiced shortly
// after, and the letters at both ends wave.
class EraserBaseWordClearedSystem final : public ReactiveSystem<EraserGameEntity> {
public:
    explicit EraserBaseWordClearedSystem(EraserGameContext& game)
        : ReactiveSystem(game, M::AllLettersFromBaseWordCleaned.Added()) {}

    void React(const std::vector<EraserGameEntity*>& words) override {
        for (EraserGameEntity* word : words) {
            // Scheduled before the check for an empty list, so the voice is played even when there
            // are no letters to wave.
            Tweens::DelayedCall(kFamilyVoiceDelay, [] { Sounds::VoicePhonics(); }, true);
            const auto& letters = word->eraserBaseWord().letters;
            if (letters.empty()) continue;
            // The first letter waves with the left hand and the last with the right, so the outer
            // hands differ. A word of one letter gets both flags.
            if (letters.front()) SetBool(*letters.front(), "WAVE_HAND_LEFT", true);
            if (letters.back()) SetBool(*letters.back(), "WAVE_HAND_RIGHT", true);
        }
    }
};

// Counts down to the finale. The flag it sets on the settings entity wakes the two systems that
// react to AllLettersCleaned: the letters' final sequence and the flattening of the silhouettes.
class EraserBeforeAllLettersBecomeCleanedDelayWaitSystem final : public IExecuteSystem {
public:
    explicit EraserBeforeAllLettersBecomeCleanedDelayWaitSystem(EraserGameContext& game) : game_(game) {}

    void Execute() override {
        EraserGameEntity* holder = game_.beforeAllLettersBecomeCleanedDelayEntity();
        if (!holder) return;
        float& left = holder->beforeAllLettersBecomeCleanedDelay().value;
        // The test comes before the subtraction, so the flag is set one frame after the time runs
        // out: 0.03 s left at 0.02 s a frame becomes 0.01, then -0.01, and the third frame fires.
        if (left <= 0) {
            Settings(game_).isAllLettersCleaned(true);
            // The component is removed so that this happens once; the reference to its value must
            // not be used after this point.
            holder->RemoveBeforeAllLettersBecomeCleanedDelay();
        } else {
            left -= Time::Delta();
        }
    }

private:
    EraserGameContext& game_;
};

// Runs the same countdown for every entity that carries the delay, but sets no flag: the removal
// of the component is the only sign that the time is up.
class EraserStartFinalDanceDelayWaitSystem final : public IExecuteSystem {
public:
    explicit EraserStartFinalDanceDelayWaitSystem(EraserGameContext& game)
        : delays_(game.GetGroup(M::EraserStartFinalDanceDelay)) {}

    void Execute() override {
        for (EraserGameEntity* entity : delays_.GetEntities()) {
            float& left = entity->eraserStartFinalDanceDelay().value;
            if (left <= 0) {
                entity->RemoveEraserStartFinalDanceDelay();
            } else {
                left -= Time::Delta();
            }
        }
    }

private:
    Group<EraserGameEntity> delays_;
};

// Plays the finale as one timed sequence. For five letters, three of them in the base word, the
// waits add up as follows: 1 s at the start, then three turns of 1 s, the word and clothes 2 s
// later at 6 s, the dance at 9 s and the end of the game at 10.5 s.
class EraserAllLettersClearedSystem final : public ReactiveSystem<EraserGameEntity> {
public:
    // Either background may be missing; its player then stays empty and is skipped when the finale
    // starts.
    EraserAllLettersClearedSystem(EraserGameContext& game, Ref<SceneObject> mountain, Ref<SceneObject> snow,
                                  Sequence sceneTween, MinigameExecutor* executor)
        : ReactiveSystem(game, M::AllLettersCleaned.Added()),
          game_(game),
          letters_(game.GetGroup(M::LiveLetterCharacter)),
          mountainBackgroundAnimation_(mountain ? mountain->GetComponent<ClipPlayer>() : Ref<ClipPlayer>()),
          snowBackgroundAnimation_(snow ? snow->GetComponent<ClipPlayer>() : Ref<ClipPlayer>()),
          sceneTweenSequence_(sceneTween),
          minigameExecutor_(executor) {}

    void React(const std::vector<EraserGameEntity*>&) override {
        if (mountainBackgroundAnimation_) mountainBackgroundAnimation_->Play();
        if (snowBackgroundAnimation_) snowBackgroundAnimation_->Play();
        EraserGameEntity& settings = Settings(game_);
        const auto names = settings.eraserAnimationSettings();
        // The letters are held by reference because the steps below use them seconds after this
        // method has returned.
        std::vector<Ref<EraserGameEntity>> letters;
        for (EraserGameEntity* letter : letters_.GetEntities()) letters.emplace_back(letter);
        // All letters jump together at once, before any of the timed steps.
        for (const auto& letter : letters) Jump(*letter, names);
        const std::string word = settings.eraserWord().value;
        Sequence sequence = sceneTweenSequence_;
        sequence.Wait(1);
        for (const auto& letter : letters) {
            if (letter->isLetterFromEraserBaseWord()) {
                // The base word takes a single turn however many letters it has: the first of them
                // met here adds the step, and the others are passed over.
                if (isBaseWordAdded_) continue;
                isBaseWordAdded_ = true;
                // The step keeps the context and looks the base word up when it runs, so an entity
                // gone by then is simply skipped.
                EraserGameContext* game = &game_;
                sequence.Wait(letterJumpDelay_).Call([game, names] {
                    if (EraserGameEntity* baseWord = game->eraserBaseWordEntity()) {
                        for (const auto& member : baseWord->eraserBaseWord().letters) {
                            if (member) Jump(*member, names);
                        }
                    }
                    Sounds::VoicePhonics();
                });
            } else {
                const Ref<EraserGameEntity> held = letter;
                // Each remaining letter has its own turn one second after the step before it, in
                // the order in which the group gives the letters. A muted one jumps in silence.
                sequence.Wait(1).Call([held, names, word] {
                    if (!held) return;
                    Jump(*held, names);
                    if (!held->isEraserNeedMuteLetter()) {
                        PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice(word,
                                                                           held->eraserLetterPositionInWord().value);
                    }
                });
            }
        }
        EraserGameContext* game = &game_;
        // Says the whole word, makes every letter jump and raises the flag on the settings entity
        // that asks for the clothes.
        sequence.Wait(spawnClothesDelay_).Call([game, letters, names] {
            Sounds::VoicePhonicsWord();
            for (const auto& letter : letters) {
                if (letter) Jump(*letter, names);
            }
            if (EraserGameEntity* settings = game->settingsEntity()) settings->isEraserNeedSpawnClothes(true);
        });
        Group<EraserGameEntity> group = letters_;
        sequence.Wait(startDanceDelay_).Call([group, names]() mutable {
            // The number is drawn once, outside the loop, so that all letters do the same dance.
            // With the prefix DANCE_ and a draw of 3 the animator flag is DANCE_3.
            const std::string dance = names.danceStateName + std::to_string(RandomInt(1, 5));
            // Here the group is read when the step runs, so only letters that are still in it at
            // that moment dance.
            for (EraserGameEntity* letter : group.GetEntities()) SetBool(*letter, dance, true);
        });
        MinigameExecutor* executor = minigameExecutor_;
        sequence.Wait(youWinMenuDelay_).Call([executor] {
            // Finishing is the last step, so the dance has 1.5 seconds to be seen first.
            if (executor) executor->FinishGame(0);
        });
        // The bootstrap creates the scene's sequence paused; without this call none of the steps
        // added above would run.
        sequence.Resume();
    }

private:
    EraserGameContext& game_;
    Group<EraserGameEntity> letters_;
    Ref<ClipPlayer> mountainBackgroundAnimation_;
    Ref<ClipPlayer> snowBackgroundAnimation_;
    Sequence sceneTweenSequence_;
    MinigameExecutor* minigameExecutor_;
    // These waits follow one another, each measured from the step before it and not from the start
    // of the finale.
    float spawnClothesDelay_ = 2;
    float startDanceDelay_ = 3;
    float youWinMenuDelay_ = 1.5f;
    float letterJumpDelay_ = 1;
    // Stays set after the first use, so the base word's turn can be added once in the life of this
    // system.
    bool isBaseWordAdded_ = false;
};

// Flattens the silhouettes as the finale begins, alongside the letters' sequence and independent
// of its timing.
class EraserSilhouetteFinalScalingSystem final : public ReactiveSystem<EraserGameEntity> {
public:
    explicit EraserSilhouetteFinalScalingSystem(EraserGameContext& game)
        : ReactiveSystem(game, M::AllLettersCleaned.Added()), silhouettes_(game.GetGroup(M::EraserSilhouette)) {}

    void React(const std::vector<EraserGameEntity*>&) override {
        for (EraserGameEntity* silhouette : silhouettes_.GetEntities()) {
            const Ref<Transform> body = silhouette->transform().value;
            if (!body) continue;
            const Vector3 scale = body->LocalScale();
            const Vector3 at = body->LocalPosition();
            // The height goes to 0.2 whatever it was before, while width and depth stay as they
            // are.
            Tweens::Scale(body, {scale.x, 0.2f, scale.z}, scalingDuration_);
            // The silhouette sinks towards its parent's origin as it flattens: a local height of
            // 100 ends at 25. Both tweens take the same 1.1 seconds, so they end together.
            Tweens::LocalMove(body, {at.x, at.y * 0.25f, at.z}, scalingDuration_);
        }
    }

private:
    Group<EraserGameEntity> silhouettes_;
    float scalingDuration_ = 1.1f;
};

}  // namespace

// The system classes are private to this source, so these functions are the way to create them;
// callers see only the general system type.
SystemPtr BeforeAllLettersBecomeCleanedDelayWaitSystem(EraserGameContext& game) {
    return std::make_unique<EraserBeforeAllLettersBecomeCleanedDelayWaitSystem>(game);
}
SystemPtr StartFinalDanceDelayWaitSystem(EraserGameContext& game) {
    return std::make_unique<EraserStartFinalDanceDelayWaitSystem>(game);
}
SystemPtr LetterClearedSystem(EraserGameContext& game, Ref<SceneObject> letterCleanedParticle) {
    return std::make_unique<EraserLetterClearedSystem>(game, std::move(letterCleanedParticle));
}
SystemPtr BaseWordClearedSystem(EraserGameContext& game) { return std::make_unique<EraserBaseWordClearedSystem>(game); }
SystemPtr AllLettersClearedSystem(EraserGameContext& game, Ref<SceneObject> mountainBackgroundAnimation,
                                  Ref<SceneObject> snowBackgroundAnimation, Sequence sceneTween,
                                  MinigameExecutor* executor) {
    return std::make_unique<EraserAllLettersClearedSystem>(game, std::move(mountainBackgroundAnimation),
                                                           std::move(snowBackgroundAnimation), sceneTween, executor);
}
SystemPtr SilhouetteFinalScalingSystem(EraserGameContext& game) {
    return std::make_unique<EraserSilhouetteFinalScalingSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::Eraser
