#pragma once

// The characters' own behaviour: the finger on a character that still has snow makes it giggle; on a clean one it
// asks for a little dance.

#include <string>

#include "contexts/eraser_game.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::Eraser {

class EraserLetterBehaviour final : public Behaviour {
public:
    std::string animationName = "GIGGLES";

    static void Describe(Type<EraserLetterBehaviour>& type) {
        type.Field("animationName", &EraserLetterBehaviour::animationName);
    }

    /// The finger came onto the character.
    void Press();
    /// The finger left it, or was lifted.
    void Leave();

private:
    void Start() override;
    void Update() override;
    void OnPointerDown() override { Press(); }
    void OnPointerEnter() override;
    void OnPointerExit() override { Leave(); }
    void OnPointerUpAsButton() override { Leave(); }
    EraserGameEntity* Entity() const;

    EraserGameContext* game_ = nullptr;
};

}  // namespace Zelk::Quorvane::Games::Eraser
