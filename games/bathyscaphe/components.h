#pragma once

// The records of the bathyscaphe game's context; its flags need none. The rows are in
// app/world/contexts/tables/bathyscaphe_game.table.

#include <memory>
#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "engine/base/math/curve.h"

namespace Engine {
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Zelk::Quorvane::Games::Bathyscaphe::Components {

/// Device acceleration now minus at the start.
struct AccelerationDeltaNowPosition {
    Vector3 value;
};
/// Device acceleration when the game started.
struct AccelerationStartingPosition {
    Vector3 value;
};
/// Letters to put in to win.
struct AmountNeedPutLetter {
    int value = 0;
};
/// Letters put in so far.
struct AmountPutLetter {
    int value = 0;
};
/// Right letters to be out at once.
struct AmountRightLetterOnScene {
    int value = 0;
};
/// Wrong letters to be out at once.
struct AmountWrongLetterOnScene {
    int value = 0;
};
/// The bathyscaphe's animator.
struct AnimatorBathyscaphe {
    Ref<Animator> animator;
};
/// The animator of a letter or a fish.
struct AnimatorComponent {
    Ref<Animator> animator;
};
/// The bootstrap's source, for the wrong-touch clip.
struct AudioSourceBathyscaphe {
    Ref<AudioSource> value;
};
/// Not used by the game.
struct BathyscapheLevelSettings {
    Curve TentacleAnimationCurve;
};
/// When the current press began, in seconds of game time.
struct BeginningOfTime {
    double dateTime = 0;
};
/// The camera size after the start zoom.
struct CameraZoomStart {
    float value = 0;
};
/// Where a decoration is to be made.
struct CreatePosition {
    Vector2 position;
};
/// The template to copy for it.
struct CreateTemplate {
    Ref<SceneObject> templateObject;
};
/// The far end of a tentacle's sway.
struct FinishPosition {
    Vector2 value;
};
/// Not used by the game.
struct ID {
    int value = 0;
};
/// The place in the syllable of a letter to voice.
struct IDLetterReactionOnSoundInBathyscaphe {
    int value = 0;
};
/// A letter slot's number.
struct IDPositionLetter {
    int value = 0;
};
/// A silhouette's number, as its letter's.
struct IDSilhouette {
    int value = 0;
};
/// A right letter's place in the syllable.
struct IDTarget {
    int value = 0;
};
/// Not used by the game.
struct IDTargetOnTentacle {
    int value = 0;
};
/// A tentacle's number: 0 left, 1 right.
struct IDTentacle {
    int value = 0;
};
/// The number of the tentacle that carries a letter.
struct IDTentacleOnTarget {
    int value = 0;
};
/// The letter was seen and has left the view.
struct IsGetScreenComponent {
    bool value = false;
};
/// The letter's body was visible at the last test.
struct IsRendererComponent {
    bool value = false;
};
/// Not used by the game.
struct LengthNeed {
    float value = 0;
};
/// Not used by the game.
struct LengthNormal {
    float value = 0;
};
/// The claw's centre that a letter swims to.
struct LetterMoveToTentacle {
    Ref<Transform> tentacle;
};
/// Where the eyes look.
struct LookAtPoint {
    Vector2 position;
};
struct MaximumSpeed {
    float value = 0;
};
struct MaxTimeSecondsIdleAnimationEyes {
    float value = 0;
};
struct MaxTimeSpawnBubbles {
    float value = 0;
};
/// World width of the fitted middle of the body.
struct MiddlePartWidth {
    float value = 0;
};
struct MinimumSpeed {
    float value = 0;
};
/// Not used by the game.
struct MouseLeftClick {
    Vector2 value;
};
/// Where the press is, in world units.
struct MouseLeftDown {
    Vector2 value;
};
/// Where the press ended, for one frame.
struct MouseLeftUp {
    Vector2 value;
};
/// The pointer in world units.
struct MousePosition {
    Vector2 value;
};
/// Not used by the game.
struct MoveTarget {
    Vector2 value;
};
struct Name {
    std::string value;
};
/// The next state of InputMouse: true accepts input.
struct NeedBlockInput {
    bool value = false;
};
struct NeedCreateSpawnPointBubbles {
    std::vector<Ref<SceneObject>> point;
};
/// The speed the bathyscaphe heads for.
struct NeedSpeed {
    float value = 0;
};
/// What a tentacle is to reach for.
struct NeedTentacleFindTarget {
    Ref<SceneObject> target;
};
/// Not used by the game.
struct NormalSpeed {
    float value = 0;
};
struct NowTimeSpawnBubbles {
    float value = 0;
};
struct PointSpawnBubbles {
    std::vector<Ref<SceneObject>> value;
};
/// World x and y.
struct Position {
    Vector2 value;
};
/// A letter's body centre.
struct PositionLetter {
    Vector2 value;
};
/// The point that the bathyscaphe or a fish heads for.
struct PositionTarget {
    Vector2 value;
};
struct PreviusDistance {
    float value = 0;
};
/// Share of the scroll speed.
struct RatioSpeed {
    float value = 0;
};
/// Not used by the game.
struct RestartPositionEverythingMoves {
    Vector2 shift;
};
struct SecondsLetterOnScene {
    float seconds = 0;
};
/// The view in world units.
struct SizeScreenWorld {
    Vector2 value;
};
/// A letter's body, for the visibility test.
struct SkinnedMeshRendererComponent {
    Ref<SkinnedMeshRenderer> skinnedMeshRenderer;
};
/// The effect source.
struct SoundsBathyscaphe {
    Ref<AudioSource> value;
};
struct SoundsBathyscapheCatching {
    std::shared_ptr<AudioClip> value;
};
struct SoundsBathyscapheChase {
    std::shared_ptr<AudioClip> value;
};
struct SoundsBathyscapheMechHands {
    std::shared_ptr<AudioClip> value;
};
struct SoundsBathyscapheSlideRight {
    std::shared_ptr<AudioClip> value;
};
struct SoundsIncorrectEnviroment {
    std::shared_ptr<AudioClip> value;
};
/// Own speed, world units a second.
struct Speed {
    float value = 0;
};
/// Not used by the game.
struct SpeedAlgaFone {
    float value = 0;
};
struct SpeedBathyscaphe {
    float value = 0;
};
/// Share of the remaining turn a frame.
struct SpeedRotationBathyscaphe {
    float value = 0;
};
struct StartPosition {
    Vector2 value;
};
struct TargetDistance {
    float value = 0;
};
/// The centre of a tentacle's claw.
struct TentacleCenter {
    Ref<Transform> value;
};
/// Not used by the game.
struct TentacleClaw {
    bool click = false;
};
struct TentacleClawTransform {
    Ref<Transform> value;
};
struct TentacleRange {
    float value = 0;
};
struct TentacleTargetTransform {
    Ref<Transform> value;
};
struct TimeSecondsIdleAnimationEyes {
    float value = 0;
};
struct TimeSecondsPreviusDistance {
    float value = 0;
};
/// The entity's scene object.
struct TransformObject {
    Ref<Transform> value;
};
/// The heading; the bathyscaphe's with y negated.
struct VectorDirection {
    Vector2 value;
};
/// The heading turned towards.
struct VectorDirectionNeed {
    Vector2 value;
};
/// A right letter's voice, the letter in upper case.
struct VoiceLetter {
    std::string value;
};
/// Not used by the game.
struct WorldPositionCenter {
    Vector2 value;
};

}  // namespace Zelk::Quorvane::Games::Bathyscaphe::Components
