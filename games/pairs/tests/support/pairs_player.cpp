/*
 * Drives a running pairs game through simulated touches and throws Stuck when the game's state
 * does not answer as expected. The static queries read the shared boxes and letters contexts
 * afresh on each call, and a letter id links a box in one context to its letter in the other. The
 * moves rest on two private steps: Open waits for a box to accept a tap and then taps it, and
 * AwaitVerdict waits until a compared pair has settled. PlayToTheEnd makes the wrong moves first,
 * then waits for the hint, then matches what is left.
 */
#include "games/pairs/tests/support/pairs_player.h"

#include <fmt/format.h>

#include <functional>
#include <map>

#include "app/world/components/boxes.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/letters.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "contexts/boxes_game.h"
#include "contexts/live_letters.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/scene/frame.h"

namespace Zelk::Quorvane::Games::Boxes {
namespace {

using BM = BoxesGameMatcher;
using LL = LiveLettersMatcher;

// Each value limits a single StepUntil call, so an Open followed by AwaitVerdict may take twice
// kBoxSeconds, 16 in all.
constexpr float kOpeningSeconds = 20;
constexpr float kBoxSeconds = 8;  // to open, compare and close again
constexpr float kHintSeconds = 12;

BoxesGameContext& Game() { return Contexts::sharedInstance().boxesGame; }
LiveLettersContext& Letters() { return Contexts::sharedInstance().liveLetters; }

using Engine::Players::StepUntil;

BoxesGameEntity* Box(int id) { return Game().GetEntityWithBoxesRelevantLetterId(id); }

Ref<SceneObject> ObjectOf(int id) {
    // A letter that is missing or has no transform gives an empty reference.
    const LiveLettersEntity* letter = Letters().GetEntityWithLiveLetterId(id);
    return letter && letter->hasTransform() ? letter->transform().value->sceneObject : Ref<SceneObject>();
}

/// Opens a closed box as soon as it takes taps; gives whether it began to open.
bool Open(int id) {
    StepUntil(
        fmt::format("the box of letter {} to take taps", id),
        [&] {
            const BoxesGameEntity* box = Box(id);
            return box && box->isBoxesBoxClosed() && !box->isBoxesBoxBlocked();
        },
        kBoxSeconds);
    // The tap goes to the letter's scene object. The box is looked up again afterwards, so the
    // result reflects its state after the tap.
    Fingers::Tap(Fingers::ScreenPoint(ObjectOf(id)));
    const BoxesGameEntity* box = Box(id);
    return box && (box->isBoxesBoxOpening() || box->isBoxesBoxOpened());
}

/// Until no comparison is under way and the two boxes are at rest, open or closed.
void AwaitVerdict(int first, int second) {
    StepUntil(
        "the comparison to end",
        [&] {
            // A box has settled when it is matched or closed again, so both outcomes end the wait
            // and the caller has to read BoxesGetstaltClosed to tell them apart. Both ids must
            // belong to existing boxes.
            for (int id : {first, second}) {
                const BoxesGameEntity* box = Box(id);
                if (!box->isBoxesGetstaltClosed() && !box->isBoxesBoxClosed()) return false;
            }
            return true;
        },
        kBoxSeconds);
}

}  // namespace

bool PairsPlayer::CanPlay() {
    const auto boxes = Game().GetEntities(AllOf(BM::BoxesGameUnit));
    // One closed box that is not blocked is enough.
    return !boxes.empty() && std::ranges::any_of(boxes, [](const BoxesGameEntity* box) {
        return box->isBoxesBoxClosed() && !box->isBoxesBoxBlocked();
    });
}

int PairsPlayer::Pairs() {
    const BoxesGameEntity* settings = Game().settingsEntity();
    return settings ? settings->boxesGameLevelSettings().lettersPairCount : 0;
}

int PairsPlayer::BoxesMatched() {
    // Counts boxes, not pairs: three finished pairs give 6, which is why FindThePairs compares
    // this with twice Pairs().
    return static_cast<int>(Game().GetEntities(AllOf(BM::BoxesGameUnit, BM::BoxesGetstaltClosed)).size());
}

std::vector<int> PairsPlayer::ClosedBoxes() {
    std::vector<int> ids;
    for (const BoxesGameEntity* box : Game().GetEntities(AllOf(BM::BoxesGameUnit, BM::BoxesBoxClosed))) {
        ids.push_back(box->boxesRelevantLetterId().value);
    }
    // Sorting makes the choice of boxes in MakeWrongMoves depend on ids and letters, not on the
    // order in which the context lists its entities.
    std::ranges::sort(ids);
    return ids;
}

std::string PairsPlayer::LetterOf(int id) {
    const LiveLettersEntity* letter = Letters().GetEntityWithLiveLetterId(id);
    return letter ? letter->liveLetterCharacter().letterChar : "";
}

bool PairsPlayer::HandInView() {
    for (const LiveLettersEntity* hand : Letters().GetEntities(AllOf(LL::HandHalper, LL::Position))) {
        // A hand at an x of 5000 or more counts as out of view.
        if (hand->position().value.x < 5000) return true;
    }
    return false;
}

void PairsPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    IdleForTheHint();
    FindThePairs();
}

void PairsPlayer::MakeWrongMoves() {
    StepUntil("the opening to end", &PairsPlayer::CanPlay, kOpeningSeconds);
    const std::vector<int> closed = ClosedBoxes();
    int first = -1, second = -1, third = -1;
    // Ids 1 and 2 with letter A and id 3 with letter B give first 1, third 2 and second 3: a box
    // that repeats the first letter cannot be second, so it becomes the spare one.
    for (int id : closed) {
        if (first < 0) {
            first = id;
        } else if (second < 0 && LetterOf(id) != LetterOf(first)) {
            second = id;
        } else if (third < 0 && id != second) {
            third = id;
        }
    }
    if (second < 0 || third < 0) throw Stuck("the game has too few letters for a wrong pair");
    if (!Open(first)) throw Stuck("a closed box did not open");
    if (!Open(second)) throw Stuck("the second box did not open");
    // While the two are compared, every other box refuses a tap.
    Fingers::Tap(Fingers::ScreenPoint(ObjectOf(third)));
    if (Box(third)->isBoxesBoxOpening()) throw Stuck("a box opened while two were compared");
    AwaitVerdict(first, second);
    if (Box(first)->isBoxesGetstaltClosed() || Box(second)->isBoxesGetstaltClosed()) {
        throw Stuck("two different letters were taken for a pair");
    }
}

void PairsPlayer::IdleForTheHint() {
    // The wait for the hand to appear must come first: until it shows, the condition of the second
    // wait already holds and would end it at once.
    StepUntil("the hint hand to show itself", &PairsPlayer::HandInView, kHintSeconds);
    StepUntil("the hint hand to go", [] { return !HandInView(); }, kHintSeconds);
}

void PairsPlayer::FindThePairs() {
    StepUntil("the opening to end", &PairsPlayer::CanPlay, kOpeningSeconds);
    // A box left open waits for its partner.
    if (const BoxesGameEntity* first = Game().boxesComparativeUnitEntity()) {
        const int id = first->boxesRelevantLetterId().value;
        for (int other : ClosedBoxes()) {
            if (LetterOf(other) != LetterOf(id)) continue;
            if (!Open(other)) throw Stuck("the partner of an open box did not open");
            AwaitVerdict(id, other);
            break;
        }
    }
    std::map<std::string, std::vector<int>> byLetter;
    // The groups are filled before any of their boxes is opened, so the loop does not depend on
    // states that change as it plays. Boxes 1 A, 2 B, 3 A and 4 B give A with 1 and 3, and B with
    // 2 and 4.
    for (int id : ClosedBoxes()) byLetter[LetterOf(id)].push_back(id);
    for (const auto& [letter, ids] : byLetter) {
        // A letter without exactly two closed boxes is passed over; boxes left unmatched this way
        // show up in the final count.
        if (ids.size() != 2) continue;
        if (!Open(ids[0]) || !Open(ids[1])) throw Stuck(fmt::format("a box of {} did not open", letter));
        AwaitVerdict(ids[0], ids[1]);
        if (!Box(ids[0])->isBoxesGetstaltClosed()) throw Stuck(fmt::format("the two {} were not a pair", letter));
    }
    if (BoxesMatched() != 2 * Pairs()) throw Stuck("boxes are left unmatched");
}

}  // namespace Zelk::Quorvane::Games::Boxes
