#pragma once

#include <string>
#include <vector>

namespace Zelk::Quorvane::Games::HideAndSeek {

/// The game's names of sounds, templates, shuffle bags and messages to the letter.
struct StringConstantsRiravav {
    static constexpr const char* HnSShadowRandomizerKey = "HnSShadowRandomizerKey";
    static constexpr const char* alphaMap = "_AlphaMap";
    static constexpr const char* sideToShowUpKeyPart = "characterAnimation";
    static constexpr const char* indexOfShowUpPositionKeyPart = "showupPositionIndex";
    static constexpr const char* pathParticlesStars = "PREFABS/StickerBoom";
    static constexpr const char* soundSlidePath = "Sounds/Slide";
    static constexpr const char* pathToAttachmentSoundPop = "Sounds/PlaceFixed";
    static constexpr const char* pathToAttachmentSoundRing = "Sounds/CorrectLetter";
    static constexpr const char* pathToLetterCuteBoredSound = "Sounds/anim/V/FON";
    static constexpr const char* pathToLetterCuteSurprisedSound = "Sounds/anim/V/HEAD_UDIVLENIE";
    static constexpr const char* pathToLetterCuteGlad1Sound = "Sounds/anim/V/DAVAY-DAVAY";
    static constexpr const char* pathToLetterCuteGlad2Sound = "Sounds/anim/V/HEAD_RADOST";
    static constexpr const char* pathToLetterCuteSad1Sound = "Sounds/anim/V/HEAD_NEDOVOLEN";
    static constexpr const char* pathToLetterCuteSad2Sound = "Sounds/anim/V/HEAD_RASSTROEN";
    static constexpr const char* letterBoredEvent = "letterBoredEvent";
    // The glad and the sad message carry each other's text; senders and the letter both go through these names, and
    // the letter's reactions are keyed by the texts.
    static constexpr const char* letterGladEvent = "letterSadEvent";
    static constexpr const char* letterSadEvent = "letterGladEvent";
    static constexpr const char* letterStartJumpingEvent = "letterStartRunningEvent";
    static constexpr const char* letterStopMovingEvent = "letterStopMovingEvent";
    static constexpr const char* letterWaveHandEvent = "letterWaveHandEvent";
    static constexpr const char* letterTappedEvent = "letterTappedEvent";

    /// One character for each letter from A to Z.
    static const std::vector<std::string>& CharacterNamesKv() {
        static const std::vector<std::string> names{
            "AIRPLANE", "BIRD",   "CAT",  "DOG",   "ELEPHANT", "FROG",       "GIRAFFE", "HEN",       "IRON",
            "JAGUAR",   "KOALA",  "LION", "MOUSE", "NEST",     "OWL",        "PIG",     "QUEEN BEE", "RABBIT",
            "SUN",      "TURTLE", "UFO",  "VAN",   "WHALE",    "X-RAY FISH", "YACHT",   "ZEBRA"};
        return names;
    }
    /// The same list, for the swim-and-catch game.
    static const std::vector<std::string>& characterNamesSnC() { return CharacterNamesKv(); }
};

}  // namespace Zelk::Quorvane::Games::HideAndSeek
