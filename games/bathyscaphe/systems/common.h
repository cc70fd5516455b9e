#pragma once

// What the bathyscaphe game's systems share: screen points, the view centre, effects and small vector helpers.

#include <memory>
#include <string>

#include "contexts/bathyscaphe_game.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/math/vector.h"
#include "engine/scene/transform.h"

namespace Engine {
class Animator;
class AudioSource;
}  // namespace Engine

namespace Zelk::Quorvane::Games::Bathyscaphe {

using M = BathyscapheGameMatcher;
using Entity = BathyscapheGameEntity;

/// The main camera's world x and y for a screen point in pixels, at depth 0; the point itself without a camera.
Vector2 ScreenToWorld(Vector2 screen);
/// The world point at the middle of the screen.
Vector2 ViewCentre();
/// The main camera's world x and y.
Vector2 CameraPosition();

/// `v` turned by `degrees` about (0, 0, -1): positive angles turn clockwise as seen on the screen.
Vector2 TurnClockwise(Vector2 v, float degrees);

/// Plays a clip on a source as the game plays its effects: the source's clip, started again when it is the same one,
/// and over it when another still plays, so that no effect ends another. Nothing while the sound setting is off.
void PlayEffect(const Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip);
enum class Effect { Catching, Chase, MechHands, SlideRight };
/// One of the four effects on the context's effect source; nothing before the sound feature has made it.
void PlayEffect(BathyscapheGameContext& context, Effect effect);

/// The bathyscaphe's animator from the context, or none before the animator feature has run.
Ref<Animator> BathyscapheAnimator(BathyscapheGameContext& context);
void TriggerBathyscaphe(BathyscapheGameContext& context, const std::string& trigger);

/// The start cut scene of the tentacle feature, which the start-game code keeps.
std::unique_ptr<ISystem> MakeStartCatScene(BathyscapheGameContext& context);

/// The drifting heading for a sideways tilt, in the bathyscaphe's convention.
Vector2 DriftDirection(float tilt);

/// The entities' text in messages: the bathyscaphe with its speed, and the bubble groups by name.
void DescribeEntities(BathyscapheGameContext& context);

/// Seconds of game time, the clock that presses are timed by.
double Now();

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
