/*
 * Builds the scene objects for turnable pieces and sliding strokes, and sends streams of stars
 * along their shapes. A piece gets a mesh and a polygon collider, and that collider's outline
 * later serves as the track for its stars. A track is a pair of key lists, one for x and one for
 * y, whose key times are distances travelled, so reading both at the same time gives one point.
 * Helpers shift, cut or reverse these lists before they become curves. Stars come from a pool, are
 * set up with the curves and are then started, and a missing star is skipped.
 */
#include "toolkit/puzzles/factory.h"

#include <cmath>

#include "engine/base/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/puzzles/meshes.h"
#include "toolkit/puzzles/stars.h"
#include "toolkit/puzzles/strokes.h"

namespace Zelk::ToolKit::Puzzles {
namespace {

constexpr int kFlowerAccuracy = 5;
constexpr float kRoundGrowth = 1.41f;

Curve CurveOf(const std::vector<Keyframe>& keys) { return Curve(keys); }

// Takes the largest time rather than the last one, because ReverseKeys leaves its keys in
// descending time, so the last may be 0.
float LengthOf(const std::vector<Keyframe>& keys) {
    float longest = 0;
    for (const Keyframe& key : keys) longest = std::max(longest, key.time);
    return longest;
}

}  // namespace

// The mesh sizes are full widths, halved here into radii, and the position is local to the
// textured object. An inner size of zero asks for a solid piece, any other for a ring.
Ref<Transform> PuzzleSceneObjectFactory::СreateRotatedPiece(const RotatedPieceDescriptor& piece,
                                                            const TexturedObjectData& data, Vector3 position,
                                                            float meshSizeOut, float meshSizeIn) {
    const Ref<SceneObject> object = SceneObject::Create("RotatablePiece", data.TexturedObject);
    object->transform->SetLocalPosition(position);
    auto material = Material::Create(ShaderVariables::RotaterShaderName);
    material->SetMainTexture(data.RenderTexture);
    material->SetColor(ShaderVariables::OutlineColor, piece.OutlineColor);
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMaterial(std::move(material));

    // Both radii grow by the same factor, so a ring keeps its proportions and still meets a
    // neighbour built with the same sizes.
    const float grow = piece.RotaterType == RotatedPieceType::RoundOrFlower ? kRoundGrowth : 1.f;
    const float rIn = meshSizeIn * 0.5f * grow, rOut = meshSizeOut * 0.5f * grow;
    // For radii up to 1 the limit is a plain 1e-6; above 1 the test cannot pass. A tiny rounding
    // error in the inner size therefore still gives a solid mesh.
    const bool whole = std::abs(rIn) <= 1e-6f * std::max(std::abs(rIn), 1.f);
    // Turns a position measured from the picture's middle into a 0 to 1 texture coordinate. With a
    // width of 800, x = 200 gives 0.75 and x = -400 gives 0.
    const Vector2 tp{position.x / data.TextureSize.x + 0.5f, position.y / data.TextureSize.y + 0.5f};
    switch (piece.RotaterType) {
        case RotatedPieceType::RoundOrFlower:
            renderer->mesh = whole ? MeshFactory::FlowerMesh(piece, data, rOut, tp, kFlowerAccuracy)
                                   : MeshFactory::FlowerConcentricMesh(piece, data, rIn, rOut, tp, kFlowerAccuracy);
            // The collider receives just the outer radius, so for a ring it is not told about the
            // hole. Its accuracy must match the mesh's for the touch outline to follow the drawn
            // edge.
            PolygonColliderFactory::AddFlower(object, rOut, piece.RaysCount, kFlowerAccuracy, piece.lerpArg);
            break;
        case RotatedPieceType::Star:
            renderer->mesh = whole ? MeshFactory::StarMesh(piece, data, rOut, tp)
                                   : MeshFactory::StarConcentricMesh(piece, data, rIn, rOut, tp);
            PolygonColliderFactory::AddStar(object, rOut, piece.RaysCount, piece.lerpArg);
            break;
        case RotatedPieceType::Polygon:
            renderer->mesh = whole ? MeshFactory::PolygonMesh(piece, data, rOut, tp)
                                   : MeshFactory::PolygonConcentricMesh(piece, data, rIn, rOut, tp);
            PolygonColliderFactory::AddPolygon(object, rOut, piece.RaysCount);
            break;
    }
    return object->transform;
}

// Returns an empty reference when the pool gives none, so callers must cope with that. The star is
// moved a further 1 down in z from the given point, and its zero x and y scale keeps it unseen
// until something enlarges it.
Ref<Transform> PuzzleSceneObjectFactory::CreateStar(Vector3 position) {
    const Ref<Transform> star = StarsObjectPool::GetObject();
    if (!star) return star;
    star->SetPosition(position + Vector3(0, 0, -1));
    star->SetLocalScale({0, 0, 1});
    return star;
}

// Fills in the settings without starting the motion; the caller must call MoveByTrajectory
// afterwards. The result is empty if there is no star or it lacks the behaviour. The curves are
// taken by value, so callers sharing one pair among several stars hand a copy to each.
Ref<StarBehaviour> PuzzleSceneObjectFactory::InitMoveByTrajectoryStarBehaviour(float delay, float size,
                                                                               float moveLength, Curve xCurve,
                                                                               Curve yCurve, const Ref<Transform>& star,
                                                                               float speed) {
    const Ref<StarBehaviour> behaviour = star ? star->GetComponent<StarBehaviour>() : Ref<StarBehaviour>();
    if (!behaviour) return behaviour;
    behaviour->scaleTo = size;
    behaviour->delay = delay;
    behaviour->rotationSpeed = Random::Range(540.f, 1080.f);
    behaviour->moveSpeed = speed;
    behaviour->moveLength = moveLength;
    behaviour->xCurve = std::move(xCurve);
    behaviour->yCurve = std::move(yCurve);
    return behaviour;
}

void PuzzleSceneObjectFactory::PlayStarsSound() { PlayEffect(PuzzleEffect::Stars); }

// The sound comes before the checks, so it is played even when no camera, piece or collider
// outline is available and no star appears.
void PuzzleSceneObjectFactory::CreateStarsRotatable(const TexturedObjectData&, const Ref<Transform>& pieceTransform,
                                                    const Ref<Camera>& mainCamera, int, float, int) {
    PlayStarsSound();
    if (!pieceTransform || !mainCamera) return;
    const Ref<PolygonCollider2D> collider = pieceTransform->GetComponent<PolygonCollider2D>();
    if (!collider || collider->points.empty()) return;
    const Vector3 start = pieceTransform->Position() + Vector3(0, 0, -1);
    // The outline must not be empty here, since GetKeysByPoints takes indices modulo the number of
    // points.
    const Keys keys = GetKeysByPoints(collider->points, start);
    const float cameraSize = mainCamera->orthographicSize;
    switch (Random::Range(0, 4)) {
        case 0: CreateRotatableDuoWhole(cameraSize, keys, start); break;
        case 1: CreateRotatableTrioWhole(cameraSize, keys, start); break;
        case 2: CreateRotatableStarsDuoHalf(cameraSize, keys, start); break;
        default: CreateRotatableStarsDuoMirror(cameraSize, keys, start); break;
    }
}

// Adds the start to each point and applies no turn or scale of the piece. Both lists get identical
// times, which every later step has to preserve.
PuzzleSceneObjectFactory::Keys PuzzleSceneObjectFactory::GetKeysByPoints(const std::vector<Vector2>& points,
                                                                         Vector3 start) {
    Keys keys;
    const std::size_t m = points.size();
    float distance = 0;
    // Runs one step past the last point to close the outline, so m points give m + 1 keys. A
    // square with sides of 10 gets the times 0, 10, 20, 30 and 40, the last key repeating the
    // first point.
    for (std::size_t i = 0; i <= m; ++i) {
        const Vector2 point = points[i % m];
        if (i > 0) distance += Vector2::Distance(points[(i - 1) % m], point);
        keys.x.emplace_back(distance, start.x + point.x);
        keys.y.emplace_back(distance, start.y + point.y);
    }
    return keys;
}

// Reads keys cyclically from startIndex, which must not be negative, adding the total length for
// each lap so that times never run backwards. With times 0, 10, 20, 30, 40, a start of 2 and a
// count of 5, the picked times are 20, 30, 40, 40, 50. The repeated 40 is the closing key followed
// by the first key, which are the same point.
std::vector<Keyframe> PuzzleSceneObjectFactory::GetSubGroupOfKeys(const std::vector<Keyframe>& keys, int startIndex,
                                                                  int keysCount) {
    std::vector<Keyframe> group;
    if (keys.empty()) return group;
    const int c = static_cast<int>(keys.size());
    const float total = keys.back().time;
    for (int i = 0; i < keysCount; ++i) {
        const int k = startIndex + i;
        const Keyframe& key = keys[static_cast<std::size_t>(k % c)];
        group.emplace_back(total * static_cast<float>(k / c) + key.time, key.value);
    }
    // Shifts the group to begin at time 0, as a star's travel does; the example above becomes 0,
    // 10, 20, 20, 30.
    if (!group.empty()) {
        const float first = group.front().time;
        for (Keyframe& key : group) key.time -= first;
    }
    return group;
}

PuzzleSceneObjectFactory::Keys PuzzleSceneObjectFactory::GetSubGroupOfKeys(const Keys& keys, int startIndex,
                                                                           int keysCount) {
    return {GetSubGroupOfKeys(keys.x, startIndex, keysCount), GetSubGroupOfKeys(keys.y, startIndex, keysCount)};
}

// Only the times are flipped, not the order in the list: 0, 10, 30 becomes 30, 20, 0. The input
// must have its longest time last, so a reversed list cannot be passed in again to undo it.
std::vector<Keyframe> PuzzleSceneObjectFactory::ReverseKeys(const std::vector<Keyframe>& keys) {
    std::vector<Keyframe> reversed = keys;
    if (keys.empty()) return reversed;
    const float length = keys.back().time;
    for (Keyframe& key : reversed) key.time = length - key.time;
    return reversed;
}

PuzzleSceneObjectFactory::Keys PuzzleSceneObjectFactory::ReverseKeys(const Keys& keys) {
    return {ReverseKeys(keys.x), ReverseKeys(keys.y)};
}

void PuzzleSceneObjectFactory::CreateStarsByKeys(float cameraSize, const Keys& keys, Vector3 start) {
    CreateStartRotatable(cameraSize, LengthOf(keys.x), start, CurveOf(keys.x), CurveOf(keys.y));
}

// Launches a tapering trail of stars on one shared track. Speed is proportional to the length, so
// a longer outline is not a slower one.
void PuzzleSceneObjectFactory::CreateStartRotatable(float cameraSize, float length, Vector3 start, const Curve& xCurve,
                                                    const Curve& yCurve) {
    // One star for every full 30 units of track: a length of 130 gives 4, and anything under 30
    // gives none, which also keeps the divisions by n from being reached with zero.
    const int n = static_cast<int>(length / 30);
    for (int i = 0; i < n; ++i) {
        const Ref<Transform> star = CreateStar(start);
        // The first star is the largest and starts soonest. With n = 4 the sizes are 4/4, 3/4, 2/4
        // and 1/4 of cameraSize / 1024, and the delays are 1/12, 1/6, 1/4 and 1/3. Scaling by the
        // camera size keeps the stars' share of the view steady.
        const float size = static_cast<float>(n - i) * cameraSize / static_cast<float>(n) / 1024;
        const Ref<StarBehaviour> behaviour = InitMoveByTrajectoryStarBehaviour(
            static_cast<float>(i + 1) / static_cast<float>(n) / 3, size, length, xCurve, yCurve, star, 1.5f * length);
        if (!behaviour) continue;
        behaviour->MoveByTrajectory();
        // Particles belong to the leading star alone; if the pool had none for it, the trail goes
        // without.
        if (i == 0) behaviour->SpawnParticles();
    }
}

// The second stream starts half the keys further on. The offset counts keys, not distance, so with
// uneven sides the streams are not exactly opposite.
void PuzzleSceneObjectFactory::CreateRotatableDuoWhole(float cameraSize, const Keys& keys, Vector3 start) {
    const int c = static_cast<int>(keys.x.size());
    CreateStarsByKeys(cameraSize, GetSubGroupOfKeys(keys, 0, c), start);
    CreateStarsByKeys(cameraSize, GetSubGroupOfKeys(keys, c / 2, c), start);
}

void PuzzleSceneObjectFactory::CreateRotatableTrioWhole(float cameraSize, const Keys& keys, Vector3 start) {
    const int c = static_cast<int>(keys.x.size());
    CreateStarsByKeys(cameraSize, GetSubGroupOfKeys(keys, 0, c), start);
    CreateStarsByKeys(cameraSize, GetSubGroupOfKeys(keys, c / 3, c), start);
    // Multiplying before dividing loses less to rounding: with 5 keys this starts at 3, where 2 *
    // (c / 3) would give 2.
    CreateStarsByKeys(cameraSize, GetSubGroupOfKeys(keys, 2 * c / 3, c), start);
}

void PuzzleSceneObjectFactory::CreateRotatableStarsDuoHalf(float cameraSize, const Keys& keys, Vector3 start) {
    const int c = static_cast<int>(keys.x.size());
    CreateStarsByKeys(cameraSize, GetSubGroupOfKeys(keys, 0, c / 2), start);
    // Taking c - c / 2 keys gives the odd one to the second stream: 5 keys split into 2 and 3.
    CreateStarsByKeys(cameraSize, GetSubGroupOfKeys(keys, c / 2, c - c / 2), start);
}

// The outline is closed, so both streams leave from the same point and run round it in opposite
// directions.
void PuzzleSceneObjectFactory::CreateRotatableStarsDuoMirror(float cameraSize, const Keys& keys, Vector3 start) {
    CreateStarsByKeys(cameraSize, keys, start);
    CreateStarsByKeys(cameraSize, ReverseKeys(keys), start);
}

// Measures between the midpoints of the first two and the last two vertices, so it relies on the
// mesh listing its vertices in pairs from one end to the other. Without a mesh of at least 4
// vertices the length is 0.
float PuzzleSceneObjectFactory::GetStrokeLength(const Ref<Transform>& pieceTransform) {
    const Ref<MeshRenderer> renderer =
        pieceTransform ? pieceTransform->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
    if (!renderer || !renderer->mesh || renderer->mesh->VertexCount() < 4) return 0;
    const std::vector<Vector3>& v = renderer->mesh->Vertices();
    const std::size_t n = v.size();
    const Vector3 last = (v[n - 1] + v[n - 2]) * 0.5f, first = (v[0] + v[1]) * 0.5f;
    return Vector3::Distance(last, first);
}

void PuzzleSceneObjectFactory::CreateStarsStroke(const Ref<Transform>& pieceTransform, const Ref<Camera>& mainCamera,
                                                 const TexturedObjectData& data, Vector2 uvCoords,
                                                 const StrokeDescriptor& stroke, const Curve& curve, bool reverseMove,
                                                 int starsCount, float) {
    PlayStarsSound();
    if (!pieceTransform || !mainCamera) return;
    const float length = GetStrokeLength(pieceTransform);
    const Vector3 at = pieceTransform->Position();
    // Converts texture coordinates back into picture units around the middle, then adds the
    // piece's offset: with a width of 800, a coordinate of 0.75 gives 200.
    const Vector2 point = Vector2::Scale(uvCoords, data.TextureSize) - data.TextureSize * 0.5f + Vector2(at.x, at.y);
    const Vector3 start{point.x, point.y, at.z - 3};
    const Vector2 d = stroke.Direction;
    // The direction turned by a quarter and stretched to the mask's length, used to swing the
    // stars sideways along the wavy edge.
    const Vector2 across{-d.y * stroke.MaskLength, d.x * stroke.MaskLength};
    for (const bool mirror : {false, true}) {
        const Keys keys =
            CalculateAnimationCurvesForStrokeStars(stroke, curve, start, length, d, across, reverseMove, mirror);
        CreateStrokeStars(mainCamera->orthographicSize, starsCount, start, CurveOf(keys.x), CurveOf(keys.y));
    }
}

// Follows half the stroke from its start point, with mirror choosing the opposite way along the
// direction. Time adds up the real distance between points, sideways swings included, so the pace
// stays even on a wavy edge. MaskLength must not be zero.
PuzzleSceneObjectFactory::Keys PuzzleSceneObjectFactory::CalculateAnimationCurvesForStrokeStars(
    const StrokeDescriptor& stroke, const Curve& curve, Vector3 start, float length, Vector2 direction, Vector2 across,
    bool reverseMove, bool mirror) {
    constexpr int kKeys = 100;
    Keys keys;
    keys.x.emplace_back(0.f, start.x);
    keys.y.emplace_back(0.f, start.y);
    const float step = (mirror ? -1.f : 1.f) * length * 0.5f / kKeys;
    Vector2 previous{start.x, start.y};
    float time = 0;
    for (int i = 1; i < kKeys; ++i) {
        // The edge shape repeats every MaskLength. With a step of 2 and a mask of 50, key 30 lies
        // 1.2 masks along and reads the curve at 0.2; in the mirrored stream it reads at 0.8. The
        // whole number added does not alter the fraction.
        const float along = step / stroke.MaskLength * static_cast<float>(i) + 100;
        // Subtracting 0.5 centres a curve that runs from 0 to 1, so the path swings to both sides
        // of the line.
        const float w = curve.Evaluate(along - std::floor(along)) - 0.5f;
        const Vector2 point = Vector2(start.x, start.y) + direction * (step * static_cast<float>(i)) + across * w;
        time += Vector2::Distance(previous, point);
        keys.x.emplace_back(time, point.x);
        keys.y.emplace_back(time, point.y);
        previous = point;
    }
    return reverseMove ? ReverseKeys(keys) : keys;
}

// Works like the trail for turnable pieces, but the caller sets the number of stars; zero or less
// creates none.
void PuzzleSceneObjectFactory::CreateStrokeStars(float cameraSize, int starsCount, Vector3 start, const Curve& xCurve,
                                                 const Curve& yCurve) {
    const int n = starsCount;
    const float length = xCurve.Empty() ? 0.f : xCurve.Keys().back().time;
    for (int i = 0; i < n; ++i) {
        const Ref<Transform> star = CreateStar(start);
        const float size = static_cast<float>(n - i) * cameraSize / static_cast<float>(n) / 1024;
        const Ref<StarBehaviour> behaviour = InitMoveByTrajectoryStarBehaviour(
            static_cast<float>(i + 1) / static_cast<float>(n) / 3, size, length, xCurve, yCurve, star, 1.5f * length);
        if (!behaviour) continue;
        behaviour->MoveByTrajectory();
        if (i == 0) behaviour->SpawnParticles();
    }
}

// The strip's root carries the collider and the behaviour, while three child parts carry the
// meshes, so moving the root moves everything. The stroke and data must not be null, and the
// behaviour shares ownership of both.
Ref<SceneObject> PuzzleSceneObjectFactory::CreateStroke(const std::string& name,
                                                        const std::shared_ptr<StrokeDescriptor>& stroke,
                                                        const std::shared_ptr<TexturedObjectData>& data,
                                                        Vector4 uvPositions, float deltaZPosition, float shiftValue,
                                                        bool forceMove) {
    const Ref<SceneObject> strip = SceneObject::Create(name, data->TexturedObject);
    strip->transform->SetLocalPosition({0, 0, -deltaZPosition});
    const MeshMath::StrokePointsAndLines lines =
        MeshMath::CalculateStrokePointsAndLines(*stroke, data->TextureSize, uvPositions);
    // Neighbouring parts share a boundary line, line2 on the left and line3 on the right, so the
    // soft edges join the plain middle without a gap.
    auto left = MeshFactory::StrokeMeshGradient(*stroke, *data, true, true, lines.posLeft, lines.line1, lines.line2);
    auto middle = MeshFactory::StrokeMesh(*stroke, *data, false, false, lines.posMid, lines.line2, lines.line3);
    auto right = MeshFactory::StrokeMeshGradient(*stroke, *data, true, true, lines.posRight, lines.line3, lines.line4);
    CreateStrokePart(*stroke, *data, ShaderVariables::StrokeShaderName, stroke->LeftMask, strip->transform,
                     std::move(left));
    CreateStrokePart(*stroke, *data, ShaderVariables::DefaultShaderName, nullptr, strip->transform, std::move(middle));
    CreateStrokePart(*stroke, *data, ShaderVariables::StrokeShaderName, stroke->RightMask, strip->transform,
                     std::move(right));
    PolygonColliderFactory::AddStroke(data->TextureSize, strip, lines.posLeft, lines.posRight, stroke->Direction);

    const Ref<StrokeBehaviour> behaviour = strip->AddComponent<StrokeBehaviour>();
    // Must be recorded before a forced move shifts the strip, or the starting place would be lost.
    behaviour->StartPosition = strip->transform->LocalPosition();
    behaviour->UvCoords = uvPositions;
    behaviour->Stroke = stroke;
    behaviour->Data = data;
    const Vector3 target = strip->transform->LocalPosition() +
                           Vector3(stroke->Direction.x * shiftValue, stroke->Direction.y * shiftValue, 0);
    // A forced strip is put at its shifted place now and told not to move; otherwise it stays and
    // the behaviour receives the target. A direction of (0, 1) with a shift of 300 means 300
    // upwards.
    if (forceMove) {
        strip->transform->SetLocalPosition(target);
    } else {
        behaviour->MoveToPosition = target;
    }
    behaviour->NeedToMove = !forceMove;
    return strip;
}

Ref<SceneObject> PuzzleSceneObjectFactory::CreateStrokePart(const StrokeDescriptor& stroke,
                                                            const TexturedObjectData& data, std::string_view shader,
                                                            const std::shared_ptr<Texture>& mask,
                                                            const Ref<Transform>& parent, std::shared_ptr<Mesh> mesh) {
    auto material = Material::Create(shader);
    material->SetMainTexture(data.RenderTexture);
    // Without a mask, as for the middle part, neither the outline colour nor a mask texture is
    // set.
    if (mask) {
        material->SetColor(ShaderVariables::OutlineColor, stroke.OutlineColor);
        material->SetTexture(ShaderVariables::StrokeMask, mask);
    }
    const Ref<SceneObject> part = SceneObject::Create("", parent);
    // The part sits exactly on its parent, so mesh coordinates can be read as the strip's own.
    part->transform->SetLocalPosition(Vector3::Zero());
    const Ref<MeshRenderer> renderer = part->AddComponent<MeshRenderer>();
    renderer->SetMaterial(std::move(material));
    renderer->mesh = std::move(mesh);
    return part;
}

}  // namespace Zelk::ToolKit::Puzzles
