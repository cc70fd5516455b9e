/*
 * Plays the platforms game from outside by stepping frames until a condition on the game's
 * entities holds, then touching the screen. CanPlay, Boarded, HandShows and Tappable read the
 * entities afresh at each call, and the playing methods wait on them through StepUntil, with a
 * limit in seconds. A tap goes to a spot that PointOn has found to be in view and to hit the
 * platform. PlayToTheEnd depends on its order: the wrong move and the idle wait need a letter that
 * has not boarded yet.
 */
#include "games/platforms/tests/support/platforms_player.h"

#include <fmt/format.h>

#include <cmath>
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
#include "engine/scene/frame.h"
#include "games/platforms/components.h"

namespace Zelk::Quorvane::Games::Platforms {
namespace {

using M = GameMatcher;

constexpr float kOpeningSeconds = 20;
constexpr float kLandingSeconds = 8;
constexpr float kHintSeconds = 20;
constexpr float kComeBySeconds = 45;
// Tries whose tap did not start a jump count towards this as well.
constexpr int kMostJumps = 20;

GameContext& Game() { return Contexts::sharedInstance().game; }

// Returns false when time runs out, so that the caller can try again. The condition is tested
// before the limit: one that already holds costs no frame, and one that comes true on the last
// step still counts.
bool WaitUntil(const std::function<bool()>& condition, float seconds) {
    for (float waited = 0; !condition(); waited += Time::kStep) {
        if (waited >= seconds) return false;
        Frame::Step();
    }
    return true;
}

using Engine::Players::StepUntil;

GameEntity* Letter() {
    const auto letters = Game().GetEntities(AllOf(M::PlatformLetterCharacter, M::TransformReplacer));
    return letters.empty() ? nullptr : letters.front();
}

/// The letter stands still on a platform, ready for a tap.
bool LetterReady() {
    // PlatformTarget is looked for among all entities and not on the letter, so a jump's target
    // that still stands keeps the letter from being ready.
    const GameEntity* letter = Letter();
    return letter && !letter->isLetterStartMoving() && !letter->hasMoveToPosition() && !letter->hasTimeout() &&
           !letter->isJumpToBalloon() && !letter->hasRotateToAngles() && !letter->hasBezierStartPosition() &&
           Game().GetEntities(M::PlatformTarget).empty();
}

/// Where a child touches a platform: the middle of its tap area, or, where the screen's edges or the overlay's buttons
/// in the top corners take that, another spot well inside it that is in view and free, if there is one.
}  // namespace

// Tries the middle of the box and then four widening rings, 1 + 8 + 16 + 24 + 32 = 81 spots at
// most, and returns the first that is in view, free and hit by the pick. Without a transform,
// collider or camera there is no point.
std::optional<Vector2> PlatformsPlayer::PointOn(const GameEntity* platform) {
    if (!platform->hasTransformReplacer()) return std::nullopt;
    const Ref<Transform> root = platform->transformReplacer().value->GetTransform();
    const Ref<BoxCollider> area = root ? root->sceneObject->GetComponent<BoxCollider>() : Ref<BoxCollider>();
    const Ref<Camera> camera = Camera::Main();
    if (!area || !camera) return std::nullopt;
    constexpr float kMargin = 0.04f;
    constexpr float kButtons = 0.2f;
    const auto free = [&](Vector3 world) {
        const Vector3 viewport = camera->WorldToViewportPoint(world);
        if (viewport.x < kMargin || viewport.x > 1 - kMargin || viewport.y < kMargin || viewport.y > 1 - kMargin) {
            return false;
        }
        // A spot at (0.1, 0.85) lies in a top corner and is refused; (0.5, 0.85) lies between the
        // corners and passes.
        return !(viewport.y > 1 - kButtons && (viewport.x < kButtons || viewport.x > 1 - kButtons));
    };
    // Rings of spots round the middle, within the circle that the platform's body fills.
    constexpr int kRings = 4;
    constexpr float kInside = 0.8f;
    const Bounds box = area->WorldBounds();
    for (int ring = 0; ring <= kRings; ++ring) {
        const int spots = ring == 0 ? 1 : 8 * ring;
        for (int spot = 0; spot < spots; ++spot) {
            const float angle = 2 * Math::kPi * static_cast<float>(spot) / static_cast<float>(spots);
            // Ring 2 reaches 0.8 * 2 / 4 = 0.4 of the box's extents, and the last ring 0.8.
            const float reach = kInside * static_cast<float>(ring) / kRings;
            const Vector3 world = box.center + Vector3(std::cos(angle) * box.extents.x * reach,
                                                       std::sin(angle) * box.extents.y * reach, 0);
            if (!free(world)) continue;
            const Vector2 point = Fingers::ScreenPoint(world);
            const std::optional<RaycastHit> hit = Pointer::Pick(point);
            // Something else in front of the platform would take the touch, so such a spot is
            // passed over.
            if (hit && hit->transform->IsChildOf(root)) return point;
        }
    }
    return std::nullopt;
}

namespace {

// Finds the point at the moment of the tap, because a platform may have moved since it was chosen.
void Tap(GameEntity* platform) {
    const std::optional<Vector2> point = PlatformsPlayer::PointOn(platform);
    if (!point) throw PlatformsPlayer::Stuck("the platform to tap is off the screen");
    Fingers::Tap(*point);
}

}  // namespace

bool PlatformsPlayer::CanPlay() { return LetterReady() && !Boarded(); }

bool PlatformsPlayer::Boarded() {
    // An absent letter is not enough: while the carriage's platform is still there, the letter has
    // not boarded.
    return Game().GetEntities(M::PlatformLetterCharacter).empty() &&
           !Game().GetEntities(M::PlatformWithCarriage).empty();
}

bool PlatformsPlayer::HandShows() {
    for (const GameEntity* hand : Game().GetEntities(AllOf(M::HandHalper, M::HandHelperBehaviour))) {
        if (hand->isHHInProgress() || hand->hasCurrentMemberTarget()) return true;
    }
    return false;
}

// Returns the first platform that passes, not the nearest, and null when none does. PointOn is
// part of the test, so Tap can find a spot on the result within the same frame.
GameEntity* PlatformsPlayer::Tappable(bool right) {
    for (GameEntity* platform :
         Game().GetEntities(AllOf(M::PlatformBehaviour, M::InputTapHandler)
                                .NoneOf(M::CurrentPlatform, M::DestroyAfterOutOfScreen, M::UsedPlatformBalloon))) {
        if (platform->isRightPlatform() != right) continue;
        if (platform->hasScale() && platform->scale().value.x < 0.5f) continue;              // not come into play yet
        if (platform->hasMoveToPosition() && !platform->isPlatformWithCarriage()) continue;  // still rising
        if (PointOn(platform)) return platform;
    }
    return nullptr;
}

void PlatformsPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    IdleForTheHint();
    GoToTheCarriage();
}

void PlatformsPlayer::MakeWrongMoves() {
    StepUntil("the letter to jump in", &CanPlay, kOpeningSeconds);
    // The first jump is always to a right platform; a wrong one can come only after it.
    StepUntil("a right platform", [] { return Tappable(true) != nullptr; }, kComeBySeconds);
    GameEntity* first = Tappable(true);
    // Read before the tap, as the entity is not looked at again once frames have passed.
    const bool flying = first->isFlyingPlatform();
    Tap(first);
    StepUntil("the first landing", &LetterReady, kLandingSeconds);
    StepUntil("a wrong platform", [] { return CanPlay() && Tappable(false) != nullptr; }, kComeBySeconds);
    const Ref<GameEntity> wrong = Tappable(false);
    Tap(wrong.Get());
    // The letter still stands ready right after the tap. Without this wait the next one would hold
    // at once and the jump would go unseen.
    StepUntil("the letter to jump to the wrong platform", [] { return !LetterReady(); }, 1);
    StepUntil("the letter to come back", &LetterReady, kLandingSeconds);
    // A platform that is gone by now passes, and so does the whole check when the first platform
    // was a flying one.
    if (wrong && wrong->hasInputTapHandler() && !flying) throw Stuck("a wrong platform can still be tapped");
}

void PlatformsPlayer::IdleForTheHint() { StepUntil("the hint hand", &HandShows, kHintSeconds); }

void PlatformsPlayer::GoToTheCarriage() {
    for (int jump = 0; jump < kMostJumps && !Boarded(); ++jump) {
        StepUntil("the letter to be ready", [] { return CanPlay() || Boarded(); }, kLandingSeconds);
        // Boarding can end any of the waits, so it is tested after them, before a platform is
        // looked for or tapped.
        if (Boarded()) return;
        StepUntil("a right platform to tap", [] { return Tappable(true) != nullptr || Boarded(); }, kComeBySeconds);
        if (Boarded()) return;
        Tap(Tappable(true));
        // Saucers cross one another: one in front may have taken the touch, or none, and the child taps again.
        if (!WaitUntil([] { return !LetterReady() || Boarded(); }, 1)) continue;
        StepUntil("the landing", [] { return LetterReady() || Boarded(); }, kLandingSeconds);
    }
    // Holds at once if the loop ended by boarding; after the last try it gives the letter one more
    // landing's time.
    StepUntil("the letter to board", &Boarded, kLandingSeconds);
}

}  // namespace Zelk::Quorvane::Games::Platforms
