/*
 * Hands the five behaviour types of the picture puzzles to the type registry in a single call,
 * `RegisterTypes`.
 */
#include "toolkit/puzzles/module.h"

#include "engine/base/reflection.h"
#include "toolkit/puzzles/concentric.h"
#include "toolkit/puzzles/stars.h"
#include "toolkit/puzzles/strokes.h"

namespace Zelk::ToolKit::Puzzles {

void RegisterTypes() {
    Types::Register<RotaterBehaviour, ConcentricBehaviour, StrokeBehaviour, StarBehaviour, BackgroundBehaviour>();
}

}  // namespace Zelk::ToolKit::Puzzles
