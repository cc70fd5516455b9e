#pragma once

#include <memory>

#include "engine/ecs/systems.h"
#include "engine/scene/behaviour.h"
#include "games/running/helper_hand/services.h"
#include "games/running/services.h"

namespace Zelk::Quorvane::Games::Dashvale {

/// A scene of the hint hand alone: after 3 s it names a tap on "Cube", a swipe across the screen and a carry of
/// "LETTER_A_CONTROL", and the hand takes them in turn.
class HeplperHandBootstrapDelete final : public Behaviour {
public:
    HeplperHandBootstrapDelete();
    ~HeplperHandBootstrapDelete() override;

    static void Describe(Type<HeplperHandBootstrapDelete>&) {}

private:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

    std::unique_ptr<Dashvale_InputService> input;
    std::unique_ptr<HelperHandInstantiateDefault> instantiate;
    EcoSystemParamsDefault eco;
    TouchHelperHandParamsDefault touch;
    SwipeHelperHandParamsDefault swipe;
    CloneBodyDefault cloneBody;
    std::unique_ptr<DragAndDropHelperHandParamsDefault> dragAndDrop;
    std::unique_ptr<Feature> systems;
    std::unique_ptr<Feature> systems2;
};

}  // namespace Zelk::Quorvane::Games::Dashvale
