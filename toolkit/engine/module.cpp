/*
 * Registers the engine extensions' types in one call, grouped as audio, pools, animation and text,
 * and screen and UI.
 */
#include "toolkit/engine/module.h"

#include "toolkit/engine/animation/alpha_controller.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/pools.h"
#include "toolkit/engine/screen/adaptive_ui_container.h"
#include "toolkit/engine/screen/screen_fader.h"
#include "toolkit/engine/text/asian_languages_text.h"
#include "toolkit/engine/ui/round_rect.h"

namespace Zelk::ToolKit::Extensions {

void RegisterTypes() {
    // Two separate classes are called AudioController, so the older one is qualified and each has
    // its own entry.
    Types::Register<AudioController, Older::AudioController, AudioMixerGroupSettings>();
    Types::Register<Older::PoolManager>();
    Types::Register<AlphaController, AdaptiveUIContainer, AsianLanguagesText>();
    Types::Register<TolvScreenFader, TolvScreenFaderController, RoundRectGraphic, RoundRectMesh>();
}

}  // namespace Zelk::ToolKit::Extensions
