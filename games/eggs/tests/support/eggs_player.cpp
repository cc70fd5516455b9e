/*
 * Plays the eggs game by touch, as a child would, for the tests that need a whole game or a part
 * of it. It keeps no state of its own here: each method looks at the shared context, the main
 * camera and the claw, decides what can be touched, and waits in simulated time for the result.
 * CanPick and EggToOpen are the two gates, one for choosing an egg from the basket and one for
 * pressing it on its platform. A touch without its expected effect throws Stuck.
 */
#include "games/eggs/tests/support/eggs_player.h"

#include <fmt/format.h>

#include <functional>
#include <string>

#include "app/world/components/eggs.h"
#include "app/world/contexts/contexts.h"
#include "engine/animation/animator.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"

namespace Zelk::Quorvane::Games::Eggs {
namespace {

using M = EggsGameMatcher;
using E = EggsGameEntity;

// These limits are simulated seconds for one wait each, not durations the game must keep.
constexpr float kOpeningSeconds = 8;
constexpr float kCarrySeconds = 12;
constexpr float kHatchSeconds = 6;
constexpr float kHintSeconds = 14;
constexpr int kAngryTouches = 5;

EggsGameContext& Game() { return Contexts::sharedInstance().eggsGame; }

using Engine::Players::StepUntil;

void StepSeconds(float seconds) {
    // Whole frames are stepped until the time is reached, so the wait is rounded up; zero seconds
    // step nothing.
    for (float waited = 0; waited < seconds; waited += Time::kStep) Frame::Step();
}

// Gives an empty reference for a null entity, or for one whose transform is missing or unset.
Ref<SceneObject> ObjectOf(const E* entity) {
    return entity && entity->hasTransform() && entity->transform().value ? entity->transform().value->sceneObject
                                                                         : Ref<SceneObject>();
}

bool InView(Vector3 world) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return false;
    // Compares the screen point across and up, with the borders themselves counted as outside.
    const Vector3 p = camera->WorldToScreenPoint(world);
    return p.x > 0 && p.y > 0 && p.x < static_cast<float>(Screen::Width()) &&
           p.y < static_cast<float>(Screen::Height());
}

bool ClawRests() {
    // Standing in the default animation is not enough, since the claw may still have a destination
    // to fly to.
    const E* hand = Game().handEntity();
    return hand && hand->animator().value && hand->animator().value->CurrentState().name == "CLAWS_DEFAULT" &&
           !hand->hasFinalDestination();
}

/// A basket egg that a touch reaches, the one nearest to the claw first.
E* EggToPick() {
    E* best = nullptr;
    const E* hand = Game().handEntity();
    const float x = hand ? hand->transform().value->Position().x : 0;
    for (E* egg : Game().GetEntities(AllOf(M::Egg).NoneOf(M::Tappable, M::EggSelected))) {
        if (!Fingers::CanReach(ObjectOf(egg))) continue;
        // Distance is measured across only. With the claw at 0 and eggs at -300 and 120, the one
        // at 120 is taken; on a tie the earlier one stays.
        if (!best || std::abs(egg->position().value.x - x) < std::abs(best->position().value.x - x)) best = egg;
    }
    return best;
}

}  // namespace

bool EggsPlayer::CanPick() {
    EggsGameContext& game = Game();
    // The settings are asked for first, because the next condition reads them.
    if (!game.hasEggsLevelSettings() || game.eggsLevelSettings().eggsBlocked || game.isEggSelected()) return false;
    if (!ClawRests() || FreePlatforms() == 0) return false;
    const Ref<Camera> camera = Camera::Main();
    // The camera is back over the basket.
    return camera && std::abs(camera->transform->Position().x) < 1 && EggToPick();
}

EggsGameEntity* EggsPlayer::EggToOpen() {
    for (E* egg : Game().GetEntities(AllOf(M::Egg, M::Tappable).NoneOf(M::Cracking))) {
        const Ref<SceneObject> object = ObjectOf(egg);
        // An egg keeps its Tappable mark while the camera is elsewhere, so it must be in view and
        // its collider enabled before a press can count.
        if (egg->collider().value && egg->collider().value->Enabled() && InView(object->transform->Position()) &&
            Fingers::CanReach(object)) {
            return egg;
        }
    }
    return nullptr;
}

int EggsPlayer::Platforms() { return static_cast<int>(Game().GetEntities(AllOf(M::Platform)).size()); }
int EggsPlayer::FreePlatforms() {
    return static_cast<int>(Game().GetEntities(AllOf(M::Platform).NoneOf(M::Taken)).size());
}
int EggsPlayer::Letters() { return static_cast<int>(Game().GetEntities(AllOf(M::LiveLetterCharacter)).size()); }
int EggsPlayer::PlacedLetters() {
    return static_cast<int>(Game().GetEntities(AllOf(M::LiveLetterCharacter, M::Placed)).size());
}

bool EggsPlayer::HandInView() {
    for (const E* hand : Game().GetEntities(AllOf(M::HandHalper, M::Position))) {
        // A hand at x 5000 or beyond is not counted as shown, wherever the camera looks.
        if (hand->position().value.x < 5000 && InView(hand->position().value)) return true;
    }
    return false;
}

// The wrong moves and the idle wait come while no egg has been hatched. The loop counts letters
// and not eggs, because the egg with the couple lands two at once.
void EggsPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    IdleForTheHint();
    while (PlacedLetters() < Letters()) HatchOne();
}

void EggsPlayer::MakeWrongMoves() {
    StepUntil("the eggs to take presses", &EggsPlayer::CanPick, kOpeningSeconds);
    StepUntil(
        "the claw to have come down",
        [] { return Game().emptyInputEntity() && !Game().emptyInputEntity()->isDisabled(); }, kOpeningSeconds);
    // High above the eggs, at one side: nothing but the empty part of the screen is there.
    const float side = static_cast<float>(Screen::Width()) * 0.2f;
    const float high = static_cast<float>(Screen::Height()) * 0.85f;
    // The tap must hit the empty input, not an egg, and send the claw sideways; both are checked
    // before anything else happens.
    Fingers::Tap(Vector2(side, high));
    if (Game().isEggSelected()) throw Stuck("a tap beside the eggs chose one");
    if (!Game().isAnimationPoint()) throw Stuck("a tap beside the eggs did not send the claw there");
    StepUntil("the claw to slide to the tap", [] { return !Game().isAnimationPoint(); }, kCarrySeconds);
    const Ref<SceneObject> claw = ObjectOf(Game().handEntity());
    // Arriving and resting are two waits: the claw may have reached the tap and not yet be back in
    // its default animation.
    StepUntil("the claw to rest", [] { return ClawRests(); }, kCarrySeconds);
    for (int touch = 0; touch < kAngryTouches; ++touch) {
        Fingers::Tap(claw);
        StepSeconds(0.2f);
    }
    // The count returns to zero at the fifth touch, so zero stands for anger here. This holds if
    // it was zero before: from 2, five touches would end at 2 again.
    if (const int times = Game().handEntity()->interacted().times; times != 0) {
        throw Stuck(fmt::format("five touches did not anger the claw, which counted {}", times));
    }
    if (Game().isEggSelected()) throw Stuck("a touch of the claw chose an egg");
}

void EggsPlayer::IdleForTheHint() {
    // No touch is made in either wait, as the hint is for a player who does nothing.
    StepUntil("the hint hand to show itself", &EggsPlayer::HandInView, kHintSeconds);
    StepUntil("the hint hand to go", [] { return !HandInView(); }, kHintSeconds);
}

// Needs a free platform and an egg in the basket, or CanPick stays false for the whole wait.
void EggsPlayer::HatchOne() {
    const int placed = PlacedLetters();
    StepUntil("an egg to take a press", &EggsPlayer::CanPick, kCarrySeconds);
    // CanPick has just found such an egg, so there is one to tap.
    Fingers::Tap(ObjectOf(EggToPick()));
    if (!Game().isEggSelected()) throw Stuck("a press on an egg did not choose it");
    StepUntil("the egg to stand on its platform", [] { return EggToOpen() != nullptr; }, kCarrySeconds);
    StepSeconds(0.7f);
    // The egg is looked up before each press, so the loop ends as soon as it cracks or its
    // collider is off, however many taps it needed up to five.
    for (int press = 0; press < 5 && EggToOpen(); ++press) {
        Fingers::Tap(ObjectOf(EggToOpen()));
        StepSeconds(0.4f);
    }
    // More than before, not one more: a couple raises the count by two.
    StepUntil("a letter to land", [placed] { return PlacedLetters() > placed; }, kHatchSeconds);
}

}  // namespace Zelk::Quorvane::Games::Eggs
