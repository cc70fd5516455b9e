#pragma once

// Moves of the letters that several of the game's systems start.

#include <string>

#include "engine/animation/animator.h"
#include "engine/tween/tween.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::Space::LetterMoves {

/// "DANCE_1" to "DANCE_5", with equal chance.
std::string RandomDance();
/// The length of the letter's clip of that name; 0 if it has none.
float DanceLength(const Ref<Animator>& animator, const std::string& dance);
/// Starts the dance, and gives the delayed call that ends it after its clip's length.
TweenHandle Dance(const Ref<Animator>& animator, const std::string& dance);
/// A slow turn about z, back and forth without end: a whole angle of -360 to 359 degrees over 15 to 29 whole seconds.
void Spin(const Ref<Transform>& object);

}  // namespace Zelk::Quorvane::Games::Space::LetterMoves
