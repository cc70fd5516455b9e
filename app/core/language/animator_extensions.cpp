/*
 * Finds a clip of an animator by name, or the length of one by position, both over one list that
 * is simply empty when the animator has no controller.
 */
#include "app/core/language/animator_extensions.h"

#include "engine/base/error.h"

namespace Zelk::Quorvane::AnimatorExtensions {
namespace {

std::vector<std::shared_ptr<AnimationClip>> ClipsOf(const Animator& animator) {
    return animator.Controller() ? animator.Controller()->Clips() : std::vector<std::shared_ptr<AnimationClip>>();
}

}  // namespace

std::shared_ptr<AnimationClip> GetClip(const Animator& animator, std::string_view targetName) {
    for (const std::shared_ptr<AnimationClip>& clip : ClipsOf(animator)) {
        if (clip && clip->name == targetName) return clip;
    }
    return nullptr;
}

float GetAnimationDurationByIndex(const Animator& animator, int index) {
    const std::vector<std::shared_ptr<AnimationClip>> clips = ClipsOf(animator);
    // Tested before the range, so with no clips even index 5 gives 0; with two clips, index 2
    // throws.
    if (clips.empty()) return 0;
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) {
        throw RangeError("The animator has no clip " + std::to_string(index));
    }
    return clips[static_cast<std::size_t>(index)]->Length();
}

}  // namespace Zelk::Quorvane::AnimatorExtensions
