#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/scene/component.h"

namespace Engine {

class EventQueue;
class Rig;

/// One clip of a clip player, with its own clock.
class ClipState final : public Tracked {
public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    /// Seconds. It runs on beyond the length unless the clip plays once.
    float time = 0;
    float speed = 1;
    /// Its share where several enabled clips key one property.
    float weight = 1;
    /// Whether it is playing.
    bool enabled = false;
    /// `Default` is the player's mode, or failing that the clip's.
    WrapMode wrapMode = WrapMode::Default;

    float Length() const { return clip ? clip->Length() : 1.f; }
    float NormalizedTime() const { return time / Length(); }
    void SetNormalizedTime(float passes) { time = passes * Length(); }
    float NormalizedSpeed() const { return speed / Length(); }
    void SetNormalizedSpeed(float passesPerSecond) { speed = passesPerSecond * Length(); }

private:
    friend class ClipPlayer;
    /// Whether it has moved since it was last stopped or rewound.
    bool running_ = false;
};

/// Plays clips by name on its object. Unknown names are harmless. Deactivating the object stops it.
class ClipPlayer final : public Component {
public:
    /// The default clip.
    std::shared_ptr<AnimationClip> clip;
    /// Plays the default clip whenever it becomes enabled with nothing playing.
    bool playAutomatically = true;
    CullingMode cullingMode = CullingMode::AlwaysAnimate;

    ClipPlayer();
    ~ClipPlayer() override;
    static void Describe(Type<ClipPlayer>& type);
    void OnAfterRead();

    WrapMode GetWrapMode() const { return wrapMode_; }
    /// Also sets that of every state.
    void SetWrapMode(WrapMode mode);

    /// Empty if there is none of that name.
    Ref<ClipState> State(std::string_view name);
    /// In the order added.
    std::vector<Ref<ClipState>> States();
    int ClipCount() const { return static_cast<int>(states_.size()); }
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    /// Under the given name or else its own. It takes the place of a clip of that name.
    Ref<ClipState> AddClip(std::shared_ptr<AnimationClip> added, std::string_view name = {});
    void RemoveClip(std::string_view name);

    /// Stops the others and plays this one on from its time, so a running clip is not rewound. At a negative speed a
    /// clip at time 0 runs back from its end. Gives whether there is such a clip.
    bool Play(std::string_view name);
    /// The default clip.
    bool Play();
    /// Stopping rewinds, and leaves the pose as it is.
    void Stop(std::string_view name);
    void Stop();
    void Rewind(std::string_view name);
    void Rewind();
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;

    /// Poses the object now by the enabled clips at their times.
    void Sample();
    /// The same by one clip, enabled or not.
    void Sample(std::string_view name);
    /// What each frame does.
    void Advance(float seconds);

    /// For an object that no camera will see until `Release`: from its next step in which it is unseen and poses
    /// nothing, the steps pass it by, and its clocks are moved on later, before anything reads or changes its clips,
    /// just as each step would have moved them. Only a player whose playing clips all loop and send no events is left
    /// so; any other plays on as before.
    void Hold();
    /// The steps visit it again, its clocks where they would be had it never been held.
    void Release();
    /// Whether the steps pass it by.
    bool IsHeld() const { return heldFrom_ != kNotHeld; }

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void ReleaseAssets() override;
    void OnCopiedFrom(const Component& original) override;

    static constexpr std::uint64_t kNotHeld = std::numeric_limits<std::uint64_t>::max();

    ClipState* Find(std::string_view name) const;
    WrapMode ModeOf(const ClipState& state) const;
    bool HasEnded(const ClipState& state) const;
    void AdvanceState(ClipState& state, float seconds, EventQueue& events) const;
    /// Those of the enabled clips, giving whether one ended.
    bool MoveClocks(float seconds, EventQueue& events);
    /// Writes the enabled clips' pose and lets go of those that ended.
    void Pose();
    /// Whether the steps may pass it by: nothing that it plays ends or sends an event.
    bool MayBeLeft() const;
    /// Moves a held player's clocks by the steps that have passed it by.
    void CatchUp();
    /// Ends its being held, its clocks caught up; `visited` again by the steps or not.
    void Unhold(bool visited);
    static void Halt(ClipState& state);
    const std::shared_ptr<Rig>& GetRig();
    /// One state, or for none the enabled ones.
    void Mix(Rig& rig, const ClipState* only) const;

    WrapMode wrapMode_ = WrapMode::Default;
    bool holdWanted_ = false;
    // What each step reads lies together, ahead of what only reading the player uses.
    std::vector<std::unique_ptr<ClipState>> states_;
    std::shared_ptr<Rig> rig_;
    /// The first of the steps that have passed it by, while it is held.
    std::uint64_t heldFrom_ = kNotHeld;
    /// Only while it is being read.
    std::vector<std::shared_ptr<AnimationClip>> listed_;
};

}  // namespace Engine
