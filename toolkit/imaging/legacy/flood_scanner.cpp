/*
 * Finds a connected region by working through spans, each a stretch of a row that touches accepted
 * pixels in the neighbouring row. `FloodScan` starts from the seed's run and then makes passes
 * with `m` alternating between 1 and -1. Within a pass, runs found under a span go to `forward`
 * for the next row, while parts that overhang the span go to `outgoing` for the pass in the other
 * direction. `FwdBwdSorter` merges both sources in row order, and the scan ends when a pass leaves
 * `outgoing` empty.
 */
#include "toolkit/imaging/legacy/flood_scanner.h"

#include <optional>

namespace Zelk::Modules::ToolKit::Scenario {

std::string FloodScanner::Span::ToString() const {
    return "[" + std::to_string(x0) + "," + std::to_string(x1) + "," + std::to_string(y) + "]";
}

bool FloodScanner::FwdBwdSorter::Move(Span& span, int& stop) {
    Line* bwd = lines.empty() ? nullptr : &lines.front();
    // Only the first line needs comparing, since lines are already in pass order; on a tie the
    // forward span goes first.
    const bool fromBwd = bwd && !bwd->empty() && (fwd.empty() || !Span::LEq(fwd.front(), bwd->front(), inv));
    if (!fromBwd && fwd.empty()) return false;
    std::deque<Span>& own = fromBwd ? *bwd : fwd;
    span = own.front();
    own.pop_front();
    // The nearer of the next span of its own list and the head of the other, when it lies in the same row.
    std::optional<Span> next;
    if (!own.empty()) next = own.front();
    const std::deque<Span>* other = fromBwd ? &fwd : (bwd && !bwd->empty() ? bwd : nullptr);
    if (other && !other->empty() && (!next || !Span::LEq(*next, other->front(), inv))) next = other->front();
    // With `max_stop` 21 and spans 2..4 and 7..9 in one row, the first gets stop 7 and the second
    // 21. A run therefore never grows into pixels that the next span will evaluate.
    stop = next && next->y == span.y ? next->x0 : max_stop;
    // A used-up line must go at once, because the next call looks only at the front line.
    if (fromBwd && bwd->empty()) lines.pop_front();
    return true;
}

void FloodScanner::FloodScan(int sx, int sy, int xMin, int yMin, int xMax, int yMax,
                             const std::function<bool(int, int)>& evaluate) {
    // Bounds are tested before `evaluate`, here and in the loops below, so it is never asked about
    // a pixel outside them.
    if (sy > yMax || sy < yMin || sx < xMin || sx > xMax || !evaluate(sx, sy)) return;
    int x0 = sx;
    int x1 = sx;
    for (int x = sx - 1; x >= xMin && evaluate(x, sy); --x) x0 = x;
    for (int x = sx + 1; x <= xMax && evaluate(x, sy); ++x) x1 = x;

    std::deque<Span> forward;
    if (sy + 1 <= yMax) forward.emplace_back(x0, x1, sy + 1);
    std::deque<Line> incoming;
    std::deque<Line> outgoing;
    if (sy - 1 >= yMin) outgoing.push_back({Span(x0, x1, sy - 1)});
    const int maxStop = xMax + 1;

    struct Closed {
        int c, b, y;
        bool forwarded;
    };
    for (int m = 1;; m = -m) {
        const int limit = m > 0 ? yMax + 1 : yMin - 1;
        FwdBwdSorter sorter(forward, incoming, maxStop, m < 0);
        std::optional<int> previousRow;
        Line* rowLine = nullptr;
        std::optional<Closed> lastClosed;
        Span s;
        int stop = 0;
        while (sorter.Move(s, stop)) {
            const int y = s.y;
            if (previousRow != y) rowLine = nullptr;
            previousRow = y;
            const auto addBack = [&](int from, int to) {
                // One line per row, put at the front: a pass through rows 5, 6, 7 leaves back
                // lines for 6, 5, 4, the order in which the opposite pass reads them.
                if (!rowLine) {
                    outgoing.emplace_front();
                    rowLine = &outgoing.front();
                }
                rowLine->emplace_back(from, to, y - m);
            };
            bool open = false;
            int c = 0;
            int b = 0;
            if (evaluate(s.x0, y)) {
                open = true;
                // The previous run was cut off at this span's start, so the two are one run. Its
                // forwarded span is still last in `forward` and is taken out, to be replaced by
                // the joined one when the run closes.
                if (lastClosed && lastClosed->y == y && lastClosed->b == s.x0 - 1) {
                    c = lastClosed->c;
                    if (lastClosed->forwarded) forward.pop_back();
                } else {
                    c = s.x0;
                    while (c - 1 >= xMin && evaluate(c - 1, y)) --c;
                    // The pixel next to the span was already refused in the row behind, so it is
                    // skipped. For span 5..7 and a run 2..10, the back spans are 2..3 here and
                    // 9..10 at the right end.
                    if (c < s.x0 - 1) addBack(c, s.x0 - 2);
                }
                b = s.x0;
            } else if (s.x1 <= s.x0) {
                // Without this, the loop would evaluate the pixel after a one-pixel span although
                // nothing connects to it.
                continue;
            }
            // An open run may pass `s.x1` up to `stop`, but no new run starts beyond `s.x1`.
            // Reaching `stop` itself only closes the run, without evaluating that pixel.
            for (int x = s.x0 + 1; x <= stop; ++x) {
                if (x < stop && evaluate(x, y)) {
                    if (!open) c = x;
                    open = true;
                    b = x;
                    continue;
                }
                if (open) {
                    const bool forwarded = y + m != limit;
                    if (forwarded) forward.emplace_back(c, b, y + m);
                    lastClosed = Closed{c, b, y, forwarded};
                    if (b > s.x1 + 1) addBack(s.x1 + 2, b);
                    open = false;
                }
                if (x >= s.x1) break;
            }
        }
        if (outgoing.empty()) return;
        // The sorter has emptied `forward` and `incoming` by now, so after the swap `outgoing`
        // starts the next pass empty.
        std::swap(incoming, outgoing);
    }
}

}  // namespace Zelk::Modules::ToolKit::Scenario
