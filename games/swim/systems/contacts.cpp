// Letter contacts: a letter touched by the character is voiced; a right one sends a star to the score row and flies
// into the character, a wrong one spins and sinks. And the letter announced as the game starts.

#include "app/core/assets/bundle_name.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/minigames_sounds_manager.h"
#include "app/core/sound/sounds.h"
#include "app/world/components/shared.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/custom_debug.h"
#include "engine/animation/clip.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/scene/scene_object.h"
#include "games/swim/components.h"
#include "games/swim/interfaces.h"
#include "games/swim/systems/parts.h"

namespace Zelk::Quorvane::Games::SwimAndCatch::Parts {
namespace {

using M = GameMatcher;

constexpr const char* kCorrectSound = "SwimAndCatch/CorrectLetter";
constexpr const char* kIncorrectSound = "SwimAndCatch/IncorrectLetter";

// A timeout on the main sound entity means that it is taken: the systems here set one when they
// play a letter, which puts the entity out of this group for as long as the timeout stays on it.
Matcher<GameEntity> FreeMainSound() { return AllOf(M::MainSound, M::PlaySound).NoneOf(M::Timeout); }

/// A request replaces one made earlier in the frame, so that two contacts at once leave the last one.
void RequestAnimation(GameEntity* character, const std::string& name) {
    character->ReplaceAnimationStart(name, 1, WrapMode::Once);
}

// Announces the level's letter in the short time before the character has a position, a move
// target or a transform. The timeout set after the sound removes the entity from the free ones, so
// the announcement is not repeated on the next frame.
struct SoundRules final : IExecuteSystem {
    SoundRules(GameContext& game, std::shared_ptr<ISceneParameters> sceneParameters)
        : characters(
              game.GetGroup(AllOf(M::SwimCatchCharacter).NoneOf(M::Position, M::MoveToPosition, M::TransformReplacer))),
          sounds(game.GetGroup(FreeMainSound())),
          sceneParameters(std::move(sceneParameters)) {}

    void Execute() override {
        for ([[maybe_unused]] GameEntity* character : characters.GetEntities()) {
            for (GameEntity* sound : sounds.GetEntities()) {
                const auto minigame = QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters);
                if (minigame) {
                    Sounds::PlaySound(
                        MinigamesSoundsManager::GetAudioClip(BundleName::SoundLetterDestiny, minigame->Letter));
                }
                // Set even when the parameters are not a minigame's and no sound was played, so
                // the main sound counts as taken either way.
                sound->ReplaceTimeout(1.4f);
            }
        }
    }

    Group<GameEntity> characters;
    Group<GameEntity> sounds;
    std::shared_ptr<ISceneParameters> sceneParameters;
};

struct DetectCollision final : GroupSystem<GameEntity> {
    explicit DetectCollision(GameContext& game) : GroupSystem(game, M::CollisionReplacer) {}

    void Process(GameEntity* letter) override {
        const Ref<ITriggerable> trigger = letter->collisionReplacer().value;
        // Written every frame in both directions, so the flag falls when the contact ends. A
        // missing trigger counts as no contact.
        letter->isInCollision(trigger && trigger->IsInCollision());
    }
};

// Voices a letter on the frame in which it is touched. The contact steps that run later in the
// frame mark the letter with SwimCatchDestroyWithParent, and this keeps a contact lasting many
// frames from voicing it again.
struct PlayLetterSoundOnCollision final : GroupSystem<GameEntity> {
    explicit PlayLetterSoundOnCollision(GameContext& game)
        : GroupSystem(
              game, AllOf(M::InCollision, M::SwimCatchLetter, M::SwimCatchName).NoneOf(M::SwimCatchDestroyWithParent)),
          sounds(game.GetGroup(FreeMainSound())) {}

    void Process(GameEntity* letter) override {
        const auto free = sounds.GetEntities();
        Sounds::VoiceLetter(Text::ToUpper(letter->swimCatchName().value));
        // The letter is voiced whether or not a main sound is free; a free one is merely marked as
        // taken for half a second.
        if (!free.empty()) free.front()->ReplaceTimeout(0.5f);
    }

    Group<GameEntity> sounds;
};

// Handles a wrong letter once: the two marks set on it at the end, SwimCatchDestroyWithParent and
// TowardsMove, both take it out of this group. The letter carries the marks and the timeout, while
// its wrapper does the visible spinning and sinking.
struct PerformFlyingObjectsCollision final : IExecuteSystem {
    explicit PerformFlyingObjectsCollision(GameContext& game)
        : letters(
              game.GetGroup(AllOf(M::InCollision, M::SwimCatchLetter)
                                .NoneOf(M::SwimCatchThisLevelLetter, M::TowardsMove, M::SwimCatchDestroyWithParent))),
          characters(game.GetGroup(M::SwimCatchCharacter)) {}

    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            for (GameEntity* character : characters.GetEntities()) {
                // The entity list was taken before the loop, so the mark is checked again here:
                // with a second character the letter would otherwise be handled twice.
                if (letter->isSwimCatchDestroyWithParent()) break;
                GameEntity* wrapper =
                    letter->hasSwimCatchParentHandler() ? letter->swimCatchParentHandler().value.Get() : nullptr;
                if (wrapper) {
                    // Turns about the z axis by a random amount from -6 to 6, so the direction
                    // differs from letter to letter.
                    wrapper->ReplaceRotate({0, 0, 1}, Random::Range(-2.f, 2.f) * 3);
                    // Without its scroll the wrapper is left to the move target set below and no
                    // longer drifts with the other flying objects.
                    if (wrapper->hasScroll()) wrapper->RemoveScroll();
                    wrapper->isMovable(true);
                    wrapper->isTowardsMove(true);
                    const Vector3 p = wrapper->hasPosition() ? wrapper->position().value : Vector3();
                    // Far down and slightly to the left: a wrapper at (500, 200) heads for (400,
                    // -2800). One with no position is counted from the origin.
                    wrapper->ReplaceMoveToPosition({p.x - 100, p.y - 3000, p.z});
                    wrapper->ReplaceSpeed(19);
                }
                letter->ReplaceTimeout(4);
                Sounds::PlaySound(kIncorrectSound);
                letter->isSwimCatchDestroyWithParent(true);
                letter->isTowardsMove(true);
                RequestAnimation(character, character->swimCatchNegativeAnimationName().value);
            }
        }
    }

    Group<GameEntity> letters;
    Group<GameEntity> characters;
};

// Handles a right letter once, under the same mark: it creates the flying star, sends the
// shrinking wrapper to the character, plays the sound and the glad clip, and bans the letter's
// lane. A letter with no wrapper still earns its star.
struct PerformCorrectLetterCollision final : IExecuteSystem {
    explicit PerformCorrectLetterCollision(GameContext& game)
        : game(game),
          letters(
              game.GetGroup(AllOf(M::InCollision, M::SwimCatchThisLevelLetter).NoneOf(M::SwimCatchDestroyWithParent))),
          characters(game.GetGroup(AllOf(M::SwimCatchCharacter, M::Position))),
          banned(game.GetGroup(AllOf(M::SpawnLine, M::LineBanned))),
          parents(game.GetGroup(AllOf(M::SpawnLinesParent, M::TransformReplacer))) {}

    void Execute() override {
        const auto character = characters.GetEntities();
        // With no placed character there is nowhere to fly to; the letters stay unmarked and are
        // taken up on a later frame if the contact still holds.
        if (character.empty()) return;
        for (GameEntity* letter : letters.GetEntities()) {
            GameEntity* star = game.CreateEntity();
            star->isFlyingStar(true);
            star->isMoveToTargetByCircle(true);

            GameEntity* wrapper =
                letter->hasSwimCatchParentHandler() ? letter->swimCatchParentHandler().value.Get() : nullptr;
            if (wrapper && wrapper->hasTransformReplacer()) {
                const Ref<ITransformReplacer> object = wrapper->transformReplacer().value;
                // Read before the parent changes, because the position component is set from it
                // afterwards. The new parent is the one above the lanes' parent, so the wrapper
                // leaves its lane and is no longer carried by it.
                const Vector3 world = object->GetWorldPosition();
                const auto parent = parents.GetEntities();
                object->SetParent(parent.empty() ? Ref<Transform>()
                                                 : parent.front()->transformReplacer().value->GetParent());
                // Where it was on the screen, so that it is seen to fly into the character.
                if (wrapper->hasPosition()) wrapper->position().value = world;
                wrapper->ReplaceScaleTo({0, 0, 0});
                wrapper->ReplaceSpeed(20);
            }
            letter->isSwimCatchDestroyWithParent(true);
            Sounds::PlaySound(kCorrectSound);
            const Vector3 c = character.front()->position().value;
            RequestAnimation(character.front(), character.front()->swimCatchPositiveAnimationName().value);
            if (wrapper) {
                const float z = wrapper->hasPosition() ? wrapper->position().value.z : 0;
                // The target is the character's place at the moment of contact and does not follow
                // it afterwards. The depth comes from the wrapper, less 100: a z of -50 gives
                // -150.
                wrapper->ReplaceMoveToPosition({c.x, c.y, z - 100});
                wrapper->isTowardsMove(true);
            }
            letter->ReplaceTimeout(0.5f);
            // Lifts all bans before setting the new one, so one lane at most is banned, that of
            // the last right letter. If two are caught in one frame, the second replaces the
            // first; a letter with no lane index leaves none banned.
            for (GameEntity* lane : banned.GetEntities()) lane->isLineBanned(false);
            if (letter->hasOwnerLineIndex()) {
                if (GameEntity* lane = game.GetEntityWithLineIDSwimAndCatch(letter->ownerLineIndex().value))
                    lane->isLineBanned(true);
            }
        }
    }

    GameContext& game;
    Group<GameEntity> letters;
    Group<GameEntity> characters;
    Group<GameEntity> banned;
    Group<GameEntity> parents;
};

struct PlayRingOnWrongLetter final : GroupSystem<GameEntity> {
    explicit PlayRingOnWrongLetter(GameContext& game)
        : GroupSystem(game,
                      AllOf(M::InCollision, M::SwimCatchLetter)
                          .NoneOf(M::SwimCatchThisLevelLetter, M::SwimCatchDestroyWithParent, M::PlaySoundOneShot)) {}

    void Process(GameEntity* letter) override { CustomDebug::Log("wrong letter in contact: " + letter->ToString()); }
};

}  // namespace

// The pointer is taken by value and moved on into the rule, which thus shares ownership of the
// scene parameters for as long as it exists.
System SoundRulesSystem(GameContext& game, std::shared_ptr<ISceneParameters> sceneParameters) {
    return std::make_unique<SoundRules>(game, std::move(sceneParameters));
}
System DetectCollisionSystem(GameContext& game) { return std::make_unique<DetectCollision>(game); }
System PlayLetterSoundOnCollisionSystem(GameContext& game) {
    return std::make_unique<PlayLetterSoundOnCollision>(game);
}
System PerformFlyingObjectsCollisionSystem(GameContext& game) {
    return std::make_unique<PerformFlyingObjectsCollision>(game);
}
System PerformCorrectLetterCollisionSystem(GameContext& game) {
    return std::make_unique<PerformCorrectLetterCollision>(game);
}
System PlayRingOnWrongLetterSystem(GameContext& game) { return std::make_unique<PlayRingOnWrongLetter>(game); }

}  // namespace Zelk::Quorvane::Games::SwimAndCatch::Parts
