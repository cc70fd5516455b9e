/*
 * Lets letters hold hands by driving the IK solvers of their arms. BindLetters adds a stretcher to
 * the solver of the hand in use, raises the solver's weight and links it to a shared target; the
 * linker then moves the solver in Update while the stretcher adapts the bones in LateUpdate.
 * Unbind releases a letter again. The letter's settings hold the solvers that CurrentIk has found
 * and the rest pose that is put back when stretching ends. Authoring tools for hand meshes and a
 * sample follow at the end.
 */
#include "app/core/letters/live_letter_ik_manager.h"

#include <fmt/format.h>

#include "app/core/extensions/scene_extensions.h"
#include "app/core/letters/live_letter_ik.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_label.h"

namespace Zelk::Quorvane {
namespace {

constexpr int kInReachIterations = 50;
constexpr int kBeyondIterations = 100;
constexpr float kRingBlend = 7;  // per second, inside the ring between in reach and beyond
constexpr float kBlend = 15;     // per second, elsewhere
constexpr float kNearDamping = 0.8f;
constexpr float kFarDamping = 0.4f;
constexpr float kNearReach = 1.85f;  // times the radius, within which the hand is steadied
constexpr float kDampingBlend = 4;   // per second
constexpr float kAlignBlend = 20;    // per second
constexpr float kShoulderShare = 0.925f;
constexpr float kPalmLength = 33;
constexpr float kShoulderTurn = 20;  // degrees
constexpr float kPointBlend = 20;    // per second

// The clamp on t keeps a long frame from overshooting: 15 per second times a frame of 0.1 seconds
// is 1.5, which counts as 1 and lands on the target.
float Lerp(float from, float to, float t) { return from + (to - from) * Math::Clamp01(t); }

Ref<Transform> Deep(const Ref<SceneObject>& root, std::string_view name) {
    return root ? TransformDeepChildExtension::FindDeepChild(root->transform, name) : Ref<Transform>();
}

std::string_view SideName(LiveLetterHand hand) { return hand == LiveLetterHand::Right ? "RIGHT" : "LEFT"; }

}  // namespace

void LiveLetterIKSettings::Bone::Describe(Type<Bone>& type) {
    type.Field("length", &Bone::length).Field("position", &Bone::position);
}

LiveLetterIKSettings::Bone LiveLetterIKSettings::Bone::Of(const Bone2D& bone) {
    return {bone.localLength, bone.transform->LocalPosition()};
}

void LiveLetterIKSettings::Describe(Type<LiveLetterIKSettings>& type) {
    type.Field("leftHandIK", &LiveLetterIKSettings::leftHandIK)
        .Field("rightHandIK", &LiveLetterIKSettings::rightHandIK);
}

// The stretcher.

void LiveLetterIKStretcher::Describe(Type<LiveLetterIKStretcher>& type) {
    type.Field("needToGrab", &LiveLetterIKStretcher::needToGrab)
        .Field("needToShorten", &LiveLetterIKStretcher::needToShorten)
        .Field("needToStretch", &LiveLetterIKStretcher::needToStretch)
        .Field("needToAlign", &LiveLetterIKStretcher::needToAlign)
        .Field("radius", &LiveLetterIKStretcher::radius)
        .Field("tolerance", &LiveLetterIKStretcher::tolerance);
}

// Must run once per component, since it multiplies the radius in place: 230 at a letter scale of
// 0.5 becomes 115, and a second call would scale it again. The settings are stored before that
// step because LetterScale reads them.
void LiveLetterIKStretcher::Initialize(Ref<CcdSolver2D> effector, Ref<LiveLetterIKSettings> settings,
                                       LiveLetterHand hand, bool grab, bool stretch, bool shorten, bool align) {
    needToGrab = grab;
    needToStretch = stretch;
    needToShorten = shorten;
    needToAlign = align;
    ikEffector = std::move(effector);
    ikSettings = std::move(settings);
    hand_ = hand;
    radius *= LetterScale();
    handBones = Joints(*ikEffector);
    if (handBones.size() < 2) throw InvalidOperationError("An arm needs two bones or more: " + sceneObject->Path());
    shortenThreshold = 0;
    for (const Ref<Bone2D>& bone : handBones) shortenThreshold += bone->Length();
    defaultPalmBoneLength = handBones.front()->localLength;
    palmBone = handBones[0];
    prePalmBone = handBones[1];
    shoulderBone = handBones.back();
    // A pose already saved is kept: a later stretcher may start from an arm that isn't at rest,
    // and its bones must not replace the rest pose.
    if (!ikSettings->SerializedBones[static_cast<int>(hand_)]) SaveBones();
}

float LiveLetterIKStretcher::LetterScale() const { return ikSettings->transform->WorldScale().x; }

float LiveLetterIKStretcher::Distance() const {
    const Vector3 shoulder = shoulderBone->transform->Position();
    const Vector3 target = ikEffector->transform->Position();
    return Vector2::Distance({shoulder.x, shoulder.y}, {target.x, target.y});
}

// Turns the world distance into the letter's own units: 300 at a scale of 0.5 gives 600. The scale
// must not be zero.
float LiveLetterIKStretcher::DesiredLength() const { return Distance() / LetterScale(); }

bool LiveLetterIKStretcher::IsIntersectSphere(float sphereRadius) const { return sphereRadius >= Distance(); }

// True in the ring around the reach circle. With a radius of 230 and a tolerance of 35 that means
// farther than 195 and up to 265, the outer edge included.
bool LiveLetterIKStretcher::InTransactionZone() const {
    return !IsIntersectSphere(radius - tolerance) && IsIntersectSphere(radius + tolerance);
}

float LiveLetterIKStretcher::SmoothStretch() const { return InTransactionZone() ? kRingBlend : kBlend; }

float LiveLetterIKStretcher::SmoothIterations() const {
    return IsIntersectSphere(radius) ? kInReachIterations : kBeyondIterations;
}

// Spreads the way to the target evenly over the bones. With grabbing on, four bones and a shoulder
// of 40, a desired length of 300 beyond the radius gives (300 + 40) / 4 = 85, while 200 within it
// gives (200 - 40) / 4 = 40.
float LiveLetterIKStretcher::Length(float desiredLength) const {
    const float shoulder = shoulderBone->Length();
    const float reach = needToGrab && !IsIntersectSphere(radius) ? desiredLength + shoulder : desiredLength - shoulder;
    return reach / static_cast<float>(handBones.size());
}

float LiveLetterIKStretcher::FinalLength(float desiredLength) const {
    return desiredLength > shortenThreshold ? defaultPalmBoneLength : Length(desiredLength);
}

// The frame time alone is the blend factor, so at 60 frames a second the palm closes a sixtieth of
// the gap per frame. ShortenBones has to write the result back for the next step to build on it.
float LiveLetterIKStretcher::ShortenLength() const {
    return Lerp(palmBone->localLength, FinalLength(DesiredLength()), Time::Delta());
}

// Walks from the end bone up to the last parent, so the palm comes first and the shoulder last.
// Initialize, StretchBones and the saved poses depend on this order.
std::vector<Ref<Bone2D>> LiveLetterIKStretcher::Joints(const CcdSolver2D& solver) {
    std::vector<Ref<Bone2D>> joints;
    for (Ref<Bone2D> bone = solver.endBone; bone; bone = bone->ParentBone()) joints.push_back(bone);
    return joints;
}

void LiveLetterIKStretcher::SaveBones() {
    std::vector<std::string> saved;
    for (const Ref<Bone2D>& bone : handBones)
        saved.push_back(RecordJson::ToJson(LiveLetterIKSettings::Bone::Of(*bone)));
    ikSettings->SerializedBones[static_cast<int>(hand_)] = std::move(saved);
}

// Matches saved texts and bones by index, and a text that can't be read skips its bone. The saved
// pose stays in the settings for the next hold.
void LiveLetterIKStretcher::RestoreBones() {
    const auto& saved = ikSettings->SerializedBones[static_cast<int>(hand_)];
    if (!saved) return;
    for (std::size_t index = 0; index < saved->size() && index < handBones.size(); ++index) {
        if (const auto record = RecordJson::FromJson<LiveLetterIKSettings::Bone>((*saved)[index])) {
            RestoreBone(*handBones[index], *record);
        }
    }
}

void LiveLetterIKStretcher::RestoreBone(Bone2D& bone, const LiveLetterIKSettings::Bone& record) {
    bone.localLength = record.length;
    bone.transform->SetLocalPosition(record.position);
}

// Aligning takes the place of the usual stretch. With stretching off, shortening still moves the
// bones while the target is nearer than the natural reach. The palm is turned after ShortenBones
// if shortening is on, and otherwise right after the iterations. BindLetters asks for everything
// but aligning, which gives stretch, iterations, shorten, palm.
void LiveLetterIKStretcher::LateUpdate() {
    if (!ikEffector || handBones.empty()) return;
    const float desired = DesiredLength();
    if (needToStretch && !needToAlign) StretchBones(desired);
    if (needToGrab) {
        ChangeIterations();
        if (!needToShorten) RotatePalm();
    }
    if (needToAlign) AlignHand();
    if (!needToShorten) return;
    if (!needToStretch && desired < shortenThreshold) StretchBones(desired);
    ShortenBones(ShortenLength());
    RotatePalm();
}

void LiveLetterIKStretcher::StretchBones(float desiredLength) {
    const Vector3 offset(Length(desiredLength), 0, 0);
    const float t = Time::Delta() * SmoothStretch();
    // Stops before the last entry, so the shoulder keeps its place as the root of the arm.
    for (std::size_t index = 0; index + 1 < handBones.size(); ++index) {
        const Ref<Transform> bone = handBones[index]->transform;
        bone->SetLocalPosition(Vector3::Lerp(bone->LocalPosition(), offset, t));
    }
}

void LiveLetterIKStretcher::ShortenBones(float length) {
    palmBone->localLength = length;
    for (const Ref<Transform>& child : palmBone->transform->Children()) child->SetLocalPosition({length, 0, 0});
}

// The cast drops the fraction. Beyond the ring, at 60 frames a second, the blend is 15 / 60 =
// 0.25, so a step from 50 toward 100 gives 62.5 and is stored as 62.
void LiveLetterIKStretcher::ChangeIterations() {
    const float blended =
        Lerp(static_cast<float>(ikEffector->iterations), SmoothIterations(), Time::Delta() * SmoothStretch());
    ikEffector->iterations = static_cast<int>(blended);
}

void LiveLetterIKStretcher::RotatePalm() { palmBone->transform->SetRotation(prePalmBone->transform->Rotation()); }

void LiveLetterIKStretcher::AlignHand() {
    if (handBones.size() < 3) return;
    const float dt = Time::Delta();
    // Within 1.85 times the radius, 425.5 for a radius of 230, the damping moves toward 0.8, and
    // farther out toward 0.4.
    ikEffector->damping = Lerp(ikEffector->damping, IsIntersectSphere(radius * kNearReach) ? kNearDamping : kFarDamping,
                               dt * kDampingBlend);
    float lengths = 0;
    for (std::size_t index = 0; index + 1 < handBones.size(); ++index) lengths += handBones[index]->localLength;
    // Half of what the bones leave uncovered. With a desired length of 300, a shoulder of 40 and
    // the other lengths adding up to 200, x is (300 + 37 - 200) / 2 = 68.5.
    const float x = (DesiredLength() + shoulderBone->localLength * kShoulderShare - lengths) * 0.5f;
    const float t = dt * kAlignBlend;
    for (const Ref<Bone2D>& bone : {handBones[2], prePalmBone}) {
        bone->transform->SetLocalPosition(Vector3::Lerp(bone->transform->LocalPosition(), {x, 0, 0}, t));
    }
    palmBone->transform->SetLocalPosition(Vector3::Lerp(palmBone->transform->LocalPosition(), {kPalmLength, 0, 0}, t));
    shoulderBone->transform->Rotate({0, 0, ikEffector->transform->EulerAngles().z + kShoulderTurn});
}

// The linker and the point between two letters.

void LiveLetterIKLinker::Describe(Type<LiveLetterIKLinker>& type) {
    type.Field("targetSceneObject", &LiveLetterIKLinker::targetSceneObject)
        .Field("offset", &LiveLetterIKLinker::offset);
}

void LiveLetterIKLinker::Initialize(Ref<SceneObject> target, Vector3 targetOffset) {
    targetSceneObject = std::move(target);
    offset = targetOffset;
}

// The offset is subtracted, whereas IKBindPoint adds its own: a target at (100, 50) with an offset
// of (0, 10) puts the solver at (100, 40).
void LiveLetterIKLinker::Update() {
    if (targetSceneObject) transform->SetPosition(targetSceneObject->transform->Position() - offset);
}

void IKBindPoint::Describe(Type<IKBindPoint>& type) {
    type.Field("leftHand", &IKBindPoint::leftHand)
        .Field("rightHand", &IKBindPoint::rightHand)
        .Field("offset", &IKBindPoint::offset);
}

// Jumps straight to the meeting point, because Update merely eases toward it. If either hand is
// missing, the point stays where it was made.
void IKBindPoint::Initialize(Ref<SceneObject> leftLetter, Ref<SceneObject> rightLetter, Vector3 pointOffset) {
    leftHand = Deep(leftLetter, "ARM_LEFT_H");
    rightHand = Deep(rightLetter, "ARM_RIGHT_H");
    offset = pointOffset;
    if (leftHand && rightHand) transform->SetPosition(IkPositionWith(offset));
}

// Both hands must be set, which the callers here check first. Hands at x -100 and 300 meet at 100,
// before the offset.
Vector3 IKBindPoint::IkPositionWith(Vector3 pointOffset) const {
    return (leftHand->Position() + rightHand->Position()) * 0.5f + pointOffset;
}

void IKBindPoint::Update() {
    if (!leftHand || !rightHand) return;
    transform->SetPosition(Vector3::Lerp(transform->Position(), IkPositionWith(offset), Time::Delta() * kPointBlend));
}

// The manager.

namespace LiveLetterIKManager {

// Asking for the settings adds them to a letter that has none, so even a lookup through CurrentIk
// changes the letter.
Ref<LiveLetterIKSettings> LiveLetterIkSettings(Ref<SceneObject> letter) {
    return letter->GetOrAddComponent<LiveLetterIKSettings>();
}

// Stores the solver in the settings once it is found. The search goes through the letter's
// children, and LinkHandToSceneObject takes the solver out of them, so without the stored
// reference a linked hand could not be found again for release.
Ref<CcdSolver2D> CurrentIk(Ref<SceneObject> letter, LiveLetterHand hand) {
    if (hand != LiveLetterHand::Left && hand != LiveLetterHand::Right) return {};
    const Ref<LiveLetterIKSettings> settings = LiveLetterIkSettings(letter);
    Ref<CcdSolver2D>& solver = hand == LiveLetterHand::Left ? settings->LeftHandIk : settings->RightHandIk;
    if (!solver) {
        if (const Ref<Transform> holder = Deep(letter, fmt::format("ARM_{}_IK", SideName(hand)))) {
            solver = holder->GetComponent<CcdSolver2D>();
        }
    }
    return solver;
}

// Adds a new stretcher at each call without looking for one already there, while DisableStretching
// takes away a single one, so the calls must come in pairs.
void EnableStretching(Ref<SceneObject> letter, LiveLetterHand hand, bool grab, bool stretch, bool shorten, bool align) {
    const Ref<CcdSolver2D> solver = CurrentIk(letter, hand);
    if (!solver) return;
    solver->sceneObject->AddComponent<LiveLetterIKStretcher>()->Initialize(solver, LiveLetterIkSettings(letter), hand,
                                                                           grab, stretch, shorten, align);
}

void DisableStretching(Ref<SceneObject> letter, LiveLetterHand hand) {
    const Ref<CcdSolver2D> solver = CurrentIk(letter, hand);
    const Ref<LiveLetterIKStretcher> stretcher = solver ? solver->GetComponent<LiveLetterIKStretcher>() : nullptr;
    if (!stretcher) return;
    stretcher->RestoreBones();
    DestroyImmediate(stretcher);
}

void SetIKWeight(Ref<SceneObject> letter, LiveLetterHand hand, float weight) {
    if (const Ref<CcdSolver2D> solver = CurrentIk(letter, hand)) solver->weight = weight;
}

void MoveHandToPos(Ref<SceneObject> letter, LiveLetterHand hand, Vector3 position) {
    if (const Ref<CcdSolver2D> solver = CurrentIk(letter, hand)) solver->transform->SetPosition(position);
}

// Linking a hand again just changes its target. The solver's object leaves the letter's hierarchy
// so that the letter's movement doesn't drag it off the target.
void LinkHandToSceneObject(Ref<SceneObject> letter, LiveLetterHand hand, Ref<SceneObject> target, Vector3 offset) {
    const Ref<CcdSolver2D> solver = CurrentIk(letter, hand);
    if (!solver) return;
    const Ref<LiveLetterIKLinker> linker = solver->sceneObject->GetOrAddComponent<LiveLetterIKLinker>();
    linker->targetSceneObject = std::move(target);
    linker->offset = offset;
    solver->transform->SetParent({}, true);
}

// Puts the solver below the hand bone of its arm, as its parent from before the link isn't
// recorded. A hand without a linker is left untouched.
void UnlinkHand(Ref<SceneObject> letter, LiveLetterHand hand) {
    const Ref<CcdSolver2D> solver = CurrentIk(letter, hand);
    const Ref<LiveLetterIKLinker> linker = solver ? solver->GetComponent<LiveLetterIKLinker>() : nullptr;
    if (!linker) return;
    solver->transform->SetParent(Deep(letter, hand == LiveLetterHand::Right ? "ARM_RIGHT_H" : "ARM_LEFT_H"), true);
    DestroyImmediate(linker);
}

// Holds the right letter by its right hand and the left letter by its left. Unbind a pair before
// binding it again, or its stretchers pile up.
void BindLetters(Ref<SceneObject> leftLetter, Ref<SceneObject> rightLetter, Ref<SceneObject> target) {
    EnableStretching(rightLetter, LiveLetterHand::Right, true, true, true, false);
    EnableStretching(leftLetter, LiveLetterHand::Left, true, true, true, false);
    SetIKWeight(rightLetter, LiveLetterHand::Right, 1);
    SetIKWeight(leftLetter, LiveLetterHand::Left, 1);
    LinkHandToSceneObject(rightLetter, LiveLetterHand::Right, target, {});
    LinkHandToSceneObject(leftLetter, LiveLetterHand::Left, target, {});
}

// The offset belongs to the point, so the links get none. The solvers follow the point and the
// point follows the middle of the hands, which keeps the meeting place between the letters.
void BindLetters(Ref<SceneObject> leftLetter, Ref<SceneObject> rightLetter, Vector3 offset) {
    const Ref<SceneObject> point = SceneObject::Create("IK Point");
    point->AddComponent<IKBindPoint>()->Initialize(leftLetter, rightLetter, offset);
    BindLetters(leftLetter, rightLetter, point);
}

// Covers both hands, though BindLetters holds one per letter; a free hand has no stretcher or
// linker, and those calls return early.
void Unbind(Ref<SceneObject> letter) {
    DisableStretching(letter, LiveLetterHand::Left);
    DisableStretching(letter, LiveLetterHand::Right);
    SetIKWeight(letter, LiveLetterHand::Left, 0);
    SetIKWeight(letter, LiveLetterHand::Right, 0);
    UnlinkHand(letter, LiveLetterHand::Left);
    UnlinkHand(letter, LiveLetterHand::Right);
}

void UnbindLetters(Ref<SceneObject> leftLetter, Ref<SceneObject> rightLetter) {
    Unbind(leftLetter);
    Unbind(rightLetter);
}

}  // namespace LiveLetterIKManager

// Authoring tools and the sample.

void IK_HandPositions::Describe(Type<IK_HandPositions>& type) {
    type.Method("ResetPositions", &IK_HandPositions::ResetPositions);
}

void IK_HandPositions::ResetPositions() {
    for (const std::string_view side : {"RIGHT", "LEFT"}) {
        const Ref<Transform> old =
            TransformDeepChildExtension::FindDeepChild(transform, fmt::format("ARM_{}_CONTROL_old", side));
        const Ref<Transform> control =
            TransformDeepChildExtension::FindDeepChild(transform, fmt::format("ARM_{}_CONTROL", side));
        if (!old || !control || old->ChildCount() == 0) continue;
        const Ref<Transform> first = old->GetChild(0);
        std::vector<Ref<Transform>> parts;
        for (const Ref<Transform>& part : first->GetComponentsInChildren<Transform>(true)) parts.push_back(part);
        parts.push_back(first);
        struct Pose {
            std::string name;
            Vector3 position;
            Quaternion rotation;
            Vector3 scale;
        };
        // The poses are read before the first is written, so moving one part can't change what is
        // read from another. Position and rotation are in world space, the scale is local.
        std::vector<Pose> poses;
        for (const Ref<Transform>& part : parts) {
            Log::Info(part->sceneObject->name);
            poses.push_back({part->sceneObject->name, part->Position(), part->Rotation(), part->LocalScale()});
        }
        for (const Pose& pose : poses) {
            if (const Ref<Transform> same = TransformDeepChildExtension::FindDeepChild(control, pose.name)) {
                same->SetPosition(pose.position);
                same->SetRotation(pose.rotation);
                same->SetLocalScale(pose.scale);
            }
        }
        // Comes after the poses, which may have moved the finger. Local z is then set to 0 so that
        // the solver's object lies in the plane of its parent.
        const Ref<Transform> reach =
            TransformDeepChildExtension::FindDeepChild(control, fmt::format("ARM_{}_IK", side));
        const Ref<Transform> finger =
            TransformDeepChildExtension::FindDeepChild(transform, fmt::format("ARM_PALM_{}_FINGER2", side));
        if (reach && finger) {
            reach->SetPosition(finger->Position());
            const Vector3 local = reach->LocalPosition();
            reach->SetLocalPosition({local.x, local.y, 0});
        }
    }
}

void IK_SetIKHandsToLetters::Describe(Type<IK_SetIKHandsToLetters>& type) {
    type.Field("rightHandMesh", &IK_SetIKHandsToLetters::rightHandMesh)
        .Field("leftHandMesh", &IK_SetIKHandsToLetters::leftHandMesh)
        .Field("oldLettersHolder", &IK_SetIKHandsToLetters::oldLettersHolder)
        .Method("makeHands", &IK_SetIKHandsToLetters::makeHands);
}

void IK_SetIKHandsToLetters::makeHands() {
    if (!oldLettersHolder) return;
    for (const Ref<Transform>& letter : oldLettersHolder->transform->Children()) {
        SwapClone(letter->sceneObject, rightHandMesh);
        SwapClone(letter->sceneObject, leftHandMesh);
    }
}

namespace {

/// Puts `replacement` where `original` stands: same parent, place among its siblings and local pose.
void PutInPlaceOf(const Ref<Transform>& replacement, const Ref<Transform>& original) {
    // The parent has to be set first: the sibling index and the local pose are relative to it.
    replacement->SetParent(original->Parent(), false);
    replacement->SetSiblingIndex(original->SiblingIndex());
    replacement->SetLocalPosition(original->LocalPosition());
    replacement->SetLocalRotation(original->LocalRotation());
    replacement->SetLocalScale(original->LocalScale());
}

}  // namespace

// Finds the part that bears the mesh's name, for upper arms below MESHES_FINAL and otherwise in
// the whole letter, and puts a clone in its place. The clone's arm control then moves to where the
// letter's control stands. Without such a part, nothing is made.
void IK_SetIKHandsToLetters::SwapClone(Ref<SceneObject> letter, Ref<SceneObject> newObject) {
    if (!letter || !newObject) return;
    const bool upperArm = newObject->name.find("U_ARM_") != std::string::npos;
    const Ref<Transform> searchRoot = upperArm ? Deep(letter, "MESHES_FINAL") : letter->transform;
    const Ref<Transform> old =
        searchRoot ? TransformDeepChildExtension::FindDeepChild(searchRoot, newObject->name) : nullptr;
    if (!old) return;
    // The old pieces stay: only an editor may delete what an artist made.
    const Ref<SceneObject> clone = Instantiate(newObject);
    clone->name = newObject->name;
    PutInPlaceOf(clone->transform, old);
    const std::string controlName =
        newObject->name.find("LEFT") != std::string::npos ? "ARM_LEFT_CONTROL" : "ARM_RIGHT_CONTROL";
    const Ref<Transform> control = TransformDeepChildExtension::FindDeepChild(clone->transform, controlName);
    const Ref<Transform> letterControl = Deep(letter, controlName);
    // The clone is already inside the letter here, so the search for the letter's control can come
    // upon the clone's own; then there is nothing to move.
    if (!control || !letterControl || control == letterControl) return;
    control->SetParent({}, true);
    PutInPlaceOf(control, letterControl);
}

void LiveLetterIKExample::Describe(Type<LiveLetterIKExample>& type) {
    type.Field("leftLetter", &LiveLetterIKExample::leftLetter)
        .Field("rightLetter", &LiveLetterIKExample::rightLetter)
        .Field("binded", &LiveLetterIKExample::binded)
        .Method("Bind", &LiveLetterIKExample::Bind)
        .Method("Unbind", &LiveLetterIKExample::Unbind);
}

void LiveLetterIKExample::Start() {
    constexpr float kMarkerSize = 20;
    constexpr float kLabelSize = 35;
    const Ref<SceneObject> marker = SceneObject::Create("Target");
    marker->AddComponent<MeshRenderer>()->mesh = Mesh::Sphere();
    marker->transform->SetPosition({-350, 0, 0});
    marker->transform->SetLocalScale({kMarkerSize, kMarkerSize, 1});
    const Ref<SceneObject> label = SceneObject::Create("Text", marker->transform);
    label->transform->SetLocalPosition({0, 0, -1});
    const Ref<TextLabel> text = label->AddComponent<TextLabel>();
    text->text = "TARGET";
    text->fontSize = kLabelSize;
    text->alignment = TextAlignment::Center;
    Bind();
}

// K is checked after Space, so pressing both in one frame lets go and binds again. The flag keeps
// a second K from adding more stretchers to a held pair.
void LiveLetterIKExample::Update() {
    if (binded && Input::GetKeyDown(Key::Space)) Unbind();
    if (!binded && Input::GetKeyDown(Key::K)) Bind();
}

// The offset hangs the meeting point 70 units below the middle of the two hands.
void LiveLetterIKExample::Bind() {
    // The letters face the camera, so the one on its right holds out its left hand.
    LiveLetterIKManager::BindLetters(rightLetter, leftLetter, Vector3(0, -70, 0));
    binded = true;
}

void LiveLetterIKExample::Unbind() {
    LiveLetterIKManager::UnbindLetters(rightLetter, leftLetter);
    binded = false;
}

}  // namespace Zelk::Quorvane
