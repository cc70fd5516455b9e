/*
 * Updates the shared sound stack from one controller and reuses a single slot for clicks.
 */
#include "toolkit/engine/audio/audio.h"

namespace Zelk::ToolKit {

void AudioController::LateUpdate() {
    if (Instance() == this) Stack().Update();
}

std::shared_ptr<Sound>& Audio::ClickSound() {
    static Immortal<std::shared_ptr<Sound>> sound;
    return *sound;
}

void Audio::PlayClick(float volume) {
    std::shared_ptr<Sound>& click = ClickSound();
    // A muted or finished click is cleared away first, so it cannot block the next.
    if (click && (click->Volume() <= 0 || !click->IsPlaying())) click->Destroy();
    if (!IsLive(click)) click = PlaySound(Resources::Load<AudioClip>(PathToClickAudio), volume);
}

}  // namespace Zelk::ToolKit
