/*
 * Starts a named animation through the handle shared with the older generation, then looks up the
 * sound of the same name and plays it through the newer audio library. The overload without a
 * sound parameter forwards to the other one and drops the sound. A failed handle ends the call
 * before a sound is looked up, while posing at a given time goes straight to the older code.
 */
#include "toolkit/visual/animation/anim.h"

#include "engine/audio/audio_clip.h"
#include "engine/scene/resources.h"
#include "toolkit/engine/audio/audio.h"

namespace Zelk::ToolKit::Utilities::Animation {

std::shared_ptr<AnimBasic> Anim::PlayWithSound(Ref<SceneObject> obj, std::string_view animName, float animSpeed,
                                               bool speedIsTime, WrapMode wrapMode, float soundVolume,
                                               std::optional<float> timeStart, bool alignSound) {
    std::shared_ptr<Sound> unused;
    return PlayWithSound(unused, obj, animName, animSpeed, speedIsTime, wrapMode, soundVolume, timeStart, alignSound);
}

std::shared_ptr<AnimBasic> Anim::PlayWithSound(std::shared_ptr<Sound>& sound, Ref<SceneObject> obj,
                                               std::string_view animName, float animSpeed, bool speedIsTime,
                                               WrapMode wrapMode, float soundVolume, std::optional<float> timeStart,
                                               bool alignSound) {
    // Cleared before anything can fail, so a caller that reuses its variable is not left with the
    // sound of an earlier call when no handle comes back.
    sound = nullptr;
    const std::shared_ptr<AnimBasic> handle = AnimBasic::Create(obj, animName);
    if (!handle) return nullptr;
    handle->SetEnabled(true);
    handle->SetWrapMode(wrapMode);
    const float rate = speedIsTime ? 1 / animSpeed : animSpeed;
    handle->Play(rate, speedIsTime);
    if (timeStart) handle->SetTime(*timeStart);

    // Most animations have no sound of their own, so a missing one is no fault.
    const auto clip = Resources::Find<AudioClip>(Audio::kSoundsFolder + std::string(animName));
    const bool loop = wrapMode == WrapMode::Loop;
    if (!alignSound) {
        sound = Audio::PlaySound(clip, soundVolume, 1, false, loop);
    } else {
        // The duration of one pass. Without `speedIsTime`, a length of 3 at a rate of 1.5 gives 3
        // / 1.5 = 2; `timeStart` does not shorten it.
        const float seconds = speedIsTime ? animSpeed : handle->length() / rate;
        sound = Audio::PlaySound(clip, soundVolume, seconds, true, loop);
    }
    return handle;
}

void Anim::SetAnimTime(Ref<SceneObject> obj, std::string_view animName, float time, bool isNormalized) {
    // Only the sound differs between the generations, and this plays none.
    Older::Anim::SetAnimTime(obj, animName, time, isNormalized);
}

}  // namespace Zelk::ToolKit::Utilities::Animation
