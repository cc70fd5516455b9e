/*
 * Drives the splash game through simulated fingers and reads its entities to decide when to act.
 * PlayToTheEnd runs the stages in order: wait for the letters, make wrong moves, idle for the
 * hint, then wash. Each wait has a time limit, and an answer that fails to come is reported as
 * Stuck. The player keeps no state of its own: the letters, the hint hand and the touch are looked
 * up afresh in the shared context.
 */
#include "games/splash/tests/support/splash_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/frame.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using M = SplashGameMatcher;

constexpr float kOpeningSeconds = 20;
constexpr float kHintSeconds = 14;
// Bounds both the wait for a letter to come within reach and the hold that follows, so one call of
// Wash may take up to twice this.
constexpr float kWashSeconds = 12;
constexpr float kSpraySeconds = 1.2f;
constexpr int kAttempts = 6;
// A hint hand at this x or beyond counts as out of view, even though its entity still exists.
constexpr float kHandParked = 5000;

SplashGameContext& Game() { return Contexts::sharedInstance().splashGame; }

using Engine::Players::StepUntil;

SplashGameEntity* Letter(int id) { return Game().GetEntityWithIdentity(id); }

/// Where a touch lands on the letter's body: the middle of its collider, which stands where the letter is seen.
std::optional<Vector2> PointOn(int id) {
    // Gives no point while the letter, its transform or an enabled collider is missing, which
    // callers read as out of reach.
    const SplashGameEntity* letter = Letter(id);
    if (!letter || !letter->hasTransform() || !letter->transform().value) return std::nullopt;
    const Ref<BoxCollider> box = letter->transform().value->sceneObject->GetComponent<BoxCollider>();
    if (!box || !box->Enabled()) return std::nullopt;
    const Vector3 centre = box->WorldBounds().center;
    return Fingers::ScreenPoint(Vector3(centre.x, centre.y, centre.z), Layers::kDefault);
}

}  // namespace

bool SplashPlayer::CanPlay() {
    // The check for an empty list matters, because none_of is true of no letters at all and play
    // would start before they exist.
    const auto letters = Game().GetEntities(AllOf(M::LiveLetterCharacter));
    return Time::SinceSceneLoad() > 3 && !letters.empty() &&
           std::ranges::none_of(letters, [](const SplashGameEntity* l) { return l->isNeedRunJumpPath(); });
}

std::vector<int> SplashPlayer::DirtyLetters() {
    std::vector<std::pair<int, int>> letters;
    for (const SplashGameEntity* letter : Game().GetEntities(AllOf(M::LiveLetterCharacter, M::Identity))) {
        if (letter->isCleaned()) continue;
        // A letter without a place in the word counts as 0, and letters with equal places are then
        // ordered by identity.
        const int place = letter->hasSplashLetterPositionInWord() ? letter->splashLetterPositionInWord().value : 0;
        letters.emplace_back(place, letter->identity().value);
    }
    std::ranges::sort(letters);
    std::vector<int> ids;
    for (const auto& [place, id] : letters) ids.push_back(id);
    return ids;
}

int SplashPlayer::CleanLetters() {
    return static_cast<int>(Game().GetEntities(AllOf(M::LiveLetterCharacter, M::Cleaned)).size());
}

bool SplashPlayer::HandInView() {
    for (const SplashGameEntity* hand : Game().GetEntities(AllOf(M::HandHalper, M::Position))) {
        if (hand->position().value.x < kHandParked) return true;
    }
    return false;
}

std::string SplashPlayer::Word() {
    const SplashGameEntity* settings = Game().settingsEntity();
    return settings && settings->hasSplashWord() ? settings->splashWord().value : "";
}

void SplashPlayer::PlayToTheEnd() {
    StepUntil("the letters to walk in", &SplashPlayer::CanPlay, kOpeningSeconds);
    MakeWrongMoves();
    IdleForTheHint();
    WashTheLetters();
}

void SplashPlayer::MakeWrongMoves() {
    const Ref<Camera> camera = Camera::Main();
    // Thrown early, since the sky points below are worked out from world positions through the
    // camera.
    if (!camera) throw Stuck("the splash scene has no camera");
    // The jet across the empty sky above the fence washes nothing.
    const int before = CleanLetters();
    const Vector2 sky = Fingers::ScreenPoint(Vector3(-300, 600, 0));
    Fingers::Down(sky);
    Fingers::Slide(Fingers::ScreenPoint(Vector3(400, 650, 0)), kSpraySeconds);
    // Both checks come before the finger is lifted, while the touch and the jet should still be
    // there.
    if (!Game().mouseTouchEntity()) throw Stuck("a finger on the screen made no touch");
    if (!Game().sprayEntity()->transform().value->sceneObject->ActiveSelf()) throw Stuck("the jet did not come on");
    Fingers::Up();
    // A barrel only rattles.
    for (const SplashGameEntity* barrel : Game().GetEntities(AllOf(M::Barrel, M::Transform))) {
        const Ref<SceneObject> object = barrel->transform().value->sceneObject;
        // Barrels out of the finger's reach are passed over, and the first that can be touched is
        // held briefly; one is enough.
        if (!Fingers::CanReach(object)) continue;
        Fingers::Hold(Fingers::ScreenPoint(object), 0.3f);
        break;
    }
    if (CleanLetters() != before || Game().hoseOwnerEntity()) throw Stuck("a wrong move washed a letter");
}

void SplashPlayer::IdleForTheHint() {
    StepUntil("the hint hand to show itself", &SplashPlayer::HandInView, kHintSeconds);
    // Has to follow the wait above: before the hand first appears this condition already holds and
    // would end at once.
    StepUntil("the hint hand to go", [] { return !HandInView(); }, kHintSeconds);
}

bool SplashPlayer::Wash(int id) {
    // Washing one letter of a couple may wash the other too, which then stands out of reach for good.
    const auto washed = [id] {
        const SplashGameEntity* letter = Letter(id);
        return !letter || letter->isCleaned();
    };
    StepUntil("the letter to be in reach", [id, &washed] { return washed() || PointOn(id).has_value(); }, kWashSeconds);
    // A letter that was washed meanwhile counts as success, but one whose entity has gone does
    // not.
    if (washed()) return Letter(id) != nullptr;
    // The dereference relies on the wait above having ended with the letter in reach.
    Fingers::Down(*PointOn(id));
    for (float held = 0; held < kWashSeconds; held += Time::kStep) {
        // Letter and point are looked up again on each pass, because the letter may move, turn
        // clean or vanish during the hold. The loop leaves by break and not by return, so the
        // finger is lifted in each case.
        const SplashGameEntity* letter = Letter(id);
        if (!letter || letter->isCleaned()) break;
        const std::optional<Vector2> point = PointOn(id);
        if (!point) break;
        Fingers::Move(*point);
    }
    Fingers::Up();
    const SplashGameEntity* letter = Letter(id);
    return letter && letter->isCleaned();
}

void SplashPlayer::WashTheLetters() {
    for (int attempt = 0; attempt < kAttempts && !DirtyLetters().empty(); ++attempt) {
        // The list is taken once a pass and may hold a letter that its partner's wash has already
        // cleaned; Wash then returns without touching it. A letter that was lost is tried again on
        // the next pass, since the result is not needed here.
        for (int id : DirtyLetters()) Wash(id);
    }
    if (!DirtyLetters().empty()) throw Stuck(fmt::format("{} letters stayed dirty", DirtyLetters().size()));
}

}  // namespace Zelk::Quorvane::Games::Splash
