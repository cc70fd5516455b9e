/*
 * Drives a running rocket game with simulated finger touches and waits on the entities of the
 * shared game context for its answers. A drag goes from finding a free letter, through its point
 * on the screen, to a touch, a slide and a few settling frames. Letters move while the game runs,
 * so a missed touch is an expected outcome and is tried again, up to a fixed number of times. The
 * wrong moves and the hint come before the seating, because both wait for a state in which some
 * silhouette is still empty.
 */
#include "games/rocket/tests/support/rocket_player.h"

#include <fmt/format.h>

#include <functional>
#include <optional>

#include "app/world/components/hint_hand.h"
#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/silhouettes.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {
namespace {

using M = GameMatcher;

constexpr float kOpeningSeconds = 40;
constexpr float kHintSeconds = 40;
constexpr float kComeBackSeconds = 20;
constexpr float kSeatSeconds = 10;
constexpr float kDragSeconds = 0.4f;
// Passes that one loop may take: attempts 0 to 19 run, and the check throws once the counter
// reaches 20.
constexpr int kAttempts = 20;
constexpr int kSettleFrames = 6;

GameContext& Game() { return Contexts::sharedInstance().game; }

using Engine::Players::StepUntil;

/// The middle of a letter's collider on the screen, while it shows.
std::optional<Vector2> PointOn(const GameEntity* letter) {
    // Null is accepted, so a letter that was never found counts as one that does not show.
    if (!letter || !letter->hasLetterBehaviour()) return std::nullopt;
    const Ref<SceneObject> object = letter->letterBehaviour().value->GetSceneObject();
    const Ref<BoxCollider> box = object ? object->GetComponent<BoxCollider>() : Ref<BoxCollider>();
    const Ref<Camera> camera = Camera::Main();
    if (!box || !camera) return std::nullopt;
    const Vector3 viewport = camera->WorldToViewportPoint(box->WorldBounds().center);
    // Viewport coordinates run from 0 to 1 over the screen. A centre at x = 0.03 is refused as too
    // near the edge, and y has the tighter upper limit: 0.92 is refused where x = 0.92 would pass.
    if (viewport.x < 0.05f || viewport.x > 0.95f || viewport.y < 0.05f || viewport.y > 0.9f) return std::nullopt;
    return Fingers::ScreenPoint(box->WorldBounds().center);
}

// Pairs by name among the silhouettes that are still empty and not shadow-selected. If a name
// occurs twice, the first match is taken, which serves either letter. Null when none is left.
GameEntity* SilhouetteOf(const GameEntity* letter) {
    for (GameEntity* silhouette :
         Game().GetEntities(AllOf(M::Silhouette, M::EmptySilhouette, M::Name).NoneOf(M::ShadowSelected))) {
        if (silhouette->name().value == letter->name().value) return silhouette;
    }
    return nullptr;
}

Vector2 PointOfSilhouette(const GameEntity* silhouette) {
    return Fingers::ScreenPoint(silhouette->silhouetteBehaviour().value->GetPosition());
}

/// Takes the letter and slides the finger to the point, where it lets go. False if the finger missed it, as it may
/// a letter that flies fast.
bool DragTo(const Ref<GameEntity>& letter, Vector2 to) {
    // The point is read right before the touch, since a flying letter would have left an older
    // one.
    const std::optional<Vector2> from = PointOn(letter.Get());
    if (!from) return false;
    Fingers::Down(*from);
    // The under-tap flag is the game's own sign that this touch took the letter. Without it the
    // finger is lifted again, so that the next attempt does not start with a finger still down.
    if (!letter || !letter->isUnderTap()) {
        Fingers::Up();
        return false;
    }
    Fingers::Slide(to, kDragSeconds);
    Fingers::Up();
    // The drop is decided and the letter sent on its way in the frames after.
    for (int frame = 0; frame < kSettleFrames; ++frame) Frame::Step();
    return true;
}

// A letter rests when it can be touched, has no waypoint left to fly to and is not waiting to get
// its interactivity back. Testing the first flag alone could accept a letter still on its way.
bool Resting(const GameEntity* letter) {
    return letter->isInteractable() && !letter->hasNextTargetWaypointId() && !letter->isShouldRestoreInteractivity();
}

}  // namespace

// The fade counts as over when no silhouette carries an alpha value any more. The other conditions
// rule out a rocket that is ready to deploy, a capsule already filled and a moment when no right
// letter can be touched.
bool RocketPlayer::CanPlay() {
    GameEntity* rocket = Game().rocketEntity();
    return rocket && !rocket->isReadyToDeploy() && Silhouettes() > 0 &&
           Game().GetEntities(AllOf(M::Silhouette, M::AlphaValue)).empty() &&
           !Game().GetEntities(AllOf(M::Letter, M::Interactable).NoneOf(M::IncorrectLetter)).empty();
}

// A right letter counts as seated once it has an index number; FreeLetter skips letters with that
// same component, so a seated one is not picked again.
int RocketPlayer::Seated() {
    return static_cast<int>(Game().GetEntities(AllOf(M::Letter, M::IndexNumber).NoneOf(M::IncorrectLetter)).size());
}

int RocketPlayer::Silhouettes() { return static_cast<int>(Game().GetEntities(M::EmptySilhouette).size()); }

bool RocketPlayer::HandShowsADrag() {
    for (const GameEntity* hand : Game().GetEntities(M::HandHalper)) {
        if (hand->isCloneCreated()) return true;
    }
    return false;
}

GameEntity* RocketPlayer::FreeLetter(bool correct) {
    for (GameEntity* letter : Game().GetEntities(AllOf(M::Letter, M::Interactable, M::LetterBehaviour, M::Name)
                                                     .NoneOf(M::IndexNumber, M::UnderTap, M::TargetSilhouette))) {
        // With correct = true the test skips letters flagged incorrect, and with false it skips
        // those not flagged.
        if (letter->isIncorrectLetter() != !correct || !Resting(letter)) continue;
        if (PointOn(letter)) return letter;
    }
    return nullptr;
}

void RocketPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    IdleForTheHint();
    SeatTheLetters();
}

void RocketPlayer::MakeWrongMoves() {
    StepUntil("the silhouettes to fade in", &RocketPlayer::CanPlay, kOpeningSeconds);
    // Kept for the check at the end, which compares the number of empty silhouettes after both
    // wrong moves with this one.
    const int silhouettes = Silhouettes();
    // A wrong letter dropped right on a silhouette flies back.
    const auto targets = Game().GetEntities(AllOf(M::Silhouette, M::EmptySilhouette));
    if (targets.empty()) throw Stuck("the capsule has no silhouettes");
    for (int attempt = 0;; ++attempt) {
        if (attempt == kAttempts) throw Stuck("no wrong letter could be taken");
        StepUntil("a wrong letter to show", [] { return FreeLetter(false) != nullptr; }, kComeBackSeconds);
        const Ref<GameEntity> wrong = FreeLetter(false);
        // A missed touch changes nothing that needs waiting for, so the loop goes straight to the
        // next attempt.
        if (!DragTo(wrong, PointOfSilhouette(targets.front()))) continue;
        // The wrong letter may be gone instead of back, and an empty reference ends the wait as
        // well.
        StepUntil("the wrong letter to fly back", [&] { return !wrong || Resting(wrong.Get()); }, kComeBackSeconds);
        break;
    }
    // A right letter let go far from its silhouette flies back to its place.
    for (int attempt = 0;; ++attempt) {
        if (attempt == kAttempts) throw Stuck("no right letter could be taken");
        StepUntil("a right letter to show", [] { return FreeLetter(true) != nullptr; }, kComeBackSeconds);
        const Ref<GameEntity> right = FreeLetter(true);
        // The drop point is half the width and 8 % of the height: (500, 40) on a screen of 1000 by
        // 500.
        if (!DragTo(right, {Screen::Size().x * 0.5f, Screen::Size().y * 0.08f})) continue;
        StepUntil("the right letter to fly back", [&] { return Resting(right.Get()); }, kComeBackSeconds);
        break;
    }
    if (Seated() != 0 || Silhouettes() != silhouettes) throw Stuck("a letter was seated by a wrong move");
}

void RocketPlayer::IdleForTheHint() {
    StepUntil("the silhouettes to fade in", &RocketPlayer::CanPlay, kOpeningSeconds);
    // The hand has to be seen first. Waiting only for its absence would succeed at once, before
    // any hint had begun.
    StepUntil("the hint hand to show a drag", &RocketPlayer::HandShowsADrag, kHintSeconds);
    StepUntil("the hint hand to go", [] { return !HandShowsADrag(); }, kHintSeconds);
}

void RocketPlayer::SeatTheLetters() {
    StepUntil("the silhouettes to fade in", &RocketPlayer::CanPlay, kOpeningSeconds);
    // The attempts are shared by the whole capsule, and successful drags use them up too: 5
    // silhouettes leave room for 15 failed passes.
    for (int attempt = 0; Silhouettes() > 0; ++attempt) {
        if (attempt == kAttempts) throw Stuck(fmt::format("{} silhouettes stayed empty", Silhouettes()));
        StepUntil("a right letter to show", [] { return FreeLetter(true) != nullptr; }, kComeBackSeconds);
        const Ref<GameEntity> letter = FreeLetter(true);
        const GameEntity* silhouette = SilhouetteOf(letter.Get());
        if (!silhouette) throw Stuck("a right letter has no silhouette");
        // Counted before the drag, because the letter may already be seated during the settling
        // frames inside DragTo.
        const int before = Seated();
        if (!DragTo(letter, PointOfSilhouette(silhouette))) continue;
        // Either outcome ends the wait. A letter that came back leaves its silhouette empty, so
        // the outer loop picks a letter again.
        StepUntil(
            "the letter to be seated or back", [&] { return Seated() > before || (letter && Resting(letter.Get())); },
            kSeatSeconds);
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
