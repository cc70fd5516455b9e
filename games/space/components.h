#pragma once

// The records of the space game's context; its flags need none. The rows are in
// app/world/contexts/tables/space_game.table.

#include <memory>
#include <string>

#include "app/world/components/engine_types.h"
#include "engine/base/math/color.h"
#include "engine/tween/tween.h"

namespace Engine {
class ClipPlayer;
}  // namespace Engine

namespace Zelk::Quorvane::Games::Space {

class IInputCheck;
class ILetterContainer;
class IMoveLetter;
class SpaceSound;

namespace Components {

/// Letters put into the rocket so far.
struct AmountPutLetter {
    int value = 0;
};
/// The animator of a letter's model.
struct AnimationObject {
    Ref<Animator> value;
};
/// The rocket's clips: "ROKET_fly", "ROKET_fon", "ROKET_good" and "ROKET_bad".
struct AnimationRocket {
    Ref<ClipPlayer> value;
};
struct CheckInput {
    Ref<IInputCheck> value;
};
/// Declared for content; nothing reads it.
struct ColorMaterial {
    Color value;
};
/// The rocket's behaviour as the holder of the silhouettes.
struct Container {
    Ref<ILetterContainer> value;
};
/// How many letters the word has to get.
struct CountNeedLetterState {
    int value = 0;
};
/// A silhouette's colour at rest.
struct DefaultColor {
    Color value;
};
/// Seconds until a held letter says its name again.
struct DelayPlaySound {
    float value = 0;
};
/// Where the pointer is in the world, or was last.
struct FingerPosition {
    Vector3 value;
};
struct LetterMoving {
    Ref<IMoveLetter> value;
};
/// The box of a letter's model, before any scale.
struct LetterSize {
    Vector3 value;
};
/// The colour a silhouette pulses towards while its letter is held.
struct LoopColor {
    Color value;
};
struct MainCamera {
    Ref<Camera> value;
};
/// A silhouette's own copy of its material.
struct MaterialObject {
    std::shared_ptr<Material> value;
};
/// How near to a free silhouette a letter must be let go to go in.
struct MinDistanceToSilhouette {
    float value = 0;
};
/// The bool of the letter's floating animation, "SPACE_1" or "SPACE_2".
struct NameSpaceAnimation {
    std::string value;
};
/// The world position of the entity's object, as of this frame.
struct Position {
    Vector3 value;
};
struct SoundSpace {
    Ref<SpaceSound> value;
};
/// How far along the rocket the silhouettes are spread.
struct SpawnDistance {
    float value = 0;
};
struct SpawnPosition {
    Vector3 value;
};
/// Declared for content; nothing reads it.
struct Speed {
    float value = 0;
};
/// Where a letter rests, and where it goes back to when it is let go.
struct StartPosition {
    Vector3 value;
};
/// The one capital letter that the entity stands for.
struct SymbolLetter {
    std::string value;
};
struct TransformObject {
    Ref<Transform> value;
};
/// A delayed call or a sequence that must not outlive the game.
struct WaitTween {
    TweenHandle value;
};
/// The learning word, in capitals.
struct Word {
    std::string value;
};

}  // namespace Components
}  // namespace Zelk::Quorvane::Games::Space
