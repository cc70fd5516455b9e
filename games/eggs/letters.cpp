// The letters that hatch: made out of sight, they jump out of their eggs onto the platforms, introduce themselves,
// idle, dance at a press, and at the end of the game read the whole syllable together.

#include <fmt/format.h>

#include <algorithm>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/extensions/scene_extensions.h"
#include "app/core/letters/live_letter_ik_manager.h"
#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/world/components/eggs.h"
#include "app/world/contexts/contexts.h"
#include "engine/animation/animator.h"
#include "engine/base/text/strings.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "games/eggs/behaviours.h"
#include "games/eggs/systems.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Eggs {
namespace {

using M = EggsGameMatcher;
using E = EggsGameEntity;
using Zelk::Utils::Utils::RandomFloat;
using Zelk::Utils::Utils::RandomInt;
using Zelk::Utils::Utils::RandomItem;

// Where AssignEntity parks each new letter. It stays there until LetterJumpOutSystem::Launch moves
// it to the egg it leaves.
constexpr Vector3 kOutOfSight{-4000, 0, 0};
// Scale at instantiation. Launch tweens it up to kStandingScale over kGrowSeconds, so the letter
// seems to swell out of the egg.
constexpr float kWaitingScale = 0.1f;
constexpr float kStandingScale = 0.6f;
constexpr float kGrowSeconds = 0.1f;
// Landing depth below the egg's position. It is also subtracted from the top of the jump, so
// kJumpHeight is measured from the landing point and not from the egg.
constexpr float kBelowEgg = 230;
constexpr float kJumpHeight = 350;
constexpr float kRiseSeconds = 0.34f;
constexpr float kFallSeconds = 0.27f;
constexpr float kCoupleSide = 150;
constexpr float kIdleAfter = 2.5f;
constexpr float kVoiceAfter = 0.5f;
constexpr float kPoseWait = 0.5f;
constexpr float kPoseHold = 1;
// Bounds in seconds for the random pause that closes each round of the idle loop.
constexpr float kPoseEvery[2] = {3, 7};
constexpr float kDanceSeconds = 1.5f;
constexpr float kColourSeconds = 0.5f;
constexpr float kZoomSeconds = 1;
constexpr float kFirstIntroduction = 2.5f;
constexpr float kIntroductionStep = 1.5f;
constexpr float kPlatformsAfter = 0.5f;
constexpr float kFinishAfter = 6;
constexpr Vector3 kOrdinaryGravity{0, -9.8f, 0};

void Countdown(E* entity, float& seconds, void (E::*remove)()) {
    if (seconds <= 0) {
        (entity->*remove)();
    } else {
        seconds -= Time::Delta();
    }
}

// Gives null for a missing letter, a missing component or an empty reference, so callers test one
// pointer before they touch the animation.
Animator* AnimatorOf(const E* letter) {
    return letter && letter->hasAnimator() ? letter->animator().value.Get() : nullptr;
}

// Creates a character and an entity for each element of the level, in word order, and marks the
// two neighbours that form the syllable family. The jump, the platforms and the ending all read
// the components set here.
class SpawnLettersSystem final : public IInitializeSystem {
public:
    SpawnLettersSystem(EggsGameContext& game, Assets& assets, std::shared_ptr<ISceneParameters> parameters)
        : game_(game), assets_(assets), parameters_(std::move(parameters)) {}

    // Needs eggsLevelSettings().audioResource filled beforehand, because AssignEntity searches it
    // for each letter's voice. It also has to run before GameFinal::Initialize, which counts the
    // letters.
    void Initialize() override {
        const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(parameters_);
        if (!parameters) throw InvalidCastError("The eggs game needs a mini-game's parameters");
        const auto [elements, word] = GetListElements(*parameters);
        // Empty when the family has fewer than two characters, and from here on empty means that
        // there is no couple.
        const std::string family = CoupleOf(parameters->SyllableFamily);
        // A number's character and name lie in bundles of their own.
        const bool number = parameters->Designer && parameters->Designer->LearningType == SceneLearningType::Numbers;
        const auto templates = assets_.GetDictionary<SceneObject>(
            number ? BundleName::PrefabNumberCharacters : BundleName::PrefabLetterCharacters, elements);
        // One platform a letter, but the couple shares one.
        const int count = static_cast<int>(elements.size());
        // Three letters with a couple need two platforms, three without one need three. The lower
        // bound keeps at least one platform when a family is set.
        game_.eggsLevelSettings().platformsCount = family.empty() ? count : std::max(1, count - 1);
        std::vector<E*> letters;
        for (int i = 0; i < count; ++i) {
            const std::string& element = elements[i];
            // The bundle is tried first, then the built-in resources by name. An element found in
            // neither stops the level with an error, so no letter is silently left out and the
            // indices stay those of the word.
            const auto found = templates.find(element);
            Ref<SceneObject> source = found != templates.end() ? found->second : Ref<SceneObject>();
            if (!source) source = Resources::LoadTemplate("Letters/Live/Live_" + element);
            if (!source) throw InvalidOperationError("The letter " + element + " has no character");
            const Ref<SceneObject> object =
                SceneObjectExtensions::Instantiate(source, {}, Vector3::One() * kWaitingScale);
            E* letter = AssignEntity(element, object, i);
            // A number's voice may be absent from the level's own clips. AssignEntity has then
            // added an audio component with an empty value, which is replaced here.
            if (number && !letter->audio().value) {
                letter->ReplaceAudio(
                    assets_.GetDictionary<AudioClip>(BundleName::SoundNumberName, {{element}})[element]);
            }
            letters.push_back(letter);
            // The behaviour finds its entity through the transform when it starts, so AssignEntity
            // must already have attached that transform to the entity.
            object->AddComponent<LiveLetterBehaviour>();
        }
        // Without a couple the setup ends here, so the muting of the last letter below applies to
        // levels with a family alone.
        if (family.empty()) return;
        const auto [first, second] = FindCouple(letters, family);
        MakeFamilyCouple(first, second);
        // FindCouple has either returned two letters or thrown by now, so the list cannot be empty
        // when its last item is taken.
        if (PhonicsVoiceSystemVantorin::LastLetterMuted(word)) letters.back()->isMuted(true);
    }

private:
    // Builds the entity around an instantiated character. The clip is matched by exact name, the
    // first match wins and null entries are skipped. With no match the audio component is still
    // added, holding null, so Initialize can read its value without a check for presence.
    E* AssignEntity(const std::string& element, const Ref<SceneObject>& object, int index) {
        E* letter = game_.CreateEntity();
        std::shared_ptr<AudioClip> clip;
        for (const auto& each : game_.eggsLevelSettings().audioResource) {
            if (each && each->name == element) {
                clip = each;
                break;
            }
        }
        object->transform->SetPosition(kOutOfSight);
        letter->AddAudio(clip);
        letter->AddTransform(object->transform);
        letter->AddLiveLetterCharacter(element, element);
        letter->AddAnimator(object->GetComponentInChildren<Animator>());
        letter->AddAnimatorCurrentState(0);
        // The scene object's instance id is what the two halves of a couple store to refer to each
        // other.
        letter->AddIdentity(object->InstanceId());
        letter->AddPositionInWord(index);
        return letter;
    }

    // Looks for two adjacent letters that spell the family, ignoring case, and returns the first
    // such pair: for M, A, M, A and "ma" it is letters 0 and 1. The family must have at least two
    // characters, which CoupleOf ensures. A family that is not in the word is an error.
    static std::pair<E*, E*> FindCouple(const std::vector<E*>& letters, const std::string& family) {
        const std::vector<std::string> pair = Engine::Text::Characters(family);
        const auto same = [](const std::string& a, const std::string& b) {
            return Engine::Text::ToUpper(a) == Engine::Text::ToUpper(b);
        };
        // Written as i + 1 < size because size - 1 would wrap round to a huge unsigned value for
        // an empty list.
        for (std::size_t i = 0; i + 1 < letters.size(); ++i) {
            if (same(letters[i]->liveLetterCharacter().letterTranslit, pair[0]) &&
                same(letters[i + 1]->liveLetterCharacter().letterTranslit, pair[1])) {
                return {letters[i], letters[i + 1]};
            }
        }
        throw InvalidOperationError("Family " + family + " cannot be found.");
    }

    // Each half points at the other, and the side flags decide who leads: the left one starts the
    // shared jump, the right one is joined to it on landing.
    static void MakeFamilyCouple(E* first, E* second) {
        first->AddCoupleFor(second->identity().value);
        second->AddCoupleFor(first->identity().value);
        first->isLeftCoupleItem(true);
        second->isRightCoupleItem(true);
    }

    EggsGameContext& game_;
    Assets& assets_;
    std::shared_ptr<ISceneParameters> parameters_;
};

// Lets a letter out once its egg's cracking animation has arrived at the cracked state. It then
// strips the egg of the marks that made it an egg and a target for the hint hand.
class LetterJumpOutSystem final : public IExecuteSystem {
public:
    explicit LetterJumpOutSystem(EggsGameContext& game)
        : cracking_(game.GetGroup(AllOf(M::Cracking))),
          unplaced_(game.GetGroup(AllOf(M::LiveLetterCharacter).NoneOf(M::Placed))),
          couple_(game.GetGroup(M::CoupleFor)) {}

    void Execute() override {
        for (E* egg : cracking_.GetEntities()) {
            // The egg stays in the cracking group and is looked at again on the next pass until
            // the animator's current state matches the hash of the cracked one.
            if (!egg->hasCrackedState() ||
                NameOrHash(egg->crackedState().value).hash != egg->animatorCurrentState().value) {
                continue;
            }
            E* next = unplaced_.First();
            // Every egg holds a letter; one more than there are letters has none to give.
            if (next) {
                const Vector3 p = egg->transform().value->Position();
                // A couple leaves one egg together. The first of the group goes 150 to the left
                // and the next 150 to the right, so from an egg at x = 400 they land at 250 and
                // 550. MakeFamilyCouple adds the left letter's component first, and the sides rest
                // on the group keeping that order.
                if (next->isLeftCoupleItem()) {
                    float dx = -kCoupleSide;
                    for (E* letter : couple_.GetEntities()) {
                        Launch(letter, p, dx);
                        dx = kCoupleSide;
                    }
                } else {
                    Launch(next, p, 0);
                }
            }
            // Leaving the cracking group keeps this egg from launching another letter on the next
            // pass. The hint's matcher needs the egg mark and the helper components, so dropping
            // them ends the hints for this egg.
            egg->isCracking(false);
            egg->isEgg(false);
            if (egg->hasHandHelperMember()) egg->RemoveHandHelperMember();
            if (egg->hasHandHelperTarget()) egg->RemoveHandHelperTarget();
            if (egg->hasHandHelperPairIndex()) egg->RemoveHandHelperPairIndex();
            egg->isHandHelperElementActive(false);
        }
    }

private:
    // Starts the jump from the egg's position p and returns at once; the tweens do the rest. For
    // p.y = 100 the letter rises to 220 in 0.34 seconds, then falls to -130 in 0.27. The whole
    // sideways shift dx happens during the rise, so the fall is vertical.
    void Launch(E* letter, Vector3 p, float dx) {
        const Ref<Transform> transform = letter->transform().value;
        transform->SetPosition(p);
        Tweens::Scale(transform, kStandingScale, kGrowSeconds);
        // The callbacks run long after this call has returned, so they hold a reference and test
        // it before use.
        const Ref<E> held = letter;
        // Points into this system, which therefore has to outlive the jumps it has started.
        EggsLetterSteps* steps = &steps_;
        Tweens::NewSequence()
            .Append(Tweens::Move(transform, {p.x + dx, p.y - kBelowEgg + kJumpHeight, p.z}, kRiseSeconds)
                        .SetEase(Ease::OutSine))
            .Append(Tweens::Move(transform, {p.x + dx, p.y - kBelowEgg, p.z}, kFallSeconds).SetEase(Ease::InCubic))
            .Call([held] {
                // Placed is set at the landing, not at the launch. It takes the letter out of the
                // unplaced group, sets off the link to a platform and lets GameFinal compare its
                // counts. It must precede Bind, which looks at who is still unplaced.
                if (held) held->isPlaced(true);
            })
            .Call([held] { Introduce(held); })
            .OnComplete([steps] { steps->Bind(); });
        if (Animator* animator = AnimatorOf(letter)) animator->SetTrigger("JOYFULL_SHORT");
    }

    // The zero delay serves as a trigger: WaitForIntroDelaySystem removes it, and the removal
    // starts the introduction. The idle phase follows 2.5 seconds after the landing, which leaves
    // the introduction time to play.
    static void Introduce(const Ref<E>& letter) {
        if (!letter) return;
        letter->ReplaceIntroductionDelay(0.f);
        Tweens::NewSequence().CallAt(kIdleAfter, [letter] {
            if (!letter) return;
            letter->isIdle(true);
            letter->ReplaceIdleState(RandomInt(1, 3));
        });
    }

    /// Joins the couple's hands at the end of the left letter's jump, once.
    struct EggsLetterSteps {
        Group<E> unplaced, couple;
        bool bound = false;

        void Bind() {
            // Once the left letter is placed, the right one should head the unplaced group, and
            // that is the moment to join them. For other landings the head is some other letter or
            // none, and nothing happens.
            const E* next = unplaced.First();
            if (bound || !next || !next->isRightCoupleItem()) return;
            const EntityList<E> pair = couple.GetEntities();
            if (pair.size() < 2) return;
            // The first of the pair is taken as the left letter, in the same group order that
            // Launch relies on for the sides.
            LiveLetterIKManager::BindLetters(pair[0]->transform().value->sceneObject,
                                             pair[1]->transform().value->sceneObject, Vector3());
            bound = true;
        }
    };

    // Members are initialised in the order of declaration, and steps_ copies two of these groups,
    // so they have to stay above it.
    Group<E> cracking_, unplaced_, couple_;
    EggsLetterSteps steps_{unplaced_, couple_};
};

// Gives a letter that has landed the platform nearest to it and makes that platform bounce.
class LinkLetterToPlatformSystem final : public ReactiveSystem<E> {
public:
    explicit LinkLetterToPlatformSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::Placed.Added()), platforms_(game.GetGroup(M::Platform)) {}

private:
    bool Filter(E* letter) override { return letter->isPlaced(); }
    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            const float x = letter->transform().value->Position().x;
            E* nearest = nullptr;
            for (E* platform : platforms_.GetEntities()) {
                // Compares the horizontal distance alone, and a tie keeps the earlier platform.
                // For a letter at x = 100 and platforms at -200, 150 and 400 the distances are
                // 300, 50 and 300, so the second is taken.
                if (!nearest ||
                    std::abs(platform->position().value.x - x) < std::abs(nearest->position().value.x - x)) {
                    nearest = platform;
                }
            }
            // With no platforms the letter stays unlinked, and ParentLetterToPlatform is not set
            // off for it.
            if (!nearest) continue;
            letter->ReplaceLinkedPlatform(nearest->transform().value);
            nearest->isBounce(true);
        }
    }

    Group<E> platforms_;
};

// Makes the letter a child of its linked platform, so that it moves along when the platform does.
class ParentLetterToPlatform final : public ReactiveSystem<E> {
public:
    explicit ParentLetterToPlatform(EggsGameContext& game) : ReactiveSystem(game, M::LinkedPlatform.Added()) {}

private:
    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            if (letter->hasLinkedPlatform() && letter->transform().value) {
                letter->transform().value->SetParent(letter->linkedPlatform().value, true);
            }
        }
    }
};

// Counts down the delay that GameFinal puts on the hand's entity; its removal sets off
// MatchPlatformColorsSystem.
class WaitForPlatformDelay final : public GroupSystem<E> {
public:
    explicit WaitForPlatformDelay(EggsGameContext& game) : GroupSystem(game, AllOf(M::PlatformDelay)) {}

private:
    void Process(E* entity) override { Countdown(entity, entity->platformDelay().value, &E::RemovePlatformDelay); }
};

// Brings all platforms to the colour of the rightmost one near the end of the game. The entity
// that carried the delay served as a clock, so the reaction ignores its list.
class MatchPlatformColorsSystem final : public ReactiveSystem<E> {
public:
    explicit MatchPlatformColorsSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::PlatformDelay.Removed()), platforms_(game.GetGroup(M::Platform)) {}

private:
    void React(const std::vector<E*>&) override {
        const EntityList<E> platforms = platforms_.GetEntities();
        const E* rightmost = nullptr;
        for (const E* platform : platforms) {
            if (!rightmost || platform->position().value.x >= rightmost->position().value.x) rightmost = platform;
        }
        if (!rightmost || !rightmost->material().value) return;
        // Read once before any tint starts, so all the tweens head for the same fixed colour.
        const Color colour = rightmost->material().value->GetColor("_Color");
        for (const E* platform : platforms) {
            if (platform->material().value) Tweens::Tint(platform->material().value, colour, kColourSeconds, "_Color");
        }
    }

    Group<E> platforms_;
};

// Ends the idle loop of a letter that is no longer idle, as happens to each letter when GameFinal
// starts.
class LetterDisableIdleSystem final : public ReactiveSystem<E> {
public:
    explicit LetterDisableIdleSystem(EggsGameContext& game) : ReactiveSystem(game, M::Idle.Removed()) {}

private:
    // A letter may have been idle without ever getting a loop, because LettersIdleSystem can turn
    // it down. Such a letter has no sequence to stop and is passed over.
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter() && letter->hasTweenSequence(); }
    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            if (Animator* animator = AnimatorOf(letter)) {
                animator->SetBool("ANY_STATE", true);
                if (letter->hasIdleState()) animator->SetBool(fmt::format("IDLE_{}", letter->idleState().value), false);
                animator->SetBool("ANY_STATE", false);
            }
            // The loop is endless and has to be killed through its handle before the component
            // holding that handle goes. Otherwise it would keep switching poses during the ending.
            letter->tweenSequence().value.Kill();
            letter->RemoveTweenSequence();
        }
    }
};

// Plays the introduction when its delay has been removed, and queues the voice half a second
// later. The same path serves both the landing and the final reading.
class LetterIntroductionSystem final : public ReactiveSystem<E> {
public:
    explicit LetterIntroductionSystem(EggsGameContext& game) : ReactiveSystem(game, M::IntroductionDelay.Removed()) {}

private:
    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            if (Animator* animator = AnimatorOf(letter)) animator->SetTrigger("INTRODUCE_0");
            letter->ReplaceDubDelay(kVoiceAfter);
        }
    }
};

class WaitForIntroDelaySystem final : public GroupSystem<E> {
public:
    explicit WaitForIntroDelaySystem(EggsGameContext& game) : GroupSystem(game, AllOf(M::IntroductionDelay)) {}

private:
    void Process(E* letter) override {
        Countdown(letter, letter->introductionDelay().value, &E::RemoveIntroductionDelay);
    }
};

// Starts the loop of poses for a letter that has become idle, and stores its handle for the press
// and for the ending.
class LettersIdleSystem final : public ReactiveSystem<E> {
public:
    explicit LettersIdleSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::Idle.Added()),
          unplaced_(game.GetGroup(AllOf(M::LiveLetterCharacter).NoneOf(M::Placed))) {}

private:
    // Once the last letter has landed the ending is under way. A letter whose 2.5 seconds run out
    // after that becomes idle but gets no loop to disturb the reading.
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter() && !unplaced_.IsEmpty(); }
    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            const Ref<E> held = letter;
            // One round lasts 0.5 + 1 seconds plus the random pause, so between 4.5 and 8.5. The
            // pause is drawn once, when the sequence is built: a letter keeps its own rhythm,
            // while different letters drift apart.
            const Sequence loop = Tweens::NewSequence()
                                      .Wait(kPoseWait)
                                      .Call([held] { NewPose(held); })
                                      .Wait(kPoseHold)
                                      .Call([held] { EndPose(held); })
                                      .Wait(RandomFloat(kPoseEvery[0], kPoseEvery[1]))
                                      .SetLoops(kEndless);
            letter->ReplaceTweenSequence(loop);
        }
    }

    // Picks one of the two poses other than the last, so none comes twice in a row: after 2 the
    // choice is 1 or 3. The choice is stored because EndPose, the press and the end of idling need
    // to know which flag to clear.
    static void NewPose(const Ref<E>& letter) {
        if (!letter || !letter->hasIdleState()) return;
        std::vector<int> poses;
        for (int pose = 1; pose <= 3; ++pose) {
            if (pose != letter->idleState().value) poses.push_back(pose);
        }
        const int pose = RandomItem(poses);
        if (Animator* animator = AnimatorOf(letter.Get())) animator->SetBool(fmt::format("IDLE_{}", pose), true);
        letter->ReplaceIdleState(pose);
    }

    static void EndPose(const Ref<E>& letter) {
        if (!letter || !letter->hasIdleState()) return;
        if (Animator* animator = AnimatorOf(letter.Get())) {
            animator->SetBool(fmt::format("IDLE_{}", letter->idleState().value), false);
        }
    }

    Group<E> unplaced_;
};

// Runs the ending once all letters are on the platforms: zoom, introductions in turn, matching
// platforms, then the end of the mini-game.
class GameFinal final : public ReactiveSystem<E>, public IInitializeSystem, public ITearDownSystem {
public:
    GameFinal(EggsGameContext& game, std::shared_ptr<MinigameSceneParameters> parameters)
        : ReactiveSystem(game, M::Placed.Added()),
          game_(game),
          parameters_(std::move(parameters)),
          placedLetters_(game.GetGroup(M::Placed)),
          letters_(game.GetGroup(M::LiveLetterCharacter)) {}

    // The zoom depends on the number of letters, so they must exist by now. Without a main camera
    // the default size stays.
    void Initialize() override {
        if (const Ref<Camera> camera = Camera::Main())
            magnifiedSize = MagnifiedSize(camera->Aspect(), letters_.Count());
    }

    // Stops the callbacks still pending, so that leaving the scene early does not finish the game
    // afterwards.
    void TearDown() override { final_.Kill(); }

private:
    /// Once every letter has landed: the couple shares a platform, and each other letter has one of its own.
    bool Filter(E*) override {
        // Missing designer settings count as None and end in the error below, like any other
        // unsupported type.
        switch (parameters_->Designer ? parameters_->Designer->LearningType : SceneLearningType::None) {
            case SceneLearningType::Letters:
            case SceneLearningType::Syllables:
            // started_ keeps a later change of Placed from running the ending a second time.
            case SceneLearningType::Numbers: return placedLetters_.Count() == letters_.Count() && !started_;
            default: throw RangeError("Specified argument was out of the range of valid values.");
        }
    }

    // Lays the whole ending out on one timeline. For a couple followed by one letter, the couple
    // speaks at 2.5 seconds and the last letter at 4. The interval ends at 5.5, the platforms
    // begin to match at about 6, and the game finishes at 11.5.
    void React(const std::vector<E*>&) override {
        started_ = true;
        if (const Ref<Camera> camera = Camera::Main()) {
            Tweens::OrthographicSize(camera, magnifiedSize, kZoomSeconds).SetEase(Ease::InCirc);
        }
        float interval = kFirstIntroduction;
        Sequence final = Tweens::NewSequence();
        for (E* letter : letters_.GetEntities()) {
            // Triggers LetterDisableIdleSystem, which stops the poses before the introductions
            // begin. It also makes the letters ignore presses from now on.
            letter->isIdle(false);
            const Ref<E> held = letter;
            final.CallAt(interval, [held] {
                if (!held) return;
                if (Animator* animator = AnimatorOf(held.Get())) animator->SetBool("ANY_STATE", true);
                held->ReplaceIntroductionDelay(0.f);
            });
            // The left half does not advance the time, so the right half, next in the group, is
            // introduced at the same moment.
            if (!letter->isLeftCoupleItem()) interval += kIntroductionStep;
        }
        // The hand's entity merely carries the delay. Without one the platforms keep their
        // colours, and the rest of the ending is unaffected.
        if (E* hand = game_.handEntity()) hand->ReplacePlatformDelay(interval + kPlatformsAfter);
        const std::shared_ptr<MinigameSceneParameters> parameters = parameters_;
        // Gravity is put back before the executor is told, since finishing may lead out of this
        // game. The shared pointer is copied into the callback so that it does not depend on this
        // system.
        final.CallAt(interval + kFinishAfter, [parameters] {
            ResetGravity();
            if (parameters->Executor) parameters->Executor->FinishGame(0);
        });
        final_ = final;
    }

    static void ResetGravity() { Physics::SetGravity(kOrdinaryGravity); }

    EggsGameContext& game_;
    std::shared_ptr<MinigameSceneParameters> parameters_;
    Group<E> placedLetters_, letters_;
    float magnifiedSize = 500;
    bool started_ = false;
    Sequence final_;
};

EggsGameContext& Game() { return Contexts::sharedInstance().eggsGame; }

}  // namespace

// Splits a syllable into upper-case elements but leaves the word as it was: "ma" gives M and A
// with the word "ma". A number stays whole, so "12" is a single element with a single character.
LevelElements ElementsOf(SceneLearningType type, const std::string& syllable, const std::string& number) {
    switch (type) {
        case SceneLearningType::Letters:
        case SceneLearningType::Syllables: {
            LevelElements level{.word = syllable};
            for (const std::string& character : Engine::Text::Characters(syllable)) {
                level.elements.push_back(Engine::Text::ToUpper(character));
            }
            return level;
        }
        case SceneLearningType::Numbers: return {.elements = {number}, .word = number};
        default: throw RangeError("Specified argument was out of the range of valid values.");
    }
}

LevelElements GetListElements(const MinigameSceneParameters& parameters) {
    const SceneLearningType type = parameters.Designer ? parameters.Designer->LearningType : SceneLearningType::None;
    return ElementsOf(type, parameters.Syllable, parameters.Number);
}

// The first two characters, so "mama" gives "ma", while "m" or an empty family gives an empty
// string, which callers read as no couple.
std::string CoupleOf(const std::string& family) {
    const std::vector<std::string> letters = Engine::Text::Characters(family);
    return letters.size() >= 2 ? letters[0] + letters[1] : std::string();
}

namespace Make {

// Within Make the plain name means this function, so the class has to be reached through Eggs. The
// same holds for the factories below.
System SpawnLettersSystem(EggsGameContext& context, Assets& assets, std::shared_ptr<ISceneParameters> parameters) {
    return std::make_unique<Eggs::SpawnLettersSystem>(context, assets, std::move(parameters));
}
System LetterJumpOutSystem(EggsGameContext& context) { return std::make_unique<Eggs::LetterJumpOutSystem>(context); }
System LinkLetterToPlatformSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::LinkLetterToPlatformSystem>(context);
}
System ParentLetterToPlatform(EggsGameContext& context) {
    return std::make_unique<Eggs::ParentLetterToPlatform>(context);
}
System WaitForPlatformDelay(EggsGameContext& context) { return std::make_unique<Eggs::WaitForPlatformDelay>(context); }
System MatchPlatformColorsSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::MatchPlatformColorsSystem>(context);
}
System LetterDisableIdleSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::LetterDisableIdleSystem>(context);
}
System LetterIntroductionSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::LetterIntroductionSystem>(context);
}
System WaitForIntroDelaySystem(EggsGameContext& context) {
    return std::make_unique<Eggs::WaitForIntroDelaySystem>(context);
}
System LettersIdleSystem(EggsGameContext& context) { return std::make_unique<Eggs::LettersIdleSystem>(context); }
System GameFinal(EggsGameContext& context, std::shared_ptr<MinigameSceneParameters> parameters) {
    return std::make_unique<Eggs::GameFinal>(context, std::move(parameters));
}

}  // namespace Make

// The letter's behaviour

void LiveLetterBehaviour::Start() {
    // The entity is looked up once and kept. The lookup may find nothing, which is why
    // OnPointerDown tests self first.
    game = &Game();
    self = game->GetEntityWithTransform(transform);
}

void LiveLetterBehaviour::OnPointerDown() {
    // A press counts only for an idle letter with a running loop and no dance in progress, so two
    // dances cannot overlap and the ending is not interrupted.
    if (!self || !self->isIdle() || self->isDancing() || !self->hasTweenSequence()) return;
    const std::string dance = fmt::format("DANCE_{}", RandomInt(3, 4));
    idleState = fmt::format("IDLE_{}", self->hasIdleState() ? self->idleState().value : 1);
    const Ref<E> letter = self;
    const std::string idle = idleState;
    // The loop is held so that it cannot raise a pose flag in the middle of the dance. The current
    // pose is cleared next, because the paused loop will not get to its own EndPose.
    letter->tweenSequence().value.Pause();
    if (Animator* animator = AnimatorOf(letter.Get())) {
        animator->SetBool(idle, false);
        animator->SetBool("ANY_STATE", true);
        animator->SetBool(dance, true);
    }
    letter->isDancing(true);
    Tweens::NewSequence().CallAt(kDanceSeconds, [letter, dance] {
        if (!letter) return;
        letter->isDancing(false);
        if (Animator* animator = AnimatorOf(letter.Get())) {
            animator->SetBool("ANY_STATE", false);
            animator->SetBool(dance, false);
        }
        // The ending may have killed or removed the loop during the 1.5 seconds of dancing, so it
        // is checked again. It restarts from its first wait instead of resuming, so the next pose
        // comes half a second later.
        if (letter->hasTweenSequence() && letter->tweenSequence().value.IsActive()) {
            letter->tweenSequence().value.Restart();
        }
    });
}

}  // namespace Zelk::Quorvane::Games::Eggs
