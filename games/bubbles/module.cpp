/*
 * Makes the bubbles game's behaviours and recording assets known to the type registry and ties its
 * cached letters to the app's clean-up. The registrations run on each call, while the clean-up
 * hook is added once.
 */
#include "games/bubbles/module.h"

#include <utility>

#include "app/core/startup/app_hooks.h"
#include "engine/base/reflection.h"
#include "games/bubbles/behaviours.h"
#include "games/bubbles/bootstrap.h"
#include "games/bubbles/cutscene.h"
#include "games/bubbles/recorded_drawing.h"
#include "games/bubbles/settings.h"

namespace Zelk::Quorvane::Games::Bubbles {

void RegisterTypes() {
    Types::Register<BubbleGameBootstrap, BubbleGameBootstrapFirstPhase, BubbleGameBootstrapSecondPhase,
                    DrawableCharacterCutsceneBehaviour, FinishGameAfterFirstPhase>();
    Types::Register<BubbleAnimatorBehaviour, AnimatorBehaviourWithCheckOnGet, BubbleDelayedSound, BucketBehaviour,
                    BucketPaintChildController, BlobBehaviour, StartLetterBehaviour, DecreaseAlphaAfterStartBehaviour,
                    CloudBehaviour>();
    Types::Register<LetterFromBubbleBehaviour, BalloonLetterBehaviour, LetterFromCloudBehaviour,
                    BubbleExplosionBehaviour, DrawBodyBehaviour, BubbleInputTapHandlerBehaviour>();
    Types::Register<DrawHolder, DrawHolderRuntimeContoller>();
    // The game keeps the language's letters apart; they go whenever the app drops its cached letters.
    static bool hooked = false;
    // `std::exchange` gives back the old value, so the first call sees false and adds the hook,
    // and later calls see true and skip it. `CleanUp` only empties the cache; the next `Letters`
    // call fills it again.
    if (!std::exchange(hooked, true)) AppHooks::Get().CleanUpLetterHolders.push_back(&LetterManager::CleanUp);
}

}  // namespace Zelk::Quorvane::Games::Bubbles
