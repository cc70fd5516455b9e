#pragma once

#include <memory>
#include <vector>

#include "engine/base/math/curve.h"
#include "engine/scene/behaviour.h"
#include "toolkit/puzzles/tools.h"

namespace Engine {
class Camera;
class PolygonCollider2D;
}  // namespace Engine

namespace Zelk::ToolKit::Puzzles {

/// A slanted strip of the sliding-strips puzzle, slid along its length. Released at a neighbour's step it joins it;
/// the outer strips never move, and a group that holds one goes home and stays there.
class StrokeBehaviour final : public Behaviour {
public:
    Ref<Camera> MainCamera;
    std::shared_ptr<StrokeDescriptor> Stroke;
    std::shared_ptr<TexturedObjectData> Data;
    Ref<StrokeBehaviour> LeftNeighbour;
    Ref<StrokeBehaviour> RightNeighbour;
    Vector3 StartPosition;
    Vector3 MoveToPosition;
    /// The two boundary points in picture UV: the left in x y, the right in z w.
    Vector4 UvCoords;
    float DistanceForSlowerMovementNearBorders = 0.2f;
    float WaitTimeBeforeMove = 0;
    float MaxDistanceBetweenNeighbours = 1;
    float StartMoveTime = 2;
    float MoveSpeedWhenPlaying = 600;
    float DeltaZPositionOnTap = 50;
    bool Freeze = false;
    bool NeedToMove = false;
    Curve textureCurve;

    static void Describe(Type<StrokeBehaviour>& type);

    /// Signed distance from home along the strips; while pressed it counts the lift towards the camera too.
    float GetCurrentShift() const;
    static float GetCurrentShift(const StrokeBehaviour& sb);
    void GetPosByShift(float shift);
    void SetDarkness(float value);
    void EnablePolygonCollider();
    void DisablePolygonCollider();
    bool IsDragged() const { return isDrag; }

private:
    void Start() override;
    void OnPointerDown() override;
    void Update() override;
    void OnPointerUp() override;

    void MouseDown();
    void MouseUp();
    Vector3 TouchPosition() const;
    Task MoveToStartPosition();
    Task MoveToNearest();
    void CheckPosition();
    void CheckConnections();
    void MoveToAndDestroy(float targetShift, Ref<StrokeBehaviour> newParent, bool destroyLeft, bool destroyRight);
    Task MoveToAndDestroy(Ref<StrokeBehaviour> newParent, bool destroyLeft, bool destroyRight);
    void InitStrokeController(bool newFreeze, Ref<StrokeBehaviour> newLeftN, Ref<StrokeBehaviour> newRightN,
                              const Ref<StrokeBehaviour>& newStroke);
    void DestroyOrDisappear(const Ref<SceneObject>& part, bool destroy);

    Ref<PolygonCollider2D> polygonCollider2D;
    Vector3 mousePosition;
    Vector3 lastMousePosition;
    bool isDrag = false;
};

/// Cuts the picture into slanted strips and slides all but the outer two away from home.
struct StrokePieces {
    static inline float delayPlaySound = 0;

    /// Broadcasts "StartGame" with "stroke"; the puzzle is solved when one strip is left.
    static void Create(std::shared_ptr<StrokeDescriptor> stroke, std::shared_ptr<TexturedObjectData> data,
                       float appearTime, float delay, float moveTime, int strokeCount, float deltaZPosition,
                       bool noMaskedStroke, const Ref<Camera>& mainCamera, const Curve& alphaCurve);
    /// Waits for the strips' outline show, then plays the puzzle's start.
    static Task PlaySoundCreatePuzzlesWithDelay();
    static void SetupBehaviours(const std::vector<Ref<StrokeBehaviour>>& list, float delay, float moveTime,
                                float maxDistance, const Ref<Camera>& mainCamera, const Curve& alphaCurve);
    static void ShowAllObjects(const std::vector<Ref<StrokeBehaviour>>& list, float appearTime, float delay,
                               Color outlineColor);
    /// The shift steps of neighbours differ in sign, by one to m steps each.
    static int GetNewShift(int maxIntShift, int prevShift, int shift, int i);
    static int DrawShift(int maxIntShift, int prevShift, int i);
};

}  // namespace Zelk::ToolKit::Puzzles
