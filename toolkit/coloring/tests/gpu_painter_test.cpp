/*
 * Paints dabs through the GPU canvas painter, lets a frame render and reads single pixels back
 * from the tile. A stroke is Begin, Paint and End, and the picture only reaches the texture with
 * the following Shoot, so pixels are read after it. The last test stands apart and compares
 * texture infos.
 */
#include <gmock/gmock.h>

#include "engine/render/tests/support/pixel_test.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "toolkit/coloring/canvas_painter.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/texture_painter.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace {

/// The GPU painter on the real renderer: dabs drawn off screen and read back into the tiles.
struct GpuPainterTest : Engine::PixelTest {
    CanvasPainter_GPU painter;
    // The painter keeps a plain pointer to this brush, so the brush has to live until the painter
    // is disposed of; the destructor body does that before either member goes.
    CanvasPainterBrush brush{std::shared_ptr<Texture>(), 8, Color32(255, 0, 0, 255)};

    GpuPainterTest() {
        Coloring::RegisterTypes();
        painter.Parent = SceneObject::Create("Canvas")->transform;
        // Away from the origin on purpose of the checks below: Paint(10, 12) still lands on pixel
        // (10, 12) of tile (0, 0), so the parent's place does not shift the picture.
        painter.Parent->SetPosition({300, 200, 50});
        painter.TileSize = 32;
        painter.BackgroundColor = Color32(255, 255, 255, 255);
        painter.Brush = &brush;
    }
    ~GpuPainterTest() override { painter.Dispose(); }

    Color32 At(Int2D tile, int x, int y) {
        return painter.Tiles->at(tile)->texture_front_2d->GetPixels({x, y, 1, 1})[0];
    }
};

TEST_F(GpuPainterTest, DabsArePaintedAndErasedOnTheTileTexture) {
    painter.Begin();
    painter.Paint(10, 12);
    EXPECT_EQ(painter.End(), 1);
    const CanvasPainter::TextureTile& tile = *painter.Tiles->at(Int2D(0, 0));
    ASSERT_TRUE(tile.tex_painter && tile.tex_painter->painter);
    EXPECT_TRUE(tile.tex_painter->painter->cam->Enabled()) << "the tile renders once";
    // Half the 32 pixel tile: an orthographic size is half the height seen, so one unit covers one
    // pixel.
    EXPECT_EQ(tile.tex_painter->painter->cam->orthographicSize, 16);
    Shoot();
    EXPECT_FALSE(tile.tex_painter->painter->cam->Enabled());
    EXPECT_TRUE(IsColor(At({0, 0}, 10, 12), Color32(255, 0, 0, 255), 40));
    // The opaque white BackgroundColor does not fill the tile: where no dab fell the alpha is 0.
    EXPECT_EQ(At({0, 0}, 25, 25).a, 0) << "the first render starts from the clear background";

    painter.Begin();
    painter.Paint(24, 24);
    painter.End();
    Shoot();
    EXPECT_TRUE(IsColor(At({0, 0}, 24, 24), Color32(255, 0, 0, 255), 40));
    EXPECT_TRUE(IsColor(At({0, 0}, 10, 12), Color32(255, 0, 0, 255), 40)) << "later renders keep the picture";

    painter.EraserMode = true;
    painter.Begin();
    painter.Paint(10, 12);
    painter.End();
    Shoot();
    EXPECT_LT(At({0, 0}, 10, 12).a, 40) << "the eraser takes the alpha away";
    EXPECT_TRUE(IsColor(At({0, 0}, 24, 24), Color32(255, 0, 0, 255), 40));
}

TEST(TextureAssetInfoTest, InfosCompareByIdentityAndSize) {
    const TextureAssetInfo a;
    const TextureAssetInfo b;
    EXPECT_TRUE(a == b) << "two infos of nothing";
    EXPECT_FALSE(a.Equals(nullptr));
    TextureAssetInfo c;
    // A difference of 0.0001 in one side already makes two infos unequal, so sizes are not
    // compared with a tolerance that coarse.
    c._size = Vector2(0, 1e-4f);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
}

}  // namespace
}  // namespace Zelk::ToolKit::LegacyDrawing
