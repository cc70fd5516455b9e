// Resampling, blur and distance fields at three sizes; the time per pixel should stay about the same.

#include <benchmark/benchmark.h>

#include "toolkit/imaging/convolution.h"
#include "toolkit/imaging/distance_fields.h"
#include "toolkit/imaging/resampling.h"

namespace Zelk::ToolKit::ImageProcessing {
namespace {

// Blue is the low byte of the pixel index, so it is 0 once in every 256 pixels; both distance
// benchmarks take those pixels as their seeds.
Pixmap<Color32> Picture(int side) {
    Pixmap<Color32> picture(side, side);
    picture.Apply([](int index, int x, int y, const Color32&) {
        return Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(index),
                       255);
    });
    return picture;
}

// Call it after the timing loop, when the iteration count is final. It counts source pixels, even
// where the result is smaller.
void Pixels(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0)); }

void ShrinkByHalf(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const Pixmap<Color32> picture = Picture(side);
    for (auto _ : state) benchmark::DoNotOptimize(PixmapResampling::Resampled(picture, side / 2, side / 2));
    Pixels(state);
}

void ShrinkBytesByHalf(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    // Converted before the loop, so only the one-channel resampling is timed.
    const Pixmap<std::uint8_t> picture = Picture(side).Convert<std::uint8_t>([](const Color32& c) { return c.r; });
    for (auto _ : state) benchmark::DoNotOptimize(PixmapResampling::Resampled(picture, side / 2, side / 2));
    Pixels(state);
}

void Blur(benchmark::State& state) {
    Pixmap<Color32> picture = Picture(static_cast<int>(state.range(0)));
    // The concrete type lets the vertical passes copy the accumulator and sum up to 64 columns at
    // once; through the abstract base they would go column by column.
    Color32Accumulator accumulator;
    for (auto _ : state) {
        // Blurs in place, so each iteration starts from the previous result. Sigma 4 over the
        // default three passes gives box widths 7, 7 and 9.
        PixmapConvolution::Blur(picture, accumulator, 4);
        // Read anew each time, because after an odd number of passes the pixmap takes over the
        // second array.
        benchmark::DoNotOptimize(picture.Pixels().data());
    }
    Pixels(state);
}

void SquaredDistances(benchmark::State& state) {
    const Pixmap<Color32> picture = Picture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The lambda returns an int, which selects squared distances: 0 marks a seed and -1 is
        // replaced by the far value.
        benchmark::DoNotOptimize(
            PixmapDistanceFields::DistanceField(picture, [](const Color32& c) { return c.b == 0 ? 0 : -1; }));
    }
    Pixels(state);
}

void VectorDistances(benchmark::State& state) {
    const Pixmap<Color32> picture = Picture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Same seeds, but the bool result selects the field of offset vectors.
        benchmark::DoNotOptimize(
            PixmapDistanceFields::DistanceField(picture, [](const Color32& c) { return c.b == 0; }));
    }
    Pixels(state);
}

// Doubling the side quadruples the pixels, so compare items per second across sizes, not
// milliseconds.
BENCHMARK(ShrinkByHalf)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(ShrinkBytesByHalf)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(Blur)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(SquaredDistances)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(VectorDistances)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Zelk::ToolKit::ImageProcessing
