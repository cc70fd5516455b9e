/*
 * Drives the eraser scene with a simulated finger and reads the outcome back from the game's
 * entities. PlayToTheEnd waits for the scene, rubs the sky, lets the hint hand come and go, then
 * rubs the letters place by place. The player stores no progress of its own: the context is asked
 * anew, and waits go through StepUntil with a limit in seconds. A touch that does not register, a
 * sky stroke that cleans a letter, or snow left at the end raises Stuck.
 */
#include "games/eraser/tests/support/eraser_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "app/world/components/eraser.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/hint_hand/hand_helper.h"
#include "contexts/eraser_game.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/scene/frame.h"

namespace Zelk::Quorvane::Games::Eraser {
namespace {

using M = EraserGameMatcher;

constexpr float kOpeningSeconds = 10;
constexpr float kHintSeconds = 14;
constexpr float kCleanSeconds = 3;
constexpr float kRowSeconds = 0.22f;
constexpr int kRounds = 5;
constexpr float kHandParked = 5000;
/// The rubbed rows, as shares of the heap from its middle.
constexpr float kReach = 0.33f;
constexpr int kRows = 9;

EraserGameContext& Game() { return Contexts::sharedInstance().eraserGame; }

using Engine::Players::StepUntil;

// Gives null when no live letter stands at that place, which Rub counts as already clean.
EraserGameEntity* Letter(int position) {
    for (EraserGameEntity* letter : Game().GetEntities(AllOf(M::LiveLetterCharacter, M::EraserLetterPositionInWord))) {
        if (letter->eraserLetterPositionInWord().value == position) return letter;
    }
    return nullptr;
}

/// A point of the letter's heap of snow, in shares of the heap from its middle.
Vector2 OnSnow(const EraserGameEntity& letter, float u, float v) {
    const Ref<Transform> snow = letter.handHelperMember().value->GetTransform();
    return Fingers::ScreenPoint(snow->TransformPoint(Vector3(u, v, 0)));
}

}  // namespace

bool EraserPlayer::CanPlay() {
    const auto letters = Game().GetEntities(AllOf(M::LiveLetterCharacter, M::HandHelperMember));
    return Time::SinceSceneLoad() > 1 && !letters.empty() && Game().settingsEntity();
}

std::vector<int> EraserPlayer::SnowyLetters() {
    std::vector<int> places;
    for (const EraserGameEntity* letter :
         Game().GetEntities(AllOf(M::LiveLetterCharacter, M::EraserLetterPositionInWord))) {
        if (!letter->isCleaned()) places.push_back(letter->eraserLetterPositionInWord().value);
    }
    std::ranges::sort(places);
    return places;
}

int EraserPlayer::CleanLetters() {
    return static_cast<int>(Game().GetEntities(AllOf(M::LiveLetterCharacter, M::Cleaned)).size());
}

// A hand whose x is 5000 or more counts as parked out of view, even though its entity still
// exists.
bool EraserPlayer::HandInView() {
    for (const EraserGameEntity* hand : Game().GetEntities(AllOf(M::HandHalper, M::Position))) {
        if (hand->position().value.x < kHandParked) return true;
    }
    return false;
}

std::string EraserPlayer::Word() {
    const EraserGameEntity* settings = Game().settingsEntity();
    return settings && settings->hasEraserWord() ? settings->eraserWord().value : "";
}

void EraserPlayer::PlayToTheEnd() {
    StepUntil("the characters to stand under their snow", &EraserPlayer::CanPlay, kOpeningSeconds);
    MakeWrongMoves();
    IdleForTheHint();
    RubTheLetters();
}

void EraserPlayer::MakeWrongMoves() {
    const int before = CleanLetters();
    Fingers::Down(Fingers::ScreenPoint(Vector3(-500, 700, 0)));
    Fingers::Slide(Fingers::ScreenPoint(Vector3(500, 690, 0)), 0.8f);
    // Looked up before the finger lifts, while the touch should still exist.
    if (!Game().mouseTouchEntity()) throw Stuck("a finger on the screen made no touch");
    Fingers::Up();
    if (CleanLetters() != before) throw Stuck("rubbing the sky cleaned a character");
}

void EraserPlayer::IdleForTheHint() {
    // The hand must be seen first: without this wait, the next one would pass at once, before the
    // hand had come.
    StepUntil("the hint hand to show itself", &EraserPlayer::HandInView, kHintSeconds);
    StepUntil("the hint hand to go", [] { return !HandInView(); }, kHintSeconds);
}

bool EraserPlayer::Rub(int position) {
    const auto clean = [position] {
        const EraserGameEntity* letter = Letter(position);
        return !letter || letter->isCleaned();
    };
    for (int round = 0; round < kRounds && !clean(); ++round) {
        const EraserGameEntity* letter = Letter(position);
        Fingers::Down(OnSnow(*letter, -kReach, -kReach));
        for (int row = 0; row < kRows && !clean(); ++row) {
            // Spreads nine rows evenly from -0.33 to 0.33: row 0 lies at -0.33, row 4 at 0 and row
            // 8 at 0.33.
            const float v = -kReach + 2 * kReach * static_cast<float>(row) / (kRows - 1);
            // Even rows run from -u to +u and odd ones back, so the finger only has a short step
            // to the next row and stays down for the whole round.
            const float from = row % 2 == 0 ? -kReach : kReach;
            Fingers::Slide(OnSnow(*letter, from, v), kRowSeconds / 4);
            Fingers::Slide(OnSnow(*letter, -from, v), kRowSeconds);
        }
        Fingers::Up();
    }
    StepUntil("the cleaned character to be counted", clean, kCleanSeconds);
    return clean();
}

void EraserPlayer::RubTheLetters() {
    // The second pass takes only the places still snowy after the first. Rub's result is not
    // needed here, since the check below looks at all the letters again.
    for (int round = 0; round < 2 && !SnowyLetters().empty(); ++round) {
        for (int position : SnowyLetters()) Rub(position);
    }
    if (!SnowyLetters().empty()) throw Stuck(fmt::format("{} characters kept their snow", SnowyLetters().size()));
}

}  // namespace Zelk::Quorvane::Games::Eraser
