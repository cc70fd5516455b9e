#pragma once

// The part of the sprite interface that scripts press: a widget under the emulated pointer, and the controller that
// tells a widget it is under the pointer without a pointer.

#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::Coloring {

/// A pressable sprite of the interface: pressed when the emulated mouse's button 0 goes down while it is under the
/// pointer.
class SpriteGUIWidget final : public Behaviour {
public:
    Event<SpriteGUIWidget&> Pressed;
    static void Describe(Type<SpriteGUIWidget>&) {}
    int PressCount() const { return presses_; }

private:
    friend class SpriteGUIController;
    void Press();
    int presses_ = 0;
};

/// Finds the widget under the pointer; `EmulateMouseCollision` makes one count as under it for some frames.
class SpriteGUIController final : public Behaviour {
public:
    static void Describe(Type<SpriteGUIController>&) {}
    /// The active one, or none: it is never made on demand.
    static Ref<SpriteGUIController> Instance();
    void EmulateMouseCollision(Ref<SpriteGUIWidget> widget, int frames);

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void LateUpdate() override;

    Ref<SpriteGUIWidget> emulated_;
    int frames_ = 0;
};

}  // namespace Zelk::ToolKit::Coloring
