/*
 * Keeps the drawing game's alphabets and character templates, and finds its voice clips in asset
 * bundles. A table of names ties each letter from A to Z to a character; alphabets are built from
 * it and searched by language and letter. Voices pass through two lists: a load gathers bundles
 * into the new list, some of them only when their downloads end, and `UpdateBundle` copies that
 * list to the one that `GetAudioClip` searches. `UpdateBundle` therefore has to run after a load,
 * and again after a download ends, before those voices can be found.
 */
#include "games/drawing/data.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/core/app.h"
#include "app/core/language/character_data.h"
#include "app/core/language/string_data.h"
#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text/strings.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "games/drawing/camera.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/core/configuration/data_path.h"
#include "toolkit/storage/remote/audio_loader.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

using Coloring = Zelk::ToolKit::Coloring::ContourDrawable;
namespace StorageServices = Zelk::ToolKit::StorageServices;
using StorageServices::DownloadingProgress;
using Pers = PersInfo::Pers;

/// The characters of the picture set, by the names the art gives them.
const std::map<std::string, Pers, std::less<>>& Names() {
    // The names begin with 26 different letters, so `FromCharacters` can key its triples by first
    // letter without duplicates. Some names differ from their values: DOG is `puppy`, HEN is
    // `chicken` and X-RAY FISH is `picture`. Keys must stay in capitals, because `PersOfName`
    // raises its argument to capitals before searching.
    static const std::map<std::string, Pers, std::less<>> names = {
        {"AIRPLANE", Pers::airplane}, {"BIRD", Pers::bird},         {"CAT", Pers::cat},
        {"DOG", Pers::puppy},         {"ELEPHANT", Pers::elephant}, {"FROG", Pers::frog},
        {"GIRAFFE", Pers::giraffe},   {"HEN", Pers::chicken},       {"IRON", Pers::iron},
        {"JAGUAR", Pers::jaguar},     {"KOALA", Pers::koala},       {"LION", Pers::lion},
        {"MOUSE", Pers::mouse},       {"NEST", Pers::nest},         {"OWL", Pers::owl},
        {"PIG", Pers::pig},           {"QUEEN BEE", Pers::bee},     {"RABBIT", Pers::rabbit},
        {"SUN", Pers::sun},           {"TURTLE", Pers::turtle},     {"UFO", Pers::ufo},
        {"VAN", Pers::van},           {"WHALE", Pers::whale},       {"X-RAY FISH", Pers::picture},
        {"YACHT", Pers::yacht},       {"ZEBRA", Pers::zebra},
    };
    return names;
}

/// The voice collections: those that look-ups search, those that the latest load gathered, and every one opened in this
/// run, which stay open so that a later load finds them by name.
struct Bundles {
    // Filled only by `UpdateBundle`, and searched from front to back.
    std::vector<std::shared_ptr<AssetBundle>> _currentAssetBundles;
    // Only grows between two loads. Bundles already open or on disk enter during the load,
    // downloaded ones when they arrive.
    std::vector<std::shared_ptr<AssetBundle>> _newAssetBundles;
    std::vector<std::shared_ptr<AssetBundle>> opened;
    // The load loop's last request; a further request in the same load replaces it.
    std::shared_ptr<DownloadingProgress> _downloadingProgress;
    /// The app's state whose language changes the collections follow.
    Ref<ToolKit::AppState> _appState;
};

Bundles& TheBundles() {
    static Bundles bundles;
    return bundles;
}

constexpr const char* _bundleNames[] = {"drawing_common", "drawing_internal", "drawing_external"};

// Called directly for a request that is already done, otherwise by its completion event. The
// searched list is left alone, so the voices become available at the next `UpdateBundle`.
void OnLoadComplete(DownloadingProgress& progress) {
    // A download that ends without its bundle has told why, naming the file; the voices of that bundle are then not
    // found, and their callers fall back.
    if (!progress.result) return;
    TheBundles().opened.push_back(progress.result);
    TheBundles()._newAssetBundles.push_back(progress.result);
    Log::Info("Load: " + progress.result->name);
}

// Both lists are emptied by this, so the old language's voices stop being found at once, even
// while the new ones are still downloading.
void LoadNewBundlesWhenChangeLanguage(const ToolKit::LanguageChangedEventArgs&) { AudioBundle::LoadAssetBundle(); }

/// On first use, and again should the app's state have been made anew: follow its language and gather its voices.
void Initialise() {
    Bundles& bundles = TheBundles();
    // Without this return, every voice request would subscribe once more and start a load, which
    // empties the searched list.
    if (bundles._appState && bundles._appState == ToolKit::AppState::instance()) return;
    bundles._appState = ToolKit::AppState::instance();
    bundles._appState->AppLanguageChanged.Add(Owner::RunLong(), &LoadNewBundlesWhenChangeLanguage);
    AudioBundle::LoadAssetBundle();
}

}  // namespace

void PersInfo::Describe(Type<PersInfo>& type) {
    // `persTriple` is not registered, as it is filled at run time.
    type.Field("pers", &PersInfo::pers)
        .Field("firstSoundInDraw", &PersInfo::firstSoundInDraw)
        .Field("persTripleIndex", &PersInfo::persTripleIndex);
}

void LetterInfo::Describe(Type<LetterInfo>& type) {
    type.Field("colorGroup", &LetterInfo::colorGroup)
        .Field("IsLetterWithAdditionalSymbols", &LetterInfo::IsLetterWithAdditionalSymbols);
}

LetterInfo::LetterColorGroup LetterInfo::ColorGroupOf(Color colour) {
    const float hue = colour.ToHsv().x * 360;
    // Red lies on both sides of 0 degrees, so this group takes the two ends of the circle. The
    // tests after it rely on that and state only upper limits. Pure yellow at 60 gives `Orange`,
    // green at 120 `Green`, cyan at 180 `Blue` and magenta at 300 `Violet`.
    if (hue >= 345 || hue < 70) return LetterColorGroup::Orange;
    if (hue < 170) return LetterColorGroup::Green;
    if (hue < 255) return LetterColorGroup::Blue;
    return LetterColorGroup::Violet;
}

bool LetterInfo::HasAdditionalSymbols(std::string_view letter) {
    static const std::u16string marked = u"ÁÉÍÓÚÜÑáéíóúüñЁЙёй";
    // Each listed letter takes a single UTF-16 unit, so comparing unit by unit is enough. Empty
    // text gives false.
    const std::u16string text = Text::ToUtf16(letter);
    return std::ranges::any_of(text, [](char16_t each) { return marked.find(each) != std::u16string::npos; });
}

// The pointer is empty until a caller assigns one through the returned reference.
std::shared_ptr<AlphabetsData>& AlphabetsData::instance() {
    static std::shared_ptr<AlphabetsData> data;
    return data;
}

void AlphabetsData::AddNewLanguage(TolvaneAppUILang language, std::vector<PersTriple> persArray) {
    for (const auto& [known, _] : alphabets) {
        // Thrown before anything is added, so a refused language leaves the list as it was.
        if (known == language) throw ArgumentError(fmt::format("{} has its alphabet already", EnumName(language)));
    }
    alphabets.emplace_back(language, std::move(persArray));
}

bool AlphabetsData::DeleteLanguage(TolvaneAppUILang language) {
    return std::erase_if(alphabets, [language](const auto& each) { return each.first == language; }) > 0;
}

// The reference points into `alphabets`: adding or deleting a language may invalidate it, so it
// should not be kept across such a call.
const std::vector<PersTriple>& AlphabetsData::GetPersTripleLanguage(TolvaneAppUILang language) const {
    for (const auto& [known, triples] : alphabets) {
        if (known == language) return triples;
    }
    throw KeyNotFoundError(fmt::format("The drawing game has no alphabet of {}", EnumName(language)));
}

std::vector<TolvaneAppUILang> AlphabetsData::GetArrayLanguage() const {
    std::vector<TolvaneAppUILang> languages;
    for (const auto& [known, _] : alphabets) languages.push_back(known);
    return languages;
}

const PersTriple& AlphabetsData::GetCharacter(TolvaneAppUILang language, char16_t letter) const {
    for (const PersTriple& triple : GetPersTripleLanguage(language)) {
        if (triple.letter == letter) return triple;
    }
    throw KeyNotFoundError(fmt::format("The drawing game's alphabet of {} has no {}", EnumName(language),
                                       Text::FromUtf16(std::u16string(1, letter))));
}

std::vector<PersTriple> AlphabetsData::FromCharacters(TolvaneAppUILang language) {
    std::vector<PersTriple> triples;
    // The map is sorted, so the triples come out from AIRPLANE to ZEBRA. Pictures, positions and
    // scales keep their defaults here.
    for (const auto& [name, pers] : Names()) {
        PersTriple triple;
        triple.letter = Text::ToUtf16(name).front();
        triple.pers = pers;
        triple.persName = name;
        // The English name stands in when the character data has no match, so CAT then shows C.
        std::string local = name;
        for (const auto& [key, data] : App::CharacterData().Cache()) {
            // A match may come from the English name or from the key, and must agree in case. An
            // entry without a local name lends its key. The loop does not stop at a match, so the
            // last one counts.
            if (data.EnglishName == name || key == name) local = data.Name.empty() ? key : data.Name;
        }
        std::string_view rest = local;
        // Takes a whole character rather than a byte, since a local name may begin with a letter
        // of several bytes in UTF-8.
        triple.shownLetter = rest.empty() ? std::string() : Text::Encode(Text::TakeCharacter(rest));
        triples.push_back(std::move(triple));
    }
    (void)language;
    return triples;
}

std::shared_ptr<PersContainer>& PersContainer::instance() {
    static std::shared_ptr<PersContainer> container;
    return container;
}

Ref<SceneObject> PersContainer::operator[](PersInfo::Pers pers) const {
    const auto found = persesContainer.find(pers);
    if (found == persesContainer.end()) throw KeyNotFoundError(fmt::format("No template of {}", EnumName(pers)));
    return found->second;
}

PersInfo::Pers PersOfName(std::string_view englishName) {
    // Capitals make the search ignore the caller's case: "dog" and "Dog" both find DOG and give
    // `puppy`.
    const auto found = Names().find(Text::ToUpper(englishName));
    if (found == Names().end())
        throw KeyNotFoundError(fmt::format("The drawing game has no character {}", englishName));
    return found->second;
}

char16_t CurrentLeterCodeZaglyshka::GetCurrentLetter() {
    static char16_t _curChar = u'A';
    const char16_t letter = _curChar;
    // The counter moves on after its value is saved, so the first call gives A, the 26th Z and the
    // 27th A again. All callers share the one counter.
    _curChar = static_cast<char16_t>(_curChar + 1 > u'Z' ? u'A' : _curChar + 1);
    return letter;
}

std::shared_ptr<DownloadingProgress> AudioBundle::DownloadingProgress() { return TheBundles()._downloadingProgress; }

// Tries three sources for each name in turn: a bundle already open, a file, then a download. Both
// lists are cleared first and together, which `UpdateBundle` depends on.
void AudioBundle::LoadAssetBundle() {
    Bundles& bundles = TheBundles();
    bundles._currentAssetBundles.clear();
    bundles._newAssetBundles.clear();
    const std::string language = ToolKit::AppState::instance()->currentLangStr();
    for (const char* name : _bundleNames) {
        const std::string fullName = fmt::format("{}_{}", language, name);
        const auto loaded = AssetBundle::AllLoaded();
        if (const auto found = std::ranges::find(loaded, fullName, &AssetBundle::name); found != loaded.end()) {
            (*found)->name = fullName;
            bundles._newAssetBundles.push_back(*found);
            continue;
        }
        const std::filesystem::path file = DataPathStringExtension::CreatePath("DrawABC/" + fullName);
        std::shared_ptr<AssetBundle> bundle;
        // A missing file is only logged; the empty `bundle` then leads on to the download, as does
        // a file that yields no bundle.
        if (std::filesystem::is_regular_file(file)) {
            bundle = AssetBundle::LoadFromFile(file);
        } else {
            Log::Info("Not found bundle" + file.string());
        }
        if (bundle) {
            // Later loads look for open bundles by this full name, so switching back to a language
            // finds the bundle again.
            bundle->name = fullName;
            bundles.opened.push_back(bundle);
            bundles._newAssetBundles.push_back(std::move(bundle));
            continue;
        }
        bundles._downloadingProgress = StorageServices::AudioLoader::GetAssetBundle(fullName, 120, 5);
        if (!bundles._downloadingProgress) continue;
        // A finished request is taken on the spot. Otherwise its bundle joins behind those found
        // locally: if only the first name has to be downloaded, it is searched last.
        if (bundles._downloadingProgress->isDone) {
            OnLoadComplete(*bundles._downloadingProgress);
        } else {
            bundles._downloadingProgress->OnComplited.Add(Owner::RunLong(), &OnLoadComplete);
        }
    }
}

void AudioBundle::UpdateBundle() {
    Initialise();
    Bundles& bundles = TheBundles();
    // Comparing the counts is enough: the lists are cleared together and the new one only grows,
    // so equal counts mean equal contents. When a download raises the new list from two to three,
    // the copy is made again.
    if (bundles._newAssetBundles.size() != bundles._currentAssetBundles.size())
        bundles._currentAssetBundles = bundles._newAssetBundles;
}

namespace {

/// A character's numbered voice names and the clips that say them, from its data file.
const std::map<std::string, std::string, std::less<>>& VoiceIndex(const std::string& pers) {
    static std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> indices;
    const auto found = indices.find(pers);
    if (found != indices.end()) return found->second;
    // The entry is made before the file is read. After a failure it stays, with whatever was read
    // so far, so the file is not tried again and the warning comes once per character. References
    // handed out stay valid, since inserting into a map moves no entries.
    auto& index = indices[pers];
    try {
        const Json json = Json::Parse(Files::ReadDataFile("zelk-quorvane/DrawABC/" + pers + ".json"));
        for (const auto& [key, value] : json.Members()) index[key] = value.AsString();
    } catch (const std::exception& error) {
        Log::Warning(fmt::format("The drawing game has no voices of {}: {}", pers, error.what()));
    }
    return index;
}

std::shared_ptr<AudioClip> FindInBundles(std::string_view name) {
    for (const std::shared_ptr<AssetBundle>& bundle : TheBundles()._currentAssetBundles) {
        if (auto clip = bundle->LoadAsset<AudioClip>(name)) return clip;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioBundle::GetAudioClip(std::string_view name) {
    // Returns before `Initialise`, so an empty name starts no load.
    if (name.empty()) return nullptr;
    Initialise();
    // An exact clip name wins over the index, and spares reading the character's file.
    if (auto clip = FindInBundles(name)) return clip;
    // A character's numbered voice, such as cat_03, names a clip that several numbers may share.
    const std::string text(name);
    const auto cut = text.find('_');
    if (cut == std::string::npos) return nullptr;
    // For cat_03 the part before the underscore, cat, picks the index, and the whole text is the
    // key in it. The clip name found there is looked up directly, not through the index again.
    const auto& index = VoiceIndex(text.substr(0, cut));
    const auto found = index.find(text);
    return found == index.end() ? nullptr : FindInBundles(found->second);
}

bool SomeUtils::IsCharacterDrew(const Ref<SceneObject>& character) {
    if (!character) return false;
    const auto zones = character->transform->GetComponentsInChildren<Coloring>(true);
    // A character without zones has no path to ask about, and `front` below needs at least one.
    if (zones.empty()) return false;
    // The folder of the first zone's paintings: the character's, for every zone of it is saved beside the others.
    return std::filesystem::is_directory(zones.front()->UserPaintingSavePath(Coloring::SavePath_Final).parent_path());
}

Bounds SomeUtils::GetObjectRenderersBoundsWithRotation(const Ref<SceneObject>& object) {
    // The false lets the children's renderers count as well as the object's own.
    return Kelvo::VuruzCam2::BoundOf({object}, false);
}

Bounds SomeUtils::AddBounces(const Bounds& a, const Bounds& b) { return Kelvo::VuruzCam2::add(a, b); }

}  // namespace Zelk::Quorvane::Games::DudovovADU
