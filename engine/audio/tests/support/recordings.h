#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/vector.h"

/// Small sound and film files for tests.
namespace Engine::Recordings {

/// A sine wave of half the full amplitude.
std::vector<float> Tone(float hertz, float seconds, int frequency);
/// The pitch of one channel of interleaved samples, by its zero crossings, and its greatest amplitude.
float MeasureHertz(std::span<const float> samples, int frequency, int channels = 1, int channel = 0);
float MeasurePeak(std::span<const float> samples, int channels = 1, int channel = 0);

/// One channel.
std::string Wav(std::span<const float> samples, int frequency);
/// Interleaved samples, each packet on a page of its own or, if `fullPages`, on pages as full as an encoder makes them.
std::string Ogg(std::span<const float> samples, int frequency, int channels = 1, bool fullPages = false);

inline constexpr int kFilmWidth = 64;
inline constexpr int kFilmHeight = 32;
inline constexpr int kFilmFramesPerSecond = 10;
/// A frame for each colour, which fills its upper half; the lower half is black.
std::string Film(std::span<const Color> frames, std::span<const float> sound = {}, int frequency = 0);
/// Frames of a size that is a multiple of 16, every pixel of a grey at random, which take many bytes each; with sound.
std::string GrainyFilm(Vector2Int size, int frames, std::span<const float> sound, int frequency);

}  // namespace Engine::Recordings
