#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/navigation/scene_parameters.h"
#include "contexts/boxes_game.h"
#include "contexts/live_letters.h"
#include "engine/ecs/systems.h"
#include "games/pairs/hand_helper.h"

namespace Zelk::Quorvane::Games::Boxes {

/// The whole game, in the order in which its systems run: the letters and boxes, the start cutscene, the idle
/// animations, opening, comparing and closing, the flying boxes, the finish, the sounds, the letters' animators and
/// clips, and the hint hand.
class LiveLettersBoxesSystems final : public Feature {
public:
    LiveLettersBoxesSystems(LiveLettersContext& liveLettersContext, BoxesGameContext& game,
                            std::shared_ptr<MinigameSceneParameters> sceneParameters, Assets& assets,
                            BundleName characterBundle, std::vector<std::string> characterNames,
                            BundleName soundBundle);

private:
    HandHelper::HelperParamsServicePairs params_;
    HandHelper::HelperInitServicePairs init_;
};

/// The seconds that a box takes to open in an environment.
float OpeningSeconds(const std::string& hiderName);

}  // namespace Zelk::Quorvane::Games::Boxes
