#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Where the mixed sound goes. Until it is opened nothing is decoded or mixed, and the logic runs just the same.
namespace AudioOutput {

inline constexpr int kFrequency = 48000;
inline constexpr int kChannels = 2;

/// Opens the sound device. Without one it logs a line, gives false, and the app plays on in silence.
bool OpenDevice();
/// Opens it as `OpenDevice` does, on a thread of its own, while the app goes on starting. The first sound ordered
/// meanwhile waits for it, and so does `Close`; the line about a missing device is logged as the step that finds it
/// ends. Call it once SDL's video is started, and start no other part of SDL until it is open.
void OpenDeviceAhead();
/// Makes the thread that the next `OpenDeviceAhead` opens the device on, which waits until then: a thread made while
/// a library loads waits for the loading, and the display's driver loads as the app starts. Call it before that.
void MakeThreadAhead();
/// Mixes into memory instead, one step's worth of samples in each step.
void StartCapture();
/// The interleaved samples captured since the last call.
std::vector<float> TakeCaptured();
void Close();

}  // namespace AudioOutput

/// One start of a clip.
struct PlayedSound {
    std::string clip;
    /// The path of the source's object.
    std::string source;
    int frame = 0;
    /// The source's volume then; 0 if it was muted.
    float volume = 1;
    /// How loud it was heard then: that volume times its mixer group's level and the master volume.
    float heard = 1;
    bool oneShot = false;
    bool loop = false;
};

/// What has been played, for tests and tools. The app itself has no use for it, so nothing is remembered until they
/// ask.
namespace SoundHistory {

/// From then on, the sounds that start are remembered, or no longer.
void Keep(bool kept);
/// The latest few thousand, oldest first.
const std::deque<PlayedSound>& Played();
/// How often a clip of that name is among them.
int Count(std::string_view clip);
void Clear();

}  // namespace SoundHistory
}  // namespace Engine
