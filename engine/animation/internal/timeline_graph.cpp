/*
 * Plays a timeline by passing each step to one runner per track that takes part. Create and Show
 * make their passes under the flags alive_ and running_, so a hook that finishes or halts the
 * graph ends the pass before its next runner, while Halt and Finish reach every runner. Show
 * starts the runners at its first call and again after a Halt.
 */
#include "engine/animation/internal/timeline_graph.h"

#include "engine/base/log.h"

namespace Engine {

TimelineGraph::TimelineGraph(TimelinePlayer& player) : player_(player), timeline_(player.timeline) {
    if (!timeline_) return;
    for (const auto& track : timeline_->tracks) {
        // A sound can be muted and unmuted as it plays.
        if (track->muted && !dynamic_cast<const AudioTrack*>(track.get())) continue;
        entries_.push_back({track, track->CreateRunner(player)});
    }
}

/// Visits the runners for as long as a flag, which their hooks can lower, is up.
template <class Action>
void TimelineGraph::Each(const bool& condition, const Action& action) {
    for (const Entry& entry : entries_) {
        if (!condition) return;
        Guard([&] { return fmt::format("the track {} of {}", entry.track->name, player_.Path()); },
              [&] { std::invoke(action, *entry.runner); });
    }
}

void TimelineGraph::BindTracks() {
    if (std::exchange(bound_, true)) return;
    for (const Entry& entry : entries_) entry.runner->target = player_.Binding(*entry.track);
}

void TimelineGraph::Create() {
    BindTracks();
    Each(alive_, &TrackRunner::Create);
    BindingsChanged();  // what the tracks name may not be there yet
}

void TimelineGraph::Show(double time, bool jumped) {
    if (!alive_ || !timeline_ || std::exchange(showing_, true)) return;
    BindTracks();
    if (!std::exchange(running_, true)) {
        shown_ = time;
        jumped = true;
        Each(running_, &TrackRunner::Start);
    }
    // Right after a start both ends of the step are the same time, say 2 to 2, so HasSkipped finds
    // no clip in it.
    const TimelineStep step{std::exchange(shown_, time), time, time + TimelineStep::kSlack >= timeline_->Duration(),
                            jumped};
    Each(running_, [&](TrackRunner& runner) { runner.Leave(step); });
    Each(running_, [&](TrackRunner& runner) { runner.Show(step); });
    showing_ = false;
}

void TimelineGraph::Halt() {
    if (std::exchange(running_, false)) Each(true, &TrackRunner::Halt);
}

void TimelineGraph::Finish() {
    // Lowered before the hooks run, so that a nested Finish returns at once and Show cannot start
    // the runners again.
    if (!std::exchange(alive_, false)) return;
    Halt();
    Each(true, &TrackRunner::Finish);
}

}  // namespace Engine
