/*
 * Lets the player turn pieces of a picture back into place, and builds those pieces.
 * `RotatedPieces::Create` lays them out, gives each a background copy and a random start angle,
 * and starts the outline fades. A piece then turns to its start angle by itself and begins to take
 * touches, and a press becomes a drag, a tap or a repeated turn. The release leads through
 * `MoveToAngle` to `CheckRotation`, which either opens the piece to touches again or sends it to
 * zero and away. `isDrag` and `isRotate` hold which gesture is under way.
 */
#include "toolkit/puzzles/rotater.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math/random.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "toolkit/puzzles/factory.h"
#include "toolkit/puzzles/rendering.h"
#include "toolkit/puzzles/stars.h"

namespace Zelk::ToolKit::Puzzles {
namespace {

constexpr float kHoldSeconds = 0.5f;
// A repeated step turns for 0.402 seconds, and the next one starts 0.6 seconds after it began,
// which leaves a rest of 0.198 seconds.
constexpr float kHoldStepSeconds = 0.402f;
constexpr float kHoldRepeatSeconds = 0.6f;

float Now() { return Time::SinceSceneLoad(); }

}  // namespace

void ScaleUvs(const Ref<SceneObject>& object, Vector2 factor) {
    const Ref<MeshRenderer> renderer = object ? object->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
    if (!renderer || !renderer->mesh) return;
    // Works on the renderer's own mesh, because a copied object may share its mesh with the
    // original, whose texture points must not change.
    const std::shared_ptr<Mesh> mesh = renderer->OwnMesh();
    std::vector<Vector2> uv = mesh->Uvs();
    for (Vector2& point : uv) point = Vector2::Scale(point, factor);
    mesh->SetUvs(std::move(uv));
}

// The touch control.

void TurnablePiece::Describe(Type<TurnablePiece>& type) {
    type.Field("WaitTimeBeforeStartMoving", &TurnablePiece::WaitTimeBeforeStartMoving)
        .Field("AngleMoveTo", &TurnablePiece::AngleMoveTo);
}

float TurnablePiece::GetCurrent360Rotation() const { return Math::AngleClamp360(transform->LocalEulerAngles().z); }
float TurnablePiece::GetCurrent180Rotation() const { return Math::AngleClamp180(transform->LocalEulerAngles().z); }

int TurnablePiece::GetCurrentRoundedAngle() const {
    const float step = BehaviourSettings->RoundingAngle;
    // Gives a number of steps, not degrees: with a step of 15, a rotation of 52 gives 3 and 53
    // gives 4. Just below a full turn it gives 24, so callers get 360 and not 0.
    return static_cast<int>((GetCurrent360Rotation() + step / 2) / step);
}

float TurnablePiece::GetRoundedAngle(float z) const {
    const float step = BehaviourSettings->RoundingAngle;
    if (z > 0) return step * static_cast<float>(static_cast<int>((z + step / 2) / step));
    // The cast cuts towards zero, so negative angles are rounded as positive ones and the sign is
    // put back: with a step of 15, -20 gives 27.5 / 15, cut to 1, and so -15.
    return -step * static_cast<float>(static_cast<int>((step / 2 - z) / step));
}

Vector2 TurnablePiece::TouchPosition() const {
    // The first finger goes before the mouse. Without a camera the screen point itself is
    // returned.
    const Vector3 screen = Input::TouchCount() > 0
                               ? Vector3(Input::GetTouch(0).position.x, Input::GetTouch(0).position.y, 0)
                               : Input::MousePosition();
    const Vector3 world = MainCamera ? MainCamera->ScreenToWorldPoint(screen) : screen;
    return {world.x, world.y};
}

void TurnablePiece::SetAngle(float angle) { transform->SetLocalEulerAngles({0, 0, angle}); }

void TurnablePiece::TurnBy(float degrees) { transform->Rotate(Vector3::Forward(), degrees); }

void TurnablePiece::OnPointerDown() {
    if (TakesTouches()) MouseDown();
}

void TurnablePiece::OnPointerUp() {
    if (TakesTouches()) return MouseUp();
    // A piece that another one's join took over lets the finger go without a snap of its own.
    if (!isDrag && !isRotate) return;
    // Stops both kinds of turning, so that this piece no longer moves against the one that took it
    // over, and wakes the hand that `MouseDown` put to sleep.
    isDrag = isRotate = false;
    rotateRoutine.Stop();
    HandEvents::Awake();
}

void TurnablePiece::MouseDown() {
    const Vector2 p = TouchPosition();
    mouseTapPosition = p;
    const Vector3 centre = transform->Position();
    // Remembers where the finger took hold, so that the first `Update` turns the piece by the
    // finger's movement and does not make it jump to the finger.
    lastMouseAngle = Math::AnglePointRight(p - Vector2(centre.x, centre.y));
    rangeEnableTap = true;
    isDrag = true;
    tapTime = Now();
    HandEvents::Sleep();
}

void TurnablePiece::Update() {
    if (!isDrag || !MainCamera || !TakesTouches()) return;
    // A finger that stays near its starting point for half a second starts the repeated turning.
    // `isDrag` is cleared first, or `Update` would go on turning the piece against that routine.
    if (Now() - tapTime > kHoldSeconds && rangeEnableTap) {
        isDrag = false;
        Log::Info("start");
        rotateRoutine = Run(RepeatRotate(), "RepeatRotate");
        return;
    }
    const Vector2 p = TouchPosition();
    const float aspect = MainCamera->Aspect();
    // The allowed distance grows with the view: a size of 540, an aspect of 1.5 and a
    // `MaxTapDistance` of 0.05 give 40.5 units.
    const float radius =
        MainCamera->orthographicSize * std::max(aspect, 1 / aspect) * BehaviourSettings->MaxTapDistance;
    // Once the finger has left the circle, this press stays a drag, even if the finger comes back.
    if (rangeEnableTap && Vector2::Distance(p, mouseTapPosition) >= radius) rangeEnableTap = false;
    const Vector3 centre = transform->Position();
    mouseAngle = Math::AnglePointRight(p - Vector2(centre.x, centre.y));
    // The difference is brought to the short way round: from 359 to 1 degrees it is -358, which
    // becomes a turn of 2.
    TurnBy(Math::AngleClamp180(mouseAngle - lastMouseAngle));
    lastMouseAngle = mouseAngle;
}

void TurnablePiece::MouseUp() {
    const RotatedPieceBehaviourSettings& settings = *BehaviourSettings;
    if (isDrag) {
        isDrag = false;
        float target = settings.RoundingAngle * static_cast<float>(GetCurrentRoundedAngle());
        // A quick press that stayed in place turns one tap further from the nearest step. With a
        // step of 15 and a tap of 30, a rotation of 47 snaps to 45 and then aims at 15.
        if (rangeEnableTap && Now() - tapTime < settings.MaxTapTime) target -= settings.AngleTapMove;
        Run(MoveToAngle(target), "MoveToAngle");
        HandEvents::Awake();
    } else if (isRotate) {
        isRotate = false;
        // The endless routine has to stop before `MoveToAngle` starts, or both would set the
        // angle.
        rotateRoutine.Stop();
        Run(MoveToAngle(settings.RoundingAngle * static_cast<float>(GetCurrentRoundedAngle())), "MoveToAngle");
        HandEvents::Awake();
    }
}

Task TurnablePiece::RepeatRotate() {
    isRotate = true;
    // Runs until `rotateRoutine` is stopped from outside.
    for (;;) {
        tapTime = Now();
        float current = transform->LocalEulerAngles().z;
        while (current < 0) current += 360;
        // With a step of 15 and a tap of 30, a current angle of 10 gives -20 and a target of -15.
        // The target is left negative, so that the steps below run down through zero and not the
        // long way up.
        const float target = GetRoundedAngle(current - BehaviourSettings->AngleTapMove);
        while (Now() - tapTime < kHoldStepSeconds) {
            SetAngle(current + (target - current) * (Now() - tapTime) / kHoldStepSeconds);
            co_await EndOfFrame();
        }
        // Ending on the exact step keeps small errors from adding up over many repeats.
        SetAngle(target);
        co_await Until([this] { return Now() >= tapTime + kHoldRepeatSeconds; });
    }
}

Task TurnablePiece::MoveToAngle(float angle) {
    // Touches are blocked first, so that no new press can begin during the move; `CheckRotation`
    // at the end decides whether they come back.
    BlockTouches();
    const float delta = Math::AngleClamp180(angle - GetCurrent360Rotation());
    const float speed = BehaviourSettings->AnglePerSecondSpeed;
    // A way of 30 degrees at 120 degrees a second takes 0.25 seconds. The speed must be above
    // zero.
    const float duration = std::abs(delta) / speed;
    const float sense = delta > 0 ? 1.f : -1.f;
    const float start = Now();
    while (Now() - start < duration) {
        co_await NextFrame();
        TurnBy(sense * Time::Delta() * speed);
    }
    // Turning by frame times can stop a little short or go too far, so the angle is set exactly
    // before it is checked.
    SetAngle(angle);
    CheckRotation();
}

// A rotating piece.

void RotaterBehaviour::Describe(Type<RotaterBehaviour>& type) { type.Base<TurnablePiece>(); }

// The collider's switch is the lock for touches. Until `EnablePolygonCollider` or
// `DisablePolygonCollider` has looked the collider up, the answer is no.
bool RotaterBehaviour::TakesTouches() const { return polygonCollider2D && polygonCollider2D->Enabled(); }

void RotaterBehaviour::EnablePolygonCollider() {
    if (!polygonCollider2D) polygonCollider2D = GetComponent<PolygonCollider2D>();
    if (polygonCollider2D) polygonCollider2D->SetEnabled(true);
}

void RotaterBehaviour::DisablePolygonCollider() {
    if (!polygonCollider2D) polygonCollider2D = GetComponent<PolygonCollider2D>();
    if (polygonCollider2D) polygonCollider2D->SetEnabled(false);
}

void RotaterBehaviour::Start() { Run(MoveToStartAngle(), "MoveToStartAngle"); }

Task RotaterBehaviour::MoveToStartAngle() {
    // Keeps fingers off while the piece appears and turns; this also looks up the collider that
    // `TakesTouches` asks for.
    DisablePolygonCollider();
    co_await Seconds(WaitTimeBeforeStartMoving);
    const float start = Now();
    const float time = BehaviourSettings->StartMoveTime;
    while (Now() - start < time) {
        co_await EndOfFrame();
        // The whole angle is spread over `StartMoveTime`, full turns included: 480 degrees show as
        // one round and a third.
        TurnBy(AngleMoveTo * Time::Delta() / time);
    }
    SetAngle(AngleMoveTo);
    EnablePolygonCollider();
}

void RotaterBehaviour::CheckRotation() {
    // Measured from -180 to 180, so that 358 degrees count as 2 away from zero. A piece that is
    // close enough keeps its touches blocked on its way out.
    if (std::abs(GetCurrent180Rotation()) < BehaviourSettings->MaxAngleDistance) {
        Run(MoveToZeroAndDisappear(), "MoveToZeroAndDisappear");
    } else {
        EnablePolygonCollider();
    }
}

Task RotaterBehaviour::MoveToZeroAndDisappear() {
    const float angle = GetCurrent180Rotation();
    const float speed = BehaviourSettings->AnglePerSecondSpeed;
    const float duration = std::abs(angle) / speed;
    // The turn goes against the sign of the remaining angle, by the short way back to zero.
    const float sense = angle > 0 ? -1.f : 1.f;
    const float start = Now();
    while (Now() - start < duration) {
        TurnBy(sense * Time::Delta() * speed);
        co_await EndOfFrame();
    }
    transform->SetLocalRotation(Quaternion::Identity());
    Disappear();
}

void RotaterBehaviour::Disappear() {
    if (Data) PuzzleSceneObjectFactory::CreateStarsRotatable(*Data, transform, MainCamera);
    if (const std::shared_ptr<Material> material = OwnMaterialOf(sceneObject)) {
        Run(AsyncColorHelper::OutlineColorMoveTo(material, Color::White(), 0, 0.5f), "Whiten");
    }
    // The hiding waits for the half second in which the outline turns white, then fades for
    // another half, so the piece is gone after about one second.
    Run(AsyncColorHelper::HideThanDestroySceneObject(sceneObject, 0.5f, 0.5f), "Hide");
}

// The builder.

float RotatedPieces::GetMaxDistanceBetweenChildsAndBorders(const std::vector<Vector3>& transformPositions,
                                                           const Ref<Camera>& mainCamera) {
    const float h = mainCamera->orthographicSize, w = h * mainCamera->Aspect();
    // Finds the largest radius at which equal circles round all centres touch neither each other
    // nor the view's borders. In a view of half size 960 by 540, centres at x = -300 and x = 200
    // give 250, half their distance. The positions count from the view's middle, and an empty list
    // gives 9999.
    float r = 9999;
    for (const Vector3& p : transformPositions) {
        r = std::min({r, w - p.x, w + p.x, h - p.y, h + p.y});
        for (const Vector3& q : transformPositions) {
            // A centre is skipped by its value, so two pieces at the same place do not press the
            // radius down to zero.
            if (q == p) continue;
            r = std::min(r, Vector2::Distance({p.x, p.y}, {q.x, q.y}) / 2);
        }
    }
    return r;
}

float RotatedPieces::DrawStartAngle(int raysCount) {
    // Four rays are drawn in 24 steps of 15 degrees, other counts in steps of one ray. With four
    // rays, f = 5, g = 1 and a negative sign, the angle is -(75 + 360) = -435. f starts at 1, so
    // that the piece does not begin in its solved position.
    const int n = raysCount == 4 ? 24 : raysCount;
    const int f = Random::Range(1, n);
    const int g = Random::Range(0, 2);
    const float sign = Random::Range(0.f, 1.f) < 0.5f ? 1.f : -1.f;
    return sign * (360.f / static_cast<float>(n) * static_cast<float>(f) + 360.f * static_cast<float>(g));
}

void RotatedPieces::Create(std::shared_ptr<RotatedPieceDescriptor> piece,
                           std::shared_ptr<RotatedPieceBehaviourSettings> behaviour,
                           std::shared_ptr<TexturedObjectData> data, float appearTime, float delay,
                           const std::vector<Vector3>& piecesPositions, std::shared_ptr<Texture> backgroundTexture,
                           const Ref<Camera>& mainCamera, const IContentAdaptation& adaptation) {
    std::vector<Vector3> centres;
    for (const Vector3& p : piecesPositions)
        centres.push_back({p.x * data->TextureSize.x, p.y * data->TextureSize.y, p.z});
    const float r = GetMaxDistanceBetweenChildsAndBorders(centres, mainCamera);
    const float cs = adaptation.MiniGameContentScale();
    const float diameter = 2 * r * cs * cs;
    std::vector<Ref<TurnablePiece>> pieces;
    for (const Vector3& centre : centres) {
        const Ref<Transform> made = PuzzleSceneObjectFactory::СreateRotatedPiece(
            *piece, *data, adaptation.AdaptPositionVector(centre), diameter, 0);
        // The copy is made before `RotaterBehaviour` is added, or it would be given one too and
        // turn as a piece of its own.
        CreateBackgroundCopy(diameter, made->sceneObject, *piece, *data, backgroundTexture);
        const Ref<RotaterBehaviour> rotater = made->sceneObject->AddComponent<RotaterBehaviour>();
        rotater->MainCamera = mainCamera;
        rotater->Piece = piece;
        rotater->Data = data;
        rotater->BehaviourSettings = behaviour;
        // The piece starts to turn at the moment when its outline has reached its final colour in
        // `ShowAllObjects`.
        rotater->WaitTimeBeforeStartMoving = appearTime + delay;
        rotater->AngleMoveTo = DrawStartAngle(piece->RaysCount);
        pieces.push_back(rotater);
    }
    ShowAllObjects(pieces, appearTime, delay, piece->OutlineColor);
    HandEvents::Init(data->TexturedObject, "rotatable");
}

void RotatedPieces::ShowAllObjects(const std::vector<Ref<TurnablePiece>>& list, float appearTime, float delay,
                                   Color outlineColor) {
    const int count = static_cast<int>(list.size());
    const std::vector<int> order = RandomTools::GetQueueArray(count);
    // The three extra parts leave room for the fades. With 5 pieces and 4 seconds, a is 0.5: a
    // piece of order 4 turns white from 2 to 3 seconds, and the final colour comes in from 3 to 4.
    const float a = appearTime / static_cast<float>(count + 3);
    for (int i = 0; i < count; ++i) {
        const Ref<TurnablePiece>& piece = list[static_cast<std::size_t>(i)];
        if (!piece) continue;
        AsyncColorHelper::OutlineColorMoveToWhiteThenCustom(
            piece->sceneObject, appearTime + delay, a * static_cast<float>(order[static_cast<std::size_t>(i)]) + delay,
            2 * a, outlineColor, *piece);
    }
}

Ref<SceneObject> RotatedPieces::CreateBackgroundCopy(float size, const Ref<SceneObject>& exampleSceneObject,
                                                     const RotatedPieceDescriptor& piece,
                                                     const TexturedObjectData& data,
                                                     const std::shared_ptr<Texture>& backgroundTexture) {
    const Ref<SceneObject> copy = Instantiate(exampleSceneObject);
    copy->name = "BackgroundCopy";
    const Ref<Transform> original = exampleSceneObject->transform;
    copy->transform->SetPosition(original->Position());
    // Slightly smaller than the piece, so that its border stays hidden behind it: a width of 400
    // becomes 398, one unit less on each side.
    copy->transform->SetLocalScale(original->WorldScale() * 0.995f);
    if (const std::shared_ptr<Material> material = OwnMaterialOf(copy)) {
        material->SetShader(ShaderVariables::RotaterShaderName);
        if (backgroundTexture) material->SetMainTexture(backgroundTexture);
        // The shader gets the outline as a share of the diameter: 8 units on a piece of 400 are
        // 0.02.
        material->SetFloat(ShaderVariables::OutlineSize, piece.OutlineSize / size);
    }
    if (backgroundTexture && data.RenderTexture) {
        // Keeps each texture point on the same pixel when the two textures differ in size: 0.25 of
        // a width of 1920 is pixel 480, and on a background 960 wide the factor 2 makes it 0.5,
        // again pixel 480.
        ScaleUvs(copy, {data.RenderTexture->Size().x / backgroundTexture->Size().x,
                        data.RenderTexture->Size().y / backgroundTexture->Size().y});
    }
    // Half a unit behind the piece, along the view.
    copy->transform->SetPosition(original->Position() + Vector3(0, 0, 0.5f));
    const Ref<BackgroundBehaviour> background = copy->AddComponent<BackgroundBehaviour>();
    background->TexturedSceneobject = exampleSceneObject;
    background->Concentrik = false;
    return copy;
}

}  // namespace Zelk::ToolKit::Puzzles
