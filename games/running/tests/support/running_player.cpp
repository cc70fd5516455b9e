/*
 * Plays the running game through touch input, so that a test can take a whole round from the
 * greeting to the second word part. Decisions are read from the shared game context, turned into
 * taps and flicks, and followed by frames until the effect shows. PlayToTheEnd fixes the order:
 * wait for input to unlock, try a refused move, idle until the hint hand has come and gone, then
 * run on past stones and gaps. Counters record what was done, and Stuck is thrown when the game
 * does not respond as expected.
 */
#include "games/running/tests/support/running_player.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>

#include "app/world/components/dashvale.h"
#include "app/world/components/helper_hand.h"
#include "app/world/contexts/contexts.h"
#include "contexts/dashvale_game.h"
#include "contexts/helper_hand.h"
#include "engine/animation/animator.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/frame.h"
#include "games/running/services.h"

namespace Zelk::Quorvane::Games::Dashvale {
namespace {

using M = DashvaleGameMatcher;

constexpr float kOpeningSeconds = 20;
constexpr float kHintSeconds = 16;
constexpr float kRunSeconds = 240;
constexpr float kFlickSeconds = 0.05f;
// How far ahead of the player a jump tap lands; the jump rule asks for more than 200.
constexpr float kJumpReach = 900;

DashvaleGameContext& Game() { return Contexts::sharedInstance().dashvaleGame; }
HelperHandContext& Hand() { return Contexts::sharedInstance().helperHandContext; }

using Engine::Players::StepUntil;

void StepFor(float seconds) {
    for (float waited = 0; waited < seconds; waited += Time::kStep) Frame::Step();
}

DashvaleGameEntity* Player() { return Game().playerEntity(); }

// Without a player or a status the answer is Running, so Running alone does not prove that a
// player exists.
PlayerStatus StatusOf() {
    const DashvaleGameEntity* player = Player();
    return player && player->hasStatus() ? player->status().value : PlayerStatus::Running;
}

float LaneCentre(int lane) {
    return Game().hasDashvaleGameSettings() ? LaneY(Game().dashvaleGameSettings(), lane) : -100 - 350.f * lane;
}

Ref<Transform> PlayerObject() {
    const DashvaleGameEntity* player = Player();
    return player && player->hasOnlyTransform() ? player->onlyTransform().value : Ref<Transform>();
}

/// A whole obstacle just ahead of the player in a neighbouring lane.
Ref<SceneObject> ObstacleBeside(int lane) {
    const Ref<Transform> player = PlayerObject();
    for (const int other : {lane - 1, lane + 1}) {
        if (other < 0 || other > 2 || !player) continue;
        // The ray starts 300 behind the player and is 1200 long, so it ends 900 ahead. Its z
        // follows the lane, -10 for each one down, because the items of a lane lie at that depth.
        const Vector3 from(player->Position().x - 300, LaneCentre(other) + 50,
                           -10.f * static_cast<float>(other) - 0.4f);
        const auto hit = Physics::Raycast(Ray(from, Vector3::Right()), 1200);
        if (hit && hit->sceneObject->name == "OBSTACLE") return hit->sceneObject;
    }
    return {};
}

bool CanHop(LLSwipeDirection direction) { return JumpService(Game()).IsCanJumpUpOrDown(direction); }

}  // namespace

bool RunningPlayer::CanPlay() {
    const DashvaleGameEntity* player = Player();
    return player && player->hasCurrentPath() && !Game().isLockInput() && Time::SinceSceneLoad() > 1;
}

// A true result also promises a met obstacle entity, which RunUntil dereferences without a check.
// Meeting a word unit does not count as a stop.
bool RunningPlayer::Stopped() {
    const DashvaleGameEntity* met = Game().meetObstacleEntity();
    return StatusOf() == PlayerStatus::Staying && met && met->meetObstacle().value != ObstacleType::WordUnit;
}

// The lock is part of the condition: reaching the second part counts once the game has also locked
// input.
bool RunningPlayer::Met() {
    const DashvaleGameEntity* met = Game().meetObstacleEntity();
    return met && met->meetObstacle().value == ObstacleType::WordUnit && Game().isLockInput();
}

bool RunningPlayer::HandActive() {
    const HelperHandContextEntity* hand = Hand().helperHandEntity();
    return hand && hand->isHelperHandNowActive();
}

// Lanes count from 0 at the top to 2 at the bottom; -1 means no player, or one without a lane.
int RunningPlayer::Lane() {
    const DashvaleGameEntity* player = Player();
    return player && player->hasCurrentPath() ? player->currentPath().value : -1;
}

std::string RunningPlayer::Word() {
    std::string word;
    for (const DashvaleGameEntity* letter : Game().GetEntities(AllOf(M::LetterWordUnitId, M::LiveLetterCharacter))) {
        word += letter->liveLetterCharacter().letterChar;
    }
    return word;
}

int RunningPlayer::SecondPartLane() {
    const DashvaleGameEntity* part = Game().wordSecondPartEntity();
    if (!part || !part->hasOnlyTransform() || !part->onlyTransform().value) return -1;
    const Ref<Transform> object = part->onlyTransform().value;
    // A part without a parent is parked and on no block, so it has no lane to steer for.
    if (!object->Parent()) return -1;
    // With y -450 this is 350 / 350 = 1, the middle lane; rounding absorbs small offsets.
    return static_cast<int>(std::lround((-100 - object->Position().y) / 350));
}

void RunningPlayer::Flick(bool up) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) throw Stuck("the running scene has no camera");
    const Rect pixels = camera->PixelRect();
    const float x = pixels.x + pixels.width * 0.55f;
    const float middle = pixels.y + pixels.height * 0.45f;
    // The sign turns the drag round: on a view 1000 pixels high a flick up goes from 200 to 700, a
    // flick down from 700 to 200.
    const float half = pixels.height * 0.25f * (up ? 1.f : -1.f);
    Fingers::Drag({x, middle - half}, {x, middle + half}, kFlickSeconds);
}

void RunningPlayer::TapAt(Vector3 world) { Fingers::Tap(Fingers::ScreenPoint(world)); }

void RunningPlayer::PlayToTheEnd() {
    StepUntil("the greeting to end", &RunningPlayer::CanPlay, kOpeningSeconds);
    MakeWrongMoves();
    IdleForTheHint();
    RunToTheSecondPart();
}

void RunningPlayer::MakeWrongMoves() {
    // From the middle lane go to the top one first, where a flick up leaves the road.
    if (Lane() == 1) {
        StepUntil("room to hop up", [] { return Stopped() || CanHop(LLSwipeDirection::Up); }, 10);
        // The wait also ends at a stop. With no room to hop there, the wrong move is given up and
        // refusals stays as it was.
        if (!CanHop(LLSwipeDirection::Up)) return;
        Flick(true);
        ++laneChanges;
        StepUntil("the hop up", [] { return Lane() == 0; }, 2);
    }
    // The flick points away from the road: up from lane 0, down from lane 2.
    const bool up = Lane() == 0;
    const int lane = Lane();
    Flick(up);
    ++refusals;
    bool gesture = false;
    for (float waited = 0; waited < 0.5f && !gesture; waited += Time::kStep) {
        for (const Ref<DashvaleGameEntity>& letter : Player()->wordUnitLetters().value) {
            if (letter && letter->hasAnimator() && letter->animator().value->LayerWeight(2) > 0) gesture = true;
        }
        Frame::Step();
    }
    if (Lane() != lane) throw Stuck("a flick off the road changed the lane");
    if (!gesture) throw Stuck("a refused lane change made no gesture");
}

// No touch is made from here until the hand has gone. The hand gets 16 s to appear and another 16
// s to leave.
void RunningPlayer::IdleForTheHint() {
    // The hints are named at a stop: run on, untouched, until one where some are.
    StepUntil(
        "a stop with hints",
        [] { return Stopped() && Hand().GetGroup(HelperHandContextMatcher::HelperHandTarget).Count() > 0; },
        kRunSeconds);
    ++stops;
    StepUntil("the hint hand to show itself", &RunningPlayer::HandActive, kHintSeconds);
    StepUntil("the hint hand to go", [] { return !HandActive(); }, kHintSeconds);
}

void RunningPlayer::RunToTheSecondPart() { RunUntil(&RunningPlayer::Met, "the second part to be met"); }

void RunningPlayer::RunUntil(const std::function<bool()>& done, const std::string& what) {
    // Stones are broken and jumped in turn, starting with a break, so a run that meets two stones
    // tries both.
    bool breakNext = true;
    // The count grows by one step for each pass, so frames run inside a pass by StepUntil or
    // StepFor do not count towards the limit.
    for (float waited = 0; !done(); waited += Time::kStep) {
        if (Met()) throw Stuck(fmt::format("the second part was met before {}", what));
        if (waited > kRunSeconds) throw Stuck(fmt::format("waited {} s for {}", kRunSeconds, what));
        if (Game().isLockInput() || !Player()) {
            Frame::Step();
            continue;
        }
        const int lane = Lane();
        const int wanted = SecondPartLane();
        if (Stopped()) {
            const DashvaleGameEntity* met = Game().meetObstacleEntity();
            const Ref<Transform> object = met->onlyTransform().value;
            const Ref<Transform> player = PlayerObject();
            const Vector3 ahead(player->Position().x + kJumpReach, LaneCentre(lane), 0);
            if (met->meetObstacle().value == ObstacleType::Stone) {
                if (breakNext) {
                    Fingers::Tap(object->sceneObject);
                    ++breaks;
                } else {
                    TapAt(ahead);
                    ++jumps;
                }
                breakNext = !breakNext;
            } else {
                const Ref<BoxCollider> box = object->sceneObject->GetComponent<BoxCollider>();
                const bool narrow = box && JumpService::IsCanJumpOverAbyss(*box);
                // The first choice leads towards the second part when its lane is known. Otherwise
                // it is down, except from the bottom lane, where it is up.
                const bool towardsUp = wanted >= 0 ? wanted < lane : lane == 2;
                const LLSwipeDirection first = towardsUp ? LLSwipeDirection::Up : LLSwipeDirection::Down;
                const LLSwipeDirection second = towardsUp ? LLSwipeDirection::Down : LLSwipeDirection::Up;
                // Reaching the part's lane comes before jumping a narrow gap, and that jump comes
                // before a hop made just to get round.
                if (wanted >= 0 && wanted != lane && CanHop(first)) {
                    Flick(first == LLSwipeDirection::Up);
                    ++laneChanges;
                } else if (narrow) {
                    TapAt(ahead);
                    ++jumps;
                } else if (CanHop(first)) {
                    Flick(first == LLSwipeDirection::Up);
                    ++laneChanges;
                } else if (CanHop(second)) {
                    Flick(second == LLSwipeDirection::Up);
                    ++laneChanges;
                } else {
                    // Both neighbours are blocked: break what stands beside the player.
                    if (const Ref<SceneObject> beside = ObstacleBeside(lane)) {
                        Fingers::Tap(beside);
                        ++breaks;
                    } else {
                        StepFor(0.5f);
                    }
                }
            }
            ++stops;
            // Without this wait the next pass could find the same stop, touch again and turn
            // breakNext a second time.
            StepUntil("the player to go on", [] { return !Stopped() || Met(); }, 3);
            continue;
        }
        // While running, steer one lane at a time: from lane 0 to lane 2 takes two hops. A blocked
        // hop falls through to a plain frame and is tried again on a later pass.
        if (wanted >= 0 && wanted != lane && StatusOf() == PlayerStatus::Running) {
            const LLSwipeDirection direction = wanted < lane ? LLSwipeDirection::Up : LLSwipeDirection::Down;
            if (CanHop(direction)) {
                Flick(direction == LLSwipeDirection::Up);
                ++laneChanges;
                StepUntil("the hop", [] { return StatusOf() != PlayerStatus::Jumping; }, 2);
                continue;
            }
        }
        Frame::Step();
    }
}

}  // namespace Zelk::Quorvane::Games::Dashvale
