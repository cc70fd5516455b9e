/*
 * Registers the platforms game's classes with `Types` in one call: first the scene entries, then
 * the behaviours of its scene objects, then the cutscene and animator scripts, and last the
 * timeline types.
 */
#include "games/platforms/module.h"

#include "games/platforms/behaviours.h"
#include "games/platforms/bootstrap.h"
#include "games/platforms/timeline_tracks.h"

namespace Zelk::Quorvane::Games::Platforms {

void RegisterTypes() {
    using namespace Behaviours;
    // The three variant bootstraps are listed beside `CurrentGameResolver`, which adds one of them
    // at run time.
    Types::Register<CurrentGameResolver, PlatformCubeBootstrap, PlatformBalloonBootstrap, PlatformFlyingBootstrap,
                    PlatformBootstrap>();
    Types::Register<PlatformCubeBehaviour, PlatformBalloonBehaviour, FlyingPlatformBehaviour,
                    PlatformCharacterBehaviour, CarriageBehaviour, MaterialMoverBehaviour,
                    BalloonPlatformHandHelperMember, FlyingPlatformHandHelperMember, PlatformsFireworkBehaviour>();
    Types::Register<StartCarriageAnimation, PlatformCutsceneMover, AnimatorStateScripts::ResetState>();
    TimelineExtensions::RegisterTypes();
}

}  // namespace Zelk::Quorvane::Games::Platforms
