/*
 * Drives the elevator game through simulated finger gestures and steps frames between them until
 * the entities show the expected state. Queries over the game and levels contexts tell whether the
 * shafts are at rest, which letters are still moving and which silhouettes are empty; the gestures
 * rely on those answers, because a touch during movement could miss its letter. PlayToTheEnd runs
 * the wrong move first, then the idle wait for the hint, then seats floor after floor. Waits are
 * bounded, and a floor that stays unfilled too long ends in Stuck. No state is kept here, so each
 * step reads the entities afresh.
 */
#include "games/elevator/tests/support/elevator_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "games/elevator/behaviours.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/silhouettes.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

constexpr float kOpeningSeconds = 40;
constexpr float kFloorSeconds = 240;
constexpr float kHintSeconds = 40;
constexpr float kDragSeconds = 0.35f;
constexpr float kSettleSeconds = 15;

GameContext& Game() { return Contexts::sharedInstance().game; }
LevelsContext& Levels() { return Contexts::sharedInstance().levels; }

using Engine::Players::StepUntil;

// A silhouette counts as free while it is empty, enabled, not selected by a shadow and not under a
// delay. Both the choice of letters and the end of a floor rest on this list, so a silhouette that
// drops out of it is no longer waited for.
std::vector<GameEntity*> FreeSilhouettes() {
    return Game().GetEntities(AllOf(M::Silhouette, M::EmptySilhouette, M::Name, M::Position)
                                  .NoneOf(M::Disabled, M::ShadowSelected, M::Delay));
}

// Matching is by name alone, so with two free silhouettes of the same name either one makes the
// letter needed.
bool Needed(const std::string& name) {
    const auto free = FreeSilhouettes();
    return std::ranges::any_of(free, [&](const GameEntity* s) { return s->name().value == name; });
}

/// Whether a world point shows well inside the view.
bool InView(Vector3 world, float margin) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return false;
    const Vector3 v = camera->WorldToViewportPoint(world);
    // With a margin of 0.12 the point must lie between 0.12 and 0.88 of the view on both axes.
    // Depth is not checked.
    return v.x > margin && v.x < 1 - margin && v.y > margin && v.y < 1 - margin;
}

// The collider's centre is where the finger goes, as the root's own position may lie off the
// visible body. A letter without a box falls back to the root.
Vector3 BodyCentre(const GameEntity* letter) {
    const Ref<Transform> root = letter->letterBehaviour().value->ReturnTransform();
    const Ref<BoxCollider> box = root->GetComponent<BoxCollider>();
    return box ? box->WorldBounds().center : root->Position();
}

std::vector<GameEntity*> Shafts() {
    auto shafts = Game().GetEntities(AllOf(M::Elevator, M::ElevatorBehaviour, M::RectValue));
    // Sorting by x makes an index mean the same shaft from one call to the next, counted from the
    // left.
    std::ranges::sort(shafts, {}, [](const GameEntity* s) { return s->rectValue().value.x; });
    return shafts;
}

/// Whether the shafts are still and free for the finger, so that a letter can be taken.
bool ShaftsReady() {
    const auto shafts = Shafts();
    // all_of is true for an empty list, so the check for no shafts has to come first.
    return !shafts.empty() && std::ranges::all_of(shafts, [](const GameEntity* s) {
        return s->isInteractable() && !s->isElevatorFollowToLetter() && !s->hasElevatorPauseDelta() &&
               !s->hasElevatorFirstScrollDelta() && !s->hasTouchDelay();
    });
}

bool LettersOnTheirWay() {
    // One letter in any of these states is enough: walking, bound for a silhouette, or still tied
    // to the finger.
    if (!Game()
             .GetEntities(AnyOf(M::ElevatorLetterMovingToFloor, M::ElevatorLetterMovingToPlace,
                                M::ElevatorLetterMoveToFloor, M::NextTargetWaypointId, M::TargetSilhouette, M::UnderTap,
                                M::ToFingerProcessInterpolation))
             .empty())
        return true;
    // A wrong letter says no once its shaft drifts on; one whose cabin went round the belt and left it in the pool
    // keeps the wish until it has a cabin again, and is not waited for.
    return std::ranges::any_of(Game().GetEntities(AllOf(M::LetterNeedToSayNo, M::CabinLink)), [](const GameEntity* l) {
        // The link id alone is not enough; the cabin it names must still exist, or the wait would
        // hang on a letter that has nowhere to say no.
        return l->cabinLink().id != 0 && Game().GetEntityWithCabinId(l->cabinLink().id) != nullptr;
    });
}

}  // namespace

int ElevatorPlayer::CurrentFloor() {
    const LevelsEntity* level = Levels().currentLevelEntity();
    return level && level->hasLevelId() ? level->levelId().value : -1;
}

bool ElevatorPlayer::CanPlay() {
    const LevelsEntity* level = Levels().currentLevelEntity();
    if (!level || level->isLevelFinished() || !ShaftsReady()) return false;
    const GameEntity* camera = Game().elevatorCameraEntity();
    if (!camera || camera->hasElevatorCameraMoveSettings() || camera->hasDelay()) return false;
    // Silhouettes that still carry an AlphaValue hold play back, even when free ones are already
    // listed.
    return !FreeSilhouettes().empty() &&
           Game().GetEntities(AllOf(M::Silhouette, M::AlphaValue).NoneOf(M::Disabled)).empty();
}

// Counts seated letters in the whole game without regard to floor, so callers compare it with an
// earlier count instead of reading it as the floor's progress.
int ElevatorPlayer::Seated() {
    return static_cast<int>(Game().GetEntities(AllOf(M::ElevatorLetter, M::LetterInButton)).size());
}

bool ElevatorPlayer::HandShowsADrag() {
    return std::ranges::any_of(Game().GetEntities(M::HandHalper),
                               [](const GameEntity* hand) { return hand->isCloneCreated(); });
}

GameEntity* ElevatorPlayer::LetterInView(bool needed) {
    // The filter leaves out letters that are pooled, under a touch delay, looking at the floor, or
    // about to say yes or run to a silhouette. The first one that passes the checks below is
    // returned, with no preference among several.
    for (GameEntity* letter :
         Game().GetEntities(AllOf(M::ElevatorLetter, M::LetterInCabin, M::CabinLink, M::LetterBehaviour, M::Name)
                                .NoneOf(M::LetterInPool, M::TouchDelay, M::ElevatorLetterLookAtFloor,
                                        M::LetterNeedToSayYes, M::LetterNeedRunToSilhouette))) {
        if (Needed(letter->name().value) != needed) continue;
        if (letter->cabinLink().id == 0 || !letter->letterBehaviour().value->GetSceneObject()->ActiveInHierarchy())
            continue;
        if (InView(BodyCentre(letter), 0.12f)) return letter;
    }
    return nullptr;
}

void ElevatorPlayer::PullOut(GameEntity* letter, float x, float y) {
    const Ref<GameEntity> held = letter;
    const Vector2 from = Fingers::ScreenPoint(BodyCentre(letter));
    const Ref<Camera> camera = Camera::Main();
    // The finger's start is taken back to world space so that the sideways stretch can be measured
    // in world units.
    const Vector3 side = camera->ScreenToWorldPoint(Vector3(from.x, from.y, 0));
    // First sideways, towards the building, far enough to take it out of its cabin.
    const float towards = side.x < 252 ? 1.f : -1.f;
    // The direction depends on the side of x = 252: a letter at 100 is pulled to 420, one at 400
    // to 80.
    const Vector2 out = Fingers::ScreenPoint(Vector3(side.x + towards * 320, side.y, 0));
    const Vector2 to = Fingers::ScreenPoint(Vector3(x, y, 0));
    Fingers::Down(from);
    Fingers::Slide(out, kDragSeconds);
    Fingers::Slide(to, kDragSeconds);
    // The finger rests on the target for six moves before lifting, so the release does not come
    // straight from a fast slide.
    for (int still = 0; still < 6; ++still) Fingers::Move(to);
    Fingers::Up();
}

void ElevatorPlayer::ScrollShaft(int index, float pixels) {
    const auto shafts = Shafts();
    if (shafts.empty()) return;
    // The index wraps round, so callers can pass a running count: with two shafts, 0, 1, 2 and 3
    // give left, right, left, right.
    const GameEntity* shaft = shafts[static_cast<std::size_t>(index) % shafts.size()];
    const Rect rect = shaft->rectValue().value;
    const Ref<Camera> camera = Camera::Main();
    // On the shaft's glass beside its cabins, where no letter stands.
    const float x = rect.x + (rect.x < 252 ? -rect.width * 0.5f + 20 : rect.width * 0.5f - 30);
    // The start is set off against the drag to leave it room: 300 pixels upward begin 60 world
    // units below the camera's centre, and a downward drag begins above it.
    const Vector2 from = Fingers::ScreenPoint(Vector3(x, camera->transform->Position().y - pixels * 0.2f, 0));
    Fingers::Down(from);
    Fingers::Slide({from.x, from.y + pixels}, 0.4f);
    Fingers::Up();
}

void ElevatorPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    IdleForTheHint();
    for (int floors = 0; floors < 3; ++floors) {
        const int floor = CurrentFloor();
        if (floor < 0) break;
        SeatTheFloor();
        // The link to a next level is what tells the last floor; the loop's bound of three only
        // keeps the run finite.
        const bool last = !Levels().GetEntityWithLevelId(floor)->hasNextLevelLink();
        if (last) return;
        // Both conditions are needed, as the floor number can change before the new floor's
        // shafts, camera and silhouettes are ready.
        StepUntil("the next floor", [floor] { return CurrentFloor() != floor && CanPlay(); }, 30);
    }
}

GameEntity* ElevatorPlayer::BringIntoView(bool needed) {
    StepUntil("the shafts to come to rest", [] { return ShaftsReady() && !LettersOnTheirWay(); }, kSettleSeconds);
    for (int tries = 0; tries < 30; ++tries) {
        if (GameEntity* letter = LetterInView(needed)) return letter;
        // Every third try goes the other way. With two shafts, six tries give each one two drags
        // up and one down, so the belts still advance overall.
        ScrollShaft(tries, tries % 3 == 2 ? -260.f : 260.f);
        StepUntil("the shafts to come to rest", [] { return ShaftsReady() && !LettersOnTheirWay(); }, kSettleSeconds);
    }
    return nullptr;
}

void ElevatorPlayer::MakeWrongMoves() {
    StepUntil("the opening", &ElevatorPlayer::CanPlay, kOpeningSeconds);
    // A wrong letter dropped on the floor walks back into its cabin.
    GameEntity* wrong = BringIntoView(false);
    // If thirty scrolls bring no unneeded letter into view, the wrong move is left out and the run
    // goes on.
    if (!wrong) return;
    const Ref<GameEntity> letter = wrong;
    const LevelsEntity* level = Levels().currentLevelEntity();
    const auto& floor = level->elevatorLevelPosition();
    PullOut(wrong, floor.position.x, floor.position.y);
    StepUntil(
        "the wrong letter to walk home", [&] { return letter && letter->isLetterInCabin() && !LettersOnTheirWay(); },
        kSettleSeconds);
    // Meanwhile a right letter whose cabin stands at the floor may have walked out to its silhouette by itself.
    if (letter && letter->isLetterInButton()) throw Stuck("a wrong letter took a silhouette");
}

void ElevatorPlayer::IdleForTheHint() {
    // The hand has to be seen first; waiting only for its absence would succeed at once, before
    // any hint had come.
    StepUntil("the hint hand", &ElevatorPlayer::HandShowsADrag, kHintSeconds);
    StepUntil("the hint hand to go", [] { return !HandShowsADrag(); }, kHintSeconds);
}

// Each pass does one thing: step a frame while something moves, pull out a needed letter, or
// scroll. The floor number is part of the loop's condition because filling the last silhouette may
// already move the game on.
void ElevatorPlayer::SeatTheFloor() {
    const int floor = CurrentFloor();
    float waited = 0;
    int scrolls = 0;
    while (CurrentFloor() == floor && !FreeSilhouettes().empty()) {
        if (waited > kFloorSeconds) throw Stuck(fmt::format("floor {} was not filled in {} s", floor, kFloorSeconds));
        if (!ShaftsReady() || LettersOnTheirWay()) {
            Frame::Step();
            waited += Time::kStep;
            continue;
        }
        if (GameEntity* letter = LetterInView(true)) {
            std::vector<GameEntity*> free = FreeSilhouettes();
            const auto found = std::ranges::find_if(
                free, [&](const GameEntity* s) { return s->name().value == letter->name().value; });
            // The search cannot come up empty: LetterInView(true) has just matched this name
            // against the same free silhouettes, and no frame has run since.
            const Vector3 s = (*found)->position().value;
            // The shift is added because the target is meant for the letter's body, which the
            // finger holds, and not for the letter's root.
            const Vector2 shift = letter->letterBehaviour().value->GetDeltaBodyByLetterPos();
            const int before = Seated();
            PullOut(letter, s.x + shift.x, s.y + shift.y);
            // The wait also ends when all letters are at rest without a new one seated; the loop
            // then simply looks again and retries.
            StepUntil(
                "the letter to take its place", [before] { return Seated() > before || !LettersOnTheirWay(); },
                kSettleSeconds);
            // Only the two slides are charged, 0.7 s in all; frames spent in the wait above have
            // their own limit.
            waited += kDragSeconds * 2;
            continue;
        }
        ScrollShaft(scrolls, scrolls % 3 == 2 ? -300.f : 300.f);
        ++scrolls;
        waited += 0.5f;
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
