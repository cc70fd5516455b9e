/*
 * Plays the bathroom game from the outside: entities in the shared context tell it where the
 * letters, the shower and the hint hand are, and it answers through Fingers. PlayToTheEnd runs the
 * stages in order, with StepUntil waits for the states they need. Letters pass between the helpers
 * as instance ids that are looked up again on use, so an id whose letter has gone gives null or no
 * point. A wrong answer from the game ends the run with Stuck.
 */
#include "games/bathroom/tests/support/bathroom_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "app/world/components/bathroom.h"
#include "app/world/components/hint_hand.h"
#include "app/world/contexts/contexts.h"
#include "contexts/bathroom_game.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/frame.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

using M = BathroomGameMatcher;

constexpr float kOpeningSeconds = 20;
constexpr float kHintSeconds = 16;
constexpr float kWashSeconds = 14;
constexpr float kShowerSeconds = 1.5f;
constexpr int kAttempts = 6;
constexpr float kHandParked = 5000;
/// Farther than this in x from every letter, the spray takes none of them.
constexpr float kClearOfLetters = 420;

BathroomGameContext& Game() { return Contexts::sharedInstance().bathroomGame; }

using Engine::Players::StepUntil;

// Searches the context afresh on each call, so callers can keep an id across frames instead of an
// entity pointer; null means that no live letter has that id now.
BathroomGameEntity* Letter(int id) {
    for (BathroomGameEntity* letter : Game().GetEntities(AllOf(M::LiveLetterCharacter, M::Transform))) {
        if (letter->transform().value && letter->transform().value->InstanceId() == id) return letter;
    }
    return nullptr;
}

/// Where a touch lands on the letter's body: the middle of its collider, while it has one and stands in view.
std::optional<Vector2> PointOn(int id) {
    const BathroomGameEntity* letter = Letter(id);
    if (!letter || !letter->transform().value) return std::nullopt;
    const Ref<BoxCollider> box = letter->transform().value->sceneObject->GetComponent<BoxCollider>();
    const Ref<Camera> camera = Camera::Main();
    if (!box || !box->Enabled() || !camera) return std::nullopt;
    const Vector3 centre = box->WorldBounds().center;
    const Vector3 view = camera->WorldToViewportPoint(centre);
    // The centre must lie at least 5% inside the view on each side: at view.x 0.97 there is no
    // point, even though part of the letter may still show.
    if (view.x < 0.05f || view.x > 0.95f || view.y < 0.05f || view.y > 0.95f) return std::nullopt;
    return Fingers::ScreenPoint(centre);
}

std::vector<float> LetterXs() {
    std::vector<float> xs;
    for (const BathroomGameEntity* letter : Game().GetEntities(AllOf(M::LiveLetterCharacter, M::Transform))) {
        xs.push_back(letter->transform().value->Position().x);
    }
    return xs;
}

// With no letters, any x is clear. A letter at 500 rules out 880, which is 380 away, but not -880,
// which is 1380 away.
bool ClearOfLetters(float x) {
    return std::ranges::all_of(LetterXs(), [x](float at) { return std::abs(at - x) > kClearOfLetters; });
}

}  // namespace

bool BathroomPlayer::CanPlay() {
    const auto letters = Game().GetEntities(AllOf(M::LiveLetterCharacter));
    return Time::SinceSceneLoad() > 3 && !letters.empty() && !Game().timeLineLetterEntity() &&
           Game().showerSpreyEntity() != nullptr;
}

std::vector<int> BathroomPlayer::FoamyLetters() {
    std::vector<std::pair<int, int>> letters;
    for (const BathroomGameEntity* letter : Game().GetEntities(AllOf(M::LiveLetterCharacter, M::Transform))) {
        if (letter->isCleaned()) continue;
        // A letter without a place sorts as place 0; where places tie, the lower id goes first.
        const int place = letter->hasBathroomLetterPositionInWord() ? letter->bathroomLetterPositionInWord().value : 0;
        letters.emplace_back(place, letter->transform().value->InstanceId());
    }
    std::ranges::sort(letters);
    std::vector<int> ids;
    for (const auto& [place, id] : letters) ids.push_back(id);
    return ids;
}

int BathroomPlayer::CleanLetters() {
    return static_cast<int>(Game().GetEntities(AllOf(M::LiveLetterCharacter, M::Cleaned)).size());
}

bool BathroomPlayer::HandInView() {
    for (const BathroomGameEntity* hand : Game().GetEntities(AllOf(M::HandHalper, M::Position))) {
        // A hand entity alone is not enough: at x 5000 or beyond it counts as put away.
        if (hand->position().value.x < kHandParked) return true;
    }
    return false;
}

std::string BathroomPlayer::Word() {
    const BathroomGameEntity* settings = Game().settingsEntity();
    return settings && settings->hasBathroomWord() ? settings->bathroomWord().value : "";
}

void BathroomPlayer::PlayToTheEnd() {
    StepUntil("the opening to end", &BathroomPlayer::CanPlay, kOpeningSeconds);
    MakeWrongMoves();
    IdleForTheHint();
    WashTheLetters();
}

void BathroomPlayer::MakeWrongMoves() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) throw Stuck("the bathroom scene has no camera");
    const int before = CleanLetters();
    // Low on the floor, far in x from every letter: the jets land on the boards or the sponge.
    StepUntil(
        "a place clear of the letters",
        [] {
            for (const float x : {880.f, -880.f, 0.f, 500.f, -500.f}) {
                if (ClearOfLetters(x)) return true;
            }
            return false;
        },
        kWashSeconds);
    // The wait tells that a clear spot exists but not which, so the same candidates are tried
    // again in the same order of preference.
    float x = 880;
    for (const float candidate : {880.f, -880.f, 0.f, 500.f, -500.f}) {
        if (ClearOfLetters(candidate)) {
            x = candidate;
            break;
        }
    }
    Fingers::Down(Fingers::ScreenPoint(Vector3(x, -650, 0)));
    // Slides 60 sideways and 30 up: from 880 to 820, from -880 to -820, and from 0 to 60, since 0
    // takes the second branch.
    Fingers::Slide(Fingers::ScreenPoint(Vector3(x + (x > 0 ? -60.f : 60.f), -620, 0)), kShowerSeconds);
    if (!Game().mouseTouchEntity()) throw Stuck("a finger on the floor made no touch");
    const BathroomGameEntity* shower = Game().showerEntity();
    if (!shower || !shower->waterJets().value->sceneObject->ActiveSelf()) throw Stuck("the water did not come on");
    Fingers::Up();
    if (CleanLetters() != before || Game().hoseOwnerEntity()) throw Stuck("a wrong move washed a letter");
    // The shower goes back up when the finger lifts.
    StepUntil("the water to stop", [shower] { return !shower->waterJets().value->sceneObject->ActiveSelf(); }, 1);
}

void BathroomPlayer::IdleForTheHint() {
    // The wait for the hand to appear has to come first: until it does, the second condition
    // already holds and would end the stage without a hint.
    StepUntil("the hint hand to show itself", &BathroomPlayer::HandInView, kHintSeconds);
    StepUntil("the hint hand to go", [] { return !HandInView(); }, kHintSeconds);
}

// A letter that has left the game ends the wait and the hold just as a clean one does, so each
// return asks Letter(id) again to tell the two apart: gone gives false.
bool BathroomPlayer::Wash(int id) {
    const auto washed = [id] {
        const BathroomGameEntity* letter = Letter(id);
        return !letter || letter->isCleaned();
    };
    StepUntil("the letter to be in reach", [id, &washed] { return washed() || PointOn(id).has_value(); }, kWashSeconds);
    if (washed()) return Letter(id) != nullptr;
    Fingers::Down(*PointOn(id));
    for (float held = 0; held < kWashSeconds; held += Time::kStep) {
        if (washed()) break;
        // Taken anew for each move, because the letter may have moved since the last one.
        const std::optional<Vector2> point = PointOn(id);
        if (!point) break;
        Fingers::Move(*point);
    }
    Fingers::Up();
    return washed() && Letter(id) != nullptr;
}

void BathroomPlayer::WashTheLetters() {
    // What Wash returns is ignored: a letter lost in one pass is still listed by FoamyLetters and
    // gets another hold in the next, for at most six passes.
    for (int attempt = 0; attempt < kAttempts && !FoamyLetters().empty(); ++attempt) {
        for (int id : FoamyLetters()) Wash(id);
    }
    if (!FoamyLetters().empty()) throw Stuck(fmt::format("{} letters kept their foam", FoamyLetters().size()));
}

}  // namespace Zelk::Quorvane::Games::Bathroom
