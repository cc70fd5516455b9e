#pragma once

#include "toolkit/core/singletons/singletons.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario {

// The instance is kept for each derived class, so both generations can rest on one base.
using Newer::BehaviourSingleton;
using Newer::BehaviourSingletonAttribute;

}  // namespace Zelk::Modules::ToolKit::Scenario
