#pragma once

// The measure of how completely a template zone is coloured, run on the thread pool: the painted pixels of the canvas
// tiles, clipped to the baked mask, account the contour reference cells that the reference map assigns to them; the
// same walk sums the painted colour and finds the tiles that hold paint, and the take-over flattens the tiles into
// the painting.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/math/color.h"
#include "toolkit/coloring/canvas_painter.h"
#include "toolkit/imaging/pixmap.h"

namespace Zelk::ToolKit::Coloring {

using ImageProcessing::Pixmap;

/// One job's inputs and results. The main thread fills the inputs before the job is queued and reads the results
/// only once `done` is set. The worker reads the canvas tiles' own pixel grids, not copies of them, so the zone lets a
/// job end (`Join`, `Cancel`) before it changes its canvas; the painting is never touched by the worker.
struct CompletenessJob {
    struct Tile {
        int tx = 0, ty = 0;
        /// The canvas tile's grid, read in place.
        std::shared_ptr<const Pixmap<Color32>> pixels;
    };

    std::atomic<bool> enabled{true};
    std::atomic<bool> done{false};
    std::vector<Tile> tiles;
    int tile_size = 0;
    int dst_w = 0, dst_h = 0;
    /// The baked mask's green, the area to paint, a byte a pixel: shared and only read.
    std::shared_ptr<const Pixmap<std::uint8_t>> msk_pixels;
    int ref_w = 0, ref_h = 0;
    std::shared_ptr<const Pixmap<std::int32_t>> ref_pixels;
    std::int64_t sumRA = 0, sumGA = 0, sumBA = 0, sumA = 0;
    int ref_count = 0;
    std::uint8_t ref_threshold = 128;
    LegacyDrawing::TileSet NonemptyTiles;

    /// The alpha threshold of a painted cell from the settings' fraction.
    static std::uint8_t Threshold(float fraction);
    /// The job's inputs from a canvas, the painting to refresh, the baked mask's green and the reference map.
    static std::shared_ptr<CompletenessJob> From(const LegacyDrawing::CanvasPainter& canvas,
                                                 const Pixmap<Color32>& painting,
                                                 std::shared_ptr<const Pixmap<std::uint8_t>> mask,
                                                 std::shared_ptr<const Pixmap<std::int32_t>> refMap, float threshold);
    /// The job body; `offset` is the canvas offset of the painting, (1, 1) for every zone.
    void ProcessingThread_MainLoop(Int2D offset = Int2D(1, 1));
    /// Lays the tiles of a finished job into the painting, which has the job's size, flattened as the body read them,
    /// clipped to the mask, in the order it walked them: where two tiles share a row or a column, the later one's
    /// pixels. Given the canvas that the job read, a tile that the canvas no longer holds with the same grid is left
    /// out.
    void LayInto(const Pixmap<Color32>& painting, const LegacyDrawing::CanvasPainter* canvas = nullptr,
                 Int2D offset = Int2D(1, 1)) const;
    /// Queues the body on the thread pool.
    static void Queue(const std::shared_ptr<CompletenessJob>& job);
    /// Waits until the body, queued, no longer reads the tiles; its results are kept.
    void Join();
    /// Runs the body here if no worker has begun it, else waits for it to end, as the caller needs its results now
    /// and the workers may be busy with other jobs.
    void Await();
    /// Cancels the job and waits until the body no longer reads the tiles: at once when it has not begun, as it then
    /// never does.
    void Cancel();

private:
    enum Run : int { Queued, Running, Ended, Skipped };
    /// Whether this call ran the body: not when it had begun elsewhere or been cancelled.
    bool RunIfQueued();
    std::atomic<int> run_{Queued};
};

}  // namespace Zelk::ToolKit::Coloring
