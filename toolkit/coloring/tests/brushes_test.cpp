/*
 * Exercises the painting brushes, the brush presets with the scene settings that own them, and the
 * presets' looping sounds. A brush is given a shape, a size and a tint; from these it derives a
 * resized shape, a tinted grid and skip maps, partly on worker threads, so several tests wait for
 * the pool to fall idle before they read or measure. The expected results are rebuilt
 * independently, by a fresh brush, a fresh skip map or a plain product of channels, and compared
 * to the bit. The heap tests also depend on the order of calls, since asking for a grid or a
 * texture is what allocates it.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/base/math/random.h"
#include "engine/base/thread_pool.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/heap_in_use.h"
#include "toolkit/coloring/brushes.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/core/module.h"
#include "toolkit/engine/audio/sound.h"
#include "toolkit/engine/module.h"

namespace Zelk::ToolKit::Coloring {
namespace {

using ImageProcessing::Pixmap;
using LegacyDrawing::CanvasPainterBrush;
using LegacyDrawing::PixmapPainter;
using LegacyDrawing::SkipmapCache;
using BrushesTest = EngineTest;
using Engine::HeapInUse;

/// The shape times the tint, channel by channel, clear pixels too.
Pixmap<Color32> Tinted(const Pixmap<Color32>& shape, Color32 tint) {
    Pixmap<Color32> tinted(shape.Size());
    // The product is taken as an int and cut down, not rounded: 200 * 160 / 255 is 125. The brush
    // has to cut its channels the same way, as the grids are compared for equality.
    const auto times = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); };
    for (int i = 0; i < shape.Count(); ++i) {
        const Color32 p = shape.Pixels()[i];
        tinted.Pixels()[i] = Color32(times(p.r, tint.r), times(p.g, tint.g), times(p.b, tint.b), times(p.a, tint.a));
    }
    return tinted;
}

TEST_F(BrushesTest, ATextureBrushKeepsItsAspectAndAColourChangeOnlyRetints) {
    // The brush size goes to the longer side: 64 becomes 20, and 32 becomes 32 * 20 / 64 = 10.
    auto texture = std::make_shared<Texture>(64, 32);
    texture->Fill(Color(1, 1, 1, 1));
    CanvasPainterBrush brush(texture, 20, Color32(255, 255, 255, 255));
    EXPECT_EQ(brush.Width(), 20);
    EXPECT_EQ(brush.Height(), 10);
    EXPECT_EQ(brush.ResizedPixmap()->Size(), Int2D(20, 10));
    EXPECT_EQ(brush.CachedTexture(), texture) << "the brush draws with the texture itself";
    EXPECT_FALSE(brush.CachedTextureMustBeDestroyed());

    // The earlier results are held through the changes below, so that a new object cannot turn up
    // at an old one's address and pass for it.
    const auto resized = brush.ResizedPixmap();
    const auto tinted = brush.CachedPixmap();
    const auto skipmap = brush.CachedSkipmap();
    EXPECT_FALSE(brush.Set(texture, 20, Color32(255, 255, 255, 255))) << "nothing changed";
    EXPECT_TRUE(brush.Set(texture, 20, Color32(128, 255, 0, 128)));
    // The shape is compared by its pixels, not by its pointer: the brush may hand out another grid
    // as long as it reads the same.
    EXPECT_TRUE(std::ranges::equal(brush.ResizedPixmap()->Pixels(), resized->Pixels()));
    EXPECT_EQ(brush.CachedTexture(), texture);
    EXPECT_NE(brush.CachedPixmap(), tinted);
    EXPECT_NE(brush.CachedSkipmap(), skipmap);
    // A white shape gives the tint itself, as 255 * 128 / 255 is 128, so any pixel of the grid
    // shows whether the new tint arrived.
    EXPECT_EQ((*brush.CachedPixmap())(3, 3), Color32(128, 255, 0, 128));

    // Never filled, this texture reads as clear, which no tint can change: 0 * 128 / 255 stays 0.
    // With the same size and tint as before, only the new texture can make Set report a change.
    auto other = std::make_shared<Texture>(64, 32);
    EXPECT_TRUE(brush.Set(other, 20, Color32(128, 255, 0, 128)));
    EXPECT_EQ(brush.CachedTexture(), other);
    EXPECT_EQ((*brush.CachedPixmap())(3, 3).a, 0) << "the shape is read from the new texture";

    EXPECT_TRUE(brush.Set(other, 0, Color32(255, 255, 255, 255)));
    EXPECT_EQ(brush.BrushSize(), 64) << "size 0 takes the texture's larger side";
}

// A brush of a new shape or size makes what it derives on the workers, and hands it out once made: made by a worker,
// or by the brush itself when the workers are kept by other jobs, it is the same to the bit. A brush changed or gone
// while it is made lets it go.
TEST_F(BrushesTest, ABrushMakesItsShapeTintAndMapsOnTheWorkersAndHandsThemOutOnceMade) {
    // White and opaque within about 12 pixels of (20, 15); outside, the alpha runs with the
    // column, from 0 at x = 0 to 252 at x = 36, then wraps to 3. The maps thus meet clear, soft
    // and opaque pixels.
    auto shape = std::make_shared<Pixmap<Color32>>(40, 30, Color32(255, 255, 255, 255));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            if ((x - 20) * (x - 20) + (y - 15) * (y - 15) > 150) (*shape)(x, y) = Color32(255, 255, 255, (x * 7) % 256);
        }
    }
    // A copy by value of what a brush derives, so that two brushes can be compared after either
    // has changed.
    struct Made {
        std::vector<Color32> resized, tinted;
        std::vector<SkipmapCache::Spans> maps;
        std::optional<Color32> oneColour;
        Int2D size;
        float width = 0;
        bool operator==(const Made&) const = default;
    };
    // Reading is not passive: a getter asked before the workers have finished makes the brush do
    // the work itself, so anything about Making() has to be checked before this is called.
    const auto made = [](const CanvasPainterBrush& brush) {
        Made m;
        const auto resized = brush.ResizedPixmap();
        m.resized.assign(resized->Pixels().begin(), resized->Pixels().end());
        const auto tinted = brush.CachedPixmap();
        m.tinted.assign(tinted->Pixels().begin(), tinted->Pixels().end());
        m.maps = brush.CachedSkipmap()->spans;
        m.oneColour = brush.CachedSkipmap()->oneColour;
        m.size =
            brush.CachedTexture() ? Int2D(brush.CachedTexture()->Width(), brush.CachedTexture()->Height()) : Int2D();
        m.width = brush.Width();
        return m;
    };
    // A null texture asks for the built-in round brush; a pixmap gives the brush a shape of its
    // own.
    for (const bool disc : {false, true}) {
        SCOPED_TRACE(disc ? "a disc" : "a grid");
        const auto set = [&](CanvasPainterBrush& brush, float size) {
            return disc ? brush.Set(std::shared_ptr<Texture>(), size, Color32(30, 200, 90, 255))
                        : brush.Set(std::shared_ptr<const Pixmap<Color32>>(shape), size, Color32(30, 200, 90, 255));
        };
        CanvasPainterBrush byWorker;
        set(byWorker, 23);
        // Without this wait the getters might do the work themselves, and the reference would no
        // longer be the workers' result.
        ThreadPool::WaitUntilIdle();
        const Made fromWorker = made(byWorker);
        EXPECT_FALSE(byWorker.Making());
        ASSERT_FALSE(fromWorker.maps.empty());
        // The maps built straight from the tinted grid are the reference: the brush must keep the
        // same spans even though it drops the maps.
        const LegacyDrawing::SkipmapCache full(byWorker.CachedPixmap().get(), 1, 1);
        EXPECT_EQ(fromWorker.maps, full.spans);
        EXPECT_TRUE(std::ranges::all_of(byWorker.CachedSkipmap()->skipmaps, &SkipmapCache::Map::empty))
            << "a brush keeps the runs of its maps, not the maps";

        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        // Each job blocks its worker until the promise is set, so the brush's own job stays queued
        // behind them. A pool with more than eight workers could still take that job, and the
        // check of Making() would then depend on timing.
        for (int i = 0; i < 8; ++i) ThreadPool::Queue([released] { released.wait(); });
        CanvasPainterBrush byItself;
        set(byItself, 23);
        EXPECT_TRUE(byItself.Making()) << "the shape and maps are made on the workers";
        EXPECT_TRUE(made(byItself) == fromWorker) << "made by the brush itself, as the workers are kept";
        EXPECT_FALSE(byItself.Making());

        // Set twice while no worker is free, the brush has a superseded job in the queue when it
        // is read; that job's size, 31, must not win over 17.
        auto gone = std::make_unique<CanvasPainterBrush>();
        set(*gone, 31);
        set(*gone, 17);
        EXPECT_EQ(gone->CachedPixmap()->Width(), 17) << "the last size is the one made";
        set(*gone, 29);
        // The brush dies with its job for size 29 still queued. The job runs only after the
        // release below, so it must not reach back into the brush.
        gone.reset();
        release.set_value();
        // Waiting here makes the abandoned jobs run within the test, and leaves no blocked worker
        // to the next round.
        ThreadPool::WaitUntilIdle();
    }
}

TEST_F(BrushesTest, AfterEachChangeOfColourTheMapsAreThoseOfTheNewGrid) {
    // Two shapes: a soft white disc, whose maps a new tint keeps, and a grid of two greys that a tint without red,
    // green and blue makes one colour, or a tint with a lower alpha makes partly clear, so that its maps change.
    auto greys = std::make_shared<Pixmap<Color32>>(6, 6, Color32(200, 200, 200, 255));
    // Row 2 is the second grey and pixel (0, 0) is clear. A tint of (0, 200, 90) keeps the greys
    // apart, with greens of 156 and 78, while black makes both (0, 0, 0).
    for (int x = 0; x < 6; ++x) (*greys)(x, 2) = Color32(100, 100, 100, 255);
    (*greys)(0, 0) = Color32(0, 0, 0, 0);
    CanvasPainterBrush disc(std::shared_ptr<Texture>(), 7, Color32(255, 0, 0, 255));
    CanvasPainterBrush grid(std::shared_ptr<const Pixmap<Color32>>(greys), 6, Color32(255, 255, 255, 255));
    // Each tint differs from the one before it, and the first from both brushes' starting colours,
    // so each Set has a change to report. The last returns to full white after a half-clear tint,
    // which shows that the maps recover too.
    const Color32 tints[] = {{0, 200, 90, 255}, {0, 0, 0, 255}, {30, 60, 90, 128}, {255, 255, 255, 255}};
    for (CanvasPainterBrush* brush : {&disc, &grid}) {
        for (const Color32 tint : tints) {
            const auto before = brush->CachedSkipmap();
            // The brush's own shape and size are handed back, so that only the colour differs and
            // the path under test is the retint, not a new shape.
            ASSERT_TRUE(brush->Set(brush->BrushPixmap(), brush->BrushSize(), tint));
            EXPECT_NE(brush->CachedSkipmap(), before) << "every change hands the painters new maps";
            const LegacyDrawing::SkipmapCache fresh(brush->CachedPixmap().get(), 1, 1);
            EXPECT_EQ(brush->CachedSkipmap()->spans, fresh.spans) << int(tint.r) << " " << int(tint.a);
            EXPECT_TRUE(std::ranges::all_of(brush->CachedSkipmap()->skipmaps, &SkipmapCache::Map::empty));
        }
    }
}

TEST_F(BrushesTest, ARoundBrushIsAFeatheredDisc) {
    // The grid is rounded up to whole pixels, from 3.2 to 4, while Width() keeps the exact 3.2
    // that was asked for.
    CanvasPainterBrush brush(std::shared_ptr<Texture>(), 3.2f, Color32(200, 100, 50, 255));
    // A round brush is drawn at its final size, so there is no separate original to scale from.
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

// Only the tinted shape is stamped; the shape at its size is read again only by a change of colour, which tints it
// anew from its runs. A disc of one colour is stamped from its alphas: it keeps a quarter of a grid of its size, and
// its tinted grid, laid out when asked for, is the same to the bit.
TEST_F(BrushesTest, ARoundBrushKeepsItsShapeAsRunsAndTintsFromThemAlike) {
    // 512 * 512 pixels of four bytes are exactly 1 when divided by 2^20, so the ratio below is a
    // share of one full grid.
    constexpr double kGrid = 512 * 512 * 4.0 / (1 << 20);
    const Color32 red(230, 20, 40, 255), green(10, 200, 90, 160);
    // Jobs left over from earlier work could allocate or free memory between the two readings of
    // the heap.
    ThreadPool::WaitUntilIdle();
    const double before = HeapInUse();
    CanvasPainterBrush brush(std::shared_ptr<Texture>(), 512, red);
    // Asking for the stamp finishes the making without laying out a grid. ResizedPixmap() and
    // CachedPixmap() would each lay one out, so they come only after the heap has been read.
    ASSERT_TRUE(brush.CachedStamp());
    EXPECT_LT((HeapInUse() - before) / kGrid, 0.4) << "the tinted shape's alphas, and the shape as runs";
    EXPECT_FALSE(brush.CachedStamp()->Grid());
    EXPECT_EQ(brush.CachedStamp()->Colour(), red);
    const std::shared_ptr<const Pixmap<Color32>> shape = brush.ResizedPixmap();
    EXPECT_TRUE(std::ranges::equal(shape->Pixels(), PixmapPainter::CircleBrush(512, 1).Pixels()));
    // Green has an alpha of 160, so tinting the already tinted pixels would give a darker, clearer
    // red on the way back. Only a tint from the untouched shape matches the fresh brush both
    // times.
    for (const Color32 tint : {green, red}) {
        ASSERT_TRUE(brush.Set(std::shared_ptr<Texture>(), 512, tint));
        CanvasPainterBrush fresh(std::shared_ptr<Texture>(), 512, tint);
        EXPECT_TRUE(std::ranges::equal(brush.CachedPixmap()->Pixels(), fresh.CachedPixmap()->Pixels())) << int(tint.g);
        EXPECT_TRUE(std::ranges::equal(brush.CachedPixmap()->Pixels(),
                                       Tinted(PixmapPainter::CircleBrush(512, 1), tint).Pixels()));
        EXPECT_EQ(brush.CachedSkipmap()->spans, fresh.CachedSkipmap()->spans);
    }
    EXPECT_TRUE(std::ranges::equal(brush.ResizedPixmap()->Pixels(), shape->Pixels()));
}

// The painter draws with the tinted shape; only the GPU painter draws with a texture, which a brush that scaled its
// own shape makes when first asked for it, of the shape at its size.
TEST_F(BrushesTest, ABrushMakesTheTextureOfItsShapeOnlyWhenAskedForIt) {
    constexpr double kShape = 512 * 512 * 4.0 / (1 << 20);
    CanvasPainterBrush brush(std::shared_ptr<Texture>(), 512, Color32(200, 100, 50, 255));
    // The tinted shape is asked for first, so that its memory is already counted in the reading
    // before the texture is made.
    ASSERT_TRUE(brush.CachedPixmap());
    EXPECT_FLOAT_EQ(brush.Width(), 512);
    EXPECT_TRUE(brush.CachedTextureMustBeDestroyed());
    const double before = HeapInUse();
    const std::shared_ptr<Texture> texture = brush.CachedTexture();
    ASSERT_TRUE(texture);
    // A full texture of 512 by 512 is 1 in these units, so a rise of less than 0.9 would mean that
    // it had existed before it was asked for.
    EXPECT_GT((HeapInUse() - before) / kShape, 0.9) << "made as it is asked for";
    EXPECT_EQ(brush.CachedTexture(), texture) << "once";
    EXPECT_TRUE(std::ranges::equal(Pixmap<Color32>(*texture).Pixels(), brush.ResizedPixmap()->Pixels()));
    brush.Set(std::shared_ptr<Texture>(), 256, Color32(200, 100, 50, 255));
    EXPECT_FLOAT_EQ(brush.Width(), 256);
    EXPECT_EQ(brush.CachedTexture()->Width(), 256) << "made anew for a new size";
}

TEST_F(BrushesTest, ARandomPresetStepsToAnotherBrushAsTheSeedSays) {
    // The brushes may be null because stepping only moves current_id.
    CanvasBrushPreset::DrawableBrushCollection four({nullptr, nullptr, nullptr, nullptr});
    // Seed and starting brush are both reset for each walk, as either would change the ids that
    // follow.
    const auto walk = [&](std::int64_t seed) {
        Random::Seed(seed);
        four.current_id = 0;
        std::vector<int> ids;
        for (int i = 0; i < 40; ++i) {
            const int before = four.current_id;
            four.Advance(true);
            // Adding 4 keeps the step positive across the wrap: from 3 to 0 it is (0 - 3 + 4) % 4
            // = 1. A step of 3 would be one brush back.
            const int step = (four.current_id - before + 4) % 4;
            EXPECT_TRUE(step == 1 || step == 2) << "never the same brush, nor the one before it";
            ids.push_back(four.current_id);
        }
        return ids;
    };
    const std::vector<int> first = walk(5);
    EXPECT_EQ(walk(5), first) << "the same seed, the same brushes";
    // From 0, steps of 2 alone would visit only 0 and 2, so an odd id proves that steps of 1 occur
    // as well.
    EXPECT_NE(std::ranges::count(first, 1) + std::ranges::count(first, 3), 0);
    four.current_id = 3;
    four.Advance(false);
    EXPECT_EQ(four.current_id, 0);
    // With two brushes a step of 2 would come back to the same one, so even a random advance has
    // to step by 1.
    CanvasBrushPreset::DrawableBrushCollection two({nullptr, nullptr});
    two.Advance(true);
    EXPECT_EQ(two.current_id, 1) << "two brushes take turns";
}

TEST_F(BrushesTest, PresetsGiveEachZoneItsOwnBrushes) {
    const Ref<ContourAnalyzisSettings> settings = SceneObject::Create("S")->AddComponent<ContourAnalyzisSettings>();
    ASSERT_EQ(settings->BrushPresets.size(), 1u) << "a scene without presets gets one";
    EXPECT_EQ(settings->BrushPresets[0]->textures.size(), 1u) << "with one round brush";
    settings->BrushPresets.push_back(std::make_shared<CanvasBrushPreset>());
    settings->BrushPresets.push_back(std::make_shared<CanvasBrushPreset>());
    // An id out of range is clamped when the preset is asked for, and written back: of three
    // presets, 7 becomes 2 and -4 becomes 0.
    settings->MarkerBrushPresetID = 7;
    EXPECT_EQ(&settings->MarkerBrushPreset(), settings->BrushPresets[2].get());
    EXPECT_EQ(settings->MarkerBrushPresetID, 2);
    settings->EraserBrushPresetID = -4;
    EXPECT_EQ(&settings->ActiveBrushPreset(true), &settings->EraserBrushPreset());
    EXPECT_EQ(settings->EraserBrushPresetID, 0);

    CanvasBrushPreset& preset = *settings->BrushPresets[0];
    preset.textures = {nullptr, nullptr, nullptr};
    // The zone serves purely as the key of the collection, so any distinct address will do; the
    // calls below must not read through it.
    const auto* zone = reinterpret_cast<const ContourDrawable*>(&preset);
    auto& collection = preset.GetBrushCollection(zone);
    EXPECT_EQ(&preset.GetBrushCollection(zone), &collection);
    ASSERT_EQ(collection.brushes.size(), 3u);
    // The id wraps round instead of being clamped: 7 % 3 is 1, where a clamp would give the last
    // brush, 2.
    collection.current_id = 7;
    EXPECT_EQ(collection.current_brush(), collection.brushes[1].get());
    // Update reaches brushes other than the current one: the current brush is 1, and the size is
    // checked on brush 2.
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

TEST_F(BrushesTest, TheScenesPresetsAreCompletedAsTheSettingsAreCreated) {
    const Ref<SceneObject> object = SceneObject::Create("S");
    // Inactive while the component is added, the object puts off the component's start-up, which
    // leaves time to set the presets as a loaded scene would have them.
    object->SetActive(false);
    const Ref<ContourAnalyzisSettings> settings = object->AddComponent<ContourAnalyzisSettings>();
    auto bare = std::make_shared<CanvasBrushPreset>();
    bare->interval = 0.25f;
    settings->BrushPresets = {nullptr, bare};
    EXPECT_FALSE(ContourAnalyzisSettings::Instance()) << "an inactive object is not looked at";

    // Activation runs the completion: null entries are replaced, while presets that exist are
    // filled in place and keep their identity.
    object->SetActive(true);
    EXPECT_EQ(ContourAnalyzisSettings::Instance(), settings);
    ASSERT_EQ(settings->BrushPresets.size(), 2u);
    ASSERT_TRUE(settings->BrushPresets[0]) << "an empty entry becomes a default preset";
    EXPECT_EQ(settings->BrushPresets[0]->scale, 1);
    EXPECT_TRUE(settings->BrushPresets[0]->random);
    EXPECT_EQ(settings->BrushPresets[1], bare);
    EXPECT_EQ(bare->textures.size(), 1u) << "a preset without textures gets one round brush";
    EXPECT_TRUE(bare->DBCs);
}

TEST_F(BrushesTest, APresetsLoopingSoundsFollowHowFarTheBrushWentInAFrame) {
    ToolKit::Core::RegisterTypes();
    ToolKit::Extensions::RegisterTypes();
    SceneObject::Create("ears")->AddComponent<AudioListener>();
    SceneObject::Create("S")->AddComponent<ContourAnalyzisSettings>();
    CanvasBrushPreset preset;
    preset.paintSound = AudioClip::Silence("scratch", 2);
    preset.eraseSound = AudioClip::Silence("rub", 2);
    const auto volumes = [&] {
        return std::pair(preset.paintSoundState.sound->Volume(), preset.eraseSoundState.sound->Volume());
    };

    // A first call with no movement creates both sounds, the eraser's too, although only the
    // pencil is named.
    preset.UpdateSound(false, 0);
    ASSERT_TRUE(preset.paintSoundState.sound && preset.eraseSoundState.sound);
    EXPECT_TRUE(preset.paintSoundState.sound->IsPlaying());
    EXPECT_TRUE(preset.paintSoundState.sound->Loop());
    EXPECT_EQ(volumes(), std::pair(0.f, 0.f)) << "both start silent";

    struct Frame {
        bool eraser;
        std::vector<float> speeds;
        float paint, erase;
        const char* what;
    };
    // The rows build on each other: each starts from the volumes that the one before left, so
    // their order matters. In the first, 0.5 / 1.25 gives 0.4, and the shorter 0.25 does not pull
    // it down to 0.2. After the cap of 1, the pencil's sound falls to 0.8 and then to 0.4 as the
    // eraser works.
    const Frame frames[] = {
        {false, {0.5f, 0.25f}, 0.4f, 0, "0.5 pixels give 0.5 / 1.25; the frame's longest stroke counts"},
        {false, {0}, 0.2f, 0, "a frame without painting halves it"},
        {false, {5}, 1, 0, "a long stroke is capped"},
        {true, {0.5f}, 0.8f, 0.4f, "the eraser's sound rises while the pencil's dies down"},
        {true, {0.5f}, 0.4f, 0.48f, "an even stroke holds the eraser's sound up"},
    };
    for (const Frame& frame : frames) {
        // Steps to the next frame first: the speeds of one row must fall in the same frame, where
        // the longest counts, and those of different rows in different ones.
        Step();
        for (float speed : frame.speeds) preset.UpdateSound(frame.eraser, speed);
        EXPECT_FLOAT_EQ(volumes().first, frame.paint) << frame.what;
        EXPECT_FLOAT_EQ(volumes().second, frame.erase) << frame.what;
    }

    // Two presets with the same clip share one playing sound, so that changing presets does not
    // layer a second loop over the first.
    CanvasBrushPreset other;
    other.paintSound = preset.paintSound;
    other.UpdateSound(false, 0);
    EXPECT_EQ(other.paintSoundState.sound, preset.paintSoundState.sound) << "a clip that plays already is taken up";
}

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
