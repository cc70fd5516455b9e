/*
 * Declares what a stroke needs from finger to line. InputManager supplies touches in world space;
 * DrawingCurve converts them, asks touchCounter whether a move is good and passes good ones to the
 * drawer, while DrawingPen follows along. A stroke is made through Init, which fills the fields in
 * a fixed order, and it then runs itself from Update. Other components read its state through the
 * const accessors, such as Progress and DrawingEnded.
 */
#pragma once

// One stroke of a traced letter: its guide, the judge of the finger, the drawer of the child's line, the pen, the
// warning blink and sounds, and erasing an abandoned stroke. Positions are in the local space of the stroke's object.

#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/visual/tracing/drawers.h"
#include "toolkit/visual/tracing/shapes.h"
#include "toolkit/visual/tracing/touch_counter.h"

namespace Zelk::ToolKit::Calligraphy {

class DrawingCharacter;
class BlinkBehaviour;
class BaseAudio;

// A record normally goes from Start to Continue to End, and is erased in the LateUpdate after End.
enum class TouchState : std::int32_t { Start = 0, Continue = 1, End = 2 };

/// The library's own list of touches, refreshed at most once a frame, so that every reader in a frame sees the same.
class InputManager final : public Behaviour {
public:
    class Touch {
    public:
        int TouchId = 0;
        Calligraphy::TouchState TouchState = TouchState::Start;
        // World coordinates; DrawingCurve converts them with LocalTouchPosition before use.
        Vector2 TouchPosition;
        Vector2 PreviousTouchPosition;
    };

    // Adding or erasing a touch can invalidate pointers and references to the others.
    std::vector<Touch> Touches;

    static void Describe(Type<InputManager>& type) {}

    /// Made on first use and kept across scene loads.
    static Ref<InputManager> Instance();
    // Returns null if no record has this id.
    Touch* GetTouchById(int id);
    Touch& GetOrCreateTouch(int id);
    // Does not look for an existing record, so call it only for an id known to be absent;
    // GetOrCreateTouch makes that check.
    Touch& CreateTouch(int id);
    // A second run in one frame would copy the current position over the previous one, which is
    // why callers compare the frame stamp first.
    void UpdateTouches();

private:
    void Update() override;
    void LateUpdate() override;
    // No frame has this number, so the first Instance call refreshes.
    int lastFrameUpdated = -1;
};

/// The pen that follows the finger.
class DrawingPen {
public:
    // Empty when InitPen had no example or after DestroyPen. There is no destructor to remove the
    // object, so DestroyPen has to be called.
    Ref<SceneObject> pen;

    static std::unique_ptr<DrawingPen> InitPen(Ref<Transform> parent, Ref<SceneObject> example);
    void MovePen(Vector2 position, float z);
    void HidePen();
    void DestroyPen();
};

// Moves between idle, held by a finger, and stopped. It leaves the held state through TouchEnd, or
// when its touch is no longer listed.
class DrawingCurve final : public Behaviour {
public:
    Ref<DrawingCharacter> drawingCharacterBehaviour;
    RenderedBackgroundSettings renderedSettings;
    CalligraphySettings calligraphySettings;
    Character drawingCharacter;
    std::vector<int> additionalStopPoints;
    // The TouchId of the finger being followed, not a position in Touches; -1 means none.
    int touchIndex = -1;
    // Grows only while no finger is held and both pausing and erasing are enabled.
    float erasePause = 0;  // seconds since the last good move
    // Dots, markers and the drawn line; after EndDrawing just the DrawingMesh entries remain.
    std::vector<DrawingObject> drawingObjects;
    std::unique_ptr<TouchCounter> touchCounter;
    // Null until DrawingStart has run, as is touchCounter.
    std::unique_ptr<BaseDrawer> drawer;
    std::unique_ptr<DrawingPen> drawingPen;
    BaseAudio* badAudio = nullptr;
    BaseAudio* drawingAudio = nullptr;
    BaseAudio* erasingAudio = nullptr;
    Ref<BlinkBehaviour> blinkBehaviour;
    // Set by EndDrawing, later than drawingEnded_, which is set while the finger may still be
    // down.
    bool stop = false;
    Calligraphy::DrawingMethod drawingMethod = DrawingMethod::Mesh;

    static void Describe(Type<DrawingCurve>& type) {}

    static Ref<DrawingCurve> Init(Ref<DrawingCharacter> drawingCharacterBehaviour,
                                  const RenderedBackgroundSettings& renderedSettings,
                                  const CalligraphySettings& calligraphySettings, const Character& character,
                                  int curveIndex, Calligraphy::DrawingMethod drawingMethod,
                                  std::vector<int> additionalStopPoints,
                                  const Calligraphy::DrawingColors& drawingColors);

    // The index is not checked, so it must be valid for the character's curves.
    const Calligraphy::Curve& Curve() const { return drawingCharacter.curves[curveIndex_]; }
    int CurveIndex() const { return curveIndex_; }
    // The furthest point reached, not the finger's present one; it drops when the line is erased
    // or begun again.
    float Progress() const { return progress_; }
    // Maps a length along the curve to the curve's parameter; the dots' animator uses it to place
    // dots by distance.
    const KeyframeCurve& LengthProgress() const { return lengthProgress_; }
    const KeyframeCurve& ProgressToLength() const { return progressToLength_; }
    bool DrawingEnded() const { return drawingEnded_; }
    // Needs the drawer, whereas DrawingMaterial below accepts a missing one.
    const std::vector<Vector2>& SpawnPoints() const { return drawer->SpawnPoints(); }
    const std::vector<float>& SpawnProgress() const { return drawer->SpawnProgress(); }
    std::shared_ptr<Material> DrawingMaterial() const { return drawer ? drawer->DrawingMaterial() : nullptr; }
    float DrawingMeshWidth() const { return calligraphySettings.meshWidth; }
    // Used as a radius: a zone 3 wide accepts touches less than 1.5 from the start.
    float DrawingZoneHalfWidth() const { return calligraphySettings.drawingZoneWidth / 2; }
    const Calligraphy::DrawingColors& DrawingColors() const { return drawingColors_; }
    void SetDrawingColors(const Calligraphy::DrawingColors& colors);
    void SetColor(Color color);

    static float Range(Vector2 a, Vector2 b);
    /// The own material of the object's renderer, else of the first renderer among its children.
    static std::shared_ptr<Material> GetMaterial(const Ref<SceneObject>& sceneObject);
    static void SetAlpha(const std::shared_ptr<Material>& material, float alpha);
    static Task HandShow(std::shared_ptr<Material> material, float time);
    static Task HandHide(std::shared_ptr<Material> material, float time);

private:
    void Update() override;
    static Ref<SceneObject> CreateContainer(Ref<DrawingCharacter> owner);
    void DrawingStart();
    bool CheckStartTouches();
    bool CheckForStart(const InputManager::Touch& touch, Vector2 position);
    bool CheckForUnPause(const InputManager::Touch& touch, Vector2 position);
    void CheckTouch(int id);
    Vector2 LocalTouchPosition(Vector2 world) const;
    void TouchStart(Vector2 position);
    void TouchContinue(Vector2 position);
    void TouchEnd();
    void Erase();
    void EndDrawing();
    void MuteAudio();
    void AddObjectToList(DrawingObject drawingObject) { drawingObjects.push_back(std::move(drawingObject)); }
    void AddObjectToList(DrawingObjectType type, Ref<SceneObject> sceneObject) {
        drawingObjects.emplace_back(type, std::move(sceneObject));
    }
    void SetBlinkMaterial(const std::shared_ptr<Material>& material);
    void SetBlinkMaxValue(float value);
    void MovePen(Vector2 position);
    void HidePen();
    void DestroyPen();

    int curveIndex_ = 0;
    float progress_ = 0;
    KeyframeCurve lengthProgress_;
    KeyframeCurve progressToLength_;
    // Never cleared once set; TouchEnd turns it into EndDrawing.
    bool drawingEnded_ = false;
    Calligraphy::DrawingColors drawingColors_;
};

}  // namespace Zelk::ToolKit::Calligraphy
