/*
 * Holds the script-wide animation speed and voice fade time, and forwards sounds and animations to
 * the audio and animation code. Both settings live in the player's float variables, so they are
 * shared between steps rather than kept in one.
 */
#include "toolkit/scenario/older/scenario_utils.h"

#include "toolkit/engine/older/object_utils.h"

namespace Zelk::Modules::ToolKit::Scenario::ScenarioUtils {

float AnimSpeed() { return ScenarioPlayer::GetFloatVar("[animspeed]", 1, false); }
void SetAnimSpeed(float value) { ScenarioPlayer::SetFloatVar("[animspeed]", value, false); }
// Until a script sets it, voices fade over 0.25 seconds. The voice command reads a negative value
// as no fade.
float VoiceFadeTime() { return ScenarioPlayer::GetFloatVar("[voicefadetime]", 0.25f, false); }
void SetVoiceFadeTime(float value) { ScenarioPlayer::SetFloatVar("[voicefadetime]", value, false); }

// Passes everything on unchanged. The shared animation speed is not applied here, so a caller that
// wants it must multiply it in first.
std::shared_ptr<Newer::Sound> PlaySound(std::string_view audioPath, float volume, float speed, bool speedIsTime,
                                        bool loop, std::optional<float> timeStart, std::string_view groupName) {
    return Audio::PlaySound(audioPath, volume, speed, speedIsTime, loop, timeStart, groupName);
}

std::shared_ptr<Newer::Sound> PlaySound(const std::shared_ptr<AudioClip>& audioClip, float volume, float speed,
                                        bool speedIsTime, bool loop, std::optional<float> timeStart,
                                        std::string_view groupName) {
    return Audio::PlaySound(audioClip, volume, speed, speedIsTime, loop, timeStart, groupName);
}

std::shared_ptr<AnimBasic> PlayWithSound(Ref<SceneObject> obj, std::string_view animName, float animSpeed,
                                         bool speedIsTime, WrapMode wrapMode, float soundVolume, bool unhide,
                                         std::optional<float> timeStart) {
    // Only a plain speed is scaled: 2 with a shared speed of 0.5 plays at 1. A value given as time
    // keeps its meaning.
    if (!speedIsTime) animSpeed *= AnimSpeed();
    auto handle = Anim::PlayWithSound(obj, animName, animSpeed, speedIsTime, wrapMode, soundVolume, timeStart, true);
    // The object is only shown when the animation was started, so a failed start leaves its
    // components as they were.
    if (handle && unhide) ObjectUtils::EnableAllComponents(obj, true, false, true, true);
    return handle;
}

}  // namespace Zelk::Modules::ToolKit::Scenario::ScenarioUtils
