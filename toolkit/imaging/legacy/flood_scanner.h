#pragma once

#include <deque>
#include <functional>
#include <string>

#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario {

/// Visits the 4-connected region of accepted pixels around a seed, span by span, sweeping toward larger and smaller y
/// in turn, so that each accepted pixel is evaluated once.
namespace FloodScanner {

struct Span {
    int x0 = 0;
    int x1 = 0;
    int y = 0;

    Span() = default;
    Span(int x0, int x1, int y) : x0(x0), x1(x1), y(y) {}

    /// Whether `s0` does not come after `s1`: rows ascending (descending with `inv`), then `x0` ascending.
    static bool LEq(const Span& s0, const Span& s1, bool inv) {
        return (!inv && s0.y < s1.y) || (inv && s0.y > s1.y) || (s0.y == s1.y && s0.x0 <= s1.x0);
    }
    /// "[x0,x1,y]".
    std::string ToString() const;
};

using Line = std::deque<Span>;

/// Merges the forward list with the lines of the previous pass, in span order.
struct FwdBwdSorter {
    std::deque<Span>& fwd;
    std::deque<Line>& lines;
    int max_stop;
    bool inv;

    FwdBwdSorter(std::deque<Span>& fwd, std::deque<Line>& lines, int max_stop, bool inv)
        : fwd(fwd), lines(lines), max_stop(max_stop), inv(inv) {}

    /// The next span and the x0 of the next span in its row (else `max_stop`); false when both are used up.
    bool Move(Span& span, int& stop);
};

/// Bounds are inclusive; `xMin` must be 0 or more.
void FloodScan(int sx, int sy, int xMin, int yMin, int xMax, int yMax, const std::function<bool(int, int)>& evaluate);

}  // namespace FloodScanner

}  // namespace Zelk::Modules::ToolKit::Scenario
