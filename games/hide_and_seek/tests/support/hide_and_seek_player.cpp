/*
 * Plays the running game with simulated fingers and reads the shared game context to know when to
 * act. Each move waits with StepUntil for a state of the entities, picks a character, finds a
 * point where its body shows and drags from there; the flags on the entity then tell how the drag
 * ended. A wait or a drag with the wrong outcome ends in Stuck. The wrong moves have to come
 * before the seating, since they finish by checking that nobody is seated.
 */
#include "games/hide_and_seek/tests/support/hide_and_seek_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/transform_feature.h"
#include "contexts/game.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "games/hide_and_seek/components.h"

namespace Zelk::Quorvane::Games::HideAndSeek {
namespace {

using M = GameMatcher;

// Limits for the waits, in seconds; a wait ends as soon as its condition holds, so a generous
// value costs time only when the game hangs.
constexpr float kOpeningSeconds = 20;
constexpr float kComeOutSeconds = 40;
constexpr float kHintSeconds = 30;
constexpr float kDragSeconds = 0.4f;
constexpr float kHoldSeconds = 2.5f;
constexpr float kSettleSeconds = 2;
// Drags allowed for three seats, so nine of them may miss before the player gives up.
constexpr int kAttempts = 12;

GameContext& Game() { return Contexts::sharedInstance().game; }

using Engine::Players::StepUntil;

GameEntity* Logic() {
    const auto logic = Game().GetEntities(M::GameLogic);
    return logic.empty() ? nullptr : logic.front();
}

/// The collider that takes a character's touches: that of its body.
Ref<BoxCollider> BodyOf(const GameEntity* character) {
    // Each missing link gives an empty Ref, so PointOn can do with a single check of the body.
    if (!character || !character->hasTransformReplacer()) return {};
    const Ref<Transform> root = character->transformReplacer().value->GetTransform();
    return root ? root->GetComponentInChildren<BoxCollider>() : Ref<BoxCollider>();
}

/// The middle of the part of a body that shows, as a child would touch a character that peeks in at an edge; none
/// while too little of it shows.
std::optional<Vector2> PointOn(const GameEntity* character) {
    constexpr float kMargin = 0.02f;
    constexpr float kLeast = 0.04f;  // of the view, each way
    const Ref<BoxCollider> body = BodyOf(character);
    const Ref<Camera> camera = Camera::Main();
    if (!body || !camera) return std::nullopt;
    const Bounds box = body->WorldBounds();
    const Vector3 a = camera->WorldToViewportPoint(box.Min());
    const Vector3 b = camera->WorldToViewportPoint(box.Max());
    // The corners are sorted on each axis and cut to the view less its margin. A body from -0.1 to
    // 0.1 across is cut to 0.02 to 0.1 and touched at 0.06; one that reaches only to 0.05 shows
    // 0.03 and is too narrow.
    const float left = std::max(std::min(a.x, b.x), kMargin);
    const float right = std::min(std::max(a.x, b.x), 1 - kMargin);
    const float bottom = std::max(std::min(a.y, b.y), kMargin);
    const float top = std::min(std::max(a.y, b.y), 1 - kMargin);
    // This also refuses a body wholly outside: from 1.1 to 1.3 the cut gives left 1.1 and right
    // 0.98, a negative width.
    if (right - left < kLeast || top - bottom < kLeast) return std::nullopt;
    // The way back into the world needs a depth, taken as the distance along z from the camera to
    // the middle of the body.
    const Vector3 middle = camera->ViewportToWorldPoint(
        {(left + right) / 2, (bottom + top) / 2, box.center.z - camera->transform->Position().z});
    return Fingers::ScreenPoint(middle);
}

// The character's member value is the key under which its container is indexed, so the two are
// matched by that value and not by where they stand. Null for a character without one.
GameEntity* ContainerOf(const GameEntity* character) {
    return character->hasDragAndDropMember()
               ? Game().GetEntityWithSilhouetteContainerID(character->dragAndDropMember().value)
               : nullptr;
}

Vector2 PointOfContainer(const GameEntity* container) {
    return Fingers::ScreenPoint(container->transformReplacer().value->GetWorldPosition());
}

/// Takes the character and slides the finger to the point; holds it there for `hold` seconds or until it attaches.
void DragTo(const Ref<GameEntity>& character, Vector2 to, float hold) {
    const std::optional<Vector2> from = PointOn(character.Get());
    // The character may have slipped out of view since it was chosen. No finger goes down then,
    // and the caller sees a character that did not attach.
    if (!from) return;
    Fingers::Down(*from);
    Fingers::Slide(to, kDragSeconds);
    // The finger is moved to the same point again in each round, which counts as one step of time.
    // A character that attaches ends the hold early; one that does not uses up all of it.
    for (float held = 0; held < hold && character && !character->hasDragAndDropAttached(); held += Time::kStep) {
        Fingers::Move(to);
    }
    // Reached however the hold ended, so that no finger stays down into the next move.
    Fingers::Up();
}

/// Away from every shadow: low in the middle of the screen's left half.
Vector2 FarFromTheShadows() { return {Screen::Size().x * 0.42f, Screen::Size().y * 0.12f}; }

}  // namespace

bool HideAndSeekPlayer::CanPlay() {
    const GameEntity* logic = Logic();
    // Every container has had its shadow, which goes when its character sits on it.
    return logic && logic->isPlayingGame() && Game().GetEntities(M::SilhouetteContainer).size() == 3 &&
           Game().GetEntities(M::MissingSilhouette).empty() &&
           Game().GetEntities(AllOf(M::ShadowBaked).NoneOf(M::Painted)).empty();
}

// Counts CharacterAttached, which is a different mark from the DragAndDropAttached that DragTo
// watches; SeatTheCharacters waits for the first after seeing the second.
int HideAndSeekPlayer::Seated() { return static_cast<int>(Game().GetEntities(M::CharacterAttached).size()); }

bool HideAndSeekPlayer::HandShowsADrag() {
    for (const GameEntity* hand : Game().GetEntities(M::HandHalper)) {
        // A hand entity alone is not enough: it counts as showing a drag only once its clone has
        // been created.
        if (hand->isCloneCreated()) return true;
    }
    return false;
}

GameEntity* HideAndSeekPlayer::OutAndFree(bool correct) {
    // Characters that are attached, just tapped or in the middle of an animation are passed over,
    // and so is one that shows too little to be touched. The first that remains is returned.
    for (GameEntity* character :
         Game().GetEntities(AllOf(M::HideAndSeekCharacter, M::DragAndDrop)
                                .AnyOf(M::ShowingUp, M::Acting)
                                .NoneOf(M::DragAndDropAttached, M::TappedRecently, M::AnimationPlaying))) {
        if (character->isCorrectCharacter() == correct && PointOn(character)) return character;
    }
    return nullptr;
}

void HideAndSeekPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    IdleForTheHint();
    SeatTheCharacters();
}

void HideAndSeekPlayer::MakeWrongMoves() {
    StepUntil("the letter's greeting", &HideAndSeekPlayer::CanPlay, kOpeningSeconds);
    // A wrong character dropped right on a shadow slides away.
    StepUntil("a wrong character to come out", [] { return OutAndFree(false) != nullptr; }, kComeOutSeconds);
    // Asked again with no step in between, so the character that ended the wait is still there.
    // Held by a Ref because the drag runs over many frames.
    const Ref<GameEntity> wrong = OutAndFree(false);
    const auto containers = Game().GetEntities(AllOf(M::SilhouetteContainer, M::TransformReplacer));
    if (containers.empty()) throw Stuck("the shadows have no places");
    // Held for the full time, to give the shadow every chance to take the character wrongly.
    DragTo(wrong, PointOfContainer(containers.front()), kHoldSeconds);
    if (wrong->hasDragAndDropAttached()) throw Stuck("a wrong character went onto a shadow");
    StepUntil("the wrong character to hide again", [&] { return wrong->isChilling(); }, kSettleSeconds);

    // A right character let go far from its shadow slides away too.
    StepUntil("a right character to come out", [] { return OutAndFree(true) != nullptr; }, kComeOutSeconds);
    const Ref<GameEntity> right = OutAndFree(true);
    DragTo(right, FarFromTheShadows(), 0.1f);
    if (right->hasDragAndDropAttached()) throw Stuck("a right character let go far away stuck");
    StepUntil("the right character to hide again", [&] { return right->isChilling(); }, kSettleSeconds);

    // The letter, touched, dances.
    const auto letters = Game().GetEntities(AllOf(M::LetterHideAndSeek, M::Placed));
    // A letter that is not placed or has no collider is skipped, and whether it dances is not
    // checked.
    if (!letters.empty()) {
        if (const Ref<BoxCollider> box =
                letters.front()->transformReplacer().value->GetTransform()->sceneObject->GetComponent<BoxCollider>()) {
            Fingers::Tap(Fingers::ScreenPoint(box->WorldBounds().center));
        }
    }
    if (Seated() != 0) throw Stuck("a character was seated by a wrong move");
}

void HideAndSeekPlayer::IdleForTheHint() {
    StepUntil("the letter's greeting", &HideAndSeekPlayer::CanPlay, kOpeningSeconds);
    StepUntil("the hint hand to show a drag", &HideAndSeekPlayer::HandShowsADrag, kHintSeconds);
    // Needs the wait before it: the hand is absent at first too, so this condition alone would
    // hold at once.
    StepUntil("the hint hand to go", [] { return !HandShowsADrag(); }, kHintSeconds);
}

void HideAndSeekPlayer::SeatTheCharacters() {
    StepUntil("the letter's greeting", &HideAndSeekPlayer::CanPlay, kOpeningSeconds);
    for (int attempt = 0; Seated() < 3; ++attempt) {
        if (attempt == kAttempts) throw Stuck(fmt::format("only {} characters would sit on their shadows", Seated()));
        StepUntil("a right character to come out", [] { return OutAndFree(true) != nullptr; }, kComeOutSeconds);
        const Ref<GameEntity> character = OutAndFree(true);
        const GameEntity* container = ContainerOf(character.Get());
        if (!container) throw Stuck("a right character has no shadow");
        // Counted before the drag, because the character may already be seated by the time DragTo
        // returns; the wait below then ends at once.
        const int before = Seated();
        DragTo(character, PointOfContainer(container), kHoldSeconds);
        // A drag that did not stick only uses up an attempt, and the next round takes whichever
        // right character is out by then.
        if (character->hasDragAndDropAttached()) {
            StepUntil("the character to be seated", [before] { return Seated() > before; }, kSettleSeconds);
        }
    }
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
