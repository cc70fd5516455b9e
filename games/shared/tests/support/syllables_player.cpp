/*
 * Works the syllable scene from outside: it reads the entity contexts to choose a letter and a
 * drop point, drags by Fingers, and then waits with StepUntil while the game's own systems answer.
 * Lists of entities are snapshots of the game context, so the letters are listed anew for each
 * attempt at a silhouette. The wrong moves run before the seating, because they check that no
 * letter is seated yet.
 */
#include "games/shared/tests/support/syllables_player.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/input/tests/support/players.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/silhouettes.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using M = GameMatcher;

constexpr float kOpeningSeconds = 20;
constexpr float kSettleSeconds = 6;
constexpr float kDragSeconds = 0.6f;
// Drags allowed for one silhouette: attempts 0, 1 and 2 drag, and reaching 3 throws Stuck.
constexpr int kTries = 3;

GameContext& Game() { return Contexts::sharedInstance().game; }

using Engine::Players::StepUntil;

Ref<SceneObject> ObjectOf(const GameEntity* letter) { return letter->letterBehaviour().value->GetSceneObject(); }

std::vector<GameEntity*> FreeLetters() {
    std::vector<GameEntity*> letters;
    for (GameEntity* letter : Game().GetEntities(AllOf(M::Letter, M::LetterBehaviour, M::Interactable))) {
        // A seated letter and one already bound for a silhouette are both left out, so a letter is
        // not picked again while it travels.
        if (!letter->isLetterInButton() && !letter->hasTargetSilhouette()) letters.push_back(letter);
    }
    return letters;
}

std::vector<GameEntity*> EmptySilhouettes() {
    return Game().GetEntities(AllOf(M::Silhouette, M::EmptySilhouette, M::SilhouetteBehaviour, M::SilhouetteId));
}

/// At rest where it lives, not on its way anywhere.
bool AtHome(const GameEntity* letter) {
    // A remaining waypoint rules a letter out even when it passes within 1 unit of its base, and a
    // letter without a base position is never at home.
    return !letter->hasNextTargetWaypointId() && letter->hasBasePosition() &&
           Vector3::Distance(letter->position().value, letter->basePosition().value) < 1;
}

void DragTo(const Ref<GameEntity>& letter, Vector2 to) {
    // The wait comes first since a drag must start on a resting letter, and the screen point is
    // worked out only after it, when the letter has stopped.
    StepUntil(
        fmt::format("the letter {} to come within reach", letter->name().value),
        [&] { return letter && AtHome(letter.Get()) && Fingers::CanReach(ObjectOf(letter.Get())); }, kSettleSeconds);
    Fingers::Drag(Fingers::ScreenPoint(ObjectOf(letter.Get())), to, kDragSeconds);
}

Vector2 PointOf(const GameEntity* silhouette) {
    return Fingers::ScreenPoint(silhouette->silhouetteBehaviour().value->GetPosition());
}

}  // namespace

bool SyllablesPlayer::CanPlay() {
    const LevelsEntity* level = Contexts::sharedInstance().levels.currentLevelEntity();
    // No empty silhouettes means not playable; without this test none_of below would answer true
    // for an empty list.
    if (!level || level->isLevelFinished() || EmptySilhouettes().empty()) return false;
    // The silhouettes have faded in.
    return std::ranges::none_of(EmptySilhouettes(), [](const GameEntity* s) { return s->hasAlphaValue(); });
}

bool SyllablesPlayer::Completed() {
    const LevelsEntity* level = Contexts::sharedInstance().levels.currentLevelEntity();
    return level && level->isLevelCompleted();
}

int SyllablesPlayer::Seated() {
    return static_cast<int>(Game().GetEntities(AllOf(M::Letter, M::LetterInButton)).size());
}

void SyllablesPlayer::PlayToTheEnd() {
    MakeWrongMoves();
    SeatTheSyllable();
    StepUntil("the letters to dance and the syllable to be heard", &SyllablesPlayer::Completed, 15);
}

void SyllablesPlayer::MakeWrongMoves() {
    StepUntil("the silhouettes to show", &SyllablesPlayer::CanPlay, kOpeningSeconds);
    const auto silhouettes = EmptySilhouettes();
    const auto letters = FreeLetters();
    // With silhouettes C, A and T, a letter A fits and a letter B does not; only names are
    // compared.
    const auto fits = [&](const GameEntity* letter) {
        return std::ranges::any_of(silhouettes,
                                   [&](const GameEntity* s) { return s->name().value == letter->name().value; });
    };
    // A letter that is not in the syllable, dropped right on a silhouette, goes home.
    if (const auto wrong = std::ranges::find_if(letters, [&](const GameEntity* l) { return !fits(l); });
        wrong != letters.end()) {
        const Ref<GameEntity> letter = *wrong;
        DragTo(letter, PointOf(silhouettes.front()));
        StepUntil("a wrong letter to go home", [&] { return AtHome(letter.Get()); }, kSettleSeconds);
        if (Seated() != 0) throw Stuck("a wrong letter was seated");
    }
    // A right one let go far from its silhouette goes home too.
    if (const auto right = std::ranges::find_if(letters, fits); right != letters.end()) {
        const Ref<GameEntity> letter = *right;
        // Five percent from the left edge at half height: on a 1000 by 600 screen, the point (50,
        // 300).
        DragTo(letter, {Screen::Size().x * 0.05f, Screen::Size().y * 0.5f});
        StepUntil("a letter let go out of reach to go home", [&] { return AtHome(letter.Get()); }, kSettleSeconds);
        if (letter->isLetterInButton()) throw Stuck("a letter out of reach was seated");
    }
}

void SyllablesPlayer::SeatTheSyllable() {
    StepUntil("the silhouettes to show", &SyllablesPlayer::CanPlay, kOpeningSeconds);
    for (GameEntity* entity : EmptySilhouettes()) {
        const Ref<GameEntity> silhouette = entity;
        // Copied, because DragTo steps the game and the silhouette may be gone when the next
        // message needs the name.
        const std::string name = silhouette->name().value;
        for (int attempt = 0; silhouette && silhouette->isEmptySilhouette(); ++attempt) {
            if (attempt == kTries) throw Stuck(fmt::format("the letter {} would not take its place", name));
            const auto letters = FreeLetters();
            const auto letter =
                std::ranges::find_if(letters, [&](const GameEntity* l) { return l->name().value == name; });
            if (letter == letters.end()) throw Stuck(fmt::format("no letter {} is left", name));
            const Ref<GameEntity> held = *letter;
            DragTo(held, PointOf(silhouette.Get()));
            // The wait ends on success, when the silhouette is gone or the letter seated, or on a
            // miss, when the letter is home again; after a miss the loop condition still holds and
            // another attempt follows.
            StepUntil(
                fmt::format("the letter {} to sit", name),
                [&] { return !silhouette || held->isLetterInButton() || AtHome(held.Get()); }, kSettleSeconds);
        }
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
