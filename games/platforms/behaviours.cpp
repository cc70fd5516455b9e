/*
 * Gives the objects of the platforms game their behaviour in the scene. A platform finds its named
 * children on creation, shows a coloured letter shape in one of them and measures from the other
 * how far up a letter has to stand. The letter character sets up its animators and measures its
 * own hand and foot; the carriage later adopts a letter, binds the animators it finds there to its
 * timeline and plays it. The remaining parts work on their own: a scrolling texture, centres for
 * the hint hand, rising sweets that remove themselves, and scripts that run as animation states
 * are entered, updated or left.
 */
#include "games/platforms/behaviours.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/language/palette.h"
#include "app/world/tools/bounds_tool.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/animation/timeline_player.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "games/platforms/timeline_tracks.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::Quorvane::Games::Platforms::Behaviours {
namespace {

using SceneObjectExtensions::FindChild;

// A missing child gives an empty reference, which the callers answer with a fallback of their own,
// such as the object's own transform or a height of 0.
Ref<Transform> ChildTransform(Ref<SceneObject> object, std::string_view name) {
    const Ref<SceneObject> found = FindChild(object, name);
    return found ? found->transform : Ref<Transform>();
}

Ref<Animator> AnimatorOf(Ref<SceneObject> object) {
    return object ? object->GetComponent<Animator>() : Ref<Animator>();
}

}  // namespace

// -- Platforms ---------------------------------------------------------------------------------------------------

void PlatformBase::OnCreated() {
    // The tap area has a fixed size of 500 by 500 and does not follow the platform's artwork.
    const Ref<BoxCollider> area = sceneObject->AddComponent<BoxCollider>();
    area->size = {500, 500, 1};
    container = ChildTransform(sceneObject, look_.container);
    letterCenter = ChildTransform(sceneObject, "Center");
    // With these fallbacks a platform lacking the named children still has a parent for the letter
    // shape and a height to measure from. Both must be set before SetLetter or GetUpDotOffset is
    // called.
    if (!container) container = transform;
    if (!letterCenter) letterCenter = transform;
}

void PlatformBase::SetLetter(const std::string& letter, BundleName bundle) {
    // The letter is stored before the early returns, so GetPlatformLetter answers even when no
    // shape can be shown.
    targetLetter = letter;
    if (!App::HasAssets()) return;
    // Shapes are looked up by the upper-case letter, while the palette below is asked with the
    // letter as it was given.
    const Ref<SceneObject> shape = App::Assets().Get<SceneObject>(bundle, Text::ToUpper(letter));
    if (!shape) return;
    const Ref<SceneObject> copy = Instantiate(shape, container);
    // The outline's own box would take the touches that belong to the platform.
    for (const Ref<Collider> box : copy->GetComponentsInChildren<Collider>(true)) Destroy(box);
    // The colour goes to the renderer on the shape's first child; a shape without one keeps its
    // own colours.
    if (copy->transform->ChildCount() > 0) {
        if (const Ref<Renderer> renderer = copy->transform->GetChild(0)->sceneObject->GetComponent<Renderer>()) {
            renderer->OwnMaterial()->SetColor(App::Palette().ColorFor(letter));
        }
    }
    // Position and scale are local to the container, so each kind of platform can place the shape
    // on its own artwork through its Look.
    copy->transform->SetLocalPosition(look_.position);
    copy->transform->SetLocalScale(look_.scale);
}

float PlatformBase::TopAboveCenter() const {
    // Both heights are world positions: a top at 900 and a mark at 650 give 250, from which a
    // flying platform takes 25 and returns 225. The bounds are measured on each call, so whatever
    // is below the platform at that moment counts, the letter shape included.
    return BoundsTool::instance().GetBoundsAll(transform).Max().y - letterCenter->Position().y;
}

Vector3 PlatformBalloonBehaviour::GetUpDotOffset() {
    // Measured from the platform's origin, not from the top of its bounds: a mark 30 above the
    // origin gives 250. When the mark fell back to the platform itself, the height is 220.
    return {-8, letterCenter->Position().y - transform->Position().y + 220, 0};
}

// -- The letter --------------------------------------------------------------------------------------------------

LetterHandPosition PlatformCharacterBehaviour::HandPositionFor(float height) {
    // Each limit belongs to the higher position: 150 is Middle, 200 is TopMiddle and 400 is Top.
    // Negative heights are Down.
    if (height < 150) return LetterHandPosition::Down;
    if (height < 200) return LetterHandPosition::Middle;
    if (height < 400) return LetterHandPosition::TopMiddle;
    return LetterHandPosition::Top;
}

void PlatformCharacterBehaviour::OnCreated() {
    // The model's animator is sought before the object receives one of its own below; the other
    // way round, the search could meet the new animator and give it the controller meant for the
    // model.
    if (const Ref<Animator> animator = sceneObject->GetComponentInChildren<Animator>(true)) {
        animator->SetController(Resources::Load<AnimatorController>("Letter_platforms_anims"));
    }
    sceneObject->AddComponent<Animator>();
    if (const Ref<BoxCollider> box = sceneObject->GetComponent<BoxCollider>()) box->center.z += 1000;
    const Ref<Transform> hand = ChildTransform(sceneObject, "ARM_PALM_RIGHT_FINGER2");
    // Without the hand bone the height is 0, so the position becomes Down and not the field's
    // default of TopMiddle.
    handPosition_ = HandPositionFor(hand ? hand->Position().y - transform->Position().y : 0);
}

Vector3 PlatformCharacterBehaviour::GetOffsetToFoot() {
    const Ref<Transform> foot = ChildTransform(sceneObject, "LEG_LEFT_LOW2");
    // A foot 120 below the origin gives +120, the amount by which the origin must be raised to put
    // the foot where the origin was.
    return {0, foot ? transform->Position().y - foot->Position().y : 0, 0};
}

// -- The carriage ------------------------------------------------------------------------------------------------

void CarriageBehaviour::Start() {
    // The clip plays on the first child, so a carriage without children has nothing to animate.
    if (transform->ChildCount() == 0) return;
    Older::Anim::PlayWithSound(transform->GetChild(0)->sceneObject, "FLYBOARD_IDLE", 1, false, WrapMode::Default, 1, {},
                               true);
}

void CarriageBehaviour::StartCutscene(Ref<Transform> letter) {
    Run(StartCutsceneWithDelay(letter), "StartCutsceneWithDelay");
}

Task CarriageBehaviour::StartCutsceneWithDelay(Ref<Transform> letter) {
    co_await Seconds(0);
    Older::Audio::PlaySound("Win", 1, 1, false, false);
    // The letter is checked after the wait, when it is about to be used. The sound has already
    // been started, so it plays even if the cutscene goes no further.
    if (!letter) co_return;
    // A player on the carriage itself takes precedence over one among its children.
    Ref<TimelinePlayer> director = sceneObject->GetComponent<TimelinePlayer>();
    if (!director) director = sceneObject->GetComponentInChildren<TimelinePlayer>(true);
    if (!director) co_return;
    const std::vector<TimelineOutput> outputs = director->Outputs();
    for (const TimelineOutput& output : outputs) {
        // Only the first track of this type is given the letter and the stick.
        if (auto* track = output.TrackAs<TimelineExtensions::SetIKTrack>()) {
            track->Letter = letter->sceneObject;
            track->ObjectToIK = FindChild(sceneObject, "STICK_CONTROL");
            break;
        }
    }
    letter->sceneObject->name = "LETTER_CONTROL";
    letter->SetParent(transform, true);
    // The shift of 100 along z follows the change of parent because the local position now counts
    // from the carriage.
    letter->SetLocalPosition(letter->LocalPosition() + Vector3(0, 0, 100));
    // Finds an output by its stream name and gives the end of the list if there is none, so a
    // timeline without that stream simply skips the binding.
    const auto named = [&](std::string_view name) {
        return std::ranges::find_if(outputs, [&](const TimelineOutput& output) { return output.streamName == name; });
    };
    // The two streams drive different levels of the letter: LETTER_PERS the animator on its first
    // child, LETTER_CONTROL the one on the letter object itself. Both are bound before the
    // timeline starts to play.
    if (const auto pers = named("LETTER_PERS"); pers != outputs.end() && pers->track && letter->ChildCount() > 0) {
        director->Bind(*pers, AnimatorOf(letter->GetChild(0)->sceneObject));
    }
    if (const auto control = named("LETTER_CONTROL"); control != outputs.end() && control->track) {
        director->Bind(*control, AnimatorOf(letter->sceneObject));
    }
    director->Play();
}

// -- The sky -----------------------------------------------------------------------------------------------------

void MaterialMoverBehaviour::Describe(Type<MaterialMoverBehaviour>& type) {
    type.Field("xSpeed", &MaterialMoverBehaviour::xSpeed).Field("ySpeed", &MaterialMoverBehaviour::ySpeed);
}

void MaterialMoverBehaviour::Start() { _renderer = sceneObject->GetComponent<Renderer>(); }

void MaterialMoverBehaviour::Update() {
    if (!_moveWithoutTarget || !_renderer) return;
    const std::shared_ptr<Material> material = _renderer->OwnMaterial();
    Vector2 offset = material->GetTextureOffset();
    // The speeds are subtracted, so the negative defaults make the offset grow.
    offset.x -= xSpeed * Time::Delta();
    offset.y -= ySpeed * Time::Delta();
    for (float* value : {&offset.x, &offset.y}) {
        // Wrapping keeps the offset from growing without end: at the default speed a frame of 0.1
        // seconds takes x from 0.98 to 1.03, which becomes 0.03. One correction a frame suffices
        // while a step is no longer than 1.
        if (*value > 1) *value -= 1;
        if (*value < -1) *value += 1;
    }
    material->SetTextureOffset(PropertyId::MainTexture(), offset);
}

// -- The hint hand's members -------------------------------------------------------------------------------------

Ref<Transform> PlatformHandHelperMember::GetTransform() { return ChildTransform(sceneObject, "Center"); }

void PlatformHandHelperMember::CreateCashInfoBody() {
    _bodyCash = GetTransform();
    if (!_bodyCash) _bodyCash = transform;
    const Vector3 body = _bodyCash->Position();
    const Vector3 middle = BoundsTool::instance().GetBoundsAll(_bodyCash).center;
    // The shift leads from the middle of the bounds to the body's origin. It is measured once and
    // kept, so later changes in the bounds do not alter it.
    _bodyShift = {body.x - middle.x, body.y - middle.y};
}

Vector3 PlatformHandHelperMember::GetCenterPosition() {
    if (!_bodyCash) CreateCashInfoBody();
    const Vector3 body = _bodyCash->Position();
    // Taking the kept shift from the current position lets the centre follow a moving platform
    // without new bounds: an origin at 100 and a middle at 80 give a shift of 20, and once the
    // origin is at 300 the centre is 280.
    return {body.x - _bodyShift.x, body.y - _bodyShift.y, body.z};
}

Vector3 PlatformHandHelperMember::GetShiftToCenter() {
    if (!_bodyCash) CreateCashInfoBody();
    return {_bodyShift.x, _bodyShift.y, 0};
}

// -- The finale's sweets -----------------------------------------------------------------------------------------

void PlatformsFireworkBehaviour::Describe(Type<PlatformsFireworkBehaviour>& type) {
    type.Field("AnimationName", &PlatformsFireworkBehaviour::AnimationName)
        .Field("Speed", &PlatformsFireworkBehaviour::Speed)
        .Field("ExplosionSoundName", &PlatformsFireworkBehaviour::ExplosionSoundName);
}

// Drawn once, so a sweet keeps its sideways direction for its whole life; values near 0 rise
// almost straight.
void PlatformsFireworkBehaviour::OnCreated() { direction = Random::Range(-1.f, 1.f); }

void PlatformsFireworkBehaviour::Start() {
    if (transform->ChildCount() > 0 && !AnimationName.empty()) {
        Older::Anim::PlayWithSound(transform->GetChild(0)->sceneObject, AnimationName, 1, false, WrapMode::Loop, 1, {},
                                   true);
    }
    Run(DestroyAfterDelay(), "DestroyAfterDelay");
}

void PlatformsFireworkBehaviour::Update() {
    // With a Speed of 5 and 60 frames a second, a frame lifts the sweet by 5 and moves it sideways
    // by at most 5.
    transform->SetPosition(transform->Position() + Vector3(direction * Speed, Speed * Time::Delta() * 60, 0));
}

Task PlatformsFireworkBehaviour::DestroyAfterDelay() {
    co_await Seconds(10);
    Destroy(sceneObject);
}

void PlatformsFireworkBehaviour::Explosion() {
    // The burst is created at the sweet's position before the sweet is destroyed; if the template
    // cannot be loaded, the sound and the removal still follow.
    if (const Ref<SceneObject> boom = Resources::LoadTemplate("Prefabs/StickerBoom")) {
        Instantiate(boom, transform->Position(), Quaternion::Identity());
    }
    Older::Audio::PlaySound(ExplosionSoundName, 1, 1, false, false);
    Destroy(sceneObject);
}

// -- Animation states --------------------------------------------------------------------------------------------

void StartCarriageAnimation::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    if (const Ref<SceneObject> body = FindChild(animator.sceneObject, "CarriageContainer")) {
        Older::Anim::PlayWithSound(body, "FLYBOARD_START", 1, false, WrapMode::Default, 1, {}, true);
    }
}

void StartCarriageAnimation::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    // Leaving the start state begins the looping flight, which replaces no clip if the container
    // is absent.
    if (const Ref<SceneObject> body = FindChild(animator.sceneObject, "CarriageContainer")) {
        Older::Anim::PlayWithSound(body, "FLYBOARD_FLY", 1, false, WrapMode::Loop, 1, {}, true);
    }
}

void PlatformCutsceneMover::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
    // The lift is per update and not scaled by time, so 60 updates move the object by 600.
    animator.transform->Translate({0, 10, 0});
}

}  // namespace Zelk::Quorvane::Games::Platforms::Behaviours

namespace Zelk::Quorvane::Games::Platforms::AnimatorStateScripts {

void ResetState::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    // Clearing on entry keeps a trigger set earlier and not yet used from causing a transition out
    // of this state.
    for (const std::string& name : _statesToReset) animator.ResetTrigger(name);
}

}  // namespace Zelk::Quorvane::Games::Platforms::AnimatorStateScripts
