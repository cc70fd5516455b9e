#pragma once

// The "pressbtn" line of either scenario generation: it presses the sprite interface control on its object as if a
// finger tapped it.

#include "toolkit/coloring/sprite_gui.h"
#include "toolkit/legacy/input/mouse_emulator.h"
#include "toolkit/scenario/core/stage.h"

namespace Zelk::ToolKit::LegacyDrawing {

/// Makes the control count as under the pointer for this frame and the next, and holds button 0 of the emulated mouse
/// down from this frame into the next, its own input switched off so that the real pointer does not lift it; then
/// gives the emulator back the input switch it had.
template <class G>
class PressButtonLine : public Scenario::Core::Stage<G> {
public:
    void Init(const std::string&, const Scenario::Args&) override {
        this->IsFinished = true;
        const Ref<SceneObject> target = this->template MainObject<SceneObject>();
        if (!target) return;
        const Ref<SpriteGUIWidget> widget = target->GetComponent<SpriteGUIWidget>();
        const Ref<SpriteGUIController> controller = SpriteGUIController::Instance();
        const Ref<MouseEmulator> mouse = MouseEmulator::Instance();
        // Without an interface to press through there is nothing to press.
        if (!widget || !controller || !mouse) return;
        controller->EmulateMouseCollision(widget, 1);
        mouse->SetButton(0, true);
        mouse->SetButtonDelta(0, 1);
        prevUserInput = mouse->UserInput;
        mouse->UserInput = false;
        this->IsFinished = false;
    }

    void Update() override {
        if (this->IsFinished) return;
        if (++updateCounter < 2) return;
        if (const Ref<MouseEmulator> mouse = MouseEmulator::Instance()) mouse->UserInput = prevUserInput;
        this->IsFinished = true;
    }

protected:
    /// The emulator's input switch before the press.
    bool prevUserInput = true;
    /// Steps taken: the first comes in the frame of the press.
    int updateCounter = 0;
};

}  // namespace Zelk::ToolKit::LegacyDrawing
