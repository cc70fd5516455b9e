/*
 * Draws small scenes with the engine's shaders and compares the pixels with colours and areas
 * worked out by hand, or with the picture another shader makes. Most tests add quads, set up their
 * materials, call `Shoot` for a frame and read that shot; two draw straight into a render texture
 * instead. Inputs are chosen so that a wrong factor, channel or position changes the result.
 * Values stay on a material between shots, so later checks in a test build on earlier settings.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/draw.h"
#include "engine/render/rendering.h"
#include "engine/render/tests/support/pixel_test.h"

namespace Engine {
namespace {

constexpr Rect kMiddle(-20, -20, 40, 40);
constexpr Color kRed = Color::Red();
constexpr Color kBlack = Color::Black();

using Shaders = PixelTest;

// With a single texel, the sampled colour does not depend on the quad's UVs.
std::shared_ptr<Texture> Plain(Color color) {
    auto texture = std::make_shared<Texture>(1, 1);
    texture->Fill(color);
    texture->Apply();
    return texture;
}

TEST_F(Shaders, AllCompile) {
    // Gives the draws below a target of their own, so no camera or frame is needed.
    const Draw::Scope scope(std::make_shared<RenderTexture>(2, 2));
    for (const Shader* shader : Shader::All()) {
        Material material(shader);
        const auto draw = [&] {
            Draw::Quad({0, 0, 2, 2}, material);
            // Reading the target back inside the checked call also catches an error that shows up
            // only once the result is needed.
            Draw::Target()->Pixels();
        };
        EXPECT_NO_THROW(draw()) << shader->Name();
        // Keywords are tried one at a time, each switched off again before the next, so
        // combinations are not covered.
        for (const std::string& keyword : shader->Definition().keywords) {
            material.EnableKeyword(keyword);
            EXPECT_NO_THROW(draw()) << shader->Name() << " with " << keyword;
            material.DisableKeyword(keyword);
        }
    }
}

// Every shader gets the same values, and must use just those that it has.
TEST_F(Shaders, MixTheirOwnProperties) {
    // Tint, vertex colours and main texture each halve a different channel: green, blue and red.
    // The channels that come out halved therefore tell which of the three a shader multiplied in.
    const auto quad = AddQuad(kMiddle, Color(1, 0.5f, 1));
    quad->mesh->SetColors(std::vector<Color32>(4, Color(1, 1, 0.5f)));
    quad->mesh->SetUvs(std::vector<Vector2>(4, {0.5f, 2}), 1);
    const auto material = quad->OwnMaterial();
    material->SetMainTexture(Plain(Color(0.5f, 1, 1)));
    for (const char* name : {"_Alpha", "_alpha", "_darkness", "_FillingAlpha"}) material->SetFloat(name, 0.5f);
    for (const char* name : {"_MainTex_Alpha", "_AlphaMap", "_EraseTex", "_MaskTex"}) {
        // The channels differ so that the source of a mask shows: green gives a half, alpha a
        // quarter, red and blue nothing.
        material->SetTexture(name, Plain(Color(0, 0.5f, 0, 0.25f)));
    }
    material->SetColor("_outlineColor", kRed);
    material->SetColor("_ColorR", kRed);
    material->SetColor("_ColorB", Color::Blue().WithAlpha(0.5f));
    material->SetColor("_ColorA", Color::Clear());

    // Expected colours are what remains over the black background. "Sprites/Default" uses all
    // three factors, (1, 0.5, 1) * (1, 1, 0.5) * (0.5, 1, 1) = (0.5, 0.5, 0.5), while "SVG/Color"
    // takes the tint alone and keeps (1, 0.5, 1).
    const std::pair<const char*, Vector3> cases[] = {
        {"Sprites/Default", {0.5f, 0.5f, 0.5f}},
        {"Unlit/Transparent", {0.5f, 1, 1}},
        {"SVG/Color", {1, 0.5f, 1}},
        {"SVG/Complex/Default", {1, 1, 0.5f}},
        {"SVG/Complex/Alpha", Vector3(1, 1, 0.5f) / 2},
        {"SVG/Complex/Mask", Vector3(1, 1, 0.5f) / 4},
        {"SVG/LinearAtlas/Mask_Color", Vector3(1, 0.5f, 0.5f) / 4},
        {"Custom/Snow", Vector3(0.5f, 0.5f, 0.5f) * 0.75f},
        {"Custom/SiluetteShader", Vector3(1, 0.5f, 1) / 4},
        {"ZelkUber/RGBA/T/Blend: Alpha", {0.5f, 1, 1}},
        {"ZelkUber/RGBA/TV/Blend: Alpha", {0.5f, 1, 0.5f}},
        {"ZelkUber/RGB+A/TC/Blend: Alpha", Vector3(0.5f, 0.5f, 1) / 4},
        {"Painter/CanvasMaskedShader", Vector3(0.5f, 0.5f, 1) / 2},
        {"Puzzle/Rotater_Color", {0.5f, 0, 0}},
        {"Puzzle/Stroke_Color", Vector3(0.5f, 1, 1) / 8},
        {"Puzzle/StrokeOutline", {0, 0, 0}},
        {"Custom/FillingShader", {0.125f, 0, 0.5f}},
        {"Custom/DrawingZone", {0.5f, 0.5f, 1}},
        {"Custom/UserTexturesNotFound", {0.5f, 0.125f, 0.75f}},
    };
    for (const auto& [shader, rgb] : cases) {
        // Only the shader changes from case to case; the values set above stay on the material.
        material->SetShader(shader);
        Shoot();
        EXPECT_TRUE(IsColor(PixelAt(0, 0), Color(rgb.x, rgb.y, rgb.z))) << shader;
    }
}

TEST_F(Shaders, APropertyBlockChangesOneRenderer) {
    const auto left = AddQuad({-10, 0, 10, 10}, kRed);
    // The right quad gives up its black material for the left one's, so both are red until the
    // block overrides the left. Were the block written into the material, the right would turn
    // green too.
    AddQuad({0, 0, 10, 10}, kBlack)->SetMaterial(left->SharedMaterial());
    left->propertyBlock.SetColor("_Color", Color::Green());
    Shoot();
    EXPECT_EQ(PixelAt(-5, 5), Color::Green());
    EXPECT_EQ(PixelAt(5, 5), kRed);
}

TEST_F(Shaders, MasksLieInTheWorld) {
    const auto shape = AddQuad({20, 0, 10, 20}, Color::White());
    shape->sceneObject->layer = Layers::kLiveLetterMask1;
    const auto maskCamera = SceneObject::Create()->AddComponent<Camera>();
    // With a half height of 20 and a square target, this camera sees x from 10 to 50 and y from
    // -10 to 30. The shape's lower left corner thus lies 10 right of and 10 above the corner of
    // the mask picture.
    maskCamera->transform->SetPosition({30, 10, -10});
    maskCamera->orthographicSize = 20;
    maskCamera->depth = -1;
    maskCamera->cullingMask = Layers::Bit(Layers::kLiveLetterMask1);
    maskCamera->targetTexture = std::make_shared<RenderTexture>(40, 40);
    // Keeps the white shape itself out of the main picture, so that the drawn area comes only from
    // the red quad seen through the mask.
    camera->cullingMask = ~maskCamera->cullingMask;

    // This quad fills the whole screen, so the mask alone limits what shows.
    const auto material = AddQuad({-100, -50, 200, 100}, kRed)->OwnMaterial();
    material->SetTexture("_MaskTex", maskCamera->targetTexture);
    material->SetShader("Custom/DirtPatch");
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{20, 0, 10, 20}));

    material->SetShader("SVG/Complex/Mask");
    // The mask picture's corner now goes to (-40, -40) at its full size of 40, which puts the
    // shape, 10 further in each way, at (-30, -30).
    material->SetVector("_PosSize", {-40, -40, 40, 40});
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{-30, -30, 10, 20}));

    material->SetShader("Custom/MaskViewer");
    material->SetTexture("_MaskedTex", maskCamera->targetTexture);
    // Here the corner goes to (-20, -20) at scale 1, so the shape starts at (-10, -10).
    material->SetVector("_PosScale", {-20, -20, 1, 1});
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{-10, -10, 10, 20}));
}

TEST_F(Shaders, ShineShowsOnlyOverTheLetterMask) {
    const auto letter = AddQuad({0, 0, 10, 10}, Color::Blue());
    AddQuad({-10, 0, 10, 10}, Color::Green());
    // The camera looks from z = -100, so z = -1 lies in front of both quads. The shine covers them
    // both and could hide either.
    const auto shine = AddQuad(kMiddle, kRed, -1);
    shine->OwnMaterial()->SetShader("Custom/Shine");
    // The default layer has to come last: the draw call check after the loop needs a final frame
    // in which nothing marked the mask.
    for (const int layer : {Layers::kLiveLetterMask, Layers::kDefault}) {
        letter->sceneObject->layer = layer;
        Shoot();
        // The shine spans 40 by 40 pixels, yet only the letter's 10 by 10 may turn red.
        EXPECT_EQ(CountPixels(kRed), layer == Layers::kDefault ? 0 : 100);
    }
    // Over a mask that nothing marked, it is not drawn at all.
    const int calls = Rendering::LastFrame().drawCalls;
    // Taking the shine away must leave the count of draw calls as it was, which shows that it had
    // added none.
    shine->SetEnabled(false);
    Shoot();
    EXPECT_EQ(Rendering::LastFrame().drawCalls, calls);
}

TEST_F(Shaders, ABandPaintsEachPixelOnceButBandsAddUp) {
    const auto addBand = [&](Rect area) {
        const auto band = AddQuad(area, kRed.WithAlpha(0.5f));
        // The mesh holds the same quad twice, so every pixel is covered two times within one draw.
        // Blending both would give 0.75 red instead of 0.5.
        band->mesh = Mesh::Combine(std::vector<MeshPart>{{band->mesh}, {band->mesh}});
        band->OwnMaterial()->SetShader("Calligraphy/Color_Depth");
    };
    addBand(kMiddle);
    addBand({0, 0, 10, 10});
    // A second frame shows that whatever keeps a pixel from being painted twice does not carry
    // over and block the next frame.
    for (int frame = 0; frame < 2; ++frame) {
        Shoot();
        EXPECT_TRUE(IsColor(PixelAt(-5, -5), Color(0.5f, 0, 0)));
        // Both bands cover this pixel: 0.5 from one, and half of the remaining 0.5 from the other.
        EXPECT_TRUE(IsColor(PixelAt(5, 5), Color(0.75f, 0, 0)));
    }
}

TEST_F(Shaders, BrushesPaintAndErase) {
    const auto canvas = std::make_shared<RenderTexture>(3, 1);
    const Draw::Scope scope(canvas);
    // The strokes overlap in steps: pixel 0 is only painted, pixel 1 is also half erased, and
    // pixel 2 is half erased and then erased fully.
    Draw::Quad({0, 0, 3, 1}, *Material::Create("Painter/PaintShader"), {.tint = kRed});
    Draw::Quad({1, 0, 2, 1}, *Material::Create("Painter/EraseShader"), {.tint = kBlack.WithAlpha(0.5f)});
    Draw::Quad({2, 0, 1, 1}, *Material::Create("Painter/EraseShader"));
    EXPECT_EQ(canvas->GetPixel(0, 0), kRed);
    // Erasing lowers alpha only, so the red still reads back at full strength.
    EXPECT_TRUE(IsColor(canvas->GetPixel(1, 0), kRed.WithAlpha(0.5f)));
    EXPECT_EQ(canvas->GetPixel(2, 0), Color::Clear());
}

TEST_F(Shaders, RoundRectHasCornersBorderGradientAndAnUntintedShadow) {
    const auto quad = AddQuad({-60, -40, 120, 80}, Color::White());
    // UVs run from -1 to 1 across the quad. It is twice the size of the shape, which leaves room
    // around it for a shadow.
    quad->mesh->SetUvs({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    quad->mesh->SetColors(std::vector<Color32>(4, Color(1, 1, 0)));
    const auto material = quad->OwnMaterial();
    material->SetShader("ZelkUI/RoundRect");
    material->SetVector("_QuadXYWH", {0, 0, 60, 40});
    material->SetFloat("_BorderRadius", 12);
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{-30, -20, 60, 40}));
    // The corner's arc is centred on (18, 8) with radius 12. This pixel lies almost 15 away and
    // stays black, though it is inside the plain rectangle.
    EXPECT_EQ(PixelAt(28, 18), kBlack);
    EXPECT_EQ(PixelAt(28, 0), Color(1, 1, 0));

    material->SetFloat("_BorderSize", 4);
    material->SetColor("_BorderColor", Color::Cyan());
    material->SetColor("_ShadowColor", Color::Blue());
    material->SetVector("_ShadowXYSB", {0, -10, 0, 0});
    material->EnableKeyword("_GRADIENT_LINEAR");
    material->SetFloat("_GradientRelative", 1);
    material->SetColor("_GradientColor0", kBlack);
    material->SetColor("_GradientColor1", kRed);
    Shoot();
    // The border is the outer 4 pixels, x from 26 to 30 here. Cyan times the yellow vertex colour
    // leaves green.
    EXPECT_EQ(PixelAt(28, 0), Color::Green());
    // Shifted down by 10, the shadow reaches y = -30 and shows alone below the shape's edge at
    // -20. Tinted by the yellow vertices, blue would have become black.
    EXPECT_EQ(PixelAt(0, -25), Color::Blue());
    // The gradient spans the shape's width from -30 to 30, so x = 15 is (15 + 30) / 60 = 0.75 of
    // the way from black to red.
    EXPECT_TRUE(IsColor(PixelAt(15, 0), Color(0.75f, 0, 0), 4));
}

// A picture of a byte a pixel that names each pixel's colour in a palette draws as the picture of four bytes a pixel
// does, to the bit: filtered between texels, clamped at its rim, tinted, enlarged, shrunk or lying off the grid of
// pixels.
TEST_F(Shaders, AnIndexedPictureDrawsAsThePictureItself) {
    const std::vector<Color32> palette = {Color32(0, 0, 0, 0),        Color32(230, 120, 20, 255),
                                          Color32(30, 200, 60, 255),  Color32(20, 20, 20, 255),
                                          Color32(200, 40, 160, 128), Color32(255, 255, 255, 255)};
    constexpr int kWidth = 61, kHeight = 37;
    std::vector<std::uint8_t> names(kWidth * kHeight);
    // The fixed seed gives the same picture on every run; the unsigned arithmetic below wraps by
    // definition.
    std::uint32_t seed = 7;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Blocks of a few texels, so that edges lie every way.
            seed = seed * 1103515245u + 12345u;
            // The top three bits add 0 to 7. The remainder by 6 keeps each name within the palette
            // and has to change along with its size.
            const int block = ((x / 3) * 7 + (y / 2) * 13 + static_cast<int>(seed >> 29)) % 6;
            names[y * kWidth + x] = static_cast<std::uint8_t>(block);
        }
    }
    std::vector<Color32> pixels;
    for (const std::uint8_t name : names) pixels.push_back(palette[name]);
    const auto picture = std::make_shared<Texture>(kWidth, kHeight, pixels);
    picture->wrapMode = TextureWrapMode::Clamp;
    picture->Apply();
    const auto held = std::make_shared<std::vector<std::uint8_t>>(names);
    // A span owns nothing, so the pointer that owns the bytes is handed over with it.
    const auto indexed = std::make_shared<Texture>(kWidth, kHeight, std::span<const std::uint8_t>(*held), held);
    // Names must never be blended: halfway between 1 and 3 lies 2, an unrelated colour. Any
    // filtering has to happen after the palette lookup.
    indexed->filterMode = FilterMode::Point;
    const auto colours = std::make_shared<Texture>(static_cast<int>(palette.size()), 1, palette);
    colours->filterMode = FilterMode::Point;
    colours->Apply();

    const auto quad = AddQuad({}, Color::White());
    const auto material = quad->OwnMaterial();
    // The widths are about 3.1 and 0.39 times the picture's 61 texels, then exactly 61 twice,
    // first on whole pixels and then off them.
    const Rect places[] = {
        {-97.3f, -48.6f, 191.1f, 95.2f}, {-13.25f, -9.5f, 23.7f, 14.1f}, {-40, -30, 61, 37}, {-40.4f, -30.7f, 61, 37}};
    for (const Rect place : places) {
        SCOPED_TRACE(testing::Message() << place.width << " x " << place.height);
        quad->mesh = Mesh::Quad(place);
        // The previous round left the indexed shader on the material, so the plain one has to be
        // set again. The tint set here also serves the second shot.
        material->SetShader("Unlit/TintedTextureShader");
        material->SetColor(Color(1, 1, 1, 0.8f));
        material->SetMainTexture(picture);
        Shoot();
        const std::vector<Color32> plain = Rendering::CaptureScreen()->Pixels();
        material->SetShader("Unlit/IndexedTextureShader");
        material->SetMainTexture(indexed);
        material->SetTexture("_Palette", colours);
        Shoot();
        const std::vector<Color32> seen = Rendering::CaptureScreen()->Pixels();
        ASSERT_EQ(plain.size(), seen.size());
        // Two blank shots would be equal as well, so over half of the area must differ from the
        // background: more than 1128 pixels for the 61 by 37 places.
        const auto drawn = std::ranges::count_if(plain, [](Color32 c) { return c != Color32(0, 0, 0, 255); });
        EXPECT_GT(drawn, static_cast<int>(place.width * place.height) / 2) << "the picture shows";
        EXPECT_TRUE(plain == seen);
    }
}

}  // namespace
}  // namespace Engine
