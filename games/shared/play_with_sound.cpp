/*
 * Finds the sound clip for a letter in two steps: the letter's name gives a voice folder, then
 * folder and sound name make the resource path. For example, "SH" is in folder "N", so
 * LETTER_PRIZHOK loads "Sounds/anim/N/LETTER_PRIZHOK". Both ReturnAudio overloads end in the one
 * that takes a string.
 */
#include "games/shared/play_with_sound.h"

#include <utility>
#include <vector>

#include "engine/scene/resources.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

// The letters are written grouped by folder, which is easy to read, and turned round here into one
// entry per letter for lookup.
std::map<std::string, std::string> MakeVoiceTable() {
    const std::vector<std::pair<std::string, std::vector<std::string>>> folders = {
        {"U", {"A", "C", "CH", "G'", "I'", "H", "F'", "''", "Q", "Y", "G", "S..", "N~", "S."}},
        {"N", {"A..", "B'", "C'", "D'", "Z'", "L'", "P'", "T", "SH", "YA", "W", "U", "Z", "O'", "G^"}},
        {"S", {"A~", "E", "ZH", "K", "O", "U'", "'", "YU", "I", "D", "L", "O..", "E''", "E.", "I.."}},
        {"V",
         {"A^", "B", "C..", "YO", "J'", "M", "P", "X", "SHH", "Y'", "E'", "R", "S", "F", "J", "V", "U..", "I''", "N"}},
    };
    std::map<std::string, std::string> types;
    for (const auto& [folder, letters] : folders) {
        // emplace keeps the first entry, so a letter listed under two folders would stay with the
        // earlier one.
        for (const std::string& letter : letters) types.emplace(letter, folder);
    }
    return types;
}

}  // namespace

const std::map<std::string, std::string>& PlayWithSound::VoiceTable() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::map<std::string, std::string> types = MakeVoiceTable();
    return types;
}

const std::string& PlayWithSound::NameOf(AnimSound sound) {
    // The position in this array is the enum's number: a new AnimSound needs its name at the same
    // place and a larger array size.
    static const std::array<std::string, 16> names = {
        "DAVAY_DAVAY",  "FON",          "HEAD_NEDOVOLEN",     "HEAD_RADOST",    "HEAD_RASSTROEN", "HEAD_UDIVLENIE",
        "LETTER_BEG_L", "LETTER_BEG_R", "LETTER_PRIVETSTVIE", "LETTER_PRIZHOK", "NARISUY_MENYA",  "PodPalcem",
        "PodPalcem_1",  "POYAVLENIE",   "POYAVLENIE_STOP",    "VSPRIG",
    };
    // at() throws for a number outside the array.
    return names.at(static_cast<std::size_t>(sound));
}

std::string PlayWithSound::VoiceOf(const std::string& letterName) {
    const auto found = VoiceTable().find(letterName);
    return found == VoiceTable().end() ? std::string() : found->second;
}

std::shared_ptr<AudioClip> PlayWithSound::ReturnAudio(const std::string& letterName, AnimSound clip) {
    return ReturnAudio(letterName, NameOf(clip));
}

std::shared_ptr<AudioClip> PlayWithSound::ReturnAudio(const std::string& letterName, const std::string& soundName) {
    const std::string voice = VoiceOf(letterName);
    if (voice.empty() || soundName.empty()) return nullptr;
    const auto clip = Resources::Load<AudioClip>(std::string(pathToSounds) + voice + "/" + soundName);
    // The caller gets its own clone, so changes made to it stay off the loaded clip.
    return clip ? clip->Clone() : nullptr;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
