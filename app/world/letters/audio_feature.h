#pragma once

// Letters play their clip on request through the context's one audio source; the dub voices them after a delay.

#include "app/world/components/letters.h"
#include "engine/audio/audio_source.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::Vantorin {

/// Plays the `Audio` of a letter that sets `NeedPlayAudio`, once and over what plays already, then clears the flag.
/// A letter with a voice type is voiced by the dub instead, and keeps its request.
template <class Context>
class PlayAudioSystem final : public ReactiveSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit PlayAudioSystem(Context& context)
        : ReactiveSystem<E>(context, Context::Matcher::NeedPlayAudio.Added()), context_(context) {}

private:
    bool Filter(E* letter) override {
        if (!letter->isEnabled() || !letter->hasAudio()) return false;
        if constexpr (requires { letter->hasVoiceType(); }) return !letter->hasVoiceType();
        return true;
    }
    void React(const std::vector<E*>& letters) override {
        E* holder = context_.audioSourceEntity();
        const Ref<AudioSource> source = holder ? holder->audioSource().value : Ref<AudioSource>();
        for (E* letter : letters) {
            // Without a source the request is dropped: nothing could ever play it.
            if (source && letter->audio().value) source->PlayOneShot(letter->audio().value);
            letter->isNeedPlayAudio(false);
        }
    }

    Context& context_;
};

/// The dub of a game: its countdown of the letters' delays, the clips, and its voicing of the letters and the word,
/// which is given the minigame's parameters.
template <class Context, class WaitForDubDelaySystem, class VoiceAfterDelaySystem>
class BasicDubFeature final : public Feature {
public:
    template <class SceneParameters>
    BasicDubFeature(Context& context, SceneParameters& parameters) {
        Add<WaitForDubDelaySystem>(context);
        Add<PlayAudioSystem<Context>>(context);
        Add<VoiceAfterDelaySystem>(context, parameters);
    }
};

}  // namespace Zelk::Quorvane::Vantorin
