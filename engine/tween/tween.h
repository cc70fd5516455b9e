#pragma once

// Tweens change a value over time; tweens.h makes them.
//
//     Tweens::Move(transform, target, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//     Tweens::NewSequence().Append(Tweens::Scale(star, 2, 0.3f)).Wait(1).Call([=] { Destroy(star->sceneObject); });
//
// Nothing runs at creation: a tween begins at the next tween step, and reads its start value after its delay. It ends
// silently when its target dies, and is dropped with its target's scene or, without one, with the current scene.

#include <functional>
#include <memory>
#include <optional>

#include "engine/base/math/curve.h"
#include "engine/base/tracked.h"
#include "engine/tween/ease.h"

namespace Engine {

class TweenNode;

enum class LoopType { Restart, Yoyo, Incremental };
/// A loop count without end.
inline constexpr int kEndless = -1;

struct TweenSettings {
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    /// In place of `ease` if it has keys.
    Curve curve;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    bool relative = false;
    bool reversed = false;
    bool autoKill = true;
    Handle target;
    /// Set if it outlives scenes.
    std::optional<Owner> owner;
    std::function<void()> onStart, onUpdate, onLoop, onComplete, onKill;
};

/// What can be done to any tween, sequence or delayed call. An empty or ended handle is harmless.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenNode> node) : node_(std::move(node)) {}

    /// True until it has been killed, which by default follows completion.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    /// Active, and neither paused nor complete; so also before its first step and during its delay.
    bool IsPlaying() const;
    /// Only one that is kept by `SetAutoKill(false)` can be seen complete after its callbacks.
    bool IsComplete() const;
    /// Seconds of all loops, without the delay.
    float Duration() const;
    float Elapsed() const;

    void Pause() const;
    void Resume() const;
    /// Goes back to its start value and plays again, delay included.
    void Restart() const;
    /// Goes to its end and runs the callbacks on the way inside this call. An endless one has no end to go to.
    void Complete() const;
    void Kill(bool complete = false) const;

    bool operator==(const TweenHandle& other) const {
        return !node_.owner_before(other.node_) && !other.node_.owner_before(node_);
    }

protected:
    friend class Sequence;

    /// Null once it has ended.
    std::shared_ptr<TweenNode> Node() const;
    TweenSettings* Settings() const;

private:
    std::weak_ptr<TweenNode> node_;
};

/// The settings that tweens and sequences share. Each gives the handle back, so that they chain.
template <class Self>
class TweenOptions : public TweenHandle {
public:
    using Callback = std::function<void()>;
    using TweenHandle::TweenHandle;

    /// Out-quad unless set; linear for a sequence or a shake.
    Self SetEase(Ease ease, float overshoot = kDefaultOvershoot) const {
        Set(&TweenSettings::overshoot, overshoot);
        return Set(&TweenSettings::ease, ease);
    }
    Self SetEase(Curve curve) const { return Set(&TweenSettings::curve, std::move(curve)); }
    /// Before the first loop only.
    Self SetDelay(float seconds) const { return Set(&TweenSettings::delay, seconds > 0 ? seconds : 0.f); }
    Self SetLoops(int count, LoopType type = LoopType::Restart) const {
        Set(&TweenSettings::loopType, type);
        return Set(&TweenSettings::loops, count == 0 ? 1 : count);
    }
    Self SetUnscaledTime(bool unscaled = true) const { return Set(&TweenSettings::unscaledTime, unscaled); }
    Self SetAutoKill(bool autoKill) const { return Set(&TweenSettings::autoKill, autoKill); }

    /// What `Tweens::Kill` and its kin find it by, and what it does not outlive.
    Self SetTarget(const Handle& target) const { return Set(&TweenSettings::target, target); }
    Self SetTarget(const Tracked* target) const { return SetTarget(Handle(target)); }
    /// Lets it outlive scenes, though not its owner.
    Self Persist(Owner owner) const { return Set(&TweenSettings::owner, std::optional(owner)); }

    /// Each replaces the callback so far. They run in this order; `OnLoop` at the end of every loop.
    Self OnStart(Callback action) const { return Set(&TweenSettings::onStart, std::move(action)); }
    Self OnUpdate(Callback action) const { return Set(&TweenSettings::onUpdate, std::move(action)); }
    Self OnLoop(Callback action) const { return Set(&TweenSettings::onLoop, std::move(action)); }
    Self OnComplete(Callback action) const { return Set(&TweenSettings::onComplete, std::move(action)); }
    /// Also after completion, but not when it is dropped with its target, owner or scene.
    Self OnKill(Callback action) const { return Set(&TweenSettings::onKill, std::move(action)); }

protected:
    template <class Value>
    Self Set(Value TweenSettings::* member, Value value) const {
        if (TweenSettings* settings = Settings()) settings->*member = std::move(value);
        return static_cast<const Self&>(*this);
    }
};

/// A handle to a tween. It can also hold a sequence.
class Tween final : public TweenOptions<Tween> {
public:
    using TweenOptions::TweenOptions;
    Tween() = default;
    Tween(const TweenHandle& other) { static_cast<TweenHandle&>(*this) = other; }

    /// The end value is an offset from the start value.
    Tween SetRelative(bool relative = true) const { return Set(&TweenSettings::relative, relative); }
    /// Runs from the given value to the one that it finds at its start.
    Tween From() const { return Set(&TweenSettings::reversed, true); }
};

/// Tweens, waits and calls on one line of time. A tween that is added belongs to the sequence from then on; give it its
/// delay and loops first; an endless one plays once. One whose target has died is passed over, and the sequence goes
/// on.
class Sequence final : public TweenOptions<Sequence> {
public:
    using TweenOptions::TweenOptions;

    /// At the end so far.
    Sequence Append(const TweenHandle& tween) const;
    /// At the start of the element added last, even if that was a wait.
    Sequence Join(const TweenHandle& tween) const;
    Sequence Insert(float at, const TweenHandle& tween) const;
    /// Lengthens it; a negative time counts as 0.
    Sequence Wait(float seconds) const;
    /// At the end so far. Calls at one time run in the order added, and may kill the sequence.
    Sequence Call(Callback action) const;
    Sequence CallAt(float at, Callback action) const;
};

}  // namespace Engine
