/*
 * Runs the scene side of the hint hand: its animation and stroke, its size on the screen, the
 * picture of a character that it carries, and the points it goes to. `HelperInitService` builds
 * the hand, attaches the component that keeps its size, and bakes a member into a flat picture
 * that starts out invisible. The member and target classes find a body below their own object and
 * tell its centre. Most of them keep the body and a measured offset after the first request, so
 * later requests follow the body's position without measuring again.
 */
#include "app/world/hint_hand/hand_helper_behaviours.h"

#include <algorithm>
#include <cmath>

#include "app/core/sound/sounds.h"
#include "app/world/animators/animator_controller.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/tools/bake_and_clone_character.h"
#include "app/world/tools/bounds_tool.h"
#include "engine/animation/bones.h"
#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/math/scalar.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane {

// The hand

void HandHelperBehaviour::InitComponents() {
    _thisAnimation = GetComponent<ClipPlayer>();
    _pSystems = GetComponentsInChildren<ParticleSystem>();
}

void HandHelperBehaviour::ShowHand() {
    if (_thisAnimation && _thisAnimation->clip) {
        Sounds::PlayAnimationWithEffect(sceneObject, _thisAnimation->clip->name, 1);
    }
    // This gesture returns before the particles are played; from here on `LateUpdate` moves the
    // hand.
    if (gesture == HandGesture::HoldAndMove) {
        // The finger stays down: no rings of a tap, but a stroke once it has pressed.
        _stroking = true;
        _strokeTime = 0;
        _strokeOffset = 0;
        // With the offset at 0, the first `LateUpdate` finds the right place whether or not the
        // hand has been moved since.
        _strokeWritten = transform->Position();
        return;
    }
    for (const Ref<ParticleSystem>& particles : _pSystems) {
        if (particles) particles->Play();
    }
}

void HandHelperBehaviour::LateUpdate() {
    if (!_stroking) return;
    // Where the hint's systems have put the hand this frame, or, if they left it, where it stood before the stroke.
    Vector3 place = transform->Position();
    // The last offset has to come off first, or the offsets would pile up from frame to frame. If
    // the hand stood at x 100 and was written at 130, finding 130 again means 100; finding 105
    // means that it was moved, and 105 is the new place.
    if (place == _strokeWritten) place.x -= _strokeOffset;
    _strokeTime += Time::Delta();
    const float pressed = _thisAnimation && _thisAnimation->clip ? _thisAnimation->clip->Length() : 0;
    // The stroke waits until the show clip has run: with a clip of 0.5 s, 0.8 s after showing is
    // 0.3 s into the stroke. It starts at sine 0, so the hand does not jump.
    const float stroke = std::max(0.f, _strokeTime - pressed);
    _strokeOffset = kStrokeReach * std::sin(stroke * 2 * Math::kPi / kStrokeSeconds);
    _strokeWritten = place + Vector3(_strokeOffset, 0, 0);
    transform->SetPosition(_strokeWritten);
}

void HandHelperBehaviour::HideHand(bool quickAnim) {
    if (_stroking) {
        // It lifts where it is in its stroke.
        _stroking = false;
    }
    if (!_thisAnimation || !_thisAnimation->clip) return;
    // The quick variant is looked up by name, so a clip "Show" needs a "ShowQuick" beside it. The
    // -1 stands against the 1 in `ShowHand` and plays it backwards.
    const std::string name = _thisAnimation->clip->name + (quickAnim ? "Quick" : "");
    Sounds::PlayAnimationWithEffect(sceneObject, name, -1);
}

void HandHelperSyncScale::Describe(Type<HandHelperSyncScale>& type) {
    type.Field("baseCameraSize", &HandHelperSyncScale::baseCameraSize)
        .Field("baseHandScale", &HandHelperSyncScale::baseHandScale);
}

void HandHelperSyncScale::OnCreated() {
    // Taken once, on creation: `SyncSize` does nothing if there was no main camera then, and does
    // not follow a later change of camera.
    _mainCamera = Camera::Main();
    _thisTransform = transform;
}

namespace {

/// How much larger than its full size the show clip makes the hand on its way in.
constexpr float kSwoopGrowth = 1.2f;

}  // namespace

void HandHelperSyncScale::MeasureReach() {
    _measured = true;
    // The children present at the first `SyncSize` count as the hand's own, and those attached
    // later as carried. The first call must therefore come before a picture is hung under the
    // hand.
    for (Transform* part : _thisTransform->ChildList()) _ownParts.push_back(part);
    // The picture as the show clip leaves it: in its own place, at its full size, turned as the template turns it.
    for (const Ref<SpriteRenderer>& picture : GetComponentsInChildren<SpriteRenderer>(true)) {
        if (!picture->sprite) continue;
        const Bounds own = picture->sprite->GetBounds();
        const Quaternion turn = picture->transform->LocalRotation();
        for (const float x : {own.Min().x, own.Max().x}) {
            for (const float y : {own.Min().y, own.Max().y}) {
                const Vector3 corner = turn * Vector3(x, y, 0);
                // The reach is how far the picture extends right of and below the tip. A corner at
                // (80, -120) gives 80 and 120, which the growth below makes 96 and 144.
                _reach.x = std::max(_reach.x, corner.x);
                _reach.y = std::max(_reach.y, -corner.y);
            }
        }
    }
    // With room for the swoop in, which grows it a little past its full size before it settles.
    _reach = _reach * kSwoopGrowth;
}

void HandHelperSyncScale::SyncSize() {
    if (!_mainCamera || !_thisTransform) return;
    if (!_measured) MeasureReach();
    // Scaling with the camera keeps the hand's size on the screen: with a base size of 768 and a
    // hand scale of 1, a camera of 384 gives 0.5.
    const float k = _mainCamera->orthographicSize / baseCameraSize * baseHandScale;
    // Turned over where it would hang out of the view; a parked hand, far outside it, is left as it is.
    const Vector3 tip = _thisTransform->Position();
    const Bounds view = _mainCamera->ViewBounds();
    const bool inView = tip.x > view.Min().x && tip.x < view.Max().x && tip.y > view.Min().y && tip.y < view.Max().y;
    // A negative scale mirrors the hand about its tip, so it still points at the same place. With
    // k 1, reach 96 and the view's edge at 500, a tip at 450 would extend to 546, so x becomes -1.
    const float x = inView && tip.x + k * _reach.x > view.Max().x ? -k : k;
    const float y = inView && tip.y - k * _reach.y < view.Min().y ? -k : k;
    _thisTransform->SetLocalScale(Vector3(x, y, _thisTransform->LocalScale().z));
    // What it carries, a letter's picture among them, is turned back so that it is never seen mirrored or upside down.
    for (Transform* carried : _thisTransform->ChildList()) {
        if (std::ranges::find(_ownParts, carried) != _ownParts.end()) continue;
        const Vector3 scale = carried->LocalScale();
        // The carried object takes the sign of the hand's scale, and the two signs cancel out:
        // -0.5 times -1 is 0.5. The size is kept, so repeating this on further calls changes
        // nothing.
        carried->SetLocalScale(Vector3(std::copysign(scale.x, x), std::copysign(scale.y, y), scale.z));
    }
}

// The services

Ref<IHandHelperBehaviour> HelperInitService::InstantiateHandHelper() {
    const Ref<SceneObject> hand = Instantiate(Resources::LoadTemplate(_pathToHand));
    const Ref<HandHelperBehaviour> behaviour = hand->AddComponent<HandHelperBehaviour>();
    // Set after the component is added, which is in time because `ShowHand` is what reads it.
    behaviour->gesture = variant_.gesture;
    return behaviour;
}

void HelperInitService::AddSyncWthCamBehaviour(Ref<IHandHelperBehaviour> helperBehaviour) {
    const auto sync = helperBehaviour->GetTransform()->sceneObject->AddComponent<HandHelperSyncScale>();
    // Read once, here: a banner that appears or goes later does not change the base size.
    sync->baseCameraSize = GetTargetCameraSize();
    sync->baseHandScale = variant_.handScale;
}

float HelperInitService::GetTargetCameraSize() const {
    return variant_.bannerCameraSize ? BannerCameraSize(variant_.cameraSize) : variant_.cameraSize;
}

// A hand that only points has no picture, so the caller gets an empty object and a fresh material,
// and can treat both as it would a real copy.
std::pair<Ref<SceneObject>, std::shared_ptr<Material>> PointingHelperInitService::ReturnPreparedCopyOfMember(
    Ref<IHandHelperMember>) {
    const Ref<SceneObject> copy = SceneObject::Create();
    copy->transform->SetPosition({500, 0, 0});
    return {copy, Material::Create("Sprites/Default")};
}

namespace {

void QuietRig(const Ref<SceneObject>& copy) {
    Ref<Transform> spinner = copy->transform->FindDeep("VERTUSHKA1_CONTROL");
    if (!spinner) spinner = copy->transform->FindDeep("VERTUSHKA2_CONTROL");
    // Removed at once, because the caller bakes the copy right afterwards. If both spinners exist,
    // just the first is removed.
    if (spinner) DestroyImmediate(spinner->sceneObject);
    for (const char* arm : {"ARM_RIGHT_IK", "ARM_LEFT_IK"}) {
        const Ref<Transform> object = copy->transform->FindDeep(arm);
        if (!object) throw InvalidOperationError(std::string("The character has no ") + arm);
        // A missing arm is an error, but an arm without a solver is accepted. At weight 0 the
        // solver no longer bends the arm.
        if (const auto solver = object->GetComponent<CcdSolver2D>()) solver->weight = 0;
    }
}

}  // namespace

std::pair<Ref<SceneObject>, std::shared_ptr<Material>> HelperInitService::ReturnPreparedCopyOfMember(
    Ref<IHandHelperMember> origin) {
    const Ref<Transform> visual = origin->GetTransform();
    const Ref<SceneObject> copy = Instantiate(visual->sceneObject);

    if (variant_.resetAnimator && copy->transform->ChildCount() > 0) {
        if (const auto animator = copy->transform->GetChild(0)->GetComponent<Animator>()) {
            const Ref<AnimatorController> controller = AnimatorController::Instance();
            controller->Stop(animator);
            controller->Play(animator, "MOVING", -3, false);
            controller->Play(animator, "IDLE_0", false);
        }
    }
    // The copy is baked in a neutral pose, because the baked object gets the member's rotation and
    // scale further down; otherwise they would count twice.
    copy->transform->SetEulerAngles(Vector3());
    copy->transform->SetLocalScale(Vector3::One());
    copy->transform->SetPosition(Vector3());

    Vector3 shift;
    if (!variant_.body.empty()) {
        const Ref<Transform> body = visual->Find(variant_.body);
        if (!body) throw InvalidOperationError("The member has no " + variant_.body);
        if (variant_.uprightBody) body->SetEulerAngles(Vector3());
        const Bounds box = BoundsTool::instance().GetBoundsAll(body);
        const Vector3 p = visual->Position();
        const float s = visual->WorldScale().x;
        // The way from the body's centre to the member's origin, divided by the scale to get from
        // world units to those of the mesh: origin x 100, centre x 80 and scale 2 give 10. The x
        // scale serves all three axes, so the scale has to be uniform and not 0.
        shift = Vector3((p.x - box.center.x) / s, (p.y - box.center.y) / s - 56, (p.z - box.center.z) / s);
    }
    // Has to come before the bake, which fixes the character's shape in a mesh.
    if (variant_.quietRig) QuietRig(copy);

    const Ref<SceneObject> baked = BakeAndCloneCharacter::Instance().BakeCharacter(copy);
    if (variant_.shiftVertices) {
        const std::shared_ptr<Mesh>& mesh = baked->GetComponent<MeshRenderer>()->mesh;
        // The vertices move and not the transform, so the picture's own origin shifts relative to
        // the body, and turning and scaling work about the new origin. The bounds still describe
        // the old vertices and must be recalculated.
        std::vector<Vector3> vertices = mesh->Vertices();
        for (Vector3& v : vertices) v += shift;
        mesh->SetVertices(std::move(vertices));
        mesh->RecalculateBounds();
    }
    Destroy(copy);

    baked->transform->SetRotation(visual->Rotation());
    // World scale is written as local scale, which holds as long as the baked object has no scaled
    // parent.
    baked->transform->SetLocalScale(visual->WorldScale());
    const Ref<MeshRenderer> renderer = baked->GetComponent<MeshRenderer>();
    // A material of its own lets the picture fade without touching the one it was baked with. The
    // texture has to be read before `SetMaterial` replaces that one.
    auto material = Material::Create("UI/Default");
    material->SetMainTexture(renderer->SharedMaterial()->MainTexture());
    Color color = material->GetColor();
    color.a = 0;
    material->SetColor(color);
    renderer->SetMaterial(material);
    if (const auto collider = baked->GetComponent<BoxCollider>()) DestroyImmediate(collider);
    return {baked, material};
}

// The members

Vector3 HandHelperMemberBase::GetShiftToCenter() { throw NotSupportedError("A member has no shift to its centre"); }

void HandHelperMemberWithBody::CreateCashInfoBody() {
    _bodyCash = FindBody();
    if (!_bodyCash) throw InvalidOperationError("The member has no body");
    const Vector3 b = _bodyCash->Position();
    const Vector3 m = BoundsTool::instance().GetBoundsAll(_bodyCash).center;
    // Keeps the offset from the body's pivot to the middle of its bounds: pivot x 100 and middle
    // 90 give 10, so a body moved to 150 has its centre at 140. The offset is in world units and
    // does not follow a later turn or change of scale.
    _bodyShift = Vector2(b.x - m.x, b.y - m.y);
}

Vector3 HandHelperMemberWithBody::GetCenterPosition() {
    if (!_bodyCash) CreateCashInfoBody();
    const Vector3 b = _bodyCash->Position();
    return {b.x - _bodyShift.x, b.y - _bodyShift.y, b.z};
}

namespace {

constexpr const char* kLetterBody = "LETTER_PERS/MESHES_FINAL/BODY";

Ref<Transform> FirstChild(const Ref<Transform>& transform) {
    return transform->ChildCount() > 0 ? transform->GetChild(0) : Ref<Transform>();
}

// Passes a null on, so a member without a child ends in the error about a missing body.
Ref<Transform> Below(const Ref<Transform>& transform, std::string_view path) {
    return transform ? transform->Find(path) : Ref<Transform>();
}

}  // namespace

Ref<Transform> HandHelperMemberPhonics::GetTransform() { return FirstChild(transform); }
Ref<Transform> HandHelperMemberPhonics::FindBody() { return Below(FirstChild(transform), kLetterBody); }

Ref<Transform> HandHelperMemberPhonicsElev::GetTransform() { return FirstChild(transform); }
// Searches from the member's own object, while the picture is still copied from its first child.
Ref<Transform> HandHelperMemberPhonicsElev::FindBody() { return Below(transform, kLetterBody); }

Ref<Transform> HandHelperMemberPhonicsSpace::GetTransform() { return FirstChild(transform); }

Vector3 HandHelperMemberPhonicsSpace::GetCenterPosition() {
    if (!_innerPivot) {
        const Ref<Transform> body = Below(FirstChild(transform), kLetterBody);
        const Ref<Transform> holder = FirstChild(FirstChild(transform));
        if (!body || !holder) throw InvalidOperationError("The member has no body");
        // A pivot object under the holder marks the centre, so the point also follows the holder's
        // turns and scaling, which a stored offset would not. The bounds are measured for the
        // first request alone.
        _innerPivot = SceneObject::Create("pivot")->transform;
        _innerPivot->SetParent(holder, true);
        _innerPivot->SetPosition(BoundsTool::instance().GetBoundsAll(body).center);
    }
    return _innerPivot->Position();
}

Ref<Transform> HandHelperMemberHideAndSeek::GetTransform() { return FirstChild(FirstChild(transform)); }

// The targets

void HandHelperTargetBase::GetBodyObject() {
    _bodyCash = Body();
    if (!_bodyCash) throw InvalidOperationError("The target has no body");
    const Vector3 t = transform->Position();
    const Vector3 m = BoundsTool::instance().GetBoundsAll(_bodyCash).center;
    _bodyShift = Vector2(t.x - m.x, t.y - m.y);
}

Vector3 HandHelperTargetBase::GetCenterPosition() {
    if (!_bodyCash) GetBodyObject();
    const Vector3 b = _bodyCash->Position();
    return {b.x + _bodyShift.x, b.y + _bodyShift.y, b.z};
}

Vector3 HandHelperTargetBase::GetEulerAngles() {
    if (!_bodyCash) GetBodyObject();
    return _bodyCash->EulerAngles();
}

Ref<Transform> HandHelperTargetPhonics::Body() { return FirstChild(transform); }

Ref<Transform> HandHelperTarget::Body() {
    if (_bodyCash) return _bodyCash;
    const Ref<Transform> child = FirstChild(transform);
    // A target without children is its own body, so the result is not null. Keeping it means that
    // the measuring and the log line below happen once.
    _bodyCash = child ? child : transform;
    const Bounds bounds = BoundsTool::instance().GetBoundsAllByMatrix(_bodyCash);
    const Vector3 b = _bodyCash->Position();
    _bodyShift = Vector2(b.x - bounds.center.x, b.y - bounds.center.y);
    const Ref<Transform> parent = _bodyCash->Parent();
    Log::Info(fmt::format("Letter HHTarget Object Name {} lossyScale {} bounds {} shift {}",
                          parent ? parent->sceneObject->name : std::string(), ToString(_bodyCash->WorldScale()),
                          ToString(bounds), ToString(_bodyShift)));
    return _bodyCash;
}

// The centre is the body's pivot here, not the middle of its bounds; `GetShiftToCenter` gives the
// difference, and pivot minus shift is the middle.
Vector3 HandHelperTarget::GetCenterPosition() { return Body()->Position(); }

Vector3 HandHelperTarget::GetShiftToCenter() {
    const Ref<Transform> body = Body();
    return body->Position() - BoundsTool::instance().GetBoundsAll(body).center;
}

Vector3 HandHelperTarget::GetEulerAngles() { return Body()->EulerAngles(); }

}  // namespace Zelk::Quorvane
