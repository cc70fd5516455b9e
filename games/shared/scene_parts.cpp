/*
 * Small scene behaviours and systems that the syllable games share: camera access, a tile
 * texture's entity, the background sound and the tracking of horizontal direction. The background
 * sound is one entity: one system creates it, another picks its next name whenever its Delay goes,
 * and a third stops it when an elevator loses ElevatorOwnMover. Direction takes two systems around
 * the frame's moves, which pass the old x through DirectionSave.
 */
#include "games/shared/scene_parts.h"

#include "app/world/contexts/contexts.h"
#include "engine/animation/clip_player.h"
#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "games/shared/components.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using M = GameMatcher;

constexpr float kBackgroundSoundDelay = 1.5f;

}  // namespace

void CameraBehaviour::OnCreated() { _camera = GetComponentInChildren<::Engine::Camera>(); }

void CameraBehaviour::SetCameraScale(float value) {
    if (_camera) _camera->orthographicSize = value;
}

// Without a camera the size reads as 0, so a caller that divides by it must check first.
float CameraBehaviour::GetCameraSize() const { return _camera ? _camera->orthographicSize : 0; }

void CameraMover::Describe(Type<CameraMover>& type) {
    type.Method("StartMove", &CameraMover::StartMove).Method("ResetMove", &CameraMover::ResetMove);
}

void CameraMover::OnCreated() { _animation = GetComponent<::Engine::ClipPlayer>(); }

void CameraMover::StartMove(float) {
    SetEnabled(true);
    if (_animation) _animation->Play();
}

// The entity starts with speed 0 on both axes, so the texture stands still until a speed is set.
// Its material is null when the object has no renderer.
void TileTextureBehaviour::Start() {
    GameContext& game = Contexts::sharedInstance().game;
    entity = game.CreateEntity();
    entity->isTileTextureMover(true);
    entity->AddTileSpeed(0, 0);
    const auto renderer = GetComponent<Renderer>();
    entity->AddMaterialForTileMover(renderer ? renderer->OwnMaterial() : nullptr);
}

void BackgroundMusicCrutch::Start() {
    if (const Ref<SceneObject> music = SceneObject::FindWithTag("BackgroundMusic")) Destroy(music);
}

void BlackScreenBehavior::Describe(Type<BlackScreenBehavior>& type) {
    type.Field("_screenSpeed", &BlackScreenBehavior::_screenSpeed)
        .Field("patterMaterial", &BlackScreenBehavior::patterMaterial);
}

// Gives "Anim/0" to "Anim/7" for a count of eight.
std::vector<std::string> CreateBackgroundSoundSystem::GenerateAnimationList() {
    std::vector<std::string> names;
    for (int i = 0; i < _animsCount; ++i) names.push_back("Anim/" + std::to_string(i));
    return names;
}

void CreateBackgroundSoundSystem::Initialize() {
    GameEntity* sound = _game.CreateEntity();
    const std::vector<std::string> names = GenerateAnimationList();
    sound->AddListString(names);
    // The list has _animsCount entries, so the same number bounds the random index.
    sound->AddRepeatSoundWithDelay(names[static_cast<std::size_t>(Random::Range(0, _animsCount))],
                                   kBackgroundSoundDelay, true, false);
    // ChangeBackgroundAnimationSystem waits for this Delay to be removed; without it the first
    // name would never be changed.
    sound->AddDelay(kBackgroundSoundDelay);
    sound->AddSoundDelay(kBackgroundSoundDelay);
    sound->isBackgroundSound(true);
    sound->isPlayingSound(true);
}

DeactivateBackgroundSoundsOnNewLevelSystem::DeactivateBackgroundSoundsOnNewLevelSystem(GameContext& context)
    : ReactiveSystem(context, M::ElevatorOwnMover.Removed()), _game(context) {}

// The entities passed in are the elevators that lost their mover; the sound is fetched from the
// context instead, and may be absent.
void DeactivateBackgroundSoundsOnNewLevelSystem::React(const std::vector<GameEntity*>&) {
    if (GameEntity* sound = _game.backgroundSoundEntity()) sound->isPlayingSound(false);
}

ChangeBackgroundAnimationSystem::ChangeBackgroundAnimationSystem(GameContext& context)
    : ReactiveSystem(context, M::Delay.Removed()) {}

// Delay is a general component that other entities lose too, so only the background sound with its
// name list may pass.
bool ChangeBackgroundAnimationSystem::Filter(GameEntity* entity) {
    return entity->isBackgroundSound() && entity->hasRepeatSoundWithDelay() && entity->hasListString();
}

void ChangeBackgroundAnimationSystem::React(const std::vector<GameEntity*>& entities) {
    for (GameEntity* sound : entities) {
        const auto& names = sound->listString().value;
        if (names.empty()) continue;
        // Taken as a copy, because the call below replaces the very component these values come
        // from.
        const auto cycle = sound->repeatSoundWithDelay();
        sound->ReplaceRepeatSoundWithDelay(
            names[static_cast<std::size_t>(Random::Range(0, static_cast<int>(names.size())))], cycle.startDelay,
            cycle.repeat, false);
    }
}

// Must run before the moves, and DirectionResultSystem after them; otherwise both would see the
// same x and the result would be 0.
DirectionSaveXSystem::DirectionSaveXSystem(GameContext& game)
    : _entities(game.GetGroup(AllOf(M::DirectionResult, M::Position))) {}

// No system reacts to a replaced DirectionSave or DirectionResult, and their groups only gather the entities: so
// both are written in place once they exist, sparing each letter two records a step.

void DirectionSaveXSystem::Execute() {
    for (GameEntity* entity : _entities.GetEntities()) {
        const float x = entity->position().value.x;
        if (entity->hasDirectionSave()) {
            entity->directionSave().value = x;
        } else {
            // Only on an entity's first step. This group does not ask for DirectionSave, so adding
            // it leaves the membership as it is.
            entity->AddDirectionSave(x);
        }
    }
}

DirectionResultSystem::DirectionResultSystem(GameContext& game)
    : _entities(game.GetGroup(AllOf(M::DirectionResult, M::Position, M::DirectionSave))) {}

void DirectionResultSystem::Execute() {
    for (GameEntity* entity : _entities.GetEntities()) {
        const float saved = entity->directionSave().value;
        const float x = entity->position().value.x;
        // With 3 saved and x now 2 the result is 1; with 2 saved and x now 3 it is -1. The
        // comparison is exact, so even a tiny shift counts as a move.
        entity->directionResult().value = saved > x ? 1 : saved < x ? -1 : 0;
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
