/*
 * Runs a puzzle of nested rings that are turned until neighbouring angles agree, and builds its
 * starting layout. Rings form a two-way chain through `InsidePiece` and `OutsidePiece`; the
 * outermost has no outer neighbour and is matched against angle zero instead. `CheckRotation`
 * decides what a turned ring joins, the Connect methods animate the old rings away, and
 * `WaitAndCreate` puts one wider ring into the chain. `ConcentricPieces` creates the rings from
 * the outside in, with scrambled angles and a background disc behind them. Changes of the
 * outermost ring are broadcast as resize messages.
 */
#include "toolkit/puzzles/concentric.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math/random.h"
#include "engine/base/messages/message_bus.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "toolkit/puzzles/factory.h"
#include "toolkit/puzzles/rendering.h"
#include "toolkit/puzzles/stars.h"

namespace Zelk::ToolKit::Puzzles {
namespace {

constexpr std::string_view kBackgroundResize = "BackgroundResize";
constexpr float kJoinSeconds = 0.5f;

float Now() { return Time::SinceSceneLoad(); }

void Resize(const Ref<SceneObject>& from, const Ref<SceneObject>& to) {
    MessageBus::Broadcast(kBackgroundResize, from, to);
}

// An empty ref stands for no ring left, which `Resize` then passes on as its target.
Ref<SceneObject> ObjectOf(const Ref<ConcentricBehaviour>& ring) {
    return ring ? ring->sceneObject : Ref<SceneObject>();
}

}  // namespace

void ConcentricBehaviour::Describe(Type<ConcentricBehaviour>& type) {
    type.Base<TurnablePiece>()
        .Field("OutsideMeshSize", &ConcentricBehaviour::OutsideMeshSize)
        .Field("InsideMeshSize", &ConcentricBehaviour::InsideMeshSize)
        .Field("ForceMove", &ConcentricBehaviour::ForceMove);
}

// Measures the gap around the circle: 179 and -179 differ by 358 as plain numbers, yet the rings
// are only 2 degrees apart.
float ConcentricBehaviour::AbsClamp180(float f) { return std::abs(Math::AngleClamp180(f)); }

void ConcentricBehaviour::Start() {
    // Rings made by a join are already at their angle and skip the opening turn.
    if (ForceMove) {
        SetAngle(AngleMoveTo);
        return;
    }
    Run(MoveToStartAngle(), "MoveToStartAngle");
}

Task ConcentricBehaviour::MoveToStartAngle() {
    // Touches stay off through the wait and the turn, so the player cannot turn a ring that is
    // still being scrambled.
    ignoreTouches = true;
    co_await Seconds(WaitTimeBeforeStartMoving);
    const float start = Now();
    const float time = BehaviourSettings->StartMoveTime;
    while (Now() - start < time) {
        co_await EndOfFrame();
        // Spreads the turn evenly over the time: 120 degrees in 2 seconds is 1.2 degrees for a
        // frame of 0.02 seconds. With a time of zero the loop never runs, so nothing is divided by
        // it.
        TurnBy(AngleMoveTo * Time::Delta() / time);
    }
    // Frame times do not add up exactly to the total, so the final angle is set outright.
    SetAngle(AngleMoveTo);
    ignoreTouches = false;
}

void ConcentricBehaviour::Update() {
    // The base class goes first, so the carried transforms copy this frame's rotation and do not
    // lag behind.
    TurnablePiece::Update();
    if (InsideTransforms.empty()) return;
    // Carried transforms belong to absorbed rings that fade out and are destroyed; their dead refs
    // are dropped before use.
    std::erase_if(InsideTransforms, [](const Ref<Transform>& carried) { return !carried; });
    for (const Ref<Transform>& carried : InsideTransforms) carried->SetLocalRotation(transform->LocalRotation());
}

// Compares the ring with both neighbours and starts a join with each one closer than
// `MaxAngleDistance`. For a chain A, B, C, D from the outside in, turning B onto C gives a ring
// between A and D; if B matches A as well, the new ring is outermost, with D inside it.
void ConcentricBehaviour::CheckRotation() {
    const float maxDistance = BehaviourSettings->MaxAngleDistance;
    const float angle = GetCurrent180Rotation();
    const bool in = InsidePiece && AbsClamp180(InsidePiece->GetCurrent180Rotation() - angle) < maxDistance;
    const bool out = OutsidePiece && AbsClamp180(OutsidePiece->GetCurrent180Rotation() - angle) < maxDistance;
    // Only a ring without an outer neighbour can match zero, so `out` and `toZero` are never both
    // true.
    const bool toZero = !OutsidePiece && std::abs(angle) < maxDistance;
    const bool outer = out || toZero;
    if (!in && !outer) {
        ignoreTouches = false;
        return;
    }
    float outsideSize = OutsideMeshSize, insideSize = InsideMeshSize;
    // These are the rings that `Disappear` will fade and that carry the stars, not those destroyed
    // by force. The joined ring turns them along with itself while they last.
    std::vector<Ref<Transform>> carried;
    if (in) carried.push_back(InsidePiece->transform);
    if (outer) carried.push_back(transform);
    const Ref<ConcentricBehaviour> inside = InsidePiece, outside = OutsidePiece;
    if (in && outer) {
        insideSize = ConnectWithBothPieces(angle, toZero, kJoinSeconds, outsideSize);
    } else if (in) {
        insideSize = ConnectWithInsidePiece(kJoinSeconds);
    } else {
        outsideSize = ConnectWithOutsidePiece(toZero, kJoinSeconds, outsideSize);
    }
    // An absorbed neighbour is skipped, so the new ring links to the one beyond it.
    const Ref<ConcentricBehaviour> newInside = in ? inside->InsidePiece : inside;
    // A match with zero completes the outermost ring, so no new ring is made. Cutting the link
    // makes the next ring outermost, and its own goal becomes zero.
    if (toZero) {
        if (newInside) newInside->OutsidePiece = nullptr;
        return;
    }
    const Ref<ConcentricBehaviour> newOutside = out ? outside->OutsidePiece : outside;
    Run(WaitAndCreate(kJoinSeconds, insideSize, outsideSize, newInside, newOutside, std::move(carried)), "Join");
}

// Joins three rings at once, or two when the outer match is zero. Without `toZero` the common
// angle is this ring's own, so the neighbours turn and it stays put. Returns the new inner size
// and writes the outer one through `outsideSize`, which keeps its value when there is no outer
// ring.
float ConcentricBehaviour::ConnectWithBothPieces(float angle, bool toZero, float moveTime, float& outsideSize) {
    const float a = toZero ? 0.f : angle;
    const Ref<ConcentricBehaviour> inside = InsidePiece;
    inside->MoveToAngleAndDestroy(a, moveTime, false, false, nullptr);
    if (OutsidePiece) {
        OutsidePiece->MoveToAngleAndDestroy(a, moveTime, !toZero, false, nullptr);
        outsideSize = OutsidePiece->OutsideMeshSize;
    }
    if (Data) {
        PuzzleSceneObjectFactory::CreateStarsRotatable(*Data, inside->transform, MainCamera);
        PuzzleSceneObjectFactory::CreateStarsRotatable(*Data, transform, MainCamera);
    }
    // With both this ring and the inner one gone, the outermost ring will be the one beyond, if
    // there is one.
    const Ref<SceneObject> newBiggest = toZero ? ObjectOf(inside->InsidePiece) : Ref<SceneObject>();
    MoveToAngleAndDestroy(a, moveTime, false, toZero, newBiggest);
    return inside->InsideMeshSize;
}

float ConcentricBehaviour::ConnectWithInsidePiece(float moveTime) {
    const Ref<ConcentricBehaviour> inside = InsidePiece;
    // The turned ring snaps to its still neighbour and is then destroyed by force; the inner one
    // waits out the same time and fades with the stars.
    MoveToAngleAndDestroy(inside->GetCurrent180Rotation(), moveTime, true, false, nullptr);
    inside->WaitAndDestroy(moveTime, false);
    if (Data) PuzzleSceneObjectFactory::CreateStarsRotatable(*Data, inside->transform, MainCamera);
    return inside->InsideMeshSize;
}

float ConcentricBehaviour::ConnectWithOutsidePiece(bool toZero, float moveTime, float outsideSize) {
    // The mirror case of the inner join: this ring snaps to its neighbour or to zero and fades,
    // while the outer ring is the one destroyed by force.
    const float a = toZero || !OutsidePiece ? 0.f : OutsidePiece->GetCurrent180Rotation();
    const Ref<SceneObject> newBiggest = toZero ? ObjectOf(InsidePiece) : Ref<SceneObject>();
    MoveToAngleAndDestroy(a, moveTime, false, !OutsidePiece, newBiggest);
    if (OutsidePiece) {
        OutsidePiece->WaitAndDestroy(moveTime, !toZero);
        outsideSize = OutsidePiece->OutsideMeshSize;
    }
    if (Data) PuzzleSceneObjectFactory::CreateStarsRotatable(*Data, transform, MainCamera);
    return outsideSize;
}

void ConcentricBehaviour::MoveToAngleAndDestroy(float angle, float time, bool forceDestroy, bool broadcastResizeToNull,
                                                Ref<SceneObject> newBiggestPiece) {
    // Set before the task starts, so the player cannot turn the ring or start another join during
    // the move.
    ignoreTouches = true;
    Run(AsyncMoveToAngleAndDestroy(angle, time, forceDestroy, broadcastResizeToNull, std::move(newBiggestPiece)),
        "MoveToAngleAndDestroy");
}

void ConcentricBehaviour::WaitAndDestroy(float time, bool forceDestroy) {
    ignoreTouches = true;
    Run(AsyncWaitAndDestroy(time, forceDestroy), "WaitAndDestroy");
}

Task ConcentricBehaviour::AsyncMoveToAngleAndDestroy(float angle, float time, bool forceDestroy,
                                                     bool broadcastResizeToNull, Ref<SceneObject> newBiggestPiece) {
    // Turns by the wrapped difference, not the raw one: from -10 to 10 is 20 degrees, which over
    // 0.5 seconds gives 40 degrees a second. `time` must be above zero, as the speed divides by
    // it.
    const float delta = Math::AngleClamp180(angle - GetCurrent180Rotation());
    const float speed = std::abs(delta) / time;
    const float sense = delta > 0 ? 1.f : -1.f;
    const float start = Now();
    while (Now() - start < time) {
        co_await EndOfFrame();
        TurnBy(sense * speed * Time::Delta());
    }
    // The summed steps can stop short or overshoot, so the exact angle is set before the ring is
    // announced or removed.
    SetAngle(angle);
    if (broadcastResizeToNull) Resize(sceneObject, newBiggestPiece);
    Finish(forceDestroy);
}

Task ConcentricBehaviour::AsyncWaitAndDestroy(float time, bool forceDestroy) {
    co_await Seconds(time);
    Finish(forceDestroy);
}

void ConcentricBehaviour::Finish(bool forceDestroy) {
    if (forceDestroy) {
        Destroy(sceneObject, 1);
    } else {
        Disappear();
    }
}

void ConcentricBehaviour::Disappear() {
    if (const std::shared_ptr<Material> material = OwnMaterialOf(sceneObject)) {
        Run(AsyncColorHelper::OutlineColorMoveTo(material, Color::White(), 0, 0.5f), "Whiten");
    }
    Run(AsyncColorHelper::HideThanDestroySceneObject(sceneObject, 0.5f, 0.5f), "Hide");
}

// Parameters are taken by value because the task outlives the call that starts it. It runs on the
// old ring and reads its transform and fields after the wait, so that ring must still exist by
// then.
Task ConcentricBehaviour::WaitAndCreate(float time, float insideSize, float outsideSize,
                                        Ref<ConcentricBehaviour> newInside, Ref<ConcentricBehaviour> newOutside,
                                        std::vector<Ref<Transform>> insideTransforms) {
    co_await Seconds(time);
    if (!Data || !Piece) co_return;
    // Kept from before the relinking, to name the former outermost ring in the message at the end.
    const Ref<ConcentricBehaviour> outsideBefore = OutsidePiece;
    const Ref<Transform> made = PuzzleSceneObjectFactory::СreateRotatedPiece(*Piece, *Data, transform->LocalPosition(),
                                                                             outsideSize, insideSize);
    if (const std::shared_ptr<Material> material = OwnMaterialOf(made->sceneObject)) {
        material->SetColor(ShaderVariables::OutlineColor, Piece->OutlineColor);
    }
    const Ref<ConcentricBehaviour> joined = made->sceneObject->AddComponent<ConcentricBehaviour>();
    // In each kind of join this ring turns to the common angle or already has it, so its own
    // rotation serves for the new ring.
    joined->AngleMoveTo = Math::AngleClamp360(transform->LocalEulerAngles().z);
    // Keeps the angle below a full turn: 360 becomes 0.
    if (joined->AngleMoveTo >= 360) joined->AngleMoveTo -= 360;
    joined->ForceMove = true;
    joined->Piece = Piece;
    joined->Data = Data;
    joined->MainCamera = MainCamera;
    joined->BehaviourSettings = BehaviourSettings;
    joined->InsideMeshSize = insideSize;
    joined->OutsideMeshSize = outsideSize;
    joined->InsideTransforms = std::move(insideTransforms);
    // `Start` sets the same angle, but setting it here already keeps the ring from being seen
    // unturned before that.
    joined->SetAngle(joined->AngleMoveTo);
    // Both directions of each link are written; `CheckRotation` on either ring depends on its own
    // pointer.
    if (newInside) {
        joined->InsidePiece = newInside;
        newInside->OutsidePiece = joined;
    }
    if (newOutside) {
        joined->OutsidePiece = newOutside;
        newOutside->InsidePiece = joined;
    }
    made->SetParent(transform->Parent(), false);
    // The position is a local one, so it is set again under the new parent.
    made->SetLocalPosition(transform->LocalPosition());
    // With an outer ring left, the outermost has not changed and the message names the new ring on
    // both sides. Otherwise the source is the former outermost: the absorbed outer ring, or this
    // ring if it had none.
    const Ref<SceneObject> old = newOutside      ? made->sceneObject
                                 : outsideBefore ? outsideBefore->sceneObject
                                                 : sceneObject;
    Resize(old, made->sceneObject);
}

// The builder.

float ConcentricPieces::GetRotateAngle(int raysCount, float direction, float lastRotateAngle) {
    float a = direction * RandomTools::GetRotateAngle(0, 1, raysCount);
    // Draws again while the angle is within 15 degrees of the previous ring's, so neighbours do
    // not start nearly joined: after 90, a draw of 80 is refused and 120 is kept. The limit of
    // 1000 ends the loop when no angle fits, and the last draw is used.
    for (int tries = 0; std::abs(Math::AngleClamp180(lastRotateAngle - a)) < 15 && tries < 1000; ++tries) {
        a = direction * RandomTools::GetRotateAngle(0, 1, raysCount);
    }
    return a;
}

Ref<ConcentricBehaviour> ConcentricPieces::AddConcentricBehaviour(
    const std::shared_ptr<RotatedPieceDescriptor>& piece,
    const std::shared_ptr<RotatedPieceBehaviourSettings>& behaviour, const std::shared_ptr<TexturedObjectData>& data,
    const Ref<ConcentricBehaviour>& previous, float sizeOut, float sizeIn, const Ref<SceneObject>& pieceObject,
    float rotateAngle, const Ref<Camera>& mainCamera, float delayMovingTime) {
    const Ref<ConcentricBehaviour> ring = pieceObject->AddComponent<ConcentricBehaviour>();
    ring->AngleMoveTo = rotateAngle;
    ring->OutsideMeshSize = sizeOut;
    ring->InsideMeshSize = sizeIn;
    ring->Piece = piece;
    ring->BehaviourSettings = behaviour;
    ring->Data = data;
    ring->MainCamera = mainCamera;
    ring->WaitTimeBeforeStartMoving = delayMovingTime;
    // `previous` is the ring around this one, since the rings are created from the outside in.
    if (previous) {
        ring->OutsidePiece = previous;
        previous->InsidePiece = ring;
    }
    return ring;
}

void ConcentricPieces::CreatePiecesInOnePoint(const std::shared_ptr<RotatedPieceDescriptor>& piece,
                                              const std::shared_ptr<RotatedPieceBehaviourSettings>& behaviour,
                                              const std::shared_ptr<TexturedObjectData>& data, int piecesCount,
                                              const Ref<Camera>& mainCamera, float height, float zPos,
                                              std::vector<Ref<TurnablePiece>>& pieces, Vector3 center,
                                              const std::shared_ptr<Texture>& backgroundTexture, float delayMovingTime,
                                              const IContentAdaptation& adaptation, float centerSizeMultiplier, float) {
    const float cs = adaptation.MiniGameContentScale();
    const float c = centerSizeMultiplier;
    float direction = Random::Range(0.f, 1.f) > 0.5f ? 1.f : -1.f;
    // Starting from 0 also keeps the outermost ring, made first, away from its goal of zero.
    float last = 0;
    Ref<ConcentricBehaviour> previous, outermost;
    int k = 0;
    for (int n = piecesCount - 1; n >= 0; --n, ++k) {
        const float fn = static_cast<float>(n);
        const float outer = cs * (fn + c) * height;
        // Each ring reaches `OutlineSize` under the next one, leaving no gap, and the innermost is
        // a full disc. With a scale and multiplier of 1, a height of 100, an outline of 4 and
        // three rings, the outer and inner sizes are 300 and 196, 200 and 96, then 100 and 0.
        const float inner = n > 0 ? cs * ((fn + c - 1) * height - piece->OutlineSize) : 0.f;
        const Ref<Transform> ring = PuzzleSceneObjectFactory::СreateRotatedPiece(
            *piece, *data, center + Vector3(0, 0, -(zPos + static_cast<float>(k))), outer, inner);
        last = GetRotateAngle(piece->RaysCount, direction, last);
        previous = AddConcentricBehaviour(piece, behaviour, data, previous, outer, inner, ring->sceneObject, last,
                                          mainCamera, delayMovingTime);
        if (!outermost) outermost = previous;
        pieces.push_back(previous);
        // Neighbouring rings are scrambled in opposite directions.
        direction = -direction;
    }
    if (outermost) {
        CreateBackCopy(*piece, *data, backgroundTexture, center + Vector3(0, 0, -1),
                       cs * (static_cast<float>(piecesCount) + c - 1) * height, outermost->sceneObject);
    }
}

void ConcentricPieces::Create(std::shared_ptr<RotatedPieceDescriptor> piece,
                              std::shared_ptr<RotatedPieceBehaviourSettings> behaviour,
                              std::shared_ptr<TexturedObjectData> data, float appearTime, float delay, int piecesCount,
                              std::shared_ptr<Texture> backgroundTexture, const Ref<Camera>& mainCamera,
                              const IContentAdaptation& adaptation, float centerSizeMultiplier, float lerpArg) {
    const float cs = adaptation.MiniGameContentScale();
    // Divides by the multiple of the height that the outermost ring takes. At a content scale of
    // 1, a texture height of 1000 with three rings and a multiplier of 1 gives 325 a ring, so the
    // outermost comes to 975.
    const float h = cs * data->TextureSize.y * 0.975f / (static_cast<float>(piecesCount) + centerSizeMultiplier - 1);
    std::vector<Ref<TurnablePiece>> pieces;
    // The opening turn waits for `appearTime` + `delay`, the same times given to `ShowAllObjects`,
    // so it follows the appearing.
    CreatePiecesInOnePoint(piece, behaviour, data, piecesCount, mainCamera, h, 2, pieces,
                           adaptation.AdaptPositionVector(Vector3::Zero()), backgroundTexture, appearTime + delay,
                           adaptation, centerSizeMultiplier, lerpArg);
    ShowAllObjects(pieces, appearTime, delay, piece->OutlineColor);
    HandEvents::Init(data->TexturedObject, "concentric");
}

void ConcentricPieces::CreateDuo(std::shared_ptr<RotatedPieceDescriptor> piece,
                                 std::shared_ptr<RotatedPieceBehaviourSettings> behaviour,
                                 std::shared_ptr<TexturedObjectData> data, float appearTime, float delay,
                                 int piecesCount, std::shared_ptr<Texture> backgroundTexture,
                                 const Ref<Camera>& mainCamera, float centerSizeMultiplier,
                                 const IContentAdaptation& adaptation, float lerpArg) {
    const float cs = adaptation.MiniGameContentScale();
    // Each wheel has half the width to itself, so the smaller of that and the scaled height limits
    // its size.
    const float size = std::min(data->TextureSize.x * 0.5f, data->TextureSize.y * cs);
    const float h = size * 0.975f / (static_cast<float>(piecesCount) + centerSizeMultiplier - 1);
    std::vector<Ref<TurnablePiece>> pieces;
    for (int i = 0; i < 2; ++i) {
        // The centres lie a quarter of the width to either side: -400 and 400 before adaptation
        // for a width of 1600.
        const Vector3 centre =
            adaptation.AdaptPositionVector({(0.5f * static_cast<float>(i) - 0.25f) * data->TextureSize.x, 0, 0});
        // Both wheels add to one list so that they appear together, but their rings are linked
        // only within each wheel.
        CreatePiecesInOnePoint(piece, behaviour, data, piecesCount, mainCamera, h, 2, pieces, centre, backgroundTexture,
                               appearTime + delay, adaptation, centerSizeMultiplier, lerpArg);
    }
    ShowAllObjects(pieces, appearTime, delay, piece->OutlineColor);
    HandEvents::Init(data->TexturedObject, "concentric");
}

void ConcentricPieces::ShowAllObjects(const std::vector<Ref<TurnablePiece>>& list, float appearTime, float delay,
                                      Color outlineColor) {
    RotatedPieces::ShowAllObjects(list, appearTime, delay, outlineColor);
}

Ref<SceneObject> ConcentricPieces::CreateBackCopy(const RotatedPieceDescriptor& piece, const TexturedObjectData& data,
                                                  const std::shared_ptr<Texture>& backgroundTexture, Vector3 position,
                                                  float size, const Ref<SceneObject>& biggestPiece) {
    // Slightly smaller than the outermost ring, so its edge does not show around it, and without a
    // hole.
    const Ref<Transform> copy = PuzzleSceneObjectFactory::СreateRotatedPiece(piece, data, position, 0.97f * size, 0);
    copy->sceneObject->name = "BackCopy";
    copy->SetParent(nullptr, true);
    if (const std::shared_ptr<Material> material = OwnMaterialOf(copy->sceneObject)) {
        material->SetShader(ShaderVariables::RotaterShaderName);
        if (backgroundTexture) material->SetMainTexture(backgroundTexture);
    }
    if (backgroundTexture && data.RenderTexture) {
        // Scales the coordinates by the ratio of the two sizes: a render texture 1024 wide over a
        // background of 2048 gives 0.5. Without either texture they stay as made.
        ScaleUvs(copy->sceneObject, {data.RenderTexture->Size().x / backgroundTexture->Size().x,
                                     data.RenderTexture->Size().y / backgroundTexture->Size().y});
    }
    const Ref<BackgroundBehaviour> background = copy->sceneObject->AddComponent<BackgroundBehaviour>();
    // Starts out with the first outermost ring; later changes of that ring are announced through
    // `Resize`.
    background->TexturedSceneobject = biggestPiece;
    return copy->sceneObject;
}

}  // namespace Zelk::ToolKit::Puzzles
