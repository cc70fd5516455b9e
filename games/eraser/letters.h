#pragma once

// The characters' own behaviour: the finger on a character that still has snow makes it giggle; on a clean one it
// asks for a little dance.

#include <string>

#include "contexts/eraser_game.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane {
class ISceneParameters;
}

namespace Zelk::Quorvane::Games::Eraser {

/// What a launch puts under the snow: the word, and where in it its family stands.
struct EraserWordOfLaunch {
    /// The syllable in lower case, or the number as it is; empty for anything else.
    std::string text;
    /// In characters; -1 when the family is not in the word.
    int familyIndex = 0;
    int familyLetterCount = 0;

    /// Whether the family's letters hold hands and clean as one: two or more, and found in the word.
    bool HasBaseWord() const { return familyLetterCount >= 2 && familyIndex >= 0; }
};

EraserWordOfLaunch ReadWord(const ISceneParameters* parameters);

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
