#include "games/bubbles/module.h"

#include "engine/base/reflection.h"
#include "games/bubbles/behaviours.h"
#include "games/bubbles/bootstrap.h"
#include "games/bubbles/cutscene.h"
#include "games/bubbles/recorded_drawing.h"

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
}

}  // namespace Zelk::Quorvane::Games::Bubbles
