#pragma once

// What renders the part of a stroke that the child has traced, and takes it back while the stroke erases itself. The
// plain drawers follow the finger; the perfect ones draw the ideal stroke up to the progress reached. The mesh
// drawers draw a round-ended band, the spawn drawers copies of a template object.

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy {

class BaseDrawer {
public:
    Color Color;
    Ref<Transform> Parent;
    float MinSpawnDistance;
    Calligraphy::Curve Curve;
    float CurveLength;
    Ref<Transform> DrawingContainer;
    Vector2 PreviousSpawnPosition;
    std::vector<float> PointProgress;
    std::vector<Vector2> PointPosition;
    std::shared_ptr<::Engine::Material> Material;
    std::vector<int> AdditionalStopPoints;

    BaseDrawer(Calligraphy::Curve curve, Ref<Transform> parent, float minSpawnDistance, ::Engine::Color colour,
               std::vector<int> additionalStopPoints);
    virtual ~BaseDrawer() = default;

    /// Gives the object that holds the drawing.
    virtual Ref<SceneObject> DrawStart(Vector2 drawPosition) = 0;
    virtual void TryDraw(Vector2 touchPosition, float progress) = 0;
    virtual void Clean() = 0;
    virtual void Erase(float length) = 0;

    int Count() const { return static_cast<int>(PointPosition.size()); }
    Vector2 LastPoint() const { return PointPosition.back(); }
    float PositionLength() const { return PointProgress.back() * CurveLength; }
    float MaxProgress() const;
    const std::vector<Vector2>& SpawnPoints() const { return PointPosition; }
    const std::vector<float>& SpawnProgress() const { return PointProgress; }
    const std::shared_ptr<::Engine::Material>& DrawingMaterial() const { return Material; }
    Ref<SceneObject> DrawedSceneObject() const;

protected:
    void CreateContainer(std::string name);
    /// Whether the last point has come within that distance of a stop point.
    bool BreakErase(float maxDistance) const;
    static float Range(Vector2 a, Vector2 b);
};

class BaseMeshDrawer : public BaseDrawer {
public:
    float MeshWidth;
    std::vector<Vector3> MeshVertices;
    std::vector<int> MeshTriangles;
    std::shared_ptr<::Engine::Mesh> Mesh;
    std::vector<int> PointVerticesCount;
    std::vector<int> PointTrianglesCount;

    BaseMeshDrawer(Calligraphy::Curve curve, Ref<Transform> parent, ::Engine::Color colour, float meshWidth,
                   float minSpawnDistance, std::vector<int> additionalStopPoints);

    void Clean() override;
    void Erase(float length) override;

protected:
    void InitMeshedGo();
    void InitLists(Vector2 position);
    void Log(Vector2 position, float progress);
    void RedrawMesh();
    void RemoveOneLog(int count);
    void CleanDrawedMesh();
    float EraseOnePart(float length, int n, float range);
    void ReDrawWithSmallerStep(float length, int n, float range);
    virtual void AfterErasedPart() {}
};

class MeshDrawer final : public BaseMeshDrawer {
public:
    using BaseMeshDrawer::BaseMeshDrawer;

    Ref<SceneObject> DrawStart(Vector2 drawPosition) override;
    void TryDraw(Vector2 touchPosition, float progress) override;

private:
    void Draw(Vector2 position, float progress);
};

/// What the perfect drawers share: the progress drawn up to, and the ideal points beyond it.
class PerfectProgress {
public:
    float previousSpawnProgress = 0;

    PerfectProgress(const Calligraphy::Curve& curve, float curveLength);

    float RangeByProgress(float progress) const { return (progress - previousSpawnProgress) * curveLength_; }

protected:
    /// Whether the progress has come on by more than the spacing.
    bool Advances(float progress, float minSpawnDistance) const {
        return progress > previousSpawnProgress && minSpawnDistance < RangeByProgress(progress);
    }
    /// The stroke's points every accuracy step from the progress drawn up to, as far as `current` reaches.
    std::vector<Vector2> PointsUpTo(const Calligraphy::Curve& curve, float current) const;
    /// The progress of the i-th of those points.
    float ProgressOf(std::size_t index) const;

private:
    float curveLength_;
    KeyframeCurve lengthToProgress;
};

class PerfectMeshDrawer final : public BaseMeshDrawer, public PerfectProgress {
public:
    PerfectMeshDrawer(Calligraphy::Curve curve, Ref<Transform> parent, ::Engine::Color colour, float meshWidth,
                      float minSpawnDistance, std::vector<int> additionalStopPoints);

    Ref<SceneObject> DrawStart(Vector2 drawPosition) override;
    void TryDraw(Vector2 touchPosition, float progress) override;

private:
    void Draw(float current);
    /// The start cap and first segment of an empty band.
    void InitStartLine(Vector2 first);
    void AfterErasedPart() override { previousSpawnProgress = PointProgress.back(); }
};

class BaseSpawnDrawer : public BaseDrawer {
public:
    Ref<SceneObject> ExampleObject;
    float ObjectScale;

    BaseSpawnDrawer(Calligraphy::Curve curve, Ref<Transform> parent, ::Engine::Color colour,
                    Ref<SceneObject> exampleObject, float scale, float minSpawnDistance,
                    std::vector<int> additionalStopPoints);

    void Clean() override;
    void Erase(float length) override;

protected:
    Ref<SceneObject> LastChild() const;
    float LastLength() const;
    void StartDrawing(Vector2 position);
    void SpawnFirst(Vector2 position);
    Ref<SceneObject> Spawn(Vector2 position);
    void InitLists(Vector2 position);
    void Log(Vector2 position, float progress);
    void EraseOnePart();
    void RemoveOneLog(int count);
    void RemoveOneLog() { RemoveOneLog(Count()); }
    void CheckCleanMesh(float length);
    void CleanDrawedMesh();
    void ReDrawWithSmallerStep(float length);
    virtual void AfterErasedPart() {}
};

class SpawnDrawer final : public BaseSpawnDrawer {
public:
    using BaseSpawnDrawer::BaseSpawnDrawer;

    Ref<SceneObject> DrawStart(Vector2 drawPosition) override;
    void TryDraw(Vector2 touchPosition, float progress) override;

private:
    void Draw(Vector2 position, float progress);
};

class PerfectSpawnDrawer final : public BaseSpawnDrawer, public PerfectProgress {
public:
    PerfectSpawnDrawer(Calligraphy::Curve curve, Ref<Transform> parent, ::Engine::Color colour,
                       Ref<SceneObject> exampleObject, float scale, float minSpawnDistance,
                       std::vector<int> additionalStopPoints);

    Ref<SceneObject> DrawStart(Vector2 drawPosition) override;
    void TryDraw(Vector2 touchPosition, float progress) override;

private:
    void Draw(float current);
    void AfterErasedPart() override { previousSpawnProgress = PointProgress.back(); }
};

}  // namespace Zelk::ToolKit::Calligraphy
