/*
 * Cuts rectangles by turning a size measured from the far edge into one from the near edge, after
 * which both cases share the same arithmetic. `W`, `H` and `WH` fill separate parts, while the
 * others that cut take a strip off `src` in place, so that calls can follow one another.
 */
#include "toolkit/engine/gui/split_rect.h"

namespace Zelk::ToolKit::SplitRect {

void W(Rect src, Rect& r0, Rect& r1, float w, bool wEnd) {
    if (wEnd) w = src.width - w;
    r0 = {src.x, src.y, w, src.height};
    r1 = {src.x + w, src.y, src.width - w, src.height};
}

void H(Rect src, Rect& r0, Rect& r1, float h, bool hEnd) {
    if (hEnd) h = src.height - h;
    r0 = {src.x, src.y, src.width, h};
    r1 = {src.x, src.y + h, src.width, src.height - h};
}

void WH(Rect src, Rect& r00, Rect& r10, Rect& r01, Rect& r11, float w, float h, bool wEnd, bool hEnd) {
    if (wEnd) w = src.width - w;
    if (hEnd) h = src.height - h;
    // The first digit is the column and the second the row, so `r10` is top right.
    r00 = {src.x, src.y, w, h};
    r10 = {src.x + w, src.y, src.width - w, h};
    r01 = {src.x, src.y + h, w, src.height - h};
    r11 = {src.x + w, src.y + h, src.width - w, src.height - h};
}

Rect W0(Rect& src, float w, bool wEnd) {
    if (wEnd) w = src.width - w;
    const Rect strip{src.x, src.y, w, src.height};
    src.x += w;
    src.width -= w;
    return strip;
}

Rect W1(Rect& src, float w, bool wEnd) {
    // With `wEnd`, `w` is what `src` keeps: 30 of 100 leaves a strip of 70.
    if (wEnd) w = src.width - w;
    src.width -= w;
    return {src.x + src.width, src.y, w, src.height};
}

Rect H0(Rect& src, float h, bool hEnd) {
    if (hEnd) h = src.height - h;
    const Rect strip{src.x, src.y, src.width, h};
    src.y += h;
    src.height -= h;
    return strip;
}

Rect H1(Rect& src, float h, bool hEnd) {
    if (hEnd) h = src.height - h;
    // Shrunk first, so that the new lower edge of `src` is the strip's top.
    src.height -= h;
    return {src.x, src.y + src.height, src.width, h};
}

Rect Grow(Rect src, float x0, float y0, float x1, float y1) {
    return {src.x - x0, src.y - y0, src.width + x0 + x1, src.height + y0 + y1};
}

}  // namespace Zelk::ToolKit::SplitRect
