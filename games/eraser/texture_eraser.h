#pragma once

// The snow over a character: a mask that the finger rubs open, which the snow's shader reads as "_EraseTex".

#include <memory>
#include <vector>

#include "contexts/eraser_game.h"
#include "engine/base/math/color.h"
#include "engine/render/material.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class AudioSource;
class Mesh;
class Texture;
}  // namespace Engine

namespace Zelk::Quorvane::Games::Eraser {

/// Paints every stroke of the finger into its mask, measures how much of its snow is gone, plays the rubbing sound
/// while new snow goes, and marks its character `Cleaned` once enough is gone, fading away.
class GameTextureEraser final : public Behaviour {
public:
    /// The patch's own transform; its object has the snow's renderer and takes the quad.
    Ref<Transform> parent;
    std::shared_ptr<Material> mat;
    int maskSizeX = 256;
    int maskSizeY = 256;
    int brushRadius = 24;
    float fullAlphaLength = 1;
    Ref<EraserGameEntity> letter;
    float meshSizeX = 0.5f;
    float meshSizeY = 0.5f;
    int texturePercentageEraseNotDetected = 20;
    int texturePercentageErasingPlaySoundX = 10;
    int texturePercentageErasingPlaySoundY = 10;
    int eraseNotDetectedOffsetX = 0;
    int eraseNotDetectedOffsetY = 0;
    int erasingPlaySoundOffsetX = 0;
    int erasingPlaySoundOffsetY = 0;
    float enoughEraseLevel = 1;
    float eraseLevel = 0;

    static void Describe(Type<GameTextureEraser>& type);

    // The steps of a frame, open to tests.
    void InitTex();
    void InitBrush();
    void CreateMesh();
    /// The pointer in mask pixels; not clamped to the mask.
    Vector2 GetTouchPosition() const;
    void DrawPart(float xmin, float ymin, float xmax, float ymax);
    void DrawBestRects(int step);
    bool NeedToDraw(float x, float y, float ax, float ay, float bx, float by, int half) const;
    void DrawByMath(int startY, int endY, int width, int startX, int endX);
    /// The brush's value at the point's offset from the stroke, not a distance.
    float DistancePointToSegment(float x, float y, float ax, float ay, float bx, float by) const;
    float RangeFromTex(float x, float y, float px, float py) const;
    static float Range(float x1, float y1, float x2, float y2);
    float EraseLevel(int accuracy, int offsetX, int offsetY) const;
    int ErasedPixelsCount(int accuracy, int offsetX, int offsetY) const;
    void DisableErasingSound(int pixels);

    /// Runs the initialisation now, as the first frame would.
    void Initialize();
    /// Starts a stroke at `at`, in mask pixels, or carries it on there, as a held finger does.
    void Stroke(Vector2 at, bool down);

    /// The erase amount of a mask pixel, 0 to 1.
    float Amount(int x, int y) const { return texArr[static_cast<std::size_t>(y) * maskSizeX + x]; }
    const std::vector<float>& Amounts() const { return texArr; }
    const std::shared_ptr<Texture>& Mask() const { return tex; }
    const std::shared_ptr<Engine::Mesh>& Quad() const { return mesh; }
    bool IsInitialized() const { return isInitialize; }
    bool LetterErased() const { return letterErased; }
    int FrameBrushSize() const { return static_cast<int>(frameBrush.size()); }

private:
    void Update() override;
    void Measure();

    std::vector<float> texArr;
    std::shared_ptr<Engine::Mesh> mesh;
    std::shared_ptr<Texture> tex;
    std::vector<float> brushArr;
    std::vector<Color32> frameBrush;
    Vector2 touch;
    Vector2 lastTouch;
    int brushRadiusSubOne = 0;
    bool isInitialize = false;
    bool letterErased = false;
    bool enable = true;
    int erasedPixelCount = 0;
    int newErasedPixels = 0;
    Ref<Engine::AudioSource> audioSource;
    float vx = 0;
    float vy = 0;
    float c2 = 0;
};

}  // namespace Zelk::Quorvane::Games::Eraser
