#pragma once

// What the older commands share: the animation speed factor, the fade time of voices, and playing.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/animation/clip.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/scenario/older/scenario_player.h"

namespace Zelk::Modules::ToolKit::Scenario::ScenarioUtils {

/// "[animspeed]", 1 until set.
float AnimSpeed();
void SetAnimSpeed(float value);
/// "[voicefadetime]", 0.25 until set.
float VoiceFadeTime();
void SetVoiceFadeTime(float value);

std::shared_ptr<Newer::Sound> PlaySound(std::string_view audioPath, float volume = 1, float speed = 1,
                                        bool speedIsTime = false, bool loop = false,
                                        std::optional<float> timeStart = {}, std::string_view groupName = {});
std::shared_ptr<Newer::Sound> PlaySound(const std::shared_ptr<AudioClip>& audioClip, float volume = 1, float speed = 1,
                                        bool speedIsTime = false, bool loop = false,
                                        std::optional<float> timeStart = {}, std::string_view groupName = {});
/// The animation with its sound; a speed that is not a time follows the speed factor. With `unhide` the object's own
/// parts are switched on.
std::shared_ptr<AnimBasic> PlayWithSound(Ref<SceneObject> obj, std::string_view animName, float animSpeed,
                                         bool speedIsTime, WrapMode wrapMode, float soundVolume, bool unhide,
                                         std::optional<float> timeStart = {});

}  // namespace Zelk::Modules::ToolKit::Scenario::ScenarioUtils
