#include "engine/audio/audio_output.h"

#include <SDL.h>
#include <fmt/format.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/mixing/audio_world.h"
#include "engine/base/immortal.h"
#include "engine/base/log.h"

namespace Engine {
namespace AudioOutput {
namespace {

constexpr int kDeviceFrames = 512;
constexpr int kFramesPerStep = kFrequency / 60;
/// Well inside a device buffer's length.
constexpr auto kDecodeEvery = std::chrono::milliseconds(4);

struct Output {
    std::unique_ptr<VoiceMixer> mixer;
    SDL_AudioDeviceID device = 0;
    std::vector<float> captured;
    /// Decodes ahead of the device, which must never wait for it.
    std::jthread decoder;
    /// The device being opened on a thread of its own. It gives why that failed, if it did. Until it is taken, only
    /// that thread touches the rest.
    std::future<std::optional<std::string>> opening;
};

Output& Current() {
    static Immortal<Output> output;
    return *output;
}

void FillDeviceBuffer(void* mixer, Uint8* buffer, int size) {
    static_cast<VoiceMixer*>(mixer)->Mix({reinterpret_cast<float*>(buffer), size / sizeof(float)});
}

/// Opens the device into an output that has none, and starts it. Gives why it could not, without saying so: the log is
/// written on the main thread.
std::optional<std::string> Open(Output& output) {
    auto mixer = std::make_unique<VoiceMixer>();
    const SDL_AudioSpec wanted = {.freq = kFrequency,
                                  .format = AUDIO_F32SYS,
                                  .channels = kChannels,
                                  .samples = kDeviceFrames,
                                  .callback = &FillDeviceBuffer,
                                  .userdata = mixer.get()};
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (started) output.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!output.device) {
        std::string why = SDL_GetError();
        if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why;
    }
    output.mixer = std::move(mixer);
    output.decoder = std::jthread([mixer = output.mixer.get()](const std::stop_token& stop) {
        std::mutex mutex;
        std::condition_variable_any sleep;
        std::unique_lock lock(mutex);
        while (!stop.stop_requested()) {
            mixer->Decode();
            sleep.wait_for(lock, stop, kDecodeEvery, [] { return false; });
        }
    });
    SDL_PauseAudioDevice(output.device, 0);
    return std::nullopt;
}

bool Report(const std::optional<std::string>& failure) {
    if (failure) Log::Warning(fmt::format("No sound device ({}); playing on in silence", *failure));
    return !failure;
}

/// Takes over the device being opened once it is open, or, if `wait`, as soon as it is.
void Settle(Output& output, bool wait) {
    if (!output.opening.valid()) return;
    if (!wait && output.opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Report(output.opening.get());
}

/// A thread that opens the device into the output once it is asked to. It is one of SDL's threads, which frees what
/// SDL keeps for each thread when it ends.
struct Opener {
    std::promise<void> asked;
    std::shared_future<void> askedFor = asked.get_future().share();
    std::promise<std::optional<std::string>> opened;
};

std::shared_ptr<Opener> MakeOpener() {
    auto opener = std::make_shared<Opener>();
    auto held = std::make_unique<std::shared_ptr<Opener>>(opener);
    const auto run = [](void* data) {
        const std::unique_ptr<std::shared_ptr<Opener>> held(static_cast<std::shared_ptr<Opener>*>(data));
        Opener& opener = **held;
        opener.askedFor.wait();
        opener.opened.set_value(Open(Current()));
        return 0;
    };
    SDL_Thread* thread = SDL_CreateThread(run, "sound", held.get());
    if (!thread) return nullptr;
    held.release();
    SDL_DetachThread(thread);
    return opener;
}

/// The thread made ahead, until a device is opened on it. A child process has none of its parent's threads.
std::shared_ptr<Opener>& WaitingOpener() {
    static Immortal<std::shared_ptr<Opener>> opener;
    static const bool forgottenInAChild =
        ::pthread_atfork(nullptr, nullptr, [] { std::construct_at(&WaitingOpener()); }) == 0;
    (void)forgottenInAChild;
    return *opener;
}

}  // namespace

bool OpenDevice() {
    Close();
    return Report(Open(Current()));
}

void OpenDeviceAhead() {
    Close();
    std::shared_ptr<Opener> opener = std::exchange(WaitingOpener(), nullptr);
    if (!opener) opener = MakeOpener();
    if (!opener) {
        Report(Open(Current()));
        return;
    }
    Current().opening = opener->opened.get_future();
    opener->asked.set_value();
}

void MakeThreadAhead() {
    if (!WaitingOpener()) WaitingOpener() = MakeOpener();
}

void StartCapture() {
    Close();
    Current().mixer = std::make_unique<VoiceMixer>();
}

std::vector<float> TakeCaptured() { return std::exchange(Current().captured, {}); }

void Close() {
    Output& output = Current();
    Settle(output, true);
    if (output.device) {
        SDL_CloseAudioDevice(output.device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Before the mixer that it decodes for goes.
    output.decoder = {};
    output = {};
}

void Submit(std::span<const VoiceOrder> orders) {
    Output& output = Current();
    // A sound ordered while the device opens waits for it, so that it is heard from its start. Until then the thread
    // that opens it is writing the output, and a step that orders nothing leaves it alone.
    Settle(output, !orders.empty());
    if (output.opening.valid() || !output.mixer) return;
    output.mixer->Submit(orders);
    if (output.device) return;

    constexpr std::size_t kSamples = kFramesPerStep * kChannels;
    output.captured.resize(output.captured.size() + kSamples);
    output.mixer->Decode();
    output.mixer->Mix(std::span(output.captured).last(kSamples));
}

}  // namespace AudioOutput

namespace SoundHistory {

void Keep(bool kept) { AudioWorld::Get().keepsHistory = kept; }
const std::deque<PlayedSound>& Played() { return AudioWorld::Get().history; }
int Count(std::string_view clip) { return static_cast<int>(std::ranges::count(Played(), clip, &PlayedSound::clip)); }
void Clear() { AudioWorld::Get().history.clear(); }

}  // namespace SoundHistory
}  // namespace Engine
