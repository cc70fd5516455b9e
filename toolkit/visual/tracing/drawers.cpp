/*
 * Draws the line a touch leaves along a stroke, either as one growing ribbon mesh or as a row of
 * spawned copies, and erases it from its end. DrawStart must come first: it creates the container
 * and the lists that TryDraw extends and Erase shortens. Each drawn point is logged with its
 * progress, and erasing walks that log backwards, so log and geometry must change together. The
 * perfect variants ignore the touch position and place points on the stroke itself, at even
 * lengths between the previous progress and the new one.
 */
#include "toolkit/visual/tracing/drawers.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "toolkit/visual/tracing/bezier_math.h"
#include "toolkit/visual/tracing/mesh_from_points.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

namespace Tools = MeshFromPointsTools;

constexpr std::size_t kVertexRoom = 1000;
constexpr std::size_t kIndexRoom = 3000;
constexpr std::size_t kPointRoom = 500;
// What the first log entry takes as the list sizes after the opening half round; erasing back to
// that entry cuts the lists to these sizes, so they must match what AddFirstHalfRound adds.
constexpr int kStartCapVertices = 11;
constexpr int kStartCapIndices = 30;

}  // namespace

// The length is measured on the member, since the parameter has been moved from by then; this
// needs Curve to be declared before CurveLength.
BaseDrawer::BaseDrawer(Calligraphy::Curve curve, Ref<Transform> parent, float minSpawnDistance, ::Engine::Color colour,
                       std::vector<int> additionalStopPoints)
    : Color(colour),
      Parent(std::move(parent)),
      MinSpawnDistance(minSpawnDistance),
      Curve(std::move(curve)),
      CurveLength(BezierMath::CurveLength(Curve)),
      AdditionalStopPoints(std::move(additionalStopPoints)) {}

float BaseDrawer::MaxProgress() const { return PointProgress.empty() ? 0 : *std::ranges::max_element(PointProgress); }

Ref<SceneObject> BaseDrawer::DrawedSceneObject() const {
    return DrawingContainer ? Ref<SceneObject>(DrawingContainer->sceneObject) : Ref<SceneObject>();
}

void BaseDrawer::CreateContainer(std::string name) {
    const Ref<SceneObject> container = SceneObject::Create(std::move(name), Parent);
    container->transform->SetLocalScale(Vector3::One());
    container->transform->SetLocalPosition({0, 0, DrawingOrder::DrawingPart});
    DrawingContainer = container->transform;
}

// The stop points are part indices: 0 stands for the end of the first part. Once the line's last
// point is within maxDistance of such an end, erasing goes no further. Indices outside the stroke
// are ignored.
bool BaseDrawer::BreakErase(float maxDistance) const {
    for (const int part : AdditionalStopPoints) {
        if (part < 0 || part >= static_cast<int>(Curve.parts.size())) continue;
        if (Range(Curve.parts[part].endPoint, LastPoint()) < maxDistance) return true;
    }
    return false;
}

float BaseDrawer::Range(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }

PerfectProgress::PerfectProgress(const Calligraphy::Curve& curve, float curveLength)
    : curveLength_(curveLength), lengthToProgress(LengthProgressCurveCounter::GetLengthToUnnormalizedCurve(curve)) {}

// Progress is a share of the stroke, so it is scaled to lengths: with length 2, going from 0.25 to
// 0.5 asks for points between 0.5 and 1. The returned last length is dropped, as TryDraw records
// the progress itself.
std::vector<Vector2> PerfectProgress::PointsUpTo(const Calligraphy::Curve& curve, float current) const {
    float last = 0;
    return BezierMath::CountsPerfectPointsForSpawn(curve, lengthToProgress, previousSpawnProgress * curveLength_,
                                                   current * curveLength_, DrawingConstants::DrawingAccuracyStep, last);
}

// Index 0 is already one step past the previous progress, matching PointsUpTo. Valid only until
// previousSpawnProgress changes, which is why TryDraw updates it after Draw.
float PerfectProgress::ProgressOf(std::size_t index) const {
    return previousSpawnProgress + static_cast<float>(index + 1) * DrawingConstants::DrawingAccuracyStep / curveLength_;
}

// Mesh drawers.

BaseMeshDrawer::BaseMeshDrawer(Calligraphy::Curve curve, Ref<Transform> parent, ::Engine::Color colour, float meshWidth,
                               float minSpawnDistance, std::vector<int> additionalStopPoints)
    : BaseDrawer(std::move(curve), std::move(parent), minSpawnDistance, colour, std::move(additionalStopPoints)),
      MeshWidth(meshWidth) {}

void BaseMeshDrawer::InitMeshedGo() {
    CreateContainer("MeshedGO");
    Material = ::Engine::Material::Create("Calligraphy/Color_Depth");
    Material->SetColor(Color);
    const Ref<MeshRenderer> renderer = DrawingContainer->sceneObject->AddComponent<MeshRenderer>();
    renderer->SetMaterial(Material);
    renderer->mesh = std::make_shared<::Engine::Mesh>();
}

// Entry 0 stands for the opening half round alone. The first Draw then logs a second entry at the
// same position, so a fresh mesh line already has two entries, the fewest Erase can work on.
void BaseMeshDrawer::InitLists(Vector2 position) {
    MeshVertices.clear();
    MeshVertices.reserve(kVertexRoom);
    MeshTriangles.clear();
    MeshTriangles.reserve(kIndexRoom);
    Mesh = std::make_shared<::Engine::Mesh>();
    PointProgress = {0};
    PointVerticesCount = {kStartCapVertices};
    PointTrianglesCount = {kStartCapIndices};
    PointPosition = {position};
    for (auto* list : {&PointVerticesCount, &PointTrianglesCount}) list->reserve(kPointRoom);
    PointProgress.reserve(kPointRoom);
    PointPosition.reserve(kPointRoom);
}

// Must run after a point's own vertices are added and before the end half round, so that the
// logged sizes say where to cut when later points are erased.
void BaseMeshDrawer::Log(Vector2 position, float progress) {
    PointProgress.push_back(progress);
    PointVerticesCount.push_back(static_cast<int>(MeshVertices.size()));
    PointTrianglesCount.push_back(static_cast<int>(MeshTriangles.size()));
    PointPosition.push_back(position);
}

void BaseMeshDrawer::RedrawMesh() {
    // Emptied first so that the old indices never point past a vertex list that erasing has made
    // shorter.
    Mesh->SetTriangles({});
    Mesh->SetVertices(MeshVertices);
    Mesh->SetTriangles(MeshTriangles);
    if (DrawingContainer) DrawingContainer->sceneObject->GetComponent<MeshRenderer>()->mesh = Mesh;
}

// The count is one-based: 5 removes index 4. The four lists stay parallel, so an entry leaves all
// of them at once.
void BaseMeshDrawer::RemoveOneLog(int count) {
    const auto index = static_cast<std::size_t>(count - 1);
    PointProgress.erase(PointProgress.begin() + index);
    PointVerticesCount.erase(PointVerticesCount.begin() + index);
    PointTrianglesCount.erase(PointTrianglesCount.begin() + index);
    PointPosition.erase(PointPosition.begin() + index);
}

void BaseMeshDrawer::CleanDrawedMesh() {
    if (DrawingContainer) Destroy(DrawingContainer->sceneObject);
    DrawingContainer = {};
}

void BaseMeshDrawer::Clean() {
    if (!DrawingContainer) return;
    CleanDrawedMesh();
    PointProgress.clear();
    PointVerticesCount.clear();
    PointTrianglesCount.clear();
    PointPosition.clear();
    PreviousSpawnPosition = Curve.startPoint();
}

// The end half round lies behind the logged sizes, so it comes off first, then the last segment is
// cut, and a new half round closes the line at the previous point. Returns the length still to
// erase.
float BaseMeshDrawer::EraseOnePart(float length, int n, float range) {
    Tools::RemoveLastHalfRound(MeshVertices, MeshTriangles);
    Tools::RemoveLastPart(MeshVertices, MeshTriangles, PointVerticesCount[n - 2], PointTrianglesCount[n - 2]);
    Tools::AddLastHalfRound(PointPosition[n - 2], MeshVertices, MeshTriangles);
    RemoveOneLog(n);
    PreviousSpawnPosition = LastPoint();
    return length - range;
}

// Pulls the last point back instead of removing it. With points at 0 and 4 and length 1 it moves
// to 3, and its progress goes from 0.5 to 0.45 if the point before has 0.3, since the same quarter
// applies to both.
void BaseMeshDrawer::ReDrawWithSmallerStep(float length, int n, float range) {
    Vector2& last = PointPosition[n - 1];
    const Vector2 before = PointPosition[n - 2];
    const float m = Range(last, before);
    last = before + (last - before) * ((m - length) / m);
    PointProgress[n - 1] = Math::Lerp(PointProgress[n - 1], PointProgress[n - 2], length / range);
    Tools::RemoveLastHalfRound(MeshVertices, MeshTriangles);
    Tools::RemoveLastPart(MeshVertices, MeshTriangles, PointVerticesCount[n - 2], PointTrianglesCount[n - 2]);
    // The first drawn point has no segment before it, just as when it was drawn.
    if (n != 2) Tools::AddSegments(before, last, MeshWidth, MeshWidth / 2, MeshVertices, MeshTriangles);
    Tools::AddNextCouplePoints(before, last, MeshVertices, MeshTriangles);
    Tools::AddLastHalfRound(last, MeshVertices, MeshTriangles);
}

// Takes length off the end: with gaps of 2 and length 3, one part goes and the next shrinks by 1.
// Stop points are tested before each part, so the line may keep more than was asked.
void BaseMeshDrawer::Erase(float length) {
    int n = Count();
    if (n < 2) {
        CleanDrawedMesh();
        return;
    }
    bool changed = false;
    while (true) {
        const float range = Range(PointPosition[n - 1], PointPosition[n - 2]);
        if (BreakErase(MeshWidth / 2)) break;
        changed = true;
        if (length <= range) {
            ReDrawWithSmallerStep(length, n, range);
            length = 0;
            break;
        }
        length = EraseOnePart(length, n, range);
        AfterErasedPart();
        n = Count();
        if (n < 2) break;
    }
    if (changed) {
        RedrawMesh();
        PreviousSpawnPosition = LastPoint();
        AfterErasedPart();
    }
    const int count = Count();
    // After a shortening length is 0, so the distance test can hold only when a stop point ended
    // the loop early.
    if (count < 2 || (count == 2 && Range(PointPosition[0], PointPosition[1]) < length)) CleanDrawedMesh();
}

Ref<SceneObject> MeshDrawer::DrawStart(Vector2 drawPosition) {
    PreviousSpawnPosition = drawPosition;
    InitMeshedGo();
    InitLists(drawPosition);
    Draw(drawPosition, 0);
    return DrawingContainer->sceneObject;
}

void MeshDrawer::TryDraw(Vector2 touchPosition, float progress) {
    if (Range(PreviousSpawnPosition, touchPosition) > MinSpawnDistance) Draw(touchPosition, progress);
}

// The end half round is temporary: it comes off before the line is extended and goes back on after
// the new point is logged. With no vertices yet, the opening half round takes the segment's place.
void MeshDrawer::Draw(Vector2 position, float progress) {
    const Vector2 from = PreviousSpawnPosition;
    if (MeshVertices.empty()) {
        Tools::AddFirstHalfRound(from, position, MeshWidth / 2, MeshVertices, MeshTriangles);
    } else {
        Tools::RemoveLastHalfRound(MeshVertices, MeshTriangles);
        Tools::AddSegments(from, position, MeshWidth, MeshWidth / 2, MeshVertices, MeshTriangles);
    }
    Tools::AddNextCouplePoints(from, position, MeshVertices, MeshTriangles);
    Log(position, progress);
    Tools::AddLastHalfRound(position, MeshVertices, MeshTriangles);
    RedrawMesh();
    PreviousSpawnPosition = position;
}

// The base's copy of the curve is passed on, as the parameter is already moved from;
// BaseMeshDrawer must therefore stay ahead of PerfectProgress in the base list.
PerfectMeshDrawer::PerfectMeshDrawer(Calligraphy::Curve curve, Ref<Transform> parent, ::Engine::Color colour,
                                     float meshWidth, float minSpawnDistance, std::vector<int> additionalStopPoints)
    : BaseMeshDrawer(std::move(curve), std::move(parent), colour, meshWidth, minSpawnDistance,
                     std::move(additionalStopPoints)),
      PerfectProgress(Curve, CurveLength) {}

Ref<SceneObject> PerfectMeshDrawer::DrawStart(Vector2) {
    PreviousSpawnPosition = Curve.startPoint();
    previousSpawnProgress = 0;
    InitMeshedGo();
    InitLists(Curve.startPoint());
    Draw(0);
    return DrawingContainer->sceneObject;
}

void PerfectMeshDrawer::TryDraw(Vector2, float progress) {
    if (!Advances(progress, MinSpawnDistance)) return;
    Draw(progress);
    previousSpawnProgress = progress;
}

void PerfectMeshDrawer::InitStartLine(Vector2 first) {
    Tools::AddFirstHalfRound(PreviousSpawnPosition, first, MeshWidth / 2, MeshVertices, MeshTriangles);
    Tools::AddNextCouplePoints(PreviousSpawnPosition, first, MeshVertices, MeshTriangles);
    Log(first, 0);
    PreviousSpawnPosition = first;
}

void PerfectMeshDrawer::Draw(float current) {
    std::vector<Vector2> points = PointsUpTo(Curve, current);
    // At progress 0 no full step fits, so PointsUpTo returns nothing; the start point stands in
    // and lets DrawStart lay the opening.
    if (current == 0 && MeshVertices.empty()) points = {Curve.startPoint()};
    // Leaves before the end half round is removed, otherwise the line would stay without one.
    if (points.empty()) return;
    std::size_t first = 0;
    if (MeshVertices.empty()) {
        InitStartLine(points[0]);
        first = 1;
    } else {
        Tools::RemoveLastHalfRound(MeshVertices, MeshTriangles);
    }
    for (std::size_t i = first; i < points.size(); ++i) {
        Tools::AddSegments(PreviousSpawnPosition, points[i], MeshWidth, MeshWidth / 2, MeshVertices, MeshTriangles);
        Tools::AddNextCouplePoints(PreviousSpawnPosition, points[i], MeshVertices, MeshTriangles);
        Log(points[i], ProgressOf(i));
        PreviousSpawnPosition = points[i];
    }
    Tools::AddLastHalfRound(points.back(), MeshVertices, MeshTriangles);
    RedrawMesh();
}

// Spawn drawers.

BaseSpawnDrawer::BaseSpawnDrawer(Calligraphy::Curve curve, Ref<Transform> parent, ::Engine::Color colour,
                                 Ref<SceneObject> exampleObject, float scale, float minSpawnDistance,
                                 std::vector<int> additionalStopPoints)
    : BaseDrawer(std::move(curve), std::move(parent), minSpawnDistance, colour, std::move(additionalStopPoints)),
      ExampleObject(std::move(exampleObject)),
      ObjectScale(scale) {}

// The copies and the log run in step, one child per logged point, so the last child belongs to the
// last entry.
Ref<SceneObject> BaseSpawnDrawer::LastChild() const {
    const int count = DrawingContainer->ChildCount();
    return count ? Ref<SceneObject>(DrawingContainer->GetChild(count - 1)->sceneObject) : Ref<SceneObject>();
}

float BaseSpawnDrawer::LastLength() const {
    const int n = Count();
    return Range(PointPosition[n - 1], PointPosition[n - 2]);
}

void BaseSpawnDrawer::StartDrawing(Vector2 position) {
    CreateContainer("SpawnParent");
    SpawnFirst(position);
}

// All copies share one material, cloned from the example so that changes to it leave the example
// alone.
void BaseSpawnDrawer::SpawnFirst(Vector2 position) {
    const Ref<Renderer> renderer = ExampleObject->GetComponentInChildren<Renderer>(true);
    Material = renderer && renderer->SharedMaterial() ? renderer->SharedMaterial()->Clone()
                                                      : ::Engine::Material::Create("Calligraphy/Color_Depth");
    Spawn(position);
}

Ref<SceneObject> BaseSpawnDrawer::Spawn(Vector2 position) {
    const Ref<SceneObject> copy = Instantiate(ExampleObject, DrawingContainer);
    if (const Ref<Renderer> renderer = copy->GetComponentInChildren<Renderer>(true)) renderer->SetMaterial(Material);
    copy->transform->SetLocalRotation(Quaternion::Identity());
    copy->transform->SetLocalPosition({position.x, position.y, 0});
    copy->SetActive(true);
    copy->transform->SetLocalScale({ObjectScale, ObjectScale, 1});
    return copy;
}

void BaseSpawnDrawer::InitLists(Vector2 position) {
    PointProgress = {0};
    PointPosition = {position};
    PointProgress.reserve(kPointRoom);
    PointPosition.reserve(kPointRoom);
}

void BaseSpawnDrawer::Log(Vector2 position, float progress) {
    PointProgress.push_back(progress);
    PointPosition.push_back(position);
}

void BaseSpawnDrawer::EraseOnePart() {
    // Destroyed at once, because the next round of Erase asks for the last child again.
    if (const Ref<SceneObject> last = LastChild()) DestroyImmediate(last);
    RemoveOneLog();
    PreviousSpawnPosition = LastPoint();
}

void BaseSpawnDrawer::RemoveOneLog(int count) {
    const auto index = static_cast<std::size_t>(count - 1);
    PointProgress.erase(PointProgress.begin() + index);
    PointPosition.erase(PointPosition.begin() + index);
}

// A single remaining entry is the start copy, which does not count as a line, so everything goes.
void BaseSpawnDrawer::CheckCleanMesh(float) {
    if (Count() == 1) CleanDrawedMesh();
}

void BaseSpawnDrawer::CleanDrawedMesh() {
    PointProgress.clear();
    PointPosition.clear();
    if (DrawingContainer) Destroy(DrawingContainer->sceneObject);
    DrawingContainer = {};
}

void BaseSpawnDrawer::Clean() {
    if (!DrawingContainer) return;
    CleanDrawedMesh();
    PreviousSpawnPosition = Curve.startPoint();
}

void BaseSpawnDrawer::ReDrawWithSmallerStep(float length) {
    const int n = Count();
    Vector2& last = PointPosition[n - 1];
    const Vector2 before = PointPosition[n - 2];
    // Taken before last is assigned: last refers into PointPosition, which LastLength reads.
    const float c = LastLength();
    last = before + (last - before) * ((c - length) / c);
    PointProgress[n - 1] = Math::Lerp(PointProgress[n - 1], PointProgress[n - 2], length / c);
    if (const Ref<SceneObject> child = LastChild()) child->transform->SetLocalPosition({last.x, last.y, 0});
}

// With gaps of 2 and length 5, two copies go and the third moves back by 1. A stop point ends the
// erasing without that final move.
void BaseSpawnDrawer::Erase(float length) {
    if (Count() < 2) {
        CleanDrawedMesh();
        return;
    }
    while (Count() > 1) {
        if (length <= LastLength()) break;
        if (BreakErase(ObjectScale / 2)) return;
        const float d = LastLength();
        EraseOnePart();
        AfterErasedPart();
        length -= d;
        CheckCleanMesh(length);
    }
    if (Count() > 1 && !BreakErase(ObjectScale / 2)) ReDrawWithSmallerStep(length);
}

Ref<SceneObject> SpawnDrawer::DrawStart(Vector2 drawPosition) {
    PreviousSpawnPosition = drawPosition;
    StartDrawing(drawPosition);
    InitLists(drawPosition);
    return DrawingContainer->sceneObject;
}

void SpawnDrawer::TryDraw(Vector2 touchPosition, float progress) {
    const float r = Range(PreviousSpawnPosition, touchPosition);
    if (r <= MinSpawnDistance) return;
    // Both starting values are copied first, since the loop moves PreviousSpawnPosition and
    // appends to the log.
    const Vector2 from = PreviousSpawnPosition;
    const float before = PointProgress.back();
    // Rounds to the nearest number of gaps, so the spacing is only near MinSpawnDistance: a
    // distance of 2.6 with a minimum of 1 gives 3 gaps of about 0.87. The early return makes k at
    // least 1.
    const int k = static_cast<int>(std::trunc(r / MinSpawnDistance + 0.5f));
    for (int i = 1; i <= k; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(k);
        const Vector2 point = from + (touchPosition - from) * share;
        Spawn(point);
        Log(point, before + (progress - before) / static_cast<float>(k) * static_cast<float>(i));
        PreviousSpawnPosition = point;
    }
}

void SpawnDrawer::Draw(Vector2 position, float progress) {
    Spawn(position);
    Log(position, progress);
    PreviousSpawnPosition = position;
}

PerfectSpawnDrawer::PerfectSpawnDrawer(Calligraphy::Curve curve, Ref<Transform> parent, ::Engine::Color colour,
                                       Ref<SceneObject> exampleObject, float scale, float minSpawnDistance,
                                       std::vector<int> additionalStopPoints)
    : BaseSpawnDrawer(std::move(curve), std::move(parent), colour, std::move(exampleObject), scale, minSpawnDistance,
                      std::move(additionalStopPoints)),
      PerfectProgress(Curve, CurveLength) {}

// The start copy is spawned here, so Draw needs no special case for progress 0, unlike in
// PerfectMeshDrawer.
Ref<SceneObject> PerfectSpawnDrawer::DrawStart(Vector2) {
    PreviousSpawnPosition = Curve.startPoint();
    previousSpawnProgress = 0;
    StartDrawing(Curve.startPoint());
    InitLists(Curve.startPoint());
    return DrawingContainer->sceneObject;
}

void PerfectSpawnDrawer::TryDraw(Vector2, float progress) {
    if (!Advances(progress, MinSpawnDistance)) return;
    Draw(progress);
    previousSpawnProgress = progress;
}

void PerfectSpawnDrawer::Draw(float current) {
    const std::vector<Vector2> points = PointsUpTo(Curve, current);
    if (points.empty()) return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Spawn(points[i]);
        Log(points[i], ProgressOf(i));
    }
    PreviousSpawnPosition = points.back();
}

}  // namespace Zelk::ToolKit::Calligraphy
