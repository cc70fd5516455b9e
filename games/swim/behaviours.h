#pragma once

// The scene behaviours that link the swim-and-catch game's entities to the engine: the touch, a letter's trigger, the
// character's mixing clips and a background tile's renderer.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/world/features/animation_feature.h"
#include "engine/animation/clip_player.h"
#include "engine/scene/behaviour.h"
#include "games/swim/interfaces.h"
#include "toolkit/engine/older/anim.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {

/// Samples the screen's touches every frame: whether a finger is down, and where the first one is in the world.
class TouchBehaviour final : public Behaviour, public ITouchable {
public:
    bool Touched() const override { return touched_; }
    Vector2 TouchPosition() const override { return touchPosition_; }
    void SetTouched(bool value) { touched_ = value; }
    void SetTouchPosition(Vector2 value) { touchPosition_ = value; }

private:
    void Update() override;

    bool touched_ = false;
    Vector2 touchPosition_;
};

/// Makes its object's collider a trigger, a box if it had none, and reports whether something is in it.
class TriggerBehaviour final : public Behaviour, public ITriggerable {
public:
    bool IsInCollision() const override { return inCollision_; }

private:
    void OnCreated() override;
    void OnTriggerEnter(Collider& other) override { inCollision_ = true; }
    /// Not a count: one leaving clears it.
    void OnTriggerExit(Collider& other) override { inCollision_ = false; }

    bool inCollision_ = false;
};

/// Plays the character's clips on top of one another: a new one neither stops nor rewinds what plays.
class MixingAnimationsBehaviour final : public Behaviour, public IAnimator {
public:
    /// The last start.
    struct LastAnim {
        LastAnim(std::string animationName, Ref<ClipPlayer> animation, std::shared_ptr<Newer::Sound> sound)
            : AnimationName(std::move(animationName)), Animation(std::move(animation)), Sound(std::move(sound)) {}
        const std::string AnimationName;
        const Ref<ClipPlayer> Animation;
        /// The sound kept from before that start.
        const std::shared_ptr<Newer::Sound> Sound;
    };

    /// Of the clip started last.
    bool IsAnimationPlay() const override { return playing_; }
    /// Does nothing for a clip that no player has. A clip that does not loop silences every sound first.
    void StartAnimation(const std::string& animationName, WrapMode mode, float animSpeed) override;
    /// The value is not used.
    void StartAnimation(const std::string& animationName, WrapMode mode, int value, float animSpeed) override;
    void ResetAnimations() override {}
    void Stop() override {}

    const std::optional<LastAnim>& Last() const { return lastAnim_; }

private:
    void OnCreated() override;
    void Update() override;

    std::vector<Ref<ClipPlayer>> animations_;
    std::shared_ptr<Older::AnimBasic> anim_;
    std::shared_ptr<Newer::Sound> sound_;
    std::optional<LastAnim> lastAnim_;
    bool playing_ = false;
};

/// A background tile's renderer, whose gradient texture can drift.
class RendererReplacer final : public Behaviour, public IRendererReplacer {
public:
    static constexpr const char* kGradient = "_GradientColor";
    static constexpr float kStep = 0.003f;

    /// The argument is not used: the offset moves by a fixed step on both axes.
    void AddOffset(Vector2 offset) override;
    Ref<Renderer> GetRenderer() const override { return renderer_; }
    Vector2 Offset() const { return offset_; }

private:
    void OnCreated() override;

    Ref<Renderer> renderer_;
    Vector2 offset_;
};

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
