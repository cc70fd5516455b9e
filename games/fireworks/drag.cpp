/*
 * Systems that carry a letter from its walk to its seat in a button, sharing state only through
 * components and flags on the game and levels entities. While UnderTap is set, the letter follows
 * the pointer, silhouettes of its name are highlighted, and its distance to one of them is tested.
 * Coming near enough clears UnderTap, which ends the following and puts the highlight out;
 * LetterInButton later starts the sinking move. The drag systems rewrite the same position within
 * one pass, so the order in which the features add them matters.
 */
#include "games/fireworks/drag.h"

#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "games/fireworks/interfaces.h"
#include "games/fireworks/settings.h"
#include "games/shared/letter.h"
#include "games/shared/letter_systems.h"
#include "games/shared/silhouettes.h"
#include "toolkit/legacy/input/input_mt.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

// Alpha gained per pass, not per second: from 0 it takes 56 steps to get past kShownAlpha, ending
// near 0.659.
constexpr float kFadeStep = 3.f / 255;
constexpr float kShownAlpha = 0.65f;
constexpr float kSinkSpeed = 10;

// Walks free letters along x by speed times frame time: 200 at 0.02 s gives 4 units, and a
// negative speed walks left. Holding a letter does not exclude it, so the follower has to run
// later in the pass to overwrite this step.
class MoveLetterSystem final : public IExecuteSystem {
public:
    explicit MoveLetterSystem(GameContext& game)
        : _group(game.GetGroup(AllOf(M::Letter, M::Position, M::Speed, M::Movable)
                                   .NoneOf(M::Disabled, M::LetterInButton, M::MoveToValue))) {}
    void Execute() override {
        for (GameEntity* letter : _group.GetEntities()) {
            Vector3 at = letter->position().value;
            at.x += letter->speed().value * Time::Delta();
            letter->ReplacePosition(at);
        }
    }

private:
    Group<GameEntity> _group;
};

// Keeps a held letter's own depth before the follower replaces it with kHeldLetterDepth. Leaving
// out letters that already have LastZPosition protects a saved depth from being overwritten.
class SaveLastZPosSystem final : public IExecuteSystem {
public:
    explicit SaveLastZPosSystem(GameContext& game)
        : _group(game.GetGroup(AllOf(M::LetterBehaviour, M::UnderTap, M::Position).NoneOf(M::LastZPosition))) {}
    void Execute() override {
        for (GameEntity* letter : _group.GetEntities()) letter->AddLastZPosition(letter->position().value.z);
    }

private:
    Group<GameEntity> _group;
};

class FireworksMouseFollowerSystem final : public IExecuteSystem {
public:
    explicit FireworksMouseFollowerSystem(GameContext& game)
        : _camera(Camera::Main()), _group(game.GetGroup(AllOf(M::LetterBehaviour, M::UnderTap, M::Position))) {}
    void Execute() override {
        // A camera missing at construction is looked up again on each pass, and letters stay where
        // they are until one is found.
        if (!_camera) _camera = Camera::Main();
        if (!_camera) return;
        for (GameEntity* letter : _group.GetEntities()) {
            const Vector3 finger = _camera->ScreenToWorldPoint(ToolKit::InputMT::mousePosition());
            // Only x and y come from the pointer; the depth is fixed. Both the entity and its
            // behaviour get the point, because the next system changes the entity's depth alone.
            const Vector3 at(finger.x, finger.y, kHeldLetterDepth);
            letter->ReplacePosition(at);
            letter->letterBehaviour().value->ReplacePosition(at);
        }
    }

private:
    Ref<Camera> _camera;
    Group<GameEntity> _group;
};

// Puts the saved depth back on the entity while UnderTap is still set, so in the same pass as the
// follower and before the distance test. Without it that test would measure from -1000. Removing
// LastZPosition lets the depth be saved afresh on the next pass.
class ReturnZPosAfterUntapSystem final : public IExecuteSystem {
public:
    explicit ReturnZPosAfterUntapSystem(GameContext& game)
        : _group(game.GetGroup(AllOf(M::UnderTap, M::Position, M::LastZPosition))) {}
    void Execute() override {
        for (GameEntity* letter : _group.GetEntities()) {
            Vector3 at = letter->position().value;
            at.z = letter->lastZPosition().value;
            letter->ReplacePosition(at);
            letter->RemoveLastZPosition();
        }
    }

private:
    Group<GameEntity> _group;
};

class MoveToSilhouetteAfterNearTheSilhouetteSystem final : public IExecuteSystem {
public:
    MoveToSilhouetteAfterNearTheSilhouetteSystem(GameContext& game, LevelsContext&)
        : _game(game),
          _letters(game.GetGroup(AllOf(M::UnderTap, M::LetterBehaviour, M::Position)
                                     .NoneOf(M::IndexNumber, M::TargetSilhouette, M::Untapped))),
          _silhouettes(game.GetGroup(AllOf(M::Silhouette, M::EmptySilhouette, M::SilhouetteId))) {}
    void Execute() override {
        const GameEntity* defaults = _game.defaultValuesEntity();
        // The reach falls back to 450 when there is no defaults entity or it carries no distance.
        const float reach = defaults && defaults->hasSilhouetteInteractionDistance()
                                ? defaults->silhouetteInteractionDistance().value
                                : 450;
        for (GameEntity* letter : _letters.GetEntities()) {
            GameEntity* silhouette = nullptr;
            // The first empty silhouette with the letter's name is taken, not the nearest, so with
            // two of the same name only one is measured.
            for (GameEntity* each : _silhouettes.GetEntities()) {
                if (each->hasName() && each->name().value == letter->name().value) {
                    silhouette = each;
                    break;
                }
            }
            if (!silhouette) return;
            const Vector2 body = letter->letterBehaviour().value->GetDeltaBodyByLetterPos();
            const Vector3 s = silhouette->hasPosition() ? silhouette->position().value : Vector3();
            const Vector3 point(s.x + body.x, s.y + body.y, 0);
            // The distance includes depth, as the target point lies at z 0. With a reach of 450, a
            // letter at z -300 must come within about 335 units on the screen plane.
            if (Vector3::Distance(letter->position().value, point) < reach) {
                // This only ends the hold and does not move the letter. Losing UnderTap takes it
                // out of the follower's group and triggers the highlight's removal.
                letter->isUnderTap(false);
                letter->isInteractable(false);
            }
        }
    }

private:
    GameContext& _game;
    Group<GameEntity> _letters;
    Group<GameEntity> _silhouettes;
};

class AddMoveToValueAfterSetLetterSystem final : public ReactiveSystem<GameEntity> {
public:
    AddMoveToValueAfterSetLetterSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::LetterInButton.Added()), _levels(levels) {}

private:
    // Letters that already have a MoveToValue are passed over, since React adds that component
    // rather than replacing it.
    bool Filter(GameEntity* e) override { return e->hasPosition() && e->hasSpeed() && !e->hasMoveToValue(); }
    void React(const std::vector<GameEntity*>& entities) override {
        if (LevelsEntity* level = _levels.currentLevelEntity()) level->isDontAnimateButtons(false);
        for (GameEntity* letter : entities) {
            letter->ReplaceSpeed(kSinkSpeed);
            const Ref<ILetter> character =
                letter->hasLetterBehaviour() ? letter->letterBehaviour().value : Ref<ILetter>();
            if (character) character->StopAnim();
            const Vector3 at = letter->position().value;
            const float foot = character ? character->DistToFoot() : 0;
            // The target keeps x and depth and changes only the height: a foot distance of 40 puts
            // it 140 below the letter's y plus the offset. Without a behaviour the foot counts as
            // 0.
            letter->AddMoveToValue(at.x, at.y + Statics::offsetAfterLetterSet - (foot + 100), at.z);
        }
    }

    LevelsContext& _levels;
};

// Lights every empty silhouette that shares a held letter's name, duplicates included. Those
// already lit are left out of the group, so the flag is set once.
class AddHighlightComponentToSilhouettesSystem final : public IExecuteSystem {
public:
    explicit AddHighlightComponentToSilhouettesSystem(GameContext& game)
        : _held(game.GetGroup(AllOf(M::Letter, M::Name, M::UnderTap))),
          _silhouettes(game.GetGroup(AllOf(M::EmptySilhouette, M::Name).NoneOf(M::Disabled, M::Highlighting))) {}
    void Execute() override {
        for (const GameEntity* letter : _held.GetEntities())
            for (GameEntity* silhouette : _silhouettes.GetEntities())
                if (silhouette->name().value == letter->name().value) silhouette->isHighlighting(true);
    }

private:
    Group<GameEntity> _held;
    Group<GameEntity> _silhouettes;
};

class RemoveHighlightComponentToSilhouettesSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit RemoveHighlightComponentToSilhouettesSystem(GameContext& game)
        : ReactiveSystem(game, M::UnderTap.Removed()), _lit(game.GetGroup(AllOf(M::Highlighting))) {}

private:
    void React(const std::vector<GameEntity*>&) override {
        // Puts out all lit silhouettes, whichever letter was let go. If another letter is still
        // held, the adding system lights its silhouettes again on the next pass.
        for (GameEntity* silhouette : _lit.GetEntities()) silhouette->isHighlighting(false);
    }

    Group<GameEntity> _lit;
};

// Fades silhouettes in, then starts the button at the same index. A highlighted silhouette drops
// out of the group, so its fade pauses until the highlight goes.
class ChangeSilhouetteAlphaOnStartSystem final : public IExecuteSystem {
public:
    ChangeSilhouetteAlphaOnStartSystem(GameContext& game, LevelsContext& levels)
        : _game(game),
          _levels(levels),
          _group(game.GetGroup(AllOf(M::Silhouette, M::SilhouetteBehaviour, M::Color, M::ChangeAlpha)
                                   .NoneOf(M::Delay, M::Disabled, M::Highlighting))) {}
    void Execute() override {
        const LevelsEntity* level = _levels.currentLevelEntity();
        if (!level || !level->hasLevelId()) return;
        for (GameEntity* silhouette : _group.GetEntities()) {
            const auto material = silhouette->silhouetteBehaviour().value->GetMaterial();
            if (material && material->GetColor().a < kShownAlpha) {
                Color colour = silhouette->color().value;
                colour.a += kFadeStep;
                // Both copies must be written: the test above reads the material's alpha, while
                // the next step starts from the component's colour.
                silhouette->ReplaceColor(colour);
                material->SetColor(colour);
                continue;
            }
            const GameEntity* station = _game.GetEntityWithFireworkId(level->levelId().value);
            if (!station || !station->hasButtonsLinks() || !silhouette->hasIndexNumber()) continue;
            const auto& buttons = station->buttonsLinks().value;
            const int index = silhouette->indexNumber().value;
            // The index may lie outside the list or point at an empty slot: with three buttons,
            // index 3 is skipped.
            if (index >= 0 && index < static_cast<int>(buttons.size()) && buttons[static_cast<std::size_t>(index)])
                buttons[static_cast<std::size_t>(index)]->StartAnim();
        }
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
    Group<GameEntity> _group;
};

// Sets the flag that the highlight and distance systems look for. Clearing EmptySilhouette alone
// does not last, as it returns on the next pass unless ReadyToDestroySilhouette is set.
class SetEmptySilhoutteSystem final : public IExecuteSystem {
public:
    explicit SetEmptySilhoutteSystem(GameContext& game)
        : _group(game.GetGroup(AllOf(M::Silhouette).NoneOf(M::EmptySilhouette, M::ReadyToDestroySilhouette))) {}
    void Execute() override {
        for (GameEntity* silhouette : _group.GetEntities()) silhouette->isEmptySilhouette(true);
    }

private:
    Group<GameEntity> _group;
};

}  // namespace

// Saving the depth, following the pointer, restoring the depth and testing the distance must stay
// in this order, because each relies on the position left by the one before.
FireworksMoveFeature::FireworksMoveFeature(GameContext& game, LevelsContext& levels,
                                           const AnimationService& animationService) {
    Add<MoveLetterSystem>(game);
    Add<SaveLastZPosSystem>(game);
    Add<FireworksMouseFollowerSystem>(game);
    Add<ReturnZPosAfterUntapSystem>(game);
    Add<DecideLetterMoveTargetOnUnTap>(game);
    Add<MoveToSilhouetteAfterNearTheSilhouetteSystem>(game, levels);
    Add<MoveToSilhouetteAfterMouseUpSystem>(game, levels, animationService);
    Add<AddMoveToValueAfterSetLetterSystem>(game, levels);
}

HighlightFeature::HighlightFeature(GameContext& game) {
    Add<AddHighlightComponentToSilhouettesSystem>(game);
    Add<RemoveHighlightComponentToSilhouettesSystem>(game);
    Add<HighlightingSilhouetteSystem>(game);
    Add<UnHighlightSilhouetteSystem>(game);
}

SilhouetteControlFeature::SilhouetteControlFeature(GameContext& game, LevelsContext& levels) {
    Add<ChangeSilhouetteAlphaOnStartSystem>(game, levels);
    Add<DestroySilhouetteWhenReadySystem>(game);
    Add<SetEmptySilhoutteSystem>(game);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
