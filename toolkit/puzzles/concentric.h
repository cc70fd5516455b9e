#pragma once

#include <memory>
#include <vector>

#include "toolkit/puzzles/rotater.h"

namespace Zelk::ToolKit::Puzzles {

/// A ring of the concentric-rings puzzle, or its central disc. Rings whose angles agree join into one; the
/// outermost, once upright, disappears and shows the picture beneath.
class ConcentricBehaviour final : public TurnablePiece {
public:
    /// The rings of one set, from the outermost (no outside neighbour) to the disc (no inside neighbour).
    Ref<ConcentricBehaviour> InsidePiece;
    Ref<ConcentricBehaviour> OutsidePiece;
    /// The old rings that a joined ring carries along while they fade.
    std::vector<Ref<Transform>> InsideTransforms;
    float OutsideMeshSize = 0;
    float InsideMeshSize = 0;
    /// Starts at its angle at once, with no intro turn: a joined ring.
    bool ForceMove = false;

    static void Describe(Type<ConcentricBehaviour>& type);

    bool IgnoresTouches() const { return ignoreTouches; }
    void MoveToAngleAndDestroy(float angle, float time, bool forceDestroy, bool broadcastResizeToNull,
                               Ref<SceneObject> newBiggestPiece);
    void WaitAndDestroy(float time, bool forceDestroy);
    static float AbsClamp180(float f);

private:
    void Start() override;
    void Update() override;
    bool TakesTouches() const override { return !ignoreTouches; }
    void BlockTouches() override { ignoreTouches = true; }
    void CheckRotation() override;

    Task MoveToStartAngle();
    Task AsyncMoveToAngleAndDestroy(float angle, float time, bool forceDestroy, bool broadcastResizeToNull,
                                    Ref<SceneObject> newBiggestPiece);
    Task AsyncWaitAndDestroy(float time, bool forceDestroy);
    Task WaitAndCreate(float time, float insideSize, float outsideSize, Ref<ConcentricBehaviour> newInside,
                       Ref<ConcentricBehaviour> newOutside, std::vector<Ref<Transform>> insideTransforms);
    void Disappear();
    void Finish(bool forceDestroy);
    float ConnectWithInsidePiece(float moveTime);
    float ConnectWithOutsidePiece(bool toZero, float moveTime, float outsideSize);
    float ConnectWithBothPieces(float angle, bool toZero, float moveTime, float& outsideSize);

    bool ignoreTouches = false;
};

/// Cuts the picture into a central disc and rings round it, each turned away from upright.
struct ConcentricPieces {
    static void Create(std::shared_ptr<RotatedPieceDescriptor> piece,
                       std::shared_ptr<RotatedPieceBehaviourSettings> behaviour,
                       std::shared_ptr<TexturedObjectData> data, float appearTime, float delay, int piecesCount,
                       std::shared_ptr<Texture> backgroundTexture, const Ref<Camera>& mainCamera,
                       const IContentAdaptation& adaptation, float centerSizeMultiplier, float lerpArg);
    /// Two sets side by side, a quarter of the picture's width left and right of its middle.
    static void CreateDuo(std::shared_ptr<RotatedPieceDescriptor> piece,
                          std::shared_ptr<RotatedPieceBehaviourSettings> behaviour,
                          std::shared_ptr<TexturedObjectData> data, float appearTime, float delay, int piecesCount,
                          std::shared_ptr<Texture> backgroundTexture, const Ref<Camera>& mainCamera,
                          float centerSizeMultiplier, const IContentAdaptation& adaptation, float lerpArg);
    static void CreatePiecesInOnePoint(const std::shared_ptr<RotatedPieceDescriptor>& piece,
                                       const std::shared_ptr<RotatedPieceBehaviourSettings>& behaviour,
                                       const std::shared_ptr<TexturedObjectData>& data, int piecesCount,
                                       const Ref<Camera>& mainCamera, float height, float zPos,
                                       std::vector<Ref<TurnablePiece>>& pieces, Vector3 center,
                                       const std::shared_ptr<Texture>& backgroundTexture, float delayMovingTime,
                                       const IContentAdaptation& adaptation, float centerSizeMultiplier, float lerpArg);
    /// Neighbouring rings start at least 15 degrees apart, in turn either way.
    static float GetRotateAngle(int raysCount, float direction, float lastRotateAngle);
    static Ref<ConcentricBehaviour> AddConcentricBehaviour(
        const std::shared_ptr<RotatedPieceDescriptor>& piece,
        const std::shared_ptr<RotatedPieceBehaviourSettings>& behaviour,
        const std::shared_ptr<TexturedObjectData>& data, const Ref<ConcentricBehaviour>& previous, float sizeOut,
        float sizeIn, const Ref<SceneObject>& pieceObject, float rotateAngle, const Ref<Camera>& mainCamera,
        float delayMovingTime);
    static void ShowAllObjects(const std::vector<Ref<TurnablePiece>>& list, float appearTime, float delay,
                               Color outlineColor);
    static Ref<SceneObject> CreateBackCopy(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                           const std::shared_ptr<Texture>& backgroundTexture, Vector3 position,
                                           float size, const Ref<SceneObject>& biggestPiece);
};

}  // namespace Zelk::ToolKit::Puzzles
