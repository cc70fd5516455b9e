#pragma once

#include <string_view>

#include "engine/animation/clip_player.h"
#include "toolkit/core/zelk.h"

/// Poses an object by a clip of its clip player, and leaves the clip stopped. An unknown clip changes nothing.
namespace Zelk::ToolKit::AnimationExtensions {

void SampleAnimation(Ref<ClipPlayer> animation, std::string_view clipName, float time);
void SetFirstFrameOfAnimation(Ref<ClipPlayer> animation, std::string_view clipName);
void SetLastFrameOfAnimation(Ref<ClipPlayer> animation, std::string_view clipName);

}  // namespace Zelk::ToolKit::AnimationExtensions
