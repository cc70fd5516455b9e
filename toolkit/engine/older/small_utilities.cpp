#include "toolkit/engine/older/small_utilities.h"

#include "engine/ui/gui/gui.h"

namespace Zelk::Modules::ToolKit::Scenario {

std::optional<std::string> Clipboard::Get(int mode) {
    std::string text = Gui::Clipboard();
    if (text.empty() && (mode == 0 || mode == 1)) return std::nullopt;
    return text;
}

void Clipboard::Set(const std::string& data, bool even_empty, int mode) {
    if (data.empty() && !even_empty) return;
    Gui::SetClipboard(data);
}

}  // namespace Zelk::Modules::ToolKit::Scenario
