#pragma once

#include <string>
#include <vector>

#include "app/world/tools/bezier.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {

/// One path of a `CurveSpawner`.
struct CurvePackage {
    /// Where the copies stand, in the world.
    std::vector<Vector3> setOfPoints;
    std::vector<Ref<SceneObject>> generatedObjects;
    /// The path, in the spawner's own space; see curve_points.h.
    std::vector<Vector3> curvePoints;

    static void Describe(Type<CurvePackage>& type);
};

/// Places copies of an object at even distances along Bezier paths, and saves both in a curve position file.
class CurveSpawner final : public Behaviour {
public:
    Ref<SceneObject> example;
    /// The distance between neighbouring copies; at least 1.
    float interval = 1;
    std::vector<CurvePackage> packagesOfCurves;
    std::string NameOfFile = "default";

    static void Describe(Type<CurveSpawner>& type);
    static Vector3 GetBezierCurve(Vector3 P0, Vector3 P1, Vector3 P2, Vector3 P3, float t) {
        return FloatExtensions::GetBezier(t, P0, P1, P2, P3);
    }

    /// For these two, an id past the last curve means the last. An index off the curve gives zero.
    Vector3 GetPoint(int index, int curveId) const;
    int GetCountOfPoints(int curveId) const;
    int GetCountOfGeneratedObjects(int curveId) const;

    /// Gives a curve, or with the next free id a new one, the shape of a plain arch.
    void AddBasePoints(int curveId);
    /// These two add and remove a whole segment.
    void AddPoint(int curveId);
    void DeletePoint(int curveId);
    void SetPoint(int index, Vector3 currentPoint, int curveId);

    /// Replaces the copies so far.
    void GenerateSpawn();
    /// Destroys all copies and forgets their positions.
    void ClearInfo();
    /// Removes one curve with its copies.
    void ClearInfoByCurve(int curveId);
    /// Back to one plain arch without copies.
    void Reset();

    void LoadInfo();
    void GenerateFileWithPoints() const;
    void DeleteFileWithPoints() const;

private:
    void Start() override { AddBasePoints(0); }
    const CurvePackage& CurveOrLast(int curveId) const;
    void SpacePositions(CurvePackage& curve, int& budget) const;
    void EnsureContainer();
    void CreateInfo();

    Ref<Transform> container_;
};

/// At its start, places a copy of an object at every position of a curve position file.
class CurveObjectsLoader final : public Behaviour {
public:
    std::string fileName;
    Ref<SceneObject> objectExample;
    std::vector<Ref<SceneObject>> objects;

    static void Describe(Type<CurveObjectsLoader>& type);
    const std::vector<Vector3>& GetPositions() const { return positions_; }

private:
    void Start() override;

    std::vector<Vector3> positions_;
};

}  // namespace Zelk::Quorvane
