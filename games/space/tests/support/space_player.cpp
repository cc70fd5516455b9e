/*
 * Plays the space game by touch on behalf of the tests and the driver. It reads the entities to
 * decide what to do but acts only through finger drags, so reach, colliders and the game's own
 * handling of input are all exercised. Each public move first waits for play to open, then drags
 * letters and looks at the outcome; when the game does not respond as it should, the player throws
 * Stuck with the reason.
 */
#include "games/space/tests/support/space_player.h"

#include "app/world/contexts/contexts.h"
#include "contexts/space_game.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "games/space/components.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

using M = SpaceGameMatcher;

constexpr float kOpeningSeconds = 30;  // at most, for the longest word
constexpr float kDragSeconds = 0.6f;
constexpr float kReachSeconds = 20;  // for a drifting letter to come where a finger can take it
// Attempts 0 to 3 each make a drag; the fifth check throws.
constexpr int kTriesPerLetter = 4;

SpaceGameContext& Game() { return Contexts::sharedInstance().spaceGame; }

using Engine::Players::StepUntil;

// Steps whole frames, so the wait is game time rounded up to the next frame, and the game keeps
// running through it.
void Wait(float seconds) {
    for (float waited = 0; waited < seconds; waited += Time::kStep) Frame::Step();
}

/// The model of a letter, which holds its collider.
Ref<SceneObject> ModelOf(const SpaceGameEntity* letter) {
    // Empty while the letter has no object or its object has no child yet, so callers can test the
    // result instead of reading through null.
    const Ref<Transform> outer = letter->transformObject().value;
    return outer && outer->ChildCount() > 0 ? outer->GetChild(0)->sceneObject : Ref<SceneObject>();
}

Vector2 PointOf(const Ref<Transform>& object) { return Fingers::ScreenPoint(object->Position()); }

/// A press on the letter once a finger can reach it, a slide to the point, and a lift.
void DragLetter(const Ref<SpaceGameEntity>& letter, Vector2 to) {
    // Letters drift, so the reach is tested anew every frame, and the reference is checked before
    // the model is read.
    StepUntil(
        fmt::format("the letter {} to come within reach", letter->symbolLetter().value),
        [&] { return letter && Fingers::CanReach(ModelOf(letter.Get())); }, kReachSeconds);
    // The starting point is worked out only now, after the wait, because the letter has moved
    // since the call began.
    Fingers::Drag(Fingers::ScreenPoint(ModelOf(letter.Get())), to, kDragSeconds);
}

std::vector<SpaceGameEntity*> Silhouettes() { return Game().GetEntities(AllOf(M::Silhouette, M::TransformObject)); }

std::vector<SpaceGameEntity*> FreeLetters(const Matcher<SpaceGameEntity>& kind) {
    std::vector<SpaceGameEntity*> letters;
    for (SpaceGameEntity* letter : Game().GetEntities(kind)) {
        // Letters without a model are left out, as there would be nothing for a finger to press.
        if (!letter->isPutLetter() && letter->hasTransformObject() && ModelOf(letter)) letters.push_back(letter);
    }
    return letters;
}

/// Far from the rocket, low on the screen.
Vector2 FarCorner() { return {Screen::Size().x * 0.12f, Screen::Size().y * 0.12f}; }

}  // namespace

std::string SpacePlayer::Word() {
    const auto words = Game().GetEntities(M::Word);
    return words.empty() ? "" : words.front()->word().value;
}

bool SpacePlayer::CanPlay() { return Game().isCanPlay(); }

int SpacePlayer::LettersPut() {
    const auto words = Game().GetEntities(M::Word);
    return words.empty() ? 0 : words.front()->amountPutLetter().value;
}

void SpacePlayer::PlayToTheEnd() {
    MakeWrongMoves();
    PutTheWord();
}

void SpacePlayer::MakeWrongMoves() {
    // Also waited for in PutTheWord, so either move can be called alone; when play is already open
    // the condition holds at once.
    StepUntil("the opening to end", &SpacePlayer::CanPlay, kOpeningSeconds);
    const std::vector<SpaceGameEntity*> silhouettes = Silhouettes();
    if (silhouettes.empty()) throw Stuck("the rocket has no silhouettes");

    // A wrong letter dropped right on a silhouette: the rocket refuses it.
    if (const auto wrong = FreeLetters(AllOf(M::Letter, M::WrongLetter)); !wrong.empty()) {
        // The count and the letter's own flag are both checked, so a letter that is counted
        // without being marked, or the reverse, is caught too.
        const int before = LettersPut();
        DragLetter(wrong.front(), PointOf(silhouettes.front()->transformObject().value));
        Wait(0.5f);
        if (LettersPut() != before || wrong.front()->isPutLetter()) throw Stuck("a wrong letter went into the rocket");
    }

    // A right letter let go far from its place floats back home.
    if (const auto right = FreeLetters(AllOf(M::Letter, M::CorrectLetter)); !right.empty()) {
        const Ref<SpaceGameEntity> letter = right.front();
        DragLetter(letter, FarCorner());
        Wait(0.5f);
        // Still being selected is a failure as well: the lift must have ended the hold, or the
        // next drag would start with a letter in hand.
        if (letter->isPutLetter() || letter->isSelect()) throw Stuck("a letter let go far away did not go home");
    }
}

void SpacePlayer::PutTheWord() {
    StepUntil("the opening to end", &SpacePlayer::CanPlay, kOpeningSeconds);
    // Goes through the silhouettes, not the letters, so a doubled letter is put once for each of
    // its places.
    for (SpaceGameEntity* silhouetteEntity : Silhouettes()) {
        const Ref<SpaceGameEntity> silhouette = silhouetteEntity;
        // Busy silhouettes are skipped. In POP a drag for one P may fill the other's place, and
        // the loop then tries again with the copy that is left.
        for (int attempt = 0; silhouette && !silhouette->isBusySilhouette(); ++attempt) {
            if (attempt == kTriesPerLetter) {
                throw Stuck(fmt::format("the letter {} would not go in", silhouette->symbolLetter().value));
            }
            const std::string& symbol = silhouette->symbolLetter().value;
            // Fetched again for every attempt, since a letter that has just gone in is no longer
            // free.
            const auto letters = FreeLetters(AllOf(M::Letter, M::CorrectLetter));
            const auto letter = std::ranges::find_if(
                letters, [&](const SpaceGameEntity* candidate) { return candidate->symbolLetter().value == symbol; });
            if (letter == letters.end()) throw Stuck(fmt::format("no letter {} is left to put", symbol));
            DragLetter(*letter, PointOf(silhouette->transformObject().value));
            // Gives the game time to take the letter in before the silhouette is checked;
            // otherwise a good drag could count as a miss.
            Wait(0.3f);
        }
    }
}

}  // namespace Zelk::Quorvane::Games::Space
