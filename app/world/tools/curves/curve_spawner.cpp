/*
 * Spaces copies of an object along Bezier paths and keeps path, positions and copies together for
 * each curve. Generating clears the old copies, walks the paths to collect world positions, then
 * places a copy at each; loading takes the positions from the file and skips the walk. The copies
 * hang under one container object, made on demand. The loader at the end needs no paths and works
 * from a file's saved positions alone.
 */
#include "app/world/tools/curves/curve_spawner.h"

#include "app/world/tools/curves/curve_points.h"
#include "app/world/tools/curves/curve_serialization.h"

namespace Zelk::Quorvane {
namespace {

constexpr const char* kContainerName = "Container with Object";
constexpr const char* kNoExample = "Need to setup example object.";

constexpr int kMaxCurves = 100;
constexpr int kMaxBackSteps = 10000;  // for all curves together
// Of the curve parameter. A step back undoes a little more than two forward, so that the next try falls in between.
constexpr float kStep = 0.0001f;
constexpr float kBackStep = 0.00021f;
// The shares of the interval between which a distance is accepted.
constexpr float kNearest = 0.98f;
constexpr float kFarthest = 1.02f;

std::vector<Ref<SceneObject>> PlaceCopies(Ref<SceneObject> example, const std::vector<Vector3>& positions,
                                          Ref<Transform> parent) {
    std::vector<Ref<SceneObject>> copies;
    for (const Vector3& position : positions) {
        const Ref<SceneObject> copy = copies.emplace_back(Instantiate(example));
        copy->transform->SetPosition(position);
        copy->transform->SetParent(parent);
    }
    return copies;
}

void ClearCopies(CurvePackage& curve) {
    for (const Ref<SceneObject>& copy : curve.generatedObjects) DestroyImmediate(copy);
    curve.generatedObjects.clear();
    curve.setOfPoints.clear();
}

}  // namespace

void CurvePackage::Describe(Type<CurvePackage>& type) {
    type.Field("setOfPoints", &CurvePackage::setOfPoints)
        .Field("generatedObjects", &CurvePackage::generatedObjects)
        .Field("curvePoints", &CurvePackage::curvePoints);
}

void CurveSpawner::Describe(Type<CurveSpawner>& type) {
    type.Field("example", &CurveSpawner::example)
        .Field("interval", &CurveSpawner::interval)
        .Field("packagesOfCurves", &CurveSpawner::packagesOfCurves);
}

const CurvePackage& CurveSpawner::CurveOrLast(int curveId) const {
    // With 3 curves, id 7 gives curve 2. With none the index is -1, which `at` takes as a huge
    // number and throws.
    return packagesOfCurves.at(Math::Min(curveId, std::ssize(packagesOfCurves) - 1));
}

Vector3 CurveSpawner::GetPoint(int index, int curveId) const {
    return index >= 0 && index < GetCountOfPoints(curveId) ? CurveOrLast(curveId).curvePoints[index] : Vector3();
}

int CurveSpawner::GetCountOfPoints(int curveId) const {
    return static_cast<int>(CurveOrLast(curveId).curvePoints.size());
}

int CurveSpawner::GetCountOfGeneratedObjects(int curveId) const {
    return static_cast<int>(packagesOfCurves.at(curveId).generatedObjects.size());
}

void CurveSpawner::AddBasePoints(int curveId) {
    // Adds one curve at most, so an id past the next free one still makes `at` throw.
    if (curveId >= std::ssize(packagesOfCurves)) packagesOfCurves.emplace_back();
    packagesOfCurves.at(curveId).curvePoints = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
}

void CurveSpawner::AddPoint(int curveId) {
    if (packagesOfCurves.at(curveId).curvePoints.empty()) AddBasePoints(curveId);
    CurvePoints::AppendSegment(packagesOfCurves[curveId].curvePoints);
}

void CurveSpawner::DeletePoint(int curveId) {
    CurvePoints::RemoveLastSegment(packagesOfCurves.at(curveId).curvePoints);
}

void CurveSpawner::SetPoint(int index, Vector3 currentPoint, int curveId) {
    CurvePoints::MovePoint(packagesOfCurves.at(curveId).curvePoints, index, currentPoint);
}

void CurveSpawner::GenerateSpawn() {
    // Both checks come before `ClearInfo`, so a refused call leaves the present copies standing.
    if (!example) return Log::Warning(kNoExample);
    if (interval < 1) return;
    ClearInfo();
    if (packagesOfCurves.empty()) return;

    int budget = kMaxBackSteps;
    const int count = static_cast<int>(packagesOfCurves.size());
    // Goes from the newest curve back: of 150 it spaces 149 down to 50, and the rest, just
    // cleared, stay without copies. The budget is shared, so the oldest curves go short first.
    for (int id = count - 1; id >= Math::Max(0, count - kMaxCurves); --id) SpacePositions(packagesOfCurves[id], budget);
    CreateInfo();

    if (count >= kMaxCurves) Log::Error("Crash of generator #1 (Need to reset curves OR too much of curves)");
    if (budget <= 0) Log::Error("Crash of generator #2 (too much of objects => change interval to bigger value)");
}

// Walks the path in small steps of t and keeps a point when its straight distance from the last
// kept one fits the interval. Distances are measured in the spawner's own space and only kept
// points are turned into world positions, so scaling the spawner scales the gaps too. It appends
// to `setOfPoints`, which the caller must have emptied.
void CurveSpawner::SpacePositions(CurvePackage& curve, int& budget) const {
    const std::vector<Vector3>& path = curve.curvePoints;
    if (path.empty()) return;
    Vector3 last = path.front();
    curve.setOfPoints.push_back(transform->TransformPoint(last));

    constexpr int kStride = CurvePoints::kPointsPerSegment;
    // Neighbouring segments share the point at `first + kStride`. `last` is not reset between
    // them, so the spacing runs on across the joint.
    for (int first = 0; first + kStride < std::ssize(path); first += kStride) {
        // Once the budget is spent, the remaining segments are skipped, and curves still to come
        // get just their first point.
        for (float t = 0; t < 1 && budget > 0;) {
            t += kStep;
            const Vector3 point = CurvePoints::PointOnSegment(path, first, t);
            const float distance = Vector3::Distance(last, point);
            // With an interval of 10, a distance of 10.2 or more is too far, one above 9.8 is
            // kept, and a shorter one just moves on.
            if (distance >= kFarthest * interval) {
                // A try at t = 0.5 that is too far goes back to 0.49979, so the next ones are at
                // 0.49989 and 0.49999, slightly off the earlier tries.
                t -= kBackStep;
                --budget;
            } else if (distance > kNearest * interval) {
                curve.setOfPoints.push_back(transform->TransformPoint(point));
                last = point;
            }
        }
    }
}

void CurveSpawner::EnsureContainer() {
    if (!container_) container_ = SceneObject::Create(kContainerName, transform)->transform;
}

void CurveSpawner::CreateInfo() {
    EnsureContainer();
    for (CurvePackage& curve : packagesOfCurves) {
        // Overwrites the references without destroying what they point to, so `ClearInfo` must
        // have run before.
        curve.generatedObjects = PlaceCopies(example, curve.setOfPoints, container_);
    }
}

void CurveSpawner::ClearInfo() { std::ranges::for_each(packagesOfCurves, ClearCopies); }

void CurveSpawner::ClearInfoByCurve(int curveId) {
    ClearCopies(packagesOfCurves.at(curveId));
    // Later curves move down by one id.
    packagesOfCurves.erase(packagesOfCurves.begin() + curveId);
}

void CurveSpawner::Reset() {
    Log::Info("reset");
    packagesOfCurves.clear();
    // Clearing the packages dropped only the references; the copies go with the container, their
    // parent. The removal has to be immediate, or the search would find the same container again
    // and never end.
    while (const Ref<Transform> container = transform->FindDeep(kContainerName)) {
        DestroyImmediate(container->sceneObject);
    }
    AddBasePoints(0);
}

void CurveSpawner::LoadInfo() {
    // Read everything first, so that a damaged file leaves the present curves alone.
    std::vector<CurvePackage> loaded(CurveSerialization::LoadCountOfCurvesFromFile(NameOfFile));
    for (int id = 0; id < std::ssize(loaded); ++id) {
        loaded[id].curvePoints = CurveSerialization::LoadFromFilePositionsOfCurve(NameOfFile, id);
        loaded[id].setOfPoints = CurveSerialization::LoadFromFilePositionsOfObjects(NameOfFile, id);
    }

    EnsureContainer();
    // Has to come before the move below, which drops the references to the old copies.
    ClearInfo();
    packagesOfCurves = std::move(loaded);
    for (int id = 0; id < std::ssize(packagesOfCurves); ++id) {
        if (GetCountOfPoints(id) == 0) {
            AddBasePoints(id);
            Log::Info(std::to_string(GetCountOfPoints(id)));
        }
        if (!example) Log::Warning(kNoExample);
    }
    // Uses the positions as saved, so a changed interval or a moved spawner shows only after
    // `GenerateSpawn`.
    if (example) CreateInfo();
}

void CurveSpawner::GenerateFileWithPoints() const {
    CurveSerialization::ResetData();
    for (const CurvePackage& curve : packagesOfCurves) {
        CurveSerialization::LoadToData(curve.setOfPoints, curve.curvePoints);
    }
    CurveSerialization::PackageToFilePositions(NameOfFile);
}

void CurveSpawner::DeleteFileWithPoints() const { CurveSerialization::DeleteFileByName(NameOfFile); }

void CurveObjectsLoader::Describe(Type<CurveObjectsLoader>& type) {
    type.Field("fileName", &CurveObjectsLoader::fileName).Field("objectExample", &CurveObjectsLoader::objectExample);
}

void CurveObjectsLoader::Start() {
    positions_ = CurveSerialization::LoadFromFileAllPositionsOfObjects(fileName);
    objects = PlaceCopies(objectExample, positions_, transform);
}

}  // namespace Zelk::Quorvane
