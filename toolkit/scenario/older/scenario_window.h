#pragma once

// The older player's debug window: the thread tags, to filter the log by, and the shared variables.

#include <memory>

#include "engine/ui/gui/gui.h"
#include "toolkit/engine/gui/gui_helper.h"
#include "toolkit/engine/gui/gui_window.h"
#include "toolkit/engine/gui/split_rect.h"

namespace Zelk::Modules::ToolKit::Scenario {

using Zelk::ToolKit::GuiWindow;
namespace GUIHelper = Zelk::ToolKit::GuiHelper;
namespace SplitRect = Zelk::ToolKit::SplitRect;

/// "Scenarios": a toggle for each thread tag, which filters the overlay's log, then every shared variable.
class ScenarioWindow final : public GuiWindow {
public:
    ScenarioWindow();

private:
    static inline std::unique_ptr<GuiStyle> buttonStyle;

    void DrawTags();
};

}  // namespace Zelk::Modules::ToolKit::Scenario
