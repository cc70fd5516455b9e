#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/tests/support/pixel_test.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "toolkit/puzzles/meshes.h"
#include "toolkit/puzzles/module.h"
#include "toolkit/puzzles/rendering.h"
#include "toolkit/puzzles/tools.h"

namespace Zelk::ToolKit::Puzzles {
namespace {

/// A straight strip edge as the letter puzzles draw it on a small screen: a mask of 64 columns, clear up to the
/// middle, opaque after it and soft in one column between, laid over a mask length of eight pixels. Its outline is
/// an eighth of a pixel wide on the screen.
struct StripEdgeTest : PixelTest {
    StripEdgeTest() : PixelTest(200, 100) { RegisterTypes(); }

    static std::shared_ptr<Texture> SharpMaskPicture() {
        std::vector<Color32> pixels;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x)
                pixels.push_back({0, 0, 0, static_cast<std::uint8_t>(x < 32 ? 0 : x == 32 ? 150 : 255)});
        }
        auto picture = std::make_shared<Texture>(64, 64);
        picture->SetPixels(pixels);
        picture->Apply();
        return picture;
    }

    /// The middle and the right edge of a strip whose right boundary runs through the middle of the screen at a slant
    /// and whose left one lies 30 rows higher, made as the strips make them. The picture is green and the outline
    /// white, so that each pixel's red is the outline and glow it shows and its green the strip's picture.
    Ref<SceneObject> DrawStrip(float angle) {
        const ProceduralTextureFactory::Masks masks =
            ProceduralTextureFactory::CreateForStrokes(SharpMaskPicture(), 0.25f, 0.75f);
        auto picture = std::make_shared<Texture>(200, 100);
        picture->Fill(Color::Green());
        picture->Apply();
        const Vector2 size(200, 100);
        const int tiles = static_cast<int>(MeshMath::CalculateStrokeLength(size, angle) / 8);
        const StrokeDescriptor stroke(size, angle, tiles, masks.left, masks.right, Color::White(), 1);
        const TexturedObjectData data(nullptr, picture, 0);
        const MeshMath::StrokePointsAndLines lines =
            MeshMath::CalculateStrokePointsAndLines(stroke, size, {0.5f, 0.8f, 0.5f, 0.5f});
        std::shared_ptr<Mesh> edge =
            MeshFactory::StrokeMeshGradient(stroke, data, true, true, lines.posRight, lines.line3, lines.line4);
        // The rungs' colours run through a gradient; white ones leave the outline's own colour.
        edge->SetColors(std::vector<Color32>(edge->Vertices().size(), Color32(Color::White())));

        const Ref<SceneObject> strip = SceneObject::Create("Strip");
        const auto part = [&](std::string_view shader, std::shared_ptr<Mesh> mesh) {
            const Ref<MeshRenderer> renderer = SceneObject::Create("", strip->transform)->AddComponent<MeshRenderer>();
            auto material = Material::Create(shader);
            material->SetMainTexture(picture);
            material->SetColor(ShaderVariables::OutlineColor, Color::White());
            material->SetTexture(ShaderVariables::StrokeMask, masks.right);
            renderer->SetMaterial(std::move(material));
            renderer->mesh = std::move(mesh);
        };
        part(ShaderVariables::DefaultShaderName,
             MeshFactory::StrokeMesh(stroke, data, false, false, lines.posMid, lines.line2, lines.line3));
        part(ShaderVariables::StrokeShaderName, std::move(edge));
        Shoot();
        return strip;
    }

    /// What the screen's middle shows along the joint: in each column, the outline near the joint summed over its
    /// rows; the most outline that a pixel shows farther from it; and the most picture below it, where the strip has
    /// ended.
    struct Joint {
        std::vector<int> outlinePerColumn;
        int outlineElsewhere = 0;
        int pictureBeyond = 0;
    };
    Joint JointAt(float angle) const {
        const float slope = std::cos(angle * ::Engine::Math::kDeg2Rad) / std::sin(angle * ::Engine::Math::kDeg2Rad);
        Joint joint;
        for (int x = -60; x < 60; ++x) {
            int sum = 0;
            for (int y = -50; y < 50; ++y) {
                const Color32 pixel = PixelAt(x, y);
                // The joint runs through the middle of the screen; a pixel is named by its lower left corner.
                const float above = static_cast<float>(y) + 0.5f - (static_cast<float>(x) + 0.5f) * slope;
                if (std::abs(above) < 2.5f) {
                    sum += pixel.r;
                } else {
                    joint.outlineElsewhere = std::max(joint.outlineElsewhere, static_cast<int>(pixel.r));
                }
                if (above < -2.5f) joint.pictureBeyond = std::max(joint.pictureBeyond, +pixel.g);
            }
            joint.outlinePerColumn.push_back(sum);
        }
        return joint;
    }
};

TEST_F(StripEdgeTest, AnOutlineThinnerThanAPixelShowsAlikeAlongTheWholeJointAndTheStripEndsThere) {
    // Nearly along the rows, as the letter puzzles lay their strips in landscape, and steeper.
    for (const float angle : {80.f, 60.f}) {
        const Ref<SceneObject> strip = DrawStrip(angle);
        const Joint joint = JointAt(angle);
        DestroyImmediate(strip);
        const auto [least, most] = std::ranges::minmax(joint.outlinePerColumn);
        EXPECT_GT(least, 0) << "at " << angle << " degrees some columns show no outline at all";
        EXPECT_LE(most - least, std::max(most / 4, 8))
            << "at " << angle << " degrees, from " << least << " to " << most;
        EXPECT_EQ(joint.outlineElsewhere, 0) << "at " << angle << " degrees";
        EXPECT_EQ(joint.pictureBeyond, 0) << "at " << angle << " degrees the strip reaches past its edge";
    }
}

}  // namespace
}  // namespace Zelk::ToolKit::Puzzles
