#pragma once

#include "engine/animation/bones.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

class LiveLetterIKSettings;

/// The character's own side: its left arm is on the screen's right.
enum class LiveLetterHand { Left, Right };

/// Lets letters hold hands, or grab an object, and let go again. `letter` is the root of a letter character.
namespace LiveLetterIKManager {

/// The inner hands of the two meet at the target, or at `offset` from the point between their shoulders.
void BindLetters(Ref<SceneObject> leftLetter, Ref<SceneObject> rightLetter, Ref<SceneObject> target);
void BindLetters(Ref<SceneObject> leftLetter, Ref<SceneObject> rightLetter, Vector3 offset);
/// Gives both arms back to the animation, in their rest pose.
void Unbind(Ref<SceneObject> letter);
void UnbindLetters(Ref<SceneObject> leftLetter, Ref<SceneObject> rightLetter);

// The steps for one arm.

/// From now on the arm's bones grow and shrink to reach the solver's object.
void EnableStretching(Ref<SceneObject> letter, LiveLetterHand hand, bool grab, bool stretch, bool shorten, bool align);
void DisableStretching(Ref<SceneObject> letter, LiveLetterHand hand);
void SetIKWeight(Ref<SceneObject> letter, LiveLetterHand hand, float weight);
void MoveHandToPos(Ref<SceneObject> letter, LiveLetterHand hand, Vector3 position);
/// The hand reaches for the target's position less `offset`.
void LinkHandToSceneObject(Ref<SceneObject> letter, LiveLetterHand hand, Ref<SceneObject> target, Vector3 offset = {});
void UnlinkHand(Ref<SceneObject> letter, LiveLetterHand hand);

Ref<LiveLetterIKSettings> LiveLetterIkSettings(Ref<SceneObject> letter);
Ref<CcdSolver2D> CurrentIk(Ref<SceneObject> letter, LiveLetterHand hand);

}  // namespace LiveLetterIKManager
}  // namespace Zelk::Quorvane
