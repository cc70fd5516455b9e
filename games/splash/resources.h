#pragma once

// The templates and materials that every splash level uses, loaded once a run.

#include <memory>

#include "app/world/components/splash.h"

namespace Zelk::Quorvane::Games::Splash {

using Vantorin::Components::SplashResources;

/// From the shipped resources, by their paths. The templates whose roots it holds are kept while it is.
std::shared_ptr<SplashResources> LoadSplashResources();

}  // namespace Zelk::Quorvane::Games::Splash
