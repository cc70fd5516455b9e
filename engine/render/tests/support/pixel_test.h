#pragma once

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"

namespace Engine {

/// Whether no channel differs by more than `tolerance` of 255: `EXPECT_TRUE(IsColor(PixelAt(0, 0), Color::Red()))`.
testing::AssertionResult IsColor(Color32 actual, Color32 expected, int tolerance = 2);

/// A test that draws with the real GL context. The main camera stands at z = -100, sees z within ±1000 and clears to
/// black. A world unit is one pixel, and the origin is the middle of the screen.
class PixelTest : public EngineTest {
protected:
    explicit PixelTest(int width = 200, int height = 100);

    /// Runs a frame and takes the picture that the functions below read.
    const Texture& Shoot();
    /// The pixel whose lowest corner lies so far from the middle of the screen.
    Color32 PixelAt(int x, int y) const;
    int CountPixels(Color32 color, int tolerance = 2) const;
    /// Round the pixels that are not black, measured like `PixelAt`. Without area if all are.
    RectInt DrawnArea() const;

    /// A rectangle of "SVG/Color", on an object at that z.
    static Ref<MeshRenderer> AddQuad(Rect area, Color color, float z = 0);

    Ref<Camera> camera;

private:
    std::shared_ptr<Texture> shot_;
};

}  // namespace Engine
