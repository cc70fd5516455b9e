/*
 * Puts the film scene's one behaviour, MirrowinBootstrap, into the engine's registry of reflected
 * types.
 */
#include "games/timelines/module.h"

#include "engine/base/reflection.h"
#include "games/timelines/timelines.h"

namespace Zelk::Quorvane::Games::OnlyTimelines {

void RegisterTypes() { Types::Register<MirrowinBootstrap>(); }

}  // namespace Zelk::Quorvane::Games::OnlyTimelines
