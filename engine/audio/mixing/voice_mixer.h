#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Engine {

class SampleData;

/// How one voice should sound, as the logic sees it in one step.
struct VoiceOrder {
    std::uint64_t id = 0;
    std::shared_ptr<SampleData> data;
    /// In samples. It counts only when the voice is new or `seeks` has changed.
    double position = 0;
    int seeks = 0;
    float pitch = 1;
    float left = 1;
    float right = 1;
    bool loop = false;
    /// The logic reaches the clip's end in this step. A device that lags behind plays the rest by itself.
    bool ending = false;
    /// Jumps to `position` once it has drifted from it, as a film's sound must.
    bool keepsInStep = false;
};

/// Turns the logic's orders into stereo samples. It keeps positions of its own, so that sound flows on evenly while
/// the logic stalls in a scene load or hurries to catch up.
class VoiceMixer {
public:
    /// From the main thread: every voice that there is now. One that is not among them stops.
    void Submit(std::span<const VoiceOrder> orders);
    /// From the device's thread: fills the interleaved samples. It never decodes: a voice waits to start until its
    /// first samples are ready, and what is not ready after that is silent.
    void Mix(std::span<float> output);
    /// From a worker, or the main thread as it captures, never the device's, and from one at a time: decodes where the
    /// logic's voices are and ahead of where the device's are, and lets go of what none of them is near.
    void Decode();

private:
    struct Voice {
        VoiceOrder order;
        double position = 0;
        float left = 0;
        float right = 0;
        bool stopping = false;
        bool finished = false;
        bool waiting = true;
    };

    struct Place {
        std::shared_ptr<SampleData> data;
        double position = 0;
        float pitch = 1;
        bool loop = false;
    };

    void TakeOrders();
    void Follow(VoiceOrder order);
    static void Render(Voice& voice, std::span<float> output);

    std::mutex mutex_;
    std::vector<VoiceOrder> pending_;
    bool hasPending_ = false;

    /// Where the device's voices stood after its last mix.
    std::vector<Place> heard_;
    /// What the main thread has decoded since the last `Decode`, which lets go of it in time.
    std::vector<std::shared_ptr<SampleData>> ordered_;

    std::vector<VoiceOrder> taken_;
    std::vector<Voice> voices_;

    std::vector<std::weak_ptr<SampleData>> decoding_;
};

}  // namespace Engine
