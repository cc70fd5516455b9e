/*
 * Keeps the controller's object through scene loads and lets the current instance alone update the
 * stack.
 */
#include "toolkit/engine/older/audio.h"

namespace Zelk::Modules::ToolKit::Scenario {

void AudioController::OnCreated() {
    BehaviourSingleton::OnCreated();
    KeepAcrossSceneLoads(sceneObject);
}

void AudioController::LateUpdate() {
    if (Instance() == this) Stack().Update();
}

}  // namespace Zelk::Modules::ToolKit::Scenario
