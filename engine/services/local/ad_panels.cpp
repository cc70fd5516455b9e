#include "engine/services/local/ad_panels.h"

#include <algorithm>
#include <array>

#include "engine/render/draw.h"
#include "engine/render/rendering.h"

namespace Engine::Services {
namespace {

const Color kPanelColor(0.86f, 0.88f, 0.91f);
const Color kInkColor(0.3f, 0.33f, 0.4f);
constexpr float kButtonShare = 0.12f;  // of the panel's height

/// Line ends in a square from -1 to 1.
constexpr std::array<Vector2, 4> kCross = {{{-1, -1}, {1, 1}, {-1, 1}, {1, -1}}};
constexpr std::array<Vector2, 18> kLettersAd = {{{-2.2f, -1},
                                                 {-1.3f, 1},
                                                 {-1.3f, 1},
                                                 {-0.4f, -1},
                                                 {-1.9f, -0.3f},
                                                 {-0.7f, -0.3f},
                                                 {0.4f, -1},
                                                 {0.4f, 1},
                                                 {0.4f, 1},
                                                 {1.3f, 1},
                                                 {1.3f, 1},
                                                 {2, 0.4f},
                                                 {2, 0.4f},
                                                 {2, -0.4f},
                                                 {2, -0.4f},
                                                 {1.3f, -1},
                                                 {1.3f, -1},
                                                 {0.4f, -1}}};

// Each pair of ends is one stroke, in units of `scale` around `centre`. A stroke from (0.4, -1) to
// (0.4, 1) has along = (0, 0.14) and across = (-0.14, 0), which gives a quad 0.28 wide that
// reaches from -1.07 to 1.07. The small overhang closes the gaps where two strokes meet.
void DrawStrokes(std::span<const Vector2> ends, Vector2 centre, float scale, Color color) {
    constexpr float kHalfWidth = 0.14f;
    static constexpr std::array kQuad = {0, 1, 2, 2, 1, 3};
    for (std::size_t index = 0; index + 1 < ends.size(); index += 2) {
        const Vector2 along = (ends[index + 1] - ends[index]).Normalized() * kHalfWidth;
        const Vector2 across(-along.y, along.x);
        const Vector2 from = ends[index] - along * 0.5f;
        const Vector2 to = ends[index + 1] + along * 0.5f;
        const auto place = [&](Vector2 point) {
            return Vector3(centre.x + point.x * scale, centre.y + point.y * scale, 0);
        };
        const std::array corners = {place(from - across), place(from + across), place(to - across), place(to + across)};
        Draw::Triangles({corners, kQuad}, Matrix4x4(), *Material::DefaultForSprites(), {.tint = color});
    }
}

void DrawPanels() {
    if (!Draw::IsActive()) return;
    for (const AdPanel& panel : ShownAdPanels()) {
        Draw::Quad(panel.area, kPanelColor);
        // The letters reach one scale above and below the centre: half the height of a banner, but
        // a fifth of a full-screen panel, where they would otherwise grow too wide.
        DrawStrokes(kLettersAd, panel.area.Center(), panel.area.height * (panel.closable ? 0.1f : 0.25f), kInkColor);
        if (!panel.closable) continue;
        Draw::Quad(panel.Button(), kInkColor);
        DrawStrokes(kCross, panel.Button().Center(), panel.Button().height / 4, Color::White());
    }
}

}  // namespace

// The part that reacts to a tap. In a panel of 600 by 1000 at the origin the side is 120 and the
// button starts at (450, 850), which leaves a quarter of a side, 30 pixels, to the top and right
// edges, as y grows upwards.
Rect AdPanel::Button() const {
    if (!closable) return area;
    const float side = area.height * kButtonShare;
    return {area.x + area.width - 1.25f * side, area.y + area.height - 1.25f * side, side, side};
}

void StartShowingAdPanels() {
    static bool started = false;
    // Each showing of an ad calls this, and a second handler would draw all panels twice.
    if (std::exchange(started, true)) return;
    Rendering::Overlay().Add(Owner::RunLong(), &DrawPanels);
}

}  // namespace Engine::Services
