/*
 * Sets up the screen and main camera for pixel tests, takes shots and answers questions about
 * them. `Shoot` runs a frame and stores the capture; the reading functions use that stored shot,
 * so it has to be called before them. They convert between coordinates round the middle of the
 * screen and pixel indices that start at a corner.
 */
#include "engine/render/tests/support/pixel_test.h"

#include "engine/render/rendering.h"
#include "engine/render/screen.h"

namespace Engine {
namespace {

bool IsNear(Color32 a, Color32 b, int tolerance) {
    // The worst channel decides, alpha included. Integer promotion lets the differences go below
    // zero before `std::abs`.
    return Math::Max(std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)) <= tolerance;
}

}  // namespace

testing::AssertionResult IsColor(Color32 actual, Color32 expected, int tolerance) {
    return testing::AssertionResult(IsNear(actual, expected, tolerance))
           << ToString(actual) << " against " << ToString(expected);
}

PixelTest::PixelTest(int width, int height) {
    Screen::SetSize(width, height);
    Rendering::SetDrawing(true);
    camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    camera->sceneObject->tag = "MainCamera";
    camera->transform->SetPosition({0, 0, -100});
    // Half the height in units makes a unit one pixel: 100 pixels show y from -50 to 50.
    camera->orthographicSize = static_cast<float>(height) / 2;
    // Planes are measured from the camera at z = -100, so -900 and 1100 give -1000 and 1000.
    camera->nearClipPlane = -900;
    camera->farClipPlane = 1100;
    camera->backgroundColor = Color::Black();
}

const Texture& PixelTest::Shoot() {
    // Time moves on by this frame too, so tests of moving things must count it.
    Step();
    shot_ = Rendering::CaptureScreen();
    return *shot_;
}

Color32 PixelTest::PixelAt(int x, int y) const {
    // On a screen of 200 by 100, (0, 0) reads pixel (100, 50), and x may run from -100 to 99.
    return shot_->GetPixels({x + shot_->Width() / 2, y + shot_->Height() / 2, 1, 1}).front();
}

int PixelTest::CountPixels(Color32 color, int tolerance) const {
    const auto matches = [&](Color32 pixel) { return IsNear(pixel, color, tolerance); };
    return static_cast<int>(std::ranges::count_if(shot_->Pixels(), matches));
}

RectInt PixelTest::DrawnArea() const {
    // `low` starts past the last pixel and `high` at zero, so the first drawn pixel sets both.
    Vector2Int low(shot_->Width(), shot_->Height());
    Vector2Int high;
    for (int y = 0; y < shot_->Height(); ++y) {
        for (int x = 0; x < shot_->Width(); ++x) {
            if (shot_->GetPixel(x, y) == Color::Black()) continue;
            low = {std::min(low.x, x), std::min(low.y, y)};
            // `high` is exclusive: columns 115 to 124 give 125, hence x = 15 and a width of 10.
            high = {std::max(high.x, x + 1), std::max(high.y, y + 1)};
        }
    }
    // Any drawn pixel makes `high.x` at least 1, so zero means that none was found.
    if (high.x == 0) return {};
    return {low.x - shot_->Width() / 2, low.y - shot_->Height() / 2, high.x - low.x, high.y - low.y};
}

Ref<MeshRenderer> PixelTest::AddQuad(Rect area, Color color, float z) {
    const Ref<MeshRenderer> renderer = SceneObject::Create("Quad")->AddComponent<MeshRenderer>();
    renderer->transform->SetPosition({0, 0, z});
    renderer->mesh = Mesh::Quad(area);
    renderer->SetMaterial(Material::Create("SVG/Color"));
    renderer->OwnMaterial()->SetColor(color);
    return renderer;
}

}  // namespace Engine
