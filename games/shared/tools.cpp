/*
 * Holds separate helpers for the games: fitting a mesh into a canvas rectangle, building a circle
 * mesh, placing markers along mesh edges, finding a square in an atlas, running a set of random
 * countdowns and saving a screenshot. They share no state; the behaviours among them do their work
 * when created or started, and UIMeshSync can repeat its fit in Update. The countdowns and the
 * atlas lookup are plain objects that their owner calls.
 */
#include "games/shared/tools.h"

#include <algorithm>
#include <cmath>

#include "app/world/tools/bounds_tool.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/rendering.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

constexpr float kTwoPi = 6.2831855f;

Vector2 Flat(Vector3 v) { return {v.x, v.y}; }

}  // namespace

void UIMeshSync::Describe(Type<UIMeshSync>& type) {
    type.Field("targetObject", &UIMeshSync::targetObject).Field("syncInUpdate", &UIMeshSync::syncInUpdate);
}

// The order matters: the target is first placed under this object, then measured there, and the
// fit divides by that measurement. The camera's size is also read here once, so a later zoom does
// not alter the fit.
void UIMeshSync::Start() {
    _resourcesCamera = Camera::Main();
    _resourcesCameraSize = _resourcesCamera ? _resourcesCamera->orthographicSize : 0;
    ImagePreparation();
    GetTargetBounds(targetObject);
    GlobalSync(targetObject);
}

void UIMeshSync::Update() {
    if (syncInUpdate) GlobalSync(targetObject);
}

void UIMeshSync::ImagePreparation() {
    Ref<Image> image = GetComponent<Image>();
    if (!image) image = sceneObject->AddComponent<Image>();
    image->color = Color(0, 0, 0, 0);
    if (targetObject && targetObject->Parent() != transform) targetObject->SetParent(transform, true);
}

// Measures the target at local scale one, at the origin and unrotated, so that an earlier fit or a
// tilt does not enter the size. The rotation is put back at the end; scale and position are not,
// since the fit that follows in Start sets both.
void UIMeshSync::GetTargetBounds(Ref<Transform> target) {
    if (!target) return;
    target->SetLocalScale(Vector3::One());
    target->SetPosition({});
    const Vector3 angles = target->EulerAngles();
    target->SetEulerAngles({});
    Bounds box({}, {});
    for (const Ref<Renderer>& renderer : target->sceneObject->GetComponentsInChildren<Renderer>(true))
        box = BoundsTool::instance().Add(box, renderer->WorldBounds());
    _resourcesBounds = box;
    target->SetEulerAngles(angles);
}

// Looks for the canvas from the root of the hierarchy downwards, so it need not be a direct
// parent. Without one nothing is fitted, and with syncInUpdate set the error is logged again every
// frame.
void UIMeshSync::GlobalSync(Ref<Transform> target) {
    if (!target) return;
    sceneObject->name = target->sceneObject->name + " (Sync)";
    const Ref<Canvas> canvas = transform->Root()->sceneObject->GetComponentInChildren<Canvas>();
    if (!canvas) {
        Log::Error(
            "Root object isn`t a canvas object. Please, set this RectTransform in object with 'Canvas' component.");
        return;
    }
    SyncSizeWithRectTransform(target, canvas);
    SyncPositionWithRectTransform(target);
}

void UIMeshSync::SyncSizeWithRectTransform(Ref<Transform> target, Ref<Canvas> canvas) {
    if (!canvas) throw ArgumentError("canvas");
    if (!_resourcesCamera) _resourcesCamera = Camera::Main();
    const Ref<RectTransform> own = GetComponent<RectTransform>();
    const Ref<RectTransform> whole = canvas->GetComponent<RectTransform>();
    if (!own || !whole || !_resourcesCamera) return;

    const Vector3 ownAngles = transform->EulerAngles();
    transform->SetLocalEulerAngles({});
    const Vector3 targetAngles = target->EulerAngles();
    target->SetLocalEulerAngles({});

    // An orthographic size is half the height of the view, so k is view height over canvas width,
    // and k times the aspect is world units per canvas unit. With size 5, aspect 2 and a canvas
    // 1000 wide, k is 0.01 and the unit is 0.02; a rectangle 100 wide then spans 2 world units,
    // and a mesh measured 4 wide gets an x scale of 0.5 before this object's own scale is
    // multiplied in.
    const float k = 2 * _resourcesCameraSize / whole->sizeDelta.x;
    const float w = own->sizeDelta.x;
    const float h = own->sizeDelta.y;
    const Vector3 measured = _resourcesBounds.Size();
    const float a = _resourcesCamera->Aspect();
    // A target measured with no width is scaled to nothing in x and y instead of dividing by zero.
    Vector3 scale = measured.x == 0 ? Vector3(0, 0, 1) : Vector3(k * w / measured.x * a, k * h / measured.y * a, 1);
    const Vector3 ownScale = transform->LocalScale();
    scale = {scale.x * ownScale.x, scale.y * ownScale.y, scale.z * ownScale.z};
    target->SetLocalScale(scale);

    transform->SetLocalEulerAngles(ownAngles);
    target->SetLocalEulerAngles(targetAngles);
}

void UIMeshSync::SyncPositionWithRectTransform(Ref<Transform> target) { target->SetPosition(transform->Position()); }

void MeshCreator::Describe(Type<MeshCreator>& type) {
    type.Field("typeOfShape", &MeshCreator::typeOfShape)
        .Field("radOfCircle", &MeshCreator::radOfCircle)
        .Field("density", &MeshCreator::density);
}

void MeshCreator::OnCreated() {
    // Must come before the circle is built, because CreateCircle throws when there is no renderer
    // to give the mesh to.
    AddComponents();
    if (typeOfShape == shape::circle) CreateCircle();
}

void MeshCreator::AddComponents() {
    _meshSample = GetComponent<MeshRenderer>();
    if (!_meshSample) _meshSample = sceneObject->AddComponent<MeshRenderer>();
}

void MeshCreator::GenerateShapeByType() {
    if (typeOfShape == shape::circle) CreateCircle();
}

void MeshCreator::CreateCircle() {
    if (!_meshSample) throw InvalidOperationError("Mesh Component not found");
    std::vector<Vector3> points;
    for (int i = 0; i < density; ++i) {
        // Sine for x and cosine for y start the rim at the top and go round towards positive x.
        // With 4 points and radius 1 they are (0, 1), (1, 0), (0, -1) and (-1, 0).
        const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(density);
        points.emplace_back(radOfCircle * std::sin(angle), radOfCircle * std::cos(angle), 0);
    }
    std::vector<int> triangles;
    // A fan from the first rim point, with no centre vertex: 4 points give the triangles 0, 1, 2
    // and 0, 2, 3. Fewer than 3 points give none.
    for (int i = 2; i < density; ++i) triangles.insert(triangles.end(), {0, i - 1, i});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(points);
    mesh->SetTriangles(std::move(triangles));
    mesh->SetNormals(std::vector<Vector3>(points.size(), {0, 0, -1}));
    mesh->RecalculateBounds();
    _meshSample->mesh = std::move(mesh);
}

void MeshPathGenerator::Describe(Type<MeshPathGenerator>& type) {
    type.Field("distanceBetweenPoints", &MeshPathGenerator::distanceBetweenPoints);
}

void MeshPathGenerator::Start() {
    const auto renderer = GetComponent<MeshRenderer>();
    _getMesh = renderer ? renderer->mesh : nullptr;
    if (!_getMesh) return;
    const std::vector<int>& indices = _getMesh->Triangles();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        _triangles.emplace_back(std::vector<int>{indices[i], indices[i + 1], indices[i + 2]});

    std::vector<std::pair<int, int>> edges;
    const auto add = [&](int a, int b) {
        // The smaller index goes first, so an edge shared by two triangles is the same pair from
        // either side and gets its markers once. Triangles 0, 1, 2 and 0, 2, 3 give five edges,
        // not six.
        const std::pair edge{std::min(a, b), std::max(a, b)};
        if (std::ranges::find(edges, edge) == edges.end()) edges.push_back(edge);
    };
    for (const TriangleStruct& triangle : _triangles) {
        const auto& t = triangle.indexesOfEdjes;
        add(t[0], t[1]);
        add(t[0], t[2]);
        add(t[1], t[2]);
    }
    const std::vector<Vector3>& vertices = _getMesh->Vertices();
    for (const auto& [from, to] : edges) {
        const Vector2 start = Flat(vertices[static_cast<std::size_t>(from)]);
        const Vector2 end = Flat(vertices[static_cast<std::size_t>(to)]);
        if (Vector2::Distance(start, end) <= distanceBetweenPoints) continue;
        // Markers lie strictly between the ends of an edge: at distance 10, a length of 25 gets
        // them at 10 and 20, and a length of 20 only at 10.
        for (Vector2 point = Vector2::MoveTowards(start, end, distanceBetweenPoints);;
             point = Vector2::MoveTowards(point, end, distanceBetweenPoints)) {
            // An edge a hair longer than the distance would otherwise get a marker practically on
            // its end vertex.
            if (Vector2::Distance(point, end) <= 1e-4f) break;
            _packageOfPositions.push_back(point);
            if (Vector2::Distance(point, end) <= distanceBetweenPoints) break;
        }
    }
    // The positions come from mesh vertices, so they are set as local ones under this object; the
    // vertices' z was dropped on the way.
    for (const Vector2& position : _packageOfPositions)
        SceneObject::Create("Marker", transform)->transform->SetLocalPosition({position.x, position.y, 0});
}

// Every step halves the side and moves the corner right or up by the new side as needed. The path
// 4, 1 goes to (0.5, 0) with side 0.5, then to (0.5, 0.25) with side 0.25. An empty path gives the
// whole texture.
Rect DeepUVsQuadCoords::UvRect() const {
    float x = 0;
    float y = 0;
    float side = 1;
    for (const int quadrant : deepUVsQuad) {
        side /= 2;
        const bool left = quadrant == 1 || quadrant == 3;
        const bool lower = quadrant == 3 || quadrant == 4;
        if (!left) x += side;
        if (!lower) y += side;
    }
    return {x, y, side, side};
}

// A negative length gives an empty set. The delays start at 0, so the timers count as over until
// InitDelays or Set gives them a value.
TimerFlows::TimerFlows(int length, float middleAwaitDelay)
    : _timerDelays(static_cast<std::size_t>(std::max(0, length)), 0), _middleAwaitDelay(middleAwaitDelay) {}

// Draws anew on each call, so two calls seldom agree; a mean of 10 gives something from 2 to 18.
float TimerFlows::MiddleAwaitDelay() const { return _middleAwaitDelay * Random::Range(0.2f, 1.8f); }

void TimerFlows::InitDelays() {
    for (float& delay : _timerDelays) delay = MiddleAwaitDelay();
}

void TimerFlows::DecreaseDelays() {
    for (float& delay : _timerDelays) {
        // A finished timer is no longer lowered, so it rests at zero or less than one frame below
        // it.
        if (delay > 0) delay -= Time::Delta();
    }
}

float TimerFlows::operator[](int id) const {
    return id >= 0 && id < ReturnLength() ? _timerDelays[static_cast<std::size_t>(id)] : -1;
}

void TimerFlows::Set(int id, float value) {
    if (id >= 0 && id < ReturnLength()) _timerDelays[static_cast<std::size_t>(id)] = value;
}

// True for an empty set as well, since no timer in it is still running.
bool TimerFlows::timersOver() const {
    return std::ranges::none_of(_timerDelays, [](float delay) { return delay > 0; });
}

void ScreenshotCapture::Describe(Type<ScreenshotCapture>& type) {
    type.Field("screenName", &ScreenshotCapture::screenName).Field("size", &ScreenshotCapture::size);
}

void ScreenshotCapture::Start() {
    // An empty name turns the capture off.
    if (!screenName.empty()) Rendering::SaveScreenshot(screenName, size);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
