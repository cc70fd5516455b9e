#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/timeline.h"
#include "engine/base/event.h"

namespace Engine {

class Rig;
class TimelineGraph;

/// What a timeline does at its end: `None` stops it.
enum class Extrapolation { None, Hold, Loop };

/// Plays a timeline. Everything can be read and bound while it is inactive. Being disabled stops it.
class TimelinePlayer final : public Component {
public:
    /// Another one takes effect at the next `Play` or `RebuildGraph`.
    std::shared_ptr<Timeline> timeline;
    /// Plays whenever it becomes enabled.
    bool playOnAwake = true;
    Extrapolation extrapolationMode = Extrapolation::None;
    /// Raised when it has stopped, at its end or before.
    Event<TimelinePlayer&> stopped;

    TimelinePlayer();
    ~TimelinePlayer() override;
    static void Describe(Type<TimelinePlayer>& type);

    /// Seconds; 0 again once it has stopped.
    double Time() const { return time_; }
    void SetTime(double seconds);
    /// 0 and none without a timeline.
    double Duration() const;
    std::vector<TimelineOutput> Outputs() const;

    /// To an animator, an audio source, any component or an object; it takes effect at the next step. An empty handle
    /// leaves the track unbound.
    void Bind(const std::shared_ptr<TimelineTrack>& track, const Handle& target);
    void Bind(const TimelineOutput& output, const Handle& target) { Bind(output.track, target); }
    /// What code has bound, or else what the track names.
    Handle Binding(const TimelineTrack& track) const;
    /// What the `ExposedRef`s of that name resolve to.
    void SetReference(const std::string& exposedName, const Handle& target);
    Handle Reference(const std::string& exposedName) const;

    /// Makes the clips' behaviours unless it is playing or paused, and is playing at once. Its first step shows the
    /// present time.
    void Play();
    void Pause();
    /// The last pose stays, and is no longer written.
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Discards the clips' behaviours and, if it is playing, makes them anew. The time is kept.
    void RebuildGraph();
    /// Shows the present time at once.
    void Evaluate();
    /// What each frame does.
    void Advance(float seconds);

    /// For animation tracks: the object's rest values, which its animator keeps if it has one.
    std::shared_ptr<Rig> RigOf(SceneObject& object);

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void ReleaseAssets() override;

    void BuildGraph();
    void DiscardGraph();

    double time_ = 0;
    bool playing_ = false;
    /// Whether the next step shows `time_` as it stands.
    bool cued_ = true;
    std::vector<std::pair<std::shared_ptr<TimelineTrack>, Handle>> bindings_;
    std::map<std::string, Handle> references_;
    std::vector<std::shared_ptr<Rig>> rigs_;
    std::shared_ptr<TimelineGraph> graph_;
};

}  // namespace Engine
