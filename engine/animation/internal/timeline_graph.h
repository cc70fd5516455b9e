#pragma once

#include <memory>
#include <vector>

#include "engine/animation/timeline_player.h"

namespace Engine {

/// A timeline's move from one time to another.
struct TimelineStep {
    /// Absorbs the rounding of summed steps.
    static constexpr double kSlack = 1e-5;

    double from = 0;
    double time = 0;
    /// At its end a timeline still shows the clips that end there.
    bool atEnd = false;
    /// It has been set or has looped, rather than played on.
    bool jumped = false;

    bool IsInside(const TimelineClip& clip) const {
        return clip.start <= time + kSlack && (atEnd ? clip.End() + kSlack >= time : clip.End() > time + kSlack);
    }
    bool HasSkipped(const TimelineClip& clip) const {
        return from + kSlack < clip.start && clip.End() <= time + kSlack;
    }
};

/// One track during one play. It works on a copy of the track's list of clips.
class TrackRunner {
public:
    /// What the track is bound to.
    Handle target;

    TrackRunner(const TimelineTrack& track, TimelinePlayer& player) : clips_(track.clips), player_(player) {}
    virtual ~TrackRunner() = default;

    virtual void Create() {}
    virtual void Start() {}
    /// Every track leaves its clips before any shows the step.
    virtual void Leave(const TimelineStep& step) {}
    virtual void Show(const TimelineStep& step) = 0;
    /// The timeline has paused or is about to finish. A hook may cause this at any moment.
    virtual void Halt() {}
    virtual void Finish() {}

protected:
    template <class T>
    Ref<T> Target() const {
        return Detail::UncheckedRef<T>(Detail::ViewAs(target, typeid(T)).Target());
    }

    const std::vector<TimelineClip> clips_;
    TimelinePlayer& player_;
};

/// The runners of one play.
class TimelineGraph {
public:
    explicit TimelineGraph(TimelinePlayer& player);

    const std::shared_ptr<Timeline>& Source() const { return timeline_; }
    void Create();
    void BindingsChanged() { bound_ = false; }
    void Show(double time, bool jumped);
    void Halt();
    void Finish();

private:
    struct Entry {
        std::shared_ptr<TimelineTrack> track;
        std::unique_ptr<TrackRunner> runner;
    };

    void BindTracks();
    template <class Action>
    void Each(const bool& condition, const Action& action);

    TimelinePlayer& player_;
    std::shared_ptr<Timeline> timeline_;
    std::vector<Entry> entries_;
    double shown_ = 0;
    bool bound_ = false;
    bool running_ = false;
    bool showing_ = false;
    bool alive_ = true;
};

}  // namespace Engine
