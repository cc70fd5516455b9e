/*
 * Works out which events of a clip fall within a step and sends them to an object in the order
 * they were passed. Gather goes through the clip pass by pass, in the direction of play, and
 * appends to the queue, which Send then works off. Neither empties it, so a queue serves one step.
 */
#include "engine/animation/internal/event_queue.h"

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

// Passes beyond this many are skipped, which bounds the work of a huge step.
constexpr int kMostPasses = 16;  // in one step
constexpr double kSlack = 1e-5;  // seconds; the rounding of summed steps

}  // namespace

void EventQueue::Gather(const std::shared_ptr<AnimationClip>& clip, double from, double to, WrapMode mode,
                        bool starting) {
    const std::vector<ClipEvent>& events = clip->Events();
    if (events.empty() || from == to) return;
    const double length = clip->Length();
    const int direction = to > from ? 1 : -1;
    const bool repeats = mode == WrapMode::Loop || mode == WrapMode::PingPong;
    // On a seam it is the pass that lies ahead.
    const auto passAt = [&](double time) { return repeats ? std::floor((time + direction * kSlack) / length) : 0; };

    // With a length of 2, a loop from 1.5 to 4.5 covers passes 0 to 2. An event at 0.5 is then due
    // at 2.5 and 4.5.
    double pass = passAt(from);
    for (int count = 0; count < kMostPasses && (passAt(to) - pass) * direction >= 0; ++count, pass += direction) {
        const bool mirrored = mode == WrapMode::PingPong && std::fmod(pass, 2) != 0;
        // Relies on the events being sorted by time.
        const bool rising = mirrored == (direction < 0);
        for (std::size_t i = 0; i < events.size(); ++i) {
            const ClipEvent& event = events[rising ? i : events.size() - 1 - i];
            if (mirrored && (event.time == 0 || event.time == length)) continue;  // once at each turn
            const double time = pass * length + (mirrored ? length - event.time : event.time);
            const bool ahead = (time - from) * direction > (starting ? -kSlack : kSlack);
            if (ahead && (time - to) * direction <= kSlack) due_.push_back({clip, &event});
        }
    }
}

void EventQueue::Send(Ref<SceneObject> receiver) const {
    for (const Due& due : due_) {
        // Checked each time, as an earlier event may have destroyed the receiver.
        if (!receiver) return;
        Guard(
            [&] {
                return fmt::format("the event {} of the clip {} on {}", due.event->method, due.clip->name,
                                   receiver->Path());
            },
            [&] { receiver->SendMessage(due.event->method, due.event->argument, Receiver::Optional); });
    }
}

}  // namespace Engine
