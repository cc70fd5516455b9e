/*
 * Gives out systems one at a time behind ISystem, so a caller can run one without building its
 * whole feature. The caller owns the new system and must keep the context alive for as long as it
 * is used. A system run alone finds only what is already on the context, so the entities and flags
 * its neighbours would supply have to be set up first.
 */
#pragma once

// Single systems of the features, for tests that run one or a few alone on the context.

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "contexts/bathyscaphe_game.h"

namespace Zelk::Quorvane::Games::Bathyscaphe::Systems {

std::unique_ptr<ISystem> MouseClickSystem(BathyscapheGameContext& context);
std::unique_ptr<ISystem> ReactionBlockedInput(BathyscapheGameContext& context);
std::unique_ptr<ISystem> ReactionClickOnInteractiveSystem(BathyscapheGameContext& context);
std::unique_ptr<ISystem> BlockedInputSystem(BathyscapheGameContext& context);
std::unique_ptr<ISystem> ReactionToPutLetterInBathyscaphe(BathyscapheGameContext& context);
std::unique_ptr<ISystem> AmountPutLetterInBathyscaphe(BathyscapheGameContext& context);
// Acts only when NeedFinishGame, NeedMove, a camera and a bathyscaphe are all present.
std::unique_ptr<ISystem> FinishGame(BathyscapheGameContext& context, std::shared_ptr<ISceneParameters> parameters);

std::unique_ptr<ISystem> BathyscapheReactionToMouseDown(BathyscapheGameContext& context);
std::unique_ptr<ISystem> BathyscapheReactionToMouseUp(BathyscapheGameContext& context);
std::unique_ptr<ISystem> BathyscapheMoveTargetSystem(BathyscapheGameContext& context);
std::unique_ptr<ISystem> StartMoveDown(BathyscapheGameContext& context);

std::unique_ptr<ISystem> GeneratedLetter(BathyscapheGameContext& context);
std::unique_ptr<ISystem> SetActiveLetter(BathyscapheGameContext& context);
std::unique_ptr<ISystem> RestartPositionLetterLogic(BathyscapheGameContext& context);

std::unique_ptr<ISystem> TentacleSetTarget(BathyscapheGameContext& context);
std::unique_ptr<ISystem> TentacleReachesToInteractiveDistance(BathyscapheGameContext& context);

}  // namespace Zelk::Quorvane::Games::Bathyscaphe::Systems
