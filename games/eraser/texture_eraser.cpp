/*
 * Turns finger movement into a growing erase mask and decides when a patch of snow is gone. Each
 * frame with the button held, Update maps the pointer to mask pixels and calls Stroke, which
 * paints a disc or a capsule, uploads the texture and measures the result. The amounts in texArr
 * are the source for both the measuring and the texture's alpha. The stroke's geometry is shared
 * through touch, lastTouch, vx, vy and c2, which must be set before pixels are painted. Once the
 * level is reached, Update marks the letter, stops taking strokes and fades the snow.
 */
#include "games/eraser/texture_eraser.h"

#include <algorithm>
#include <cmath>

#include "app/world/components/eraser.h"
#include "app/world/components/hint_hand.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::Eraser {
namespace {

const PropertyId kEraseTex("_EraseTex");
constexpr int kStrokeCell = 16;
/// A cell of a stroke is 16 by 16 pixels, which the block buffer must hold however small the brush.
constexpr int kLeastFrameBrush = kStrokeCell * kStrokeCell;
constexpr float kSoundCheckSeconds = 0.15f;
constexpr float kFadeSeconds = 0.7f;
// The level looks at every fifth pixel both ways, one in 25, as it is measured again after every
// stroke.
constexpr int kLevelAccuracy = 5;
constexpr int kSoundAccuracy = 2;

}  // namespace

void GameTextureEraser::Describe(Type<GameTextureEraser>& type) {
    type.Field("parent", &GameTextureEraser::parent)
        .Field("mat", &GameTextureEraser::mat)
        .Field("maskSizeX", &GameTextureEraser::maskSizeX)
        .Field("maskSizeY", &GameTextureEraser::maskSizeY)
        .Field("brushRadius", &GameTextureEraser::brushRadius)
        .Field("fullAlphaLength", &GameTextureEraser::fullAlphaLength)
        .Field("meshSizeX", &GameTextureEraser::meshSizeX)
        .Field("meshSizeY", &GameTextureEraser::meshSizeY)
        .Field("texturePercentageEraseNotDetected", &GameTextureEraser::texturePercentageEraseNotDetected)
        .Field("texturePercentageErasingPlaySoundX", &GameTextureEraser::texturePercentageErasingPlaySoundX)
        .Field("texturePercentageErasingPlaySoundY", &GameTextureEraser::texturePercentageErasingPlaySoundY)
        .Field("enoughEraseLevel", &GameTextureEraser::enoughEraseLevel);
}

void GameTextureEraser::InitTex() {
    tex = std::make_shared<Texture>(maskSizeX, maskSizeY, TextureFormat::RGBA32);
    // Clamping keeps an opened edge from showing through on the opposite side of the patch.
    tex->wrapMode = TextureWrapMode::Clamp;
    texArr.assign(static_cast<std::size_t>(maskSizeX) * maskSizeY, 0.f);
    tex->Fill(Color(0, 0, 0, 0));
    tex->Apply();
}

// Tabulates one quarter of the round brush by whole-pixel offset, as the other quarters mirror it.
// The value is fullAlphaLength * (1 - d), held to 0..1, so a greater fullAlphaLength widens the
// hard centre. With radius 16 and length 2, offset 7 gives 1.07, cut to 1, offset 12 gives 0.4 and
// offset 15 gives 0.
void GameTextureEraser::InitBrush() {
    const int r = brushRadius;
    brushArr.assign(static_cast<std::size_t>(r) * r, 0.f);
    // At least 1, so that a brush of radius 1 does not divide by zero.
    const float reach = static_cast<float>(std::max(r - 1, 1));
    for (int x = 0; x < r; ++x) {
        for (int y = 0; y < r; ++y) {
            const float d = std::sqrt(static_cast<float>(x * x + y * y)) / reach;
            brushArr[static_cast<std::size_t>(x) * r + y] = std::clamp(fullAlphaLength - d * fullAlphaLength, 0.f, 1.f);
        }
    }
    // Room for the square of a press, 2r by 2r, or for one stroke cell if that is larger: radius
    // 24 gives 2304 pixels, radius 3 gives 256 rather than 36.
    frameBrush.assign(static_cast<std::size_t>(std::max(4 * r * r, kLeastFrameBrush)), Color32(0, 0, 0, 0));
}

// Vertices and UVs run in the same order, so the mask's (0, 0) lies at the quad's lowest x and y.
// The sizes are half extents: 0.5 makes a quad one unit wide.
void GameTextureEraser::CreateMesh() {
    mesh->SetVertices({{-meshSizeX, -meshSizeY, 0},
                       {-meshSizeX, meshSizeY, 0},
                       {meshSizeX, meshSizeY, 0},
                       {meshSizeX, -meshSizeY, 0}});
    mesh->SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    // GetTouchPosition divides by the size of these bounds, so they must match the vertices.
    mesh->RecalculateBounds();
    Ref<MeshRenderer> renderer = parent->sceneObject->GetComponent<MeshRenderer>();
    if (!renderer) renderer = parent->sceneObject->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
}

Vector2 GameTextureEraser::GetTouchPosition() const {
    const Ref<Camera> camera = Camera::Main();
    const Vector3 pointer = Input::MousePosition();
    const Vector3 p = camera ? camera->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, 0)) : pointer;
    const Vector3 q = parent->WorldToLocal().MultiplyPoint(p);
    const Bounds bounds = mesh->GetBounds();
    const Vector3 m = bounds.Min();
    const Vector3 s = bounds.Size();
    // With the default quad and mask, a local x of 0.25 is 0.75 of the way across, which is pixel
    // 192.
    return {(q.x - m.x) / s.x * static_cast<float>(maskSizeX), (q.y - m.y) / s.y * static_cast<float>(maskSizeY)};
}

float GameTextureEraser::Range(float x1, float y1, float x2, float y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// Offsets lose their fraction and are clamped to the table's last row or column. From radius 2 up
// the brush is already 0 there, so far pixels get nothing.
float GameTextureEraser::RangeFromTex(float x, float y, float px, float py) const {
    const int dx = std::clamp(static_cast<int>(std::abs(x - px)), 0, brushRadiusSubOne);
    const int dy = std::clamp(static_cast<int>(std::abs(y - py)), 0, brushRadiusSubOne);
    return brushArr[static_cast<std::size_t>(dx) * brushRadius + dy];
}

// Projects the point on the line from the current touch (a) back to the last one, then reads the
// brush at the nearest point of the segment. For a drag from (100, 100) to (180, 100), v is (-80,
// 0) and c2 is 6400; pixel (140, 110) gives c = 3200, so the nearest point is (140, 100) and the
// offset (0, 10).
float GameTextureEraser::DistancePointToSegment(float x, float y, float ax, float ay, float bx, float by) const {
    (void)bx;
    (void)by;
    const float c = (x - ax) * vx + (y - ay) * vy;
    // A press has c2 = 0 and so c = 0, which ends here and never reaches the division by c2.
    if (c <= 0) return RangeFromTex(x, y, ax, ay);
    if (c >= c2) return RangeFromTex(x, y, ax + vx, ay + vy);
    return RangeFromTex(x, y, ax + vx * c / c2, ay + vy * c / c2);
}

// Judges a cell by its four corners alone: one corner under the brush is enough to paint it.
bool GameTextureEraser::NeedToDraw(float x, float y, float ax, float ay, float bx, float by, int half) const {
    const auto h = static_cast<float>(half);
    return DistancePointToSegment(x + h, y + h, ax, ay, bx, by) > 0 ||
           DistancePointToSegment(x - h, y - h, ax, ay, bx, by) > 0 ||
           DistancePointToSegment(x + h, y - h, ax, ay, bx, by) > 0 ||
           DistancePointToSegment(x - h, y + h, ax, ay, bx, by) > 0;
}

// The ranges exclude their ends and must already lie inside the mask, since nothing is checked
// here. The block is packed row by row without gaps, as SetPixels receives it.
void GameTextureEraser::DrawByMath(int startY, int endY, int width, int startX, int endX) {
    if (width <= 0 || endY <= startY) return;
    const std::size_t needed = static_cast<std::size_t>(width) * (endY - startY);
    if (frameBrush.size() < needed) frameBrush.resize(needed);
    std::size_t j = 0;
    for (int y = startY; y < endY; ++y) {
        for (int x = startX; x < endX; ++x, ++j) {
            const float v = DistancePointToSegment(static_cast<float>(x), static_cast<float>(y), touch.x, touch.y,
                                                   lastTouch.x, lastTouch.y);
            float& amount = texArr[static_cast<std::size_t>(y) * maskSizeX + x];
            // Taking the greater value means that a soft rim passing over cleared snow never
            // brings it back.
            amount = std::max(amount, v);
            frameBrush[j].a = static_cast<std::uint8_t>(std::lround(amount * 255));
        }
    }
}

// Cuts the rectangle to the mask, then paints and copies it. A press at (100, 100) with radius 16
// covers 84 to 116 both ways, 1024 pixels; one at (-200, -200) ends before it starts and is
// dropped.
void GameTextureEraser::DrawPart(float xmin, float ymin, float xmax, float ymax) {
    const int startX = static_cast<int>(std::max(xmin, 0.f));
    const int startY = static_cast<int>(std::max(ymin, 0.f));
    const int endX = xmax < static_cast<float>(maskSizeX) ? static_cast<int>(xmax) : maskSizeX;
    const int endY = ymax < static_cast<float>(maskSizeY) ? static_cast<int>(ymax) : maskSizeY;
    if (endX - startX < 1 || endY - startY < 1) return;
    DrawByMath(startY, endY, endX - startX, startX, endX);
    const std::size_t count = static_cast<std::size_t>(endX - startX) * (endY - startY);
    tex->SetPixels(RectInt{startX, startY, endX - startX, endY - startY},
                   std::span<const Color32>(frameBrush.data(), count));
}

// Covers the box around the stroke with square cells and paints those the brush touches, sparing
// the empty corners of a slanted stroke. The box reaches a full radius around the new point but
// only sideways at the last one, whose round end the previous Stroke call painted.
void GameTextureEraser::DrawBestRects(int step) {
    const Vector2 along = touch - lastTouch;
    const float length = along.Magnitude();
    // A finger held still has no direction; a zero vector avoids dividing by its length.
    const Vector2 d = length > 0 ? along / length : Vector2();
    const auto r = static_cast<float>(brushRadius);
    const float minXf = std::min({lastTouch.x - d.y * r, lastTouch.x + d.y * r, touch.x - r});
    const float maxXf = std::max({lastTouch.x - d.y * r, lastTouch.x + d.y * r, touch.x + r});
    const float minYf = std::min({lastTouch.y + d.x * r, lastTouch.y - d.x * r, touch.y - r});
    const float maxYf = std::max({lastTouch.y + d.x * r, lastTouch.y - d.x * r, touch.y + r});
    // Must be set before NeedToDraw, which measures against them.
    vx = lastTouch.x - touch.x;
    vy = lastTouch.y - touch.y;
    c2 = vx * vx + vy * vy;
    const int h = step / 2;
    const auto minX = static_cast<int>(minXf);
    const auto maxX = static_cast<int>(maxXf);
    const auto minY = static_cast<int>(minYf);
    const auto maxY = static_cast<int>(maxYf);
    // A cell wholly outside the mask would be cut away to nothing.
    for (int cx = minX - h; cx < maxX + h; cx += step) {
        if (cx + h <= 0 || cx - h >= maskSizeX) continue;
        for (int cy = minY - h; cy < maxY + h; cy += step) {
            if (cy + h <= 0 || cy - h >= maskSizeY) continue;
            const auto x = static_cast<float>(cx);
            const auto y = static_cast<float>(cy);
            if (NeedToDraw(x, y, touch.x, touch.y, lastTouch.x, lastTouch.y, h)) {
                // One cell's end is the next one's start, and ends are excluded, so neighbours
                // neither overlap nor leave a gap.
                DrawPart(x - static_cast<float>(h), y - static_cast<float>(h), x + static_cast<float>(h),
                         y + static_cast<float>(h));
            }
        }
    }
}

// Gives the share of sampled pixels inside the margins that are more than half erased. A 256 mask
// with margins of 20 has 44 by 44 samples, so a single missed one of the 1936 keeps the level
// below 1.
float GameTextureEraser::EraseLevel(int accuracy, int offsetX, int offsetY) const {
    int samples = 0;
    int erased = 0;
    for (int x = offsetX; x < maskSizeX - offsetX; x += accuracy) {
        for (int y = offsetY; y < maskSizeY - offsetY; y += accuracy) {
            ++samples;
            if (Amount(x, y) > 0.5f) ++erased;
        }
    }
    // No sample: the level stays undefined and never reaches what is asked.
    if (samples == 0) return 0;
    return static_cast<float>(erased) / static_cast<float>(samples);
}

// Counts samples, not pixels: at a step of 2, about one pixel in four is looked at.
int GameTextureEraser::ErasedPixelsCount(int accuracy, int offsetX, int offsetY) const {
    int erased = 0;
    for (int x = offsetX; x < maskSizeX - offsetX; x += accuracy) {
        for (int y = offsetY; y < maskSizeY - offsetY; y += accuracy) {
            if (Amount(x, y) > 0.5f) ++erased;
        }
    }
    return erased;
}

// Looks again after 0.15 seconds whether to pause the sound. Measure passes, say, 100 while 0 is
// remembered: the first check sees a gain, books another with the current count and remembers that
// count. The second finds the two equal and pauses; Measure restarts the sound on the next gain.
void GameTextureEraser::DisableErasingSound(int pixels) {
    const Ref<GameTextureEraser> self = this;
    Tweens::DelayedCall(
        kSoundCheckSeconds,
        [self, pixels] {
            // The patch may be gone by the time the delayed call runs.
            if (!self) return;
            GameTextureEraser& eraser = *self;
            if (pixels > eraser.erasedPixelCount) {
                eraser.DisableErasingSound(eraser.newErasedPixels);
            } else if (eraser.audioSource && eraser.audioSource->IsPlaying()) {
                eraser.audioSource->Pause();
            } else {
                eraser.DisableErasingSound(eraser.newErasedPixels);
            }
            // Raises the mark that Measure compares with, so only snow rubbed off after this check
            // starts the sound again.
            eraser.erasedPixelCount = eraser.newErasedPixels;
        },
        true);
}

void GameTextureEraser::Initialize() {
    // Without the erasing sound's object the snow is still rubbed away, silently: a patch must never stay for good.
    if (const Ref<SceneObject> source = SceneObject::Find("ErasingAudioSource")) {
        audioSource = source->GetComponent<AudioSource>();
    }
    InitTex();
    // Comes after InitTex, which makes the texture. Strokes later write into this same texture, so
    // it is bound only once.
    if (mat) mat->SetTexture(kEraseTex, tex);
    brushRadiusSubOne = brushRadius - 1;
    InitBrush();
    mesh = std::make_shared<Engine::Mesh>();
    CreateMesh();
    // Whole-number division comes first: 256 / 100 is 2, so 20 percent gives 20 * 2 / 2 = 20
    // pixels on either side. A mask side below 100 gives no margin.
    eraseNotDetectedOffsetX = texturePercentageEraseNotDetected * (maskSizeX / 100) / 2;
    eraseNotDetectedOffsetY = texturePercentageEraseNotDetected * (maskSizeY / 100) / 2;
    erasingPlaySoundOffsetX = texturePercentageErasingPlaySoundX * (maskSizeX / 100) / 2;
    erasingPlaySoundOffsetY = texturePercentageErasingPlaySoundY * (maskSizeY / 100) / 2;
    isInitialize = true;
}

// Needs Initialize to have run, as it writes to the mask and texture at once.
void GameTextureEraser::Stroke(Vector2 at, bool down) {
    touch = at;
    if (down) {
        // Starting afresh here keeps a new press from being joined by a line to where the finger
        // last lifted.
        lastTouch = touch;
        vx = vy = c2 = 0;
        const auto r = static_cast<float>(brushRadius);
        DrawPart(touch.x - r, touch.y - r, touch.x + r, touch.y + r);
    } else {
        DrawBestRects(kStrokeCell);
    }
    lastTouch = touch;
    // Uploads once, after all the cells of the stroke are written.
    tex->Apply();
    Measure();
}

void GameTextureEraser::Measure() {
    eraseLevel = EraseLevel(kLevelAccuracy, eraseNotDetectedOffsetX, eraseNotDetectedOffsetY);
    newErasedPixels = ErasedPixelsCount(kSoundAccuracy, erasingPlaySoundOffsetX, erasingPlaySoundOffsetY);
    if (newErasedPixels > erasedPixelCount && audioSource && !audioSource->IsPlaying()) {
        // Ends a tween still running on the source, so that it cannot work against the full volume
        // set next.
        Tweens::Kill(audioSource.Get());
        audioSource->SetVolume(1);
        audioSource->Play();
        DisableErasingSound(newErasedPixels);
    }
}

// Sets itself up on its first frame. After the level is reached, enable is false and the first
// line returns, so the letter is marked once and later touches leave the mask alone.
void GameTextureEraser::Update() {
    if (!enable || !parent) return;
    if (!isInitialize) Initialize();
    if (Input::GetMouseButton(0)) Stroke(GetTouchPosition(), Input::GetMouseButtonDown(0));
    if (!letterErased && eraseLevel >= enoughEraseLevel) {
        letterErased = true;
        if (letter) {
            letter->isCleaned(true);
            letter->isHandHelperElementActive(true);
        }
        enable = false;
        // Without a renderer or material only the fade is skipped; the letter has already been
        // marked.
        if (const Ref<Renderer> renderer = parent->sceneObject->GetComponent<Renderer>()) {
            if (const std::shared_ptr<Material> material = renderer->SharedMaterial()) {
                Color faded = material->GetColor();
                faded.a = 0;
                Tweens::Tint(material, faded, kFadeSeconds);
            }
        }
    }
}

}  // namespace Zelk::Quorvane::Games::Eraser
