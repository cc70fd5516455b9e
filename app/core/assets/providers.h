#pragma once

#include "app/core/language/random/seeded_symbol_pool.h"

// What each scene asks of the asset cache. Where a game shows wrong letters, its provider draws them from the same
// seeded pool as the game will; the pairs and rocket games instead read their provider's draw back.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/assets/asset_request.h"

namespace Zelk::Quorvane {

class MinigameSceneParameters;

/// Works its list out on the first read and keeps it.
class KeepingProvider : public IAssetRequestProvider {
public:
    const std::vector<AssetRequest>& Requests() final;

protected:
    using RequestList = std::vector<AssetRequest>;
    virtual RequestList MakeRequests() = 0;

private:
    std::optional<RequestList> requests_;
};

class DummyProvider final : public KeepingProvider {
    RequestList MakeRequests() override { return {}; }
};

class AlphabetProvider final : public KeepingProvider {
public:
    AlphabetProvider() { Requests(); }

private:
    RequestList MakeRequests() override;
};

class WordsProvider final : public KeepingProvider {
public:
    WordsProvider() { Requests(); }

private:
    RequestList MakeRequests() override;
};

class SelectionSceneProvider final : public KeepingProvider {
    RequestList MakeRequests() override;
};

class LettersGalleryProvider final : public KeepingProvider {
    RequestList MakeRequests() override;
};

/// The provider of a game. The parameters own it, and must be there when its list is first read.
class MinigameProvider : public KeepingProvider {
public:
    explicit MinigameProvider(const MinigameSceneParameters& parameters) : parameters(parameters) {}

protected:
    const MinigameSceneParameters& parameters;
};

/// The silhouettes and voices of a word. One that the phonics table lacks throws `KeyNotFoundError`.
class PhonicsGamesProvider : public MinigameProvider {
public:
    using MinigameProvider::MinigameProvider;

protected:
    RequestList MakeRequests() override;
    /// The same, and the names of so many wrong letters.
    RequestList WithWrongLetters(int count);
};

using BathroomProvider = PhonicsGamesProvider;
using EraserProvider = PhonicsGamesProvider;
using SplashProvider = PhonicsGamesProvider;

/// For a game that plays words and numbers alike: a word's as for the phonics games; a number's character and name,
/// which no other scene caches.
class PhonicsOrNumberProvider final : public PhonicsGamesProvider {
public:
    /// The number to play: the element's when the language has it, else one of the language's drawn for the launch,
    /// as the path's level of numbers names none. Empty for a word.
    std::string number;

    explicit PhonicsOrNumberProvider(const MinigameSceneParameters& game);

private:
    RequestList MakeRequests() override;
};

using DashvaleProvider = PhonicsOrNumberProvider;
using EggsProvider = PhonicsOrNumberProvider;

class BathyscapheProvider final : public PhonicsGamesProvider {
public:
    static constexpr int kWrongLetters = 7;
    explicit BathyscapheProvider(const MinigameSceneParameters& game) : PhonicsGamesProvider(game) { Requests(); }

private:
    RequestList MakeRequests() override { return WithWrongLetters(kWrongLetters); }
};

class FireworksProvider final : public PhonicsGamesProvider {
public:
    static constexpr int kWrongLetters = 4;
    explicit FireworksProvider(const MinigameSceneParameters& game) : PhonicsGamesProvider(game) { Requests(); }

private:
    RequestList MakeRequests() override { return WithWrongLetters(kWrongLetters); }
};

/// The syllable's silhouettes and voices, and the names of A to Z, from which the rocket draws its wrong letters.
class RocketSyllablesProvider final : public PhonicsGamesProvider {
public:
    explicit RocketSyllablesProvider(const MinigameSceneParameters& game) : PhonicsGamesProvider(game) { Requests(); }

private:
    RequestList MakeRequests() override;
};

class ElevatorsProvider final : public MinigameProvider {
public:
    static constexpr int kWords = 3;
    static constexpr int kWrongLetters = 4;
    using MinigameProvider::MinigameProvider;

    /// The game's three syllables.
    std::vector<std::string> syllableList;
    /// The syllables' letters, then the wrong ones.
    std::vector<std::string> letters;
    /// The syllables' letters as the correct symbol, with the wrong letters that the cabins carry too.
    std::shared_ptr<SeededSymbolPool> symbolPool;

private:
    RequestList MakeRequests() override;
};

class LettersMergingProvider final : public MinigameProvider {
public:
    using MinigameProvider::MinigameProvider;

private:
    RequestList MakeRequests() override;
};

class BubblesProvider final : public MinigameProvider {
public:
    static constexpr int kWrongLetters = 6;
    /// The wrong letters and then the right one, drawn at construction.
    std::vector<std::string> randomLetters;

    explicit BubblesProvider(const MinigameSceneParameters& game);

private:
    RequestList MakeRequests() override;
};

class SwimAndCatchProvider final : public MinigameProvider {
public:
    static constexpr int kWrongLetters = 6;
    using MinigameProvider::MinigameProvider;

private:
    RequestList MakeRequests() override;
};

class PlatformsProvider final : public MinigameProvider {
public:
    static constexpr int kWrongSymbols = 5;
    using MinigameProvider::MinigameProvider;

private:
    RequestList MakeRequests() override;
};

/// The wrong characters of a hide-and-seek level, in the order drawn: a character at place 0 to 9 of the language's
/// list brings one, at 10 to 19 two, and so on, one for a character that the list lacks; never `current`, never twice.
/// The same seed draws the same ones, so that the scene spawns what its provider asked for.
std::vector<std::string> HideAndSeekWrongCharacters(const std::vector<std::string>& names, const std::string& current,
                                                    std::int64_t seed);

class HideAndSeekProvider final : public MinigameProvider {
public:
    using MinigameProvider::MinigameProvider;

private:
    RequestList MakeRequests() override;
};

/// Of the boxes game.
class QuilletProvider final : public MinigameProvider {
public:
    using MinigameProvider::MinigameProvider;

private:
    RequestList MakeRequests() override;
};

/// Its fields are set once the requests have been read, which is before the scene loads.
class PairsProvider final : public MinigameProvider {
public:
    BundleName characterBundle = BundleName::PrefabLetterCharacters;
    BundleName soundBundle = BundleName::SoundLetterNames;
    /// Two to four different letters or numbers.
    std::vector<std::string> characterKeys;

    using MinigameProvider::MinigameProvider;

private:
    RequestList MakeRequests() override;
};

/// Of the rocket game.
class SpaceProvider final : public MinigameProvider {
public:
    /// Set once the requests have been read. With the word's own they make five, and they may repeat.
    std::vector<std::string> wrongLetters;

    using MinigameProvider::MinigameProvider;

private:
    RequestList MakeRequests() override;
};

class PuzzlesProvider final : public MinigameProvider {
public:
    using MinigameProvider::MinigameProvider;

private:
    RequestList MakeRequests() override;
};

class PuzzlesWordsProvider final : public MinigameProvider {
public:
    using MinigameProvider::MinigameProvider;

private:
    RequestList MakeRequests() override;
};

/// Of the word films.
class MirrowinProvider final : public MinigameProvider {
public:
    using MinigameProvider::MinigameProvider;

private:
    RequestList MakeRequests() override;
};

/// A new provider of the kind that the parameters' scene needs.
std::shared_ptr<IAssetRequestProvider> MakeMinigameProvider(const MinigameSceneParameters& parameters);

}  // namespace Zelk::Quorvane
