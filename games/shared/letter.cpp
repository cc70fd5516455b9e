/*
 * Drives a letter character's transform, body clips and voice, and turns presses on it into marks
 * on its game entity. `CreateEntity` comes first: it links the entity, without which presses do
 * nothing, and puts the body under a centring container. The methods that play clips then reach
 * the body as the first child of the first child, so that order of children must hold. Presses and
 * releases do not scale the transform themselves but write a target scale and a start mark to the
 * entity. The list of voices is static, so all letters share one limit.
 */
#include "games/shared/letter.h"

#include <algorithm>

#include "app/world/contexts/contexts.h"
#include "app/world/tools/bounds_tool.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/animation/animator.h"
#include "engine/animation/bones.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "games/shared/components.h"
#include "games/shared/scene_info.h"
#include "games/shared/sinusoidal_idle.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/older.h"
#include "toolkit/scenario/older/scenario_utils.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

constexpr const char* kBodyRoot = "LETTER_PERS";
// Looked up from the letter itself before the container exists and from the container afterwards,
// since the body root moves down one level.
constexpr const char* kBodyPath = "LETTER_PERS/MESHES_FINAL/BODY";
constexpr const char* kContainer = "Body container";
constexpr const char* kRightArm = "ARM_RIGHT_IK";
constexpr const char* kLeftArm = "ARM_LEFT_IK";
constexpr float kVoiceFade = 0.1f;
// The count at which the oldest voice gives way, so two remain: with A and B sounding, C makes
// three, A fades and leaves the list.
constexpr std::size_t kVoicesAtOnce = 3;
/// Marks the body's offset as measured once it is centred.
constexpr Vector2 kCentred{0.001f, 0.001f};

// A near-zero offset stands for "not measured yet". `kCentred` has a squared length of 0.000002,
// well above the limit of 1e-10, so it counts as measured although it hardly shifts anything.
bool IsEmpty(Vector2 cache) { return cache.SqrMagnitude() < 1e-10f; }

void SetSolverWeight(Ref<SceneObject> root, std::string_view arm, float weight) {
    const Ref<SceneObject> target = SceneObjectExtensions::FindChild(root, arm);
    if (!target) return;
    if (const auto solver = target->GetComponent<CcdSolver2D>()) solver->weight = weight;
}

}  // namespace

// Searches from the start again after each cut, so repeated marks all go, even one that a cut has
// just joined together: "A(Clone)(Clone)" gives "A".
std::string StringExt::ReplaceCloneInValue(std::string value) {
    for (std::size_t at = value.find(clonePart); at != std::string::npos; at = value.find(clonePart))
        value.erase(at, clonePart.size());
    return value;
}

void LetterBehaviour::Describe(Type<LetterBehaviour>& type) {
    type.Field("scaleKof", &LetterBehaviour::scaleKof).Field("scaleStep", &LetterBehaviour::scaleStep);
}

// Records the scale that a release returns to. A letter without the body root simply has no
// animator, which `SetWeightOfLayerToAnimator` allows for.
void LetterBehaviour::OnCreated() {
    _currentScale = transform->LocalScale();
    if (const Ref<SceneObject> body = SceneObjectExtensions::FindChild(sceneObject, kBodyRoot))
        _animator = body->GetComponent<Animator>();
}

GameEntity* LetterBehaviour::Entity() const { return _letter ? _letter.Get() : nullptr; }

void LetterBehaviour::ReplacePosition(Vector3 pos) { transform->SetPosition(pos); }
void LetterBehaviour::ReplaceLocalPosition(Vector3 pos) { transform->SetLocalPosition(pos); }
Vector3 LetterBehaviour::ReturnLocalPosition() const { return transform->LocalPosition(); }
Vector3 LetterBehaviour::ReturnPosition() const { return transform->Position(); }
// Does not touch `_currentScale`, so a release after a press still asks for the scale recorded in
// `OnCreated` or `CreateEntity`.
void LetterBehaviour::ReplaceScale(Vector3 scale) { transform->SetLocalScale(scale); }

void LetterBehaviour::ReplacePositionToEntity(GameEntity* thisEntity) {
    thisEntity->ReplacePosition(transform->Position());
}

void LetterBehaviour::DestroyObject() { Destroy(sceneObject); }

void LetterBehaviour::CreateEntity(GameEntity* value) {
    _letter = value;
    // Only in a rocket scene is the entity filled in here; elsewhere it is just linked. The
    // recorded scale is renewed as well, or a release would return the letter to its template's
    // size.
    if (ActiveSceneNameContains(SceneMarks::Rocket)) {
        GameContext& game = Contexts::sharedInstance().game;
        const float s = game.defaultValuesEntity()->letterScaleInTheSpace().value;
        transform->SetLocalScale({s, s, s});
        _currentScale = transform->LocalScale();
        value->AddName(sceneObject->name);
        value->isLetter(true);
        value->AddScale(transform->LocalScale());
        value->AddPosition(transform->Position());
        value->AddLetterBehaviour(Ref<ILetter>(this));
    }
    CreateAdditionalCenterLayer();
}

void LetterBehaviour::CreateAdditionalCenterLayer() {
    // With both solvers at weight 0 the arms are not pulled to their targets until `ArmHand`
    // raises the weight again.
    SetSolverWeight(sceneObject, kRightArm, 0);
    SetSolverWeight(sceneObject, kLeftArm, 0);
    if (transform->ChildCount() == 0) return;
    const Ref<Transform> body = transform->GetChild(0);
    // Makes a second call harmless: a body that already has its container is not wrapped again.
    if (body->sceneObject->name == kContainer) return;

    // Must be measured before the body moves, because `GetDeltaBody(false)` looks for the body
    // path directly under the letter.
    const Vector2 delta = GetDeltaBody(false);
    const float sx = transform->WorldScale().x;
    const Ref<SceneObject> container = SceneObject::Create(kContainer, transform);
    // Other methods take child 0 as the container, so it has to stand first.
    container->transform->SetAsFirstSibling();
    // The offset is in world units and is divided by the scale to become local: 50 at scale 0.5
    // gives 100. The x scale serves both axes, so the letter is taken to be evenly scaled. A zero
    // scale gives the origin instead of a division by zero.
    container->transform->SetLocalPosition(sx != 0 ? Vector3(delta.x / sx, delta.y / sx, 0) : Vector3());
    container->transform->SetLocalScale(Vector3::One());
    body->SetParent(container->transform, false);
    body->SetLocalPosition({});
    if (const auto collider = GetComponent<BoxCollider>()) collider->center = {};
    // From here on a measurement from the letter's root would find no body path, so the cache is
    // filled to keep `GetDeltaBodyByLetterPos` from trying.
    _cashOfBodyShift = kCentred;
}

// Body pivot minus box centre, in world units: a pivot at (10, 20) and a centre at (4, 50) give
// (6, -30). A body that is not found gives zero, which the caches read as unmeasured, so the next
// call measures again.
Vector2 LetterBehaviour::GetDeltaBody(bool hasContainer) const {
    Ref<Transform> start = transform;
    if (hasContainer && start->ChildCount() > 0) start = start->GetChild(0);
    const Ref<Transform> body = start->Find(kBodyPath);
    if (!body) return {};
    const Bounds bounds = BoundsTool::instance().GetBoundsAll(body);
    const Vector3 position = body->Position();
    return {position.x - bounds.center.x, position.y - bounds.center.y};
}

Vector2 LetterBehaviour::GetDeltaBodyByLetterPos() {
    if (IsEmpty(_cashOfBodyShift)) _cashOfBodyShift = GetDeltaBody(false);
    return _cashOfBodyShift;
}

// The offset is measured once, through the container, and then multiplied by the present local y
// scale: an offset of -30 at scale 0.5 on a letter at y 100 gives 85.
Vector3 LetterBehaviour::GetChildObjectPosition() {
    if (IsEmpty(_cashOfBodyShiftLegs)) _cashOfBodyShiftLegs = GetDeltaBody(true);
    const float k = transform->LocalScale().y;
    const Vector3 p = transform->Position();
    return {_cashOfBodyShiftLegs.x * k + p.x, _cashOfBodyShiftLegs.y * k + p.y, p.z};
}

void LetterBehaviour::ChangeParent(Ref<SceneObject> newParent, bool setDefaultTransformParams) {
    transform->SetParent(newParent ? newParent->transform : Ref<Transform>(), true);
    if (!setDefaultTransformParams) return;
    transform->SetLocalPosition({});
    transform->SetLocalScale(Vector3::One());
}

Ref<Transform> LetterBehaviour::ReturnParent() const { return transform->Parent(); }

// Relies on the container being child 0 and the body its first child. Empty if either level is
// missing, so callers have to check or pass the emptiness on.
Ref<SceneObject> LetterBehaviour::BodyObject() const {
    if (transform->ChildCount() == 0) return {};
    const Ref<Transform> first = transform->GetChild(0);
    return first->ChildCount() > 0 ? first->GetChild(0)->sceneObject : Ref<SceneObject>();
}

Ref<SceneObject> LetterBehaviour::GetClearLetterObject() const { return BodyObject(); }

void LetterBehaviour::PlayAnim(const std::string& animName, WrapMode mode, float speed, bool isMuted) {
    if (!sceneObject->ActiveSelf()) sceneObject->SetActive(true);
    // The clip is left to a task that waits for the end of the frame. `isMuted` holds back only
    // the letter's voice below; the task is passed false, so the clip's own sound keeps full
    // volume.
    Run(PlayWithStop(animName, mode, speed, false));
    if (isMuted) return;
    // A character that is no letter of A to Z has no voice, and most animations have none of their own: the animation
    // plays all the same, and the letter's sound is then an empty one, which never sounds.
    const std::string tone = GetLetterTone(sceneObject->name);
    // For a letter named "A(Clone)" and the clip "idle" this is "anim/U/idle".
    const std::string voice = "anim/" + tone + "/" + animName;
    _sound = !tone.empty() && Resources::Find<AudioClip>(Older::Audio::kSoundsFolder + voice)
                 ? Older::ScenarioUtils::PlaySound(voice, 1, 1, false, mode == WrapMode::Loop)
                 : nullptr;
    AddSoundToCollectionAndFadeFirstIfOversized(_sound);
}

void LetterBehaviour::PlayAnim(const std::string& animName, WrapMode mode) {
    SoundStop();
    Older::Anim::PlayWithSound(_sound, BodyObject(), animName, 1, false, mode, 1, {}, true);
    AddSoundToCollectionAndFadeFirstIfOversized(_sound);
}

// The name is taken by value because the task outlives the call that started it. The body is
// looked up only after the wait, so one that has gone by then is skipped.
Task LetterBehaviour::PlayWithStop(std::string animationName, WrapMode mode, float animSpeed, bool isMuted) {
    StopAnim();
    co_await EndOfFrame();
    if (const Ref<SceneObject> body = BodyObject())
        Older::Anim::PlayWithSound(body, animationName, animSpeed, false, mode, isMuted ? 0 : 1, {}, true);
}

// The head is the body's first child and needs a clip player of its own. The former sound is
// stopped even when there is no head to play.
void LetterBehaviour::PlayAnimForHead(const std::string& animName, WrapMode mode, float speed) {
    SoundStop();
    const Ref<SceneObject> body = BodyObject();
    if (!body || body->transform->ChildCount() == 0) return;
    const Ref<SceneObject> head = body->transform->GetChild(0)->sceneObject;
    if (!head->GetComponent<ClipPlayer>()) return;
    Older::Anim::PlayWithSound(_sound, head, animName, speed, false, mode, 1, {}, true);
    AddSoundToCollectionAndFadeFirstIfOversized(_sound);
}

// The fading voice leaves the shared list at once, so it no longer counts towards the limit.
// `_sound` itself keeps pointing to it until another sound is started.
void LetterBehaviour::SoundStop() {
    if (ToolKit::IsLive(_sound)) _sound->Fade(kVoiceFade, -1);
    if (const auto found = std::ranges::find(_soundsCollection, _sound); _sound && found != _soundsCollection.end())
        _soundsCollection.erase(found);
}

void LetterBehaviour::AddSoundToCollectionAndFadeFirstIfOversized(std::shared_ptr<ToolKit::Sound> soundClip) {
    // A voice that has ended counts no more: without this, one whose letter is gone would hold its place for good
    // and keep the oldest voice that still sounds from fading.
    std::erase_if(_soundsCollection, [](const auto& sound) { return !ToolKit::IsLive(sound); });
    // An empty sound may be added here too; it is dropped by the clearing at the next call.
    _soundsCollection.push_back(std::move(soundClip));
    if (_soundsCollection.size() >= kVoicesAtOnce && ToolKit::IsLive(_soundsCollection.front())) {
        _soundsCollection.front()->Fade(kVoiceFade, -1);
        _soundsCollection.erase(_soundsCollection.begin());
    }
}

// The clone mark is cut first, so "B(Clone)" gives "S", while "b" and "AB" give an empty tone.
std::string LetterBehaviour::GetLetterTone(const std::string& letterName) {
    const std::string name = StringExt::ReplaceCloneInValue(letterName);
    if (name.size() != 1) return {};
    switch (name.front()) {
        case 'A':
        case 'C':
        case 'H':
        case 'M':
        case 'Q':
        case 'V':
        case 'Y': return "U";
        case 'B':
        case 'D':
        case 'F':
        case 'J':
        case 'N':
        case 'P':
        case 'S':
        case 'T':
        case 'X': return "S";
        case 'E':
        case 'I':
        case 'K':
        case 'O':
        case 'U':
        case 'Z': return "V";
        case 'G':
        case 'L':
        case 'R':
        case 'W': return "N";
        default: return {};
    }
}

void LetterBehaviour::ClaimHelmetToLetterHead(Ref<SceneObject> newObject, const std::string& parentName, int zPos) {
    const Ref<SceneObject> parent = SceneObjectExtensions::FindChild(sceneObject, parentName);
    // Checked before `newObject` is touched, so on a throw it stays where it was.
    if (!parent || parent->transform->ChildCount() == 0)
        throw KeyNotFoundError("The letter " + sceneObject->name + " has no " + parentName + " with a child");
    // The world placement is kept only for the moment: position and scale are overwritten next,
    // which leaves the rotation as what carries over.
    newObject->transform->SetParent(parent->transform->GetChild(0), true);
    newObject->transform->SetLocalPosition({-22, 387, static_cast<float>(zPos)});
    newObject->transform->SetLocalScale({3.5f, 3.5f, 1});
}

int LetterBehaviour::GetInstanceID() const { return InstanceId(); }

void LetterBehaviour::SetActiveSinusoidalMovement(bool isActive, GameEntity* letter) {
    if (isActive && _idleComponent && _idleComponent->isEnable()) return;
    // The idle component is made once, at the first call with a level link, even if that call
    // switches the motion off. Its random drift is therefore drawn once and stays the same each
    // time the motion is switched on again.
    if (!_idleComponent && letter->hasLevelLink()) {
        GameEntity* defaults = Contexts::sharedInstance().game.defaultValuesEntity();
        const int level = letter->levelLink().value;
        const auto& drifts = defaults->letterSinusoidalContainerForEachLevel();
        const auto& rockings = defaults->letterRotationHelperContainerForEachLevel();
        // Level links count from 0: 1 takes the second set and 2 the third, while 0 and any other
        // value take the first.
        const SinusoidalParams& drift = level == 1   ? drifts.secondLevelParams
                                        : level == 2 ? drifts.thirdLevelParams
                                                     : drifts.firstLevelParams;
        const auto& rocking = level == 1   ? rockings.secondLevelParams
                              : level == 2 ? rockings.thirdLevelParams
                                           : rockings.firstLevelParams;
        _idleComponent = sceneObject->AddComponent<SinusoidalIdle>();
        _idleComponent->xMaxOffset = Random::Range(drift.xMinOffset, drift.xMaxOffset);
        _idleComponent->yMaxOffset = Random::Range(drift.yMinOffset, drift.yMaxOffset);
        _idleComponent->deltaX = Random::Range(drift.deltaMinX, drift.deltaMaxX);
        _idleComponent->deltaY = Random::Range(drift.deltaMinY, drift.deltaMaxY);
        _idleComponent->InitializeRotationComponent(rocking);
    }
    if (_idleComponent) {
        _idleComponent->isEnable(isActive);
        const LevelsEntity* current = Contexts::sharedInstance().levels.currentLevelEntity();
        // Depends on the level being played now, not on the letter's own link: borders are checked
        // only while its id is 0.
        _idleComponent->isCheckBorders = current && current->hasLevelId() && current->levelId().value == 0;
    }
    // Brings the entity's stored position up to where the letter stands when the motion is
    // switched off, even if it never had an idle component.
    if (!isActive) letter->ReplacePosition(transform->Position());
}

std::string LetterBehaviour::GetName() const { return sceneObject->name; }

void LetterBehaviour::OnTouchUp() { throw NotSupportedError("A letter character takes no touch-up call"); }

void LetterBehaviour::RotateAround(Vector3 center, Vector3 axis, float angle) {
    // Turns by one frame's share, so it has to be called each frame: 90 degrees a second at a
    // frame of 0.02 s turns 1.8 degrees.
    transform->RotateAround(center, axis, angle * Time::Delta());
}

void LetterBehaviour::SetWeightOfLayerToAnimator(int layer, float weight) {
    if (_animator && layer < _animator->LayerCount()) _animator->SetLayerWeight(layer, weight);
}

// Not a plain lookup: asking for a hand also switches its solver on and moves the target to x 66
// and the given y, keeping z. Empty if the letter has no such target.
Ref<Transform> LetterBehaviour::ArmHand(std::string_view name, float y) {
    const Ref<SceneObject> target = SceneObjectExtensions::FindChild(sceneObject, name);
    if (!target) return {};
    if (const auto solver = target->GetComponent<CcdSolver2D>()) solver->weight = 1;
    target->transform->SetLocalPosition({66, y, target->transform->LocalPosition().z});
    return target->transform;
}

// Removes only this component and leaves the object in the scene, unlike `DestroyObject`.
void LetterBehaviour::RemoveLetterBehaviour() { Destroy(Ref<LetterBehaviour>(this)); }

void LetterBehaviour::OnPointerDown() {
    Log::Info("Letter tapped");
    GameEntity* letter = Entity();
    if (!letter) return;
    // A letter that is not interactable gets this one mark and neither moves nor grows.
    if (!letter->isInteractable()) {
        letter->isUnderTapNonInteractive(true);
        return;
    }
    letter->isUnderTap(true);
    letter->isLetterMove(true);
    if (ActiveSceneNameContains(SceneMarks::Rocket) && _idleComponent) _idleComponent->SetEnabled(false);
    if (ActiveSceneNameContains(SceneMarks::Firework)) return;
    // Worked out at the first press and then kept, so a quick second press cannot grow the letter
    // from an already enlarged scale: 0.5 times 1.4 gives 0.7 every time.
    if (_scaleUnderTap == 0) _scaleUnderTap = letter->scale().value.x * scaleKof;
    letter->ReplaceInterpolationScale(_scaleUnderTap, scaleStep);
    letter->isStartInterpolationScale(true);
}

void LetterBehaviour::OnPointerUp() {
    GameEntity* letter = Entity();
    if (!letter) return;
    SoundStop();
    if (letter->isInteractable()) {
        letter->isUnderTap(false);
        if (!ActiveSceneNameContains(SceneMarks::Firework)) {
            letter->ReplaceInterpolationScale(_currentScale.x, scaleStep);
            letter->isStartInterpolationScale(true);
        }
    }
    // Checked outside the branch above, because the letter may have become interactable between
    // press and release and the mark would otherwise stay.
    if (letter->isUnderTapNonInteractive()) letter->isUnderTapNonInteractive(false);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
