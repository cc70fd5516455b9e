/*
 * Runs the rules of the game as small systems that don't call one another: one sets a flag and a
 * timeout on an entity, and the next has a filter that waits for them. Letters run off the boxes
 * and are dragged into silhouettes; a filled mark is read out and its box throws parts; once all
 * marks are read and all parts attached, the marks join into the word and the final scene plays.
 * The info entity carries the stage flags, and the hide-and-seek flag pauses peeking while a mark
 * is read. The order of adding in the constructor matters, because a flag can be picked up later
 * in the same pass.
 */
#include <algorithm>

#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/scene/scene_object.h"
#include "games/boxes/components.h"
#include "games/boxes/services.h"
#include "games/boxes/systems.h"
#include "toolkit/engine/older/anim.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

using M = GameMatcher;
namespace Names = BoxesAnimationsStatic;

// Does nothing when there is no hide-and-seek entity. The flag doubles as a lock:
// FindMarkReadyToPronunciationSystem switches it off when it takes a completed mark, and
// OpenBoxActionsSystem switches it on again.
void SetHideAndSeekActive(GameContext& game, bool value) {
    if (GameEntity* hideAndSeek = game.hideAndSeekEntity()) hideAndSeek->isHideAndSeekActive(value);
}

// A missing entity reads as inactive, so the systems that ask here stay idle instead of failing.
bool HideAndSeekActive(GameContext& game) {
    const GameEntity* hideAndSeek = game.hideAndSeekEntity();
    return hideAndSeek && hideAndSeek->isHideAndSeekActive();
}

// Counts the characters that the spelling splits into and not the length of the string, because
// FindPronouncedMarkSystem compares the result with a number of letter entities.
int LetterCount(const std::string& spelling) { return static_cast<int>(Text::Characters(spelling).size()); }

// Reads the scene object and not the Position component, because that component holds a local
// position once an entity has been put under a parent. The entity must have a TransformReplacer.
Vector3 WorldOf(GameEntity* entity) { return entity->transformReplacer().value->GetTransform()->Position(); }

/// The silhouettes with the letter's key light up, or go dark.
void Highlight(GameContext& game, const GameEntity* letter, bool on) {
    // Silhouettes are matched by the drag key and not by id, so for a letter that occurs twice in
    // the word both places with that key react. The letter must have a DragAndDropMember.
    for (GameEntity* silhouette :
         game.GetEntities(AllOf(M::SilhouetteId, M::HighlightingBehaviour, M::DragAndDropTarget))) {
        if (silhouette->dragAndDropTarget().value != letter->dragAndDropMember().value) continue;
        if (on) {
            silhouette->highlightingBehaviour().value->StartHighlight();
        } else {
            silhouette->highlightingBehaviour().value->StopHighlight();
        }
    }
}

// Arrival ---------------------------------------------------------------------------------------------------------

struct PlayBoxesStartSystem final : GroupSystem<GameEntity> {
    // Staggers the boxes' fall by 0.1 per box id, but lets the box after a dash fall together with
    // the one before it. With a dash before box 2, the boxes 0, 1, 2 and 3 get the delays 0, 0.1,
    // 0.1 and 0.2.
    PlayBoxesStartSystem(GameContext& game, BoxCreateService& boxes, SoundsService& sounds)
        : GroupSystem(game, AllOf(M::Spelling, M::AnimatorTrigger, M::NeedToPlayFallAnimation, M::BoxId)),
          game(game),
          boxes(boxes),
          sounds(sounds) {}
    void Process(GameEntity* box) override {
        // Clearing the flag takes the box out of this filter, so its fall is started once.
        box->isNeedToPlayFallAnimation(false);
        box->ReplaceAnimationStart(game.infoEntity()->fallAnimationName().value, 1.f, WrapMode::Once);
        const std::vector<int> dashes = boxes.DashesPositionsForName().first;
        // The dash list holds the index of the first syllable after a dash, which is compared
        // directly with the box id. The reduction also applies to the boxes handled afterwards.
        if (std::ranges::find(dashes, box->boxId().value) != dashes.end()) dynamicDelay += 1;
        const float delay = (static_cast<float>(box->boxId().value) - dynamicDelay) * 0.1f;
        box->ReplaceAnimationTimeout(delay);
        box->ReplacePlaySoundOneShot(sounds.BoxesSoundFall);
        // The sound gets the same delay as the animation, so both start together.
        box->ReplaceSoundTimeout(delay);
    }
    GameContext& game;
    BoxCreateService& boxes;
    SoundsService& sounds;
    // Counts the dashes passed so far and is kept between calls of Process; the delays come out as
    // intended when the boxes are handled in ascending id order.
    float dynamicDelay = 0;
};

// Lifts a letter out of its box in an arc. The Timer in the filter is turned into a BoxesTimeout,
// which measures how long the letter stays before LetterStartRunFromBoxesSystem sends it away.
struct LetterJumpOnBoxStarterSystem final : GroupSystem<GameEntity> {
    LetterJumpOnBoxStarterSystem(GameContext& game, BoxCreateService& boxes, LettersService& letters,
                                 AnimationService& animations, SoundsService& sounds)
        : GroupSystem(
              game,
              AllOf(M::Letter, M::Position, M::FlagJumpOnBoxes, M::TransformReplacer, M::Timer).NoneOf(M::Timeout)),
          boxes(boxes),
          letters(letters),
          animations(animations),
          sounds(sounds) {}
    void Process(GameEntity* letter) override {
        letter->isFlagJumpOnBoxes(false);
        const Ref<Transform> object = letter->transformReplacer().value->GetTransform();
        // Must be read before the letter is detached below. A letter without a parent gets zero
        // here and jumps without a sideways shift.
        const Vector3 p = object->Parent() ? object->Parent()->LocalPosition() : Vector3();
        // World position and world scale are stored before the parent is dropped, so the jump
        // starts from where the letter is seen and not from its local values.
        letter->ReplacePosition(object->Position());
        letter->ReplaceScale(object->WorldScale());
        letter->transformReplacer().value->SetParent({});
        // The sideways part is 0.2 of the parent's local x, so letters spread outwards from the
        // middle: a parent at 500 gives 100, one at -500 gives -100. The sum is scaled by the box
        // multiplier here and by the additional scale below, to keep the jump in proportion to the
        // boxes.
        const Vector3 d = (Vector3(BoxesShiftMultiply * p.x - p.x, 0, 0) + jumpDeltaBase) * boxes.BoxSizeMultiplier;
        letter->ReplaceBezierStartPosition(letter->position().value);
        letter->ReplaceMoveToPosition(letter->position().value + d * boxes.GetBoxAdditionalScale());
        letter->ReplaceBezierMoveOffset({0, 300, 0});
        letter->ReplaceBezierMovePassedDistance(0);
        letter->isBezierMove(true);
        letter->ReplaceSpeed(180);
        letter->ReplaceScaleToValue(Vector3::One() * (letters.letterSize * boxes.GetBoxAdditionalScale()));
        letter->ReplaceScaleSpeed(60);
        letter->isLerpScale(true);
        letter->isFlagJumpedOnBoxes(true);
        // The letter's own timer value moves to BoxesTimeout; removing Timer then takes the letter
        // out of this filter, so it can't jump twice.
        letter->ReplaceBoxesTimeout(letter->timer().value);
        letter->RemoveTimer();
        animations.AddJump(letter->animationQueue().value);
        // The toggle lets every second letter make a sound, beginning with the second: the first
        // finds false and stays silent, the second finds true. This keeps a whole word of jumps
        // from sounding at once.
        const bool was = soundMute;
        soundMute = !soundMute;
        if (was) letter->ReplacePlaySoundOneShot(sounds.PathToRandomJumpSound());
    }
    static constexpr Vector3 jumpDeltaBase{0, 415, -2000};
    static constexpr float BoxesShiftMultiply = 1.2f;
    BoxCreateService& boxes;
    LettersService& letters;
    AnimationService& animations;
    SoundsService& sounds;
    bool soundMute = false;
};

// Marks the letter as having danced once its stay on the box is over. It has to be added before
// LetterStartRunFromBoxesSystem, which clears FlagJumpedOnBoxes, a flag that this filter needs.
struct StartDanceLettersOnBoxesSystem final : GroupSystem<GameEntity> {
    explicit StartDanceLettersOnBoxesSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Letter, M::Position, M::FlagJumpedOnBoxes, M::TransformReplacer)
                                .NoneOf(M::BoxesTimeout, M::FlagDancedOnBoxes)) {}
    void Process(GameEntity* letter) override { letter->isFlagDancedOnBoxes(true); }
};

// Sends a letter off the screen when two things are over: its stay on the box, seen by the missing
// BoxesTimeout, and its jump, seen by the missing MoveToPosition.
struct LetterStartRunFromBoxesSystem final : GroupSystem<GameEntity> {
    LetterStartRunFromBoxesSystem(GameContext& game, PositionsService& positions, AnimationService& animations,
                                  SoundsService& sounds)
        : GroupSystem(game, AllOf(M::Letter, M::Position, M::FlagJumpedOnBoxes, M::TransformReplacer, M::AnimationQueue)
                                .NoneOf(M::BoxesTimeout, M::MoveToPosition)),
          positions(positions),
          animations(animations),
          sounds(sounds) {}
    void Process(GameEntity* letter) override {
        letter->isFlagJumpedOnBoxes(false);
        // Set at the start of the run, not at its end. LettersRanOutOfScreenActionsSystem
        // recognises the arrival by this flag together with the absence of MoveToPosition.
        letter->isFlagRanOutOfScreen(true);
        const Vector2 t = positions.GetPointOutOfScreen();
        const Vector3 at = letter->position().value;
        // The curve of the jump is switched off before a straight move is set up. The target keeps
        // the letter's own z, so only x and y change on the way.
        letter->isBezierMove(false);
        letter->ReplaceMoveToPosition({t.x, t.y, at.z});
        letter->isTowardsMove(true);
        letter->isLerpMove(false);
        letter->ReplaceSpeed(18);
        animations.AddRunLoop(letter->animationQueue().value, at.x, t.x);
        const bool was = soundMute;
        soundMute = !soundMute;
        if (was) {
            letter->ReplacePlaySoundOneShot(sounds.PathToRandomRunSound());
            // The random delay of up to 2 spreads the run sounds of letters that leave at about
            // the same moment.
            letter->ReplaceSoundTimeout(Random::Range(0.f, 2.f));
        }
    }
    PositionsService& positions;
    AnimationService& animations;
    SoundsService& sounds;
    bool soundMute = false;
};

// Waits until the last letter has left the screen, then makes them all draggable and opens the
// hide-and-seek phase in one go. Clearing FlagRanOutOfScreen empties the arrived group, so this
// happens once.
struct LettersRanOutOfScreenActionsSystem final : IExecuteSystem {
    LettersRanOutOfScreenActionsSystem(GameContext& game, LettersService& letters, AnimationService& animations)
        : game(game),
          letters(letters),
          animations(animations),
          arrived(game.GetGroup(AllOf(M::Letter, M::Position, M::FlagRanOutOfScreen)
                                    .NoneOf(M::MoveToPosition, M::FlagAutoRunOutOfScreen))),
          all(game.GetGroup(M::Letter)) {}
    void Execute() override {
        // The first test matters before letters exist: 0 arrived of 0 letters would otherwise
        // count as everyone having arrived and start the peeking.
        if (arrived.Count() == 0 || arrived.Count() != all.Count()) return;
        for (GameEntity* letter : arrived.GetEntities()) {
            letter->isFlagRanOutOfScreen(false);
            letter->isCorrectCharacter(true);
            letter->isChilling(true);
            letter->isDragAndDrop(true);
            // Gives the letter temporary ids that are distinct and negative: the first letter gets
            // -2 and -3, the second -4 and -5. They stay below the -1 that means no mark, and
            // AttachedLetterToSilhouetteActionsSystem replaces both when the letter is placed.
            letter->ReplaceLetterId(--counter);
            letter->ReplaceMarkLink(--counter);
            // Moves the letter far to the side of where its run ended, so that it stays out of
            // view until a peek places it elsewhere.
            letter->position().value.x += 10000;
            letter->ReplaceScale(Vector3::One() * letters.letterSize);
            animations.StopRun(letter->animationQueue().value);
        }
        SetHideAndSeekActive(game, true);
    }
    GameContext& game;
    LettersService& letters;
    AnimationService& animations;
    Group<GameEntity> arrived;
    Group<GameEntity> all;
    int counter = -1;
};

// Letters in their silhouettes --------------------------------------------------------------------------------------

struct AttachedLetterToSilhouetteActionsSystem final : ReactiveSystem<GameEntity> {
    // Settles a letter in the silhouette where it was dropped and tells the mark that this place
    // is filled. The parts of the character raise the same DragAndDropAttached event; the filter
    // leaves those to AttachedDetailToSilhouetteActionsSystem.
    AttachedLetterToSilhouetteActionsSystem(GameContext& game, AnimationService& animations, SoundsService& sounds)
        : ReactiveSystem(game, M::DragAndDropAttached.Added()), game(game), animations(animations), sounds(sounds) {}
    bool Filter(GameEntity* letter) override {
        // HideAndSeekCharacter is required here and removed in React, so a letter that has been
        // placed once does not pass again.
        return letter->isLetter() && letter->isDragAndDrop() && letter->hasPosition() && letter->hasScaleSpeed() &&
               letter->hasLetterId() && letter->hasTransformReplacer() && letter->hasAnimationQueue() &&
               letter->hasHideAndSeekCharacter() && letter->hasBasePosition() && letter->hasDragAndDropAttached();
    }
    void React(const std::vector<GameEntity*>& letters) override {
        for (GameEntity* letter : letters) {
            GameEntity* silhouette = nullptr;
            for (GameEntity* candidate : game.GetEntities(
                     AllOf(M::SilhouetteId, M::Position, M::Scale, M::DragAndDropAttached, M::TransformReplacer))) {
                // Letter and silhouette carry the same DragAndDropAttached value, and that is what
                // pairs them. If several silhouettes matched, the last one would win; a letter
                // without a match is left as it is.
                if (candidate->dragAndDropAttached().value == letter->dragAndDropAttached().value)
                    silhouette = candidate;
            }
            if (!silhouette) continue;
            const Ref<Transform> object = letter->transformReplacer().value->GetTransform();
            // After the change of parent, Position must hold the local position, because the
            // target below is the letter's base position under that parent. Keeping the world
            // position here would make the letter jump at the start of its glide.
            object->SetParent(silhouette->transformReplacer().value->GetParent(), true);
            object->SetLocalEulerAngles({});
            letter->ReplacePosition(object->LocalPosition());
            // The two kinds of movement are switched in turn: the run used the straight one, the
            // glide into place uses the eased one, and the speeds differ accordingly.
            letter->isTowardsMove(false);
            letter->isLerpMove(true);
            letter->ReplaceMoveToPosition(letter->basePosition().value - Vector3(0, 0, 1));
            letter->ReplaceSpeed(120);
            letter->ReplaceScaleSpeed(110);
            letter->ReplaceScaleToValue(silhouette->scale().value);
            letter->isLerpScale(true);
            const int markId = silhouette->hasMarkLink() ? silhouette->markLink().value : -1;
            GameEntity* mark = game.GetEntityWithMarkId(markId);
            // Removing the silhouette's id is what brings a mark to completion:
            // FindMarkReadyToPronunciationSystem takes a mark when this list is empty. A
            // silhouette without a mark link gives -1, and the test on the mark covers a lookup
            // that finds nothing.
            if (mark && mark->hasSilhouetteLinks())
                std::erase(mark->silhouetteLinks().value, silhouette->silhouetteId().value);
            letter->ReplaceMarkLink(markId);
            animations.AddJoinToBoxReaction(letter->animationQueue().value);
            // From here on the letter's id equals its silhouette's id.
            // AddPronounceToLettersInMarkSystem relies on this to sort the letters of a mark and
            // to find the silhouettes to hide.
            letter->ReplaceLetterId(silhouette->silhouetteId().value);
            letter->RemoveHideAndSeekCharacter();
            // Takes the placed letter and its silhouette out of the hint hand's choice, so that
            // the hand does not point at a pair that is already solved.
            if (letter->hasHandHelperMember()) letter->RemoveHandHelperMember();
            if (letter->hasHandHelperPairIndex()) letter->RemoveHandHelperPairIndex();
            letter->isHandHelperElementActive(false);
            silhouette->isHandHelperElementActive(false);
            // In a mark of several letters, each says its name as it is placed. A single letter
            // stays silent here, because StartPronounceLettersInMarkSystem says its name shortly
            // afterwards and it would be heard twice.
            if (mark && LetterCount(mark->spelling().value) > 1) sounds.PlayLetterName(letter->name().value);
            Highlight(game, letter, false);
            letter->ReplacePlaySoundOneShot(sounds.LetterAttached);
        }
    }
    GameContext& game;
    AnimationService& animations;
    SoundsService& sounds;
};

// Takes marks whose silhouettes are all filled and starts their reading. Nothing is taken while
// peeking is paused, so a mark completed during another one's reading waits until that box has
// opened.
struct FindMarkReadyToPronunciationSystem final : IExecuteSystem {
    explicit FindMarkReadyToPronunciationSystem(GameContext& game)
        : game(game),
          marks(game.GetGroup(AllOf(M::Mark, M::TransformReplacer, M::SilhouetteLinks)
                                  .NoneOf(M::FlagLettersCollectedInMark, M::Timeout, M::FlagReadyToOpenBox))) {}
    void Execute() override {
        // Peeking is asked about once a frame, so that marks completed in the same frame are all taken.
        if (!HideAndSeekActive(game)) return;
        for (GameEntity* mark : marks.GetEntities()) {
            if (!mark->silhouetteLinks().value.empty()) continue;
            mark->isFlagLettersCollectedInMark(true);
            game.infoEntity()->isFlagCollectedFirstMark(true);
            // The flag is combined with a BoxesTimeout of 1, half of openBoxTimeout, so the last
            // letter has time to glide into place before AddPronounceToLettersInMarkSystem goes
            // on.
            mark->isFlagReadyToPronunciation(true);
            mark->ReplaceTimeout(openBoxTimeout * 0.5f);
            mark->ReplaceBoxesTimeout(openBoxTimeout * 0.5f);
            // Pauses the peeking, and with it this system, until OpenBoxActionsSystem opens the
            // box.
            SetHideAndSeekActive(game, false);
        }
    }
    static constexpr float openBoxTimeout = 2;
    GameContext& game;
    Group<GameEntity> marks;
};

// Prepares the letters of a completed mark for reading and starts to hide their silhouettes. Marks
// with FlagCutsceneElement are excluded because the final word reuses FlagReadyToPronunciation;
// without that, this system could clear the flag before PronounceMarkSystem reads the syllable.
struct AddPronounceToLettersInMarkSystem final : GroupSystem<GameEntity> {
    explicit AddPronounceToLettersInMarkSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Mark, M::TransformReplacer, M::SilhouetteLinks, M::FlagReadyToPronunciation)
                                .NoneOf(M::FlagCutsceneElement, M::BoxesTimeout)),
          game(game) {}
    void Process(GameEntity* mark) override {
        mark->isFlagReadyToPronunciation(false);
        std::vector<GameEntity*> letters;
        for (GameEntity* letter : game.GetEntities(
                 AllOf(M::Letter, M::DragAndDrop, M::Position, M::MarkLink, M::TransformReplacer, M::LetterId)
                     .NoneOf(M::FlagReadyToPronunciation))) {
            if (letter->markLink().value == mark->markId().value) letters.push_back(letter);
        }
        std::ranges::sort(letters, {}, [](const GameEntity* letter) { return letter->letterId().value; });
        for (GameEntity* letter : letters) {
            // Two or more letters count as pronounced at once, since each said its name when it
            // was placed. A single letter has been silent so far and is sent through
            // StartPronounceLettersInMarkSystem after 0.2.
            if (letters.size() >= 2) {
                letter->isFlagPronounced(true);
            } else {
                letter->isFlagReadyToPronunciation(true);
                letter->ReplaceTimeout(0.2f);
            }
            GameEntity* silhouette = game.GetEntityWithSilhouetteId(letter->letterId().value);
            // The letter's own flags are already set at this point, so a missing silhouette costs
            // only its hiding and doesn't stop the reading of the mark.
            if (!silhouette) {
                Log::Error("PAIR : " + std::to_string(letter->letterId().value));
                continue;
            }
            silhouette->isDisabled(true);
            // The silhouette stays for another 0.5 under the letter; SilhouetteDisableSystem
            // switches it off when this has run out.
            silhouette->ReplaceTimeout(0.5f);
        }
    }
    GameContext& game;
};

// Switches off the silhouette's object after its delay and clears Disabled, which takes the entity
// out of the filter although the entity itself lives on.
struct SilhouetteDisableSystem final : GroupSystem<GameEntity> {
    explicit SilhouetteDisableSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::SilhouetteId, M::Disabled, M::TransformReplacer).NoneOf(M::Timeout)) {}
    void Process(GameEntity* silhouette) override {
        silhouette->transformReplacer().value->GetTransform()->sceneObject->SetActive(false);
        silhouette->isDisabled(false);
    }
};

// Says the name of the letter in a one-letter mark, the single case in which
// AddPronounceToLettersInMarkSystem asks for it.
struct StartPronounceLettersInMarkSystem final : GroupSystem<GameEntity> {
    StartPronounceLettersInMarkSystem(GameContext& game, AnimationService& animations, SoundsService& sounds)
        : GroupSystem(game, AllOf(M::Letter, M::DragAndDrop, M::Position, M::Name, M::MarkLink, M::TransformReplacer,
                                  M::FlagReadyToPronunciation, M::AnimationQueue)
                                .NoneOf(M::Timeout)),
          animations(animations),
          sounds(sounds) {}
    void Process(GameEntity* letter) override {
        letter->isFlagReadyToPronunciation(false);
        letter->isFlagPronounced(true);
        // FlagPronounced is set at once, but FindPronouncedMarkSystem ignores letters with a
        // Timeout, so the box waits for 1 while the name is heard.
        letter->ReplaceTimeout(1);
        animations.AddLetterPronounceReaction(letter->animationQueue().value);
        sounds.PlayLetterName(letter->name().value);
    }
    AnimationService& animations;
    SoundsService& sounds;
};

// Decides that a mark has been read and schedules the opening of its box. From completion, a
// two-letter mark takes about 1 + 1.1 = 2.1 until it opens, and a one-letter mark about 1 + 0.2 +
// 1 + 0.1 = 2.3.
struct FindPronouncedMarkSystem final : GroupSystem<GameEntity> {
    FindPronouncedMarkSystem(GameContext& game, AnimationService& animations, SoundsService& sounds)
        : GroupSystem(game, AllOf(M::Mark, M::FlagLettersCollectedInMark, M::SilhouetteLinks, M::Spelling)
                                .NoneOf(M::FlagReadyToOpenBox, M::FlagMarkPronouncedWhenCollected)),
          game(game),
          animations(animations),
          sounds(sounds) {}
    void Process(GameEntity* mark) override {
        if (!mark->silhouetteLinks().value.empty()) return;
        std::vector<GameEntity*> pronounced;
        for (GameEntity* letter :
             game.GetEntities(AllOf(M::Letter, M::FlagPronounced, M::MarkLink).NoneOf(M::Timeout))) {
            if (letter->markLink().value == mark->markId().value) pronounced.push_back(letter);
        }
        // The number of pronounced letters must equal the number of characters in the spelling, so
        // one letter that is still speaking holds back the whole mark.
        if (static_cast<int>(pronounced.size()) != LetterCount(mark->spelling().value)) return;
        mark->isFlagReadyToOpenBox(true);
        if (LetterCount(mark->spelling().value) > 1) {
            // The letters are now joined into the syllable's sound, and all of them react
            // together. A one-letter mark skips this, as its letter has just been heard.
            sounds.PlayPlayBoxesPhonics(mark->soundKey().value);
            mark->ReplaceTimeout(delayDefault + delayForPronounceOfSyllable);
            for (GameEntity* letter : pronounced) {
                if (letter->hasAnimationQueue()) animations.AddLetterPronounceReaction(letter->animationQueue().value);
            }
        } else {
            mark->ReplaceTimeout(delayDefault);
        }
        // This flag stays on. It keeps the mark from being read a second time here, and
        // AllBoxesHasBeenOpenedActionsSystem counts the marks that carry it.
        mark->isFlagMarkPronouncedWhenCollected(true);
        // Returns the letters to their unread state, so the count above starts from zero if their
        // mark is ever asked again.
        for (GameEntity* letter : pronounced) letter->isFlagPronounced(false);
    }
    // Added to delayDefault for marks of several letters, to leave the syllable time to sound: 0.1
    // + 1 = 1.1 against 0.1 for a single letter.
    float delayForPronounceOfSyllable = 1;
    float delayDefault = 0.1f;
    GameContext& game;
    AnimationService& animations;
    SoundsService& sounds;
};

// Boxes open ----------------------------------------------------------------------------------------------------------

struct OpenBoxActionsSystem final : GroupSystem<GameEntity> {
    // Opens the box of a mark that has been read. Mark and box belong together by equal ids, and a
    // missing box or background only skips its own effect, so the parts still come.
    OpenBoxActionsSystem(GameContext& game, SoundsService& sounds)
        : GroupSystem(game,
                      AllOf(M::Mark, M::FlagReadyToOpenBox, M::MarkId).NoneOf(M::Timeout, M::FlagCutsceneElement)),
          game(game),
          sounds(sounds) {}
    void Process(GameEntity* mark) override {
        mark->isFlagReadyToOpenBox(false);
        if (GameEntity* background = game.backgroundEntity(); background && background->hasBackgroundBehaviour()) {
            background->backgroundBehaviour().value->ShowBackground(false);
        }
        if (GameEntity* box = game.GetEntityWithBoxId(mark->markId().value)) {
            // The 2 is the number of names in openBoxesAnim; a longer list needs a larger bound
            // here, or the new names are never drawn.
            box->ReplaceAnimationStart(Names::openBoxesAnim[static_cast<std::size_t>(Random::Range(0, 2))], 1.f,
                                       WrapMode::Once);
        }
        mark->isFlagStartShowDetails(true);
        // StartFallDetailsSystem waits for this 0.8, so the parts come out while the box is
        // opening and not before.
        mark->ReplaceTimeout(0.8f);
        mark->ReplacePlaySoundOneShot(sounds.PathToRandomOpenBoxSound());
        // Resumes the peeking and allows FindMarkReadyToPronunciationSystem to take the next
        // completed mark.
        SetHideAndSeekActive(game, true);
    }
    GameContext& game;
    SoundsService& sounds;
};

// Throws the next group of parts out of an opened box. The group follows the order of opening and
// not the box's id: with the counter at 1, whichever box opens next throws group 1 and leaves the
// counter at 2.
struct StartFallDetailsSystem final : GroupSystem<GameEntity> {
    StartFallDetailsSystem(GameContext& game, SoundsService& sounds)
        : GroupSystem(game,
                      AllOf(M::Mark, M::FlagStartShowDetails, M::MarkId).NoneOf(M::Timeout, M::FlagCutsceneElement)),
          game(game),
          sounds(sounds) {}
    void Process(GameEntity* mark) override {
        mark->isFlagStartShowDetails(false);
        GameEntity* info = game.infoEntity();
        const int g = info->currentDetailGroup().value;
        GameEntity* box = game.GetEntityWithBoxId(mark->markId().value);
        Vector3 start = WorldOf(mark);
        if (box && box->hasBoxBehaviour()) {
            const Ref<Transform> object = box->boxBehaviour().value->SceneObject()->transform;
            // The parts start at the box's first grandchild. Both child counts are tested before
            // the access, and a box built otherwise falls back to the mark's world position.
            if (object->ChildCount() > 0 && object->GetChild(0)->ChildCount() > 0) {
                start = object->GetChild(0)->GetChild(0)->Position();
            }
        }
        for (GameEntity* detail : game.GetEntities(
                 AllOf(M::Detail, M::Position, M::DetailBehaviour, M::DetailGroupId).NoneOf(M::FlagDetailShowed))) {
            if (detail->detailGroupId().value != g) continue;
            detail->detailBehaviour().value->StartFall(start, detail->scale().value);
            detail->isFlagDetailShowed(true);
            // Keeps the part from being dragged for 0.5, while it is still in flight.
            detail->ReplaceTimeout(0.5f);
            detail->ReplacePosition(WorldOf(mark));
        }
        // Advanced per mark and not per pass, so two boxes that throw in the same pass give out
        // different groups. It also advances when the group was empty.
        info->ReplaceCurrentDetailGroup(g + 1);
        if (box && box->hasBoxBehaviour() && box->hasBoxTransform()) {
            box->boxBehaviour().value->StartHideCapShadow(box->boxTransform().value);
        }
        mark->ReplacePlaySoundOneShot(sounds.ThrowDetails);
    }
    GameContext& game;
    SoundsService& sounds;
};

// Makes a thrown part draggable after its flight, and frees its target for the drop. A part
// without a matching target doesn't get DragAndDrop, so it stays in the filter and is tried again.
struct ActivateDragAndDropDetailsSystem final : GroupSystem<GameEntity> {
    explicit ActivateDragAndDropDetailsSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Detail, M::Position, M::DetailBehaviour, M::DetailGroupId, M::FlagDetailShowed)
                                .NoneOf(M::Timeout, M::DragAndDrop)),
          game(game) {}
    void Process(GameEntity* detail) override {
        for (GameEntity* target : game.GetEntities(AllOf(M::DragAndDropTarget, M::TransformReplacer))) {
            if (target->dragAndDropTarget().value != detail->dragAndDropMember().value) continue;
            detail->isDragAndDrop(true);
            const Ref<Transform> object = target->transformReplacer().value->GetTransform();
            // The target leaves its parent but keeps its place, and its world position is stored,
            // because the parts and their targets have to be compared in the same space.
            object->SetParent({}, true);
            target->ReplacePosition(object->Position());
        }
    }
    GameContext& game;
};

// Moves a dropped part exactly onto its target and removes the target from view. Parts and targets
// are paired by the drag key.
struct AttachedDetailToSilhouetteActionsSystem final : ReactiveSystem<GameEntity> {
    AttachedDetailToSilhouetteActionsSystem(GameContext& game, SoundsService& sounds)
        : ReactiveSystem(game, M::DragAndDropAttached.Added()),
          sounds(sounds),
          targets(game.GetGroup(AllOf(M::DragAndDropTarget, M::TransformReplacer))) {}
    bool Filter(GameEntity* detail) override {
        return detail->isDetail() && detail->isDragAndDrop() && detail->hasPosition() &&
               detail->hasDragAndDropMember() && detail->hasTransformReplacer();
    }
    void React(const std::vector<GameEntity*>& details) override {
        for (GameEntity* detail : details) {
            for (GameEntity* target : targets.GetEntities()) {
                if (target->dragAndDropTarget().value != detail->dragAndDropMember().value) continue;
                if (target->hasHighlightingBehaviour()) target->highlightingBehaviour().value->StopHighlight();
                // Undoes the 7000 that ReactOnDetailTappedSystem took from the target when the
                // part was picked up. The release handler skips attached parts, so it has to
                // happen here, and before the position is used as the part's destination.
                if (target->hasPosition()) target->position().value.z += 7000;
                const Ref<Transform> place = target->transformReplacer().value->GetTransform();
                place->sceneObject->SetActive(false);
                const Vector3 at = target->hasPosition() ? target->position().value : place->Position();
                detail->isTowardsMove(false);
                detail->isLerpMove(true);
                detail->ReplaceMoveToPosition(at + attachedShift);
                detail->ReplaceSpeed(180);
                detail->ReplaceScaleSpeed(180);
                // The part ends at the target's own scale, which also removes the enlargement it
                // had while it was held.
                detail->ReplaceScaleToValue(place->LocalScale());
                detail->isLerpScale(true);
                target->ReplacePosition(at);
            }
            detail->ReplacePlaySoundOneShot(sounds.DetailAttached);
        }
    }
    // Ends the part 1 lower in z than its target, so the two don't share the same depth.
    static constexpr Vector3 attachedShift{0, 0, -1};
    SoundsService& sounds;
    Group<GameEntity> targets;
};

// Shakes a box that is still closed, as a reminder of where letters are missing. The background's
// Timeout serves as the clock: while it runs nothing shakes, and each shake restarts it at 10.
struct ShakeBoxesWithTimeoutSystem final : IExecuteSystem {
    explicit ShakeBoxesWithTimeoutSystem(GameContext& game)
        : game(game),
          open(game.GetGroup(AllOf(M::Mark, M::MarkId, M::Spelling).NoneOf(M::FlagLettersCollectedInMark))) {}
    void Execute() override {
        GameEntity* background = game.backgroundEntity();
        // The count test also protects GetMark, which draws an index from the list of open marks
        // and needs at least one. Marks leave that list as soon as their letters are complete.
        if (!background || open.Count() == 0 || !HideAndSeekActive(game) || background->hasTimeout()) return;
        GameEntity* mark = GetMark();
        background->ReplaceTimeout(10);
        if (!HideAndSeekActive(game)) return;
        if (GameEntity* box = game.GetEntityWithBoxId(mark->markId().value)) ShakeBox(box);
    }
    /// The first open mark that holds the held letter, else any open mark.
    GameEntity* GetMark() {
        const std::vector<GameEntity*> marks = open.GetEntities();
        const auto held = game.GetEntities(AllOf(M::Letter, M::Tapped, M::Name));
        if (!held.empty()) {
            for (GameEntity* mark : marks) {
                // Looks for the held letter's name anywhere in the spelling, so holding an A can
                // shake the box of MA. If no open mark contains it, the choice is random as
                // without a held letter.
                if (mark->spelling().value.find(held.front()->name().value) != std::string::npos) return mark;
            }
        }
        return marks[static_cast<std::size_t>(Random::Range(0, static_cast<int>(marks.size())))];
    }
    void ShakeBox(GameEntity* randomBox) {
        randomBox->ReplaceAnimationStart(Names::shakeBoxesAnim[static_cast<std::size_t>(Random::Range(0, 2))], 1.f,
                                         WrapMode::Once);
    }
    GameContext& game;
    Group<GameEntity> open;
};

// Declares the word complete when each mark has been read and has no Timeout left.
// OpenBoxActionsSystem runs earlier in the pass and renews the timeout when it opens a box, so the
// last mark is not counted before its parts are thrown.
struct AllBoxesHasBeenOpenedActionsSystem final : IExecuteSystem {
    explicit AllBoxesHasBeenOpenedActionsSystem(GameContext& game)
        : game(game),
          read(
              game.GetGroup(AllOf(M::Mark, M::FlagLettersCollectedInMark, M::MarkId, M::FlagMarkPronouncedWhenCollected)
                                .NoneOf(M::Timeout))),
          marks(game.GetGroup(M::Mark)) {}
    void Execute() override {
        GameEntity* info = game.infoEntity();
        // Without the test for zero marks, 0 read of 0 would pass before the marks are created.
        // The flag on the info entity is left on and keeps this from repeating.
        if (!info || info->isFlagMarksAssembled() || read.Count() != marks.Count() || marks.Count() == 0) return;
        info->isFlagMarksAssembled(true);
    }
    GameContext& game;
    Group<GameEntity> read;
    Group<GameEntity> marks;
};

// Shakes all boxes together once the word is complete and plans their disappearance one after
// another, in id order.
struct ShakeBoxesWhenCharacterAssembledSystem final : ReactiveSystem<GameEntity> {
    explicit ShakeBoxesWhenCharacterAssembledSystem(GameContext& game)
        : ReactiveSystem(game, M::FlagMarksAssembled.Added()), game(game) {}
    bool Filter(GameEntity* info) override { return info->isFlagMarksAssembled() && !info->isFlagBoxesShook(); }
    void React(const std::vector<GameEntity*>&) override {
        std::vector<GameEntity*> boxes = game.GetEntities(AllOf(M::Box, M::BoxId).NoneOf(M::BoxShook));
        std::ranges::sort(boxes, {}, [](const GameEntity* box) { return box->boxId().value; });
        for (GameEntity* box : boxes) {
            box->isBoxShook(true);
            box->ReplaceAnimationStart(game.infoEntity()->shakeBoxAnimationName().value, 1.f, WrapMode::Once);
            box->ReplaceAnimationTimeout(1);
            // The extra 1 matches the delay of the shake above. The first box gets 3, the second
            // 3.1, the third 3.2, so the row fades from its first box to its last.
            box->ReplaceTimeout(timeToStartHide + 1);
            timeToStartHide += 0.1f;
        }
    }
    GameContext& game;
    float timeToStartHide = 2;
};

// Fades a shaken box when its turn has come. BoxHidden keeps it from being started twice, since
// the box gets a new Timeout that will also run out.
struct HideBoxesAfterShakeSystem final : GroupSystem<GameEntity> {
    HideBoxesAfterShakeSystem(GameContext& game, BoxesAssetsPreparer& preparer)
        : GroupSystem(game, AllOf(M::Box, M::BoxShook, M::BoxBehaviour).NoneOf(M::Timeout, M::BoxHidden)),
          preparer(preparer) {}
    void Process(GameEntity* box) override {
        box->isBoxHidden(true);
        const Ref<IBox> behaviour = box->boxBehaviour().value;
        // Has to come before StartHide: the box first gets materials of its own, so that its fade
        // does not change other objects with the same material.
        preparer.ResetMainMaterial(behaviour->SceneObject());
        behaviour->StartHide(box->hasBoxTransform() ? box->boxTransform().value : Ref<Transform>());
        // Marks the box as still fading for 1; AllDetailsHasBeenAttachedActionsSystem and
        // SetMarksTogetherActionsSystem wait for it.
        box->ReplaceTimeout(1);
    }
    BoxesAssetsPreparer& preparer;
};

// Joins the two halves of the game: the parts on the character and the reading of the syllables,
// which may finish in either order.
struct AllDetailsHasBeenAttachedActionsSystem final : IExecuteSystem {
    explicit AllDetailsHasBeenAttachedActionsSystem(GameContext& game)
        : game(game),
          details(game.GetGroup(M::Detail)),
          attached(game.GetGroup(AllOf(M::Detail, M::DragAndDropAttached))),
          fading(game.GetGroup(AllOf(M::Box, M::BoxHidden, M::Timeout))) {}
    void Execute() override {
        GameEntity* info = game.infoEntity();
        // Boxes that are fading hold this back. Boxes that still wait for their turn lack
        // BoxHidden and don't, but SetMarksTogetherActionsSystem waits for those itself.
        if (!info || info->isFlagCharacterAssembled() || details.Count() != attached.Count() || fading.Count() > 0)
            return;
        // The parts are all on; the word waits for every syllable to have been read.
        if (!info->isFlagMarksAssembled()) return;
        info->isFlagCharacterAssembled(true);
        info->isFlagNeedMoveMarkToJoinedPos(true);
        info->isFlagNeedToDestroyDetailsObjects(true);
        info->isFlagNeedToPackageCharacters(true);
        // DestroyAllDetailsAndTargetDetailsSystem and PackageAllCharactersSystem both watch this
        // timeout and act when the 2 are over; the joining of the marks does not depend on it.
        info->ReplaceTimeout(2);
    }
    GameContext& game;
    Group<GameEntity> details;
    Group<GameEntity> attached;
    Group<GameEntity> fading;
};

// The word --------------------------------------------------------------------------------------------------------

struct SetMarksTogetherActionsSystem final : IExecuteSystem {
    // Lines up the marks as one word and schedules their syllables. It waits until no box has a
    // Timeout, which covers both the staggered wait and the fade.
    SetMarksTogetherActionsSystem(GameContext& game, BoxCreateService& boxes, PositionsService& positions)
        : game(game), boxes(boxes), positions(positions), boxesWaiting(game.GetGroup(AllOf(M::Box, M::Timeout))) {}
    void Execute() override {
        GameEntity* info = game.infoEntity();
        if (!info || !info->isFlagNeedMoveMarkToJoinedPos() || boxesWaiting.Count() > 0) return;
        std::vector<GameEntity*> marks =
            game.GetEntities(AllOf(M::Mark, M::MarkId, M::TransformReplacer, M::Scale, M::Position).NoneOf(M::Timeout));
        // Sorting by mark id puts the syllables in reading order. The row of positions and the
        // delays below both follow this order by index.
        std::ranges::sort(marks, {}, [](const GameEntity* mark) { return mark->markId().value; });
        std::vector<Ref<Transform>> transforms;
        for (GameEntity* mark : marks) {
            const Ref<Transform> object = mark->transformReplacer().value->GetTransform();
            // The marks leave their parents without moving, and their stored position and scale
            // are refreshed, because the joined row is laid out for marks without a parent.
            object->SetParent({}, true);
            mark->ReplacePosition(object->Position());
            mark->ReplaceScale(object->LocalScale());
            transforms.push_back(object);
        }
        const std::vector<Vector3> row = positions.GetJoinedPositions(transforms, 1, boxes.SpacesIndexesForName());
        float delay = delayToPronounce;
        for (std::size_t k = 0; k < marks.size(); ++k) {
            GameEntity* mark = marks[k];
            mark->isTowardsMove(true);
            mark->isLerpMove(false);
            mark->ReplaceMoveToPosition(row[k]);
            mark->ReplaceSpeed(15);
            mark->ReplaceScaleToValue(mark->scale().value * BoxCreateService::MarksScaleFactorFinal);
            mark->ReplaceScaleSpeed(70);
            mark->isLerpScale(true);
            mark->isFlagReadyToPronunciation(true);
            mark->isFlagCutsceneElement(true);
            // The delays grow by 0.8 from 0.7, so three marks are read at 0.7, 1.5 and 2.3.
            // FlagCutsceneElement, set just above, directs them to PronounceMarkSystem.
            mark->ReplaceTimeout(delay);
            delay += delayStep;
        }
        info->isFlagNeedMoveMarkToJoinedPos(false);
        info->isFlagNeedToPlayWord(true);
    }
    GameContext& game;
    BoxCreateService& boxes;
    PositionsService& positions;
    Group<GameEntity> boxesWaiting;
    float delayToPronounce = 0.7f;
    float delayStep = 0.8f;
};

// Reads one syllable of the joined word when its delay is over, with the letters of that mark
// moving along. It shares FlagReadyToPronunciation with the earlier reading and is told apart by
// FlagCutsceneElement.
struct PronounceMarkSystem final : GroupSystem<GameEntity> {
    PronounceMarkSystem(GameContext& game, AnimationService& animations, SoundsService& sounds)
        : GroupSystem(
              game, AllOf(M::Mark, M::FlagReadyToPronunciation, M::SilhouetteLinks, M::FlagCutsceneElement, M::SoundKey)
                        .NoneOf(M::Timeout)),
          game(game),
          animations(animations),
          sounds(sounds) {}
    void Process(GameEntity* mark) override {
        mark->isFlagReadyToPronunciation(false);
        for (GameEntity* letter : game.GetEntities(AllOf(M::Letter, M::DragAndDrop, M::Position, M::Name,
                                                         M::TransformReplacer, M::AnimationQueue, M::MarkLink))) {
            if (letter->markLink().value == mark->markId().value) {
                animations.AddLetterPronounceReaction(letter->animationQueue().value);
            }
        }
        // Holds the mark for 1.1 after its syllable begins. PackMarksAndPlayWordSystem waits for
        // this, so the whole word doesn't cut off the last syllable: for three marks it starts at
        // about 2.3 + 1.1 = 3.4.
        mark->ReplaceTimeout(1.1f);
        sounds.PlayPlayBoxesPhonics(mark->soundKey().value);
        mark->isFlagPronounced(true);
    }
    GameContext& game;
    AnimationService& animations;
    SoundsService& sounds;
};

// Puts the marks under one parent and plays the whole word once the last syllable has been heard.
struct PackMarksAndPlayWordSystem final : IExecuteSystem {
    PackMarksAndPlayWordSystem(GameContext& game, const SceneObjectFactory& factory, BoxCreateService& boxes,
                               SoundsService& sounds)
        : game(game), factory(factory), boxes(boxes), sounds(sounds), marks(game.GetGroup(M::Mark)) {}
    void Execute() override {
        GameEntity* info = game.infoEntity();
        if (!info || !info->isFlagNeedToPlayWord()) return;
        const std::vector<GameEntity*> all = marks.GetEntities();
        for (const GameEntity* mark : all) {
            // One mark that is unread, incomplete or still timed is enough to leave; the flag on
            // the info entity stays on, so the test is repeated on the next pass.
            if (!mark->isFlagPronounced() || !mark->hasSpelling() || !mark->hasTransformReplacer() ||
                mark->hasTimeout()) {
                return;
            }
        }
        info->isFlagNeedToPlayWord(false);
        const Ref<SceneObject> parent = factory.Instantiate(BoxCreateService::BoxParentPath);
        for (GameEntity* mark : all) {
            // The marks must be under the parent before the bounce starts on it, so that they
            // bounce as one word. Their Position then becomes local, which later moves have to
            // build on.
            mark->transformReplacer().value->SetParent(parent->transform);
            const Ref<Transform> object = mark->transformReplacer().value->GetTransform();
            mark->ReplacePosition(object->LocalPosition());
            // Gives the word 2 to be heard; AllMarksHasBeenPronouncedActionsSystem starts the
            // final scene when these timeouts are gone.
            mark->ReplaceTimeout(2);
        }
        Older::Anim::PlayWithSound(parent, Names::bounce, 1, false, WrapMode::Default, 1, std::nullopt, true);
        sounds.PlayPlayBoxesPhonics(boxes.CurrentCharacterName());
        info->isFlagFinalCutsceneStarted(true);
    }
    GameContext& game;
    const SceneObjectFactory& factory;
    BoxCreateService& boxes;
    SoundsService& sounds;
    Group<GameEntity> marks;
};

// The end ---------------------------------------------------------------------------------------------------------

struct AllMarksHasBeenPronouncedActionsSystem final : IExecuteSystem {
    // Starts the final scene after the whole word. FlagPronounced is still set from the syllables,
    // so in practice the timeouts set with the word are what it waits for.
    explicit AllMarksHasBeenPronouncedActionsSystem(GameContext& game) : game(game), marks(game.GetGroup(M::Mark)) {}
    void Execute() override {
        GameEntity* info = game.infoEntity();
        if (!info || !info->isFlagFinalCutsceneStarted()) return;
        for (const GameEntity* mark : marks.GetEntities()) {
            if (!mark->isFlagPronounced() || mark->hasTimeout()) return;
        }
        info->isFlagFinalCutsceneStarted(false);
        // Adding this component triggers the two systems that move the marks and the character.
        // They are added after this one, so they can react in the same pass.
        info->isMoveGameElementsBeforeCutscene(true);
        const auto characters =
            game.GetEntities(AllOf(M::Character, M::CharacterBehaviour).NoneOf(M::FlagPackagingOfCharacter));
        for (GameEntity* character : characters) {
            // StartFinalAnimationOfCharactersSystem waits for this 3 before it begins to count the
            // length of the scene.
            character->ReplaceAnimationTimeout(3);
            character->characterBehaviour().value->StartFinalAnimation(0);
        }
        for (GameEntity* character : characters) {
            character->isFlagPackagingOfCharacter(true);
            character->isFlagNeedToPlayCharacterFinalAnim(true);
        }
    }
    GameContext& game;
    Group<GameEntity> marks;
};

// Removes the loose parts and their targets after the info entity's timeout. The request flag is
// not cleared, so the test for Destroyed is what keeps an entity from being marked again.
struct DestroyAllDetailsAndTargetDetailsSystem final : IExecuteSystem {
    explicit DestroyAllDetailsAndTargetDetailsSystem(GameContext& game) : game(game) {}
    void Execute() override {
        GameEntity* info = game.infoEntity();
        if (!info || !info->isFlagNeedToDestroyDetailsObjects() || info->hasTimeout()) return;
        for (GameEntity* entity :
             game.GetEntities(AllOf(M::Destroyer).AnyOf(M::Detail, M::DetailTarget).NoneOf(M::Destroyed))) {
            entity->isDestroyed(true);
        }
    }
    GameContext& game;
};

// Packages each character once after the same timeout. As the request flag stays on,
// FlagCharacterPackaged on the character does the work of stopping the repetition.
struct PackageAllCharactersSystem final : IExecuteSystem {
    explicit PackageAllCharactersSystem(GameContext& game) : game(game) {}
    void Execute() override {
        GameEntity* info = game.infoEntity();
        if (!info || !info->isFlagNeedToPackageCharacters() || info->hasTimeout()) return;
        for (GameEntity* character :
             game.GetEntities(AllOf(M::Character, M::CharacterBehaviour).NoneOf(M::FlagCharacterPackaged))) {
            character->isFlagCharacterPackaged(true);
            character->characterBehaviour().value->PackageCharacter();
        }
    }
    GameContext& game;
};

// Sets how long the final scene may last, by the character's name, once its preparation is over.
// ReadyToFadeScreen together with this BoxesTimeout hands the character to
// FadeScreenAndLoadNextGameSystem.
struct StartFinalAnimationOfCharactersSystem final : GroupSystem<GameEntity> {
    StartFinalAnimationOfCharactersSystem(GameContext& game, BoxCreateService& boxes)
        : GroupSystem(
              game,
              AllOf(M::Character, M::FlagNeedToPlayCharacterFinalAnim).NoneOf(M::AnimationTimeout, M::AnimationStart)),
          boxes(boxes) {}
    void Process(GameEntity* character) override {
        character->isFlagNeedToPlayCharacterFinalAnim(false);
        character->ReplaceBoxesTimeout(AnimationService::GetTimeOutByCharacter(boxes.CurrentCharacterName()));
        character->isReadyToFadeScreen(true);
    }
    BoxCreateService& boxes;
};

// Clears the word out of the way of the final scene. The marks had been moving in the straight
// mode and are switched to the eased one; their target is 1000 below their current Position, which
// is local to the common parent by now.
struct FinalCutsceneMoveDownBoxesSystem final : ReactiveSystem<GameEntity> {
    explicit FinalCutsceneMoveDownBoxesSystem(GameContext& game)
        : ReactiveSystem(game, M::MoveGameElementsBeforeCutscene.Added()), game(game) {}
    void React(const std::vector<GameEntity*>&) override {
        for (GameEntity* mark : game.GetEntities(AllOf(M::Mark, M::Position))) {
            mark->isLerpMove(true);
            mark->isTowardsMove(false);
            mark->ReplaceMoveToPosition(mark->position().value - Vector3(0, 1000, 0));
            mark->ReplaceSpeed(20);
        }
    }
    GameContext& game;
};

// Brings the character to the place and size that its own behaviour names for the final scene. Its
// z is kept, so its depth among the other objects does not change.
struct FinalCutsceneMoveDownCharacterSystem final : ReactiveSystem<GameEntity> {
    explicit FinalCutsceneMoveDownCharacterSystem(GameContext& game)
        : ReactiveSystem(game, M::MoveGameElementsBeforeCutscene.Added()), game(game) {}
    void React(const std::vector<GameEntity*>&) override {
        for (GameEntity* character : game.GetEntities(AllOf(M::Character, M::CharacterBehaviour, M::Position))) {
            const Ref<ICharacter> behaviour = character->characterBehaviour().value;
            const Vector3 final = behaviour->GetFinalPosition();
            character->isTowardsMove(true);
            character->ReplaceMoveToPosition({final.x, final.y, character->position().value.z});
            character->ReplaceSpeed(20);
            character->isLerpScale(true);
            character->ReplaceScaleToValue(behaviour->GetFinalScale());
            character->ReplaceScaleSpeed(40);
        }
    }
    GameContext& game;
};

// Ends the game when the character's scene time has run out. The pointer may be null, in which
// case nothing is finished; it does not keep the executor alive, so the executor must outlive this
// system.
struct FadeScreenAndLoadNextGameSystem final : GroupSystem<GameEntity> {
    FadeScreenAndLoadNextGameSystem(GameContext& game, MinigameExecutor* executor)
        : GroupSystem(game, AllOf(M::Character, M::ReadyToFadeScreen).NoneOf(M::BoxesTimeout)), executor(executor) {}
    void Process(GameEntity* character) override {
        character->isReadyToFadeScreen(false);
        if (executor) executor->FinishGame(0.5f);
    }
    MinigameExecutor* executor;
};

// The child's touches ---------------------------------------------------------------------------------------------

struct ActionOnLetterTappedSystem final : ReactiveSystem<GameEntity> {
    // Turns a touched letter from a peeking one into a held one. Letters already attached are
    // filtered out, so a placed letter no longer reacts.
    ActionOnLetterTappedSystem(GameContext& game, LettersService& letters, AnimationService& animations,
                               SoundsService& sounds)
        : ReactiveSystem(game, M::Tapped.Added()),
          game(game),
          letters(letters),
          animations(animations),
          sounds(sounds) {}
    bool Filter(GameEntity* letter) override {
        return letter->isLetter() && letter->isDragAndDrop() && letter->hasPosition() && letter->hasScaleSpeed() &&
               letter->hasAnimationQueue() && !letter->hasDragAndDropAttached();
    }
    void React(const std::vector<GameEntity*>& tapped) override {
        for (GameEntity* letter : tapped) {
            // Lifts the letter by 20 in z while it is held; ActionOnLetterUnTappedSystem gives the
            // same 20 back, so the two numbers must stay equal.
            letter->position().value.z -= 20;
            letter->ReplaceScaleToValue(Vector3::One() * letters.letterSizeTapped);
            letter->ReplaceScaleSpeed(180);
            letter->isLerpScale(true);
            animations.AddTappedReaction(letter->animationQueue().value);
            letter->isHideAndSeekProcessCanceled(true);
            // Without this a letter caught on the run would keep heading for its old target and
            // pull away from the finger.
            if (letter->hasMoveToPosition()) letter->RemoveMoveToPosition();
            sounds.PlayLetterName(letter->name().value);
            if (letter->hasHideAndSeekCharacterBoxes()) letter->hideAndSeekCharacterBoxes().behaviour->EndActivity();
            Highlight(game, letter, true);
        }
    }
    GameContext& game;
    LettersService& letters;
    AnimationService& animations;
    SoundsService& sounds;
};

// Lets a letter that was dropped outside its silhouette shrink, wait and run away again. A letter
// that found its place is excluded and is handled by AttachedLetterToSilhouetteActionsSystem.
struct ActionOnLetterUnTappedSystem final : ReactiveSystem<GameEntity> {
    ActionOnLetterUnTappedSystem(GameContext& game, LettersService& letters, AnimationService& animations)
        : ReactiveSystem(game, M::Tapped.Removed()), game(game), letters(letters), animations(animations) {}
    bool Filter(GameEntity* letter) override {
        return letter->isLetter() && letter->isDragAndDrop() && letter->hasPosition() && letter->hasScaleSpeed() &&
               !letter->hasDragAndDropAttached() && !letter->isTapped();
    }
    void React(const std::vector<GameEntity*>& released) override {
        for (GameEntity* letter : released) {
            letter->position().value.z += 20;
            letter->ReplaceScaleToValue(Vector3::One() * letters.letterSize);
            letter->ReplaceScaleSpeed(180);
            letter->isLerpScale(true);
            if (letter->hasAnimationQueue()) animations.AddUnTappedReaction(letter->animationQueue().value);
            // Together with the timeout of 1.2 this hands the letter to
            // StartLetterAutoRunOutOfScreenAfterUnTapSystem. DragAndDrop is switched off below, so
            // the letter can't be dragged during the wait and the run.
            letter->isFlagAutoRunOutOfScreen(true);
            letter->ReplaceTimeout(1.2f);
            letter->isHiding(true);
            letter->isShown(true);
            letter->isDragAndDrop(false);
            Highlight(game, letter, false);
        }
    }
    GameContext& game;
    LettersService& letters;
    AnimationService& animations;
};

// Enlarges a held part to 1.2 of its base scale and lights up the place where it belongs.
struct ReactOnDetailTappedSystem final : ReactiveSystem<GameEntity> {
    ReactOnDetailTappedSystem(GameContext& game, CharactersService& characters)
        : ReactiveSystem(game, M::Tapped.Added()), game(game), characters(characters) {}
    bool Filter(GameEntity* detail) override {
        return detail->isDetail() && detail->isDragAndDrop() && detail->hasPosition() && detail->hasScaleSpeed() &&
               detail->hasDetailsBaseScale() && !detail->hasDragAndDropAttached();
    }
    void React(const std::vector<GameEntity*>& details) override {
        for (GameEntity* detail : details) {
            // The part moves by 7010 and its target by 7000, so both come forward together and the
            // part stays 10 ahead: from 0 and 0 they go to -7010 and -7000.
            detail->position().value.z -= 7010;
            detail->ReplaceScaleToValue(detail->detailsBaseScale().value * characters.detailSizeTappedMeltiply);
            detail->ReplaceScaleSpeed(180);
            detail->isLerpScale(true);
            for (GameEntity* target : game.GetEntities(AllOf(M::DetailTarget, M::DragAndDropTarget))) {
                if (target->dragAndDropTarget().value != detail->dragAndDropMember().value) continue;
                if (target->hasHighlightingBehaviour()) target->highlightingBehaviour().value->StartHighlight();
                if (target->hasPosition()) target->position().value.z -= 7000;
            }
        }
    }
    GameContext& game;
    CharactersService& characters;
};

// Sends a part that missed its target back to its resting place, and reverses the changes made
// when it was picked up. An attached part is excluded, because its target has been put back
// elsewhere.
struct ReactOnDetailUnTappedSystem final : ReactiveSystem<GameEntity> {
    explicit ReactOnDetailUnTappedSystem(GameContext& game) : ReactiveSystem(game, M::Tapped.Removed()), game(game) {}
    bool Filter(GameEntity* detail) override {
        return detail->isDetail() && detail->isDragAndDrop() && detail->hasPosition() && detail->hasScaleSpeed() &&
               detail->hasDetailsBaseScale() && detail->hasDetailBehaviour() && !detail->hasDragAndDropAttached() &&
               !detail->isTapped();
    }
    void React(const std::vector<GameEntity*>& details) override {
        for (GameEntity* detail : details) {
            // Must come before the move is set up, since the target of the move takes over the z
            // restored here; otherwise the part would stay in front at -7010.
            detail->position().value.z += 7010;
            detail->ReplaceScaleToValue(detail->detailsBaseScale().value);
            detail->ReplaceScaleSpeed(180);
            detail->isLerpScale(true);
            const Vector3 home = detail->detailBehaviour().value->TargetPosition();
            detail->ReplaceMoveToPosition({home.x, home.y, detail->position().value.z});
            detail->isTowardsMove(true);
            detail->ReplaceSpeed(60);
            for (GameEntity* target : game.GetEntities(AllOf(M::DetailTarget, M::DragAndDropTarget))) {
                if (target->dragAndDropTarget().value != detail->dragAndDropMember().value) continue;
                if (target->hasHighlightingBehaviour()) target->highlightingBehaviour().value->StopHighlight();
                if (target->hasPosition()) target->position().value.z += 7000;
            }
        }
    }
    GameContext& game;
};

// Makes a released letter run off by the nearest way after its pause. It doesn't set
// FlagRanOutOfScreen, so the one-time start of hide-and-seek is not triggered again by this run.
struct StartLetterAutoRunOutOfScreenAfterUnTapSystem final : GroupSystem<GameEntity> {
    StartLetterAutoRunOutOfScreenAfterUnTapSystem(GameContext& game, PositionsService& positions,
                                                  AnimationService& animations)
        : GroupSystem(game, AllOf(M::Position, M::FlagAutoRunOutOfScreen, M::AnimationQueue).NoneOf(M::Timeout)),
          positions(positions),
          animations(animations) {}
    void Process(GameEntity* letter) override {
        letter->isFlagAutoRunOutOfScreen(false);
        const Vector3 at = letter->position().value;
        const Vector2 t = positions.GetPositionOutOfScreenNearest({at.x, at.y});
        letter->ReplaceMoveToPosition({t.x, t.y, at.z});
        letter->isTowardsMove(true);
        letter->isLerpMove(false);
        letter->ReplaceSpeed(24);
        animations.AddRunLoop(letter->animationQueue().value, at.x, t.x);
    }
    PositionsService& positions;
    AnimationService& animations;
};

}  // namespace

// The systems run in the order in which they are added. The services are handed on by reference
// and kept as such, so they have to outlive the feature.
BoxesGameFeature::BoxesGameFeature(GameContext& game, const SceneObjectFactory& factory, LettersService& letters,
                                   BoxCreateService& boxes, PositionsService& positions, CharactersService& characters,
                                   AnimationService& animations, SoundsService& sounds, BoxesAssetsPreparer& preparer,
                                   const std::shared_ptr<ISceneParameters>& sceneParameters) {
    const auto minigame = QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters);
    Add<PlayBoxesStartSystem>(game, boxes, sounds);
    Add<LetterJumpOnBoxStarterSystem>(game, boxes, letters, animations, sounds);
    Add<StartDanceLettersOnBoxesSystem>(game);
    Add<LetterStartRunFromBoxesSystem>(game, positions, animations, sounds);
    Add<LettersRanOutOfScreenActionsSystem>(game, letters, animations);
    Add<AttachedLetterToSilhouetteActionsSystem>(game, animations, sounds);
    Add<FindMarkReadyToPronunciationSystem>(game);
    Add<AddPronounceToLettersInMarkSystem>(game);
    Add<SilhouetteDisableSystem>(game);
    Add<StartPronounceLettersInMarkSystem>(game, animations, sounds);
    Add<FindPronouncedMarkSystem>(game, animations, sounds);
    Add<OpenBoxActionsSystem>(game, sounds);
    Add<StartFallDetailsSystem>(game, sounds);
    Add<ActivateDragAndDropDetailsSystem>(game);
    Add<AttachedDetailToSilhouetteActionsSystem>(game, sounds);
    Add<ShakeBoxesWithTimeoutSystem>(game);
    // This and the next three form a chain: the flag for the complete word leads to the shake, the
    // shake to the fade, and the fade is looked at before the parts and the word are joined.
    Add<AllBoxesHasBeenOpenedActionsSystem>(game);
    Add<ShakeBoxesWhenCharacterAssembledSystem>(game);
    Add<HideBoxesAfterShakeSystem>(game, preparer);
    Add<AllDetailsHasBeenAttachedActionsSystem>(game);
    Add<SetMarksTogetherActionsSystem>(game, boxes, positions);
    Add<PronounceMarkSystem>(game, animations, sounds);
    Add<PackMarksAndPlayWordSystem>(game, factory, boxes, sounds);
    Add<AllMarksHasBeenPronouncedActionsSystem>(game);
    Add<DestroyAllDetailsAndTargetDetailsSystem>(game);
    Add<PackageAllCharactersSystem>(game);
    Add<StartFinalAnimationOfCharactersSystem>(game, boxes);
    Add<FinalCutsceneMoveDownBoxesSystem>(game);
    Add<FinalCutsceneMoveDownCharacterSystem>(game);
    // Scene parameters of another kind give no minigame, and then the system gets a null executor
    // and doesn't finish the game.
    Add<FadeScreenAndLoadNextGameSystem>(game, minigame ? minigame->Executor.get() : nullptr);
    Add<ActionOnLetterTappedSystem>(game, letters, animations, sounds);
    Add<ActionOnLetterUnTappedSystem>(game, letters, animations);
    Add<ReactOnDetailTappedSystem>(game, characters);
    Add<ReactOnDetailUnTappedSystem>(game);
    Add<StartLetterAutoRunOutOfScreenAfterUnTapSystem>(game, positions, animations);
}

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
