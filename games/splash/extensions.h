#pragma once

// Helpers on the splash game's entities: the family couple, whether a letter counts as washed, temporary way points
// and the rows that letters walk in.

#include <functional>
#include <string>

#include "app/world/components/splash.h"
#include "contexts/splash_game.h"

namespace Zelk::Quorvane::Games::Splash::SplashGameExtensions {

/// The other letter of the family couple; a letter of no couple is an error.
SplashGameEntity* Couple(SplashGameEntity& entity);
/// A letter of the couple counts as washed only once both are.
bool IsCleaned(SplashGameEntity& entity);
/// The entity's text up to its first "(".
std::string Name(const SplashGameEntity& entity);
/// A way point of the path numbered `pathId`, numbered `id`.
SplashGameEntity* NewWayPoint(SplashGameContext& game, int pathId, int id);
SplashGameEntity& WithPosition(SplashGameEntity& entity, Vector3 position);
/// The way point a walker goes on to from this one.
SplashGameEntity& WithWayPointLink(SplashGameEntity& entity, int id);
/// A way point numbered `id` in the path of the same number.
SplashGameEntity* NewTempWayPoint(SplashGameContext& game, int id, Vector3 position);
SplashGameEntity* NewTempWayPoint(SplashGameContext& game, Vector3 position);
/// One more than the largest id of the matcher's entities when any passes the predicate, else 0.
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
