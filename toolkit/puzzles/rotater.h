#pragma once

#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/puzzles/tools.h"

namespace Engine {
class Camera;
class PolygonCollider2D;
class Texture;
}  // namespace Engine

namespace Zelk::ToolKit::Puzzles {

/// The touch control of the rotating pieces and rings: a tap turns one step clockwise, a press held past half a
/// second turns a step every 0.6 s, a drag turns the piece with the finger round its centre; a release snaps it to
/// its grid. The engine sends the release to the piece on which the press began.
class TurnablePiece : public Behaviour {
public:
    Ref<Camera> MainCamera;
    std::shared_ptr<RotatedPieceDescriptor> Piece;
    /// The reaction settings that all pieces of the puzzle share.
    std::shared_ptr<RotatedPieceBehaviourSettings> BehaviourSettings;
    std::shared_ptr<TexturedObjectData> Data;
    float WaitTimeBeforeStartMoving = 3;
    float AngleMoveTo = 0;

    static void Describe(Type<TurnablePiece>& type);

    /// The piece's angle brought into [0, 360] and [-180, 180].
    float GetCurrent360Rotation() const;
    float GetCurrent180Rotation() const;
    /// The nearest step of the grid, halves upward; may be a whole turn.
    int GetCurrentRoundedAngle() const;
    /// The nearest step of the grid, halves away from zero.
    float GetRoundedAngle(float z) const;
    bool IsPressed() const { return isDrag || isRotate; }

protected:
    void OnPointerDown() override;
    void Update() override;
    void OnPointerUp() override;

    /// Whether presses reach it now.
    virtual bool TakesTouches() const = 0;
    virtual void BlockTouches() = 0;
    /// After every snap.
    virtual void CheckRotation() = 0;

    void MouseDown();
    void MouseUp();
    Vector2 TouchPosition() const;
    Task RepeatRotate();
    Task MoveToAngle(float angle);
    void SetAngle(float angle);
    void TurnBy(float degrees);

    float mouseAngle = 0;
    float lastMouseAngle = 0;
    bool isDrag = false;
    bool isRotate = false;
    Vector2 mouseTapPosition;
    float tapTime = 0;
    bool rangeEnableTap = false;
    Routine rotateRoutine;
};

/// A round piece of the rotating-rays puzzle, turned away from upright; once upright it bursts into stars and fades.
class RotaterBehaviour final : public TurnablePiece {
public:
    static void Describe(Type<RotaterBehaviour>& type);

    void EnablePolygonCollider();
    void DisablePolygonCollider();

private:
    void Start() override;
    bool TakesTouches() const override;
    void BlockTouches() override { DisablePolygonCollider(); }
    void CheckRotation() override;

    Task MoveToStartAngle();
    Task MoveToZeroAndDisappear();
    void Disappear();

    Ref<PolygonCollider2D> polygonCollider2D;
};

/// Cuts the picture into separate round pieces that the child turns upright.
struct RotatedPieces {
    /// One piece at each position (fractions of the picture's size about its centre), as large as they may be
    /// without overlapping or leaving the screen. Their outlines show from `delay` to `appearTime + delay`, when
    /// they turn away from upright. Broadcasts "StartGame" with "rotatable".
    static void Create(std::shared_ptr<RotatedPieceDescriptor> piece,
                       std::shared_ptr<RotatedPieceBehaviourSettings> behaviour,
                       std::shared_ptr<TexturedObjectData> data, float appearTime, float delay,
                       const std::vector<Vector3>& piecesPositions, std::shared_ptr<Texture> backgroundTexture,
                       const Ref<Camera>& mainCamera, const IContentAdaptation& adaptation);
    static void ShowAllObjects(const std::vector<Ref<TurnablePiece>>& list, float appearTime, float delay,
                               Color outlineColor);
    static Ref<SceneObject> CreateBackgroundCopy(float size, const Ref<SceneObject>& exampleSceneObject,
                                                 const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                                 const std::shared_ptr<Texture>& backgroundTexture);
    /// The largest radius with which no two pieces overlap and none leaves the screen.
    static float GetMaxDistanceBetweenChildsAndBorders(const std::vector<Vector3>& transformPositions,
                                                       const Ref<Camera>& mainCamera);
    /// The start angle of a piece: never upright, up to one more whole turn, either way.
    static float DrawStartAngle(int raysCount);
};

/// Multiplies a mesh's texture points to show a picture of another size as the render texture would.
void ScaleUvs(const Ref<SceneObject>& object, Vector2 factor);

}  // namespace Zelk::ToolKit::Puzzles
