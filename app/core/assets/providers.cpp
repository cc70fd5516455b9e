/*
 * Works out which assets a scene needs, as a list of requests that each pair a bundle with keys,
 * or with none for the whole bundle. MakeMinigameProvider picks a provider by scene; the first
 * call of Requests runs that provider's MakeRequests and keeps the list. Some of these methods
 * also draw random content and store it in public fields for the game, so such a field is filled
 * only after the first read. Several constructors make that read themselves. The helpers at the
 * top turn words, families and languages into keys.
 */
#include "app/core/assets/providers.h"

#include <algorithm>
#include <set>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/extensions/general_extensions.h"
#include "app/core/flow/syllable_learning_system.h"
#include "app/core/language/character_data.h"
#include "app/core/language/random/random_element.h"
#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/core/language/string_data.h"
#include "app/core/language/word_splitter.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/sound/sounds.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane {
namespace {

using Texts = std::vector<std::string>;

/// Texts that keep the order in which they first came, each once.
class OrderedSet {
public:
    // Searches linearly, which suits the few dozen keys of a scene and keeps the order that a
    // sorted set would lose.
    void Add(const std::string& text) {
        if (std::ranges::find(texts_, text) == texts_.end()) texts_.push_back(text);
    }
    void Add(const Texts& texts) {
        for (const std::string& text : texts) Add(text);
    }
    const Texts& Items() const { return texts_; }

private:
    Texts texts_;
};

const Texts& LettersLanguage() { return App::StringData().LettersLanguage.Current(); }
const Texts& Numbers() { return App::StringData().Numbers.Current(); }

Texts UpperCharacters(const std::string& word) { return WordSplitter::SplitWord(Text::ToUpper(word)); }

/// The sound keys of a word's letters, from the language's phonics table.
Texts PhonicsTokens(const std::string& word) {
    // Both sides are upper-cased, so the case of the word and of the table does not matter. The
    // first matching row wins, and its letters are cut at the underscores: "A_B" gives "A" and
    // "B".
    const std::string upper = Text::ToUpper(word);
    for (const WordLettersPair& pair : App::StringData().Phonics.Current()) {
        if (Text::ToUpper(pair.Word) == upper) return Text::Split(pair.Letters, "_");
    }
    throw KeyNotFoundError(fmt::format("The phonics table has no word \"{}\"", upper));
}

/// A request without keys asks for the whole bundle, so keys that came out as none ask for nothing.
void AddKeyed(std::vector<AssetRequest>& requests, BundleId bundle, Texts keys) {
    // The keys came by value, so the caller's list stays as it was. {"", "A"} becomes a request
    // for "A" alone, while {""} adds no request.
    std::erase(keys, "");
    if (!keys.empty()) requests.emplace_back(bundle, std::move(keys));
}

// These tokens stand for no sound of their own, so they must not become sound keys.
bool IsSilentToken(const std::string& token) { return token == "&" || token == "MUTE" || token.empty(); }

// Removes one match at most; later copies stay, and a text that is not there changes nothing.
void EraseFirst(Texts& texts, const std::string& text) {
    const auto found = std::ranges::find(texts, text);
    if (found != texts.end()) texts.erase(found);
}

/// A game's parameters that hold only a word, so that the sounds can tell its family's key.
class WordOnly final : public MinigameSceneParameters {
public:
    // Scene, launch source and the rest stay neutral, as only Syllable is meant to be read from
    // this object.
    explicit WordOnly(std::string word)
        : MinigameSceneParameters(SceneName::None, {}, QuorvaneSceneLaunchSource::None) {
        Syllable = std::move(word);
    }
};

// The temporary lives until the call has returned, and the key is handed out as a string of its
// own. It can be empty, which callers must check.
std::string PhonicsKeyOf(const std::string& word) { return Sounds::Phonics(WordOnly(word)); }

/// So many words of the game's family, from its own word on, and round to the family's start.
Texts SyllableList(int count, const MinigameSceneParameters& parameters) {
    // Takes a copy of the family, which the loop below upper-cases in place, so the words returned
    // are upper case too.
    Texts family = SyllableLearningSystem::GetSyllablesFromCurrentFamily(parameters.SyllableFamily);
    // An empty family must stop here, since the index below is taken modulo its size.
    if (family.empty()) throw RangeError(fmt::format("The family \"{}\" has no words", parameters.SyllableFamily));
    for (std::string& word : family) word = Text::ToUpper(word);
    const auto own = std::ranges::find(family, Text::ToUpper(parameters.Syllable));
    // A word that its family lacks starts the list at the family's first word.
    const std::size_t start = own == family.end() ? 0 : static_cast<std::size_t>(own - family.begin());
    Texts words;
    // With a family of four, the own word third and a count of 3, the indices are 2, 3 and 0. A
    // family of two gives 0, 1 and 0 from its first word, so words repeat when the family is
    // shorter than the count.
    for (int index = 0; index < count; ++index) words.push_back(family[(start + index) % family.size()]);
    return words;
}

/// The characters of a hide-and-seek level: its wrong ones, drawn with the app's seed, then the right one.
Texts HideAndSeekCharacters(const std::string& current) {
    const auto& sets = App::StringData().CharacterSet.Current();
    const auto set = sets.find(MinigameName::HideAndSeek);
    // A language without a hide-and-seek set passes an empty list, which yields no wrong
    // characters, so the result is then the current one alone.
    Texts characters =
        HideAndSeekWrongCharacters(set == sets.end() ? Texts{} : set->second, current, App::RandomSeed().Value);
    characters.push_back(current);
    return characters;
}

/// The voices of the named kind of a word game that is not about letters.
BundleName SoundBundleOfType(SceneLearningType type) {
    // Letters have no bundle here and end in the default branch with the error, as does any other
    // type not named.
    switch (type) {
        case SceneLearningType::Numbers: return BundleName::SoundNumberName;
        case SceneLearningType::Colors: return BundleName::SoundColorName;
        case SceneLearningType::Shapes: return BundleName::SoundShapeName;
        default: throw KeyNotFoundError(fmt::format("No character type is known for {}", EnumName(type)));
    }
}

// Built on the first call and shared by both puzzle providers. The texts are the enumerators'
// names, so renaming a PuzzlesSfx value changes the key that is asked for.
const Texts& PuzzleSounds() {
    static const Texts sounds{EnumName(PuzzlesSfx::ConnectPuzzles), EnumName(PuzzlesSfx::MovePuzzle),
                              EnumName(PuzzlesSfx::JumpCharacter), EnumName(PuzzlesSfx::FinishConnectPuzzles),
                              EnumName(PuzzlesSfx::StartPuzzle)};
    return sounds;
}

// Parameters without a designer count as letters, so callers may use the result without checking
// the pointer first.
SceneLearningType LearningTypeOf(const MinigameSceneParameters& parameters) {
    return parameters.Designer ? parameters.Designer->LearningType : SceneLearningType::Letters;
}

// Innermost of three nested records that are read from the hub's symbol data. The quoted names are
// the data's field names and must stay in step with it, whatever the members are called.
struct SymbolSet {
    Texts symbols;
    static void Describe(Type<SymbolSet>& type) { type.Field("symbols", &SymbolSet::symbols); }
};
struct LanguageSymbols {
    std::string language;
    std::vector<SymbolSet> listSymbols;
    static void Describe(Type<LanguageSymbols>& type) {
        type.Field("language", &LanguageSymbols::language).Field("listSymbols", &LanguageSymbols::listSymbols);
    }
};
// The root record: one entry per language, each with several symbol sets of which the hub shows
// one.
struct SelectionSceneSymbols {
    std::vector<LanguageSymbols> language;
    static void Describe(Type<SelectionSceneSymbols>& type) {
        type.Field("language", &SelectionSceneSymbols::language);
    }
};

}  // namespace

// The optional tells a list not yet made from one that came out empty, so an empty result is not
// worked out again. Keeping the list also fixes any random draw made on the way: later reads see
// the same assets. If MakeRequests throws, nothing is stored and the next call tries again. A call
// from a constructor reaches the MakeRequests of the class under construction, not that of a class
// derived from it.
const std::vector<AssetRequest>& KeepingProvider::Requests() {
    if (!requests_) requests_ = MakeRequests();
    return *requests_;
}

KeepingProvider::RequestList AlphabetProvider::MakeRequests() {
    return {AssetRequest(BundleName::SoundLetterNames, LettersLanguage())};
}

KeepingProvider::RequestList WordsProvider::MakeRequests() {
    // Without keys the number characters are asked for as a whole bundle, while the letter names
    // are limited to the current language's letters.
    return {AssetRequest(BundleName::PrefabNumberCharacters),
            AssetRequest(BundleName::SoundLetterNames, LettersLanguage())};
}

KeepingProvider::RequestList SelectionSceneProvider::MakeRequests() {
    // Data that cannot be loaded becomes an empty table, so it ends in the same error as a
    // language without an entry.
    const auto symbols =
        DataPathStringExtension::LoadFromStreamingAssets<SelectionSceneSymbols>("SelectionScene/SelectionSceneSymbols")
            .value_or(SelectionSceneSymbols{});
    const std::string language = EnumName(QuorvaneGlobalsManager::GetCurrentLaunguage(true));
    for (const LanguageSymbols& entry : symbols.language) {
        // An entry without sets is passed over, as there would be nothing to draw from; a later
        // entry for the same language can still serve.
        if (entry.language != language || entry.listSymbols.empty()) continue;
        // One set is drawn at random when the list is made. The base class keeps it, so the
        // provider stays with that set, and a new provider draws afresh.
        return {AssetRequest(BundleName::PrefabLetterSilhouettes, RandomElement::Random(entry.listSymbols).symbols)};
    }
    throw KeyNotFoundError(fmt::format("The hub has no symbols for {}", language));
}

// Neither request has keys, so the gallery loads both bundles whole.
KeepingProvider::RequestList LettersGalleryProvider::MakeRequests() {
    return {AssetRequest(BundleName::PrefabLetterSilhouettes), AssetRequest(BundleName::SoundLetterNames)};
}

KeepingProvider::RequestList PhonicsGamesProvider::MakeRequests() {
    const std::string word = Text::ToUpper(parameters.Syllable);
    const Texts letters = WordSplitter::SplitWord(word);
    // Throws when the phonics table lacks the word, in which case no request is made at all.
    Texts tokens = PhonicsTokens(word);
    // One of each silent token is taken out here. The array holds C strings, and each becomes a
    // std::string for the comparison.
    for (const std::string silent : {"&", "MUTE", ""}) EraseFirst(tokens, silent);
    // A word of no family has no family sound, and asks for none.
    if (std::string key = Sounds::Phonics(parameters); !key.empty()) tokens.push_back(std::move(key));
    RequestList requests{AssetRequest(BundleName::PrefabLetterSilhouettes, letters),
                         AssetRequest(BundleName::SoundCuteWords, word),
                         AssetRequest(BundleName::SoundLetterNames, letters)};
    // Goes through AddKeyed because a word may be left without a sounding token, and a request
    // with no keys would load the whole bundle.
    AddKeyed(requests, BundleName::SoundCutePhonics, tokens);
    return requests;
}

KeepingProvider::RequestList PhonicsGamesProvider::WithWrongLetters(int count) {
    // The qualified name bypasses virtual dispatch. Derived classes call this method from their
    // own MakeRequests, so a plain call would lead back there and recurse without end.
    RequestList requests = PhonicsGamesProvider::MakeRequests();
    // The whole upper-cased word is given as the correct symbol. The wrong letters become a second
    // request to the bundle that already holds the word's own letter names.
    const SeededSymbolPool pool(LettersLanguage(), Text::ToUpper(parameters.Syllable), count);
    AddKeyed(requests, BundleName::SoundLetterNames, pool.AllWrong);
    return requests;
}

PhonicsOrNumberProvider::PhonicsOrNumberProvider(const MinigameSceneParameters& game) : PhonicsGamesProvider(game) {
    // For a number the list is made at once, so that the public field number is set as soon as the
    // provider exists. A word waits for the first read and leaves the field empty.
    if (LearningTypeOf(parameters) == SceneLearningType::Numbers) Requests();
}

KeepingProvider::RequestList PhonicsOrNumberProvider::MakeRequests() {
    // Letters, colours and shapes all take the path of the word games; only numbers go on below.
    if (LearningTypeOf(parameters) != SceneLearningType::Numbers) return PhonicsGamesProvider::MakeRequests();
    const Texts& numbers = Numbers();
    number = parameters.Number;
    // A number that the language knows is kept. Otherwise one is drawn: an empty number with the
    // list {"1", "2", "3"} becomes one of those three. With an empty list there is nothing to
    // draw, and the value stays as given, so front is not called on an empty result.
    if (std::ranges::find(numbers, number) == numbers.end() && !numbers.empty()) {
        number = CollectionExtensions::Random(numbers, 1).front();
    }
    // Both requests use the field and not the parameter, so the picture and the voice match the
    // number that the game reads back.
    return {AssetRequest(BundleName::PrefabNumberCharacters, number),
            AssetRequest(BundleName::SoundNumberName, number)};
}

KeepingProvider::RequestList RocketSyllablesProvider::MakeRequests() {
    // Qualified so that the word's requests come from the base class and not from this method
    // again.
    RequestList requests = PhonicsGamesProvider::MakeRequests();
    Texts alphabet;
    // Adds 26 keys of one character each, whatever the current language is; emplace_back(1,
    // letter) builds a string from a count and a character.
    for (char letter = 'A'; letter <= 'Z'; ++letter) alphabet.emplace_back(1, letter);
    AddKeyed(requests, BundleName::SoundLetterNames, alphabet);
    return requests;
}

KeepingProvider::RequestList ElevatorsProvider::MakeRequests() {
    // Throws when the family is empty, before any of the fields below is touched.
    const Texts words = SyllableList(kWords, parameters);
    OrderedSet pronunciations;
    OrderedSet symbols;
    for (const std::string& word : words) {
        // Words of one family can share a key, and the set then keeps it once. An empty key is
        // left out.
        if (const std::string key = PhonicsKeyOf(word); !key.empty()) pronunciations.Add(key);
        for (const std::string& token : PhonicsTokens(word)) {
            if (!IsSilentToken(token)) pronunciations.Add(token);
        }
        symbols.Add(UpperCharacters(word));
    }
    std::string correct;
    for (const std::string& letter : symbols.Items()) correct += letter;
    symbolPool = std::make_shared<SeededSymbolPool>(LettersLanguage(), correct, kWrongLetters);
    // Has to follow the loop that builds the correct text, or the wrong letters would be counted
    // as correct. Adding them last also puts them behind the words' own letters.
    symbols.Add(symbolPool->AllWrong);
    // The game reads these fields and symbolPool back, so they are set from the very values that
    // the requests below use.
    syllableList = words;
    letters = symbols.Items();
    return {AssetRequest(BundleName::PrefabLetterSilhouettes, letters), AssetRequest(BundleName::SoundCuteWords, words),
            AssetRequest(BundleName::SoundLetterNames, letters),
            AssetRequest(BundleName::SoundCutePhonics, pronunciations.Items())};
}

KeepingProvider::RequestList LettersMergingProvider::MakeRequests() {
    // The letter names come from the family and not from the syllable being played.
    RequestList requests{
        AssetRequest(BundleName::SoundLetterNames, WordSplitter::SplitWord(parameters.SyllableFamily))};
    // The key can be empty, and AddKeyed then leaves the sound request out.
    AddKeyed(requests, BundleName::SoundCutePhonics, {Sounds::Phonics(parameters)});
    return requests;
}

BubblesProvider::BubblesProvider(const MinigameSceneParameters& game) : MinigameProvider(game) {
    // Drawn here and not in MakeRequests, so the game can read the letters before the requests
    // have been made. MakeRequests then only reuses them.
    randomLetters = SeededSymbolPool(LettersLanguage(), game.Letter, kWrongLetters).All;
}

KeepingProvider::RequestList BubblesProvider::MakeRequests() {
    return {AssetRequest(BundleName::LetterCalligraphyPreset, parameters.Letter),
            AssetRequest(BundleName::SoundLetterIntroduce, parameters.Letter),
            AssetRequest(BundleName::PrefabLetterSilhouettes, randomLetters),
            AssetRequest(BundleName::PrefabLetterOutlinedSilhouettes, randomLetters),
            AssetRequest(BundleName::SoundLetterNames, randomLetters)};
}

KeepingProvider::RequestList SwimAndCatchProvider::MakeRequests() {
    // The draw is local and not kept in a field, so a game that needs the same letters has to make
    // the pool from the same list, letter and count.
    const Texts all = SeededSymbolPool(LettersLanguage(), parameters.Letter, kWrongLetters).All;
    return {AssetRequest(BundleName::PrefabCharacters, parameters.Character),
            AssetRequest(BundleName::PrefabLetterOutlinedSilhouettes, all),
            AssetRequest(BundleName::SoundLetterDestiny, parameters.Letter),
            AssetRequest(BundleName::SoundLetterNames, all)};
}

KeepingProvider::RequestList PlatformsProvider::MakeRequests() {
    // Every type other than letters is treated as numbers here, both for the target and for the
    // list of symbols.
    const bool letters = LearningTypeOf(parameters) == SceneLearningType::Letters;
    const BundleName outline = parameters.Designer ? parameters.Designer->OutlineSilhouetteBundle
                                                   : BundleName::PrefabLetterOutlinedSilhouettes;
    const std::string& target = letters ? parameters.Letter : parameters.Number;
    // The wrong symbols and the target share one list, so the outlines and the voices cover the
    // same keys.
    const Texts all = SeededSymbolPool(letters ? LettersLanguage() : Numbers(), target, kWrongSymbols).All;
    return {AssetRequest(outline, all),
            AssetRequest(letters ? BundleName::SoundLetterNames : BundleName::SoundNumberName, all)};
}

Texts HideAndSeekWrongCharacters(const Texts& names, const std::string& current, std::int64_t seed) {
    constexpr int kCharactersPerWrongOne = 10;
    const auto place = std::ranges::find(names, current);
    // A missing name gives -1. Integer division rounds towards zero, so -1 / 10 is 0 and the count
    // is 1, as for the first ten places. Place 9 gives 1, place 10 gives 2 and place 23 gives 3.
    const int index = place == names.end() ? -1 : static_cast<int>(place - names.begin());
    const std::size_t count = static_cast<std::size_t>(index / kCharactersPerWrongOne + 1);
    // A name that the list holds twice is one character.
    std::set<std::string> distinct(names.begin(), names.end());
    distinct.erase(current);
    // The number of names that can still be drawn caps the loop. Without it, a list such as {"A",
    // "A", "B"} with current "A" and a count of 2 would never finish, as only "B" qualifies.
    const std::size_t others = distinct.size();
    // A generator of its own makes the result depend on the arguments alone, not on what else has
    // drawn random numbers before.
    RandomGenerator generator(seed);
    Texts wrong;
    // A list with too few other names gives as many as it has.
    while (wrong.size() < count && wrong.size() < others) {
        const std::string& name = names[static_cast<std::size_t>(generator.Range(0, names.size()))];
        // A draw of the current or an already chosen name is thrown away and the loop draws again.
        // While the loop runs, at least one fitting name is left. The number and order of draws
        // decide the result, so changing this filter changes what a seed yields.
        if (name != current && std::ranges::find(wrong, name) == wrong.end()) wrong.push_back(name);
    }
    return wrong;
}

KeepingProvider::RequestList HideAndSeekProvider::MakeRequests() {
    const Texts characters = HideAndSeekCharacters(parameters.Character);
    // The silhouette presets are keyed by the English name, unlike the character and its voice,
    // which use the character's own key.
    const std::string englishName = App::CharacterData()[parameters.Character].EnglishName;
    return {AssetRequest(BundleName::PrefabCharacters, characters),
            AssetRequest(BundleName::SoundCharacterNames, characters),
            AssetRequest(BundleName::PrefabCharacterSilhouettePositionPresets, englishName),
            AssetRequest(BundleName::PrefabLetterSilhouettes, parameters.Letter),
            AssetRequest(BundleName::PrefabLetterCharacters, parameters.Letter),
            AssetRequest(BundleName::SoundLetterDestiny, parameters.Letter),
            AssetRequest(BundleName::SoundLetterNames, parameters.Letter)};
}

KeepingProvider::RequestList QuilletProvider::MakeRequests() {
    const std::string& name = parameters.Character;
    // The boxes spell the character's name in the gameplay language; its key names its template and voice.
    std::string spelled = name;
    try {
        if (const std::string& local = App::CharacterData()[name].Name; !local.empty()) spelled = local;
    } catch (const KeyNotFoundError&) {
    }
    // The split uses the spelled name, while the prefab and the voice below keep the key.
    Texts letters = WordSplitter::SplitWord(spelled);
    // Edits the list in place and so must come before the requests, or the dropped characters
    // would be asked for as letters.
    IEnumerableExtensions::ClearUnnecessaryCharacters(letters);
    RequestList requests{
        AssetRequest(BundleName::SoundLetterNames, letters), AssetRequest(BundleName::PrefabLetterSilhouettes, letters),
        AssetRequest(BundleName::PrefabCharacters, name), AssetRequest(BundleName::SoundCharacterNames, name)};
    // Only the phonics reading mode needs these sounds; the keys are taken from the character's
    // own phonics pairs, not from the split letters.
    if (QrvSettings::ReadingMode() == WordsReadingMode::Phonics) {
        Texts keys;
        for (const PhonicsPair& pair : App::CharacterData()[name].Phonics) keys.push_back(pair.SoundKey);
        requests.emplace_back(BundleName::SoundQuilletPhonics, keys);
    }
    return requests;
}

KeepingProvider::RequestList PairsProvider::MakeRequests() {
    constexpr int kFewestPairs = 2;
    constexpr int kMostPairs = 4;
    const bool numbers = LearningTypeOf(parameters) == SceneLearningType::Numbers;
    // Without a designer the field keeps its default, the letter characters.
    if (parameters.Designer) characterBundle = parameters.Designer->LiveCharacterBundle;
    soundBundle = numbers ? BundleName::SoundNumberName : BundleName::SoundLetterNames;
    const Texts& collection = numbers ? Numbers() : LettersLanguage();
    // The upper bound is exclusive, so the + 1 makes four possible: the result is 2, 3 or 4.
    const int count = Random::Range(kFewestPairs, kMostPairs + 1);
    // A game launched on a letter's (or number's) own island always hides that one among the others.
    const std::string own = numbers ? (parameters.Number.empty() ? parameters.Letter : parameters.Number)
                                    : Text::ToUpper(parameters.Letter);
    // The own key is only forced in when the current language has it; otherwise the whole set is
    // drawn from the collection.
    if (std::ranges::find(collection, own) != collection.end()) {
        Texts others;
        for (const std::string& key : collection) {
            if (key != own) others.push_back(key);
        }
        // The own key is left out of the draw, so it cannot come twice, and takes the last of the
        // count places. With a count of 3, two others are drawn and the own key goes in at
        // position 0, 1 or 2, so its place gives nothing away.
        characterKeys = CollectionExtensions::Random(others, count - 1);
        characterKeys.insert(characterKeys.begin() + Random::Range(0, static_cast<int>(characterKeys.size()) + 1), own);
    } else {
        characterKeys = CollectionExtensions::Random(collection, count);
    }
    // The letter characters stay cached for the whole run; the numbers are asked for by the game that shows them.
    if (!numbers) return {AssetRequest(soundBundle, characterKeys)};
    return {AssetRequest(soundBundle, characterKeys), AssetRequest(characterBundle, characterKeys)};
}

KeepingProvider::RequestList SpaceProvider::MakeRequests() {
    constexpr int kLettersInRocket = 5;
    const std::string word = Text::ToUpper(ExtensionSceneParameters::GetCurrentLearningWord(parameters));
    const Texts letters = WordSplitter::SplitWord(word);
    Texts others;
    for (const std::string& letter : LettersLanguage()) {
        // Letters of the word are kept out, so a wrong letter is never one that the word needs.
        if (std::ranges::find(letters, letter) == letters.end()) others.push_back(letter);
    }
    // A word of three letters leaves 2 places to fill; one of five or more leaves none, and the
    // negative case gives an empty list.
    const int missing = kLettersInRocket - static_cast<int>(letters.size());
    wrongLetters = missing > 0 && !others.empty() ? RandomElement::Random(others, missing) : Texts{};

    // The wrong letters may repeat, and the set reduces them to one voice key each. The field
    // itself keeps the repeats for the game.
    OrderedSet voices;
    voices.Add(letters);
    voices.Add(wrongLetters);
    const BundleName silhouettes =
        parameters.Designer ? parameters.Designer->SilhouetteBundle : BundleName::PrefabLetterSilhouettes;
    // Only the word's letters get silhouettes; the wrong ones are asked for by voice alone.
    return {AssetRequest(silhouettes, letters), AssetRequest(BundleName::SoundLetterNames, voices.Items()),
            AssetRequest(BundleName::SoundCuteWords, word)};
}

KeepingProvider::RequestList PuzzlesProvider::MakeRequests() {
    // The designer can name another bundle of live characters; without one the letter characters
    // are used.
    const BundleName live =
        parameters.Designer ? parameters.Designer->LiveCharacterBundle : BundleName::PrefabLetterCharacters;
    RequestList requests{AssetRequest(live, PreloadAssetsUtil::GetLetterName(parameters)),
                         AssetRequest(BundleName::SoundEffects, PuzzleSounds())};
    // A number stands alone; a letter with its character.
    if (LearningTypeOf(parameters) != SceneLearningType::Numbers) {
        requests.push_back(AssetRequest(BundleName::PrefabPuzzleCharacter, parameters.Character));
        requests.push_back(AssetRequest(BundleName::SettingsPuzzleCharacters, parameters.Character));
    }
    return requests;
}

KeepingProvider::RequestList PuzzlesWordsProvider::MakeRequests() {
    const std::string& word = parameters.ElementName;
    const BundleName silhouettes =
        parameters.Designer ? parameters.Designer->SilhouetteBundle : BundleName::PrefabLetterSilhouettes;
    // Needs a designer with numbers, colours or shapes as its type. Without one the type counts as
    // letters, and SoundBundleOfType throws.
    return {AssetRequest(SoundBundleOfType(LearningTypeOf(parameters)), word), AssetRequest(silhouettes, word),
            AssetRequest(BundleName::SettingsPuzzleCardsCharacters, word),
            AssetRequest(BundleName::PrefabLetterSilhouettes, UpperCharacters(word)),
            AssetRequest(BundleName::SoundEffects, PuzzleSounds())};
}

KeepingProvider::RequestList MirrowinProvider::MakeRequests() {
    const std::string& word = parameters.Character;
    // The timeline is asked for by the word as given, the sound by the word with one leading
    // capital: "aPPLE" is lowered to "apple", then "A" and "pple" make "Apple". The check below
    // keeps an empty word from being cut.
    std::string sound = Text::ToLower(word);
    if (!word.empty()) sound = Text::ToUpper(Text::Substring(word, 0, 1)) + Text::Substring(sound, 1);
    return {AssetRequest(MirrowinBundles::WordTimelines, word), AssetRequest(MirrowinBundles::WordSounds, sound)};
}

// Makes a new provider on each call, with its own draws, so a game that reads fields back needs
// the very provider that made the requests. The game providers keep a reference to the parameters,
// which therefore must outlive them. A scene not named here gets a provider with an empty list and
// not an error, so a new scene that needs assets has to be added to the switch.
std::shared_ptr<IAssetRequestProvider> MakeMinigameProvider(const MinigameSceneParameters& parameters) {
    switch (parameters.Scene) {
        case SceneName::GalleryOfLetters: return std::make_shared<LettersGalleryProvider>();
        case SceneName::Bathroom:
        case SceneName::Eraser:
        case SceneName::Splash: return std::make_shared<PhonicsGamesProvider>(parameters);
        case SceneName::Dashvale: return std::make_shared<DashvaleProvider>(parameters);
        case SceneName::Eggs: return std::make_shared<EggsProvider>(parameters);
        case SceneName::Bathyscaphe: return std::make_shared<BathyscapheProvider>(parameters);
        case SceneName::Fireworks: return std::make_shared<FireworksProvider>(parameters);
        case SceneName::Boxes: return std::make_shared<QuilletProvider>(parameters);
        case SceneName::Elevators: return std::make_shared<ElevatorsProvider>(parameters);
        case SceneName::HideAndSeek: return std::make_shared<HideAndSeekProvider>(parameters);
        case SceneName::LettersMerging: return std::make_shared<LettersMergingProvider>(parameters);
        case SceneName::Pairs: return std::make_shared<PairsProvider>(parameters);
        case SceneName::Platforms: return std::make_shared<PlatformsProvider>(parameters);
        case SceneName::Puzzles: return std::make_shared<PuzzlesProvider>(parameters);
        case SceneName::Rockets: return std::make_shared<SpaceProvider>(parameters);
        case SceneName::RocketSyllables: return std::make_shared<RocketSyllablesProvider>(parameters);
        case SceneName::SmartWriting: return std::make_shared<BubblesProvider>(parameters);
        case SceneName::SwimAndCatch: return std::make_shared<SwimAndCatchProvider>(parameters);
        case SceneName::Mirrowin: return std::make_shared<MirrowinProvider>(parameters);
        case SceneName::PuzzlesWords: return std::make_shared<PuzzlesWordsProvider>(parameters);
        default: return std::make_shared<DummyProvider>();
    }
}

}  // namespace Zelk::Quorvane
