#include <gmock/gmock.h>

#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/engine_test.h"
#include "toolkit/coloring/brushes.h"
#include "toolkit/coloring/settings.h"

namespace Zelk::ToolKit::Coloring {
namespace {

using LegacyDrawing::CanvasPainterBrush;
using BrushesTest = EngineTest;

TEST_F(BrushesTest, ATextureBrushKeepsItsAspectAndAColourChangeOnlyRetints) {
    auto texture = std::make_shared<Texture>(64, 32);
    texture->Fill(Color(1, 1, 1, 1));
    CanvasPainterBrush brush(texture, 20, Color32(255, 255, 255, 255));
    EXPECT_EQ(brush.Width(), 20);
    EXPECT_EQ(brush.Height(), 10);
    EXPECT_EQ(brush.ResizedPixmap()->Size(), Int2D(20, 10));
    EXPECT_EQ(brush.CachedTexture(), texture) << "the brush draws with the texture itself";
    EXPECT_FALSE(brush.CachedTextureMustBeDestroyed());

    const auto resized = brush.ResizedPixmap();
    const auto tinted = brush.CachedPixmap();
    const auto skipmap = brush.CachedSkipmap();
    EXPECT_FALSE(brush.Set(texture, 20, Color32(255, 255, 255, 255))) << "nothing changed";
    EXPECT_TRUE(brush.Set(texture, 20, Color32(128, 255, 0, 128)));
    EXPECT_EQ(brush.ResizedPixmap(), resized);
    EXPECT_EQ(brush.CachedTexture(), texture);
    EXPECT_NE(brush.CachedPixmap(), tinted);
    EXPECT_NE(brush.CachedSkipmap(), skipmap);
    EXPECT_EQ((*brush.CachedPixmap())(3, 3), Color32(128, 255, 0, 128));

    auto other = std::make_shared<Texture>(64, 32);
    EXPECT_TRUE(brush.Set(other, 20, Color32(128, 255, 0, 128)));
    EXPECT_EQ(brush.CachedTexture(), other);
    EXPECT_EQ((*brush.CachedPixmap())(3, 3).a, 0) << "the shape is read from the new texture";

    EXPECT_TRUE(brush.Set(other, 0, Color32(255, 255, 255, 255)));
    EXPECT_EQ(brush.BrushSize(), 64) << "size 0 takes the texture's larger side";
}

TEST_F(BrushesTest, ARoundBrushIsAFeatheredDisc) {
    CanvasPainterBrush brush(std::shared_ptr<Texture>(), 3.2f, Color32(200, 100, 50, 255));
    EXPECT_EQ(brush.OriginalSizePixmap(), brush.ResizedPixmap());
    EXPECT_EQ(brush.ResizedPixmap()->Size(), Int2D(4, 4));
    EXPECT_FLOAT_EQ(brush.Width(), 3.2f);
    EXPECT_TRUE(brush.CachedTextureMustBeDestroyed());
    EXPECT_EQ((*brush.CachedPixmap())(1, 1).r, 200 * (*brush.ResizedPixmap())(1, 1).r / 255);
    brush.Clear();
    EXPECT_EQ(brush.BrushSize(), 0);
    EXPECT_EQ(brush.Width(), 0);
    EXPECT_FALSE(brush.CachedPixmap());
}

TEST_F(BrushesTest, PresetsGiveEachZoneItsOwnBrushes) {
    const Ref<ContourAnalyzisSettings> settings = SceneObject::Create("S")->AddComponent<ContourAnalyzisSettings>();
    ASSERT_EQ(settings->BrushPresets.size(), 1u) << "a scene without presets gets one";
    EXPECT_EQ(settings->BrushPresets[0]->textures.size(), 1u) << "with one round brush";
    settings->BrushPresets.push_back(std::make_shared<CanvasBrushPreset>());
    settings->BrushPresets.push_back(std::make_shared<CanvasBrushPreset>());
    settings->MarkerBrushPresetID = 7;
    EXPECT_EQ(&settings->MarkerBrushPreset(), settings->BrushPresets[2].get());
    EXPECT_EQ(settings->MarkerBrushPresetID, 2);
    settings->EraserBrushPresetID = -4;
    EXPECT_EQ(&settings->ActiveBrushPreset(true), &settings->EraserBrushPreset());
    EXPECT_EQ(settings->EraserBrushPresetID, 0);

    CanvasBrushPreset& preset = *settings->BrushPresets[0];
    preset.textures = {nullptr, nullptr, nullptr};
    const auto* zone = reinterpret_cast<const ContourDrawable*>(&preset);
    auto& collection = preset.GetBrushCollection(zone);
    EXPECT_EQ(&preset.GetBrushCollection(zone), &collection);
    ASSERT_EQ(collection.brushes.size(), 3u);
    collection.current_id = 7;
    EXPECT_EQ(collection.current_brush(), collection.brushes[1].get());
    collection.Update(6, Color32(0, 0, 255, 255));
    EXPECT_EQ(collection.brushes[2]->BrushSize(), 6);
    settings->ClearBrushCollections(zone);
    EXPECT_FALSE(preset.DBCs->contains(zone));

    EXPECT_EQ(settings->TileSize, 128);
    EXPECT_EQ(settings->SufficientCompleteness, 0.95f);
    EXPECT_EQ(settings->MaxUndoSteps, -1);
    EXPECT_FLOAT_EQ(settings->PenPressureRadius.Evaluate(1.5f), 1.5f);
    EXPECT_FLOAT_EQ(settings->PenAngleRadius.Evaluate(0), 1.5f);
}

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
