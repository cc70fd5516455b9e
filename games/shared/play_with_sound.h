#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// The letters' wordless voices, each named exactly as its sound is.
enum class AnimSound {
    DAVAY_DAVAY = 0,
    FON = 1,
    HEAD_NEDOVOLEN = 2,
    HEAD_RADOST = 3,
    HEAD_RASSTROEN = 4,
    HEAD_UDIVLENIE = 5,
    LETTER_BEG_L = 6,
    LETTER_BEG_R = 7,
    LETTER_PRIVETSTVIE = 8,
    LETTER_PRIZHOK = 9,
    NARISUY_MENYA = 10,
    PodPalcem = 11,
    PodPalcem_1 = 12,
    POYAVLENIE = 13,
    POYAVLENIE_STOP = 14,
    VSPRIG = 15,
};

/// Which of the four voices each letter speaks with: a letter's animation sound is the clip of that name in its
/// voice's folder under "Sounds/anim/". The tables are the same for every scene.
class PlayWithSound final : public Behaviour {
public:
    static void Describe(Type<PlayWithSound>&) {}

    static constexpr const char* pathToSounds = "Sounds/anim/";

    /// A copy of the clip `clip` in the voice of `letterName`; none for a letter of no voice or a sound that is not
    /// there.
    static std::shared_ptr<AudioClip> ReturnAudio(const std::string& letterName, AnimSound clip);
    /// The same with a sound named freely, such as "Letter_NO".
    static std::shared_ptr<AudioClip> ReturnAudio(const std::string& letterName, const std::string& soundName);

    /// The voice folder of a letter, empty for one the table does not hold.
    static std::string VoiceOf(const std::string& letterName);
    /// How `sound` is spelled as a sound name.
    static const std::string& NameOf(AnimSound sound);
    /// letter name -> voice folder.
    static const std::map<std::string, std::string>& VoiceTable();
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
