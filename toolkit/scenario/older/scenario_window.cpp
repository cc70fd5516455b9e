/*
 * Draws the older player's debug window afresh on each pass from the static state of
 * ScenarioPlayer. The chosen tag is not kept here: it is read from the overlay's log filter,
 * changed by the toggles and written back in the same pass.
 */
#include "toolkit/scenario/older/scenario_window.h"

#include "toolkit/legacy/shell/debug_gui.h"
#include "toolkit/scenario/older/scenario_player.h"

namespace Zelk::Modules::ToolKit::Scenario {

ScenarioWindow::ScenarioWindow()
    : GuiWindow([](GuiWindow& window) { static_cast<ScenarioWindow&>(window).DrawTags(); }) {
    title = "Scenarios";
    windowRect = {0, 0, 200, 200};
    Center();
}

void ScenarioWindow::DrawTags() {
    if (!buttonStyle) {
        // Built once from the skin's button and shared by all such windows, so the alignment and
        // margin set here stay out of the skin.
        buttonStyle = std::make_unique<GuiStyle>(Gui::Skin().button);
        buttonStyle->alignment = TextAlignment::Left;
        buttonStyle->margin = {};
    }
    const Ref<Zelk::ToolKit::DebugGUI> overlay = FindObjectOfType<Zelk::ToolKit::DebugGUI>(true);
    // Without an overlay or its log window the toggles still draw, but a press has nowhere to be
    // kept.
    std::string* filter = overlay && overlay->wndLogs ? &overlay->wndLogs->filterTag : nullptr;
    std::string current = filter ? *filter : std::string();
    for (const std::string& tag : ScenarioPlayer::AllThreadTags()) {
        const bool on = tag == current;
        const bool now = GuiLayout::Toggle(on, GuiContent(tag), *buttonStyle, {.expandWidth = false});
        // At most one tag is current: with "a" on, pressing "b" moves the filter to "b", and
        // pressing "b" again clears it.
        if (now && !on) current = tag;
        if (!now && on) current.clear();
    }
    if (filter) *filter = current;
    for (const auto& [name, value] : ScenarioPlayer::GlobalVars()) GuiLayout::Label(GuiContent(name + " := " + value));
    for (const auto& [name, value] : ScenarioPlayer::GlobalObjVars()) {
        std::string objectName;
        if (const Ref<SceneObject> object = value.As<SceneObject>()) {
            objectName = object->name;
        } else if (const auto* asset = dynamic_cast<const Asset*>(value.Get())) {
            objectName = asset->name;
        }
        GuiLayout::Label(GuiContent(name + " := " + objectName));
    }
}

}  // namespace Zelk::Modules::ToolKit::Scenario
