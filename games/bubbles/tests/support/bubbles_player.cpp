/*
 * Drives a running bubbles game with simulated fingers and reads its progress back from the game's
 * entities. PlayToTheEnd runs the phases in order, and each one first waits for the state it needs
 * with StepUntil, under a limit in seconds. Letters are looked up afresh for each touch, because
 * frames pass in between and a letter found earlier may be gone. Progress is the bucket's fill
 * amount plus the drops still on their way, and the tracing phase starts from the cutscene object
 * that the filled jar leads to.
 */
#include "games/bubbles/tests/support/bubbles_player.h"

#include <fmt/format.h>

#include <functional>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper.h"
#include "contexts/game.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "games/bubbles/components.h"
#include "games/bubbles/cutscene.h"
#include "games/bubbles/settings.h"
#include "toolkit/visual/tracing/bezier_math.h"

namespace Zelk::Quorvane::Games::Bubbles {
namespace {

using M = GameMatcher;
namespace BezierMath = ToolKit::Calligraphy::BezierMath;
using ToolKit::Calligraphy::Curve;

constexpr float kOpeningSeconds = 15;
constexpr float kLetterSeconds = 30;
constexpr float kHintSeconds = 20;
constexpr float kDropSeconds = 12;
constexpr float kFireworkSeconds = 12;
constexpr float kFingerStep = 14;  // units a frame along a stroke
constexpr int kDrops = 5;

GameContext& Game() { return Contexts::sharedInstance().game; }

using Engine::Players::StepUntil;

// Gives an empty reference for a null entity, a missing component or an empty value, so callers
// need no checks of their own.
Ref<SceneObject> ObjectOf(const GameEntity* entity) {
    return entity && entity->hasTransformReplacer() && entity->transformReplacer().value
               ? entity->transformReplacer().value->GetTransform()->sceneObject
               : Ref<SceneObject>();
}

// Null until a bucket with a fill amount exists; Drops then reads as 0 and CanPlay as false.
GameEntity* Bucket() {
    const auto buckets = Game().GetEntities(AllOf(M::Bucket, M::BucketFillAmount));
    return buckets.empty() ? nullptr : buckets.front();
}

Ref<DrawableCharacterCutsceneBehaviour> Cutscene() { return FindObjectOfType<DrawableCharacterCutsceneBehaviour>(); }

/// Touches a letter where a touch reaches it; gives whether it was judged.
bool Touch(GameEntity* letter) {
    // The reference is taken before the tap, since the frame that handles the tap may destroy the
    // entity. A letter that is gone or marked to go with its parent was judged; one that is still
    // there was not, and the caller may try again.
    const Ref<GameEntity> held = letter;
    Fingers::Tap(ObjectOf(letter));
    Frame::Step();
    return !held || held->isDestroyed() || held->isDestroyWithParent();
}

}  // namespace

bool BubblesPlayer::CanPlay() {
    const GameEntity* bucket = Bucket();
    return Game().gameSettingsEntity() && bucket && bucket->hasLevelLetter();
}

int BubblesPlayer::Drops() {
    const GameEntity* bucket = Bucket();
    return bucket ? bucket->bucketFillAmount().value : 0;
}

// Letters already on their way out are filtered out, so one that was judged is not picked twice.
// The answer holds for the current frame, which is why callers ask again right after their wait.
GameEntity* BubblesPlayer::Reachable(bool right) {
    for (GameEntity* letter : Game().GetEntities(AllOf(M::Letter, M::TransformReplacer, M::InputTapHandler)
                                                     .NoneOf(M::Destroyed, M::DestroyWithParent, M::ExplosionLetter))) {
        if (letter->isThisLevelLetter() != right) continue;
        const Ref<SceneObject> object = ObjectOf(letter);
        if (object && Fingers::CanReach(object)) return letter;
    }
    return nullptr;
}

GameEntity* BubblesPlayer::PointedAt() {
    for (const GameEntity* hand : Game().GetEntities(AllOf(M::HandHalper, M::Position, M::CurrentMemberTarget))) {
        const Vector3 at = hand->position().value;
        // A hand this far to the right counts as not showing.
        if (at.x > 5000) continue;
        for (GameEntity* letter : Game().GetEntities(AllOf(M::ThisLevelLetter, M::HandHelperMember))) {
            const Vector3 centre = letter->handHelperMember().value->GetCenterPosition();
            // Depth is left out, so the hand and the letter may lie on different planes.
            if (Vector2::Distance({centre.x, centre.y}, {at.x, at.y}) < 200) return letter;
        }
    }
    return nullptr;
}

bool BubblesPlayer::Tracing() {
    const Ref<DrawableCharacterCutsceneBehaviour> cutscene = Cutscene();
    return cutscene && cutscene->IsDrawingStarted() && cutscene->drawingCharacter;
}

void BubblesPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    IdleForTheHint();
    FillTheJar();
    // Other learning types end with the firework, and waiting for a letter to trace would run into
    // the time limit.
    if (Cutscene() && LetterManager::Designer() &&
        LetterManager::Designer()->LearningType == SceneLearningType::Letters) {
        TraceTheLetter();
    }
}

void BubblesPlayer::MakeWrongMoves() {
    StepUntil("the game to open", &BubblesPlayer::CanPlay, kOpeningSeconds);
    const int before = Drops();
    for (int attempt = 0; attempt < 3; ++attempt) {
        StepUntil("a wrong letter in reach", [] { return Reachable(false) != nullptr; }, kLetterSeconds);
        if (Touch(Reachable(false))) break;
    }
    // Compared with the count from before the touches, not with zero, so drops already in the jar
    // do not matter.
    if (Drops() != before) throw Stuck("a wrong letter was counted");
    if (Game().GetEntities(M::Blob).size() != 0) throw Stuck("a wrong letter left a drop");
}

void BubblesPlayer::IdleForTheHint() {
    StepUntil("the game to open", &BubblesPlayer::CanPlay, kOpeningSeconds);
    StepUntil("the hint hand to point at a right letter", [] { return PointedAt() != nullptr; }, kHintSeconds);
}

void BubblesPlayer::FillTheJar() {
    StepUntil("the game to open", &BubblesPlayer::CanPlay, kOpeningSeconds);
    // Drops on their way count too; one in the jar is counted there already.
    const auto coming = [] {
        return static_cast<int>(Game().GetEntities(AllOf(M::Blob).NoneOf(M::BlobFilled)).size());
    };
    // Counting the drops in flight stops the touching in time: with 3 in the jar and 2 coming, 3 +
    // 2 reaches 5 and no sixth letter is touched. The limit of 4 * 5 = 20 touches ends a run in
    // which touches bring no drops.
    for (int attempt = 0; Drops() + coming() < kDrops; ++attempt) {
        if (attempt == 4 * kDrops) throw Stuck(fmt::format("only {} drops would come", Drops()));
        StepUntil("a right letter in reach", [] { return Reachable(true) != nullptr; }, kLetterSeconds);
        Touch(Reachable(true));
    }
    StepUntil("five drops in the jar", [] { return Drops() >= kDrops; }, kDropSeconds);
    // Both signs must hold in the same frame: no spawner is left and a number character is there.
    StepUntil(
        "the firework to go up",
        [] {
            return Game().GetEntities(M::ExplosionSpawner).empty() && !Game().GetEntities(M::NumberCharacter).empty();
        },
        kFireworkSeconds);
}

void BubblesPlayer::TraceTheLetter() {
    StepUntil("the letter to be traced", &BubblesPlayer::Tracing, kFireworkSeconds);
    const Ref<DrawableCharacterCutsceneBehaviour> cutscene = Cutscene();
    const Ref<ToolKit::Calligraphy::DrawingCharacter> letter = cutscene->drawingCharacter;
    // Copied, so the strokes outlast the letter if it is destroyed midway.
    const std::vector<Curve> curves = letter->Character().curves;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        // The letter's index runs one ahead of k here: the first stroke, k = 0, waits for index 1.
        // A letter that has gone also ends the wait, so the next check can report it by name.
        StepUntil(
            fmt::format("stroke {} to take the finger", k + 1),
            [&] { return !letter || letter->currentCurveIndex == static_cast<int>(k + 1); }, 5);
        if (!letter) throw Stuck("the traced letter went away");
        const Curve& curve = curves[k];
        const float length = curve.length();
        // Turns a distance along the stroke into a curve parameter from 0 to 1, capped at the end,
        // and then into world space.
        const auto world = [&](float along) {
            const Vector2 local = BezierMath::CubicInterpolation(curve, Math::Min(along, length) / length);
            return letter->transform->TransformPoint({local.x, local.y, 0});
        };
        Fingers::Down(Fingers::ScreenPoint(world(0)));
        // Runs up to one step past the length so that the finger reaches the very end: for a
        // length of 100 the last steps are 98 and 112, and 112 is capped to 100.
        for (float along = kFingerStep; along < length + kFingerStep; along += kFingerStep) {
            Fingers::Move(Fingers::ScreenPoint(world(along)));
        }
        Fingers::Up();
        // Gives the game a frame with the finger lifted before the next stroke is awaited.
        Frame::Step();
    }
    StepUntil("the closing scene to start", [&] { return cutscene->IsCutsceneStarted(); }, 5);
}

}  // namespace Zelk::Quorvane::Games::Bubbles
