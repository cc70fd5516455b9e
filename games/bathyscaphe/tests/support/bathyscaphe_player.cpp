#include "games/bathyscaphe/tests/support/bathyscaphe_player.h"

#include <algorithm>
#include <limits>

#include "app/world/contexts/contexts.h"
#include "contexts/bathyscaphe_game.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "games/bathyscaphe/components.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

using M = BathyscapheGameMatcher;

constexpr float kStartSeconds = 10;
constexpr float kComeOutSeconds = 40;
constexpr float kPutInSeconds = 25;
constexpr int kTriesPerLetter = 6;

BathyscapheGameContext& Game() { return Contexts::sharedInstance().bathyscapheGame; }

using Engine::Players::StepUntil;

void Wait(float seconds) {
    for (float waited = 0; waited < seconds; waited += Time::kStep) Frame::Step();
}

BathyscapheGameEntity* Counter() {
    const auto counters = Game().GetEntities(M::AmountNeedPutLetter);
    return counters.empty() ? nullptr : counters.front();
}

/// Where a finger lands on the object: on its collider.
Vector2 ScreenPointOf(const BathyscapheGameEntity* entity) {
    return Fingers::ScreenPoint(entity->transformObject().value->sceneObject);
}

bool OnScreen(Vector2 point) {
    const Vector2 size = Screen::Size();
    return point.x > size.x * 0.08f && point.x < size.x * 0.92f && point.y > size.y * 0.08f && point.y < size.y * 0.78f;
}

/// One out, on the screen and reachable by a finger now.
BathyscapheGameEntity* Tappable(const Matcher<BathyscapheGameEntity>& kind) {
    for (BathyscapheGameEntity* entity : Game().GetEntities(kind)) {
        if (!entity->hasTransformObject() || !entity->transformObject().value) continue;
        const Ref<SceneObject> object = entity->transformObject().value->sceneObject;
        if (!object->ActiveInHierarchy() || entity->isDeleteLetter() || entity->isLetterMoveToBathyscaphe()) continue;
        if (OnScreen(ScreenPointOf(entity)) && Fingers::CanReach(object)) return entity;
    }
    return nullptr;
}

/// The right letter that is out, wherever it is.
BathyscapheGameEntity* RightLetterOut() {
    for (BathyscapheGameEntity* letter : Game().GetEntities(M::Letter)) {
        if (letter->hasTransformObject() && letter->transformObject().value->sceneObject->ActiveInHierarchy() &&
            !letter->isDeleteLetter() && !letter->isLetterMoveToBathyscaphe())
            return letter;
    }
    return nullptr;
}

/// Where a finger held steers the bathyscaphe towards the letter: on the letter's side, well inside the screen.
Vector2 TowardsLetter(const BathyscapheGameEntity* letter) {
    const Vector2 size = Screen::Size();
    const Vector2 middle = size * 0.5f;
    Vector2 way = ScreenPointOf(letter) - middle;
    if (way.SqrMagnitude() < 1) way = {0, 1};
    const float reach =
        std::min(size.x * 0.4f / std::max(std::abs(way.x), 1e-3f), size.y * 0.4f / std::max(std::abs(way.y), 1e-3f));
    return middle + way * std::min(reach, 1.f);
}

/// Of a few places low on the screen, the one furthest from every letter and fish that is out, so that the dash there
/// catches nothing on its way.
Vector2 OpenWater() {
    const Vector2 size = Screen::Size();
    Vector2 best{size.x * 0.5f, size.y * 0.15f};
    float bestGap = -1;
    for (const float share : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
        const Vector2 place{size.x * share, size.y * 0.15f};
        float gap = std::numeric_limits<float>::max();
        for (const BathyscapheGameEntity* swimmer : Game().GetEntities(AnyOf(M::Letter, M::WrongLetter, M::Fish))) {
            if (!swimmer->hasTransformObject() || !swimmer->transformObject().value ||
                !swimmer->transformObject().value->sceneObject->ActiveInHierarchy()) {
                continue;
            }
            gap = std::min(gap, (ScreenPointOf(swimmer) - place).Magnitude());
        }
        if (gap > bestGap) {
            bestGap = gap;
            best = place;
        }
    }
    return best;
}

}  // namespace

int BathyscaphePlayer::LettersPut() {
    const BathyscapheGameEntity* counter = Counter();
    return counter ? counter->amountPutLetter().value : -1;
}

int BathyscaphePlayer::LettersNeeded() {
    const BathyscapheGameEntity* counter = Counter();
    return counter ? counter->amountNeedPutLetter().value : -1;
}

bool BathyscaphePlayer::AcceptsInput() {
    const BathyscapheGameEntity* pointer = Game().mousePositionEntity();
    return pointer && pointer->isInputMouse();
}

void BathyscaphePlayer::PlayToTheEnd() {
    MakeWrongMoves();
    PutTheSyllable();
}

void BathyscaphePlayer::MakeWrongMoves() {
    StepUntil("the game to begin", [] { return LettersNeeded() > 0 && AcceptsInput(); }, kStartSeconds);
    // Idle: the bathyscaphe drifts on by itself, and its eyes wander.
    Wait(3);
    // A tap on open water, low on the screen, where nothing swims: the bathyscaphe dashes there.
    Fingers::Tap(OpenWater());
    StepUntil("input after a dash", &AcceptsInput, 10);
    // A fish, or a wrong letter once one is out, touched by a claw: it leaves and the bathyscaphe halts for a second.
    const int before = LettersPut();
    TouchOne(AnyOf(M::WrongLetter, M::Fish), 12);
    StepUntil("input after a touch", &AcceptsInput, 15);
    if (LettersPut() != before) throw Stuck("a wrong move put a letter in");
}

Ref<BathyscapheGameEntity> BathyscaphePlayer::TouchOne(const Matcher<BathyscapheGameEntity>& kind, float seconds) {
    for (float waited = 0; waited < seconds; waited += Time::kStep) {
        if (AcceptsInput()) {
            if (BathyscapheGameEntity* other = Tappable(kind)) {
                const Ref<BathyscapheGameEntity> touched = other;
                Fingers::Tap(ScreenPointOf(other));
                return touched;
            }
        }
        Frame::Step();
    }
    return {};
}

Ref<BathyscapheGameEntity> BathyscaphePlayer::TapRightLetter() {
    for (int attempt = 0; attempt < kTriesPerLetter; ++attempt) {
        // A letter out of sight is steered to: a finger held towards it, lifted once it is in reach.
        bool held = false;
        for (float waited = 0; !(AcceptsInput() && Tappable(AllOf(M::Letter))); waited += Time::kStep) {
            if (waited >= kComeOutSeconds) throw Stuck("waited for a right letter to come into view");
            const BathyscapheGameEntity* out = RightLetterOut();
            if (out && AcceptsInput()) {
                held ? Fingers::Move(TowardsLetter(out)) : Fingers::Down(TowardsLetter(out));
                held = true;
            } else {
                Frame::Step();
            }
        }
        if (held) Fingers::Up();
        BathyscapheGameEntity* letter = Tappable(AllOf(M::Letter));
        if (!letter) continue;
        const Ref<BathyscapheGameEntity> tapped = letter;
        Fingers::Tap(ScreenPointOf(letter));
        if (!AcceptsInput()) return tapped;
    }
    throw Stuck("no tap on a right letter was taken");
}

int BathyscaphePlayer::PutOneLetter() {
    const int put = LettersPut();
    const Ref<BathyscapheGameEntity> letter = TapRightLetter();
    StepUntil(fmt::format("letter {} to go in", put + 1), [put] { return LettersPut() > put; }, kPutInSeconds);
    return letter && letter->hasIDTarget() ? letter->iDTarget().value : -1;
}

void BathyscaphePlayer::PutTheSyllable() {
    StepUntil("the game to begin", [] { return LettersNeeded() > 0; }, kStartSeconds);
    while (LettersPut() < LettersNeeded()) PutOneLetter();
}

int BathyscaphePlayer::RightLettersOut() {
    int out = 0;
    for (const BathyscapheGameEntity* letter : Game().GetEntities(M::Letter)) {
        if (letter->transformObject().value->sceneObject->ActiveSelf() && !letter->isLetterMoveToBathyscaphe()) ++out;
    }
    return out;
}

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
