/*
 * Measures how much of a zone is painted by walking the canvas tiles' grids against a mask and a
 * reference map, and lays the same tiles into a flat painting. A job takes shared pointers to its
 * inputs, is queued on the thread pool, and is then awaited, joined or cancelled by its owner.
 * `run_` decides which thread runs the body and tells waiters when it has ended, while `enabled`
 * asks a running body to stop early. Results are complete only once `done` is set. Measuring and
 * laying use the same tile geometry and the same clipping to the mask, so the painting agrees with
 * what was counted.
 */
#include "toolkit/coloring/completeness.h"

#include <algorithm>
#include <cmath>

#include "engine/base/thread_pool.h"

namespace Zelk::ToolKit::Coloring {

// The fraction is clamped before scaling, so the result fits a byte: 0.5 gives 127.5, which rounds
// to the even 128 in the default rounding mode, and 1.7 gives 255.
std::uint8_t CompletenessJob::Threshold(float fraction) {
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(fraction, 0.f, 1.f) * 255));
}

std::shared_ptr<CompletenessJob> CompletenessJob::From(const LegacyDrawing::CanvasPainter& canvas,
                                                       const Pixmap<Color32>& painting,
                                                       std::shared_ptr<const Pixmap<std::uint8_t>> mask,
                                                       std::shared_ptr<const Pixmap<std::int32_t>> refMap,
                                                       float threshold) {
    auto job = std::make_shared<CompletenessJob>();
    if (canvas.Tiles) {
        // The map runs row by row, so the tiles keep that order in the job, and `LayInto` relies
        // on it to settle whose pixels win on a shared row or column. Holding each grid by shared
        // pointer keeps its pixels alive even if the canvas drops the tile.
        for (const auto& [key, tile] : *canvas.Tiles) {
            if (tile->pixmap) job->tiles.push_back({tile->tx, tile->ty, tile->pixmap});
        }
    }
    job->tile_size = canvas.TileSize;
    job->dst_w = painting.Width();
    job->dst_h = painting.Height();
    job->msk_pixels = std::move(mask);
    if (refMap) {
        job->ref_w = refMap->Width();
        job->ref_h = refMap->Height();
    }
    job->ref_pixels = std::move(refMap);
    job->ref_threshold = Threshold(threshold);
    return job;
}

namespace {

/// The block of the painting that a tile covers, clipped to the painting, and where the tile's pixel (0, 0) lies.
struct Covered {
    int x0 = 0, y0 = 0;
    // An end before its start means an empty block, over which the row and column loops do
    // nothing.
    int xs = 0, xe = -1, ys = 0, ye = -1;
};

// Both ends are inside, so a tile reaches one pixel into its neighbour. With tiles of 64 the step
// is 63, and with offset 1 tile 0 starts at -1 and covers columns 0 to 62, while tile 1 starts at
// 62: column 62 belongs to both.
Covered CoveredBy(int tx, int ty, int step, Int2D offset, int w, int h) {
    Covered c;
    c.x0 = tx * step - offset.X;
    c.y0 = ty * step - offset.Y;
    c.xs = std::max(0, c.x0);
    c.xe = std::min(w - 1, c.x0 + step);
    c.ys = std::max(0, c.y0);
    c.ye = std::min(h - 1, c.y0 + step);
    return c;
}

/// Of the block, the part that lies on the tile's grid as well: the pixels that the walks read.
Covered OnGrid(Covered c, const Pixmap<Color32>& grid) {
    c.xe = std::min(c.xe, c.x0 + grid.Width() - 1);
    c.ye = std::min(c.ye, c.y0 + grid.Height() - 1);
    return c;
}

// A mask of another size than the painting is treated as no mask, which leaves the paint
// unclipped, since its rows could not be addressed with the painting's width.
const std::uint8_t* MaskOf(const std::shared_ptr<const Pixmap<std::uint8_t>>& mask, int w, int h) {
    return mask && mask->Width() == w && mask->Height() == h ? mask->Pixels().data() : nullptr;
}

}  // namespace

// Writes through the painting's shared pixels, so the caller must make sure that nobody else is
// reading them. A painting of another size than the job's is left untouched.
void CompletenessJob::LayInto(const Pixmap<Color32>& painting, const LegacyDrawing::CanvasPainter* canvas,
                              Int2D offset) const {
    if (painting.Width() != dst_w || painting.Height() != dst_h) return;
    const int step = std::max(1, tile_size - 1);
    const int mapW = (dst_w + 1) / step + 1;
    const int mapH = (dst_h + 1) / step + 1;
    const std::uint8_t* mask = MaskOf(msk_pixels, dst_w, dst_h);
    // A tile may have been dropped or given another grid since the job was made. Comparing the
    // grid's pointer, not just the tile's index, keeps such old pixels out of the painting.
    const auto stillHeld = [canvas](const Tile& tile) {
        if (!canvas) return true;
        if (!canvas->Tiles) return false;
        const auto held = canvas->Tiles->find(Int2D(tile.tx, tile.ty));
        return held != canvas->Tiles->end() && held->second->pixmap == tile.pixels;
    };
    for (const Tile& tile : tiles) {
        if (!tile.pixels || !stillHeld(tile)) continue;
        if (tile.tx < 0 || tile.ty < 0 || tile.tx >= mapW || tile.ty >= mapH) continue;
        const Pixmap<Color32>& pixels = *tile.pixels;
        const Covered c = OnGrid(CoveredBy(tile.tx, tile.ty, step, offset, dst_w, dst_h), pixels);
        if (c.xe < c.xs) continue;
        for (int y = c.ys; y <= c.ye; ++y) {
            const Color32* from = &pixels(c.xs - c.x0, y - c.y0);
            Color32* to = &painting(c.xs, y);
            const int count = c.xe - c.xs + 1;
            if (!mask) {
                std::copy_n(from, count, to);
                continue;
            }
            const std::uint8_t* clip = mask + static_cast<std::ptrdiff_t>(y) * dst_w + c.xs;
            for (int i = 0; i < count; ++i) {
                Color32 p = from[i];
                // The lower alpha wins and the colour stays: paint of alpha 200 under a mask of 90
                // is laid with alpha 90, and with alpha 0 outside the mask.
                p.a = std::min(p.a, clip[i]);
                to[i] = p;
            }
        }
    }
}

// Gathers sums, counts and touched tiles in locals and publishes them at the end, so a run stopped
// through `enabled` leaves the result fields as they were and `done` unset.
void CompletenessJob::ProcessingThread_MainLoop(Int2D offset) {
    const int step = std::max(1, tile_size - 1);
    const int mapW = (dst_w + 1) / step + 1;
    const int mapH = (dst_h + 1) / step + 1;
    std::vector<char> tileMap(static_cast<std::size_t>(mapW) * mapH, 0);
    const int refCells = ref_w * ref_h;
    std::vector<char> ref_accounted(static_cast<std::size_t>(std::max(refCells, 0)), 0);
    int count = 0;
    const std::int32_t* refs = ref_pixels && ref_w > 0 && ref_h > 0 ? ref_pixels->Pixels().data() : nullptr;
    const std::uint8_t* mask = MaskOf(msk_pixels, dst_w, dst_h);
    // The cell of the reference map that each column and each row of the painting falls in, found once rather than
    // with two divisions at every pixel.
    std::vector<std::int64_t> refColumns, refRows;
    if (refs) {
        refColumns.resize(static_cast<std::size_t>(std::max(dst_w, 0)));
        for (int x = 0; x < dst_w; ++x) refColumns[static_cast<std::size_t>(x)] = std::int64_t{x} * ref_w / dst_w;
        refRows.resize(static_cast<std::size_t>(std::max(dst_h, 0)));
        // The row is stored as the index of its first cell. The division has to come before the
        // multiplication by the width: row 130 of 200 on a 50 × 50 map is row 32, which starts at
        // cell 1600.
        for (int y = 0; y < dst_h; ++y) refRows[static_cast<std::size_t>(y)] = std::int64_t{y} * ref_h / dst_h * ref_w;
    }
    std::int64_t sr = 0, sg = 0, sb = 0, sa = 0;
    // Counts a cell the first time it is met. The range test is needed because a neighbour of a
    // cell at the map's edge can lie before the first cell or past the last.
    const auto account = [&](std::int64_t k) {
        if (k < 0 || k >= refCells) return;
        if (!ref_accounted[static_cast<std::size_t>(k)]) {
            ref_accounted[static_cast<std::size_t>(k)] = 1;
            ++count;
        }
    };
    for (const Tile& tile : tiles) {
        if (!enabled.load(std::memory_order_acquire)) return;
        if (!tile.pixels || tile.tx < 0 || tile.ty < 0 || tile.tx >= mapW || tile.ty >= mapH) continue;
        const Pixmap<Color32>& pixels = *tile.pixels;
        const Covered covered = OnGrid(CoveredBy(tile.tx, tile.ty, step, offset, dst_w, dst_h), pixels);
        bool painted = false, sharedColumn = false, sharedRow = false;
        for (int y = covered.ys; y <= covered.ye; ++y) {
            if (!enabled.load(std::memory_order_relaxed)) return;
            const Color32* row = &pixels(0, y - covered.y0);
            const std::uint8_t* clip = mask ? mask + static_cast<std::ptrdiff_t>(y) * dst_w : nullptr;
            const std::int32_t* refRow = refs ? refs + refRows[static_cast<std::size_t>(y)] : nullptr;
            for (int x = covered.xs; x <= covered.xe; ++x) {
                const Color32 c = row[x - covered.x0];
                int a = c.a;
                if (clip) a = std::min(a, int{clip[x]});
                if (refRow && a >= ref_threshold) {
                    // The low 24 bits name the cell, and the top eight say which neighbours are
                    // accounted with it, highest bit first in the order of `neighbours`. A value
                    // of 0xC0000020 accounts cell 32 and, by its two top bits, cells 31 and 33.
                    const auto cell = static_cast<std::uint32_t>(refRow[refColumns[static_cast<std::size_t>(x)]]);
                    const std::int64_t k = cell & 0x00FFFFFF;
                    account(k);
                    const std::int64_t w = ref_w;
                    const std::int64_t neighbours[8] = {k - 1,     k + 1,     k - w,     k + w,
                                                        k - w - 1, k + w - 1, k - w + 1, k + w + 1};
                    for (int bit = 0; bit < 8; ++bit) {
                        if (cell & (0x80000000u >> bit)) account(neighbours[bit]);
                    }
                }
                // A tile's first column and first row are also the last ones of the tiles to the
                // left and below. Paint there marks those tiles, and the diagonal one when both
                // hold paint, as nonempty too.
                if (a != 0) {
                    painted = true;
                    if (x == covered.x0) sharedColumn = true;
                    if (y == covered.y0) sharedRow = true;
                }
                sr += std::int64_t{c.r} * a;
                sg += std::int64_t{c.g} * a;
                sb += std::int64_t{c.b} * a;
                sa += a;
            }
        }
        const auto set = [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < mapW && y < mapH) tileMap[static_cast<std::size_t>(x + y * mapW)] = 1;
        };
        if (painted) set(tile.tx, tile.ty);
        if (sharedColumn) set(tile.tx - 1, tile.ty);
        if (sharedRow) set(tile.tx, tile.ty - 1);
        if (sharedColumn && sharedRow) set(tile.tx - 1, tile.ty - 1);
    }
    sumRA = sr;
    sumGA = sg;
    sumBA = sb;
    sumA = sa;
    ref_count = count;
    for (int y = 0; y < mapH; ++y) {
        for (int x = 0; x < mapW; ++x) {
            if (tileMap[static_cast<std::size_t>(x + y * mapW)]) NonemptyTiles[Int2D(x, y)] = true;
        }
    }
    // The release store comes after the results are written, so a thread that reads `done` with
    // acquire sees them whole.
    if (enabled.load(std::memory_order_acquire)) {
        done.store(true, std::memory_order_release);
        done.notify_all();
    }
}

// The exchange lets a single caller move the job from `Queued` to `Running`, so the body runs at
// most once whether a worker or `Await` gets there first. The later one finds another state and
// leaves.
bool CompletenessJob::RunIfQueued() {
    int queued = Queued;
    if (!run_.compare_exchange_strong(queued, Running, std::memory_order_acquire)) return false;
    ProcessingThread_MainLoop();
    run_.store(Ended, std::memory_order_release);
    run_.notify_all();
    return true;
}

// The closure owns a share of the job, so the job lives until the worker has looked at it, even if
// the zone has already let go.
void CompletenessJob::Queue(const std::shared_ptr<CompletenessJob>& job) {
    Engine::ThreadPool::Queue([job] { job->RunIfQueued(); });
}

void CompletenessJob::Await() {
    if (!RunIfQueued()) Join();
}

// The job must have been queued, as a job that nobody runs stays `Queued` and would be waited for
// without end.
void CompletenessJob::Join() {
    for (int now = run_.load(std::memory_order_acquire); now == Queued || now == Running;
         now = run_.load(std::memory_order_acquire)) {
        run_.wait(now, std::memory_order_acquire);
    }
}

// The flag is lowered first, so a body already running sees it at its next row or tile. A job
// still queued is marked `Skipped` and needs no waiting; a running one is waited for until it
// ends.
void CompletenessJob::Cancel() {
    enabled.store(false, std::memory_order_release);
    int queued = Queued;
    if (run_.compare_exchange_strong(queued, Skipped, std::memory_order_acq_rel)) return;
    while (run_.load(std::memory_order_acquire) == Running) run_.wait(Running, std::memory_order_acquire);
}

}  // namespace Zelk::ToolKit::Coloring
