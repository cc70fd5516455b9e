/*
 * Plays the game as a test: it finds letters and silhouettes with entity queries, turns them into
 * screen points, drags a finger between them and then steps the game until the entities show the
 * answer. PlayToTheEnd fixes the order, since the wrong moves expect that no letter is seated yet.
 * State lives in the game's shared contexts and is read again for each step. Entities kept across
 * steps are held in a Ref, because the game may remove them meanwhile, and an answer that should
 * not occur throws Stuck.
 */
#include "games/fireworks/tests/support/fireworks_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/silhouettes.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {
namespace {

using M = GameMatcher;

constexpr float kOpeningSeconds = 20;
constexpr float kHintSeconds = 20;
constexpr float kWalkInSeconds = 20;
constexpr float kSettleSeconds = 8;
constexpr float kDragSeconds = 0.5f;
// Drags allowed for one silhouette: passes 0 to 5 drag once each, and the pass numbered 6 throws
// instead.
constexpr int kTries = 6;

GameContext& Game() { return Contexts::sharedInstance().game; }

using Engine::Players::StepUntil;

Ref<SceneObject> ObjectOf(const GameEntity* letter) { return letter->letterBehaviour().value->GetSceneObject(); }

// Sorted by index number, so front() is the lowest place still empty. The query also asks for the
// behaviour and the number, so both can be read from each result without a test.
std::vector<GameEntity*> EmptySilhouettes() {
    auto silhouettes =
        Game().GetEntities(AllOf(M::Silhouette, M::EmptySilhouette, M::SilhouetteBehaviour, M::IndexNumber));
    std::ranges::sort(silhouettes, {}, [](const GameEntity* s) { return s->indexNumber().value; });
    return silhouettes;
}

bool Named(const GameEntity* entity, const std::string& name) { return entity->name().value == name; }

/// A letter of the walking file well inside the screen, that a finger can take.
GameEntity* WalkingLetter(const std::function<bool(const GameEntity*)>& wanted) {
    const float width = static_cast<float>(Screen::Width());
    for (GameEntity* letter : Game().GetEntities(AllOf(M::Letter, M::LetterBehaviour, M::Interactable, M::Movable))) {
        if (letter->isLetterInButton() || letter->hasNextTargetWaypointId() || !wanted(letter)) continue;
        const Ref<SceneObject> object = ObjectOf(letter);
        if (!object->ActiveInHierarchy() || !Fingers::CanReach(object)) continue;
        const float x = Fingers::ScreenPoint(object).x;
        // On a screen 1000 wide this takes letters strictly between 120 and 880. The first that
        // fits is returned, in the order of the query.
        if (x > width * 0.12f && x < width * 0.88f) return letter;
    }
    return nullptr;
}

GameEntity* AwaitLetter(const std::string& what, const std::function<bool(const GameEntity*)>& wanted) {
    GameEntity* found = nullptr;
    // The check that ends the wait also stores the letter, so the caller gets the very one that
    // passed rather than the result of a second search.
    StepUntil(what, [&] { return (found = WalkingLetter(wanted)) != nullptr; }, kWalkInSeconds);
    return found;
}

Vector2 PointOf(const GameEntity* silhouette) {
    return Fingers::ScreenPoint(silhouette->silhouetteBehaviour().value->GetPosition());
}

// Covers both ways for a letter to leave: the Ref is empty, or the entity is still held but
// disabled.
bool Gone(const Ref<GameEntity>& letter) { return !letter || !letter->isEnabled(); }

}  // namespace

std::string FireworksPlayer::Word() {
    const LevelsEntity* level = Contexts::sharedInstance().levels.GetEntityWithLevelId(0);
    std::string word;
    if (level && level->hasLevelSyllable())
        for (const std::string& letter : level->levelSyllable().value) word += letter;
    return word;
}

bool FireworksPlayer::CanPlay() {
    const LevelsEntity* level = Contexts::sharedInstance().levels.currentLevelEntity();
    const auto silhouettes = EmptySilhouettes();
    // The test for no silhouettes is needed because all_of is true for an empty list, which would
    // report the game ready before any silhouette exists.
    if (!level || level->isStartCutscene() || silhouettes.empty()) return false;
    return std::ranges::all_of(silhouettes, [](const GameEntity* s) {
        const auto material = s->silhouetteBehaviour().value->GetMaterial();
        return !s->hasDelay() && material && material->GetColor().a >= 0.65f;
    });
}

int FireworksPlayer::Seated() {
    return static_cast<int>(Game().GetEntities(AllOf(M::Letter, M::LetterInButton)).size());
}

bool FireworksPlayer::HandInView() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return false;
    for (const GameEntity* hand : Game().GetEntities(AllOf(M::HandHalper, M::Position))) {
        // Viewport coordinates run from 0 to 1 across the screen. A hand entity may exist outside
        // that range, so its presence alone does not count as being in view.
        const Vector3 at = camera->WorldToViewportPoint(hand->position().value);
        if (at.x > 0 && at.x < 1 && at.y > 0 && at.y < 1) return true;
    }
    return false;
}

void FireworksPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    IdleForTheHint();
    SeatTheWord();
}

void FireworksPlayer::MakeWrongMoves() {
    StepUntil("the silhouettes to show", &FireworksPlayer::CanPlay, kOpeningSeconds);
    const std::string word = Word();
    const auto inWord = [&](const GameEntity* l) { return word.find(l->name().value) != std::string::npos; };
    // A letter that is not in the word, dropped right on a silhouette, runs off and cannot be taken again.
    if (GameEntity* found = WalkingLetter([&](const GameEntity* l) { return !inWord(l); })) {
        const Ref<GameEntity> wrong = found;
        Fingers::Drag(Fingers::ScreenPoint(ObjectOf(wrong.Get())), PointOf(EmptySilhouettes().front()), kDragSeconds);
        if (wrong && wrong->isInteractable()) throw Stuck("a wrong letter could still be taken after it was let go");
        StepUntil("a wrong letter to run off", [&] { return Gone(wrong); }, kSettleSeconds);
        // Zero is expected because nothing has been seated so far, so this method has to run
        // before SeatTheWord.
        if (Seated() != 0) throw Stuck("a wrong letter was seated");
    }
    // A right one let go far from its silhouette runs off too.
    const Ref<GameEntity> right = AwaitLetter("a letter of the word to walk in", inWord);
    // Along the walking file to the screen's far edge, well below the silhouettes.
    const Vector2 from = Fingers::ScreenPoint(ObjectOf(right.Get()));
    const float width = static_cast<float>(Screen::Width());
    // The far edge is chosen by half: on a width of 1000, a letter at 300 goes to 970 and one at
    // 700 goes to 30, so it always travels at least 470.
    Fingers::Drag(from, {from.x < width / 2 ? width * 0.97f : width * 0.03f, from.y}, kDragSeconds);
    StepUntil("a letter let go far away to run off", [&] { return Gone(right); }, kSettleSeconds);
    if (Seated() != 0) throw Stuck("a letter let go far away was seated");
}

void FireworksPlayer::IdleForTheHint() {
    StepUntil("the hint hand to show itself", &FireworksPlayer::HandInView, kHintSeconds);
    // The hand must have been seen first; on its own, this wait would end at once, before the hand
    // ever appeared.
    StepUntil("the hint hand to go", [] { return !HandInView(); }, kHintSeconds);
}

void FireworksPlayer::SeatTheWord() {
    StepUntil("the silhouettes to show", &FireworksPlayer::CanPlay, kOpeningSeconds);
    for (GameEntity* entity : EmptySilhouettes()) {
        const Ref<GameEntity> silhouette = entity;
        // Copied, since the silhouette may be gone by the time a message needs its name.
        const std::string name = silhouette->name().value;
        for (int attempt = 0; silhouette && silhouette->isEmptySilhouette(); ++attempt) {
            if (attempt == kTries) throw Stuck(fmt::format("the letter {} would not take its place", name));
            const Ref<GameEntity> held = AwaitLetter(fmt::format("a letter {} to walk in", name),
                                                     [&](const GameEntity* l) { return Named(l, name); });
            Fingers::Drag(Fingers::ScreenPoint(ObjectOf(held.Get())), PointOf(silhouette.Get()), kDragSeconds);
            // A held letter that runs off also ends the wait. The silhouette is then still empty,
            // so the loop takes another letter of the same name.
            StepUntil(
                fmt::format("the letter {} to sit", name),
                [&] { return !silhouette || !silhouette->isEmptySilhouette() || Gone(held); }, kSettleSeconds);
        }
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
