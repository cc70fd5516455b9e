/*
 * Plays a letter or number puzzle through simulated touches, reading the game's state to decide
 * where to press and stepping frames until the game answers. Each move and each solution begins in
 * AwaitPieces, then branches on PuzzleKind: "rotatable", "concentric", or strips for anything
 * else. Pieces are listed afresh for each pass, because a match takes them out of the puzzle while
 * frames run; a reference held across a step is therefore tested before it is used again. Play
 * that makes no progress, or a wrong move that changes the number of pieces, throws Stuck.
 */
#include "games/puzzles/tests/support/puzzles_player.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>

#include "app/ui/helpers/puzzle_hand.h"
#include "engine/base/time.h"
#include "engine/input/pointer.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/frame.h"
#include "games/puzzles/letters.h"
#include "toolkit/puzzles/concentric.h"
#include "toolkit/puzzles/strokes.h"

namespace Zelk::Quorvane::Games::Puzzles {
namespace {

using namespace ToolKit::Puzzles;

// Limits in game time, not pauses: a wait ends as soon as its condition holds. kSolveSeconds also
// bounds the loops of the Solve methods, which count a fixed amount for each pass.
constexpr float kIntroSeconds = 12;
constexpr float kMoveSeconds = 6;
constexpr float kHintSeconds = 16;
constexpr float kSolveSeconds = 240;

using Engine::Players::StepUntil;

// Runs whole frames until at least this much game time has passed; zero or less runs none.
void Wait(float seconds) {
    for (float waited = 0; waited < seconds; waited += Time::kStep) Frame::Step();
}

Ref<Camera> MainCamera() { return Camera::Main(); }

Vector2 Screen(Vector3 world) { return Fingers::ScreenPoint(world); }

// Lists the puzzle's direct children that carry a T, in child order, and nothing if there is no
// puzzle yet. The list is a copy, so a caller may step frames inside its loop while pieces leave
// the puzzle.
template <class T>
std::vector<Ref<T>> PiecesOf() {
    std::vector<Ref<T>> pieces;
    const Ref<Transform> puzzle = PuzzlesPlayer::Puzzle();
    if (!puzzle) return pieces;
    for (const Ref<Transform>& child : puzzle->Children()) {
        if (const Ref<T> piece = child->GetComponent<T>()) pieces.push_back(piece);
    }
    return pieces;
}

// False for a piece that is gone as well as for one whose collider is missing or disabled. Waits
// for a piece to settle must therefore test for its absence separately, or a solved piece would
// keep them waiting.
bool Touchable(const Ref<RotaterBehaviour>& piece) {
    const Ref<PolygonCollider2D> collider = piece ? piece->GetComponent<PolygonCollider2D>() : Ref<PolygonCollider2D>();
    return collider && collider->Enabled();
}

bool Touchable(const Ref<ConcentricBehaviour>& ring) { return ring && !ring->IgnoresTouches(); }

bool Touchable(const Ref<StrokeBehaviour>& strip) {
    const Ref<PolygonCollider2D> collider = strip ? strip->GetComponent<PolygonCollider2D>() : Ref<PolygonCollider2D>();
    return collider && collider->Enabled();
}

/// A point of the screen at which a touch reaches the piece itself, on a ring round its centre.
std::optional<Vector2> PointOn(const Ref<SceneObject>& piece, float fraction = 0.6f) {
    const Ref<PolygonCollider2D> collider = piece->GetComponent<PolygonCollider2D>();
    if (!collider) return std::nullopt;
    // The collider's farthest point gives the radius. It is added to the world position unscaled,
    // so the search counts on pieces at a scale of one.
    float radius = 0;
    for (const Vector2& point : collider->points) radius = std::max(radius, point.Magnitude());
    const Vector3 centre = piece->transform->Position();
    // Tries 24 directions, 15 degrees apart, on each circle, then moves inward: from 0.6 of the
    // radius to 0.55, 0.5 and so on. Only a pick that returns this very piece counts, which rules
    // out gaps in its outline and places where another piece lies in front.
    for (float f = fraction; f > 0.05f; f -= 0.05f) {
        for (int k = 0; k < 24; ++k) {
            const float a = static_cast<float>(k) * 15 * ::Engine::Math::kDeg2Rad;
            const Vector2 at = Screen(centre + Vector3(std::cos(a), std::sin(a), 0) * (radius * f));
            const std::optional<RaycastHit> hit = Pointer::Pick(at);
            if (hit && hit->sceneObject == piece) return at;
        }
    }
    return std::nullopt;
}

/// Turns a piece with the finger round its centre, by `degrees` counter-clockwise, and lets it go.
void TurnWithFinger(const Ref<SceneObject>& piece, float degrees, float fraction = 0.75f) {
    const std::optional<Vector2> at = PointOn(piece, fraction);
    if (!at) throw PuzzlesPlayer::Stuck("no point of a piece takes a touch");
    const Vector2 centre = Screen(piece->transform->Position());
    // Turning this one arm about a centre fixed before the press keeps the finger on a circle. A
    // turn of 70 degrees goes in 12 moves of about 5.8 degrees.
    const Vector2 arm = *at - centre;
    Fingers::Down(*at);
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        const float a = degrees * static_cast<float>(i) / kSteps * ::Engine::Math::kDeg2Rad;
        const Vector2 turned{arm.x * std::cos(a) - arm.y * std::sin(a), arm.x * std::sin(a) + arm.y * std::cos(a)};
        Fingers::Move(centre + turned);
    }
    Fingers::Up();
}

// The signed distance from home along the strip's own direction; movement across it counts for
// nothing. With direction (0.6, 0.8), an offset of (30, 40) gives 18 + 32 = 50.
float Shift(const Ref<StrokeBehaviour>& strip) {
    const Vector3 offset = strip->transform->LocalPosition() - strip->StartPosition;
    return Vector2::Dot({offset.x, offset.y}, strip->Stroke->Direction);
}

/// Presses a strip and slides it along itself until it stands `target` from home, then lets it go.
void SlideTo(const Ref<StrokeBehaviour>& strip, float target) {
    const Vector2 start = Fingers::ScreenPoint(strip->sceneObject);
    const Vector2 direction = strip->Stroke->Direction;
    const Vector3 origin = MainCamera()->ScreenToWorldPoint({start.x, start.y, 0});
    Fingers::Down(start);
    Vector2 finger = start;
    // The shift is measured again after each move, so the slide corrects itself. If the strip
    // follows the finger exactly, a target of 100 from home takes moves of 40, 40 and 20. The step
    // limit ends a slide that cannot reach its target, and the test of the strip ends one whose
    // strip has gone.
    for (int step = 0; step < 240 && strip && std::abs(Shift(strip) - target) > 0.5f; ++step) {
        const float missing = target - Shift(strip);
        const float move = std::clamp(missing, -40.f, 40.f);
        const Vector3 world = MainCamera()->ScreenToWorldPoint({finger.x, finger.y, 0}) +
                              Vector3(direction.x * move, direction.y * move, 0);
        finger = Screen({world.x, world.y, origin.z});
        Fingers::Move(finger);
    }
    Fingers::Up();
}

}  // namespace

// Looked up on each call, so that leaving a puzzle and opening another cannot leave an old builder
// in use. Null while no builder exists.
Ref<PuzzleBuilder> PuzzlesPlayer::Game() { return FindObjectOfType<PuzzleBuilder>(); }

Ref<Transform> PuzzlesPlayer::Puzzle() {
    const Ref<PuzzleBuilder> game = Game();
    return game && game->outTexturedSceneObject ? game->outTexturedSceneObject->transform : Ref<Transform>();
}

// Counts all children of the puzzle. Zero can mean that the pieces are gone or that there is no
// puzzle yet, so call AwaitPieces before relying on it.
int PuzzlesPlayer::PiecesLeft() {
    const Ref<Transform> puzzle = Puzzle();
    return puzzle ? puzzle->ChildCount() : 0;
}

bool PuzzlesPlayer::HintShowing() {
    const Ref<HandBehaviour> hand = FindObjectOfType<HandBehaviour>();
    return hand && hand->HasCarrier();
}

bool PuzzlesPlayer::Solved() {
    const Ref<PuzzleBuilder> game = Game();
    return game && game->Solved();
}

// The kind has to be known first, since callers branch on it. After that one touchable piece is
// enough; the others may still be busy, which is why the solving loops test each piece again. Each
// of the two waits has its own limit.
void PuzzlesPlayer::AwaitPieces() {
    StepUntil("the puzzle to be cut", [] { return Game() && !Game()->PuzzleKind().empty(); }, kIntroSeconds);
    StepUntil(
        "the pieces to take touches",
        [] {
            for (const auto& piece : PiecesOf<RotaterBehaviour>())
                if (Touchable(piece)) return true;
            // A ring's Touchable reads a flag rather than a collider, so its start is asked for as
            // well.
            for (const auto& ring : PiecesOf<ConcentricBehaviour>())
                if (Touchable(ring) && ring->HasStarted()) return true;
            for (const auto& strip : PiecesOf<StrokeBehaviour>())
                if (!strip->Freeze && Touchable(strip)) return true;
            return false;
        },
        kIntroSeconds);
}

void PuzzlesPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    IdleForTheHint();
    Solve();
}

// Makes at most one move that must match nothing, chosen from the pieces' present angles or
// shifts, and checks that no piece was lost by it.
void PuzzlesPlayer::MakeWrongMoves() {
    AwaitPieces();
    const std::string kind = Game()->PuzzleKind();
    const int before = PiecesLeft();
    if (kind == "rotatable") {
        const Ref<RotaterBehaviour> piece = PiecesOf<RotaterBehaviour>().front();
        // With a tolerance of 20, for example, a piece at -60 would come to 10 after a turn of 70,
        // inside the margin of 30, so it is turned by -70 to -130 instead.
        const float tolerance = piece->BehaviourSettings->MaxAngleDistance + piece->BehaviourSettings->RoundingAngle;
        // A turn that leaves it well away from upright.
        const float turn =
            std::abs(Math::AngleClamp180(piece->GetCurrent180Rotation() + 70)) > tolerance + 10 ? 70.f : -70.f;
        TurnWithFinger(piece->sceneObject, turn);
        StepUntil("the piece to snap", [&] { return !piece || Touchable(piece); }, kMoveSeconds);
        if (!piece) throw Stuck("a turn away from upright solved a piece");
    } else if (kind == "concentric") {
        Ref<ConcentricBehaviour> ring;
        // The ring with nothing outside it is the outermost, the same one that SolveConcentric
        // taps.
        for (const auto& each : PiecesOf<ConcentricBehaviour>())
            if (!each->OutsidePiece) ring = each;
        const float tolerance = ring->BehaviourSettings->MaxAngleDistance + ring->BehaviourSettings->RoundingAngle;
        // A turn must end away from upright and also away from the next ring inward. With a
        // tolerance of 20, a ring at 0 and its inner ring at 80, a turn of 70 ends only 10 from
        // the inner ring and is refused, while -70 ends 150 away and passes.
        const auto far = [&](float turn) {
            const float after = ring->GetCurrent180Rotation() + turn;
            if (std::abs(Math::AngleClamp180(after)) <= tolerance + 10) return false;
            return !ring->InsidePiece ||
                   std::abs(Math::AngleClamp180(ring->InsidePiece->GetCurrent180Rotation() - after)) > tolerance + 10;
        };
        // Zero stands for no candidate that fits; the ring is then left alone.
        float turn = 0;
        for (const float candidate : {70.f, -70.f, 110.f, -110.f, 150.f}) {
            if (far(candidate)) {
                turn = candidate;
                break;
            }
        }
        if (turn != 0) {
            // The outermost ring is reached only in its own band, outside the rings in front of it.
            TurnWithFinger(ring->sceneObject, turn, 0.97f);
            StepUntil("the ring to snap", [&] { return !ring || Touchable(ring); }, kMoveSeconds);
            if (!ring) throw Stuck("a turn that matched nothing took a ring away");
        }
    } else {
        for (const auto& strip : PiecesOf<StrokeBehaviour>()) {
            if (strip->Freeze || !strip->LeftNeighbour || !strip->RightNeighbour) continue;
            const float length = strip->Stroke->MaskLength;
            // One step more than the distance allowed between neighbours, so that a chosen place
            // is clear of a match on either side.
            const float reach = strip->MaxDistanceBetweenNeighbours + length;
            const float left = StrokeBehaviour::GetCurrentShift(*strip->LeftNeighbour);
            const float right = StrokeBehaviour::GetCurrentShift(*strip->RightNeighbour);
            // Rounds down to whole steps within the strip's limit: a MaxShift of 250 with steps of
            // 100 gives places from -200 to 200.
            const int most = static_cast<int>(strip->Stroke->MaxShift / length);
            for (int g = -most; g <= most; ++g) {
                const float shift = static_cast<float>(g) * length;
                // With steps of 100, an allowed distance of 10 and neighbours at 0 and 100, reach
                // is 110: -200 passes, while -100 is too near the left one. The last test skips
                // the place where the strip already stands, which would be no move.
                if (std::abs(shift - left) < reach || std::abs(shift - right) < reach ||
                    std::abs(shift - Shift(strip)) < length / 2) {
                    continue;
                }
                SlideTo(strip, shift);
                StepUntil("the strip to snap", [&] { return !strip || Touchable(strip); }, kMoveSeconds);
                // Checked here because the return below passes over the check at the end of the
                // method.
                if (PiecesLeft() < before) throw Stuck("a slide that matched no neighbour joined strips");
                return;
            }
        }
        // Every movable strip stands beside a neighbour's step: a press on an end only darkens it.
        for (const auto& strip : PiecesOf<StrokeBehaviour>()) {
            if (!strip->Freeze) continue;
            Fingers::Tap(strip->sceneObject);
            break;
        }
    }
    if (PiecesLeft() != before) throw Stuck("a wrong move changed the pieces");
}

// Makes no touch of its own, and needs all fingers lifted, since a held piece keeps the hand
// asleep. Waiting for the hand to go as well means that the next move starts without a hint on the
// screen.
void PuzzlesPlayer::IdleForTheHint() {
    StepUntil("the hint hand to show a piece", &PuzzlesPlayer::HintShowing, kHintSeconds);
    StepUntil("the hint hand to go", [] { return !HintShowing(); }, kHintSeconds);
}

void PuzzlesPlayer::Solve() {
    AwaitPieces();
    const std::string kind = Game()->PuzzleKind();
    if (kind == "rotatable") {
        SolveRotatable();
    } else if (kind == "concentric") {
        SolveConcentric();
    } else {
        SolveStrokes();
    }
    // The last piece falling into place and the game calling itself solved are separate events, so
    // the end is awaited too.
    StepUntil("the puzzle to be whole", &PuzzlesPlayer::Solved, kSolveSeconds);
}

void PuzzlesPlayer::SolveRotatable() {
    // Each pass counts as kMoveSeconds however long it took, so 41 passes are allowed before the
    // 42nd, at 246, throws.
    for (float waited = 0; PiecesLeft() > 0; waited += kMoveSeconds) {
        if (waited > kSolveSeconds) throw Stuck("the rotating pieces do not come upright");
        bool tapped = false;
        for (const Ref<RotaterBehaviour>& piece : PiecesOf<RotaterBehaviour>()) {
            if (!Touchable(piece)) continue;
            const std::optional<Vector2> at = PointOn(piece->sceneObject);
            if (!at) continue;
            Fingers::Tap(*at);
            tapped = true;
            // A piece may also lose its collider while it still exists; without the last test the
            // wait would run out on a piece that will take no more touches.
            StepUntil(
                "the piece to settle",
                [&] { return !piece || Touchable(piece) || !piece->GetComponent<PolygonCollider2D>(); }, kMoveSeconds);
        }
        // With nothing to tap, no touch or wait would move the game on, and the loop would use up
        // its passes without a frame.
        if (!tapped) Wait(0.2f);
    }
}

void PuzzlesPlayer::SolveConcentric() {
    for (float waited = 0; PiecesLeft() > 0; waited += 0.2f) {
        if (waited > kSolveSeconds) throw Stuck("the rings do not come upright");
        bool tapped = false;
        for (const Ref<ConcentricBehaviour>& ring : PiecesOf<ConcentricBehaviour>()) {
            // Only the outermost ring is worked on. OutsidePiece is read anew for each ring, so
            // the next one in gets its turn once nothing lies outside it.
            if (ring->OutsidePiece || !Touchable(ring)) continue;
            // Near the rim, because the rings in front cover the rest.
            const std::optional<Vector2> at = PointOn(ring->sceneObject, 0.97f);
            if (!at) continue;
            Fingers::Tap(*at);
            tapped = true;
            StepUntil(
                "the ring to settle", [&] { return !ring || Touchable(ring) || ring->IgnoresTouches(); }, kMoveSeconds);
            StepUntil("the ring to settle", [&] { return !ring || Touchable(ring); }, kMoveSeconds);
        }
        if (!tapped) Wait(0.2f);
    }
}

void PuzzlesPlayer::SolveStrokes() {
    // Ends at one piece, not zero as for rays and rings: joined strips leave a single strip
    // behind.
    for (float waited = 0; PiecesLeft() > 1; waited += 0.2f) {
        if (waited > kSolveSeconds) throw Stuck("the strips do not come together");
        Ref<StrokeBehaviour> next;
        for (const Ref<StrokeBehaviour>& strip : PiecesOf<StrokeBehaviour>()) {
            // Takes the first strip in child order that can move and has a left neighbour. The
            // choice is made again after each slide, as a join changes both the pieces and their
            // neighbours.
            if (!strip->Freeze && strip->LeftNeighbour && Touchable(strip) && !next) next = strip;
        }
        if (!next) {
            Wait(0.2f);
            continue;
        }
        const int before = PiecesLeft();
        // Zero is the strip's own home, so no neighbour's shift has to be worked out.
        SlideTo(next, 0);
        // A strip that stops taking touches also ends the wait, even before the count falls; the
        // short pause after it gives the game frames to go on before the next choice.
        StepUntil(
            "the strip to join", [&] { return PiecesLeft() < before || !next || !Touchable(next); }, kMoveSeconds);
        Wait(0.2f);
    }
}

}  // namespace Zelk::Quorvane::Games::Puzzles
