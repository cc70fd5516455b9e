#pragma once

// The audio library of the menus and the colouring engine. The mini-games use the one in older/audio.h.

#include "toolkit/core/singletons/singletons.h"
#include "toolkit/engine/audio/audio_stack.h"
#include "toolkit/engine/audio/mixer.h"

namespace Zelk::ToolKit {

/// Plays clips in named groups, and late in every frame fades them and clears away those that have ended.
class AudioController final : public SingletonBehaviour<AudioController>,
                              public AudioControllerOperations<AudioController> {
private:
    void LateUpdate() override;
};

class Audio : public AudioFacade<AudioController> {
public:
    static constexpr const char* PathToClickAudio = "UI/Sounds/SingleClick";

    /// The last click played.
    static std::shared_ptr<Sound>& ClickSound();
    /// Does nothing while a click can still be heard, so that quick taps never stack.
    static void PlayClick(float volume = 1);
};

}  // namespace Zelk::ToolKit
