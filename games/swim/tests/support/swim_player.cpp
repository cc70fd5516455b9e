/*
 * Turns the state of the running game into finger movements. Coming picks a letter, PointFor
 * converts its lane into a screen point, and SteerInto holds the finger there until the letter is
 * settled, passes by or runs out of time. The phases of play are built from these and throw Stuck
 * when the game does not respond as expected. The player keeps no state of its own, so a temporary
 * one works as well as a lasting one.
 */
#include "games/swim/tests/support/swim_player.h"

#include <fmt/format.h>

#include <functional>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/transform_feature.h"
#include "contexts/game.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "games/swim/components.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {
namespace {

using M = GameMatcher;

// Limits on waiting, not delays. With 12 s for each letter, the 240 s of play leave room for at
// least twenty full attempts.
constexpr float kOpeningSeconds = 15;
constexpr float kComingSeconds = 20;
constexpr float kHintSeconds = 30;
constexpr float kCatchSeconds = 12;
constexpr float kPlaySeconds = 240;

GameContext& Game() { return Contexts::sharedInstance().game; }

using Engine::Players::StepUntil;

// Also false while there is no screen entity, so callers then treat the game as horizontal.
bool Vertical() {
    const GameEntity* screen = Game().screenEntity();
    return screen && screen->isSwimCatchVerticalMode();
}

// Null until a character has both its transform and its position, so callers that may run early
// must check.
GameEntity* Character() {
    const auto characters = Game().GetEntities(AllOf(M::SwimCatchCharacter, M::TransformReplacer, M::Position));
    return characters.empty() ? nullptr : characters.front();
}

Vector3 WorldOf(const GameEntity* entity) { return entity->transformReplacer().value->GetWorldPosition(); }

/// Level with the letter across the lanes, where the character is along the scroll.
Vector2 PointFor(const GameEntity* letter) {
    // The character must exist here; the result is used unchecked.
    const Vector3 character = WorldOf(Character());
    const Vector3 target = WorldOf(letter);
    // Only the coordinate across the lanes comes from the letter. In a horizontal game, a
    // character at (-400, 0) and a letter at (900, 300) give (-400, 300).
    const Vector3 world = Vertical() ? Vector3(target.x, character.y, 0) : Vector3(character.x, target.y, 0);
    Vector2 point = Fingers::ScreenPoint(world);
    // A lane can lie outside the view, so the finger is kept two pixels inside the screen: on one
    // 1280 wide, x stays between 2 and 1278.
    point.x = std::clamp(point.x, 2.f, Screen::Size().x - 2);
    point.y = std::clamp(point.y, 2.f, Screen::Size().y - 2);
    return point;
}

// True for a caught letter and for one that has gone, so SteerInto has to tell the two apart
// itself.
bool Settled(const GameEntity* letter) { return !letter->isEnabled() || letter->isSwimCatchDestroyWithParent(); }

}  // namespace

bool SwimPlayer::CanPlay() {
    const GameEntity* screen = Game().screenEntity();
    // Both the screen and the character can have a timeout, and either one holds play back.
    return screen && screen->hasTouchReplacer() && !screen->hasTimeout() && Character() && !Character()->hasTimeout();
}

int SwimPlayer::LitStars() {
    return static_cast<int>(Game().GetEntities(AllOf(M::ScoreStar, M::ScoreStarReceived)).size());
}

bool SwimPlayer::Won() { return !Game().GetEntities(M::SwimCatchAllLettersCollected).empty(); }

bool SwimPlayer::HandShowsADrag() {
    // The hand entity can exist before it starts to drag, so its presence alone is not enough.
    for (const GameEntity* hand : Game().GetEntities(M::HandHalper)) {
        if (hand->isCloneCreated()) return true;
    }
    return false;
}

GameEntity* SwimPlayer::Coming(bool right) {
    const GameEntity* character = Character();
    if (!character) return nullptr;
    const Vector3 c = WorldOf(character);
    const bool vertical = Vertical();
    GameEntity* nearest = nullptr;
    float least = 0;
    for (GameEntity* letter : Game().GetEntities(AllOf(M::SwimCatchLetter, M::OwnerLineIndex, M::TransformReplacer)
                                                     .NoneOf(M::SwimCatchDestroyWithParent))) {
        if (letter->isSwimCatchThisLevelLetter() != right) continue;
        const Vector3 p = WorldOf(letter);
        // Far enough ahead to be reached in time, and not yet past.
        const float ahead = vertical ? p.y - c.y : p.x - c.x;
        // With the character at x = -400, a letter at -200 is skipped and one at 100 is
        // considered.
        if (ahead < 250) continue;
        // The first candidate is taken through the null test, so the starting zero in least is
        // never compared with a distance.
        if (!nearest || ahead < least) {
            nearest = letter;
            least = ahead;
        }
    }
    return nearest;
}

bool SwimPlayer::SteerInto(GameEntity* letter, float seconds) {
    // Held by reference for the whole loop, because the game may drop the letter while the finger
    // is down.
    const Ref<GameEntity> held(letter);
    Fingers::Down(PointFor(letter));
    bool caught = false;
    for (float waited = 0; waited < seconds; waited += Time::kStep) {
        if (!held || !held->isEnabled() || Settled(held.Get())) {
            // A caught letter stays enabled with a timeout running. One that was simply removed
            // fails this test and counts as missed.
            caught = held && held->isEnabled() && held->hasTimeout();
            break;
        }
        const Vector3 c = WorldOf(Character());
        const Vector3 p = WorldOf(held.Get());
        // More than 400 units behind the character the letter can no longer be met, so the attempt
        // ends early and returns false.
        if ((Vertical() ? p.y - c.y : p.x - c.x) < -400) break;
        Fingers::Move(PointFor(held.Get()));
    }
    // Each way out of the loop comes through here, so no finger is left down for the next move.
    Fingers::Up();
    return caught;
}

// The order matters: catching the right letters wins the game, after which there are no wrong
// letters or hints to try.
void SwimPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    IdleForTheHint();
    CatchTheRightLetters();
}

void SwimPlayer::MakeWrongMoves() {
    StepUntil("the character to swim in", &SwimPlayer::CanPlay, kOpeningSeconds);
    // The character can miss a letter, so a failed attempt moves on to the next one, six in all.
    for (int attempt = 0; attempt < 6; ++attempt) {
        StepUntil("a wrong letter to come", [] { return Coming(false) != nullptr; }, kComingSeconds);
        const Ref<GameEntity> wrong(Coming(false));
        // Taken before steering, while the letter is still sure to be whole.
        const Ref<GameEntity> wrapper = wrong->swimCatchParentHandler().value;
        // SteerInto returns soon after the catch, so of the 4 s at least 3 must remain. The
        // verdict rests on the letter and its wrapper, not on the stars.
        if (SteerInto(wrong.Get(), kCatchSeconds)) {
            // Caught as a wrong one: it sinks for 4 s, spinning, where a right one would shrink into the character.
            if (!wrong->hasTimeout() || wrong->timeout().value < 3 || !wrapper || !wrapper->hasRotate() ||
                wrapper->hasScaleTo()) {
                throw Stuck("a wrong letter was taken as a right one");
            }
            return;
        }
    }
    throw Stuck("the character never caught a wrong letter");
}

void SwimPlayer::IdleForTheHint() {
    // Waiting for the drag to begin comes first; otherwise the wait for its end would succeed at
    // once.
    StepUntil("the hint hand to show the way", &SwimPlayer::HandShowsADrag, kHintSeconds);
    StepUntil("the hint hand to go", [] { return !HandShowsADrag(); }, kHintSeconds);
}

void SwimPlayer::CatchTheRightLetters() {
    // The loop has no increment of its own, as each branch adds the time it used. The win is
    // checked again after every letter or step.
    for (float played = 0; !Won();) {
        if (played >= kPlaySeconds) throw Stuck(fmt::format("only {} stars were lit", LitStars()));
        if (GameEntity* right = Coming(true)) {
            // SteerInto does not report how long it took, so the clock is read on both sides. Its
            // result is ignored: after a miss, the loop simply looks for the next letter.
            const float before = Time::Real();
            SteerInto(right, kCatchSeconds);
            played += Time::Real() - before;
        } else {
            Frame::Step();
            played += Time::kStep;
        }
    }
}

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
