#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/animation/clip.h"
#include "engine/scene/scene_object.h"
#include "toolkit/engine/audio/sound.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario {

/// A handle to one named animation of an object, whether a clip player or an animator plays it.
class AnimBasic {
public:
    bool anim_was_specified = false;
    std::string anim_name;

    /// An empty name stands for what is playing. A clip player that lacks the clip takes it from the resources
    /// "Animation/" or "Animations/". None if the object cannot play it.
    static std::shared_ptr<AnimBasic> Create(Ref<SceneObject> obj, std::string_view anim_name);

    virtual ~AnimBasic() = default;

    virtual float length() = 0;
    /// That of an animator holds for all its layers.
    virtual float speed() = 0;
    virtual void SetSpeed(float speed) = 0;
    float normalizedSpeed() { return speed() / length(); }
    void SetNormalizedSpeed(float value) { SetSpeed(length() * value); }
    virtual float time() = 0;
    virtual void SetTime(float seconds) = 0;
    float normalizedTime() { return length() > 0 ? time() / length() : 0; }
    void SetNormalizedTime(float value) { SetTime(value * length()); }
    virtual WrapMode wrapMode() = 0;
    /// Folds the time into the clip first.
    void SetWrapMode(WrapMode mode);
    virtual std::shared_ptr<AnimationClip> clip() = 0;
    virtual bool isPlaying() = 0;

    Ref<Transform> transform() const { return component_->transform; }
    Ref<SceneObject> sceneObject() const { return component_->sceneObject; }
    bool enabled() const { return component_->Enabled(); }
    void SetEnabled(bool enabled) { component_->SetEnabled(enabled); }
    bool isActive() const { return component_ && sceneObject()->ActiveInHierarchy() && enabled(); }

    /// With `speed_is_time` the speed is in passes a second. A negative one plays back from the end.
    virtual void Play(float anim_speed, bool speed_is_time) = 0;
    virtual void Stop() = 0;
    /// Poses the object now.
    virtual void Update() = 0;

    /// The time folded into the clip by the wrap mode.
    float WrapAnimTime();

protected:
    AnimBasic(Ref<Component> component, std::string_view name)
        : anim_was_specified(!name.empty()), anim_name(name), component_(component) {}

    virtual void ChangeWrapMode(WrapMode mode) = 0;

private:
    Ref<Component> component_;
};

namespace Anim {

/// Starts an animation together with the sound "Sounds/" + name, if there is one. With `speed_is_time`, `anim_speed`
/// is the seconds that it is to take; with `align_sound` the sound is stretched to end with it.
std::shared_ptr<AnimBasic> PlayWithSound(Ref<SceneObject> obj, std::string_view name, float anim_speed = 1,
                                         bool speed_is_time = false, WrapMode wrap_mode = WrapMode::Default,
                                         float sound_volume = 1, std::optional<float> time_start = {},
                                         bool align_sound = true);
/// The same, and hands out the sound.
std::shared_ptr<AnimBasic> PlayWithSound(std::shared_ptr<Newer::Sound>& sound, Ref<SceneObject> obj,
                                         std::string_view name, float anim_speed = 1, bool speed_is_time = false,
                                         WrapMode wrap_mode = WrapMode::Default, float sound_volume = 1,
                                         std::optional<float> time_start = {}, bool align_sound = true);

/// Poses the object at that time of the animation, at once.
void SetAnimTime(Ref<SceneObject> obj, std::string_view name, float time, bool is_normalized = true);

}  // namespace Anim
}  // namespace Zelk::Modules::ToolKit::Scenario
