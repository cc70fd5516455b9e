#pragma once

// Helpers on the splash game's entities: the family couple, whether a letter counts as washed, temporary way points
// and the rows that letters walk in.

#include <functional>
#include <string>

#include "app/world/components/splash.h"
#include "app/world/letters/way_points.h"
#include "contexts/eggs_game.h"
#include "contexts/live_letters.h"
#include "contexts/splash_game.h"

namespace Zelk::Quorvane::Games::Splash::SplashGameExtensions {

/// The other letter of the family couple; a letter of no couple is an error.
SplashGameEntity* Couple(SplashGameEntity& entity);
/// A letter of the couple counts as washed only once both are.
bool IsCleaned(SplashGameEntity& entity);
/// The entity's text up to its first "(".
std::string Name(const SplashGameEntity& entity);
/// The partner in the eggs game's couple, by the same rule.
EggsGameEntity* Couple(EggsGameEntity& entity);

using WayPoints::NewWayPoint;
template <class Entity>
Entity& WithPosition(Entity& entity, Vector3 position) {
    entity.AddPosition(position);
    return entity;
}
/// The way point a walker goes on to from this one.
template <class Entity>
Entity& WithWayPointLink(Entity& entity, int id) {
    entity.AddWayPointLink(id);
    return entity;
}

/// A way point numbered `id` in the path of the same number.
SplashGameEntity* NewTempWayPoint(SplashGameContext& game, int id, Vector3 position);
/// The same numbered `tempWayPointId`.
SplashGameEntity* NewTempWayPoint(SplashGameContext& game, Vector3 position);
/// Of the other letter games a temporary way point lies in path -1, and is numbered -1 unless told otherwise.
LiveLettersEntity* NewTempWayPoint(LiveLettersContext& game, int id, Vector3 position);
LiveLettersEntity* NewTempWayPoint(LiveLettersContext& game, Vector3 position);
/// One more than the largest id of all the matcher's entities when any of them passes the predicate, else 0.
int Next(SplashGameContext& game, const Matcher<SplashGameEntity>& matcher,
         const std::function<bool(SplashGameEntity*)>& predicate,
         const std::function<int(SplashGameEntity*)>& idSelector);
/// Sets or clears `Shining`, and puts the letter's body back on the default layer.
void TurnShining(SplashGameEntity& letter, bool on, const Vantorin::Components::SplashLiteralsSettings& literals);
/// The couple walks in the lower row; others by their depth.
SplashGameEntity& WithMovingRowComponent(SplashGameEntity& entity);
/// Plays the state on every layer of the animator, one after the other.
void PlayState(Animator& animator, const std::string& state);
/// The row of a point at that depth.
Vantorin::MoveRow RowOf(float z);
/// The letter's character: its "OffsetParent" when it is of the couple, else the letter itself.
Ref<Transform> CharacterRoot(const SplashGameEntity& letter);
/// The letter's child of that name, also when the couple's offset parent carries it.
Ref<Transform> LetterChild(const SplashGameEntity& letter, std::string_view name);

}  // namespace Zelk::Quorvane::Games::Splash::SplashGameExtensions
