#pragma once

#include "contexts/bathyscaphe_game.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {

/// What a claw's touch does to a fish or a wrong letter.
class InteractiveAct {
public:
    virtual ~InteractiveAct() = default;
    virtual void Act(BathyscapheGameEntity* touched) = 0;
};

/// The fish darts off with a sound of surprise and is sent out of the scene, to come back later.
class FishInteractiveAct final : public InteractiveAct {
public:
    explicit FishInteractiveAct(Ref<BathyscapheGameEntity> sound) : entitySound(std::move(sound)) {}
    void Act(BathyscapheGameEntity* fish) override;

    Ref<BathyscapheGameEntity> entitySound;
};

/// The wrong letter pulls a face and spins away out of the view.
class WrongLetterInteractiveAct final : public InteractiveAct {
public:
    void Act(BathyscapheGameEntity* letter) override;
};

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
