#pragma once

// What the handles of tween.h point at. Only this module includes it.

#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace Engine {

/// The clock, loops and callbacks that every kind of tween shares.
class TweenNode {
public:
    TweenSettings settings;
    bool paused = false;
    /// In a sequence, which drives it.
    bool nested = false;

    virtual ~TweenNode() = default;

    /// Lists it for the tween steps.
    static std::weak_ptr<TweenNode> Launch(std::shared_ptr<TweenNode> node);
    /// What it writes to, which is also its target unless it is given another.
    void SetSubject(const Handle& subject);

    bool IsDead() const { return dead_; }
    /// Whether its subject, target or owner has gone.
    bool IsOrphan() const;
    bool IsComplete() const { return complete_; }
    /// Of all loops, without the delay.
    double FullDuration() const;
    double Elapsed() const { return position_; }

    void Advance(float seconds);
    /// Goes to a time counted from the end of its delay, forwards or back. `shift` is the number of incremental loops
    /// that the sequences around it have made.
    void Seek(double time, int shift);
    /// Puts its start value back, if it has read one, without callbacks.
    void Rewind(int shift);
    void Restart();
    void Complete();
    void Kill();
    /// Ends it without a callback.
    virtual void Drop();

protected:
    explicit TweenNode(double duration) : duration_(duration > 0 ? duration : 0) {}

    /// Reads the start value.
    virtual void Begin() {}
    virtual double Eased(double share) const;
    /// Shows the state at an eased share of one loop.
    virtual void Show(double progress, int shift) {}
    /// Between two loops that both run forwards, and on a rewind.
    virtual void Reset(int shift) {}
    /// Whether every loop must be played to its end, rather than only the present one shown.
    virtual bool VisitsEveryLoop() const { return false; }

    /// Runs a callback inside a boundary.
    void Notify(const std::function<void()>& callback) const;
    /// Differs once a callback has killed, restarted or completed it, so that the step under way must not go on.
    unsigned Epoch() const { return epoch_; }

    /// Absorbs the rounding of summed steps, so that 0.3 s are 18 of them.
    static constexpr double kSlack = 1e-5;
    double duration_;

private:
    template <class Action>
    bool Attempt(const Action& action) const;
    /// A setter that throws ends its tween.
    void ShowOrDrop(double progress, int shift);
    int LoopsDoneAt(double time) const;
    void ShowLoop(int loop, double share, int shift);
    int ShiftOf(int loop) const { return settings.loopType == LoopType::Incremental ? loop : 0; }

    Handle subject_;
    bool hasSubject_ = false;
    double waited_ = 0;
    double position_ = 0;
    int loopsDone_ = 0;
    unsigned epoch_ = 0;
    bool started_ = false;
    bool complete_ = false;
    bool dead_ = false;
};

class SequenceNode final : public TweenNode {
public:
    SequenceNode() : TweenNode(0) { settings.ease = Ease::Linear; }

    double End() const { return duration_; }
    double LastStart() const { return lastStart_; }
    void AddTween(double at, std::shared_ptr<TweenNode> tween);
    void AddCall(double at, std::function<void()> action);
    void AddWait(double seconds);
    void Drop() override;

private:
    struct Element {
        double at = 0;
        std::shared_ptr<TweenNode> tween;
        std::function<void()> action;
        /// Whether the sequence's time lies at or beyond it.
        bool reached = false;
    };

    void Show(double progress, int shift) override;
    void Reset(int shift) override;
    bool VisitsEveryLoop() const override { return true; }

    void Add(Element element, double length);
    void RunForwards(double time, int shift);
    void RunBackwards(double time, int shift);

    /// By rising time, then in the order added. Callbacks may add more while they are walked.
    std::vector<std::unique_ptr<Element>> elements_;
    double lastStart_ = 0;
    double time_ = 0;
};

}  // namespace Engine
