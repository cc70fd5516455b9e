/*
 * Queued orders become running voices, and running voices become stereo sound. Submit leaves
 * orders in pending_; Mix takes them on the device's thread, matches them to voices_ by id, adds
 * up what those play and leaves their places in heard_, from which Decode has the samples ahead
 * made ready. mutex_ guards pending_, hasPending_, heard_ and ordered_, and is never held across a
 * decode or the rendering. voices_ and taken_ belong to the thread that mixes and decoding_ to the
 * one that decodes, so they go unlocked.
 */
#include "engine/audio/mixing/voice_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixing/sample_data.h"

namespace Engine {
namespace {

constexpr int kRampFrames = 240;           // 5 ms: a change of volume, or a stop, makes no click
constexpr double kMostDrift = 0.15;        // seconds
constexpr std::size_t kMostPending = 512;  // reached only if the device has stopped asking
/// In seconds of sound: what the decoder makes ready where the logic is, in case the device must start or jump there,
/// and ahead of the device, which bridges a stall of the main thread.
constexpr double kOrderedAhead = 0.25;
constexpr double kDecodedAhead = 1.5;

/// Decodes what a voice at that place plays next.
void WantAhead(SampleData& data, double position, float pitch, bool loop, double seconds) {
    const double ahead = std::min<double>(data.frames, std::abs(pitch) * seconds * data.frequency);
    if (!std::isfinite(position) || !std::isfinite(ahead)) return;
    // One frame is added before and two after for the interpolation's neighbour: from 1000.5 with
    // 33075 ahead, frames 999 to 34076 are wanted. A voice that plays backwards has its window
    // before it.
    const double first = std::floor(position) - (pitch < 0 ? ahead : 0) - 1;
    data.Want(static_cast<int>(std::clamp<double>(first, -2.0 * data.frames, 2.0 * data.frames)),
              static_cast<int>(ahead) + 3, loop);
}

}  // namespace

void VoiceMixer::Submit(std::span<const VoiceOrder> orders) {
    const std::lock_guard lock(mutex_);
    // An ending voice is ordered only once, so that order must wait for the device.
    std::erase_if(pending_, [stalled = pending_.size() > kMostPending](const VoiceOrder& order) {
        // The size is taken before anything is erased. Past the limit even ending orders go, or
        // they would pile up without end.
        return stalled || !order.ending;
    });
    pending_.insert(pending_.end(), orders.begin(), orders.end());
    // Set for an empty list too, since that is what stops the last voices.
    hasPending_ = true;
    for (const VoiceOrder& order : orders) ordered_.push_back(order.data);
}

void VoiceMixer::TakeOrders() {
    {
        const std::lock_guard lock(mutex_);
        if (!std::exchange(hasPending_, false)) return;
        taken_.swap(pending_);
    }
    // Voices count as stopped until Follow finds them ordered again. Ending ones are ordered no
    // more, so they are spared.
    for (Voice& voice : voices_) voice.stopping = !voice.order.ending;
    for (VoiceOrder& order : taken_) Follow(std::move(order));
    taken_.clear();
}

void VoiceMixer::Follow(VoiceOrder order) {
    const auto voice = std::ranges::find(voices_, order.id, [](const Voice& each) { return each.order.id; });
    if (voice == voices_.end()) {
        voices_.push_back({order, order.position, order.left, order.right});
        return;
    }
    const bool drifted = std::abs(voice->position - order.position) > kMostDrift * order.data->frequency;
    // A voice that ran off the clip's end plays again if it now loops or has turned round: pitch 1
    // and then -1 multiply to below zero.
    const bool turned = voice->finished && (order.loop || order.pitch * voice->order.pitch < 0);
    if (order.seeks != voice->order.seeks || (order.keepsInStep && drifted) || turned) {
        voice->position = order.position;
        voice->finished = false;
        voice->waiting = true;
    }
    voice->order = std::move(order);
    voice->stopping = false;
}

void VoiceMixer::Render(Voice& voice, std::span<float> output) {
    SampleData& data = *voice.order.data;
    const int outputFrames = static_cast<int>(output.size()) / AudioOutput::kChannels;
    const double step = static_cast<double>(voice.order.pitch) * data.frequency / AudioOutput::kFrequency;
    // The last gain is where the ramp starts and the ordered one is where it ends. A stopping
    // voice goes towards zero here, in its last mix before Mix erases it.
    const float fromLeft = std::exchange(voice.left, voice.stopping ? 0 : voice.order.left);
    const float fromRight = std::exchange(voice.right, voice.stopping ? 0 : voice.order.right);
    // An empty clip must not get past here: the clamps below would have crossed bounds, and the
    // wrap would divide by zero.
    if (voice.finished || step == 0 || data.frames == 0) return;
    // A voice that starts or jumps where nothing is decoded yet waits for the decoder, rather than skip what it missed.
    if (voice.waiting && !data.Decoded(std::clamp(static_cast<int>(voice.position), 0, data.frames - 1)).samples)
        return;
    voice.waiting = false;

    const int rightChannel = data.channels > 1 ? 1 : 0;
    SampleData::Run run;
    // Keeps the run it last found, whose owner holds the samples alive, so that the lookup and its
    // lock are not repeated for frames within it.
    const auto at = [&](int frame, int channel) {
        if (!run.Holds(frame)) run = data.Decoded(frame);
        return run.Holds(frame) ? static_cast<float>(run.samples[(frame - run.first) * data.channels + channel]) : 0.f;
    };

    for (int frame = 0; frame < outputFrames; ++frame, voice.position += step) {
        if (voice.position < 0 || voice.position >= data.frames) {
            voice.finished = !voice.order.loop;
            if (voice.finished) return;
            // Rounding down wraps both ways: in 1000 frames, -3 becomes 997 and 2100.5 becomes
            // 100.5.
            voice.position -= std::floor(voice.position / data.frames) * data.frames;
        }
        // Wrapping a tiny negative position can round to the clip's length itself, one past the
        // last frame.
        const int index = std::clamp(static_cast<int>(voice.position), 0, data.frames - 1);
        const int next = index + 1 < data.frames ? index + 1 : voice.order.loop ? 0 : index;
        const auto between = static_cast<float>(voice.position - index);
        const auto sample = [&](int channel) {
            const float here = at(index, channel);
            return (here + (at(next, channel) - here) * between) / SampleData::kFullScale;
        };
        const float ramp = std::min(1.f, static_cast<float>(frame) / kRampFrames);
        output[2 * frame] += sample(0) * (fromLeft + (voice.left - fromLeft) * ramp);
        output[2 * frame + 1] += sample(rightChannel) * (fromRight + (voice.right - fromRight) * ramp);
    }
}

void VoiceMixer::Mix(std::span<float> output) {
    TakeOrders();
    std::ranges::fill(output, 0.f);
    for (Voice& voice : voices_) Render(voice, output);
    // Erased after rendering, so that a stopped voice still fades. A finished one that is not
    // ending stays, or the next order with its id would start it anew.
    std::erase_if(voices_, [](const Voice& voice) { return voice.stopping || (voice.finished && voice.order.ending); });
    for (float& sample : output) sample = std::clamp(sample, -1.f, 1.f);

    const std::lock_guard lock(mutex_);
    heard_.clear();
    for (const Voice& voice : voices_) {
        if (!voice.finished) heard_.push_back({voice.order.data, voice.position, voice.order.pitch, voice.order.loop});
    }
}

void VoiceMixer::Decode() {
    std::vector<Place> heard;
    std::vector<Place> ordered;
    std::vector<std::shared_ptr<SampleData>> seen;
    {
        // Copied, so that the device never waits on a decode.
        const std::lock_guard lock(mutex_);
        heard = heard_;
        for (const VoiceOrder& order : pending_)
            ordered.push_back({order.data, order.position, order.pitch, order.loop});
        seen.swap(ordered_);
    }
    for (const auto& [places, seconds] : {std::pair(&ordered, kOrderedAhead), std::pair(&heard, kDecodedAhead)}) {
        for (Place& place : *places) {
            if (!place.data) continue;
            WantAhead(*place.data, place.position, place.pitch, place.loop, seconds);
            seen.push_back(std::move(place.data));
        }
    }
    for (const std::shared_ptr<SampleData>& data : seen) {
        // Listed once however many voices share it, since a second Release in the same round would
        // age its blocks twice as fast.
        if (data && std::ranges::none_of(decoding_, [&](const auto& each) { return each.lock() == data; })) {
            decoding_.push_back(data);
        }
    }
    // Drops this call's own hold first, so that a sound nobody else holds is gone when it is
    // looked up below.
    seen.clear();
    std::erase_if(decoding_, [](const std::weak_ptr<SampleData>& each) {
        const std::shared_ptr<SampleData> data = each.lock();
        return !data || !data->Release();
    });
}

}  // namespace Engine
