/*
 * Connects silhouette entities to their scene objects and drives how they look.
 * SpawnSilhouetteSystem gives each named silhouette its object, behaviour and hint hand target;
 * the later systems reach the material through that behaviour. Highlighting, its end and the
 * fade-in all write the same material colour, and a letter marked ReadyToDestroySilhouette finally
 * removes object and entity together. Taps travel the other way, from the scene object to flags on
 * the entity.
 */
#include "games/shared/silhouettes.h"

#include <cmath>
#include <numbers>

#include "app/core/assets/bundle_name.h"
#include "app/world/contexts/contexts.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "games/shared/components.h"
#include "games/shared/scene_info.h"
#include "games/shared/syllables_factory.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using M = GameMatcher;

constexpr float kPi = std::numbers::pi_v<float>;

// The colour is read and written back whole, so that only the alpha changes and the current tint
// stays.
void SetAlpha(Material& material, float alpha) {
    Color color = material.GetColor();
    color.a = alpha;
    material.SetColor(color);
}

}  // namespace

void SilhouetteBehaviour::Describe(Type<SilhouetteBehaviour>& type) {
    type.Method("OnMouseDownMT", &SilhouetteBehaviour::OnMouseDownMT)
        .Method("OnMouseUpMT", &SilhouetteBehaviour::OnMouseUpMT);
}

// The tint belongs to the first child where there is one, and otherwise to the object itself.
void SilhouetteBehaviour::OnCreated() {
    const Ref<Transform> holder = transform->ChildCount() > 0 ? transform->GetChild(0) : transform;
    // A template without a renderer there is tinted nowhere; the silhouette still works.
    if (const auto renderer = holder->GetComponent<Renderer>()) _material = renderer->OwnMaterial();
    if (_material) _material->SetColor(kRestingColor);
}

// The entity must be linked before Start runs, or the flag is not set.
void SilhouetteBehaviour::Start() {
    if (ActiveSceneNameContains(SceneMarks::Rocket) && _silhouette) _silhouette->isEmptySilhouette(true);
}

// Only the fireworks game gets the tap flag; in other scenes a press leaves the entity as it was.
void SilhouetteBehaviour::OnMouseDownMT() {
    if (ActiveSceneNameContains(SceneMarks::Fireworks) && _silhouette) _silhouette->isUnderTap(true);
}

void SilhouetteBehaviour::OnMouseUpMT() {
    if (ActiveSceneNameContains(SceneMarks::Fireworks) && _silhouette) _silhouette->isUnderTap(false);
}

// When asked for defaults, the silhouette ends at its new parent's origin with scale 1; its local
// rotation is not reset.
void SilhouetteBehaviour::ChangeParent(Ref<Transform> newParent, bool setTransformToDefaultValue) {
    transform->SetParent(newParent, true);
    if (!setTransformToDefaultValue) return;
    transform->SetLocalPosition({});
    transform->SetLocalScale(Vector3::One());
}

void SilhouetteBehaviour::ReplacePosition(Vector3 pos) { transform->SetPosition(pos); }
void SilhouetteBehaviour::ReplaceLocalPosition(Vector3 pos) { transform->SetLocalPosition(pos); }
void SilhouetteBehaviour::ReplaceScale(Vector3 scale) { transform->SetLocalScale(scale); }
void SilhouetteBehaviour::DestroyObject() { Destroy(sceneObject); }
// Only x is given, which stands for the whole scale as long as the silhouette is scaled evenly.
float SilhouetteBehaviour::ReturnScale() const { return transform->LocalScale().x; }
int SilhouetteBehaviour::GetInstanceId() const { return sceneObject->InstanceId(); }

// Copies the object's placement to the entity, lowered by the cabin offset: with y at 10 and an
// offset of 2 the entity gets 8. It needs a linked entity and the default values entity to exist.
void SilhouetteBehaviour::SyncTransformData() {
    GameContext& game = Contexts::sharedInstance().game;
    const float offset = game.defaultValuesEntity()->letterOffsetInCabinByY().value;
    const Vector3 position = transform->Position();
    _silhouette->ReplacePosition(Vector3(position.x, position.y - offset, position.z));
    _silhouette->ReplaceScale(transform->LocalScale());
}

void SilhouetteBehaviour::SetEntityLevelLink(int level) { _silhouette->ReplaceLevelLink(level); }
Ref<Transform> SilhouetteBehaviour::GetParent() const { return transform->Parent(); }
std::string SilhouetteBehaviour::GetName() const { return sceneObject->name; }

void SilhouetteBehaviour::AddBoxCollider() { sceneObject->AddComponent<BoxCollider>()->size = {600, 850, 1}; }

Vector3 SilhouetteBehaviour::GetPosition() const { return transform->Position(); }

void HighlightingDetail::Start() {
    if (const auto renderer = GetComponent<Renderer>()) _mat = renderer->OwnMaterial();
    if (_mat) _mat->SetColor(HighlightColors::green);
}

// The absolute sine turns each half wave into a full pulse from green to dark green and back. At
// pace 0.5 a pulse lasts two seconds, darkest at one second; after five seconds the pace is 1 and
// a pulse lasts one second.
void HighlightingDetail::Update() {
    _time += Time::Delta();
    const float pace = _time < 5 ? 0.5f : 1;
    if (_mat)
        _mat->SetColor(
            Color::Lerp(HighlightColors::green, HighlightColors::darkGreen, std::abs(std::sin(_time * kPi * pace))));
}

// Entities that already have a behaviour are left out, so a silhouette does not get a second
// object.
SpawnSilhouetteSystem::SpawnSilhouetteSystem(GameContext& game, const SceneObjectFactory& factory)
    : group_(game.GetGroup(AllOf(M::Silhouette, M::Name).NoneOf(M::SilhouetteBehaviour))), factory_(factory) {}

void SpawnSilhouetteSystem::Initialize() {
    for (GameEntity* silhouette : group_.GetEntities()) {
        const std::string& name = silhouette->name().value;
        const Ref<SceneObject> object = factory_.Instantiate(BundleName::PrefabLetterSilhouettes, name);
        // A name with no prefab stops the set-up here, with the name in the message, rather than
        // leaving an entity without a behaviour that later systems would use.
        if (!object) throw KeyNotFoundError("There is no silhouette \"" + name + "\" among the cached silhouettes");
        const auto behaviour = SceneObjectExtensions::AddBehaviour<SilhouetteBehaviour>(object);
        silhouette->AddSilhouetteBehaviour(Ref<ISilhouette>(behaviour.Get()));
        silhouette->AddHandHelperTarget(
            factory_.AddComponent<IHandHelperTarget, HandHelperTargetPhonics>(behaviour->transform->sceneObject));
        // The index is derived from the letter's name, so silhouettes of the same name get the
        // same index.
        silhouette->AddHandHelperPairIndex(SyllablesFactory::GetLetterIndex(name));
    }
}

HighlightingSilhouetteSystem::HighlightingSilhouetteSystem(GameContext& game)
    : group_(game.GetGroup(AllOf(M::Silhouette, M::SilhouetteBehaviour, M::Highlighting))) {}

// One pulse lasts 1.5 seconds: at 0 the colour is _green, at 0.75 _darkGreen, at 1.5 _green again.
// The entity must carry a time component as well, though the group does not ask for it.
void HighlightingSilhouetteSystem::Execute() {
    for (GameEntity* silhouette : group_.GetEntities()) {
        // A reference, so the addition at the end of the loop is stored in the component itself.
        float& time = silhouette->time().value;
        const float t = std::abs(std::sin(time * kPi / 1.5f));
        if (const auto material = silhouette->silhouetteBehaviour().value->GetMaterial())
            material->SetColor(Color::Lerp(_green, _darkGreen, t));
        // Advanced after the colour is set, so a time of 0 shows the plain _green first.
        time += Time::Delta();
    }
}

UnHighlightSilhouetteSystem::UnHighlightSilhouetteSystem(GameContext& game)
    : ReactiveSystem(game, M::Highlighting.Removed()) {}

// Puts back the colour stored on the entity, because the pulse may stop at any shade. The entity
// must still have its behaviour and colour when this runs.
void UnHighlightSilhouetteSystem::React(const std::vector<GameEntity*>& entities) {
    for (GameEntity* silhouette : entities) {
        if (const auto material = silhouette->silhouetteBehaviour().value->GetMaterial())
            material->SetColor(silhouette->color().value);
    }
}

// While an entity has a Delay it stays out of the group, so its fade waits until the Delay is
// gone.
ChangeAlphaValueSystem::ChangeAlphaValueSystem(GameContext& game)
    : group_(game.GetGroup(AllOf(M::AlphaValue).NoneOf(M::Delay))) {}

// Fades from 0 to the wanted alpha in one second: with a target of 0.8, half a second in gives
// 0.4.
void ChangeAlphaValueSystem::Execute() {
    for (GameEntity* silhouette : group_.GetEntities()) {
        // The progress component is made on the first step, so whoever asks for a fade has to add
        // only AlphaValue.
        if (!silhouette->hasSaveInterpolationState()) silhouette->AddSaveInterpolationState(0);
        float& progress = silhouette->saveInterpolationState().value;
        progress += Time::Delta();
        if (const auto material = silhouette->silhouetteBehaviour().value->GetMaterial())
            SetAlpha(*material, Math::Lerp(0, silhouette->alphaValue().value, progress));
        if (progress >= 1) {
            // Removing both ends the fade: without AlphaValue the entity leaves the group, and a
            // later fade starts again from 0.
            silhouette->RemoveSaveInterpolationState();
            silhouette->RemoveAlphaValue();
        }
    }
}

DestroySilhouetteWhenReadySystem::DestroySilhouetteWhenReadySystem(GameContext& game)
    : ReactiveSystem(game, M::ReadyToDestroySilhouette.Added()), game_(game) {}

// The mark sits on the letter and holds the id of the silhouette to remove.
void DestroySilhouetteWhenReadySystem::React(const std::vector<GameEntity*>& entities) {
    for (GameEntity* letter : entities) {
        GameEntity* silhouette = game_.GetEntityWithSilhouetteId(letter->readyToDestroySilhouette().id);
        // The silhouette may already be gone, for instance when two letters in one batch name the
        // same id.
        if (!silhouette) continue;
        silhouette->isEmptySilhouette(false);
        silhouette->silhouetteBehaviour().value->DestroyObject();
        // The letter takes over the silhouette's index number. This and the object's removal must
        // come before the entity is destroyed, since both are reached through it.
        if (silhouette->hasIndexNumber()) letter->ReplaceIndexNumber(silhouette->indexNumber().value);
        silhouette->Destroy();
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
