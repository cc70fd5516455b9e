#pragma once

#include <functional>
#include <vector>

#include "engine/base/math/geometry.h"

namespace Engine::Services {

/// The plain panel that stands for an ad on the screen.
struct AdPanel {
    /// In screen pixels.
    Rect area;
    /// A full-screen panel has a close button; a banner is tapped anywhere.
    bool closable = false;
    std::function<void()> tapped;

    Rect Button() const;
};

/// The panels on the screen now, the topmost last.
std::vector<AdPanel> ShownAdPanels();

/// From now on the panels are drawn over everything, and take the touches that begin on them.
void StartShowingAdPanels();

}  // namespace Engine::Services
