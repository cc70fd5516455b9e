#pragma once

#include "engine/base/math/geometry.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// Cuts a rectangle of the immediate GUI (y down) into parts, and grows or shrinks it. With `wEnd` or `hEnd` the cut
/// is measured from the far edge. Sizes are not checked: a cut wider than the rectangle leaves the other part negative.
namespace SplitRect {

void W(Rect src, Rect& r0, Rect& r1, float w, bool wEnd = false);
void H(Rect src, Rect& r0, Rect& r1, float h, bool hEnd = false);
void WH(Rect src, Rect& r00, Rect& r10, Rect& r01, Rect& r11, float w, float h, bool wEnd = false, bool hEnd = false);
/// The left strip; `src` keeps the rest.
Rect W0(Rect& src, float w, bool wEnd = false);
/// The right strip; `src` keeps the rest.
Rect W1(Rect& src, float w, bool wEnd = false);
/// The top strip; `src` keeps the rest.
Rect H0(Rect& src, float h, bool hEnd = false);
/// The bottom strip; `src` keeps the rest.
Rect H1(Rect& src, float h, bool hEnd = false);

/// Each edge moves out by its own amount.
Rect Grow(Rect src, float x0, float y0, float x1, float y1);
inline Rect Grow(Rect src, float x, float y) { return Grow(src, x, y, x, y); }
inline Rect Grow(Rect src, float v) { return Grow(src, v, v, v, v); }
inline Rect Shrink(Rect src, float x0, float y0, float x1, float y1) { return Grow(src, -x0, -y0, -x1, -y1); }
inline Rect Shrink(Rect src, float x, float y) { return Shrink(src, x, y, x, y); }
inline Rect Shrink(Rect src, float v) { return Shrink(src, v, v, v, v); }

}  // namespace SplitRect
}  // namespace Zelk::ToolKit
