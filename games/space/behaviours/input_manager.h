#pragma once

#include "engine/scene/behaviour.h"
#include "games/space/interfaces.h"

namespace Zelk::Quorvane::Games::Space {

/// On a letter's model: whether the press that landed on it still holds, wherever the finger has gone since. The
/// multi-touch input sends it the two messages by name.
class InputManager final : public Behaviour, public IInputCheck {
public:
    bool IsTap() const override { return isTap_; }
    void SetIsTap(bool tap) override { isTap_ = tap; }

    void OnMouseDownMT() { isTap_ = true; }
    void OnMouseUpMT() { isTap_ = false; }

    static void Describe(Type<InputManager>& type) {
        type.Method("OnMouseDownMT", &InputManager::OnMouseDownMT).Method("OnMouseUpMT", &InputManager::OnMouseUpMT);
    }

private:
    bool isTap_ = false;
};

}  // namespace Zelk::Quorvane::Games::Space
