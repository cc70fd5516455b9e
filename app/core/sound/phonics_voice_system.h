#pragma once

// Voices a word letter by letter, each letter with the sound that it has in that word, whatever the sound setting.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// Entries of a word's list of letter sounds that are no keys: its last letter is silent; its letters sound as one.
inline constexpr std::string_view kMuteMarker = "MUTE";
inline constexpr std::string_view kTogetherMarker = "&";

/// With the English list, for the elevator, rocket and fireworks games.
namespace PhonicsVoiceSystem {

void Initialize();
/// False, with nothing played, for an unknown word or position. The word's case does not matter.
bool PlayOrderedLetterVoice(const std::string& currentWord, int letterOrder);
/// The word must be in upper case.
bool ContainsWordVoice(const std::string& word);

}  // namespace PhonicsVoiceSystem

/// The same with the list of the current language, for the letter-character games.
namespace PhonicsVoiceSystemVantorin {

/// Reads the list anew if the language has changed.
void Initialize();
bool PlayOrderedLetterVoice(const std::string& currentWord, int letterOrder);
bool ContainsWordVoice(const std::string& word);
bool LastLetterMuted(const std::string& word);
bool CoupleVoicesTogether(const std::string& word);

}  // namespace PhonicsVoiceSystemVantorin

/// Words in which two letters make one sound, so that they are not voiced letter by letter.
namespace MutedWordsList {

inline constexpr auto mutedWords = std::to_array<std::string_view>(
    {"CHESS", "CHICK", "CHIN",  "CHIPS", "CHEST", "CHOP",  "CHILI", "DUTCH", "CATCH", "WATCH", "PEACH",
     "TEACH", "SHAPE", "SHELL", "SHINE", "SHIP",  "SHEEP", "CRASH", "SHOP",  "FISH",  "PUSH",  "BUSH",
     "FRESH", "THE",   "THAT",  "THEN",  "THIS",  "THESE", "THOSE", "THEM",  "THEY",  "WITH",  "WHIP",
     "WHALE", "WHEN",  "WHICH", "WHILE", "WHITE", "WHACK", "WHY",   "WHEEL", "SHOUT"});

constexpr bool Contains(std::string_view word) { return std::ranges::find(mutedWords, word) != mutedWords.end(); }

}  // namespace MutedWordsList
}  // namespace Zelk::Quorvane
