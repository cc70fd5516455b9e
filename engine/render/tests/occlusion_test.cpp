// What later opaque shapes hide of a multisampled picture is left out, and the picture stays the same to the bit.

#include <cmath>
#include <functional>
#include <vector>

#include "engine/base/immortal.h"
#include "engine/render/draw_internal.h"
#include "engine/render/gpu/device.h"
#include "engine/render/rendering.h"
#include "engine/render/tests/support/pixel_test.h"

namespace Engine {
namespace {

using Hiding = PixelTest;

constexpr Color kRed = Color::Red();
constexpr Color kGreen = Color::Green();
constexpr Color kBlue = Color::Blue();
constexpr int kWidth = 128;
constexpr int kHeight = 96;

/// A target of that many pixels, a world unit each, from the origin.
std::shared_ptr<RenderTexture> Target(Vector2Int size) {
    auto target = std::make_shared<RenderTexture>(size.x, size.y);
    target->multisampled = true;
    return target;
}

/// Opaque triangles of one colour.
void Shape(const std::vector<Vector3>& positions, const std::vector<int>& indices, Color color) {
    static Immortal<Material> plain;
    Draw::Triangles({.positions = positions, .indices = indices, .opaqueArea = 8000}, {}, *plain, {.tint = color});
}

struct Drawn {
    std::vector<Color32> pixels;
    std::int64_t hidden = 0;
    std::int64_t drawCalls = 0;
};

/// Clears a multisampled target, runs the steps, and reads what they drew; with `readBetween`, also reads it after
/// the first step, so that nothing drawn later can hide anything of that step. The target held another picture before
/// the clear, which shows wherever a sample is left as it was: a clear that the first step hides is not made.
Drawn Draw(const std::vector<std::function<void()>>& steps, bool readBetween, Vector2Int size = {kWidth, kHeight}) {
    const auto target = Target(size);
    Gpu::Counters before;
    {
        const Draw::Scope scope(target);
        const Rect whole(0, 0, static_cast<float>(size.x), static_cast<float>(size.y));
        Draw::SetView(whole);
        Draw::Clear(Color::Black());
        Draw::Quad(whole, Color::Magenta());
        target->ReadBack();
        before = Gpu::Totals();
        Draw::Clear(Color::Black());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            steps[i]();
            if (readBetween && i == 0) target->ReadBack();
        }
    }
    Drawn drawn{target->ReadBack()->Pixels()};
    drawn.hidden = Gpu::Totals().hiddenPixels - before.hiddenPixels;
    drawn.drawCalls = Gpu::Totals().drawCalls - before.drawCalls;
    return drawn;
}

const Material& PaintOnce() {
    static Immortal<Material> material(Shader::Find("Calligraphy/Color_Depth"));
    return *material;
}

/// Each case draws a red backdrop and then something over it. Those that hide whole rows or columns of the backdrop
/// leave them out; none changes a pixel of the picture.
TEST_F(Hiding, LaterOpaqueShapesLeaveOutTheRowsAndColumnsThatTheyHideAndNothingElse) {
    const auto backdrop = [] { Draw::Quad({0, 0, kWidth, kHeight}, kRed); };
    // Tiny, translucent and far from the rest, so that what follows is a batch of its own.
    const auto apart = [] { Draw::Quad({120, 90, 1, 1}, kGreen.WithAlpha(0.5f)); };
    const auto apartBelow = [] { Draw::Quad({2, 2, 1, 1}, kGreen.WithAlpha(0.5f)); };
    // Its top edge halves a row of pixels, whose samples below it must still be the backdrop's.
    const Rect lower(-10, -10, kWidth + 20, 60.5f);
    struct Case {
        std::string what;
        std::vector<std::function<void()>> over;
        bool hides;
    };
    const std::vector<Case> cases{
        {"an opaque rectangle across the lower rows, in a batch of its own",
         {apart, [&] { Draw::Quad(lower, kGreen); }},
         true},
        {"the same, in the same batch as the backdrop", {[&] { Draw::Quad(lower, kGreen); }}, true},
        {"an opaque rectangle across the left columns",
         {apart, [] { Draw::Quad({-5, -5, 60.25f, 110}, kGreen); }},
         true},
        // The software renderer draws the samples in the upper or right half of the row or column just below or left
        // of a scissor too, so a cover that takes in a row too many shows only where it lies above or right of the
        // rest.
        {"an opaque rectangle across the upper rows, whose lower edge halves a row",
         {apartBelow, [] { Draw::Quad({-10, 52.5f, kWidth + 20, 60}, kGreen); }},
         true},
        {"an opaque rectangle across the right columns, whose left edge halves a column",
         {apartBelow, [] { Draw::Quad({70.5f, -10, 80, kHeight + 20}, kGreen); }},
         true},
        {"a hill: a flat bottom and a top that is not straight",
         {apart,
          [] {
              Shape({{-5, -5, 0}, {140, -5, 0}, {140, 40, 0}, {60, 53.5f, 0}, {-5, 36, 0}}, {0, 1, 2, 0, 2, 3, 0, 3, 4},
                    kGreen);
          }},
         true},
        {"a hill whose slanted ends lie beyond the target",
         {apart,
          [] {
              Shape({{-40, -5, 0}, {170, -5, 0}, {150, 40, 0}, {60, 53.5f, 0}, {-20, 36, 0}},
                    {0, 1, 2, 0, 2, 3, 0, 3, 4}, kGreen);
          }},
         true},
        {"two shapes laid over each other, which hide the rows that either hides",
         {apart,
          [] {
              Shape({{-5, -5, 0},
                     {140, -5, 0},
                     {140, 60, 0},
                     {-5, 60, 0},
                     {-5, -5, 0},
                     {140, -5, 0},
                     {140, 20, 0},
                     {-5, 28, 0}},
                    {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, kGreen);
          }},
         true},
        {"a translucent rectangle", {apart, [&] { Draw::Quad(lower, kGreen.WithAlpha(0.5f)); }}, false},
        {"a rectangle drawn only where the stencil lets it",
         {apart, [&] { Draw::Quad(lower, PaintOnce(), {.tint = kGreen}); }},
         false},
        {"a rectangle narrower than the backdrop", {apart, [] { Draw::Quad({20, -10, 80, 80}, kGreen); }}, false},
        {"two triangles with a sliver between them",
         {apart,
          [] {
              Shape({{-5, -5, 0}, {140, -5, 0}, {140, 60, 0}, {139.5f, 60, 0}, {-5, 60, 0}}, {0, 1, 2, 0, 3, 4},
                    kGreen);
          }},
         false},
        {"a triangle drawn twice over half of the rows",
         {apart, [] { Shape({{-5, -5, 0}, {140, -5, 0}, {-5, 60, 0}}, {0, 1, 2, 0, 1, 2}, kGreen); }},
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        std::vector<std::function<void()>> steps{backdrop};
        steps.insert(steps.end(), each.over.begin(), each.over.end());
        const Drawn all = Draw(steps, true);
        const Drawn spared = Draw(steps, false);
        EXPECT_EQ(all.hidden, 0);
        EXPECT_EQ(spared.hidden > 0, each.hides) << spared.hidden;
        EXPECT_EQ(spared.pixels, all.pixels);
        // Something of the backdrop shows beside or through what is over it, and nothing of the picture before.
        EXPECT_GT(std::ranges::count(spared.pixels, Color32(kRed)), 0);
        EXPECT_EQ(std::ranges::count_if(all.pixels, [](Color32 pixel) { return pixel.r > 0 && pixel.b > 0; }), 0);
    }
}

/// A cover that lies within what an opaque draw before it reaches, rather than across it, is drawn around: in the rows
/// above and below it and beside it in its own, where it hides a quarter of that draw's reach or more and each part
/// spares more than setting up the draw's triangles again costs. A draw that blends is not, since the parts of it would
/// blend twice where they meet.
TEST_F(Hiding, WhatLiesBeforeACoverWithinItIsDrawnAroundItUnlessItBlends) {
    constexpr Vector2Int kSize{256, 192};
    const auto apart = [] { Draw::Quad({250, 186, 1, 1}, kGreen.WithAlpha(0.5f)); };
    // The backdrop in square cells of that size, two triangles each.
    const auto cells = [](float size, Color color) {
        std::vector<Vector3> positions;
        std::vector<int> indices;
        for (float y = 0; y < 192; y += size) {
            for (float x = 0; x < 256; x += size) {
                const auto first = static_cast<int>(positions.size());
                positions.insert(positions.end(),
                                 {{x, y, 0}, {x, y + size, 0}, {x + size, y + size, 0}, {x + size, y, 0}});
                indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            }
        }
        Shape(positions, indices, color);
    };
    const Rect middle(40.5f, 40.25f, 170, 110.75f);
    struct Case {
        std::string what;
        Rect cover;
        bool ownBatch;
        /// The pixels that it hides, whole.
        int hides;
        float cell = 256;
        Color backdrop = kRed;
    };
    const std::vector<Case> cases{
        {"in the middle, its edges within pixels", middle, true, 169 * 109},
        {"the same, in the same batch as what it hides", middle, false, 169 * 109},
        {"across the middle rows", {-10, 60.5f, 276, 70.25f}, true, 256 * 69},
        {"in a corner", {-10, -10, 160.5f, 110.75f}, true, 150 * 100},
        {"hiding less than a quarter", {100, 60, 90, 60}, true, 0},
        {"in the middle of a draw of many triangles", middle, true, 0, 8},
        {"over a translucent backdrop", middle, true, 0, 256, kRed.WithAlpha(0.5f)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        std::vector<std::function<void()>> steps{[&] { cells(each.cell, each.backdrop); }};
        if (each.ownBatch) steps.emplace_back(apart);
        steps.emplace_back([&] { Draw::Quad(each.cover, kGreen); });
        const Drawn all = Draw(steps, true, kSize);
        const Drawn spared = Draw(steps, false, kSize);
        EXPECT_EQ(spared.pixels, all.pixels);
        EXPECT_EQ(all.hidden, 0);
        EXPECT_EQ(spared.hidden, each.hides);
    }
}

/// A mesh's own shapes hide what the mesh draws before them: its draw is split where the shape begins.
TEST_F(Hiding, AShapeHidesTheRowsOfWhatItsOwnMeshDrewBelowIt) {
    static Immortal<Material> coloured(Shader::Find("SVG/Complex/Default"));
    const std::vector<Vector3> positions{{0, 0, 0},   {0, 96, 0},     {128, 96, 0},    {128, 0, 0},
                                         {-5, -5, 0}, {-5, 50.5f, 0}, {140, 50.5f, 0}, {140, -5, 0}};
    std::vector<Color32> colors(4, Color32(kRed));
    colors.resize(8, Color32(kGreen));
    const std::vector<int> indices{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    const auto draw = [&](std::span<const int> part) {
        Draw::Triangles({.positions = positions, .indices = part, .colors = colors, .opaqueArea = 12288}, {},
                        *coloured);
    };
    const Drawn apart =
        Draw({[&] { draw(std::span(indices).first(6)); }, [&] { draw(std::span(indices).last(6)); }}, true);
    const Drawn whole = Draw({[&] { draw(indices); }}, false);
    EXPECT_EQ(whole.pixels, apart.pixels);
    EXPECT_GT(whole.hidden, 0);
    EXPECT_EQ(whole.drawCalls, 2);
    EXPECT_EQ(apart.hidden, 0);
}

/// A mesh of many triangles that covered nothing where it was last looked at, as a letter that walks, is not looked at
/// for covers the next time that it comes, wherever it lies, but again within eight times: the picture is the same
/// throughout.
TEST_F(Hiding, ManyTrianglesThatCoveredNothingAreLookedAtAgainWithinEightTimes) {
    // A band of 8 x 2 quads, 32 triangles, 150 x 40 about (64, 30), turned by `angle`.
    const auto band = [](float angle) {
        std::vector<Vector3> positions;
        for (int j = 0; j <= 2; ++j) {
            for (int i = 0; i <= 8; ++i) {
                const float x = static_cast<float>(i) * 18.75f - 75;
                const float y = static_cast<float>(j) * 20 - 20;
                positions.push_back({64 + x * std::cos(angle) - y * std::sin(angle),
                                     30 + x * std::sin(angle) + y * std::cos(angle), 0});
            }
        }
        std::vector<int> indices;
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 8; ++i) {
                const int a = j * 9 + i;
                indices.insert(indices.end(), {a, a + 1, a + 10, a, a + 10, a + 9});
            }
        }
        return [positions, indices] { Shape(positions, indices, kGreen); };
    };
    const auto backdrop = [] { Draw::Quad({0, 0, kWidth, kHeight}, kRed); };
    // An eighth of a turn leaves it no upright band.
    const std::vector<std::function<void()>> turned{backdrop, band(0.785f)};
    EXPECT_EQ(Draw(turned, false).hidden, 0);
    const std::vector<std::function<void()>> upright{backdrop, band(0)};
    const Drawn all = Draw(upright, true);
    std::vector<std::int64_t> hidden;
    for (int time = 0; time < 8; ++time) {
        const Drawn spared = Draw(upright, false);
        EXPECT_EQ(spared.pixels, all.pixels);
        hidden.push_back(spared.hidden);
    }
    EXPECT_EQ(hidden.front(), 0);
    EXPECT_GE(hidden.back(), 128 * 38);
}

/// In a batch of its own, or in the same batch as the shape that hides it, which then reaches no further than itself.
TEST_F(Hiding, AShapeThatALaterOneHidesWhollyIsNotDrawn) {
    const auto red = [] { Draw::Quad({10, 10, 70, 70}, kRed); };
    const auto green = [] { Draw::Quad({0, 0, 100, kHeight}, kGreen); };
    const auto apart = [] { Draw::Quad({120, 90, 1, 1}, kBlue.WithAlpha(0.5f)); };
    for (const bool ownBatch : {true, false}) {
        SCOPED_TRACE(ownBatch ? "in a batch of its own" : "in the same batch");
        std::vector<std::function<void()>> steps{red};
        if (ownBatch) steps.emplace_back(apart);
        steps.emplace_back(green);
        const Drawn all = Draw(steps, true);
        const Drawn spared = Draw(steps, false);
        EXPECT_EQ(spared.pixels, all.pixels);
        EXPECT_EQ(std::ranges::count(spared.pixels, Color32(kRed)), 0);
        EXPECT_EQ(spared.drawCalls, all.drawCalls - 1);
        EXPECT_GE(spared.hidden, 70 * 70);
    }
}

/// A rectangle turned a little, as the space game's rocket rocks, hides what lies between its slanting ends: wholly, or
/// the rows of it that lie within.
TEST_F(Hiding, ARectangleTurnedALittleHidesWhatLiesBetweenItsEnds) {
    // 100 x 50 about (64, 46), turned by two degrees: between its ends, x 15-113, it covers all of y 23-69.
    const auto turned = [] {
        const float turn = 2 * 3.14159265f / 180;
        std::vector<Vector3> corners;
        for (const auto [x, y] : {std::pair{-50.f, -25.f}, {50.f, -25.f}, {50.f, 25.f}, {-50.f, 25.f}}) {
            corners.emplace_back(64 + x * std::cos(turn) - y * std::sin(turn),
                                 46 + x * std::sin(turn) + y * std::cos(turn), 0);
        }
        Shape(corners, {0, 1, 2, 0, 2, 3}, kGreen);
    };
    struct Case {
        std::string what;
        Rect square;
        bool shows;
    };
    const std::vector<Case> cases{
        {"a square within it", {50, 36, 20, 20}, false},
        {"a square whose upper rows reach beyond its top", {50, 60, 20, 20}, true},
        {"a square up to the last row that it covers whole, below its slanting top", {50, 52, 20, 17}, false},
    };
    // Of a picture, so that it is a batch of its own.
    const auto red = std::make_shared<Texture>(2, 2);
    red->SetPixels(std::vector<Color32>(4, Color32(kRed)));
    red->Apply();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const std::vector<std::function<void()>> steps{[&] { Draw::Quad(each.square, Color::White(), red.get()); },
                                                       turned};
        const Drawn all = Draw(steps, true);
        const Drawn spared = Draw(steps, false);
        EXPECT_EQ(spared.pixels, all.pixels);
        EXPECT_GT(spared.hidden, 0);
        EXPECT_EQ(std::ranges::count(spared.pixels, Color32(kRed)) > 0, each.shows);
    }
}

/// The letter mask that a shape marks shows through what a later draw over the mask lets through, even where an
/// opaque shape has covered the first one's colours meanwhile.
TEST_F(Hiding, WhatAShapeMarksInTheStencilIsKeptWhereItsColoursAreHidden) {
    static Immortal<Material> shine(Shader::Find("Custom/Shine"));
    const std::vector<std::function<void()>> steps{
        [] {
            Draw::SetMarkingLetterMask(true);
            Draw::Quad({16, 16, 96, 64}, kRed);
            Draw::SetMarkingLetterMask(false);
        },
        [] { Draw::Quad({-10, -10, kWidth + 20, 60}, kGreen); },
        [] { Draw::Quad({0, 0, kWidth, kHeight}, *shine, {.tint = kBlue}); },
    };
    const Drawn all = Draw(steps, true);
    const Drawn spared = Draw(steps, false);
    EXPECT_EQ(spared.pixels, all.pixels);
    EXPECT_EQ(spared.hidden, 0);
    // The shine shows over the mask below the green too.
    EXPECT_EQ(all.pixels[20 * kWidth + 60], Color32(kBlue));
}

/// Draws are made in order with what their pictures held when they were asked for, however long they wait: here on the
/// screen, which is not read when another target is drawn into.
TEST_F(Hiding, ADrawSeesThePicturesThatItSamplesAsTheyWereWhenItWasAskedFor) {
    const auto texture = std::make_shared<Texture>(2, 2);
    const auto inner = std::make_shared<RenderTexture>(4, 4);
    struct Case {
        std::string what;
        Texture* picture;
        std::function<void(Color)> paint;
    };
    const std::vector<Case> cases{
        {"a texture whose pixels are set again", texture.get(),
         [&](Color color) {
             texture->SetPixels(std::vector<Color32>(4, color));
             texture->Apply();
             // Which sends them to the device.
             Draw::Quad({100, 80, 4, 4}, Color::White(), texture.get());
         }},
        {"a target drawn into again", inner.get(),
         [&](Color color) {
             {
                 const Draw::Scope scope(inner);
                 Draw::Clear(color);
             }
             inner->ReadBack();
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        each.paint(kRed);
        Draw::SetView({0, 0, 200, 100});
        Draw::Clear(Color::Black());
        Draw::Quad({0, 0, kWidth, kHeight}, Color::White(), each.picture);
        each.paint(kBlue);
        Draw::Quad({0, 0, 8, 8}, kGreen);
        const auto pixels = Rendering::CaptureScreen();
        EXPECT_EQ(pixels->GetPixel(30, 30), Color32(kRed));
        EXPECT_EQ(pixels->GetPixel(2, 2), Color32(kGreen));
    }
}

/// A draw into a target that is drawn at once, made while the screen's draws wait, leaves what they draw as it was,
/// with more vertices than the buffers held before.
TEST_F(Hiding, ADrawIntoAnotherTargetMeanwhileLeavesTheWaitingDrawsAsTheyWere) {
    const auto other = std::make_shared<RenderTexture>(64, 64);
    other->multisampled = false;
    std::vector<Vector3> positions;
    std::vector<int> indices;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const auto first = static_cast<int>(positions.size());
            const auto at = [&](int dx, int dy) {
                return Vector3(static_cast<float>(x + dx), static_cast<float>(y + dy), 0);
            };
            positions.insert(positions.end(), {at(0, 0), at(0, 1), at(1, 1), at(1, 0)});
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    Draw::SetView({0, 0, 200, 100});
    Draw::Clear(Color::Black());
    Draw::Quad({0, 0, 100, 100}, kRed);
    {
        const Draw::Scope scope(other);
        Draw::SetView({0, 0, 64, 64});
        Draw::Clear(Color::Black());
        Shape(positions, indices, kBlue);
    }
    Draw::Quad({100, 0, 100, 100}, kGreen);
    const auto pixels = Rendering::CaptureScreen();
    EXPECT_EQ(pixels->GetPixel(50, 50), Color32(kRed));
    EXPECT_EQ(pixels->GetPixel(150, 50), Color32(kGreen));
    const std::vector<Color32> drawn = other->ReadBack()->Pixels();
    EXPECT_EQ(std::ranges::count(drawn, Color32(kBlue)), 64 * 64);
}

/// A plain quad that counts its draws.
struct CountedQuad final : MeshRenderer {
    int draws = 0;

    void Submit() override {
        ++draws;
        MeshRenderer::Submit();
    }
};

/// An opaque octagon, 30 pixels from the middle to each side, at that z, and its outline with a square hole of 10
/// pixels in the middle, which its triangles fill all the same: what lies within that hole is drawn.
Ref<MeshRenderer> AddCover(float z) {
    const Ref<MeshRenderer> renderer = SceneObject::Create("Cover")->AddComponent<MeshRenderer>();
    renderer->transform->SetPosition({0, 0, z});
    renderer->SetMaterial(Material::Create("SVG/Color"));
    constexpr float kCut = 12.4f;
    const std::vector<Vector2> corners{{kCut, 30},   {30, kCut},   {30, -kCut}, {kCut, -30},
                                       {-kCut, -30}, {-30, -kCut}, {-30, kCut}, {-kCut, 30}};
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::vector<Vector3>(corners.begin(), corners.end()));
    mesh->SetColors(std::vector<Color32>(corners.size(), Color32(kBlue)));
    std::vector<int> fan;
    for (int k = 1; k + 1 < static_cast<int>(corners.size()); ++k) fan.insert(fan.end(), {0, k, k + 1});
    mesh->SetTriangles(fan);
    mesh->SetOutline({corners, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}});
    renderer->mesh = mesh;
    return renderer;
}

/// A mesh drawn before an opaque one whose outline holds all of its bounds is not drawn; any other is, and the picture
/// is the same as with every mesh drawn.
TEST_F(Hiding, MeshesWithinTheOutlineOfAnOpaqueMeshDrawnAfterThemAreNotDrawn) {
    struct Case {
        const char* what;
        Rect area;
        float z;
        bool hidden;
    };
    const Case cases[] = {
        {"within", {-18, -18, 10, 10}, 1, true},
        {"within, beside the hole", {-20, -4, 10, 8}, 1, true},
        {"half a pixel from the edge", {-29.5f, -8, 10, 8}, 1, false},
        {"across the edge", {25, -5, 10, 10}, 1, false},
        {"across a cut corner", {10, 10, 14, 14}, 1, false},
        {"within the outline's hole", {-3, -3, 6, 6}, 1, false},
        {"around the hole", {-8, -8, 16, 16}, 1, false},
        {"in front", {-18, -18, 10, 10}, -2, false},
    };
    const Ref<MeshRenderer> cover = AddCover(0);
    std::vector<Ref<CountedQuad>> quads;
    for (const Case& each : cases) {
        const Ref<CountedQuad> quad = SceneObject::Create("Quad")->AddComponent<CountedQuad>();
        quad->transform->SetPosition({0, 0, each.z});
        quad->mesh = Mesh::Quad(each.area);
        quad->SetMaterial(Material::Create("SVG/Color"));
        quad->OwnMaterial()->SetColor(kRed);
        quads.push_back(quad);
    }
    const std::shared_ptr<Mesh> outlined = cover->mesh;
    const auto rings = outlined->Outline();
    // The picture, and whether the quad that is on was drawn.
    const auto shoot = [&](bool withOutline, const Ref<CountedQuad>& quad) {
        cover->mesh = outlined->Clone();
        cover->mesh->SetOutline(withOutline ? rings : std::vector<std::vector<Vector2>>());
        const int before = quad->draws;
        std::vector<Color32> pixels = Shoot().Pixels();
        return std::pair{std::move(pixels), quad->draws > before};
    };
    for (const Case& each : cases) {
        const Ref<CountedQuad>& quad = quads[static_cast<std::size_t>(&each - cases)];
        for (const Ref<CountedQuad>& other : quads) other->SetEnabled(other == quad);
        const auto [all, drawnAnyway] = shoot(false, quad);
        const auto [spared, drawn] = shoot(true, quad);
        EXPECT_EQ(spared, all) << each.what;
        EXPECT_TRUE(drawnAnyway) << each.what;
        EXPECT_EQ(drawn, !each.hidden) << each.what;
    }
    // A cover that is not opaque, or whose colours are not, hides nothing.
    const Ref<CountedQuad>& within = quads.front();
    for (const Ref<CountedQuad>& other : quads) other->SetEnabled(other == within);
    cover->OwnMaterial()->SetColor(Color::White().WithAlpha(0.99f));
    EXPECT_TRUE(shoot(true, within).second) << "a translucent tint";
    cover->OwnMaterial()->SetColor(Color::White());
    outlined->SetColors(std::vector<Color32>(8, Color32(kBlue.WithAlpha(0.5f))));
    EXPECT_TRUE(shoot(true, within).second) << "translucent colours";
}

/// Where a cover is small enough to draw a coarser mesh, what hides is that mesh's outline, not its own mesh's.
TEST_F(Hiding, ACoverHidesByTheOutlineOfTheMeshThatItDrawsAtItsSize) {
    const Ref<MeshRenderer> cover = AddCover(0);
    const Ref<CountedQuad> quad = SceneObject::Create("Quad")->AddComponent<CountedQuad>();
    quad->transform->SetPosition({0, 0, 1});
    quad->mesh = Mesh::Quad({-18, -18, 10, 10});
    quad->SetMaterial(Material::Create("SVG/Color"));
    const std::shared_ptr<Mesh> plain = cover->mesh->Clone();
    plain->SetOutline({});
    // The cover is 60 pixels across.
    for (const auto& [below, hidden] : {std::pair(50.f, true), std::pair(70.f, false)}) {
        cover->coarser = {{plain, below}};
        const int before = quad->draws;
        Shoot();
        EXPECT_EQ(quad->draws == before, hidden) << below;
    }
}

}  // namespace
}  // namespace Engine
