/*
 * Cuts a picture into strips that slide along one direction and join their neighbours when their
 * shifts agree. StrokePieces::Create places the joints, gives strips a random shift and links them
 * into a chain whose end strips are frozen. A released strip snaps to a whole step in
 * CheckPosition, slides there in MoveToNearest, and then CheckConnections compares its shift with
 * those of its neighbours. A join builds a new strip over the combined span, puts it into the
 * chain, and lets the old strips slide into place and vanish. The neighbour links and the shift
 * from StartPosition are the state that these steps share.
 */
#include "toolkit/puzzles/strokes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/base/math/random.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "toolkit/puzzles/factory.h"
#include "toolkit/puzzles/meshes.h"
#include "toolkit/puzzles/rendering.h"

namespace Zelk::ToolKit::Puzzles {
namespace {

constexpr int kJointStars = 30;

// A strip keeps its left edge, middle and right edge as children 0, 1 and 2. The result is empty
// when the child is not there, so callers test it.
Ref<SceneObject> PartOf(const Ref<Transform>& strip, int index) {
    return strip && strip->ChildCount() > index ? strip->GetChild(index)->sceneObject : Ref<SceneObject>();
}

// UvCoords packs two joints: x and y hold the left one, z and w the right one.
Vector2 LeftPoint(const StrokeBehaviour& strip) { return {strip.UvCoords.x, strip.UvCoords.y}; }
Vector2 RightPoint(const StrokeBehaviour& strip) { return {strip.UvCoords.z, strip.UvCoords.w}; }

// The search goes down the whole tree, because a strip that has joined hangs under its successor
// for a while before it is destroyed.
void CollectStrips(const Ref<Transform>& root, std::vector<Ref<StrokeBehaviour>>& strips) {
    for (const Ref<Transform>& child : root->Children()) {
        if (const Ref<StrokeBehaviour> strip = child->GetComponent<StrokeBehaviour>()) strips.push_back(strip);
        CollectStrips(child, strips);
    }
}

}  // namespace

void StrokeBehaviour::Describe(Type<StrokeBehaviour>& type) {
    type.Field("StartPosition", &StrokeBehaviour::StartPosition)
        .Field("MoveToPosition", &StrokeBehaviour::MoveToPosition)
        .Field("UvCoords", &StrokeBehaviour::UvCoords)
        .Field("DistanceForSlowerMovementNearBorders", &StrokeBehaviour::DistanceForSlowerMovementNearBorders)
        .Field("WaitTimeBeforeMove", &StrokeBehaviour::WaitTimeBeforeMove)
        .Field("MaxDistanceBetweenNeighbours", &StrokeBehaviour::MaxDistanceBetweenNeighbours)
        .Field("StartMoveTime", &StrokeBehaviour::StartMoveTime)
        .Field("MoveSpeedWhenPlaying", &StrokeBehaviour::MoveSpeedWhenPlaying)
        .Field("DeltaZPositionOnTap", &StrokeBehaviour::DeltaZPositionOnTap)
        .Field("Freeze", &StrokeBehaviour::Freeze)
        .Field("NeedToMove", &StrokeBehaviour::NeedToMove);
}

// The shift is the distance from StartPosition, negative when the strip lies against Direction: an
// offset of (0, -30) with direction (0, 1) gives -30. The length also counts a difference in z, so
// a strip has to be back at its resting depth when its shift is compared.
float StrokeBehaviour::GetCurrentShift(const StrokeBehaviour& sb) {
    const Vector3 offset = sb.transform->LocalPosition() - sb.StartPosition;
    const float length = offset.Magnitude();
    const Vector2 planar{offset.x, offset.y};
    const Vector2 direction = sb.Stroke ? sb.Stroke->Direction : Vector2(0, 1);
    return Vector2::Dot(planar, direction) < 0 ? -length : length;
}

float StrokeBehaviour::GetCurrentShift() const { return GetCurrentShift(*this); }

// The inverse of GetCurrentShift for a Direction of length 1. It sets the target alone; a routine
// has to be run to move the strip there.
void StrokeBehaviour::GetPosByShift(float shift) {
    MoveToPosition = StartPosition + Vector3(Stroke->Direction.x * shift, Stroke->Direction.y * shift, 0);
}

void StrokeBehaviour::EnablePolygonCollider() {
    if (!polygonCollider2D) polygonCollider2D = GetComponent<PolygonCollider2D>();
    if (polygonCollider2D) polygonCollider2D->SetEnabled(true);
}

void StrokeBehaviour::DisablePolygonCollider() {
    if (!polygonCollider2D) polygonCollider2D = GetComponent<PolygonCollider2D>();
    if (polygonCollider2D) polygonCollider2D->SetEnabled(false);
}

void StrokeBehaviour::SetDarkness(float value) {
    for (const Ref<Transform>& child : transform->Children()) {
        const Ref<MeshRenderer> renderer = child->GetComponent<MeshRenderer>();
        if (!renderer) continue;
        const std::shared_ptr<Material> material = renderer->OwnMaterial();
        const ShaderProperty* darkness = material->GetShader().FindProperty(ShaderVariables::Darkness);
        // A shader that darkens by a colour takes white blended toward black.
        if (darkness && darkness->kind == PropertyKind::Float) {
            material->SetFloat(ShaderVariables::Darkness, value);
        } else {
            // A value of 0.3 gives a 70 percent grey and 0 gives plain white. A shader without the
            // property also ends up here.
            material->SetColor(ShaderVariables::Darkness, Color::Lerp(Color::White(), Color::Black(), value));
        }
    }
}

Vector3 StrokeBehaviour::TouchPosition() const {
    // The first finger takes precedence over the mouse. The depth is set to 0 because drags
    // compare x and y alone.
    const Vector3 screen = Input::TouchCount() > 0
                               ? Vector3(Input::GetTouch(0).position.x, Input::GetTouch(0).position.y, 0)
                               : Input::MousePosition();
    const Vector3 world = MainCamera ? MainCamera->ScreenToWorldPoint(screen) : screen;
    return {world.x, world.y, 0};
}

void StrokeBehaviour::Start() {
    // A frozen strip stays where it was built, whatever its MoveToPosition says.
    if (!Freeze && NeedToMove) Run(MoveToStartPosition(), "MoveToStartPosition");
}

Task StrokeBehaviour::MoveToStartPosition() {
    // The strip takes no press during the wait and the slide, since a drag would fight this
    // routine over the position.
    DisablePolygonCollider();
    co_await Seconds(WaitTimeBeforeMove);
    const float start = Time::SinceSceneLoad();
    for (;;) {
        const float elapsed = Time::SinceSceneLoad() - start;
        // Leaving here also covers a StartMoveTime of 0, before the division below.
        if (elapsed >= StartMoveTime) break;
        const float t = ::Engine::Math::Clamp01(elapsed / StartMoveTime);
        transform->SetLocalPosition(StartPosition + (MoveToPosition - StartPosition) * t);
        co_await EndOfFrame();
    }
    // The last frame of the loop stops short of the target, so the exact position is set here.
    transform->SetLocalPosition(MoveToPosition);
    EnablePolygonCollider();
}

void StrokeBehaviour::OnPointerDown() { MouseDown(); }
void StrokeBehaviour::OnPointerUp() { MouseUp(); }

void StrokeBehaviour::MouseDown() {
    // A frozen strip answers a press by darkening until the release. isDrag stays false, so Update
    // does not move it.
    if (Freeze) {
        SetDarkness(0.3f);
        return;
    }
    lastMousePosition = TouchPosition();
    // The pressed strip comes forward to lie in front of its neighbours; MouseUp takes back the
    // same amount.
    transform->SetLocalPosition(transform->LocalPosition() + Vector3(0, 0, -DeltaZPositionOnTap));
    isDrag = true;
    PlayEffect(PuzzleEffect::MovePuzzle);
    HandEvents::Sleep();
}

void StrokeBehaviour::Update() {
    if (!isDrag || !Stroke) return;
    mousePosition = TouchPosition();
    const Vector2 d{mousePosition.x - lastMousePosition.x, mousePosition.y - lastMousePosition.y};
    // Only the part of the finger's move that runs along Direction counts: a move of (5, 3) with
    // direction (0, 1) gives a step of 3.
    float step = d.SqrMagnitude() > 0 ? Vector2::Dot(Stroke->Direction.Normalized(), d) : 0.f;
    const float s = GetCurrentShift();
    const float maxShift = Stroke->MaxShift;
    const float slow = maxShift * DistanceForSlowerMovementNearBorders;
    const float limit = maxShift - slow;
    // Near either end an outward step shrinks, while a step back toward the middle keeps its full
    // length. With MaxShift 100 and a border share of 0.2 the slow zone starts at 80, and at 90 a
    // step is multiplied by 1 - 10 / 20, which is 0.5. The line after it cuts the step to what is
    // left before MaxShift.
    if ((step > 0 && s > limit) || (step < 0 && s < -limit)) {
        step *= 1 - (std::abs(s) - limit) / slow;
        if (std::abs(s + step) > maxShift) step = (step > 0 ? 1.f : -1.f) * std::max(maxShift - std::abs(s), 0.f);
    }
    transform->SetLocalPosition(transform->LocalPosition() +
                                Vector3(Stroke->Direction.x * step, Stroke->Direction.y * step, 0));
    lastMousePosition = mousePosition;
    HandEvents::Awake();
}

void StrokeBehaviour::MouseUp() {
    if (isDrag) {
        // The depth is restored before CheckPosition, because GetCurrentShift would count the lift
        // as part of the shift.
        transform->SetLocalPosition(transform->LocalPosition() + Vector3(0, 0, DeltaZPositionOnTap));
        isDrag = false;
        CheckPosition();
    }
    if (Freeze) SetDarkness(0);
}

void StrokeBehaviour::CheckPosition() {
    const float s = GetCurrentShift();
    const float length = Stroke->MaskLength;
    const float sign = s > 0 ? 1.f : -1.f;
    // Rounds to the nearest whole step: with MaskLength 50 and MaxShift 120, a shift of -80 gives
    // 2 steps and a target of -100. A strip dragged past MaxShift falls back to the last whole
    // step within it. MaskLength must be above 0.
    const float steps = std::abs(s) > Stroke->MaxShift
                            ? static_cast<float>(static_cast<int>(Stroke->MaxShift / length))
                            : static_cast<float>(static_cast<int>(std::abs(s) / length + 0.5f));
    GetPosByShift(sign * length * steps);
    Run(MoveToNearest(), "MoveToNearest");
}

Task StrokeBehaviour::MoveToNearest() {
    // A strip on its way to its step takes no press, so that a join sees it at rest.
    DisablePolygonCollider();
    for (;;) {
        const Vector3 position = transform->LocalPosition();
        const float reach = MoveSpeedWhenPlaying * Time::Delta();
        // The loop ends once the rest of the way fits into one frame, so the strip cannot
        // overshoot and swing about its target.
        if ((MoveToPosition - position).Magnitude() <= reach) break;
        transform->SetLocalPosition(position + (MoveToPosition - position).Normalized() * reach);
        co_await EndOfFrame();
    }
    transform->SetLocalPosition(MoveToPosition);
    // Touches come back before the join test, which turns them off again if the strip is about to
    // be replaced.
    EnablePolygonCollider();
    CheckConnections();
}

// A side joins when its neighbour's shift differs by less than MaxDistanceBetweenNeighbours, and a
// missing neighbour does not join. The new strip is frozen if a neighbour it joins is frozen. On a
// side that does not join, the present neighbour is carried over to the new strip.
void StrokeBehaviour::CheckConnections() {
    const float s = GetCurrentShift();
    const bool leftJoined =
        LeftNeighbour && std::abs(GetCurrentShift(*LeftNeighbour) - s) < MaxDistanceBetweenNeighbours;
    const bool rightJoined =
        RightNeighbour && std::abs(GetCurrentShift(*RightNeighbour) - s) < MaxDistanceBetweenNeighbours;
    if (!leftJoined && !rightJoined) return;
    const bool frozen = (leftJoined && LeftNeighbour->Freeze) || (rightJoined && RightNeighbour->Freeze);
    Ref<StrokeBehaviour> newLeft = LeftNeighbour, newRight = RightNeighbour;
    const bool reverse = Random::Range(0.f, 1.f) > 0.5f;
    // The new strip is built with this strip's depth less half a unit: a z of -2 gives 1.5.
    const float depth = std::abs(transform->LocalPosition().z) - 0.5f;
    const Ref<Transform> textured = Data->TexturedObject;

    // This branch completes the picture. It follows the links to both ends of the chain, so the
    // new strip spans everything from the leftmost joint to the rightmost one.
    if (leftJoined && rightJoined && textured->ChildCount() == 4) {
        const StrokeBehaviour* leftmost = this;
        while (leftmost->LeftNeighbour) leftmost = leftmost->LeftNeighbour.Get();
        const StrokeBehaviour* rightmost = this;
        while (rightmost->RightNeighbour) rightmost = rightmost->RightNeighbour.Get();
        const Vector4 span{leftmost->UvCoords.x, leftmost->UvCoords.y, rightmost->UvCoords.z, rightmost->UvCoords.w};
        Log::Info(fmt::format("The whole picture: {} {} {} {}", span.x, span.y, span.z, span.w));
        std::vector<Ref<StrokeBehaviour>> strips;
        // The old strips are gathered before the new one is built under the same picture.
        CollectStrips(textured, strips);
        const Ref<SceneObject> whole =
            PuzzleSceneObjectFactory::CreateStroke(sceneObject->name, Stroke, Data, span, depth, 0, true);
        const Ref<StrokeBehaviour> wholeStrip = whole->GetComponent<StrokeBehaviour>();
        for (const Ref<StrokeBehaviour>& strip : strips) {
            if (!strip || strip == wholeStrip) continue;
            strip->DisablePolygonCollider();
            // Stars are made at a strip's right joint alone, so a joint between two strips gets
            // one burst and not two. A strip that has lost its right edge lends its own transform
            // instead.
            if (strip->RightNeighbour) {
                PuzzleSceneObjectFactory::CreateStarsStroke(
                    PartOf(strip->transform, 2) ? PartOf(strip->transform, 2)->transform : strip->transform, MainCamera,
                    *Data, RightPoint(*strip), *Stroke, textureCurve, reverse, kJointStars);
            }
            strip->MoveToAndDestroy(0, wholeStrip, false, true);
        }
        // The finished picture is frozen and has no neighbours, which ends the chain.
        InitStrokeController(true, nullptr, nullptr, wholeStrip);
        return;
    }

    // A group with a frozen strip goes to shift 0, where frozen strips rest. A strip that joins on
    // both sides keeps its own shift and the neighbours come to it; with one side joined it takes
    // over that neighbour's shift.
    const float target = frozen                      ? 0.f
                         : leftJoined && rightJoined ? s
                         : leftJoined                ? GetCurrentShift(*LeftNeighbour)
                                                     : GetCurrentShift(*RightNeighbour);
    DisablePolygonCollider();
    // The span reaches to the far joint of a joined neighbour, and the link skips over that
    // neighbour to the one behind it. If the left strip runs from 0 to 0.25 and this one from 0.25
    // to 0.5, the new strip runs from 0 to 0.5.
    Vector4 span = UvCoords;
    if (leftJoined) {
        span.x = LeftNeighbour->UvCoords.x;
        span.y = LeftNeighbour->UvCoords.y;
        newLeft = LeftNeighbour->LeftNeighbour;
    }
    if (rightJoined) {
        span.z = RightNeighbour->UvCoords.z;
        span.w = RightNeighbour->UvCoords.w;
        newRight = RightNeighbour->RightNeighbour;
    }
    // The new strip is built at the target at once, so it is already there while the old ones
    // slide in.
    const Ref<SceneObject> joinedObject =
        PuzzleSceneObjectFactory::CreateStroke(sceneObject->name, Stroke, Data, span, depth, target, true);
    const Ref<StrokeBehaviour> joined = joinedObject->GetComponent<StrokeBehaviour>();
    if (leftJoined) {
        LeftNeighbour->DisablePolygonCollider();
        // The two flags name the edges that go at once. The left neighbour's outer edge is
        // dropped, while its edge at the joint turns white and fades; the right neighbour gets the
        // flags the other way round.
        LeftNeighbour->MoveToAndDestroy(target, joined, true, false);
        if (const Ref<SceneObject> part = PartOf(transform, 0)) {
            PuzzleSceneObjectFactory::CreateStarsStroke(part->transform, MainCamera, *Data, LeftPoint(*this), *Stroke,
                                                        textureCurve, reverse, kJointStars);
        }
    }
    if (rightJoined) {
        RightNeighbour->DisablePolygonCollider();
        RightNeighbour->MoveToAndDestroy(target, joined, false, true);
        if (const Ref<SceneObject> part = PartOf(transform, 2)) {
            PuzzleSceneObjectFactory::CreateStarsStroke(part->transform, MainCamera, *Data, RightPoint(*this), *Stroke,
                                                        textureCurve, reverse, kJointStars);
        }
    }
    // This strip goes last, because the stars above are placed by its edge parts, which this call
    // removes. Its edge fades on a joined side and is dropped on the other.
    MoveToAndDestroy(target, joined, !leftJoined, !rightJoined);
    InitStrokeController(frozen, newLeft, newRight, joined);
}

void StrokeBehaviour::MoveToAndDestroy(float targetShift, Ref<StrokeBehaviour> newParent, bool destroyLeft,
                                       bool destroyRight) {
    // The target must be set before the routine starts, since the routine reads it on its first
    // pass.
    GetPosByShift(targetShift);
    Run(MoveToAndDestroy(std::move(newParent), destroyLeft, destroyRight), "MoveToAndDestroy");
}

Task StrokeBehaviour::MoveToAndDestroy(Ref<StrokeBehaviour> newParent, bool destroyLeft, bool destroyRight) {
    for (;;) {
        const Vector3 position = transform->LocalPosition();
        const float reach = MoveSpeedWhenPlaying * Time::Delta();
        if ((MoveToPosition - position).Magnitude() <= reach) break;
        transform->SetLocalPosition(position + (MoveToPosition - position).Normalized() * reach);
        co_await EndOfFrame();
    }
    transform->SetLocalPosition(MoveToPosition);
    // The three parts are looked up together before one of them is destroyed, as removing a child
    // may change the indices of the rest.
    const Ref<SceneObject> left = PartOf(transform, 0), middle = PartOf(transform, 1), right = PartOf(transform, 2);
    DestroyOrDisappear(left, destroyLeft);
    DestroyOrDisappear(right, destroyRight);
    if (middle) Destroy(middle);
    // The old strip hangs under the new one, so its fading edges follow if the child drags the new
    // strip meanwhile.
    if (newParent) transform->SetParent(newParent->transform, true);
    // The strip stays for one more second, because the fades started in DestroyOrDisappear run on
    // this behaviour.
    Destroy(sceneObject, 1);
}

void StrokeBehaviour::DestroyOrDisappear(const Ref<SceneObject>& part, bool destroy) {
    if (!part) return;
    if (destroy) {
        Destroy(part);
        return;
    }
    const std::shared_ptr<Material> material = OwnMaterialOf(part);
    if (!material) return;
    // The outline shader goes in before the routine starts to change the outline colour. The
    // material is the part's own, so other strips keep their look.
    material->SetShader(ShaderVariables::StrokeOutlineShaderName);
    Run(AsyncColorHelper::OutlineColorMoveTo(material, Color::White(), 0, 0.5f), "Whiten");
    Run(AsyncColorHelper::HideThanDestroySceneObject(part, 0.5f, 0.5f), "Hide");
}

// Puts the new strip into the chain. The links are set in both directions, or the neighbours would
// go on pointing to a strip about to be destroyed; an empty neighbour makes the new strip an end
// of the chain. The camera, the curve and the join distance are copied from this strip because
// CreateStroke is not given them.
void StrokeBehaviour::InitStrokeController(bool newFreeze, Ref<StrokeBehaviour> newLeftN,
                                           Ref<StrokeBehaviour> newRightN, const Ref<StrokeBehaviour>& newStroke) {
    if (!newStroke) return;
    newStroke->Freeze = newFreeze;
    newStroke->RightNeighbour = newRightN;
    newStroke->LeftNeighbour = newLeftN;
    if (newRightN) newRightN->LeftNeighbour = newStroke;
    if (newLeftN) newLeftN->RightNeighbour = newStroke;
    newStroke->MainCamera = MainCamera;
    newStroke->textureCurve = textureCurve;
    newStroke->MaxDistanceBetweenNeighbours = MaxDistanceBetweenNeighbours;
}

// The builder.

int StrokePieces::DrawShift(int maxIntShift, int prevShift, int i) {
    // Even strips get a positive shift and odd ones a negative one, so strips next to each other
    // start apart: with maxIntShift 3 strip 1 draws -1, -2 or -3. A limit below 1 counts as 1. The
    // cap of 100 tries ends the loop when the range holds nothing but prevShift.
    const int sign = i % 2 == 0 ? 1 : -1;
    int shift = Random::Range(1, std::max(maxIntShift, 1) + 1) * sign;
    for (int tries = 0; shift == prevShift && tries < 100; ++tries) {
        shift = Random::Range(1, std::max(maxIntShift, 1) + 1) * sign;
    }
    return shift;
}

int StrokePieces::GetNewShift(int maxIntShift, int prevShift, int shift, int i) {
    // A shift that already differs is kept, and a new one is drawn only for a repeat.
    return shift != prevShift ? shift : DrawShift(maxIntShift, prevShift, i);
}

void StrokePieces::Create(std::shared_ptr<StrokeDescriptor> stroke, std::shared_ptr<TexturedObjectData> data,
                          float appearTime, float delay, float moveTime, int strokeCount, float deltaZPosition,
                          bool noMaskedStroke, const Ref<Camera>& mainCamera, const Curve& alphaCurve) {
    // The orthographic size is half the height of the view, so h and w are half sizes and the
    // joints are laid over the full view.
    const float h = mainCamera->orthographicSize, w = h * mainCamera->Aspect();
    const std::vector<Vector2> points =
        MeshMath::GoodPosesForStrokes({2 * w, 2 * h}, stroke->Angle, strokeCount, stroke->MaskLength);
    Vector2 pixels = data->TextureSize;
    if (const Ref<Renderer> renderer = data->TexturedObject->GetComponent<Renderer>()) {
        if (const std::shared_ptr<Material> material = renderer->SharedMaterial()) {
            if (const std::shared_ptr<Texture> texture = material->MainTexture()) pixels = texture->Size();
        }
    }
    std::vector<Vector2> uv;
    // Joints are measured from the picture's centre and become texture points: 100 pixels to the
    // right on a texture 400 wide gives 0.75. The size of the loaded texture is used where there
    // is one.
    for (const Vector2& p : points) uv.push_back({0.5f + p.x / pixels.x, 0.5f + p.y / pixels.y});
    // The number of whole steps that fit into MaxShift: 250 with a MaskLength of 100 gives 2. A
    // strip then starts at g times MaskLength.
    const int m = static_cast<int>(stroke->MaxShift / stroke->MaskLength);
    std::vector<Ref<StrokeBehaviour>> strips;
    int previous = 0;
    for (int i = 0; i < strokeCount; ++i) {
        const int g = DrawShift(m, previous, i);
        previous = g;
        // Strip i lies between joints i and i + 1, so the list must hold one point more than there
        // are strips.
        const Vector2 a = uv[static_cast<std::size_t>(i)], b = uv[static_cast<std::size_t>(i + 1)];
        const Ref<SceneObject> strip =
            PuzzleSceneObjectFactory::CreateStroke(std::to_string(i), stroke, data, {a.x, a.y, b.x, b.y},
                                                   deltaZPosition, stroke->MaskLength * static_cast<float>(g), false);
        strips.push_back(strip->GetComponent<StrokeBehaviour>());
    }
    const float maxDistance = noMaskedStroke ? static_cast<float>(stroke->TileCount) / 30.f : 5.f;
    // The strips wait for appearTime + delay, so they start to slide once their outlines have had
    // time to appear.
    SetupBehaviours(strips, appearTime + delay, moveTime, maxDistance, mainCamera, alphaCurve);
    ShowAllObjects(strips, appearTime, delay, stroke->OutlineColor);
    HandEvents::Init(data->TexturedObject, "stroke");
}

void StrokePieces::SetupBehaviours(const std::vector<Ref<StrokeBehaviour>>& list, float delay, float moveTime,
                                   float maxDistance, const Ref<Camera>& mainCamera, const Curve& alphaCurve) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Ref<StrokeBehaviour>& strip = list[i];
        strip->MainCamera = mainCamera;
        strip->WaitTimeBeforeMove = delay;
        strip->textureCurve = alphaCurve;
        strip->StartMoveTime = moveTime;
        strip->MaxDistanceBetweenNeighbours = maxDistance;
        // The two end strips hold the picture in place. Start reads this flag, so it must be set
        // before Start runs; with one or two strips there is nothing left to drag.
        strip->Freeze = i == 0 || i + 1 == list.size();
        if (i > 0) {
            list[i - 1]->RightNeighbour = strip;
            strip->LeftNeighbour = list[i - 1];
        }
    }
}

// Lets the edges appear one after another. The divisor count + 3 leaves room for the last one:
// with 7 strips and an appearTime of 2 the slot is 0.2 s, so an edge with order 6 starts 1.2 s
// after the delay and lasts 0.4 s.
void StrokePieces::ShowAllObjects(const std::vector<Ref<StrokeBehaviour>>& list, float appearTime, float delay,
                                  Color outlineColor) {
    delayPlaySound = appearTime + delay;
    const int count = static_cast<int>(list.size());
    const std::vector<int> order = RandomTools::GetQueueArray(count);
    const float a = appearTime / static_cast<float>(count + 3);
    for (int i = 0; i < count; ++i) {
        const Ref<StrokeBehaviour>& strip = list[static_cast<std::size_t>(i)];
        // The left edge of a strip uses the same order entry as the right edge of the strip before
        // it, so both sides of a joint appear together. The first strip has no joint on its left
        // and starts at 0.
        const float leftDelay = i == 0 ? 0.f : a * static_cast<float>(order[static_cast<std::size_t>(i - 1)]) + delay;
        const float rightDelay = a * static_cast<float>(order[static_cast<std::size_t>(i)]) + delay;
        if (const Ref<SceneObject> left = PartOf(strip->transform, 0)) {
            AsyncColorHelper::OutlineColorMoveToWhiteThenCustom(left, appearTime + delay, leftDelay, 2 * a,
                                                                outlineColor, *strip);
        }
        if (const Ref<SceneObject> right = PartOf(strip->transform, 2)) {
            AsyncColorHelper::OutlineColorMoveToWhiteThenCustom(right, appearTime + delay, rightDelay, 2 * a,
                                                                outlineColor, *strip);
        }
    }
}

Task StrokePieces::PlaySoundCreatePuzzlesWithDelay() {
    // The wait is the value that ShowAllObjects stored, so run this after that call.
    co_await Seconds(delayPlaySound);
    PlayEffect(PuzzleEffect::StartPuzzle);
}

}  // namespace Zelk::ToolKit::Puzzles
