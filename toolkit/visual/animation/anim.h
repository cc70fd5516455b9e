#pragma once

// Plays a named animation on an object together with the sound of the same name, whether a clip player or an animator
// moves the object. The sound goes through the newer audio library.

#include <memory>
#include <optional>
#include <string_view>

#include "toolkit/engine/audio/sound.h"
#include "toolkit/engine/older/anim.h"

namespace Zelk::ToolKit::Utilities::Animation {

/// Both generations drive clip players and animators alike, so they share the handle.
using AnimBasic = Older::AnimBasic;

namespace Anim {

/// None if the object cannot play it, and then no sound plays. With `speedIsTime`, `animSpeed` is the seconds that one
/// pass takes; with `alignSound` the sound is stretched to last as long as the pass. A Loop wrap mode loops the sound.
std::shared_ptr<AnimBasic> PlayWithSound(Ref<SceneObject> obj, std::string_view animName, float animSpeed = 1,
                                         bool speedIsTime = false, WrapMode wrapMode = WrapMode::Default,
                                         float soundVolume = 1, std::optional<float> timeStart = {},
                                         bool alignSound = true);
/// The same, and hands out the sound, or none where the sound is absent.
std::shared_ptr<AnimBasic> PlayWithSound(std::shared_ptr<Sound>& sound, Ref<SceneObject> obj, std::string_view animName,
                                         float animSpeed = 1, bool speedIsTime = false,
                                         WrapMode wrapMode = WrapMode::Default, float soundVolume = 1,
                                         std::optional<float> timeStart = {}, bool alignSound = true);

/// Poses the object at that time of the animation at once: in passes when `isNormalized`, else in seconds.
void SetAnimTime(Ref<SceneObject> obj, std::string_view animName, float time, bool isNormalized = true);

}  // namespace Anim
}  // namespace Zelk::ToolKit::Utilities::Animation
