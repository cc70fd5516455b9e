#pragma once

// The splash game's own hint hand on the SplashGame context: after a while without touches it rests on a letter that
// is still dirty, and hides there.

#include <string>
#include <utility>

#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "contexts/splash_game.h"

namespace Zelk::Quorvane::Games::Splash {

/// Six seconds before the first hint, five between hints, the hand at z -500.
class HelperParamsServiceSplash final : public HelperParamsService {
public:
    HelperParamsServiceSplash() : HelperParamsService(Pointing(6)) {}
};

/// Makes the hand from "Hand Helper ECS", kept at its size on screen; the hand carries nothing here.
class HelperInitServiceSplash final : public PointingHelperInitService {};

/// The pointing hand, which tests only the letter characters for being in view.
struct SplashHandHelperTraits : PointingHandHelperTraits<SplashGameContext> {
    static Engine::Matcher<SplashGameEntity> OnScreenMembers() {
        using M = SplashGameMatcher;
        return AllOf(M::HandHelperMember, M::LiveLetterCharacter, M::HandHelperPairIndex, M::HandHelperElementActive);
    }
};

using TimeoutFeatureSplash = BasicTimeoutFeature<SplashGameContext>;
using ScreenSizeFeatureSplash = BasicScreenSizeFeature<SplashGameContext>;
using HandHelperFeatureSplash = BasicHandHelperFeature<SplashGameContext, SplashHandHelperTraits>;

}  // namespace Zelk::Quorvane::Games::Splash
