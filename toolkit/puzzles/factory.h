#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/math/curve.h"
#include "engine/scene/scene_object.h"
#include "toolkit/puzzles/tools.h"

namespace Engine {
class Camera;
class Material;
class Mesh;
class Shader;
}  // namespace Engine

namespace Zelk::ToolKit::Puzzles {

class StarBehaviour;
class StrokeBehaviour;

/// Makes the puzzles' scene objects: the rotating pieces and rings, the strips, and the trains of stars that run
/// along a solved piece's outline or along a joint of strips. It keeps no state.
struct PuzzleSceneObjectFactory {
    /// A piece whose outline `piece` gives, `meshSizeOut` across, showing the picture under it; with an inner size,
    /// a ring. Round and flower pieces are drawn and touched 1.41 times larger.
    static Ref<Transform> СreateRotatedPiece(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                             Vector3 position, float meshSizeOut, float meshSizeIn);
    static Ref<Transform> CreateStar(Vector3 position);
    static Ref<StarBehaviour> InitMoveByTrajectoryStarBehaviour(float delay, float size, float moveLength, Curve xCurve,
                                                                Curve yCurve, const Ref<Transform>& star, float speed);
    /// Stars round the outline of a piece's collider; plays the stars sound.
    static void CreateStarsRotatable(const TexturedObjectData& data, const Ref<Transform>& pieceTransform,
                                     const Ref<Camera>& mainCamera, int starCountPerColliderPart = 0,
                                     float appearTime = 0, int raysCount = 0);
    /// Two trains of stars from a joint's boundary point along it, one each way; plays the stars sound.
    static void CreateStarsStroke(const Ref<Transform>& pieceTransform, const Ref<Camera>& mainCamera,
                                  const TexturedObjectData& data, Vector2 uvCoords, const StrokeDescriptor& stroke,
                                  const Curve& curve, bool reverseMove, int starsCount, float appearTime = 0);
    static void PlayStarsSound();

    /// Keys of the outline through the points, closed at the first, timed by the distance along it.
    struct Keys {
        std::vector<Keyframe> x;
        std::vector<Keyframe> y;
    };
    static Keys GetKeysByPoints(const std::vector<Vector2>& points, Vector3 start);
    static std::vector<Keyframe> GetSubGroupOfKeys(const std::vector<Keyframe>& keys, int startIndex, int keysCount);
    static Keys GetSubGroupOfKeys(const Keys& keys, int startIndex, int keysCount);
    static std::vector<Keyframe> ReverseKeys(const std::vector<Keyframe>& keys);
    static Keys ReverseKeys(const Keys& keys);
    static void CreateStarsByKeys(float cameraSize, const Keys& keys, Vector3 start);
    static void CreateStartRotatable(float cameraSize, float length, Vector3 start, const Curve& xCurve,
                                     const Curve& yCurve);
    static void CreateRotatableDuoWhole(float cameraSize, const Keys& keys, Vector3 start);
    static void CreateRotatableTrioWhole(float cameraSize, const Keys& keys, Vector3 start);
    static void CreateRotatableStarsDuoHalf(float cameraSize, const Keys& keys, Vector3 start);
    static void CreateRotatableStarsDuoMirror(float cameraSize, const Keys& keys, Vector3 start);
    static float GetStrokeLength(const Ref<Transform>& pieceTransform);
    static Keys CalculateAnimationCurvesForStrokeStars(const StrokeDescriptor& stroke, const Curve& curve,
                                                       Vector3 start, float length, Vector2 direction, Vector2 across,
                                                       bool reverseMove, bool mirror);
    static void CreateStrokeStars(float cameraSize, int starsCount, Vector3 start, const Curve& xCurve,
                                  const Curve& yCurve);

    /// A strip named `name` over the band between the two boundary points (picture UV, left in x y, right in z w),
    /// `deltaZPosition` in front of the picture, shifted along the strips at once or by its intro slide.
    static Ref<SceneObject> CreateStroke(const std::string& name, const std::shared_ptr<StrokeDescriptor>& stroke,
                                         const std::shared_ptr<TexturedObjectData>& data, Vector4 uvPositions,
                                         float deltaZPosition, float shiftValue, bool forceMove);
    static Ref<SceneObject> CreateStrokePart(const StrokeDescriptor& stroke, const TexturedObjectData& data,
                                             std::string_view shader, const std::shared_ptr<Texture>& mask,
                                             const Ref<Transform>& parent, std::shared_ptr<Mesh> mesh);
};

}  // namespace Zelk::ToolKit::Puzzles
