/*
 * Groups small systems into features and defines the ones that keep entities and scene objects in
 * step. Data mostly flows one way: systems change components such as position or scale, and the
 * synchronizers then hand those values to the behaviour held by the same entity. The button system
 * also reads back where a letter's object stands, to scale the button beneath it. The level
 * systems react to the CurrentLevel flag and leave sound requests on entities rather than playing
 * a clip themselves.
 */
#include "games/fireworks/features.h"

#include <algorithm>
#include <cmath>

#include "app/world/features/screen_size_feature.h"
#include "contexts/game.h"
#include "engine/render/camera.h"
#include "games/fireworks/interfaces.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/letter_systems.h"
#include "games/shared/scene_parts.h"
#include "games/shared/silhouettes.h"
#include "games/shared/sounds.h"
#include "games/shared/timing.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;
using C = CutsceneMatcher;

/// The letters' sizes and the silhouettes' on their objects.
class SynchronizeSizeSystem final : public IExecuteSystem {
public:
    explicit SynchronizeSizeSystem(GameContext& game)
        : _letters(game.GetGroup(AllOf(M::LetterBehaviour, M::Scale).NoneOf(M::Disabled))),
          _silhouettes(game.GetGroup(AllOf(M::SilhouetteBehaviour, M::Scale).NoneOf(M::Disabled))) {}

    void Execute() override {
        for (GameEntity* letter : _letters.GetEntities())
            if (const Ref<ILetter> behaviour = letter->letterBehaviour().value)
                behaviour->ReplaceScale(letter->scale().value);
        for (GameEntity* silhouette : _silhouettes.GetEntities())
            if (const Ref<ISilhouette> behaviour = silhouette->silhouetteBehaviour().value)
                behaviour->ReplaceScale(silhouette->scale().value);
    }

private:
    Group<GameEntity> _letters;
    Group<GameEntity> _silhouettes;
};

/// A walking letter's position on its character.
class SynchronizePositionSystem final : public IExecuteSystem {
public:
    // Movable is required: a letter without it is not repositioned here, even when its Position
    // component changes.
    explicit SynchronizePositionSystem(GameContext& game)
        : _group(game.GetGroup(AllOf(M::Movable, M::LetterBehaviour, M::Position).NoneOf(M::Disabled))) {}

    void Execute() override {
        for (GameEntity* letter : _group.GetEntities())
            if (const Ref<ILetter> behaviour = letter->letterBehaviour().value)
                behaviour->ReplacePosition(letter->position().value);
    }

private:
    Group<GameEntity> _group;
};

}  // namespace

ScreenSizeFeature::ScreenSizeFeature(GameContext& game) {
    Add<CreateScreenSizeSystem<GameContext>>(game);
    Add<CalculateScreenSizeSystem<GameContext>>(game);
}

RecalculateScreenSizeSystem::RecalculateScreenSizeSystem(GameContext& game)
    : _screens(game.GetGroup(AllOf(M::Screen, M::ScreenSize))) {}

void RecalculateScreenSizeSystem::Initialize() {
    const Ref<Camera> main = Camera::Main();
    if (!main) return;
    // orthographicSize is half the view's height, so the height is twice it and the width is that
    // times the aspect. A size of 540 at an aspect of 1.5 gives 1620 by 1080.
    const float o = main->orthographicSize;
    for (GameEntity* screen : _screens.GetEntities()) screen->ReplaceScreenSize({2 * o * main->Aspect(), 2 * o});
}

InitSoundControllerFeature::InitSoundControllerFeature(GameContext& game) { Add<SpawnSoundControllerSystem>(game); }

InputTapFeature::InputTapFeature(GameContext& game) { Add<AddUntappedOnMouseUpSystem>(game); }

FireworkStartSoundsFeature::FireworkStartSoundsFeature(GameContext& game, LevelsContext& levels) {
    Add<ActivateBackgroundSoundsOnNewLevelSystem>(levels, game);
    Add<DeactivateBackgroundSoundsOnNewLevelSystem>(game);
    Add<SayNameLetterRightStaySystem>(game, levels);
    Add<IncreaseSoundDelaySystem>(game);
    Add<SayLetterNameOnUnderTapSystem>(game);
    Add<AddFinalLetterSoundSystem>(levels, game);
    Add<ChangeBackgroundSoundSystem>(game);
}

PlaySoundFeature::PlaySoundFeature(GameContext& game) {
    Add<PlayShotSoundSystem>(game);
    Add<PlayShotSoundWithDelaySystem>(game);
    Add<PlayNonInteractiveLetterSoundSystem>(game);
}

TransformFeature::TransformFeature(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene) {
    // Changes come first and copies after, so the scene objects get this frame's values. With the
    // order turned round they would lag a frame behind their entities.
    Add<ScaleToValueSystem>(game);
    Add<MoveToValueSystem>(game);
    Add<SynchronizePositionSystem>(game);
    Add<SynchronizeSizeSystem>(game);
    Add<SynchronizeCameraPositionSystem>(cutscene);
    // Follows the position copy because it measures the button against the letter's object, not
    // against the Position component.
    Add<SynchronizeButtonScaleSystem>(game, levels);
}

// An entity with a Delay or an InterpolationScale keeps its target but does not move until that
// component is gone.
MoveToValueSystem::MoveToValueSystem(GameContext& game)
    : _group(game.GetGroup(AllOf(M::Position, M::MoveToValue, M::Speed, M::Movable)
                               .NoneOf(M::Disabled, M::Delay, M::InterpolationScale))) {}

void MoveToValueSystem::Execute() {
    for (GameEntity* entity : _group.GetEntities()) {
        const auto& target = entity->moveToValue();
        const Vector3 to(target.x, target.y, target.z);
        const Vector3 at = entity->position().value;
        const Vector3 way = to - at;
        // Speed is a distance per run, not multiplied by frame time. From x 0 to 25 at speed 10
        // the entity stands at 10, 20 and then exactly 25, because a step that would reach the
        // target is replaced by the target itself.
        const float step = entity->speed().value;
        const Vector3 next = way.Magnitude() <= step ? to : at + way.Normalized() * step;
        entity->ReplacePosition(next);
        // The target is dropped once less than a unit is left, even if it was not hit exactly:
        // 10.5 units at speed 10 end 0.5 short, and the entity stays there.
        if (Vector3::Distance(next, to) < 1) entity->RemoveMoveToValue();
    }
}

ActivateBackgroundSoundsOnNewLevelSystem::ActivateBackgroundSoundsOnNewLevelSystem(LevelsContext& levels,
                                                                                   GameContext& game)
    : ReactiveSystem(levels, L::CurrentLevel.Added()), _game(game) {}

void ActivateBackgroundSoundsOnNewLevelSystem::React(const std::vector<LevelsEntity*>&) {
    if (GameEntity* sound = _game.backgroundSoundEntity()) sound->isPlayingSound(true);
}

AddFinalLetterSoundSystem::AddFinalLetterSoundSystem(LevelsContext& levels, GameContext& game)
    : ReactiveSystem(levels, L::CurrentLevel.Removed()),
      _levels(levels),
      _letters(game.GetGroup(AllOf(M::ElevatorLetter, M::LetterInButton, M::Position, M::Name, M::LevelLink))) {}

// The trigger is the flag leaving the old level, but the level read here is whichever is current
// by the time this runs. If none is, or it has no id, no letter speaks.
void AddFinalLetterSoundSystem::React(const std::vector<LevelsEntity*>&) {
    const LevelsEntity* level = _levels.currentLevelEntity();
    if (!level || !level->hasLevelId()) return;
    std::vector<GameEntity*> letters;
    // With level 3 current, this picks the letters linked to level 2.
    for (GameEntity* letter : _letters.GetEntities())
        if (letter->levelLink().value == level->levelId().value - 1) letters.push_back(letter);
    std::ranges::stable_sort(letters, {}, [](const GameEntity* l) { return l->position().value.x; });
    float delay = 0;
    // Starts are spaced 1.5 apart from left to right: three letters get delays of 0, 1.5 and 3.
    for (GameEntity* letter : letters) {
        if (!PhonicsAudioInfo::IsMutedCurrentLevel()) {
            letter->ReplaceRepeatSoundWithDelay(letter->name().value, delay, false, false);
            letter->ReplaceSoundDelay(delay);
            letter->isPlayingSound(true);
        }
        delay += 1.5f;
    }
}

SynchronizeCameraPositionSystem::SynchronizeCameraPositionSystem(CutsceneContext& cutscene)
    : _group(cutscene.GetGroup(AllOf(C::Camera, C::Position, C::Movable, C::CameraBehaviour, C::Speed))) {}

void SynchronizeCameraPositionSystem::Execute() {
    for (CutsceneEntity* camera : _group.GetEntities())
        if (const Ref<ICamera> rig = camera->cameraBehaviour().value) rig->ReplacePosition(camera->position().value);
}

SynchronizeButtonScaleSystem::SynchronizeButtonScaleSystem(GameContext& game, LevelsContext& levels)
    : _game(game),
      _levels(levels),
      _letters(game.GetGroup(
          AllOf(M::LetterInButton, M::IndexNumber, M::LetterBehaviour).NoneOf(M::Disabled, M::InterpolationScale))) {}

// Takes the gap between legs and button, less 50, times the button's factor, and caps it at 0.4.
// With the button at 100 and a factor of 0.002, legs at 250 give 0.2, while legs at 400 would give
// 0.5 and get 0.4. abs makes a negative result positive: legs at 100 give 0.1, not -0.1.
float SynchronizeButtonScaleSystem::ButtonScale(float legs, float button, float scaleKof) {
    return std::abs(std::min((legs - button - 50) * scaleKof, 0.4f));
}

void SynchronizeButtonScaleSystem::Execute() {
    const LevelsEntity* level = _levels.currentLevelEntity();
    if (!level || level->isDontAnimateButtons() || !level->hasLevelId()) return;
    const GameEntity* station = _game.GetEntityWithFireworkId(level->levelId().value);
    if (!station || !station->hasButtonsLinks()) return;
    const auto& buttons = station->buttonsLinks().value;
    for (GameEntity* letter : _letters.GetEntities()) {
        // IndexNumber is the letter's place in the station's button list. A number outside the
        // list, or one that leads to an empty entry, is passed over and the other letters still
        // press theirs.
        const int index = letter->indexNumber().value;
        if (index < 0 || index >= static_cast<int>(buttons.size())) continue;
        const Ref<IFireworkButton> button = buttons[static_cast<std::size_t>(index)];
        if (!button) continue;
        const float legs = letter->letterBehaviour().value->GetChildObjectPosition().y;
        button->SetYScale(ButtonScale(legs, button->GetPosition().y, button->ScaleKof()));
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
