#pragma once

#include <memory>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/vector.h"
#include "engine/scene/scene_object.h"
#include "toolkit/puzzles/tools.h"

namespace Engine {
class Mesh;
}

namespace Zelk::ToolKit::Puzzles {

/// The vertices, triangles, texture points, outline marks and colours of the pieces, and the geometry of the strips.
/// A piece of R rays repeats the profile of one ray R times, each turned clockwise by 360 / R; its outline band is
/// marked 0 towards the body and 2 on the border in the second UV set.
struct MeshMath {
    /// A profile vertex: its radius and its angle clockwise from the ray's direction.
    struct ProfilePoint {
        float radius = 0;
        float angle = 0;
    };

    static std::vector<Vector3> CalculateVerticesWithCenter(int rays, float angle,
                                                            const std::vector<ProfilePoint>& profile);
    static std::vector<Vector3> CalculateVerticesWithoutCenter(int rays, float angle,
                                                               const std::vector<ProfilePoint>& profile);
    static std::vector<int> GetBasicTrianglesWithCenter(int columns);
    static std::vector<int> GetBasicTrianglesWithoutCenter(int columns);
    static std::vector<int> CalculateTrianglesWithCenter(int rays, int profileLength, int columns);
    static std::vector<int> CalculateTrianglesWithoutCenter(int rays, int profileLength, int columns);
    static void FixLastRayWithCenter(std::vector<int>& triangles, int vertexCount);
    static void FixLastRayWithoutCenter(std::vector<int>& triangles, int vertexCount);
    static std::vector<Vector2> CalculateMeshUV(Vector2 textureSize, Vector2 texturePosition,
                                                const std::vector<Vector3>& vertices);
    static std::vector<Vector2> CalculateMeshUV2WithCenter(int rays, int profileLength, int columns);
    static std::vector<Vector2> CalculateMeshUV2WithoutCenter(int rays, int profileLength, int columns, int rimStart);
    static std::vector<Color> CalculateColorsWithCenter(int rays, int profileLength, int backgroundIndex);
    static std::vector<Color> CalculateColorsWithoutCenter(int rays, int profileLength, int backgroundIndex);
    static std::vector<float> GetFlowerAngles(int accuracy, float angle);
    /// Row 0 (the rim less the band) and then the rim, 2F values each, for every valley radius in turn.
    static std::vector<float> GetFlowerSizes(const std::vector<float>& sizes, float outline, float angle, int accuracy,
                                             float lerpArg);

    /// Of a line across a box of that size along (sin a, cos a).
    static float CalculateStrokeLength(Vector2 size, float angle);
    static float CalculateAllStrokesAngledWidth(Vector2 size, float angle);
    /// count + 1 points across a view of that size, about its centre; the two outer strips are the widest.
    static std::vector<Vector2> GoodPosesForStrokes(Vector2 size, float angle, int count, float strokeLength);
    /// Where the line through `p` along (sin, cos) meets y = 0, x = 0, y = height and x = width.
    static Vector4 GetIntersectionWithBordersPoints(Vector2 p, Vector2 size, float sin, float cos);
    static void ChooseIntersectionsPoints(Vector4 line, Vector2 size, Vector2& p1, Vector2& p2, bool positiveSin);

    struct StrokePointsAndLines {
        Vector2 posLeft, posRight, posMid;
        Vector4 line1, line2, line3, line4;
    };
    static StrokePointsAndLines CalculateStrokePointsAndLines(const StrokeDescriptor& stroke, Vector2 size, Vector4 uv);
    /// The band between a left line (entry p1, exit p2) and a right one (exit p4, entry p5), cut to the picture.
    static std::vector<Vector2> GetStrokeVertices(bool positive, Vector2 size, Vector2 p1, Vector2 p2, Vector2 p4,
                                                  Vector2 p5);
    static void GetMovedPointMeters(Vector2 center, float size, float sin, float cos, Vector2& left, Vector2& right);
    /// Where a point lies in a strip edge's mask: across the edge in x, in mask lengths along it in y.
    static Vector2 MaskCoordinates(const StrokeDescriptor& stroke, bool leftToRight, Vector2 center, Vector2 point);
};

/// The meshes of the pieces, rings and strips.
struct MeshFactory {
    static std::shared_ptr<Mesh> PolygonMesh(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                             float size, Vector2 texPosition);
    static std::shared_ptr<Mesh> StarMesh(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                          float size, Vector2 texPosition);
    static std::shared_ptr<Mesh> FlowerMesh(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                            float size, Vector2 texturePosition, int accuracy);
    static std::shared_ptr<Mesh> PolygonConcentricMesh(const RotatedPieceDescriptor& piece,
                                                       const TexturedObjectData& data, float sizeIn, float sizeOut,
                                                       Vector2 texturePosition);
    static std::shared_ptr<Mesh> StarConcentricMesh(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                                    float sizeIn, float sizeOut, Vector2 texturePosition);
    static std::shared_ptr<Mesh> FlowerConcentricMesh(const RotatedPieceDescriptor& piece,
                                                      const TexturedObjectData& data, float sizeIn, float sizeOut,
                                                      Vector2 uvPosition, int accuracy);
    static std::shared_ptr<Mesh> StrokeMesh(const StrokeDescriptor& stroke, const TexturedObjectData& data,
                                            bool setMask, bool leftToRightMask, Vector2 center, Vector4 line1,
                                            Vector4 line2);
    static std::shared_ptr<Mesh> StrokeMeshGradient(const StrokeDescriptor& stroke, const TexturedObjectData& data,
                                                    bool setMask, bool leftToRightMask, Vector2 center, Vector4 line1,
                                                    Vector4 line2);
    /// Turns the four corners of an edge band into a ladder with a rung every mask length, past the band's ends; a band
    /// that would need 51 rungs or more gets 20 across the same reach.
    static void FixVertices(std::vector<Vector2>& vertices, const StrokeDescriptor& stroke, bool leftToRight,
                            Vector2 center);
    static std::shared_ptr<Mesh> BasicNewMesh(Vector2 size);
    static std::shared_ptr<Mesh> MeshFromArrays(std::vector<Vector3> vertices, std::vector<Vector2> uv,
                                                std::vector<Vector2> uv2, std::vector<Color> colors,
                                                std::vector<int> triangles);
    static std::shared_ptr<Mesh> MeshFromArrays(std::vector<Vector3> vertices, std::vector<Vector2> uv,
                                                std::vector<Vector2> uv2, std::vector<int> triangles);
};

/// The outlines by which the pieces are touched, in their objects' own units.
struct PolygonColliderFactory {
    static void AddPolygon(const Ref<SceneObject>& object, float size, int raysCount);
    static void AddStar(const Ref<SceneObject>& object, float size, int raysCount, float lerpArg);
    static void AddFlower(const Ref<SceneObject>& object, float size, int raysCount, int quality, float lerpArg);
    static void AddStroke(Vector2 textureSize, const Ref<SceneObject>& container, Vector2 uvLeft, Vector2 uvRight,
                          Vector2 norm);

    static std::vector<Vector2> PolygonPoints(float size, int raysCount);
    static std::vector<Vector2> StarPoints(float size, int raysCount, float lerpArg);
    static std::vector<Vector2> FlowerPoints(float size, int raysCount, int quality, float lerpArg);
    static std::vector<Vector2> StrokePoints(Vector2 textureSize, Vector2 uvLeft, Vector2 uvRight, Vector2 norm);
};

}  // namespace Zelk::ToolKit::Puzzles
