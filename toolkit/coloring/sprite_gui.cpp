#include "toolkit/coloring/sprite_gui.h"

#include <vector>

#include "toolkit/legacy/input/mouse_emulator.h"

namespace Zelk::ToolKit::Coloring {
namespace {

std::vector<Ref<SpriteGUIController>>& Live() {
    static std::vector<Ref<SpriteGUIController>> live;
    return live;
}

}  // namespace

void SpriteGUIWidget::Press() {
    ++presses_;
    Pressed.Raise(*this);
}

Ref<SpriteGUIController> SpriteGUIController::Instance() {
    std::erase_if(Live(), [](const Ref<SpriteGUIController>& each) { return !each; });
    return Live().empty() ? Ref<SpriteGUIController>() : Live().front();
}

void SpriteGUIController::OnEnabled() { Live().push_back(Ref<SpriteGUIController>(this)); }
void SpriteGUIController::OnDisabled() {
    std::erase_if(Live(), [this](const Ref<SpriteGUIController>& each) { return !each || each.Get() == this; });
}

void SpriteGUIController::EmulateMouseCollision(Ref<SpriteGUIWidget> widget, int frames) {
    emulated_ = widget;
    frames_ = frames;
    // A button already down counts at once, so that a press as short as a frame is not lost.
    LateUpdate();
}

void SpriteGUIController::LateUpdate() {
    if (!emulated_ || frames_ < 0) return;
    const Ref<MouseEmulator> mouse = MouseEmulator::Instance();
    if (mouse && (mouse->GetButtonDown(0) || mouse->GetButton(0))) {
        emulated_->Press();
        emulated_ = {};
        return;
    }
    if (--frames_ < 0) emulated_ = {};
}

}  // namespace Zelk::ToolKit::Coloring
