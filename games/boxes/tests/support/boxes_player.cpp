/*
 * Plays the boxes game with simulated touches, choosing each move from queries on the shared game
 * context. PlayToTheEnd runs a wrong drop, a wait for the hint and then the placing; the wrong
 * drop has to come first, because it fails if any letter is already placed. PeekingLetter and
 * FreePart pick an entity that PointOn can touch and that has a free target, and DragOnto turns
 * the pair into a press, a slide, a hold and a release.
 */
#include "games/boxes/tests/support/boxes_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/transform_feature.h"
#include "contexts/game.h"
#include "engine/base/time.h"
#include "engine/input/pointer.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "games/boxes/components.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

using M = GameMatcher;

// The drag and hold times shape the gesture and kAttempts counts rounds of the placing loop; the
// rest are time limits for StepUntil.
constexpr float kOpeningSeconds = 30;
constexpr float kPeekSeconds = 40;
constexpr float kHintSeconds = 45;
constexpr float kDragSeconds = 0.35f;
constexpr float kHoldSeconds = 1.5f;
constexpr float kSettleSeconds = 6;
constexpr int kAttempts = 60;

GameContext& Game() { return Contexts::sharedInstance().game; }

using Engine::Players::StepUntil;

Vector3 WorldOf(const GameEntity* entity) { return entity->transformReplacer().value->GetWorldPosition(); }

/// Low in the middle of the screen's left half, over the meadow: no silhouette lies there.
Vector2 AwayFromThePlaces() { return {Screen::Size().x * 0.3f, Screen::Size().y * 0.55f}; }

}  // namespace

// One letter still flagged FlagRanOutOfScreen keeps this false, as does a missing or inactive
// hide-and-seek entity.
bool BoxesPlayer::CanPlay() {
    const GameEntity* hideAndSeek = Game().hideAndSeekEntity();
    return hideAndSeek && hideAndSeek->isHideAndSeekActive() &&
           Game().GetEntities(AllOf(M::Letter, M::FlagRanOutOfScreen)).empty();
}

int BoxesPlayer::LettersPlaced() {
    return static_cast<int>(Game().GetEntities(AllOf(M::Letter, M::DragAndDropAttached)).size());
}

int BoxesPlayer::LettersLeft() {
    return static_cast<int>(Game().GetEntities(AllOf(M::Letter).NoneOf(M::DragAndDropAttached)).size());
}

int BoxesPlayer::PartsLeft() {
    return static_cast<int>(Game().GetEntities(AllOf(M::Detail).NoneOf(M::DragAndDropAttached)).size());
}

bool BoxesPlayer::HandShowsADrag() {
    for (const GameEntity* hand : Game().GetEntities(M::HandHalper)) {
        if (hand->isCloneCreated()) return true;
    }
    return false;
}

// Projects the collider's box into the viewport, where both axes run from 0 to 1, cuts it to the
// usable area and tries the middle of what remains. A missing transform, collider or camera gives
// nullopt.
std::optional<Vector2> BoxesPlayer::PointOn(const GameEntity* entity) {
    constexpr float kMargin = 0.03f;
    constexpr float kLeast = 0.02f;  // of the view, each way
    if (!entity || !entity->hasTransformReplacer()) return std::nullopt;
    const Ref<Transform> root = entity->transformReplacer().value->GetTransform();
    const Ref<BoxCollider> body = root ? root->GetComponentInChildren<BoxCollider>() : Ref<BoxCollider>();
    const Ref<Camera> camera = Camera::Main();
    if (!body || !camera) return std::nullopt;
    const Bounds box = body->WorldBounds();
    const Vector3 a = camera->WorldToViewportPoint(box.Min());
    const Vector3 b = camera->WorldToViewportPoint(box.Max());
    // The corners may come out swapped, so they are sorted first. With x from -0.2 to 0.1, left
    // becomes 0.03 and right stays 0.1, which puts the touch at 0.065.
    const float left = std::max(std::min(a.x, b.x), kMargin);
    const float right = std::min(std::max(a.x, b.x), 1 - kMargin);
    // The buttons of the top corners take the touches there.
    const float bottom = std::max(std::min(a.y, b.y), kMargin);
    const float top = std::min(std::max(a.y, b.y), 0.85f);
    // A thin part, such as a propeller seen edge-on, is touched all the same where it lies wholly in view: only
    // what the screen's edges cut down to a sliver is out of reach.
    const float width = std::abs(b.x - a.x);
    const float height = std::abs(b.y - a.y);
    // A part 0.004 wide and wholly in view keeps its 0.004 and passes; cut to 0.002 it fails. A
    // part 0.3 wide needs at least 0.02 left.
    if (right - left < std::min(kLeast, width) || top - bottom < std::min(kLeast, height)) return std::nullopt;
    // The third coordinate is the distance from the camera along z, so the point lands at the
    // depth of the box's centre.
    const Vector3 middle = camera->ViewportToWorldPoint(
        {(left + right) / 2, (bottom + top) / 2, box.center.z - camera->transform->Position().z});
    // A finger takes what lies on top there: where a letter or another part covers the middle, an uncovered spot in
    // view will do, and where none is the part cannot be taken now.
    const auto reaches = [&](Vector2 point) {
        const std::optional<RaycastHit> hit = Pointer::Pick(point);
        return hit && hit->transform->IsChildOf(root);
    };
    const Vector2 point = Fingers::ScreenPoint(middle);
    if (reaches(point)) return point;
    const Vector2 open = Fingers::ScreenPoint(root->sceneObject);
    const Vector3 seen = camera->ScreenToViewportPoint({open.x, open.y, 0});
    if (seen.x < left || seen.x > right || seen.y < bottom || seen.y > top || !reaches(open)) return std::nullopt;
    return open;
}

GameEntity* BoxesPlayer::PeekingLetter() {
    for (GameEntity* letter :
         Game().GetEntities(AllOf(M::Letter, M::HideAndSeekCharacter, M::DragAndDrop)
                                .AnyOf(M::ShowingUp, M::Acting)
                                .NoneOf(M::DragAndDropAttached, M::Tapped, M::HideAndSeekProcessCanceled))) {
        // With both checked here, a caller that steps no frame in between can drag without finding
        // the point or the silhouette missing.
        if (PointOn(letter) && SilhouetteFor(letter)) return letter;
    }
    return nullptr;
}

GameEntity* BoxesPlayer::FreePart() {
    for (GameEntity* part : Game().GetEntities(
             AllOf(M::Detail, M::DragAndDrop).NoneOf(M::DragAndDropAttached, M::Tapped, M::MoveToPosition))) {
        if (PointOn(part) && PlaceFor(part)) return part;
    }
    return nullptr;
}

GameEntity* BoxesPlayer::SilhouetteFor(const GameEntity* letter) {
    for (GameEntity* silhouette : Game().GetEntities(
             AllOf(M::SilhouetteId, M::DragAndDropTarget, M::TransformReplacer).NoneOf(M::DragAndDropAttached))) {
        // Equal drag-and-drop values make the pair. Attached silhouettes are filtered out above,
        // so a second letter with the same value gets another one.
        if (silhouette->dragAndDropTarget().value == letter->dragAndDropMember().value) return silhouette;
    }
    return nullptr;
}

GameEntity* BoxesPlayer::PlaceFor(const GameEntity* part) {
    for (GameEntity* place : Game().GetEntities(
             AllOf(M::DetailTarget, M::DragAndDropTarget, M::TransformReplacer).NoneOf(M::DragAndDropAttached))) {
        if (place->dragAndDropTarget().value == part->dragAndDropMember().value) return place;
    }
    return nullptr;
}

void BoxesPlayer::DragOnto(GameEntity* entity, const GameEntity* target, float hold) {
    const std::optional<Vector2> from = PointOn(entity);
    if (!from || !target) return;
    // The entity may go away during the slide or the wait, hence a Ref that is tested on each
    // round.
    const Ref<GameEntity> held = entity;
    Fingers::Down(*from);
    // The distance is measured after this frame, so any shift caused by the grab itself is counted
    // in.
    Frame::Step();
    // The finger moves the grabbed point by as much as the entity has to go.
    const Vector2 shift = Fingers::ScreenPoint(WorldOf(target)) - Fingers::ScreenPoint(WorldOf(entity));
    // With the finger at (400, 300), the entity at (420, 310) and the target at (900, 500), the
    // shift is (480, 190) and the finger goes to (880, 490), keeping its offset from the entity.
    const Vector2 to = *from + shift;
    Fingers::Slide(to, kDragSeconds);
    // Moving to the same spot keeps the finger down; the wait ends early once the entity is
    // attached.
    for (float waited = 0; waited < hold && held && !held->hasDragAndDropAttached(); waited += Time::kStep) {
        Fingers::Move(to);
    }
    Fingers::Up();
}

void BoxesPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    IdleForTheHint();
    PlaceEverything();
}

void BoxesPlayer::MakeWrongMoves() {
    StepUntil("the letters to run off and peek", &BoxesPlayer::CanPlay, kOpeningSeconds);
    StepUntil("a letter to peek in", [] { return PeekingLetter() != nullptr; }, kPeekSeconds);
    const Ref<GameEntity> letter = PeekingLetter();
    const std::optional<Vector2> from = PointOn(letter.Get());
    if (!from) throw Stuck("a peeking letter cannot be touched");
    Fingers::Down(*from);
    Fingers::Slide(AwayFromThePlaces(), kDragSeconds);
    Fingers::Up();
    Frame::Step();
    if (letter->hasDragAndDropAttached()) throw Stuck("a letter let go far away went into a silhouette");
    StepUntil("the letter to run off again", [&] { return letter->isChilling(); }, kSettleSeconds);
    if (LettersPlaced() != 0) throw Stuck("a letter was placed by a wrong move");
}

void BoxesPlayer::IdleForTheHint() {
    StepUntil("the letters to run off and peek", &BoxesPlayer::CanPlay, kOpeningSeconds);
    // HandShowsADrag is also false before the hand appears, so without this wait the next one
    // could pass at once.
    StepUntil("the hint hand to show a drag", &BoxesPlayer::HandShowsADrag, kHintSeconds);
    StepUntil("the hint hand to go", [] { return !HandShowsADrag(); }, kHintSeconds);
}

void BoxesPlayer::PlaceEverything() {
    StepUntil("the letters to run off and peek", &BoxesPlayer::CanPlay, kOpeningSeconds);
    // A drag that does not stick is tried again, so attempts count rounds, not entities: rounds 0
    // to 59 may drag, and work left after them throws.
    for (int attempt = 0; LettersLeft() > 0 || PartsLeft() > 0; ++attempt) {
        if (attempt == kAttempts) {
            throw Stuck(fmt::format("{} letters and {} parts would not go into place", LettersLeft(), PartsLeft()));
        }
        StepUntil(
            "a letter to peek in or a part to lie free",
            [] {
                // The last case ends the wait when the final piece has stuck in the meantime; then
                // neither branch below runs and the loop condition stops.
                return FreePart() != nullptr || PeekingLetter() != nullptr || (LettersLeft() == 0 && PartsLeft() == 0);
            },
            kPeekSeconds);
        // A free part goes before a peeking letter. The lookup is repeated because the wait hands
        // back no entity.
        if (GameEntity* part = FreePart()) {
            DragOnto(part, PlaceFor(part), kHoldSeconds);
        } else if (GameEntity* letter = PeekingLetter()) {
            DragOnto(letter, SilhouetteFor(letter), kHoldSeconds);
        }
    }
}

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
