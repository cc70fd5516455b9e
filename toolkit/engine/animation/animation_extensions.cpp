/*
 * Shows a chosen moment of a clip by setting its time by hand and sampling once, with the first
 * and last frame as special cases.
 */
#include "toolkit/engine/animation/animation_extensions.h"

#include "engine/base/text/format.h"
#include "engine/base/time.h"
#include "toolkit/core/logging/debug_log.h"

namespace Zelk::ToolKit::AnimationExtensions {

void SampleAnimation(Ref<ClipPlayer> animation, std::string_view clipName, float time) {
    const Ref<ClipState> state = animation ? animation->State(clipName) : nullptr;
    if (!state) {
        return LogDebugError(
            Text::Format("SampleAnimation() failed! There is no clip '{0}'. At {1}", clipName, Time::Now()));
    }
    animation->Play(clipName);
    state->time = time;
    // Enabled only around the sampling, so the pose stays but the clip does not run on from it.
    state->enabled = true;
    animation->Sample();
    state->enabled = false;
}

void SetFirstFrameOfAnimation(Ref<ClipPlayer> animation, std::string_view clipName) {
    SampleAnimation(animation, clipName, 0);
}

void SetLastFrameOfAnimation(Ref<ClipPlayer> animation, std::string_view clipName) {
    // The length comes from the state, so an unknown clip ends here without the logged error.
    if (const Ref<ClipState> state = animation->State(clipName)) SampleAnimation(animation, clipName, state->Length());
}

}  // namespace Zelk::ToolKit::AnimationExtensions
