#include <GLES3/gl31.h>
#include <SDL.h>
#include <fmt/format.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define HEAP_IS_THE_SANITIZERS 1
#endif
#endif

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/host/window.h"
#include "engine/render/draw_internal.h"
#include "engine/render/gpu/device.h"
#include "engine/render/gpu/program.h"
#include "engine/render/line_renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tests/support/pixel_test.h"
#include "engine/scene/scenes.h"
#include "engine/testing/heap_in_use.h"

namespace Engine {
namespace {

constexpr Color kRed = Color::Red();
constexpr Color kGreen = Color::Green();
constexpr Color kBlue = Color::Blue();
constexpr Color kBlack = Color::Black();
constexpr Color kWhite = Color::White();
constexpr Rect kMiddle(-10, -10, 20, 20);

using Drawing = PixelTest;

/// Red and green below, blue and clear above.
std::shared_ptr<Texture> FourPixels() {
    auto texture = std::make_shared<Texture>(2, 2);
    texture->filterMode = FilterMode::Point;
    texture->SetPixels(std::vector{kRed, kGreen, kBlue, Color::Clear()});
    texture->Apply();
    return texture;
}

Ref<Camera> AddCamera(float orthographicSize) {
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->transform->SetPosition({0, 0, -100});
    camera->orthographicSize = orthographicSize;
    return camera;
}

struct HookLog final : Behaviour {
    std::string calls;
    std::function<void()> onWillRender = [] {};

    void OnPreCull() override { calls += "cull "; }
    void OnPreRender() override { calls += "pre "; }
    void OnPostRender() override { calls += "post "; }
    void OnBecameVisible() override { calls += "seen "; }
    void OnBecameInvisible() override { calls += "lost "; }
    void OnWillRenderObject() override {
        calls += Camera::Current() == Camera::Main() ? "will " : "other ";
        onWillRender();
    }
};

/// One mesh of flat-coloured rectangles, laid in the order given.
std::shared_ptr<Mesh> MeshOfRectangles(const std::vector<std::pair<Rect, Color>>& shapes) {
    std::vector<Vector3> vertices;
    std::vector<Color32> colors;
    std::vector<int> triangles;
    for (const auto& [area, color] : shapes) {
        const int first = static_cast<int>(vertices.size());
        for (const Vector2 corner :
             {area.Min(), Vector2(area.XMin(), area.YMax()), area.Max(), Vector2(area.XMax(), area.YMin())}) {
            vertices.emplace_back(corner.x, corner.y, 0);
            colors.emplace_back(color);
        }
        for (const int corner : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + corner);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetColors(colors);
    mesh->SetTriangles(triangles);
    return mesh;
}

TEST_F(Drawing, MeshesLandOnTheirPixelsMirroredOrNot) {
    const auto quad = AddQuad({10, 20, 30, 10}, kRed);
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{10, 20, 30, 10}));
    EXPECT_EQ(CountPixels(kRed), 300);

    quad->transform->SetLocalScale({-2, 1, 0});
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{-80, 20, 60, 10}));
}

TEST_F(Drawing, EdgesAreMultisampled) {
    AddQuad({0, 0, 10.5f, 10}, kWhite);
    Shoot();
    EXPECT_TRUE(IsColor(PixelAt(10, 5), Color::Gray()));
}

TEST_F(Drawing, EachSortKeyBeatsTheNext) {
    const auto first = AddQuad(kMiddle, kRed);
    const auto second = AddQuad(kMiddle, kGreen);
    const auto top = [&] { return Shoot(), PixelAt(0, 0); };

    first->SetEnabled(false);
    first->SetEnabled(true);
    EXPECT_EQ(top(), kGreen) << "the younger";
    first->transform->SetPosition({0, 0, -1.5e-5f});
    EXPECT_EQ(top(), kRed) << "the nearer";
    second->OwnMaterial()->renderQueue = 5000;
    EXPECT_EQ(top(), kGreen) << "the later queue";
    second->sortingOrder = -1;
    EXPECT_EQ(top(), kRed) << "the higher order";
    second->sortingLayer = SortingLayer::SPRAY_END;
    EXPECT_EQ(top(), kGreen) << "the later layer";
}

TEST_F(Drawing, TrianglesDrawByFallingWorldZ) {
    const auto part = [](Color color, float z) {
        const auto mesh = Mesh::Quad(kMiddle);
        mesh->SetColors(std::vector<Color32>(4, color));
        return MeshPart{mesh, Matrix4x4::Translate({0, 0, z})};
    };
    const auto renderer = SceneObject::Create()->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Combine(std::vector{part(kBlue, -1), part(kRed, -1), part(kGreen, 1)});
    Shoot();
    EXPECT_EQ(PixelAt(0, 0), kRed);

    renderer->transform->SetEulerAngles({0, 180, 0});
    Shoot();
    EXPECT_EQ(PixelAt(0, 0), kGreen);
}

TEST_F(Drawing, PlanesClipAndMasksSelect) {
    camera->nearClipPlane = 50;
    camera->farClipPlane = 150;
    camera->cullingMask = ~Layers::Bit(Layers::kUi);
    AddQuad(kMiddle, kRed, -51);
    AddQuad(kMiddle, kRed, 51);
    AddQuad(kMiddle, kRed)->sceneObject->layer = Layers::kUi;
    AddQuad(kMiddle, kGreen)->mesh->SetVertices({{0, 0, 0}, {0, 10, 0}, {40, 10, 100}, {40, 0, 100}});
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{0, 0, 20, 10}));
}

TEST_F(Drawing, APictureOfTheSceneAloneLeavesOutWhatIsKeptAcrossLoads) {
    const auto kept = AddQuad(kMiddle, kRed, -1);
    const auto child = AddQuad({-2, -2, 4, 4}, kBlue, -2);
    child->transform->SetParent(kept->transform);
    KeepAcrossSceneLoads(kept->sceneObject);
    AddQuad({-10, -10, 20, 10}, kGreen);
    const auto observer = AddCamera(10);
    observer->SetEnabled(false);
    observer->targetTexture = std::make_shared<RenderTexture>(20, 20);
    observer->Render();
    EXPECT_EQ(observer->targetTexture->GetPixel(10, 10), kBlue);
    EXPECT_EQ(observer->targetTexture->GetPixel(10, 15), kRed);
    observer->drawsPersistent = false;
    observer->Render();
    EXPECT_EQ(observer->targetTexture->GetPixel(10, 10), Color::Clear());
    EXPECT_EQ(observer->targetTexture->GetPixel(10, 15), Color::Clear());
    EXPECT_EQ(observer->targetTexture->GetPixel(10, 5), kGreen);
}

TEST_F(Drawing, CamerasDrawByDepthInTheirRectangles) {
    const auto inset = AddCamera(25);
    inset->depth = 1;
    inset->cullingMask = 0;
    inset->backgroundColor = kBlue.WithAlpha(0);
    inset->SetPixelRect({100, 50, 100, 50});
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{0, 0, 100, 50}));
    EXPECT_EQ(PixelAt(5, 5), kBlue);

    inset->clearMode = ClearMode::Depth;
    inset->cullingMask = Layers::Bit(Layers::kUi);
    camera->cullingMask = 0;
    AddQuad(kMiddle, kRed)->sceneObject->layer = Layers::kUi;
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{40, 15, 20, 20}));

    camera->depth = 2;
    Shoot();
    EXPECT_EQ(DrawnArea(), RectInt{});
}

TEST_F(Drawing, ConversionsAgreeWithThePicture) {
    camera->transform->SetPosition({1000, 500, -100});
    camera->transform->SetEulerAngles({0, 0, 90});
    camera->transform->SetLocalScale({3, 3, 3});
    camera->orthographicSize = 100;
    const Vector3 world = camera->ScreenToWorldPoint({150, 75, 10});
    EXPECT_TRUE(Vector3::Approximately(world, {950, 600, -90}, 1e-3f)) << ToString(world);
    EXPECT_TRUE(Vector3::Approximately(camera->WorldToScreenPoint(world), {150, 75, 10}, 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(camera->ScreenPointToRay({150, 75}).GetPoint(1000), {950, 600, 0}, 1e-2f));

    AddQuad(Rect::FromCenter(world.XY(), {8, 8}), kRed);
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{48, 23, 4, 4}));
}

TEST_F(Drawing, ArtworkIsOneBatchAndWhatIsOffScreenIsCulled) {
    for (int i = 0; i < 50; ++i) AddQuad({static_cast<float>(i), 0, 1, 1}, Color(0, 1, 0, i % 2 ? 1 : 0.5f));
    AddQuad({500, 0, 10, 10}, kRed);
    Shoot();
    EXPECT_EQ(Rendering::LastFrame().drawCalls, 1);
    EXPECT_EQ(Rendering::LastFrame().triangles, 100);
    EXPECT_EQ(Rendering::LastFrame().renderers, 50);
    EXPECT_EQ(CountPixels(kGreen), 25);
    EXPECT_EQ(CountPixels(Color(0, 0.5f, 0)), 25);
}

TEST_F(Drawing, HooksAndOffScreenRendersGoOnWhileDrawingIsSkipped) {
    Rendering::SetDrawing(false);
    const auto quad = AddQuad(kMiddle, kRed);
    quad->transform->SetParent(camera->transform);
    const auto cameraLog = camera->AddComponent<HookLog>();
    const auto quadLog = quad->AddComponent<HookLog>();
    Step(2);
    EXPECT_EQ(cameraLog->calls, "cull pre post cull pre post ");
    EXPECT_EQ(quadLog->calls, "seen will will ");
    EXPECT_TRUE(quad->IsVisible());
    EXPECT_EQ(Rendering::LastFrame().drawCalls, 0);

    const auto observer = AddCamera(5);
    observer->targetTexture = std::make_shared<RenderTexture>(4, 4);
    Step();
    EXPECT_EQ(observer->targetTexture->GetPixel(1, 1), kRed);

    quadLog->calls.clear();
    quad->transform->Translate({5000, 0});
    Step(2);
    EXPECT_EQ(quadLog->calls, "lost ");
    EXPECT_FALSE(quad->IsVisible());
}

TEST_F(Drawing, AHookMayRestyleDestroyAndRenderAnotherCamera) {
    const auto kept = AddQuad(kMiddle, kRed);
    const auto doomed = AddQuad(kMiddle, kBlue, -1);
    const auto observer = AddCamera(5);
    observer->SetEnabled(false);
    observer->targetTexture = std::make_shared<RenderTexture>(4, 4);
    kept->AddComponent<HookLog>()->onWillRender = [&] {
        kept->OwnMaterial()->SetColor(kGreen);
        DestroyImmediate(doomed->sceneObject);
        observer->Render();
    };
    Shoot();
    EXPECT_EQ(CountPixels(kGreen), 400);
    EXPECT_EQ(observer->targetTexture->GetPixel(1, 1), kGreen);
}

TEST_F(Drawing, ARenderOnDemandWritesUsableAlpha) {
    const auto baker = AddCamera(20);
    baker->sceneObject->SetActive(false);
    baker->targetTexture = RenderTexture::GetTemporary(40, 40);
    const auto veil = AddQuad({-20, -20, 20, 20}, kRed.WithAlpha(0.5f));
    const auto solid = AddQuad({-10, -10, 20, 20}, kBlue, 1);
    baker->Render();
    const auto picture = baker->targetTexture->ReadBack();
    EXPECT_TRUE(IsColor(picture->GetPixel(5, 5), kRed.WithAlpha(0.5f)));
    EXPECT_TRUE(IsColor(picture->GetPixel(15, 15), Color(0.5f, 0, 0.5f)));
    EXPECT_EQ(picture->GetPixel(35, 35), Color::Clear());

    veil->SetEnabled(false);
    solid->OwnMaterial()->SetShader("Unlit/Transparent");
    for (const std::shared_ptr<Texture>& texture : {picture, std::shared_ptr<Texture>(baker->targetTexture)}) {
        solid->OwnMaterial()->SetMainTexture(texture);
        Shoot();
        EXPECT_TRUE(IsColor(PixelAt(-8, -8), Color(0.5f, 0, 0)));
    }
}

TEST_F(Drawing, PicturesTakenOneAfterAnotherShowNothingOfTheOneBefore) {
    const auto baker = AddCamera(20);
    baker->sceneObject->SetActive(false);
    const auto wall = AddQuad({-20, -20, 40, 40}, kRed);
    const auto spot = AddQuad({0.5f, 0, 5, 5}, kBlue, 1);
    spot->SetEnabled(false);
    std::vector<std::shared_ptr<Texture>> pictures;
    for (const bool first : {true, false}) {
        wall->SetEnabled(first);
        spot->SetEnabled(!first);
        baker->targetTexture = std::make_shared<RenderTexture>(40, 40);
        baker->Render();
        pictures.push_back(baker->targetTexture->ReadBack());
    }
    EXPECT_EQ(pictures[0]->GetPixel(30, 30), kRed);
    EXPECT_EQ(pictures[1]->GetPixel(30, 30), Color::Clear());
    EXPECT_EQ(pictures[1]->GetPixel(22, 22), kBlue);
    // Still smoothed: the spot's left edge halves a pixel.
    EXPECT_TRUE(IsColor(pictures[1]->GetPixel(20, 22), kBlue.WithAlpha(0.5f)));
}

// As a scene such as the hub does when it loads: many pictures, each taken once into a texture of its own, and all
// of them gone with the scene.
TEST_F(Drawing, PicturesTakenOnceLeaveNothingBehindOnceTheirTexturesAreGone) {
    const auto baker = AddCamera(20);
    baker->sceneObject->SetActive(false);
    AddQuad({-20, -20, 40, 40}, kRed);
    Shoot();
    const double before = HeapInUse();
    for (int round = 0; round < 4; ++round) {
        std::vector<std::shared_ptr<RenderTexture>> pictures;
        for (int i = 0; i < 16; ++i) {
            pictures.push_back(std::make_shared<RenderTexture>(512, 512));
            pictures.back()->multisampled = false;
            baker->targetTexture = pictures.back();
            baker->Render();
        }
        EXPECT_EQ(pictures.back()->GetPixel(256, 256), kRed);
        baker->targetTexture = nullptr;
        pictures.clear();
        for (int frame = 0; frame < 3; ++frame) Shoot();
    }
    // Each picture is a megabyte; one or two may stay with the driver for a frame.
    EXPECT_LT(HeapInUse() - before, 3);
}

// The texture that a picture leaves as it goes, kept for the next of its size until the frame ends, goes as the scene
// changes: the next scene's load, in which the last scene's pictures go, would hold it beside all that it makes.
TEST_F(Drawing, TheTextureThatAPictureLeftGoesBeforeTheNextSceneLoads) {
    KeepAcrossSceneLoads(camera->sceneObject);
    // The first changes build programs ahead.
    LoadScene("First");
    LoadScene("Second");
    const auto texturesOfTheSide = [](int side) {
        int found = 0;
        while (glGetError() != GL_NO_ERROR) continue;
        for (GLuint name = 1; name < 4096; ++name) {
            if (!glIsTexture(name)) continue;
            GLint width = 0;
            glBindTexture(GL_TEXTURE_2D, name);
            if (glGetError() == GL_NO_ERROR) glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            found += width == side;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        return found;
    };
    const auto takePicture = [&](Color color) {
        const auto baker = AddCamera(20);
        baker->sceneObject->SetActive(false);
        AddQuad({-20, -20, 40, 40}, color);
        auto picture = std::make_shared<RenderTexture>(1000, 1000);
        picture->multisampled = false;
        baker->targetTexture = picture;
        baker->Render();
        baker->targetTexture = nullptr;
        return picture;
    };
    takePicture(kRed);
    EXPECT_EQ(texturesOfTheSide(1000), 1) << "kept for the next picture of that size";
    // As the scene changes, once the husks of the scene before have gone.
    Scenes::Changing()();
    EXPECT_EQ(texturesOfTheSide(1000), 0);
    // One taken in the next scene is made anew, and draws as the first did.
    LoadScene("Next");
    EXPECT_EQ(takePicture(kBlue)->GetPixel(500, 500), kBlue);
}

// A texture that a picture leaves as it goes is taken, as it is, by the next of its size: that one still begins
// cleared, and shows only what is drawn into it.
TEST_F(Drawing, APictureInTheTextureThatTheLastOneLeftBeginsCleared) {
    for (const bool multisampled : {false, true}) {
        SCOPED_TRACE(multisampled ? "multisampled" : "single-sampled");
        auto first = std::make_shared<RenderTexture>(32, 32);
        first->multisampled = multisampled;
        {
            const Draw::Scope scope(first);
            Draw::Clear(kRed);
        }
        EXPECT_EQ(first->ReadBack()->GetPixel(16, 16), kRed);
        first.reset();
        const auto next = std::make_shared<RenderTexture>(32, 32);
        next->multisampled = multisampled;
        {
            const Draw::Scope scope(next);
            Draw::Quad({0, 0, 8, 8}, kBlue);
        }
        const auto picture = next->ReadBack();
        EXPECT_EQ(picture->GetPixel(4, 4), kBlue);
        EXPECT_EQ(picture->GetPixel(16, 16), Color32(0, 0, 0, 0));
        EXPECT_EQ(picture->GetPixel(31, 31), Color32(0, 0, 0, 0));
    }
}

TEST_F(Drawing, AClearTakesAwayAllThatWasDrawnSinceTheLastOne) {
    for (const bool multisampled : {false, true}) {
        SCOPED_TRACE(multisampled ? "multisampled" : "single-sampled");
        const auto target = std::make_shared<RenderTexture>(40, 40);
        target->multisampled = multisampled;
        const auto pass = [&](const std::function<void()>& draw) {
            {
                const Draw::Scope scope(target);
                Draw::Clear(kWhite);
                draw();
            }
            return target->ReadBack();
        };

        EXPECT_EQ(pass([] { Draw::Quad({2, 2, 4, 4}, kRed); })->GetPixel(3, 3), kRed);
        // What the last pass drew, partly off the target or through a part of it, is gone with the next clear.
        const auto moved = pass([] { Draw::Quad({30, 30, 40, 4}, kBlue); });
        EXPECT_EQ(moved->GetPixel(3, 3), kWhite);
        EXPECT_EQ(moved->GetPixel(38, 31), kBlue);
        const auto inPart = pass([] {
            Draw::SetViewport({20, 0, 20, 20});
            Draw::SetView({0, 0, 1, 1});
            Draw::Quad({0.5f, 0.5f, 0.25f, 0.25f}, kGreen);
        });
        EXPECT_EQ(inPart->GetPixel(38, 31), kWhite);
        EXPECT_EQ(inPart->GetPixel(32, 12), kGreen);
        EXPECT_EQ(inPart->GetPixel(22, 12), kWhite);
        // So is a clear of a part to another colour.
        const auto clipped = pass([] {
            Draw::SetClip(RectInt{0, 0, 10, 40});
            Draw::Clear(kBlack);
        });
        EXPECT_EQ(clipped->GetPixel(32, 12), kWhite);
        EXPECT_EQ(clipped->GetPixel(5, 35), kBlack);
        const auto after = pass([] {});
        EXPECT_EQ(std::ranges::count(after->Pixels(), Color32(kWhite)), 40 * 40);
    }
}

TEST_F(Drawing, OnlyWhatWasDrawnSinceTheLastClearIsClearedAgainUnlessMostOfAPlainBuffer) {
    for (const bool multisampled : {false, true}) {
        SCOPED_TRACE(multisampled ? "multisampled" : "single-sampled");
        Gpu::Surface surface(40, 40, true);
        if (multisampled) surface.BeginMultisampling();
        const RectInt whole{0, 0, 40, 40};
        EXPECT_EQ(surface.AreaToClear(whole, kWhite), whole);
        surface.Wrote({2, 2, 4, 4});
        EXPECT_EQ(surface.AreaToClear(whole, kWhite), (RectInt{2, 2, 4, 4}));
        EXPECT_TRUE(Draw::IsEmpty(surface.AreaToClear(whole, kWhite)));
        surface.Wrote({0, 0, 20, 20});
        EXPECT_EQ(surface.AreaToClear(whole, kWhite), multisampled ? (RectInt{0, 0, 20, 20}) : whole);
        surface.Wrote({0, 0, 19, 20});
        EXPECT_EQ(surface.AreaToClear(whole, kWhite), (RectInt{0, 0, 19, 20}));
        // Another colour needs all of it.
        EXPECT_EQ(surface.AreaToClear(whole, kBlack), whole);
        if (multisampled) surface.EndMultisampling();
    }
}

/// The screen's clear waits for the first draw after it, and is still made when a camera after it clears its own target
/// before the screen is drawn into again.
TEST_F(Drawing, TheScreenIsClearedWhileACameraAfterItClearsItsTarget) {
    const auto square = AddQuad(kMiddle, kRed);
    const auto observer = AddCamera(5);
    observer->targetTexture = std::make_shared<RenderTexture>(4, 4);
    Shoot();
    ASSERT_EQ(CountPixels(kRed), 400);
    DestroyImmediate(square->sceneObject);
    Shoot();
    EXPECT_EQ(CountPixels(kRed), 0);
    EXPECT_EQ(observer->targetTexture->GetPixel(1, 1), Color::Clear());
}

TEST_F(Drawing, TheScreenIsClearedUnlessItsFirstDrawHidesAllOfIt) {
    struct Case {
        std::string what;
        std::vector<std::pair<Rect, Color>> quads;
        float z = 10;
        bool cleared = true;
        /// Where the colour of the last frame's square would show through, and what must be there.
        std::pair<int, int> at{0, 0};
        Color expected = kBlack;
    };
    const Color half = kBlue.WithAlpha(0.5f);
    const std::vector<Case> cases{
        {"a backdrop of two bands",
         {{{-100, -50, 200, 50}, kBlue}, {{-100, 0, 200, 50}, kGreen}},
         10,
         false,
         {0, -1},
         kBlue},
        {"one larger than the screen", {{{-150, -80, 300, 160}, kGreen}}, 10, false, {0, 0}, kGreen},
        {"bands with a row between them",
         {{{-100, -50, 200, 49}, kBlue}, {{-100, 0, 200, 50}, kGreen}},
         10,
         true,
         {0, -1}},
        {"a translucent one", {{{-100, -50, 200, 100}, half}}, 10, true, {0, 0}, Color(0, 0, 0.5f)},
        {"one that the far plane cuts", {{{-100, -50, 200, 100}, kBlue}}, 0, true, {5, 0}},
        {"one over a part", {{{-100, -50, 100, 100}, kBlue}}, 10, true, {5, 0}},
        {"nothing", {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const auto square = AddQuad(kMiddle, kRed);
        Shoot();
        ASSERT_EQ(PixelAt(each.at.first, each.at.second), kRed);
        DestroyImmediate(square->sceneObject);
        std::vector<Ref<MeshRenderer>> quads;
        for (const auto& [area, color] : each.quads) quads.push_back(AddQuad(area, color, each.z));
        // Leaning back from the left edge to beyond the far plane, which it crosses at x = -10.
        if (each.z == 0)
            quads[0]->mesh->SetVertices({{-100, -50, 0}, {-100, 50, 0}, {100, 50, 2000}, {100, -50, 2000}});
        const std::int64_t clears = Gpu::Totals().clears;
        Shoot();
        EXPECT_EQ(Gpu::Totals().clears - clears, each.cleared ? 1 : 0);
        EXPECT_TRUE(IsColor(PixelAt(each.at.first, each.at.second), each.expected));
        EXPECT_EQ(CountPixels(kRed), 0);
        for (const Ref<MeshRenderer>& quad : quads) DestroyImmediate(quad->sceneObject);
    }
}

TEST_F(Drawing, TheOpaquePartsOfArtworkWithTranslucentColoursHideTheClearAndKeepTheirOrder) {
    // A backdrop, a shadow, a shape over the shadow that is large enough to be drawn by itself, and a glow.
    const std::vector<std::pair<Rect, Color>> shapes{{{-100, -50, 200, 100}, kBlue},
                                                     {{-50, -25, 60, 50}, kBlack.WithAlpha(0.5f)},
                                                     {{-40, -45, 130, 95}, kGreen},
                                                     {{60, 30, 20, 15}, kRed.WithAlpha(0.5f)}};
    SceneObject::Create("Artwork")->AddComponent<MeshRenderer>()->mesh = MeshOfRectangles(shapes);

    Shoot();
    const std::int64_t clears = Gpu::Totals().clears;
    Shoot();
    EXPECT_EQ(Gpu::Totals().clears - clears, 0);
    EXPECT_EQ(PixelAt(-90, 40), kBlue);
    EXPECT_TRUE(IsColor(PixelAt(-45, 0), Color(0, 0, 0.5f)));
    EXPECT_EQ(PixelAt(0, 0), kGreen);
    EXPECT_TRUE(IsColor(PixelAt(75, 40), Color(0.5f, 0.5f, 0)));
}

/// Of a mesh whose parts are drawn by themselves, a part that lies wholly beyond the picture is not handed to the
/// renderer, though the mesh's bounds reach into the picture; the others are drawn as before.
TEST_F(Drawing, APartOfAMeshThatLandsWhollyOutsideThePictureIsLeftOut) {
    // The screen reaches 100 to each side and 50 up and down. A backdrop, a glow past the right edge, a shape large
    // enough to be drawn by itself, and a glow within.
    const auto mesh = [](Rect beyond) {
        const std::vector<std::pair<Rect, Color>> shapes{{{-100, -50, 200, 100}, kBlue},
                                                         {beyond, kRed.WithAlpha(0.5f)},
                                                         {{-40, -45, 130, 95}, kGreen},
                                                         {{-80, 30, 20, 15}, kRed.WithAlpha(0.5f)}};
        return MeshOfRectangles(shapes);
    };
    const Ref<MeshRenderer> renderer = SceneObject::Create("Artwork")->AddComponent<MeshRenderer>();
    struct Case {
        std::string what;
        Rect glow;
        std::int64_t triangles;
        Color32 atTheEdge;
    };
    const std::vector<Case> cases{
        {"past the right edge", {130, 0, 20, 15}, 6, kBlue},
        {"a pixel short of it", {99, 0, 20, 15}, 8, Color(0.5f, 0, 0.5f)},
        {"below", {0, -90, 20, 15}, 6, kBlue},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        renderer->mesh = mesh(each.glow);
        Shoot();
        EXPECT_EQ(Rendering::LastFrame().triangles, each.triangles);
        EXPECT_TRUE(IsColor(PixelAt(99, 5), each.atTheEdge));
        EXPECT_EQ(PixelAt(-90, 0), kBlue);
        EXPECT_TRUE(IsColor(PixelAt(-75, 35), Color(0.5f, 0, 0.5f)));
    }
}

TEST_F(Drawing, TrianglesWithOnlyTransparentCornersAreLeftOutAndTheRestKeepTheirLooks) {
    // A haze's rim, wholly transparent, a fading patch with one transparent corner, and a rim last again.
    const Color clear = kRed.WithAlpha(0);
    const std::vector<std::pair<Rect, std::array<Color, 4>>> shapes{
        {{-90, -40, 60, 80}, {clear, clear, clear, clear}},
        {{-20, -40, 60, 80}, {kGreen.WithAlpha(0.5f), kGreen.WithAlpha(0.5f), kGreen.WithAlpha(0.5f), clear}},
        {{50, -40, 40, 80}, {clear, clear, clear, clear}}};
    const auto artwork = [&](std::size_t count) {
        std::vector<Vector3> vertices;
        std::vector<Color32> colors;
        std::vector<int> triangles;
        for (std::size_t shape = 0; shape < count; ++shape) {
            const auto& [area, corners] = shapes[shape];
            const int first = static_cast<int>(vertices.size());
            const std::array at{area.Min(), Vector2(area.XMin(), area.YMax()), area.Max(),
                                Vector2(area.XMax(), area.YMin())};
            for (std::size_t corner = 0; corner < 4; ++corner) {
                vertices.emplace_back(at[corner].x, at[corner].y, 0);
                colors.emplace_back(corners[corner]);
            }
            for (const int corner : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + corner);
        }
        const auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetColors(colors);
        mesh->SetTriangles(triangles);
        return mesh;
    };
    AddQuad({-100, -50, 200, 100}, kBlue, 10);
    const Ref<MeshRenderer> haze = SceneObject::Create("Haze")->AddComponent<MeshRenderer>();

    std::vector<std::int64_t> triangles;
    std::vector<std::vector<Color32>> pixels;
    for (const std::size_t count : {std::size_t{2}, std::size_t{3}}) {
        haze->mesh = artwork(count);
        const std::int64_t before = Gpu::Totals().triangles;
        Shoot();
        triangles.push_back(Gpu::Totals().triangles - before);
        pixels.push_back({PixelAt(-60, 0), PixelAt(-15, 35), PixelAt(20, -10), PixelAt(70, 0)});
    }
    // The backdrop's two and the patch's two, whether or not the rims are there.
    EXPECT_EQ(triangles[0], 4);
    EXPECT_EQ(triangles[1], 4);
    EXPECT_EQ(pixels[0], pixels[1]);
    EXPECT_EQ(pixels[1][0], kBlue);
    EXPECT_TRUE(IsColor(pixels[1][1], Color(0, 0.5f, 0.5f), 4)) << "near the patch's opaque corners";
    EXPECT_NE(pixels[1][2], kBlue) << "the triangle with the transparent corner is drawn too";
    EXPECT_EQ(pixels[1][3], kBlue);
}

TEST_F(Drawing, TrianglesBetweenThePointsWherePixelsAreSampledAreLeftOutAndTheRestDrawAsBefore) {
    // Specks smaller than a pixel, as a large artwork shown small has, and some a little larger, each adding a
    // quarter of white wherever it lands, so that a speck wrongly left out changes some pixel.
    constexpr int kSide = 32;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(1, kSide - 1);
    std::uniform_real_distribution<float> speck(-0.45f, 0.45f);
    std::uniform_real_distribution<float> patch(-1.2f, 1.2f);
    std::vector<Vector3> positions;
    for (int triangle = 0; triangle < 3000; ++triangle) {
        const Vector3 at(place(random), place(random), 0);
        auto& spread = triangle % 4 == 0 ? patch : speck;
        positions.push_back(at);
        for (int corner = 0; corner < 2; ++corner) positions.push_back(at + Vector3(spread(random), spread(random), 0));
    }
    std::vector<int> indices(positions.size());
    std::iota(indices.begin(), indices.end(), 0);
    const Color32 quarter(255, 255, 255, 64);
    const std::vector<Color32> colors(positions.size(), quarter);
    const std::shared_ptr<Material> material = Material::Create("SVG/Complex/Default");
    const Rect view(0, 0, kSide, kSide);

    for (const bool multisampled : {true, false}) {
        SCOPED_TRACE(multisampled ? "multisampled" : "single-sampled");
        const auto target = std::make_shared<RenderTexture>(kSide, kSide);
        target->multisampled = multisampled;
        const auto picture = [&](const std::function<void()>& draw) {
            const std::int64_t before = Gpu::Totals().triangles;
            {
                const Draw::Scope scope(target);
                Draw::SetView(view);
                Draw::Clear(kBlack);
                draw();
            }
            const std::shared_ptr<Texture> read = target->ReadBack();
            return std::pair(read->Pixels(), Gpu::Totals().triangles - before);
        };
        const auto [drawn, drawnTriangles] = picture(
            [&] { Draw::Triangles({.positions = positions, .indices = indices, .colors = colors}, {}, *material); });
        // The same triangles handed to the device as they are, every one of them.
        const auto [whole, wholeTriangles] = picture([&] {
            Gpu::SetPass({.surface = &target->DeviceSurface(),
                          .viewport = {0, 0, kSide, kSide},
                          .scissor = {0, 0, kSide, kSide},
                          .viewProjection = Matrix4x4::Ortho(0, kSide, 0, kSide, 10000, -10000)});
            const Gpu::Allocation room =
                Gpu::Queue({.program = &Gpu::Program::Tint()}, positions.size(), indices.size(), -1);
            for (std::size_t i = 0; i < positions.size(); ++i)
                room.vertices[i] = {positions[i], Draw::Premultiplied(quarter)};
            for (std::size_t i = 0; i < indices.size(); ++i) room.indices[i] = room.first + indices[i];
        });
        EXPECT_EQ(wholeTriangles, 3000);
        EXPECT_LT(drawnTriangles, 2700) << "some specks are left out";
        EXPECT_GT(drawnTriangles, 1000);
        ASSERT_EQ(drawn.size(), whole.size());
        int differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) differing += drawn[i] != whole[i];
        EXPECT_EQ(differing, 0);
        EXPECT_GT(std::ranges::count_if(whole, [](Color32 pixel) { return pixel != Color32(kBlack); }), 200);
    }
}

/// Colours at the corners of most of a picture, and translucent triangles over it and beside it with edges at every
/// angle, which leave some of a pixel's samples to each colour: the device's smoothing of that multisampled picture is
/// compared with the driver's own, at sizes that are and are not powers of two, with and without alpha.
TEST_F(Drawing, AMultisampledPictureIsSmoothedAsTheDriverSmoothsIt) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    for (const bool hasAlpha : {false, true}) {
        for (const Vector2Int size : {Vector2Int(37, 23), Vector2Int(64, 64), Vector2Int(300, 170)}) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + (hasAlpha ? " with alpha" : ""));
            const Vector2 extent(static_cast<float>(size.x), static_cast<float>(size.y));
            const float ground = extent.x * 0.7f;
            std::vector<Gpu::Vertex> vertices = {{{0, 0, 0}, {255, 0, 0, 255}},
                                                 {{ground, 0, 0}, {0, 90, 10, 255}},
                                                 {{0, extent.y, 0}, {20, 200, 255, 255}},
                                                 {{ground, extent.y, 0}, {128, 128, 128, 255}}};
            std::vector<std::uint32_t> indices = {0, 1, 2, 1, 3, 2};
            for (int triangle = 0; triangle < 400; ++triangle) {
                const float alpha = unit(random);
                for (int corner = 0; corner < 3; ++corner) {
                    const Color tint(unit(random) * alpha, unit(random) * alpha, unit(random) * alpha, alpha);
                    indices.push_back(static_cast<std::uint32_t>(vertices.size()));
                    vertices.push_back({{unit(random) * extent.x, unit(random) * extent.y, 0}, Color32(tint)});
                }
            }
            Gpu::Surface surface(size.x, size.y, hasAlpha);
            surface.BeginMultisampling();
            Gpu::SetPass({.surface = &surface,
                          .viewport = {0, 0, size.x, size.y},
                          .scissor = {0, 0, size.x, size.y},
                          .viewProjection = Matrix4x4::Ortho(0, extent.x, 0, extent.y, 10000, -10000)});
            Gpu::Clear(Color::Clear());
            const Gpu::Allocation room =
                Gpu::Queue({.program = &Gpu::Program::Tint()}, vertices.size(), indices.size(), -1);
            std::ranges::copy(vertices, room.vertices);
            for (std::size_t i = 0; i < indices.size(); ++i) room.indices[i] = room.first + indices[i];
            // Once drawn, the multisampled buffer is the one bound. The driver smooths it into a texture of the test's.
            Gpu::Finish();
            GLint multisampled = 0;
            GLint samples = 0;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &multisampled);
            glGetIntegerv(GL_SAMPLES, &samples);
            ASSERT_EQ(samples, 4);
            // The driver smooths only into a texture of the buffer's format, which may keep alpha that the picture
            // does not.
            GLint bufferAlpha = 0;
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                                  GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &bufferAlpha);
            GLuint texture = 0;
            GLuint framebuffer = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexStorage2D(GL_TEXTURE_2D, 1, bufferAlpha > 0 ? GL_RGBA8 : GL_RGB8, size.x, size.y);
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(multisampled));
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            const auto pixels = [&](GLuint from) {
                std::vector<Color32> read(static_cast<std::size_t>(size.x) * size.y);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
                glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
                return read;
            };
            std::vector<Color32> driver = pixels(framebuffer);
            if (!hasAlpha) {
                for (Color32& pixel : driver) pixel.a = 255;
            }
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteTextures(1, &texture);

            // A read smooths the picture into the surface's image, whose framebuffer it reads from.
            surface.Read({0, 0, 1, 1});
            GLint image = 0;
            glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &image);
            ASSERT_NE(image, multisampled);
            const std::vector<Color32> own = pixels(static_cast<GLuint>(image));
            Gpu::SetPass({});
            int differing = 0;
            for (std::size_t i = 0; i < own.size(); ++i) differing += own[i] != driver[i];
            EXPECT_EQ(differing, 0);
            std::set<std::uint32_t> colours;
            for (const Color32 pixel : driver) {
                colours.insert(std::uint32_t{pixel.r} << 24 | std::uint32_t{pixel.g} << 16 |
                               std::uint32_t{pixel.b} << 8 | pixel.a);
            }
            EXPECT_GT(colours.size(), own.size() / 4) << "gradients and edges";
            if (hasAlpha) {
                EXPECT_GT(std::ranges::count_if(driver, [](Color32 pixel) { return pixel.a > 0 && pixel.a < 255; }),
                          own.size() / 20);
            }
        }
    }
}

TEST_F(Drawing, TemporaryTargetsAreReusedOnlyWhenFree) {
    auto held = RenderTexture::GetTemporary(8, 8);
    const int id = held->InstanceId();
    EXPECT_NE(RenderTexture::GetTemporary(8, 8)->InstanceId(), id);
    held = nullptr;
    EXPECT_EQ(RenderTexture::GetTemporary(8, 8, RenderTextureFormat::RGB565)->GetPixel(0, 0), kBlack);
    EXPECT_EQ(RenderTexture::GetTemporary(8, 8)->InstanceId(), id);
}

TEST_F(Drawing, SkinsFollowTheirBonesAtOnce) {
    const auto root = SceneObject::Create();
    const auto hand = SceneObject::Create("Hand", root->transform)->transform;
    hand->SetLocalPosition({20, 0});
    const auto skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->mesh = Mesh::Quad({0, 0, 20, 10});
    const BoneWeight fixed{{0}, {1}};
    const BoneWeight shared{{0, 1}, {0.5f, 0.5f}};
    skin->mesh->SetBoneWeights({fixed, fixed, shared, shared});
    skin->mesh->SetBindPoses({{}, Matrix4x4::Translate({-20, 0})});
    skin->bones = {root->transform, hand};
    EXPECT_EQ(skin->WorldBounds().ToRect(), Rect(0, 0, 20, 10));

    hand->SetLocalPosition({60, 0});
    root->transform->SetPosition({-130, 0});
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{-100, 0, 10, 10})) << "only the stretched part reaches the screen";

    root->SetActive(false);
    root->transform->SetPosition({5, 5});
    EXPECT_EQ(skin->WorldBounds().ToRect(), Rect(5, 5, 40, 10));
    EXPECT_EQ(skin->BakeMesh()->GetBounds().ToRect(), Rect(0, 0, 40, 10));
    DestroyImmediate(hand->sceneObject);
    EXPECT_EQ(skin->WorldBounds().ToRect(), Rect(5, 5, 20, 10));
}

TEST_F(Drawing, ASkinLeavesOutWhatItsBonesFoldShutAndDrawsItAsSoonAsTheyOpenIt) {
    // A red body and a green flap along its top edge, whose upper corners a bone of their own moves: at rest they lie
    // on the body's corners, as an eyelid's edge lies on its eye.
    const auto root = SceneObject::Create();
    const auto lid = SceneObject::Create("Lid", root->transform)->transform;
    const auto skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->mesh = std::make_shared<Mesh>();
    skin->mesh->SetVertices(
        {{0, 0, 0}, {0, 10, 0}, {20, 10, 0}, {20, 0, 0}, {0, 10, 0}, {20, 10, 0}, {0, 10, 0}, {20, 10, 0}});
    const Color32 red(kRed), green(kGreen);
    skin->mesh->SetColors({red, red, red, red, green, green, green, green});
    skin->mesh->SetTriangles({0, 1, 2, 0, 2, 3, 4, 6, 5, 5, 6, 7});
    const BoneWeight body{{0}, {1}};
    const BoneWeight flap{{1}, {1}};
    skin->mesh->SetBoneWeights({body, body, body, body, body, body, flap, flap});
    skin->mesh->SetBindPoses({{}, {}});
    skin->bones = {root->transform, lid};
    const auto shot = [&] {
        const std::int64_t before = Gpu::Totals().triangles;
        const std::vector<Color32> pixels = Shoot().Pixels();
        return std::pair(pixels, Gpu::Totals().triangles - before);
    };

    const auto [folded, foldedTriangles] = shot();
    EXPECT_EQ(foldedTriangles, 2) << "the flap's triangles, each with two corners at one place, are left out";
    EXPECT_EQ(PixelAt(10, 5), red);
    // The same pose as a plain mesh, drawn whole, gives the same picture.
    const Ref<MeshRenderer> whole = SceneObject::Create("Whole")->AddComponent<MeshRenderer>();
    whole->mesh = skin->BakeMesh();
    skin->SetEnabled(false);
    const auto [drawn, drawnTriangles] = shot();
    EXPECT_EQ(drawnTriangles, 4);
    EXPECT_EQ(drawn, folded);

    whole->SetEnabled(false);
    skin->SetEnabled(true);
    lid->SetLocalPosition({0, 10});
    const auto [open, openTriangles] = shot();
    EXPECT_EQ(openTriangles, 4);
    EXPECT_EQ(PixelAt(10, 15), green);
    EXPECT_EQ(PixelAt(10, 5), red);
}

/// A square of one colour in so many rows of two triangles.
std::shared_ptr<Mesh> Rows(Rect area, Color color, int rows) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> corners;
    std::vector<int> triangles;
    for (int row = 0; row <= rows; ++row) {
        const float y = area.y + area.height * static_cast<float>(row) / static_cast<float>(rows);
        corners.insert(corners.end(), {{area.x, y, 0}, {area.XMax(), y, 0}});
        if (row > 0)
            triangles.insert(triangles.end(), {2 * row - 2, 2 * row, 2 * row - 1, 2 * row - 1, 2 * row, 2 * row + 1});
    }
    mesh->SetVertices(std::move(corners));
    mesh->SetColors(std::vector<Color32>(mesh->VertexCount(), Color32(color)));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

TEST_F(Drawing, AMeshRendererDrawsTheCoarsestMeshForItsSizeInEachCamera) {
    // Triangles handed to the device in a frame.
    const auto trianglesOfAFrame = [&] {
        const std::int64_t before = Gpu::Totals().triangles;
        Shoot();
        return Gpu::Totals().triangles - before;
    };
    const Ref<MeshRenderer> renderer = SceneObject::Create()->AddComponent<MeshRenderer>();
    renderer->mesh = Rows(kMiddle, kRed, 4);
    // In any order: the one with the least size above the renderer's.
    renderer->coarser = {{Rows(kMiddle, kBlue, 1), 15}, {Rows(kMiddle, kGreen, 2), 30}};
    struct Case {
        float scale;
        Color color;
        std::int64_t triangles;
    };
    // The square is 20 pixels across at a scale of 1.
    for (const auto& [scale, color, triangles] :
         {Case{2, kRed, 8}, Case{1.5f, kRed, 8}, Case{1.4f, kGreen, 4}, Case{0.7f, kBlue, 2}, Case{0.1f, kBlue, 2}}) {
        renderer->transform->SetLocalScale({scale, scale, 1});
        EXPECT_EQ(trianglesOfAFrame(), triangles) << scale;
        EXPECT_EQ(PixelAt(0, 0), Color32(color)) << scale;
        EXPECT_EQ(renderer->WorldBounds().Size().x, 20 * scale) << "the bounds are those of its own mesh";
    }
    // Turned, it spans as many pixels, though its bounds on the screen are wider.
    renderer->transform->SetLocalScale({1.4f, 1.4f, 1});
    renderer->transform->SetEulerAngles({0, 0, 45});
    EXPECT_EQ(trianglesOfAFrame(), 4);
    renderer->transform->SetEulerAngles({});

    // Another camera sees it at half the size, in the same frame.
    renderer->transform->SetLocalScale({1, 1, 1});
    const auto inset = AddCamera(50);
    inset->depth = 1;
    inset->SetPixelRect({100, 50, 100, 50});
    EXPECT_EQ(trianglesOfAFrame(), 4 + 2);
    EXPECT_EQ(PixelAt(-5, -5), Color32(kGreen)) << "the main camera's";
    EXPECT_EQ(PixelAt(50, 25), Color32(kBlue)) << "the inset's";

    // A mesh of its own is there to be changed, and is drawn at every size.
    inset->SetEnabled(false);
    renderer->OwnMesh()->SetColors(std::vector<Color32>(10, Color32(kWhite)));
    EXPECT_TRUE(renderer->coarser.empty());
    EXPECT_EQ(trianglesOfAFrame(), 8);
    EXPECT_EQ(PixelAt(0, 0), Color32(kWhite));
}

TEST_F(Drawing, ASkinsCoarserMeshFollowsTheSameBones) {
    // A strip whose right end a hand moves; the coarser one has a quarter of its triangles, the same corners.
    const auto root = SceneObject::Create();
    const auto hand = SceneObject::Create("Hand", root->transform)->transform;
    hand->SetLocalPosition({20, 0});
    const auto skin = root->AddComponent<SkinnedMeshRenderer>();
    const auto strip = [](Color color, int columns) {
        auto mesh = std::make_shared<Mesh>();
        std::vector<Vector3> corners;
        std::vector<BoneWeight> weights;
        std::vector<int> triangles;
        for (int column = 0; column <= columns; ++column) {
            const float x = 20.f * static_cast<float>(column) / static_cast<float>(columns);
            corners.insert(corners.end(), {{x, 0, 0}, {x, 10, 0}});
            const BoneWeight weight{{0, 1}, {1 - x / 20, x / 20}};
            weights.insert(weights.end(), {weight, weight});
            const int k = 2 * column;
            if (column > 0) triangles.insert(triangles.end(), {k - 2, k - 1, k, k, k - 1, k + 1});
        }
        mesh->SetVertices(std::move(corners));
        mesh->SetColors(std::vector<Color32>(mesh->VertexCount(), Color32(color)));
        mesh->SetTriangles(std::move(triangles));
        mesh->SetBoneWeights(std::move(weights));
        mesh->SetBindPoses({{}, Matrix4x4::Translate({-20, 0})});
        return mesh;
    };
    skin->mesh = strip(kRed, 4);
    skin->bones = {root->transform, hand};
    const auto trianglesOfAFrame = [&] {
        const std::int64_t before = Gpu::Totals().triangles;
        Shoot();
        return Gpu::Totals().triangles - before;
    };
    const Bounds rest = skin->WorldBounds();
    const auto coarser = strip(kGreen, 1);
    skin->coarser = {{coarser, 30}};

    // Spread to 40 pixels and bent, it is still a strip of 20 units, at a pixel a unit.
    hand->SetLocalPosition({40, 5});
    EXPECT_EQ(trianglesOfAFrame(), 2);
    EXPECT_EQ(DrawnArea(), (RectInt{0, 0, 40, 15}));
    EXPECT_EQ(PixelAt(30, 10), Color32(kGreen));
    EXPECT_EQ(PixelAt(2, 12), Color32(kBlack));
    skin->coarser.clear();
    EXPECT_EQ(trianglesOfAFrame(), 8);
    EXPECT_EQ(DrawnArea(), (RectInt{0, 0, 40, 15})) << "where its own mesh lies";
    EXPECT_EQ(PixelAt(30, 10), Color32(kRed));
    skin->coarser = {{coarser, 30}};
    EXPECT_EQ(skin->WorldBounds().ToRect(), Rect(0, 0, 40, 15)) << "its own mesh's";

    // A bone that scales what it moves makes it larger.
    hand->SetLocalScale({2, 2, 1});
    EXPECT_EQ(trianglesOfAFrame(), 8);
    EXPECT_EQ(PixelAt(30, 10), Color32(kRed));
    hand->SetLocalScale({1, 1, 1});
    hand->SetLocalPosition({20, 0});
    EXPECT_EQ(trianglesOfAFrame(), 2);
    EXPECT_EQ(skin->WorldBounds(), rest);
}

TEST_F(Drawing, SpritesTakeTheirPivotColourAndFlip) {
    const auto renderer = SceneObject::Create()->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Create(FourPixels(), {0, 0, 2, 1}, {0, 0}, 0.1f);
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{0, 0, 20, 10}));
    EXPECT_EQ(PixelAt(5, 5), kRed);

    renderer->flipX = true;
    renderer->color = kWhite.WithAlpha(0.5f);
    Shoot();
    EXPECT_EQ(renderer->WorldBounds().ToRect(), Rect(-20, 0, 20, 10));
    EXPECT_TRUE(IsColor(PixelAt(-15, 5), Color(0, 0.5f, 0)));
}

TEST_F(Drawing, TexturesTileAndShowBlockWritesOnceApplied) {
    const auto texture = FourPixels();
    const auto material = AddQuad({0, 0, 40, 20}, kWhite)->OwnMaterial();
    material->SetShader("Sprites/Default");
    material->SetMainTexture(texture);
    material->SetTextureScale("_MainTex", {2, 1});
    material->SetTextureOffset("_MainTex", {0.5f, 0});
    Shoot();
    EXPECT_EQ((std::vector{PixelAt(5, 5), PixelAt(15, 5), PixelAt(25, 5), PixelAt(35, 15), PixelAt(5, 15)}),
              (std::vector<Color32>{kGreen, kRed, kGreen, kBlue, kBlack}));

    texture->SetPixels({1, 1, 1, 1}, std::vector{kWhite});
    texture->wrapMode = TextureWrapMode::Clamp;
    Shoot();
    EXPECT_EQ(PixelAt(35, 15), kBlack);
    texture->Apply();
    Shoot();
    EXPECT_EQ(PixelAt(35, 15), kWhite);
}

// A texture that takes its pixels as they are is the texture written with them: read, applied and drawn alike, opaque
// or not; an array of the wrong length is refused.
TEST_F(Drawing, ATextureThatTakesItsPixelsIsTheOneWrittenWithThem) {
    const auto material = AddQuad({0, 0, 40, 20}, kWhite)->OwnMaterial();
    material->SetShader("Sprites/Default");
    const auto shot = [&](const std::shared_ptr<Texture>& texture) {
        texture->filterMode = FilterMode::Point;
        material->SetMainTexture(texture);
        Shoot();
        return std::vector{PixelAt(5, 5), PixelAt(25, 5), PixelAt(5, 15), PixelAt(25, 15)};
    };
    for (const Color32 second : {Color32(kGreen), Color32(200, 0, 0, 128)}) {
        const std::vector<Color32> pixels{Color32(kRed), second, Color32(kBlue), Color32(kWhite)};
        const auto taken = std::make_shared<Texture>(2, 2, pixels);
        const auto written = std::make_shared<Texture>(2, 2);
        written->SetPixels(pixels);
        EXPECT_EQ(taken->Pixels(), written->Pixels());
        taken->Apply(true);
        written->Apply(true);
        EXPECT_EQ(taken->IsOpaque(), written->IsOpaque());
        const auto shown = shot(taken);
        EXPECT_EQ(shown, shot(written)) << "a second pixel of alpha " << int{second.a};
        EXPECT_EQ(shown.front(), Color32(kRed));
        EXPECT_EQ(taken->DeviceImage(true).Read({0, 0, 2, 2}), written->DeviceImage(true).Read({0, 0, 2, 2}));
    }
    EXPECT_THROW(Texture(2, 2, std::vector<Color32>(3)), ArgumentError);
}

// A texture no longer readable is drawn as before, as a picture (multiplied by its alpha) and as data (as stored),
// also in the form first asked for after its pixels went; it keeps no copy of them once it has been drawn.
TEST_F(Drawing, ATextureNoLongerReadableDrawsAsBeforeAndLetsItsPixelsGo) {
    const Color halfRed = kRed.WithAlpha(0.5f);
    const auto material = AddQuad({0, 0, 40, 20}, kWhite)->OwnMaterial();
    const auto shootAs = [&](bool picture) {
        material->SetShader(picture ? "Sprites/Default" : "ZelkUber/RGB+A/T/Blend: Alpha");
        Shoot();
        return PixelAt(10, 10);
    };
    for (const bool pictureFirst : {true, false}) {
        for (const Color color : {halfRed, kGreen}) {
            auto texture = std::make_shared<Texture>(4, 4);
            texture->Fill(color);
            texture->Apply(true);
            material->SetMainTexture(texture);
            const Color32 asPicture = color.a == 1 ? color : Color(0.5f, 0, 0);
            const Color32 asData = color.WithAlpha(1);
            for (const bool picture : {pictureFirst, !pictureFirst}) {
                EXPECT_TRUE(IsColor(shootAs(picture), picture ? asPicture : asData))
                    << "drawn as " << (picture ? "a picture" : "data")
                    << " after drawn as the other: " << (picture != pictureFirst) << ", opaque " << (color.a == 1);
            }
        }
    }

    material->SetShader("Sprites/Default");
    for (const bool readable : {true, false}) {
        auto texture = std::make_shared<Texture>(1024, 1024);
        texture->Fill(kBlue);
        texture->Apply(!readable);
        material->SetMainTexture(texture);
        const double before = HeapInUse();
        Shoot();
        EXPECT_EQ(PixelAt(10, 10), Color32(kBlue));
        // The device's picture takes as much as the copy does: four megabytes.
        const double grown = HeapInUse() - before;
        if (readable) {
            EXPECT_GT(grown, 3.5);
            EXPECT_EQ(texture->GetPixel(3, 3), kBlue);
        } else {
            EXPECT_LT(grown, 0.5);
        }
    }
}

// A texture that shows pixels held elsewhere draws them as a texture written with them does, both ways and in either
// order, opaque or not, and lets their holder go once the device holds them; shown anew, it draws the new ones.
TEST_F(Drawing, ATextureShowingPixelsHeldElsewhereDrawsThemAndLetsThemGoOnceTheDeviceHoldsThem) {
    const auto material = AddQuad({0, 0, 40, 20}, kWhite)->OwnMaterial();
    const auto shootAs = [&](const std::shared_ptr<Texture>& texture, bool picture) {
        texture->filterMode = FilterMode::Point;
        material->SetShader(picture ? "Sprites/Default" : "ZelkUber/RGB+A/T/Blend: Alpha");
        material->SetMainTexture(texture);
        Shoot();
        return std::vector{PixelAt(5, 5), PixelAt(25, 5), PixelAt(5, 15), PixelAt(25, 15)};
    };
    for (const bool pictureFirst : {true, false}) {
        for (const Color32 second : {Color32(kGreen), Color32(200, 0, 0, 128)}) {
            auto pixels = std::make_shared<std::vector<Color32>>(
                std::vector{Color32(kRed), second, Color32(kBlue), Color32(kWhite)});
            const std::weak_ptr<const void> holder = pixels;
            const auto shown = std::make_shared<Texture>(2, 2, std::span<const Color32>(*pixels), pixels);
            const auto written = std::make_shared<Texture>(2, 2);
            written->SetPixels(*pixels);
            written->Apply(true);
            pixels.reset();
            EXPECT_FALSE(shown->IsReadable());
            EXPECT_THROW(shown->Pixels(), InvalidOperationError);
            EXPECT_EQ(shown->IsOpaque(), written->IsOpaque());
            EXPECT_FALSE(holder.expired()) << "held until the device holds them";
            for (const bool picture : {pictureFirst, !pictureFirst}) {
                const auto seen = shootAs(shown, picture);
                EXPECT_EQ(seen.front(), Color32(kRed)) << "the texture is drawn";
                EXPECT_EQ(seen, shootAs(written, picture))
                    << "drawn as " << (picture ? "a picture" : "data") << ", alpha " << int{second.a};
                EXPECT_TRUE(holder.expired()) << "let go once drawn";
            }
        }
    }

    // Shown anew after it was drawn: the next drawing shows the new pixels.
    material->SetShader("Sprites/Default");
    const std::vector<Color32> red(4, Color32(kRed));
    const auto texture = std::make_shared<Texture>(2, 2, std::span<const Color32>(red), nullptr);
    EXPECT_EQ(shootAs(texture, true).front(), Color32(kRed));
    auto blue = std::make_shared<std::vector<Color32>>(4, Color32(kBlue));
    const std::weak_ptr<const void> blueHolder = blue;
    texture->ShowHeldPixels(*blue, blue);
    blue.reset();
    EXPECT_TRUE(blueHolder.expired()) << "a texture drawn before takes them at once";
    EXPECT_EQ(shootAs(texture, true).back(), Color32(kBlue));

    EXPECT_THROW(Texture(2, 2, std::span<const Color32>(red).first(3), nullptr), ArgumentError);
    Texture opaqueFormat(2, 2, TextureFormat::RGB24);
    EXPECT_THROW(opaqueFormat.ShowHeldPixels(red, nullptr), NotSupportedError);
    RenderTexture target(2, 2);
    EXPECT_THROW(target.ShowHeldPixels(red, nullptr), NotSupportedError);
}

// A texture shown pixels made when it is drawn makes them only as the device takes them, once, and draws them as a
// texture shown them held does; one let go of or shown other pixels before it is drawn never makes them.
TEST_F(Drawing, ATextureShowingPixelsMadeWhenDrawnMakesThemOnlyForTheDevice) {
    const auto material = AddQuad({0, 0, 40, 20}, kWhite)->OwnMaterial();
    material->SetShader("Sprites/Default");
    const std::vector<Color32> picture{Color32(kRed), Color32(200, 0, 0, 128), Color32(kBlue), Color32(kWhite)};
    int made = 0;
    std::weak_ptr<const void> holder;
    const auto make = [&]() -> Texture::HeldPixels {
        ++made;
        auto pixels = std::make_shared<std::vector<Color32>>(picture);
        holder = pixels;
        return {*pixels, pixels};
    };
    const auto shoot = [&](const std::shared_ptr<Texture>& texture) {
        texture->filterMode = FilterMode::Point;
        material->SetMainTexture(texture);
        Shoot();
        return std::vector{PixelAt(5, 5), PixelAt(25, 5), PixelAt(5, 15), PixelAt(25, 15)};
    };
    const auto held = std::make_shared<Texture>(2, 2, std::span<const Color32>(picture), nullptr);
    const std::vector<Color32> seen = shoot(held);

    const auto shown = std::make_shared<Texture>(2, 2);
    shown->ShowPixelsMadeWhenDrawn(make, false);
    EXPECT_FALSE(shown->IsReadable());
    EXPECT_EQ(made, 0) << "not made until drawn";
    EXPECT_EQ(shoot(shown), seen);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(holder.expired()) << "let go once the device holds them";
    EXPECT_EQ(shoot(shown), seen);
    EXPECT_EQ(made, 1) << "made once";
    shown->ShowPixelsMadeWhenDrawn(make, false);
    EXPECT_EQ(made, 2) << "a texture drawn before makes them at once";
    EXPECT_TRUE(holder.expired());
    EXPECT_EQ(shoot(shown), seen);

    const auto discarded = std::make_shared<Texture>(2, 2);
    discarded->ShowPixelsMadeWhenDrawn(make, false);
    discarded->Discard();
    const auto replaced = std::make_shared<Texture>(2, 2);
    replaced->ShowPixelsMadeWhenDrawn(make, false);
    replaced->ShowHeldPixels(picture, nullptr);
    EXPECT_EQ(shoot(replaced), seen);
    shoot(discarded);
    EXPECT_EQ(made, 2) << "let go of, or shown other pixels, before it was drawn";

    // Written in part before it is drawn, it makes them to keep the rest.
    const auto written = std::make_shared<Texture>(2, 2);
    written->ShowPixelsMadeWhenDrawn(make, false);
    written->WriteToDevice({0, 0, 1, 1}, std::vector<Color32>(1, Color32(kGreen)));
    EXPECT_EQ(made, 3);
    const std::vector<Color32> partly = shoot(written);
    EXPECT_EQ(std::ranges::count(partly, Color32(kGreen)), 1);
    EXPECT_EQ(std::ranges::count(partly, Color32(kBlue)), 1);

    const auto tooFew = std::make_shared<Texture>(2, 2);
    tooFew->ShowPixelsMadeWhenDrawn([] { return Texture::HeldPixels{}; }, false);
    EXPECT_THROW(tooFew->WriteToDevice({0, 0, 1, 1}, std::vector<Color32>(1, Color32(kGreen))), ArgumentError);
    Texture opaqueFormat(2, 2, TextureFormat::RGB24);
    EXPECT_THROW(opaqueFormat.ShowPixelsMadeWhenDrawn(make, true), NotSupportedError);
    RenderTexture target(2, 2);
    EXPECT_THROW(target.ShowPixelsMadeWhenDrawn(make, false), NotSupportedError);
}

// A large picture that is not opaque, drawn multiplied by its alpha, is multiplied a band of rows at a time: the
// device's picture is all that its drawing adds to what the process holds.
TEST_F(Drawing, ALargeTranslucentPictureIsDrawnWithoutACopyOfItWhole) {
    constexpr int kWidth = 4096, kHeight = 2048;
    constexpr double kPicture = kWidth * kHeight * 4.0 / (1 << 20);
    const std::vector<Color32> pixels(static_cast<std::size_t>(kWidth) * kHeight, Color32(200, 0, 0, 128));
    const auto texture = std::make_shared<Texture>(kWidth, kHeight, std::span<const Color32>(pixels), nullptr);
    const auto material = AddQuad({0, 0, 40, 20}, kWhite)->OwnMaterial();
    material->SetShader("Sprites/Default");
    // Drawn once with a small picture, so that what the drawing itself takes is had before.
    const std::vector<Color32> small(4, Color32(200, 0, 0, 128));
    material->SetMainTexture(std::make_shared<Texture>(2, 2, std::span<const Color32>(small), nullptr));
    Shoot();
    material->SetMainTexture(texture);
    // Resident memory as the kernel tells it, or under the address sanitizer, which keeps freed blocks, the heap held
    // at once as its allocator tells each block made and freed.
    const double before = HeldPeak(true);
    ASSERT_GE(before, 0) << "the peak can be told";
    Shoot();
    const double rise = HeldPeak() - before;
    StopCountingHeld();
    EXPECT_NEAR(PixelAt(10, 10).r, 100, 2) << "half of its red over the black clear";
    EXPECT_GT(rise, 0.8 * kPicture) << "the device holds the picture";
    EXPECT_LT(rise, 1.5 * kPicture) << rise / kPicture << " pictures";
}

// A texture no longer readable takes a block straight into its pictures on the device, drawn as a picture (multiplied
// by its alpha) and as data (as stored), whether the block makes it opaque or not; before it is first drawn, into the
// pixels that it keeps until then. It keeps no copy of its pixels for it.
TEST_F(Drawing, ATextureNoLongerReadableTakesABlockStraightToTheDevice) {
    const Color halfRed = kRed.WithAlpha(0.5f);
    const auto material = AddQuad({0, 0, 40, 20}, kWhite)->OwnMaterial();
    const auto shootAs = [&](bool picture, float x) {
        material->SetShader(picture ? "Sprites/Default" : "ZelkUber/RGB+A/T/Blend: Alpha");
        Shoot();
        return PixelAt(static_cast<int>(x), 10);
    };
    const auto seen = [](Color color, bool picture) {
        return Color32(picture ? Color(color.r * color.a, color.g * color.a, color.b * color.a) : color.WithAlpha(1));
    };
    struct Case {
        Color before, block;
        bool whole, drawnBefore;
    };
    for (const auto& [before, block, whole, drawnBefore] :
         {Case{halfRed, kGreen, true, true}, Case{halfRed, kGreen, false, true}, Case{kGreen, halfRed, false, true},
          Case{halfRed, kBlue.WithAlpha(0.5f), false, true}, Case{kGreen, halfRed, true, false},
          Case{halfRed, kBlue, false, false}}) {
        for (const bool picture : {true, false}) {
            SCOPED_TRACE(fmt::format("whole {}, drawn before {}, as a picture {}, opaque before {}", whole, drawnBefore,
                                     picture, before.a == 1));
            auto texture = std::make_shared<Texture>(4, 4);
            texture->Fill(before);
            texture->Apply(true);
            material->SetMainTexture(texture);
            if (drawnBefore) EXPECT_TRUE(IsColor(shootAs(picture, 10), seen(before, picture)));
            // The left half of the texture, or all of it; the point at x 10 lies in its second column, x 30 in its
            // last.
            const RectInt area = whole ? RectInt{0, 0, 4, 4} : RectInt{0, 0, 2, 4};
            texture->WriteToDevice(area, std::vector<Color32>(16, Color32(block)));
            EXPECT_FALSE(texture->IsReadable());
            for (const bool way : {picture, !picture}) {
                EXPECT_TRUE(IsColor(shootAs(way, 10), seen(block, way))) << "written, drawn as a picture " << way;
                EXPECT_TRUE(IsColor(shootAs(way, 30), seen(whole ? block : before, way)))
                    << "beside the block, drawn as a picture " << way;
            }
        }
    }

    // Showing pixels held elsewhere, not drawn yet: it copies them to take the block, and lets their holder go.
    {
        auto held = std::make_shared<std::vector<Color32>>(16, Color32(kGreen));
        const std::weak_ptr<const void> holder = held;
        auto texture = std::make_shared<Texture>(4, 4);
        texture->ShowHeldPixels(*held, held);
        held.reset();
        texture->WriteToDevice({0, 0, 2, 4}, std::vector<Color32>(8, Color32(kBlue)));
        EXPECT_TRUE(holder.expired());
        material->SetMainTexture(texture);
        EXPECT_TRUE(IsColor(shootAs(true, 10), Color32(kBlue)));
        EXPECT_TRUE(IsColor(shootAs(true, 30), Color32(kGreen)));
    }

    material->SetShader("Sprites/Default");
    auto texture = std::make_shared<Texture>(1024, 1024);
    texture->Fill(kBlue);
    texture->Apply(true);
    material->SetMainTexture(texture);
    Shoot();
    const std::vector<Color32> block(1024 * 512, Color32(kGreen));
    const double before = HeapInUse();
    texture->WriteToDevice({0, 0, 1024, 512}, block);
    Shoot();
    EXPECT_EQ(PixelAt(10, 1), Color32(kGreen));
    EXPECT_LT(HeapInUse() - before, 0.5) << "no copy of the four megabytes of pixels";
}

// A texture of alpha alone keeps a byte a pixel on the device and no colour: drawn as a picture and as data, however it
// was written, it shows what a texture of white of the same alphas shows, to the bit, sampled between its pixels too.
TEST_F(Drawing, ATextureOfAlphaAloneDrawsAsWhiteOfItsAlpha) {
    const Shader& data = Shader::Register({.name = "Test/AlphaRedBlue",
                                           .properties = {{"_MainTex", PropertyKind::DataTexture}},
                                           .fragment = "vec4 seen = texture(_MainTex, uv); "
                                                       "return vec4(seen.a, seen.r, seen.b, 1.0);"});
    const auto material = AddQuad({-100, -50, 200, 100}, kWhite)->OwnMaterial();
    std::mt19937 random(3);
    const auto coloured = [&](int count, bool opaque) {
        std::vector<Color32> pixels(static_cast<std::size_t>(count));
        for (Color32& pixel : pixels) {
            pixel = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                     static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(opaque ? 255 : random())};
        }
        return pixels;
    };
    const auto white = [](std::vector<Color32> pixels) {
        for (Color32& pixel : pixels) pixel = {255, 255, 255, pixel.a};
        return pixels;
    };
    auto alpha = std::make_shared<Texture>(8, 8, TextureFormat::Alpha8);
    auto reference = std::make_shared<Texture>(8, 8);
    const auto shootBoth = [&](bool picture, std::string_view after, bool opaque = false) {
        SCOPED_TRACE(fmt::format("after {}, drawn as {}", after, picture ? "a picture" : "data"));
        if (picture) {
            material->SetShader("Sprites/Default");
        } else {
            material->SetShader(&data);
        }
        material->SetMainTexture(reference);
        const std::vector<Color32> expected = Shoot().Pixels();
        material->SetMainTexture(alpha);
        const std::vector<Color32> seen = Shoot().Pixels();
        EXPECT_EQ(std::ranges::mismatch(seen, expected).in1 - seen.begin(), std::ssize(seen))
            << "the first that differs";
        EXPECT_EQ(std::ranges::count_if(seen, [&](Color32 pixel) { return pixel != seen.front(); }) > 1000, !opaque)
            << "its alphas show";
    };

    const std::vector<Color32> first = coloured(64, false);
    alpha->SetPixels(first);
    reference->SetPixels(white(first));
    EXPECT_EQ(alpha->Pixels(), reference->Pixels()) << "it keeps white of the alphas";
    alpha->Apply();
    reference->Apply();
    for (const bool picture : {true, false}) shootBoth(picture, "a readable write");

    // No longer readable, drawn as a picture only; then written whole and opaque, when the picture multiplied by its
    // alpha serves both ways; then in part and translucent, when it needs two again.
    alpha = std::make_shared<Texture>(8, 8, TextureFormat::Alpha8);
    reference = std::make_shared<Texture>(8, 8);
    alpha->SetPixels(first);
    reference->SetPixels(white(first));
    alpha->Apply(true);
    reference->Apply(true);
    shootBoth(true, "letting its pixels go");
    const std::vector<Color32> opaque = coloured(64, true);
    alpha->WriteToDevice({0, 0, 8, 8}, opaque);
    reference->WriteToDevice({0, 0, 8, 8}, white(opaque));
    shootBoth(false, "an opaque write", true);
    const std::vector<Color32> block = coloured(12, false);
    alpha->WriteToDevice({2, 3, 4, 3}, block);
    reference->WriteToDevice({2, 3, 4, 3}, white(block));
    for (const bool picture : {false, true}) shootBoth(picture, "a translucent block");

    // On the device a byte a pixel, read back as white of it.
    Gpu::Image& image = alpha->DeviceImage(false);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, image.Name());
    GLint bits[4] = {};
    for (int channel = 0; const GLenum size :
                          {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE}) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, size, &bits[channel++]);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    EXPECT_EQ(std::vector(bits, bits + 4), (std::vector{8, 0, 0, 0}));
    EXPECT_EQ(image.Read({0, 0, 8, 8}), reference->DeviceImage(false).Read({0, 0, 8, 8}));
    EXPECT_EQ(alpha->DeviceImage(true).Read({0, 0, 8, 8}), reference->DeviceImage(true).Read({0, 0, 8, 8}));

    // Shown its alphas alone, a byte a pixel held elsewhere, with mipmaps or without, it draws as white of them, and
    // lets their holder go once the device holds them; written before it is drawn, it takes a copy of them first.
    for (const bool mipmaps : {false, true}) {
        for (const bool writtenFirst : {false, true}) {
            SCOPED_TRACE(fmt::format("mipmaps {}, written first {}", mipmaps, writtenFirst));
            auto bytes = std::make_shared<std::vector<std::uint8_t>>();
            for (const Color32 pixel : first) bytes->push_back(pixel.a);
            const std::weak_ptr<const void> holder = bytes;
            alpha = std::make_shared<Texture>(8, 8, std::span<const std::uint8_t>(*bytes), bytes, mipmaps);
            reference = std::make_shared<Texture>(8, 8, TextureFormat::RGBA32, mipmaps);
            reference->SetPixels(white(first));
            reference->Apply(true);
            bytes.reset();
            EXPECT_EQ(alpha->Format(), TextureFormat::Alpha8);
            EXPECT_FALSE(alpha->IsReadable());
            EXPECT_FALSE(holder.expired()) << "held until the device holds them";
            if (writtenFirst) {
                alpha->WriteToDevice({2, 3, 4, 3}, block);
                reference->WriteToDevice({2, 3, 4, 3}, white(block));
                EXPECT_TRUE(holder.expired()) << "copied to take the block";
            }
            for (const bool picture : {false, true}) shootBoth(picture, "showing alphas held elsewhere");
            EXPECT_TRUE(holder.expired()) << "let go once drawn";
        }
    }
    const std::vector<std::uint8_t> few(63);
    EXPECT_THROW(Texture(8, 8, std::span<const std::uint8_t>(few), nullptr), ArgumentError);

    // A large one takes no pixel of four bytes for them: the device's byte a pixel is all that its drawing adds.
    constexpr int kSide = 2048;
    constexpr double kBytes = kSide * kSide / double(1 << 20);
    const std::vector<std::uint8_t> large(static_cast<std::size_t>(kSide) * kSide, 128);
    material->SetShader(&data);
    material->SetMainTexture(reference);
    Shoot();
    const double before = HeldPeak(true);
    ASSERT_GE(before, 0) << "the peak can be told";
    material->SetMainTexture(std::make_shared<Texture>(kSide, kSide, std::span<const std::uint8_t>(large), nullptr));
    Shoot();
    const double rise = HeldPeak() - before;
    StopCountingHeld();
    EXPECT_NEAR(PixelAt(10, 10).r, 128, 1) << "drawn as its alpha";
    EXPECT_LT(rise, 2.5 * kBytes) << rise / kBytes << " bytes a pixel";
}

// A texture that lets go of its pictures gives the device's back at once; drawn before it is made anew, it is blank,
// and made anew it is drawn as its new pixels are.
TEST_F(Drawing, ATextureThatLetsGoOfItsPicturesGivesThemBackAndIsBlankUntilMadeAnew) {
    const auto material = AddQuad({0, 0, 40, 20}, kWhite)->OwnMaterial();
    material->SetShader("Sprites/Default");
    auto texture = std::make_shared<Texture>(64, 64);
    texture->Fill(kBlue);
    texture->Apply(true);
    material->SetMainTexture(texture);
    Shoot();
    EXPECT_EQ(PixelAt(10, 10), Color32(kBlue));
    const unsigned picture = texture->DeviceImage(true).Name();
    ASSERT_TRUE(glIsTexture(picture));
    texture->Discard();
    EXPECT_FALSE(glIsTexture(picture)) << "the device's picture is deleted";
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_THROW(texture->Fill(kRed), InvalidOperationError);
    EXPECT_THROW(texture->WriteToDevice({0, 0, 1, 1}, std::vector{Color32(kRed)}), InvalidOperationError)
        << "it has no picture to take the block";
    EXPECT_EQ(texture->Width(), 64) << "it keeps its size";
    Shoot();
    EXPECT_EQ(PixelAt(10, 10), Color32(Color::Black())) << "blank, the quad shows nothing over the clear";

    texture->Reinitialize(64, 64);
    texture->Fill(kGreen);
    texture->Apply(true);
    Shoot();
    EXPECT_EQ(PixelAt(10, 10), Color32(kGreen));
}

// A readable texture that forgets its pictures on the device keeps its pixels and makes the pictures again from them
// when next drawn; one no longer readable, whose pictures are its only copy, keeps them.
TEST_F(Drawing, AReadableTextureForgetsItsPicturesOnTheDeviceAndMakesThemAgainWhenDrawn) {
    const auto material = AddQuad({0, 0, 40, 20}, kWhite)->OwnMaterial();
    material->SetShader("Sprites/Default");
    auto texture = std::make_shared<Texture>(64, 64);
    texture->Fill(kBlue);
    texture->Apply();
    material->SetMainTexture(texture);
    Shoot();
    const unsigned picture = texture->DeviceImage(true).Name();
    ASSERT_TRUE(glIsTexture(picture));
    texture->ForgetDevicePictures();
    EXPECT_FALSE(glIsTexture(picture)) << "the device's picture is deleted";
    EXPECT_TRUE(texture->IsReadable());
    EXPECT_EQ(texture->GetPixel(3, 3), kBlue);
    texture->SetPixel(0, 0, kRed);
    Shoot();
    EXPECT_EQ(PixelAt(10, 10), Color32(kBlue)) << "drawn again from its pixels";

    texture->Apply(true);
    Shoot();
    const unsigned kept = texture->DeviceImage(true).Name();
    texture->ForgetDevicePictures();
    EXPECT_TRUE(glIsTexture(kept)) << "no longer readable, it keeps its only copy";
    Shoot();
    EXPECT_EQ(PixelAt(10, 10), Color32(kBlue));
}

TEST_F(Drawing, ATexturesMipmapsAreThoseTheDriverMakesOfItsPicture) {
    // The driver's own, made from the same picture, is the measure: to the bit where each side halves evenly.
    struct Case {
        Vector2Int size;
        bool premultiplied;
        int tolerance;
        /// If not, the picture asked for is made from the other, the pixels having gone.
        bool readable = true;
    };
    std::mt19937 random(5);
    for (const auto& [size, premultiplied, tolerance, readable] :
         {Case{{64, 16}, false, 0}, Case{{32, 32}, true, 0}, Case{{1, 8}, false, 0}, Case{{37, 21}, false, 1},
          Case{{16, 32}, true, 0, false}}) {
        SCOPED_TRACE(fmt::format("{} x {}, premultiplied {}", size.x, size.y, premultiplied));
        Texture texture(size.x, size.y, TextureFormat::RGBA32, true);
        std::vector<Color32> picture(static_cast<std::size_t>(size.x) * size.y);
        for (Color32& pixel : picture) {
            pixel = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                     static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random() % 3 ? random() : 255)};
        }
        texture.SetPixels(picture);
        texture.Apply(!readable);
        if (!readable) texture.DeviceImage(!premultiplied);
        const auto check = [&] {
            const unsigned own = texture.DeviceImage(premultiplied).Name();
            std::vector<Color32> uploaded = picture;
            if (premultiplied) {
                for (Color32& pixel : uploaded) pixel = Draw::Premultiplied(pixel);
            }
            GLint boundTexture = 0;
            GLint boundFramebuffer = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFramebuffer);
            const int levels = std::bit_width(static_cast<unsigned>(std::max(size.x, size.y)));
            GLuint driver = 0;
            glGenTextures(1, &driver);
            glBindTexture(GL_TEXTURE_2D, driver);
            glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, size.x, size.y);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
            glGenerateMipmap(GL_TEXTURE_2D);
            GLuint framebuffer = 0;
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            const auto read = [&](GLuint image, int level, Vector2Int extent) {
                std::vector<Color32> pixels(static_cast<std::size_t>(extent.x) * extent.y);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image, level);
                glReadPixels(0, 0, extent.x, extent.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                return pixels;
            };
            int compared = 0;
            int worst = 0;
            Vector2Int extent = size;
            for (int level = 1; level < levels; ++level) {
                extent = {std::max(1, extent.x / 2), std::max(1, extent.y / 2)};
                const std::vector<Color32> theirs = read(driver, level, extent);
                const std::vector<Color32> ours = read(own, level, extent);
                for (std::size_t i = 0; i < ours.size(); ++i) {
                    for (const auto channel : {&Color32::r, &Color32::g, &Color32::b, &Color32::a})
                        worst = std::max(worst, std::abs(ours[i].*channel - theirs[i].*channel));
                }
                compared += static_cast<int>(ours.size());
            }
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteTextures(1, &driver);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
            EXPECT_GT(compared, 0);
            EXPECT_LE(worst, tolerance);
        };
        check();
        if (!readable) continue;
        // A block written later remakes them from the whole picture.
        const Color32 written(250, 10, 10, 200);
        texture.SetPixels({0, 0, 1, 3}, std::vector<Color32>(3, written));
        texture.Apply();
        for (const int y : {0, 1, 2}) picture[static_cast<std::size_t>(y * size.x)] = written;
        check();
    }
}

TEST_F(Drawing, ATextureOfOnePixelShowsThatPixelAsATextureOfTwoWould) {
    // Edges that are multisampled, under a veil of all but a row of the screen; one over all of it is laid over as
    // the picture is smoothed, which rounds otherwise.
    AddQuad({-60.3f, -20.6f, 70.45f, 50.2f}, kRed);
    AddQuad({-10.7f, -40.15f, 80.3f, 45.55f}, Color(0.2f, 0.6f, 1, 0.55f), 1);
    struct Case {
        Color pixel;
        Color tint;
    };
    const Color veil(112.f / 255, 0, 181.f / 255, 0.37f);
    std::shared_ptr<Texture> texture;
    Color tint;
    Rendering::Overlay().Add(Owner::RunLong(), [&] { Draw::Quad({0, 0, 200, 99}, tint, texture.get()); });
    const std::vector<Case> cases{{veil, kWhite},
                                  {veil.WithAlpha(0.81f), kWhite},
                                  {kWhite, Color(0.3f, 0.9f, 0.2f, 0.45f)},
                                  {Color(1, 0.5f, 0.1f), kWhite},
                                  {veil, Color(0.5f, 0.5f, 1, 0.7f)},
                                  {Color::Clear(), kWhite}};
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Color pixel = cases[index].pixel;
        tint = cases[index].tint;
        const auto shootUnder = [&](int width) {
            texture = std::make_shared<Texture>(width, 1);
            texture->Fill(pixel);
            texture->Apply();
            return Shoot().Pixels();
        };
        const std::vector<Color32> one = shootUnder(1);
        EXPECT_EQ(one, shootUnder(2)) << "case " << index;
    }
    texture = nullptr;
}

TEST_F(Drawing, LinesHaveWidthCapsAndEndColours) {
    const auto line = SceneObject::Create()->AddComponent<LineRenderer>();
    line->points = {{-40, 0}, {0, 0}, {0, 0}, {40, 0}};
    line->widthMultiplier = 20;
    line->startColor = kRed;
    line->endColor = kBlue;
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{-40, -10, 80, 20}));
    EXPECT_TRUE(IsColor(PixelAt(0, 0), Color(0.5f, 0, 0.5f), 4));

    line->capVertices = 9;
    line->useWorldSpace = false;
    line->transform->SetPosition({0, 20});
    line->SetWidths(20, 10);
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{-50, 10, 95, 20}));
    EXPECT_EQ(PixelAt(-49, 28), kBlack);
    EXPECT_EQ(PixelAt(38, 27), kBlack);
    EXPECT_THROW(line->SetPosition(4, {}), RangeError);
}

TEST_F(Drawing, OverlaysDrawInPixelsAfterTheCameras) {
    AddQuad({-100, -50, 200, 100}, kRed);
    Rendering::Overlay().Add(Owner::RunLong(), [] {
        {
            const Draw::Scope scope;
            Draw::SetView({0, 1, 1, -1});
            Draw::SetClip(RectInt{0, 0, 50, 100});
            Draw::Quad({0, 0, 1, 0.1f}, kGreen);
        }
        Draw::Lines(std::vector<Vector3>{{100, 50.5f}, {130, 50.5f}}, Material(), kBlue);
    });
    Shoot();
    EXPECT_EQ(CountPixels(kGreen), 500);
    EXPECT_EQ(PixelAt(-99, 49), kGreen);
    EXPECT_EQ(CountPixels(kBlue), 30);
    EXPECT_EQ(PixelAt(29, 0), kBlue);

    Texture piece(2, 2);
    piece.ReadPixels({100, 50, 5, 5}, 1, 0);
    EXPECT_EQ(piece.Pixels(), (std::vector<Color32>{Color::Clear(), kBlue, Color::Clear(), kRed}));
}

TEST_F(Drawing, BlitsCopyAlphaAndScreenshotsAreUpright) {
    const auto target = std::make_shared<RenderTexture>(2, 2);
    {
        const Draw::Scope scope(target);
        Draw::Clear(kWhite);
    }
    const auto source = FourPixels();
    Draw::Blit(*source, target);
    EXPECT_EQ(target->Pixels(), source->Pixels());

    AddQuad({-100, -50, 1, 1}, kRed);
    Step();
    const auto file = Files::ProfileFolder() / "shot.png";
    ASSERT_TRUE(Rendering::SaveScreenshot(file));
    EXPECT_EQ(Texture::DecodePng(Files::ReadBytes(file).value())->GetPixel(0, 0), kRed);
    // Enlarged, each pixel becomes a square; beyond the largest texture the factor stops there.
    ASSERT_TRUE(Rendering::SaveScreenshot(file, 3));
    const auto enlarged = Texture::DecodePng(Files::ReadBytes(file).value());
    EXPECT_EQ(enlarged->Size(), Vector2(Screen::Width() * 3, Screen::Height() * 3));
    EXPECT_EQ(enlarged->GetPixel(2, 2), kRed);
    EXPECT_NE(enlarged->GetPixel(3, 3), kRed);
    ASSERT_TRUE(Rendering::SaveScreenshot(file, 1000));
    EXPECT_LE(Texture::DecodePng(Files::ReadBytes(file).value())->Width(), Texture::kLargestSide);
}

TEST_F(Drawing, TheScreenChangesSizeOnlyBetweenScenes) {
    Screen::RequestSize(120, 90);
    EXPECT_EQ(Shoot().Width(), 200);
    LoadScene("Next");
    EXPECT_EQ(Shoot().Size(), Vector2(120, 90));
    EXPECT_EQ(DrawnArea(), RectInt{}) << "black without a camera";

    EXPECT_EQ(Window::FitPicture({200, 100}, {400, 400}), (RectInt{0, 100, 400, 200}));
    EXPECT_EQ(Window::FitPicture({200, 100}, {400, 50}), (RectInt{150, 0, 100, 50}));
}

// A scene whose frames were the largest so far leaves behind none of the room that their vertices took: the next
// scene's frames take what they need anew, and draw as before.
TEST_F(Drawing, TheRoomThatTheLastScenesLargestFramesTookGoesWithIt) {
    KeepAcrossSceneLoads(camera->sceneObject);
    const auto aQuietScene = [&] {
        AddQuad(kMiddle, kRed);
        SceneObject::Create()->AddComponent<MeshRenderer>()->mesh =
            MeshOfRectangles({{{-100, -50, 1, 1}, kBlue.WithAlpha(0.5f)}});
        Shoot();
        Shoot();
    };
    // The second change builds ahead the programs that the first scene's frames drew with.
    for (const char* scene : {"Quiet", "Still"}) {
        LoadScene(scene);
        aQuietScene();
    }
    const double before = HeapInUse();

    // Some 80,000 vertices, translucent, so drawn whole.
    const Ref<MeshRenderer> many = SceneObject::Create()->AddComponent<MeshRenderer>();
    many->mesh = [] {
        std::vector<std::pair<Rect, Color>> squares;
        for (int i = 0; i < 20000; ++i) {
            squares.emplace_back(Rect(-100 + i % 200, -50 + i / 200 % 100, 1, 1), kBlue.WithAlpha(0.5f));
        }
        return MeshOfRectangles(squares);
    }();
    Shoot();
    EXPECT_GT(HeapInUse() - before, 8);

    // The mesh goes now, not with the husks of the scene.
    many->mesh = nullptr;
    LoadScene("Next");
    aQuietScene();
    EXPECT_LT(HeapInUse() - before, 0.5);
    EXPECT_EQ(CountPixels(kRed), 400);
}

/// A shader with a program of its own, told apart from the others by `i`.
const Shader& StripedShader(const std::string& name, int i) {
    return Shader::Register(
        {.name = "Test/" + name, .fragment = fmt::format("return vec4(tint.rgb * abs(sin(uv.x * {}.0)), tint.a);", i)});
}

// As a scene begins, a program that only scenes gone by drew is let go, with what the driver built for it, and linked
// again when next used: it draws as before. What the scene coming in drew on its last visit stays linked, and so does
// what a scene drew that the way goes out from and comes back to, through a scene between each way.
TEST_F(Drawing, ProgramsThatOnlyScenesGoneByDrewAreLetGoAndLinkedAgainWhenNextUsed) {
    KeepAcrossSceneLoads(camera->sceneObject);
    const Shader& harbour = StripedShader("Harbour", 2);
    const Shader& crossing = StripedShader("Crossing", 3);
    const Shader& walk = StripedShader("Walk", 4);
    const auto lesson = [&](int i) -> const Shader& { return StripedShader("Lesson" + std::to_string(i), 5 + i); };
    const auto visit = [&](const std::string& scene) {
        LoadScene(scene);
        const auto addQuad = [&](Rect area, const Shader& shader) {
            AddQuad(area, kRed)->OwnMaterial()->SetShader(shader.Name());
        };
        addQuad({-100, -50, 20, 20}, scene == "Harbour" ? harbour : scene == "Crossing" ? crossing : walk);
        for (int i = 0; scene == "Lesson" && i < 4; ++i) addQuad({-40.f + 20 * i, -10, 20, 20}, lesson(i));
        return Shoot().Pixels();
    };
    const auto linked = [](const Shader& shader) { return shader.ProgramFor(0).IsLinked(); };
    const auto lessonLinked = [&] { return linked(lesson(0)) && linked(lesson(3)); };

    for (int i = 0; i < 2; ++i) {
        visit("Harbour");
        visit("Crossing");
    }
    const std::vector<Color32> first = visit("Lesson");
    const double withTheLesson = HeapInUse();
    EXPECT_TRUE(linked(harbour) && linked(crossing));
    visit("Crossing");
    EXPECT_TRUE(lessonLinked() && linked(harbour));
    visit("Harbour");
    EXPECT_FALSE(linked(lesson(0)) || linked(lesson(3)));
    EXPECT_TRUE(linked(harbour) && linked(crossing));
    // What the driver built for them goes with them.
    EXPECT_LT(HeapInUse(), withTheLesson - 0.5);

    // Another scene from the harbour and back: the harbour's stays throughout, the other's goes as it is back.
    visit("Crossing");
    visit("Walk");
    EXPECT_TRUE(linked(harbour));
    visit("Crossing");
    EXPECT_TRUE(linked(walk) && linked(harbour));
    visit("Harbour");
    EXPECT_FALSE(linked(walk));

    // The lesson again: its programs are linked anew and draw as before. Visited twice, they stay while the way
    // passes the harbour, and go once the lesson is some scenes behind.
    visit("Crossing");
    EXPECT_EQ(visit("Lesson"), first);
    EXPECT_TRUE(lessonLinked() && linked(harbour));
    visit("Crossing");
    visit("Harbour");
    EXPECT_TRUE(lessonLinked());
    for (const char* scene : {"Crossing", "Walk", "Crossing", "Harbour", "Crossing"}) visit(scene);
    EXPECT_FALSE(linked(lesson(0)));
    EXPECT_TRUE(linked(harbour) && linked(crossing));
}

// A program built ahead for the first frames of scenes to come is linked before the first of them begins. One that
// most scenes draw stays linked for the run; another only until it is first drawn: from then on it goes as any other
// does, and is linked again when next drawn.
TEST_F(Drawing, AProgramBuiltAheadForTheScenesToComeStaysOnlyWhileTheyDrawIt) {
    KeepAcrossSceneLoads(camera->sceneObject);
    const Shader& everywhere = StripedShader("Everywhere", 11);
    const Shader& cards = StripedShader("Cards", 12);
    Rendering::ReadyAhead(everywhere.Definition());
    Rendering::ReadyAhead(cards.Definition(), false);
    const auto linked = [](const Shader& shader) { return shader.ProgramFor(0).IsLinked(); };
    const auto visit = [&](const std::string& scene) {
        LoadScene(scene);
        if (scene == "Hub") AddQuad({-100, -50, 200, 100}, kRed)->OwnMaterial()->SetShader(cards.Name());
        return Shoot().Pixels();
    };
    visit("Logo");
    visit("Loading");
    ASSERT_TRUE(linked(everywhere) && linked(cards)) << "built as the first scene ends";
    visit("Loading");
    EXPECT_TRUE(linked(cards)) << "kept until it is drawn";
    const std::vector<Color32> hub = visit("Hub");
    visit("Loading");
    EXPECT_TRUE(linked(cards)) << "the hub drew it";
    visit("Map");
    EXPECT_FALSE(linked(cards)) << "no scene draws it now";
    for (const char* scene : {"Loading", "Lesson", "Loading", "Map"}) visit(scene);
    EXPECT_TRUE(linked(everywhere)) << "kept for the run, though nothing draws it here";
    visit("Loading");
    EXPECT_EQ(visit("Hub"), hub);
}

// A linked program is kept as the driver gives it out, and linked from that when it is next linked, as it is in a later
// process, without being compiled: it draws the same. What the driver refuses, or what was kept for other sources, is
// not taken: those are compiled and kept anew.
TEST_F(Drawing, ALinkedProgramIsKeptAndLinkedAgainFromWhatWasKeptWithoutCompiling) {
    KeepAcrossSceneLoads(camera->sceneObject);
    Shoot();
    const std::filesystem::path folder = Files::ProfileFolder() / "linked";
    Gpu::KeepLinkedProgramsIn(folder);
    struct Restore {
        ~Restore() { Window::KeepDriversProgramsIn(Files::UserCacheFolder()); }
    } restore;
    const auto keptFor = [&](std::string_view text) {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (Files::ReadText(entry.path()).value_or("").find(text) != std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    };

    const Shader& stripes = Shader::Register(
        {.name = "Test/KeptStripes", .fragment = "return vec4(tint.rgb * abs(sin(uv.x * 17.0)), tint.a);"});
    const auto visit = [&](const std::string& scene) {
        LoadScene(scene);
        if (scene == "Stripes") AddQuad({-100, -50, 200, 100}, kRed)->OwnMaterial()->SetShader(stripes.Name());
        return Shoot().Pixels();
    };
    const std::vector<Color32> compiled = visit("Stripes");
    ASSERT_EQ(keptFor("uv.x * 17.0").size(), 1u);
    const std::optional<std::string> kept = Files::ReadText(keptFor("uv.x * 17.0").front());
    visit("Harbour");
    visit("Crossing");
    ASSERT_FALSE(stripes.ProgramFor(0).IsLinked());
    EXPECT_EQ(visit("Stripes"), compiled);
    EXPECT_EQ(Files::ReadText(keptFor("uv.x * 17.0").front()), kept);

    const auto attached = [](GLuint program) {
        GLint count = -1;
        glGetProgramiv(program, GL_ATTACHED_SHADERS, &count);
        return count;
    };
    constexpr const char* kVertex =
        "#version 300 es\nlayout(location = 0) in vec3 at;\nvoid main() { gl_Position = vec4(at, 1.0); }";
    constexpr const char* kShaded =
        "#version 300 es\nprecision highp float;\nuniform vec4 shade;\nout vec4 color;\nvoid main() { color = shade; }";
    constexpr const char* kGreen =
        "#version 300 es\nprecision highp float;\nout vec4 color;\nvoid main() { color = vec4(0.0, 1.0, 0.0, 1.0); }";
    std::string log;
    std::vector<GLuint> programs;
    const auto link = [&](const char* fragment) {
        return programs.emplace_back(Gpu::LinkProgram(kVertex, fragment, log));
    };
    EXPECT_EQ(attached(link(kShaded)), 2);
    EXPECT_EQ(attached(link(kShaded)), 0) << "compiled again";
    EXPECT_GE(glGetUniformLocation(programs.back(), "shade"), 0);
    const std::filesystem::path shaded = keptFor("uniform vec4 shade").at(0);

    // The driver refuses what is kept, as after an update: compiled, and kept anew.
    // The driver need not give out the same bytes for a program compiled anew as it did the first time (one run on a
    // busy machine did not), so what is kept anew is checked by being linked from without compiling.
    const std::string whole = Files::ReadText(shaded).value();
    const std::string damaged = whole.substr(0, whole.size() - 64) + std::string(64, 'x');
    ASSERT_TRUE(Files::Save(shaded, damaged));
    EXPECT_EQ(attached(link(kShaded)), 2);
    EXPECT_NE(Files::ReadText(shaded).value_or(damaged), damaged);
    EXPECT_EQ(attached(link(kShaded)), 0);

    // What is kept under another program's name is that program's, not this one's.
    EXPECT_EQ(attached(link(kGreen)), 2);
    const std::filesystem::path green = keptFor("vec4(0.0, 1.0, 0.0, 1.0)").at(0);
    ASSERT_TRUE(Files::Save(green, whole));
    EXPECT_EQ(attached(link(kGreen)), 2);
    EXPECT_EQ(glGetUniformLocation(programs.back(), "shade"), -1);
    // Kept anew as above: no longer the other program's, and linked from without compiling.
    EXPECT_NE(Files::ReadText(green).value_or(whole), whole);
    EXPECT_EQ(attached(link(kGreen)), 0);
    EXPECT_EQ(glGetUniformLocation(programs.back(), "shade"), -1);
    EXPECT_TRUE(std::ranges::find(programs, 0u) == programs.end()) << log;
    for (const GLuint program : programs) glDeleteProgram(program);
}

// A process that ends between writing a kept program's file of its own and naming it for the program leaves that file
// behind: where the folder is next named, such files of processes that have ended go, and nothing else does.
TEST_F(Drawing, FilesLeftInTheMakingByProcessesThatEndedGoWhereKeptProgramsAreNamed) {
    const std::filesystem::path folder = Files::ProfileFolder() / "unfinished";
    struct Restore {
        ~Restore() { Window::KeepDriversProgramsIn(Files::UserCacheFolder()); }
    } restore;
    // No process has an id beyond the most the kernel gives.
    const std::string ended = std::to_string(std::numeric_limits<pid_t>::max());
    const std::string running = std::to_string(::getppid());
    const std::vector<std::string> gone = {"0123456789abcdef." + ended, "0123456789abcdef." + ended + ".tmp",
                                           "fedcba9876543210." + std::to_string(::getpid())};
    const std::vector<std::string> kept = {"0123456789abcdef",
                                           "0123456789abcdef." + running,
                                           "0123456789abcdef." + running + ".tmp",
                                           "0123456789abcdeg." + ended,
                                           "0123456789abcde." + ended,
                                           "0123456789abcdef." + ended + "x",
                                           "notes." + ended};
    for (const std::string& name : gone) ASSERT_TRUE(Files::Save(folder / name, "kept"));
    for (const std::string& name : kept) ASSERT_TRUE(Files::Save(folder / name, "kept"));
    std::filesystem::create_directory(folder / ("fedcba9876543210." + ended));

    Gpu::KeepLinkedProgramsIn(folder);
    for (const std::string& name : gone) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(folder / ("fedcba9876543210." + ended)));
}

// The screen's stencil, which only some scenes draw with, goes at a change of scene once a whole scene has passed
// without it, and is made again, and cleared, when next needed.
TEST_F(Drawing, TheScreensStencilGoesOnceASceneHasNotNeededIt) {
    KeepAcrossSceneLoads(camera->sceneObject);
    Screen::RequestSize(1280, 720);
    const auto aMaskedScene = [&] {
        AddQuad({0, 0, 10, 10}, kBlue)->sceneObject->layer = Layers::kLiveLetterMask;
        AddQuad({-10, 0, 10, 10}, kGreen);
        AddQuad(kMiddle, kRed, -1)->OwnMaterial()->SetShader("Custom/Shine");
        Shoot();
        // The shine covers both squares, and shows over the letter's only.
        EXPECT_EQ(CountPixels(kBlue), 0);
        EXPECT_EQ(CountPixels(kGreen), CountPixels(kRed));
        return CountPixels(kRed);
    };
    const auto aPlainScene = [&](const char* name) {
        LoadScene(name);
        AddQuad(kMiddle, kGreen);
        Shoot();
        // The driver's threads hold what they draw the frame with until they are done: the heap is weighed after.
        Rendering::Finish();
    };
    LoadScene("Masked");
    const int shone = aMaskedScene();
    Rendering::Finish();
    EXPECT_GT(shone, 0);
    const double withStencil = HeapInUse();

    aPlainScene("Plain");
    const double afterOne = HeapInUse();
    EXPECT_GT(afterOne, withStencil - 1) << "kept past the scene that drew with it";
    // A stencil of a byte a sample, four samples a pixel: 3.5 MB. Half of it is the bound: on a busy machine the
    // driver's threads still hold up to a megabyte more of their own at that moment.
    aPlainScene("Plainer");
    EXPECT_LT(HeapInUse(), afterOne - 1.75);

    LoadScene("Masked");
    EXPECT_EQ(aMaskedScene(), shone);
}

using WindowTest = EngineTest;

TEST_F(WindowTest, OpensWidenedToTheNarrowestShapeAndMapsPointsThroughTheFittedPicture) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Window::Open({.size = {400, 400}});
    EXPECT_EQ(Screen::Size(), Vector2(500, 400));
    Window::EnsureContext();
    EXPECT_EQ(Window::Size(), Vector2Int(500, 400));
    Screen::SetSize(250, 100);
    EXPECT_EQ(Window::ToScreen({100, 100}), Vector2(50, 100));
    EXPECT_EQ(Window::ToScreen({400, 350}), Vector2(200, -25));
}

TEST_F(WindowTest, TheDriverKeepsItsProgramsInTheProfileUnlessThePlaceIsNamed) {
    const std::filesystem::path profile = Files::ProfileFolder();
    const std::filesystem::path usersCache = profile.parent_path() / "users-cache";
    ::setenv("XDG_CACHE_HOME", usersCache.c_str(), 1);
    // The app's start names no place, as this test's process names one.
    ::unsetenv("MESA_SHADER_CACHE_DIR");
    Window::MakeContextAhead();
    Window::EnsureContext();
    EXPECT_TRUE(std::filesystem::exists(profile / "cache/mesa_shader_cache/index"));
    EXPECT_FALSE(std::filesystem::exists(usersCache)) << "the driver wrote outside the profile";
    // A place named before stays.
    const std::filesystem::path named = profile.parent_path() / "named";
    ::setenv("MESA_SHADER_CACHE_DIR", named.c_str(), 1);
    Window::KeepDriversProgramsIn(profile / "elsewhere");
    EXPECT_EQ(std::getenv("MESA_SHADER_CACHE_DIR"), named.string());
}

TEST_F(WindowTest, OpensSmallerInTheSameShapeOnADisplayThatItWouldOverflow) {
    const std::vector<std::pair<Vector2Int, Vector2Int>> cases = {
        {{1920, 1050}, {1280, 720}}, {{1400, 900}, {1280, 720}}, {{1024, 740}, {1008, 567}},
        {{1280, 680}, {1124, 632}},  {{300, 200}, {320, 240}},
    };
    for (const auto& [usable, fitted] : cases) {
        EXPECT_EQ(Window::FitToDisplay({1280, 720}, usable), fitted) << usable.x << " x " << usable.y;
    }
}

TEST_F(WindowTest, ATallerWindowIsWidenedToTheNarrowestShapeAndStaysInItWhenItIsFitted) {
    struct Case {
        Vector2Int wanted, usable, fitted;
    };
    const std::vector<Case> cases = {
        {{720, 1280}, {2000, 1400}, {1600, 1280}},  {{768, 1024}, {2000, 1400}, {1280, 1024}},
        {{1000, 1000}, {2000, 1400}, {1250, 1000}}, {{1280, 1024}, {2000, 1400}, {1280, 1024}},
        {{720, 1280}, {1600, 900}, {1065, 852}},    {{768, 1024}, {1600, 900}, {1065, 852}},
        {{1001, 1001}, {1017, 1049}, {1001, 800}},  {{480, 720}, {1920, 1050}, {900, 720}},
        {{850, 680}, {1920, 721}, {841, 672}},
    };
    for (const auto& [wanted, usable, fitted] : cases) {
        const Vector2Int size = Window::FitToDisplay(wanted, usable);
        EXPECT_EQ(size, fitted) << wanted.x << "x" << wanted.y << " on " << usable.x << "x" << usable.y;
        EXPECT_GE(size.x * 4, size.y * 5) << size.x << "x" << size.y;
    }
}

TEST_F(WindowTest, APortraitFullScreenShowsTheNarrowestShapeBetweenBars) {
    EXPECT_EQ(Window::ScreenShape({1920, 1080}), Vector2Int(1920, 1080));
    EXPECT_EQ(Window::ScreenShape({1280, 1024}), Vector2Int(1280, 1024));
    EXPECT_EQ(Window::ScreenShape({1080, 1920}), Vector2Int(1080, 864));
    EXPECT_EQ(Window::FitPicture(Window::ScreenShape({1080, 1920}), {1080, 1920}), (RectInt{0, 528, 1080, 864}));
}

TEST_F(WindowTest, SaysWhenThereIsNoDisplay) {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) unsetenv(name);
    testing::internal::CaptureStderr();
    try {
        Window::Open({});
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with("There is no display")) << error.what();
    }
    // The app prints the error, and nothing else may have said a word before it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

/// The context is made, and the first frame's programs built, on a thread of its own while this one builds the scene;
/// the first draw takes it over and draws all kinds of triangles as always: opaque, blended over them, and a picture
/// whose width is not a power of two, as the screen's is not.
TEST_F(Drawing, AContextMadeOnAnotherThreadDrawsOnThisOne) {
    // The programs readied ahead are built at the first scene change after that, here, once, and draw as if built
    // where first drawn.
    const Shader& masked = *Shader::Find("SVG/Complex/Mask");
    Rendering::ReadyAhead(masked.Definition());
    Rendering::ReadyAhead(Shader::Find("Sprites/Default")->Definition());
    Window::MakeContextAhead();
    // While the context is being made, a scene change leaves it alone.
    Scenes::Changing().Raise();
    Shoot();
    const std::int64_t drawn = Gpu::Totals().drawCalls;
    Scenes::Changing().Raise();
    // The text's program is readied as the engine is installed.
    EXPECT_EQ(Gpu::Totals().drawCalls - drawn, 4) << "each of the three programs readied, and the tint into a texture";
    Scenes::Changing().Raise();
    EXPECT_EQ(Gpu::Totals().drawCalls - drawn, 4) << "nothing is left to build";
    const auto mask = std::make_shared<Texture>(2, 1);
    mask->filterMode = FilterMode::Point;
    mask->SetPixels(std::vector{kWhite, Color::Clear()});
    mask->Apply();
    const auto maskedQuad = AddQuad({-50, 30, 20, 10}, kWhite, 1);
    maskedQuad->OwnMaterial()->SetShader("SVG/Complex/Mask");
    maskedQuad->OwnMaterial()->SetTexture("_MaskTex", mask);
    maskedQuad->OwnMaterial()->SetVector("_PosSize", {-50, 30, 20, 10});
    AddQuad({-50, -25, 100, 50}, kBlue, 2);
    AddQuad({-40, -20, 20, 20}, kRed.WithAlpha(0.5f), 1);
    auto texture = std::make_shared<Texture>(3, 1);
    texture->filterMode = FilterMode::Point;
    texture->SetPixels(std::vector{kRed, kGreen, kWhite});
    texture->Apply();
    const auto renderer = SceneObject::Create()->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Create(texture, {0, 0, 3, 1}, {0, 0}, 0.1f);

    Shoot();
    EXPECT_EQ(PixelAt(-45, -22), kBlue);
    EXPECT_TRUE(IsColor(PixelAt(-30, -10), Color(0.5f, 0, 0.5f)));
    EXPECT_EQ(PixelAt(5, 5), kRed);
    EXPECT_EQ(PixelAt(15, 5), kGreen);
    EXPECT_EQ(PixelAt(25, 5), kWhite);
    EXPECT_EQ(PixelAt(-45, 35), kWhite);
    EXPECT_NE(PixelAt(-35, 35), kWhite) << "outside the mask";
}

/// A screen of the app's size, whose context is made ahead as the app's is.
class FirstFrame : public PixelTest {
protected:
    FirstFrame() : PixelTest(1280, 720) {}
};

/// The screen's multisampled buffer, made while the device is readied on the thread that makes the context, is what the
/// first frame draws into, though the device draws into a picture of another size as it builds the programs: the
/// drawing thread makes and clears no buffer of its own, which would fault in the 3,600 pages of a new one.
TEST_F(FirstFrame, DrawsIntoTheScreensBufferMadeAhead) {
    AddQuad({-300, -200, 600, 400}, kBlue, 1);
    AddQuad({-100, -50, 200, 100}, kRed.WithAlpha(0.5f));
    Window::MakeContextAhead();
    Window::EnsureContext();
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    Step();
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    EXPECT_LT(after.ru_minflt - before.ru_minflt, 1800) << "the first frame made a multisampled buffer of its own";
    Shoot();
    EXPECT_EQ(PixelAt(-250, 0), kBlue);
    EXPECT_TRUE(IsColor(PixelAt(0, 0), Color(0.5f, 0, 0.5f)));
}

/// The thread that makes the context finds the pages of the screen's multisampled buffer, which a software renderer
/// takes from the allocator there as it makes the buffer, already faulted in, and not while the device is readied;
/// so does the thread that draws, for what its first frame takes. A thread that did not ready its memory first faults
/// them in as it writes them.
TEST(DeviceMemory, TheScreensBufferAndTheFirstFrameFindTheirPagesWrittenAhead) {
    const Vector2Int screen(1280, 720);
    // As the driver asks for it: 4 bytes a sample, and some bytes of its own.
    const std::size_t buffer = static_cast<std::size_t>(screen.x) * screen.y * 4 * 4 + 1024;
    const std::size_t frame = std::size_t{3} << 20;
    // Each thread keeps its heap until all are done, so that none takes over the heap that another left.
    std::promise<void> ending;
    const std::shared_future<void> end = ending.get_future().share();
    std::vector<std::thread> threads;
    const auto faultsWriting = [&](std::function<void()> ready, std::size_t bytes) {
        std::promise<long> faults;
        std::future<long> counted = faults.get_future();
        threads.emplace_back([&end, ready = std::move(ready), bytes, faults = std::move(faults)]() mutable {
            if (ready) ready();
            rusage before{};
            getrusage(RUSAGE_THREAD, &before);
            auto* const written = static_cast<volatile char*>(std::malloc(bytes));
            for (std::size_t at = 0; at < bytes; at += 4096) written[at] = 1;
            rusage after{};
            getrusage(RUSAGE_THREAD, &after);
            std::free(const_cast<char*>(written));
            faults.set_value(after.ru_minflt - before.ru_minflt);
            end.wait();
        });
        return counted.get();
    };
    // The buffer is first a block that the allocator maps anew, of 3,600 pages; the frame's come from a new heap.
    EXPECT_GT(faultsWriting(nullptr, buffer), 3000);
    EXPECT_GT(faultsWriting(nullptr, frame), 700);
#ifdef HEAP_IS_THE_SANITIZERS
    // The address sanitizer's allocator maps each block of more than some hundred kilobytes anew and unmaps it when it
    // is freed, and keeps smaller freed blocks from use for a while: no page that a later block is given can have been
    // written ahead. So in such a build the device readies nothing, and a block had after it still faults in its pages.
    EXPECT_GT(faultsWriting([&] { Gpu::PrepareMemory(screen); }, buffer), 3000);
    EXPECT_GT(faultsWriting(Gpu::PrepareFrameMemory, frame), 700);
#else
    EXPECT_LT(faultsWriting([&] { Gpu::PrepareMemory(screen); }, buffer), 50);
    EXPECT_LT(faultsWriting(Gpu::PrepareFrameMemory, frame), 50);
#endif
    ending.set_value();
    for (std::thread& thread : threads) thread.join();
}

/// The window's own pixels as it was last given a picture, bottom row first.
std::vector<Color32> WindowPixels(Vector2Int size) {
    std::vector<Color32> pixels(static_cast<std::size_t>(size.x) * size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

/// The pixels of a window that shows a 480 x 270 picture, with edges that only multisampling smooths, and the picture
/// that a shot then takes, which must be the one shown even when the window was given it straight. A window is at
/// least 320 x 240.
class WindowPicture : public PixelTest {
protected:
    static constexpr Vector2Int kPicture{480, 270};

    WindowPicture() : PixelTest(kPicture.x, kPicture.y) {}

    void Open(Vector2Int window) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Window::Open({.size = window});
        Window::EnsureContext();
        ASSERT_EQ(Window::Size(), window);
        window_ = window;
        Screen::SetSize(kPicture.x, kPicture.y);
        quad_ = AddQuad({-40.5f, -20.25f, 50.3f, 31.7f}, kRed);
        AddQuad({-240, -135, 480, 270}, kBlue, 10);
    }

    /// Draws a frame, shows it, and takes a shot after the show.
    void ShowFrame() {
        Step();
        Window::Present();
        shown = WindowPixels(window_);
        shot = Rendering::CaptureScreen()->Pixels();
    }

    /// Of the shown pixels, those of that area, in the shot's order.
    std::vector<Color32> Shown(RectInt area) const {
        std::vector<Color32> pixels;
        for (int y = area.y; y < area.YMax(); ++y) {
            const auto row = shown.begin() + static_cast<std::ptrdiff_t>(y) * window_.x;
            pixels.insert(pixels.end(), row + area.x, row + area.XMax());
        }
        return pixels;
    }

    Color32 ShotAt(int x, int y) const { return shot[static_cast<std::size_t>(y) * kPicture.x + x]; }

    Ref<MeshRenderer> quad_;
    Vector2Int window_;
    std::vector<Color32> shown;
    std::vector<Color32> shot;
};

TEST_F(WindowPicture, AWindowOfThePicturesSizeShowsItAsTheShotHasIt) {
    Open(kPicture);
    ShowFrame();
    EXPECT_EQ(shown, shot);
    EXPECT_EQ(ShotAt(225, 130), Color32(kRed));
    EXPECT_EQ(ShotAt(10, 10), Color32(kBlue));
    const auto smoothed =
        std::ranges::count_if(shot, [](Color32 pixel) { return pixel != Color32(kRed) && pixel != Color32(kBlue); });
    EXPECT_GT(smoothed, 50) << "the red quad's edges are smoothed";

    // The next picture is shown, and shot, as it is, not as the one before.
    quad_->transform->SetPosition({30, 10, 0});
    const std::vector<Color32> before = shot;
    ShowFrame();
    EXPECT_EQ(shown, shot);
    EXPECT_NE(shot, before);
}

/// A screen of the app's size shown in a window of its size, whose multisampled buffer takes some 14 MB.
class ScreenBuffer : public PixelTest {
protected:
    static constexpr Vector2Int kScreen{1280, 720};

    ScreenBuffer() : PixelTest(kScreen.x, kScreen.y) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Window::Open({.size = kScreen});
        Window::EnsureContext();
        Screen::SetSize(kScreen.x, kScreen.y);
        AddQuad({-40.5f, -20.25f, 50.3f, 31.7f}, kRed);
        AddQuad({-640, -360, 1280, 720}, kBlue, 10);
    }

    /// Draws a frame, shows it, and takes a shot after the show.
    std::vector<Color32> ShowFrame() {
        Step();
        Window::Present();
        return Rendering::CaptureScreen()->Pixels();
    }

    /// Takes a picture of the screen's size of what the screen has shown, `shown`, between frames: the screen's buffer
    /// goes for it, and the picture, a shot meanwhile and the next frame all have what was shown.
    void ExpectLentToAPicture(const std::vector<Color32>& shown) {
        const Ref<Camera> other = SceneObject::Create("Picture")->AddComponent<Camera>();
        other->transform->SetPosition(camera->transform->Position());
        other->orthographicSize = camera->orthographicSize;
        other->clearMode = ClearMode::SolidColor;
        other->backgroundColor = Color::Black();
        other->SetEnabled(false);
        const auto picture = std::make_shared<RenderTexture>(kScreen.x, kScreen.y);
        other->targetTexture = picture;
        constexpr double kBuffer = kScreen.x * kScreen.y * 16.0 / (1 << 20);
        const double before = HeldPeak(true);
        other->Render();
        const double rise = HeldPeak() - before;
        StopCountingHeld();
        EXPECT_LT(rise, 0.6 * kBuffer) << rise / kBuffer << " buffers";
        EXPECT_EQ(Rendering::CaptureScreen()->Pixels(), shown) << "a shot meanwhile";
        EXPECT_EQ(picture->ReadBack()->Pixels(), shown) << "the picture is of the same scene";
        EXPECT_EQ(ShowFrame(), shown);
    }
};

// The screen's multisampled buffer, idle once its picture is shown, is freed for a picture of the screen's size taken
// between frames rather than held beside that picture's own. The next frame makes it anew and shows the same picture,
// and a shot taken meanwhile still has the picture shown.
TEST_F(ScreenBuffer, AScreenShownLendsItsBufferToAPictureOfItsSize) { ExpectLentToAPicture(ShowFrame()); }

// Frames that draw a picture into a texture just before the screen, with the letter mask, may hand the screen's draws
// to the driver while the picture's are still being drawn. What the driver kept of those frames keeps neither the
// screen's stencil, let go of two scenes later, nor its multisampled buffer, lent after that. Whether draws overlap
// so depends on the driver's threads, so the scenes are played twice.
TEST_F(ScreenBuffer, WhatTheDriverKeptOfFramesThatOverlappedKeepsNoBufferThatWent) {
    KeepAcrossSceneLoads(camera->sceneObject);
    // Layers of haze that only the picture shows make its draws take some milliseconds.
    camera->cullingMask = ~Layers::Bit(Layers::kUi);
    const auto aMaskedScene = [&] {
        LoadScene("Masked");
        const Ref<Camera> before = SceneObject::Create("Before")->AddComponent<Camera>();
        before->depth = -1;
        before->orthographicSize = camera->orthographicSize;
        before->transform->SetPosition(camera->transform->Position());
        before->targetTexture = std::make_shared<RenderTexture>(512, 512);
        before->cullingMask = Layers::Bit(Layers::kUi);
        for (int i = 0; i < 24; ++i) {
            AddQuad({-640, -360, 1280, 720}, Color(0.2f, 0.3f, 0.4f, 0.1f), -2)->sceneObject->layer = Layers::kUi;
        }
        AddQuad({-640, -360, 1280, 720}, kGreen, 10);
        AddQuad({0, 0, 100, 100}, kBlue)->sceneObject->layer = Layers::kLiveLetterMask;
        AddQuad({-50, -50, 200, 100}, kRed, -1)->OwnMaterial()->SetShader("Custom/Shine");
        for (int i = 0; i < 6; ++i) ShowFrame();
    };
    const auto aPlainScene = [&](const char* name) {
        LoadScene(name);
        AddQuad({-40.5f, -20.25f, 50.3f, 31.7f}, kRed);
        AddQuad({-640, -360, 1280, 720}, kBlue, 10);
        Step();
        // The driver's threads hold what they draw the frame with until they are done: the heap is weighed after.
        Rendering::Finish();
    };
    for (int round = 0; round < 2; ++round) {
        aMaskedScene();
        aPlainScene("Plain");
        const double withStencil = HeapInUse();
        aPlainScene("Plainer");
        // A stencil of a byte a sample, four samples a pixel: 3.5 MB.
        EXPECT_LT(HeapInUse(), withStencil - 2.5) << round;
        ExpectLentToAPicture(ShowFrame());
    }
}

/// Pictures with alpha larger than the screen's buffer, taken between frames as the strip puzzles take theirs, and the
/// same pictures taken while the screen's frame is drawn but not yet shown, each in a buffer of its own.
class PictureInParts : public ScreenBuffer {
protected:
    static constexpr Vector2Int kPicture{1644, 925};
    /// The multisampled buffer of a picture of that size: four samples a pixel, four bytes a sample.
    static constexpr double kOwnBuffer = kPicture.x * kPicture.y * 16.0 / (1 << 20);
    /// Drawn in parts, once drawn the picture holds its image, a quarter of a buffer, and less than another quarter
    /// more is held than before; drawn in a buffer of its own, that buffer is left for the next picture of its size
    /// until the frame ends, though the screen's may have been freed for it.
    static constexpr double kInParts = kOwnBuffer / 2;

    struct Taken {
        /// As the image holds them, multiplied by their alpha, the bottom row first.
        std::vector<Color32> pixels;
        /// How much more the heap held once the picture was drawn than before.
        double held = 0;
    };

    /// Takes the picture that `take` makes with the screen idle, once its frame is shown, and with the screen busy,
    /// once its frame is drawn but not yet shown. The screen shows, and a shot has, what it did either way.
    std::pair<Taken, Taken> IdleAndBusy(const std::function<std::vector<Color32>()>& take) {
        const std::vector<Color32> shown = ShowFrame();
        const Taken idle = Measured(take);
        EXPECT_EQ(Rendering::CaptureScreen()->Pixels(), shown) << "a shot meanwhile";
        Step();
        const Taken busy = Measured(take);
        Window::Present();
        EXPECT_EQ(Rendering::CaptureScreen()->Pixels(), shown) << "the frame drawn before the picture";
        EXPECT_EQ(ShowFrame(), shown) << "the next frame";
        return {idle, busy};
    }

    Taken Measured(const std::function<std::vector<Color32>()>& take) {
        before_ = HeapInUse();
        Taken taken{.pixels = take()};
        taken.held = drawn_;
        return taken;
    }

    /// As the picture has been drawn, before it is read.
    void Drawn() { drawn_ = HeapInUse() - before_; }

    /// A picture of that size of what `draw` draws into it after a clear to transparent, at a pixel a unit.
    std::vector<Color32> OfDraws(Vector2Int size, const std::function<void(Gpu::Surface&)>& draw) {
        Gpu::Surface picture(size.x, size.y, true);
        Gpu::SetPass(PassOver(picture));
        picture.BeginMultisampling();
        Gpu::Clear(Color::Clear());
        draw(picture);
        picture.EndMultisampling();
        Gpu::SetPass({});
        Drawn();
        return picture.Resolved().Read({0, 0, size.x, size.y});
    }

    static Gpu::Pass PassOver(Gpu::Surface& surface, std::optional<RectInt> scissor = std::nullopt) {
        const Vector2Int size = surface.Size();
        return {.surface = &surface,
                .viewport = {0, 0, size.x, size.y},
                .scissor = scissor.value_or(RectInt{0, 0, size.x, size.y}),
                .viewProjection =
                    Matrix4x4::Ortho(0, static_cast<float>(size.x), 0, static_cast<float>(size.y), 10000, -10000)};
    }

    /// A rectangle of one tint, multiplied by its alpha, drawn with the stencil so.
    static void Rectangle(Rect area, Color32 tint, Gpu::StencilUse stencil = Gpu::StencilUse::None) {
        const float pixels = tint.a == 255 ? area.width * area.height : -1;
        const Gpu::Allocation room = Gpu::Queue({.program = &Gpu::Program::Tint(), .stencil = stencil}, 4, 6, pixels);
        const std::array corners{area.Min(), Vector2(area.XMin(), area.YMax()), area.Max(),
                                 Vector2(area.XMax(), area.YMin())};
        for (std::size_t i = 0; i < corners.size(); ++i) room.vertices[i] = {{corners[i].x, corners[i].y, 0}, tint};
        for (std::size_t i = 0; const int corner : {0, 1, 2, 0, 2, 3}) room.indices[i++] = room.first + corner;
    }

    /// How many pixels differ, and by how much at most in a channel.
    static std::pair<std::size_t, int> Differences(std::span<const Color32> a, std::span<const Color32> b) {
        std::size_t differing = 0;
        int most = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const int by = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                                     std::abs(a[i].a - b[i].a)});
            differing += by > 0;
            most = std::max(most, by);
        }
        return {differing, most};
    }

    double before_ = 0;
    double drawn_ = 0;
};

// Drawn in parts, a picture of a scene of translucent triangles and textured shapes at no whole pixels, larger than the
// screen on both sides, takes no multisampled buffer of its own. The parts lie at other pixels than the whole
// picture's, which the renderer rounds places in differently, so that a sample at an edge or a step of a texture's
// place may land otherwise: a valid drawing of the same scene, which may differ from the whole at one pixel in 2000
// at most, and by a quarter of a pixel's colour, one sample of four, at most. The part at the picture's lower left
// corner lies at the same pixels, and is the same.
TEST_F(PictureInParts, AScenesPictureIsThePictureOfItWholeWithinASampleAtEdges) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Vector3> corners;
    std::vector<Color32> colours;
    std::vector<int> triangles;
    for (int i = 0; i < 3 * 600; ++i) {
        corners.emplace_back((unit(random) - 0.5f) * kPicture.x, (unit(random) - 0.5f) * kPicture.y, 0);
        colours.emplace_back(Color(unit(random), unit(random), unit(random), 0.2f + 0.8f * unit(random)));
        triangles.push_back(i);
    }
    const auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(corners);
    mesh->SetColors(colours);
    mesh->SetTriangles(triangles);
    SceneObject::Create("Triangles")->AddComponent<MeshRenderer>()->mesh = mesh;
    std::vector<Color32> texels(64 * 64);
    for (Color32& texel : texels) texel = Color(unit(random), unit(random), unit(random), 1);
    const auto texture = std::make_shared<Texture>(64, 64, texels);
    for (const auto& [area, tint] : {std::pair{Rect(-700.3f, -300.6f, 930.7f, 611.2f), kWhite},
                                     std::pair{Rect(150.45f, -420.15f, 611.5f, 790.35f), kWhite.WithAlpha(0.6f)}}) {
        const auto material = AddQuad(area, tint, -1)->OwnMaterial();
        material->SetShader("Sprites/Default");
        material->SetMainTexture(texture);
    }
    const Ref<Camera> other = SceneObject::Create("Picture")->AddComponent<Camera>();
    other->transform->SetPosition(camera->transform->Position());
    other->orthographicSize = kPicture.y / 2.f;
    other->clearMode = ClearMode::SolidColor;
    other->backgroundColor = Color::Clear();
    other->SetEnabled(false);
    const auto take = [&] {
        const auto picture = std::make_shared<RenderTexture>(kPicture.x, kPicture.y);
        other->targetTexture = picture;
        other->Render();
        Drawn();
        return picture->DeviceImage(true).Read({0, 0, kPicture.x, kPicture.y});
    };
    const auto [idle, busy] = IdleAndBusy(take);
    EXPECT_LT(idle.held, kInParts) << "drawn in parts";
    EXPECT_GT(busy.held, idle.held + kOwnBuffer / 2) << "in a buffer of its own";
    const auto [differing, most] = Differences(idle.pixels, busy.pixels);
    EXPECT_LE(differing, idle.pixels.size() / 2000);
    EXPECT_LE(most, 64);
    for (int y = 0; y < kScreen.y; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * kPicture.x;
        ASSERT_EQ(
            Differences(std::span(idle.pixels).subspan(row, kScreen.x), std::span(busy.pixels).subspan(row, kScreen.x))
                .first,
            0)
            << "row " << y << " of the part at the lower left";
    }
    const auto translucent = std::ranges::count_if(idle.pixels, [](Color32 pixel) { return pixel.a < 255; });
    EXPECT_GT(translucent, kPicture.x * 50) << "the picture has alpha";
}

// Of upright rectangles at whole and half pixels, the places are the same in every part: a picture in parts is the
// picture whole to the bit, with the letter mask that its draws mark and draw within, and a veil over all of it. A
// picture that is cleared in part, read, or drawn in batches between which another picture is drawn, takes a buffer
// of its own at that moment with all that it was drawn with since its clear, and one smaller than the screen
// borrows the screen's; each is the same too.
TEST_F(PictureInParts, UprightRectanglesAreTheSameToTheBitAndWhatNeedsThePictureSoonerTakesItsOwnBuffer) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> half(0, 2 * 1700);
    std::uniform_int_distribution<int> level(0, 255);
    std::vector<std::pair<Rect, Color32>> shapes;
    for (int i = 0; i < 60; ++i) {
        const float x = half(random) / 2.f - 30;
        const float y = half(random) / 2.f - 30;
        const int alpha = i % 3 == 0 ? 255 : level(random);
        const auto premultiplied = [&] { return static_cast<std::uint8_t>(level(random) * alpha / 255); };
        shapes.push_back(
            {{x, y, half(random) / 4.f + 1, half(random) / 6.f + 1},
             Color32(premultiplied(), premultiplied(), premultiplied(), static_cast<std::uint8_t>(alpha))});
    }
    struct Case {
        std::string what;
        Vector2Int size;
        /// Done after half of the rectangles.
        std::function<void(Gpu::Surface&)> midway;
        bool inParts;
    };
    const std::vector<Case> cases{
        {"at once", kPicture, [](Gpu::Surface&) {}, true},
        {"with another picture drawn between its batches", kPicture,
         [this](Gpu::Surface& picture) {
             OfDraws({64, 64}, [](Gpu::Surface&) { Rectangle({3, 3, 40, 40}, Color32(0, 0, 255, 255)); });
             Gpu::SetPass(PassOver(picture));
         },
         false},
        {"read midway", kPicture, [](Gpu::Surface& picture) { picture.Read({0, 0, 1, 1}); }, false},
        {"with a part cleared", kPicture,
         [](Gpu::Surface& picture) {
             Gpu::SetPass(PassOver(picture, RectInt{1200, 500, 300, 300}));
             Gpu::Clear(Color(0, 0.5f, 0, 0.5f));
             Gpu::SetPass(PassOver(picture));
         },
         false},
        {"smaller than the screen", {1100, 700}, [](Gpu::Surface&) {}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const auto draw = [&](Gpu::Surface& picture) {
            for (std::size_t i = 0; i < shapes.size(); ++i) {
                if (i == shapes.size() / 2) each.midway(picture);
                Rectangle(shapes[i].first, shapes[i].second);
            }
            // A letter mask across the parts' edges, and what is drawn only within it.
            Rectangle({1000, 600, 500, 250}, Color32(0, 0, 0, 0), Gpu::StencilUse::MarkLetterMask);
            Rectangle({900, 500, 700, 400}, Color32(200, 30, 30, 255), Gpu::StencilUse::OverLetterMask);
            const Vector2Int size = picture.Size();
            Rectangle({0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, Color32(0, 0, 40, 64));
        };
        const auto [idle, busy] = IdleAndBusy([&] { return OfDraws(each.size, draw); });
        EXPECT_EQ(Differences(idle.pixels, busy.pixels).first, 0);
        if (each.inParts) EXPECT_LT(idle.held, kInParts) << "drawn in parts";
        const auto at = [&](int x, int y) { return busy.pixels[static_cast<std::size_t>(y) * each.size.x + x]; };
        if (each.size == kPicture) {
            // Red, three quarters of it under the veil.
            EXPECT_TRUE(IsColor(at(1450, 700), Color32(150, 22, 62, 255))) << "within the letter mask";
            EXPECT_FALSE(IsColor(at(1550, 700), Color32(150, 22, 62, 255), 30)) << "beside it";
        }
    }
}

TEST_F(WindowPicture, AWindowOfAnotherShapeShowsThePictureBetweenBlackBars) {
    Open({480, 360});
    const std::vector<RectInt> bars = {{0, 0, 480, 45}, {0, 315, 480, 45}};
    // The window is first filled by a picture of its own size, white where the bars will be.
    Screen::SetSize(480, 360);
    camera->backgroundColor = kWhite;
    camera->orthographicSize = 180;
    ShowFrame();
    for (const RectInt bar : bars) EXPECT_EQ(std::ranges::count(Shown(bar), Color32(kWhite)), 480 * 45) << bar.y;

    Screen::SetSize(kPicture.x, kPicture.y);
    camera->orthographicSize = static_cast<float>(kPicture.y) / 2;
    ShowFrame();
    EXPECT_EQ(Shown({0, 45, kPicture.x, kPicture.y}), shot);
    for (const RectInt bar : bars) EXPECT_EQ(std::ranges::count(Shown(bar), Color32(kBlack)), 480 * 45) << bar.y;
}

TEST_F(WindowPicture, AWindowOfTheSameShapeShowsThePictureScaledToFillIt) {
    Open(kPicture * 2);
    ShowFrame();
    EXPECT_EQ(std::ranges::count(shown, Color32(kBlack)), 0);
    // Well within the red quad and the blue ground, the scaled picture holds the shot's colour.
    for (const Vector2Int at : {Vector2Int(20, 20), Vector2Int(460, 250), Vector2Int(225, 130)}) {
        EXPECT_EQ(shown[static_cast<std::size_t>(2 * at.y) * 2 * kPicture.x + 2 * at.x], ShotAt(at.x, at.y))
            << at.x << ", " << at.y;
    }
}

// A veil of one colour over the whole picture, drawn last, as a fade's is, is laid over each pixel as the picture is
// smoothed rather than blended over each of its samples: the window and the shot show it alike, within a level of
// what blending gives, and with the veil's triangles left out. What is drawn after the picture was read goes over it,
// as the veil is then drawn into the picture.
TEST_F(WindowPicture, AVeilOverAllOfThePictureIsLaidOverAsItIsSmoothed) {
    Open(kPicture);
    const Color veil(112.f / 255, 0, 181.f / 255, 0.37f);
    std::shared_ptr<Texture> texture;
    bool after = false;
    Rendering::Overlay().Add(Owner::RunLong(), [&] {
        Draw::Quad({0, 0, static_cast<float>(kPicture.x), static_cast<float>(kPicture.y)}, kWhite, texture.get());
        if (!after) return;
        // Read, the picture is made as it is; what is drawn after goes over the veil.
        EXPECT_EQ(Draw::ScreenSurface().Read({0, 0, 1, 1}).size(), 1u);
        Draw::Quad({300, 20, 40, 30}, Color(0.1f, 0.9f, 0.3f, 0.6f));
    });
    // A texture of two pixels is sampled, and so blended over each sample.
    const auto showUnder = [&](int width) {
        texture = std::make_shared<Texture>(width, 1);
        texture->Fill(veil);
        texture->Apply();
        ShowFrame();
        const std::int64_t triangles = Gpu::Totals().triangles;
        ShowFrame();
        EXPECT_EQ(shown, shot) << width;
        return std::pair(shot, Gpu::Totals().triangles - triangles);
    };
    for (const bool drawnAfter : {false, true}) {
        after = drawnAfter;
        const auto [laid, laidTriangles] = showUnder(1);
        const auto [blended, blendedTriangles] = showUnder(2);
        ASSERT_EQ(laid.size(), blended.size());
        int differ = 0;
        int most = 0;
        for (std::size_t i = 0; i < laid.size(); ++i) {
            for (const auto channel : {&Color32::r, &Color32::g, &Color32::b}) {
                most = std::max(most, std::abs(laid[i].*channel - blended[i].*channel));
            }
            differ += laid[i] != blended[i];
        }
        EXPECT_LE(most, 1) << drawnAfter;
        EXPECT_NE(laid[static_cast<std::size_t>(130) * kPicture.x + 225], Color32(kRed)) << "the veil lies over all";
        // Drawn after, the veil is drawn into the picture, as one triangle over all of it.
        EXPECT_EQ(blendedTriangles - laidTriangles, drawnAfter ? 1 : 2) << drawnAfter;
        EXPECT_LT(differ, static_cast<int>(laid.size()) / 2) << drawnAfter;
    }
    texture = nullptr;
}

// A picture that only goes to the window, as the screen's does in the app, is smoothed straight into it: the screen's
// own image, as large as a picture, is made only once something reads the picture.
TEST_F(WindowPicture, AScreenThatIsOnlyShownMakesItsImageOnlyWhenRead) {
    Open(kPicture * 2);
    Screen::SetSize(kPicture.x * 2, kPicture.y * 2);
    const auto show = [] {
        Step();
        Window::Present();
        Rendering::Finish();
    };
    show();
    show();
    const double shown = HeapInUse();
    show();
    EXPECT_LT(HeapInUse() - shown, 1) << "a frame more, shown only";
    const double beforeRead = HeapInUse();
    EXPECT_EQ(Draw::ScreenSurface().Read({10, 10, 1, 1}).at(0), Color32(kBlue));
    Rendering::Finish();
    // The image is 2 megabytes.
    EXPECT_GT(HeapInUse() - beforeRead, 1.9);
}

/// A window that keeps its pixels between pictures, as an offscreen one does, is given each picture only where it may
/// differ from the last. Before each frame the window's pixels are painted green, which no picture holds: a pixel that
/// stays green was not given again, and must be one that did not change.
class WindowPictureInParts : public WindowPicture {
protected:
    static constexpr Color32 kUnshown{0, 255, 0, 255};

    /// Shows a frame over a window painted green, and gives how many of its pixels were not given again.
    int ShowOverGreen() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const std::vector<Color32> before = shot;
        ShowFrame();
        int unshown = 0;
        int wrong = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == kUnshown) {
                ++unshown;
                wrong += before[i] != shot[i];
            } else {
                wrong += shown[i] != shot[i];
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels that the window shows otherwise than the shot";
        return unshown;
    }

    struct Change {
        std::string what;
        std::function<void()> make;
        /// Of the picture's 129,600 pixels, how many are given again at most.
        int mostShown;
        /// And at least.
        int leastShown = 0;
    };

    /// Makes each change, then shows a frame over green.
    void ShowChanges(const std::vector<Change>& changes) {
        for (const Change& change : changes) {
            change.make();
            const int shown = kPicture.x * kPicture.y - ShowOverGreen();
            EXPECT_LE(shown, change.mostShown) << change.what;
            EXPECT_GE(shown, change.leastShown) << change.what;
        }
    }

    static void SendWindowEvent(SDL_WindowEventID event) {
        SDL_Event sent{};
        sent.type = SDL_WINDOWEVENT;
        sent.window.event = event;
        sent.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&sent);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
};

TEST_F(WindowPictureInParts, AFrameThatChangesAPartShowsTheWholePictureAsTheShotHasIt) {
    Open(kPicture);
    const auto letter = AddQuad({100, 40, 30, 30}, kWhite);
    letter->sceneObject->layer = Layers::kLiveLetterMask;
    const auto shine = AddQuad({90, 30, 60, 60}, kRed, -1);
    shine->OwnMaterial()->SetShader("Custom/Shine");
    ShowFrame();
    ShowFrame();
    Ref<MeshRenderer> added;
    Ref<MeshRenderer> corner;
    ShowChanges({
        {"nothing", [] {}, 0},
        {"a quad moves", [&] { quad_->transform->SetPosition({30, 10, 0}); }, 12000},
        {"a quad changes its colour", [&] { quad_->OwnMaterial()->SetColor(kGreen.WithAlpha(0.5f)); }, 6000},
        {"a quad appears", [&] { added = AddQuad({-200, -100, 20, 20}, kWhite, 5); }, 2000},
        {"it goes", [&] { DestroyImmediate(added->sceneObject); }, 2000},
        {"a letter under a shine moves", [&] { letter->transform->SetPosition({-20, 0, 0}); }, 6000},
        // Its area reaches past the picture's edges.
        {"a quad appears over a corner", [&] { corner = AddQuad({225, 120, 30, 30}, kWhite, 5); }, 1000},
        {"it moves along the edge", [&] { corner->transform->SetPosition({-10, 0, 0}); }, 1500},
    });
    // The shot is of the whole picture as it is now, not of the parts that were shown: the corner quad covers the
    // corner, and the place where it began, and the backdrop is back where the first quad was.
    EXPECT_EQ(ShotAt(479, 269), Color32(kWhite));
    EXPECT_EQ(ShotAt(460, 262), Color32(kWhite));
    EXPECT_EQ(ShotAt(452, 262), Color32(kBlue));
    EXPECT_EQ(ShotAt(205, 130), Color32(kBlue));

    camera->backgroundColor = kWhite;
    EXPECT_EQ(ShowOverGreen(), 0) << "all of it changed";
}

// A texture that a camera draws in every frame is known by what is drawn into it: what samples it is given again
// only when that changes.
TEST_F(WindowPictureInParts, WhatSamplesATextureDrawnAgainAlikeIsNotGivenAgain) {
    Open(kPicture);
    for (const bool multisampled : {false, true}) {
        SCOPED_TRACE(multisampled ? "multisampled" : "single-sampled");
        camera->cullingMask = Layers::kAllMask & ~Layers::Bit(Layers::kUi);
        const auto observer = AddCamera(20);
        observer->depth = -1;
        observer->cullingMask = Layers::Bit(Layers::kUi);
        observer->backgroundColor = kBlue;
        observer->targetTexture = std::make_shared<RenderTexture>(40, 40);
        observer->targetTexture->multisampled = multisampled;
        const auto drawn = AddQuad({-10, -10, 8, 8}, kRed);
        drawn->sceneObject->layer = Layers::kUi;
        // 4,800 pixels, with the red square at a fifth of its size in its lower left.
        const auto sampler = AddQuad({-200, -100, 80, 60}, kWhite, -2);
        sampler->OwnMaterial()->SetShader("Unlit/Transparent");
        sampler->OwnMaterial()->SetMainTexture(observer->targetTexture);
        ShowFrame();
        ShowFrame();
        const auto moved = [&] { drawn->transform->SetPosition({4, 2, 0}); };
        const auto recoloured = [&] { observer->backgroundColor = kWhite; };
        ShowChanges({
            {"nothing", [] {}, 0},
            {"nothing again", [] {}, 0},
            {"what the texture shows moves", moved, 5400, 1000},
            {"then stands", [] {}, 0},
            {"its camera clears it to another colour", recoloured, 5400, 1000},
            // Drawn over what it held, it is not known by its steps.
            {"its camera no longer clears it", [&] { observer->clearMode = ClearMode::Depth; }, 5400, 1000},
            {"nor in the next frame", [] {}, 5400, 1000},
            {"it clears it again", [&] { observer->clearMode = ClearMode::SolidColor; }, 5400, 1000},
            {"then stands", [] {}, 0},
        });
        DestroyImmediate(observer->sceneObject);
        DestroyImmediate(drawn->sceneObject);
        DestroyImmediate(sampler->sceneObject);
    }
}

TEST_F(WindowPictureInParts, AWindowThatLostItsPixelsIsGivenTheWholePicture) {
    Open(kPicture);
    ShowFrame();
    ShowFrame();
    EXPECT_EQ(ShowOverGreen(), 480 * 270) << "nothing changed";
    for (const SDL_WindowEventID event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        SendWindowEvent(event);
        EXPECT_EQ(ShowOverGreen(), 0) << event;
        EXPECT_EQ(ShowOverGreen(), 480 * 270) << event << ", then nothing changed";
    }
    // A shot read the picture between frames.
    Rendering::CaptureScreen();
    EXPECT_EQ(ShowOverGreen(), 480 * 270) << "a shot between frames";

    // Made larger, the window shows the picture scaled, and at its own size again, whole.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SetWindowSize(window, 2 * kPicture.x, 2 * kPicture.y);
    Step();
    Window::Present();
    ASSERT_EQ(Window::Size(), kPicture * 2);
    SDL_SetWindowSize(window, kPicture.x, kPicture.y);
    EXPECT_EQ(ShowOverGreen(), 0) << "resized";
    EXPECT_EQ(ShowOverGreen(), 480 * 270) << "resized, then nothing changed";
}

/// Without OpenGL ES 3.0 the context cannot be made; whoever needs it learns why, every time, and nothing is drawn
/// without it.
TEST_F(WindowTest, AContextThatCannotBeMadeFailsEveryCallThatNeedsIt) {
    // The software renderer, which the tests draw with, then offers OpenGL ES 2.0 at most.
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
    Window::MakeContextAhead();
    for (int call = 0; call < 2; ++call) {
        try {
            Window::EnsureContext();
            FAIL() << "the software renderer made an OpenGL ES 3.0 context while it was to offer 2.0 at most";
        } catch (const Error& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with("OpenGL ES 3.0 is not available")) << error.what();
        }
    }
    EXPECT_THROW(Window::Present(), Error);
}

/// A screen whose backdrop keeps still: an opaque ground with a sign and a hill, a square that moves across it, drawn
/// in one call with the hill, and three translucent bands over all of them.
class KeptBackdrop : public PixelTest {
protected:
    KeptBackdrop() {
        AddQuad({-100, -50, 200, 100}, Color(0.2f, 0.3f, 0.4f), 10);
        hill = AddQuad({-60, -50, 70, 60}, Color(0.5f, 0.4f, 0.1f), 9);
        auto picture = std::make_shared<Texture>(2, 2);
        picture->filterMode = FilterMode::Point;
        picture->SetPixels(std::vector{kWhite, kBlue, kGreen, kRed});
        picture->Apply();
        sign = AddQuad({40, 10, 40, 30}, kWhite, 9.5f);
        sign->OwnMaterial()->SetShader("Sprites/Default");
        sign->OwnMaterial()->SetMainTexture(std::move(picture));
        mover = AddQuad({0, -10, 20, 20}, kRed, 5);
        for (const Color color : {Color(0, 0, 1, 0.5f), Color(0, 1, 0, 0.25f), Color(1, 1, 1, 0.1f)}) {
            bands.push_back(AddQuad({-100, -50, 200, 50}, color, 3 - static_cast<float>(bands.size())));
        }
    }

    /// The pictures of the last `shots` of so many frames, each after `change(frame)`; the square moves in each.
    std::vector<std::vector<Color32>> Film(bool keep, int frames, int shots, const std::function<void(int)>& change) {
        Draw::ScreenSurface().KeepBackdrop(keep);
        std::vector<std::vector<Color32>> pictures;
        for (int frame = 0; frame < frames; ++frame) {
            mover->transform->SetPosition({static_cast<float>(frame % 30 * 5 - 80), 0, 5});
            change(frame);
            if (frame < frames - shots) {
                Step();
            } else {
                pictures.push_back(Shoot().Pixels());
            }
        }
        return pictures;
    }

    static testing::AssertionResult Same(const std::vector<Color32>& kept, const std::vector<Color32>& drawn) {
        for (std::size_t pixel = 0; pixel < kept.size(); ++pixel) {
            if (!IsColor(kept[pixel], drawn[pixel])) {
                return IsColor(kept[pixel], drawn[pixel]) << " at " << pixel % 200 << ", " << pixel / 200;
            }
        }
        return testing::AssertionSuccess();
    }

    Ref<MeshRenderer> hill, sign, mover;
    std::vector<Ref<MeshRenderer>> bands;
};

TEST_F(KeptBackdrop, FramesAreTheSameAsWithoutIt) {
    const auto kept = Film(true, 310, 8, [](int) {});
    // By now the first picture and that of the bands stand in for their draws.
    const int usesBefore = Draw::ScreenSurface().BackdropUses();
    const auto last = Shoot().Pixels();
    EXPECT_EQ(Draw::ScreenSurface().BackdropUses() - usesBefore, 2);
    const auto drawn = Film(false, 310, 8, [](int) {});
    for (std::size_t frame = 0; frame < kept.size(); ++frame) EXPECT_TRUE(Same(kept[frame], drawn[frame])) << frame;
    EXPECT_TRUE(Same(last, Shoot().Pixels()));
}

TEST_F(KeptBackdrop, AChangeToWhatAPictureHoldsIsDrawnAtOnce) {
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"the clear colour", [&] { camera->backgroundColor = kWhite; }},
        {"a colour in the first picture", [&] { hill->OwnMaterial()->SetColor(kGreen); }},
        {"a move in the first picture", [&] { hill->transform->SetPosition({3, 0, 9}); }},
        {"the pixels of a texture",
         [&] {
             const auto picture = sign->OwnMaterial()->MainTexture();
             picture->SetPixels({0, 0, 1, 1}, std::vector{kBlack});
             picture->Apply();
         }},
        {"how a texture is sampled", [&] { sign->OwnMaterial()->MainTexture()->filterMode = FilterMode::Bilinear; }},
        {"a move among the bands", [&] { bands[1]->transform->SetPosition({0, 7, 2}); }},
        {"a renderer turned off", [&] { bands[2]->SetEnabled(false); }},
    };
    constexpr int kFrames = 306;
    // Each change stays for the next, which leaves the bands worth a picture.
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        std::vector<int> uses;
        const auto kept = Film(true, kFrames, 2, [&](int frame) {
            if (frame >= kFrames - 2) uses.push_back(Draw::ScreenSurface().BackdropUses());
            if (frame == kFrames - 1) change();
        });
        // Both pictures stood in for their draws in the frame before.
        EXPECT_EQ(uses[1] - uses[0], 2);
        // The frame after shows the change as well: no picture taken before it comes back.
        EXPECT_TRUE(Same(kept.back(), Shoot().Pixels())) << "the frame after the change";
        // The same frame again, drawn step by step.
        Draw::ScreenSurface().KeepBackdrop(false);
        EXPECT_TRUE(Same(kept.back(), Shoot().Pixels()));
        EXPECT_FALSE(Same(kept.front(), kept.back()));
    }
}

}  // namespace
}  // namespace Engine
