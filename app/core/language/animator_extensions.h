#pragma once

#include <memory>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "toolkit/core/zelk.h"

/// Looks at the clips of an animator's controller.
namespace Zelk::Quorvane::AnimatorExtensions {

/// The first of exactly that name, or none.
std::shared_ptr<AnimationClip> GetClip(const Animator& animator, std::string_view targetName);
/// In seconds; 0 if there are no clips. Otherwise an index outside them throws `RangeError`.
float GetAnimationDurationByIndex(const Animator& animator, int index);

}  // namespace Zelk::Quorvane::AnimatorExtensions
