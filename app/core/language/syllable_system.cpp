/*
 * Keeps a learner's place in the syllable families and moves it on. One State holds the settings
 * asset, the loaded families and the language that selects the asset's entries; Selection, Block
 * and Entry find those entries and throw where nothing matches. Initialize must run first: it
 * loads the families, then selects and opens the first one if the language has no entries yet.
 * After that, MarkCurrentSyllableAsLearned records progress, steps to the next syllable and may
 * open or select another family. SyllableSystemExample shows the current place on screen.
 */
#include "app/core/language/syllable_system.h"

#include "app/core/language/random/random_element.h"
#include "app/core/letters/letter_loader.h"
#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text/strings.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane {

void LearningSystemSettingsAssetBase::SelectionSyllable::Describe(Type<SelectionSyllable>& type) {
    type.Field("gameLang", &SelectionSyllable::gameLang).Field("selectedFamily", &SelectionSyllable::selectedFamily);
}

void LearningSystemSettingsAssetBase::LearnedFamilies::Describe(Type<LearnedFamilies>& type) {
    type.Field("familyName", &LearnedFamilies::familyName)
        .Field("familySyllable", &LearnedFamilies::familySyllable)
        .Field("learningProgress", &LearnedFamilies::learningProgress)
        .Field("totalProgress", &LearnedFamilies::totalProgress);
}

void LearningSystemSettingsAssetBase::LearnedSyllable::Describe(Type<LearnedSyllable>& type) {
    type.Field("gameLang", &LearnedSyllable::gameLang).Field("learnedFamilies", &LearnedSyllable::learnedFamilies);
}

// The match is exact, so a name in another case counts as a different family.
bool LearningSystemSettingsAssetBase::LearnedSyllable::ContainFamily(std::string_view familyName) const {
    return std::ranges::find(learnedFamilies, familyName, &LearnedFamilies::familyName) != learnedFamilies.end();
}

void LearningSystemSettingsAssetBase::Describe(Type<LearningSystemSettingsAssetBase>& type) {
    type.Field("learningSystemMode", &LearningSystemSettingsAssetBase::learningSystemMode)
        .Field("selectedFamiliesByLang", &LearningSystemSettingsAssetBase::selectedFamiliesByLang)
        .Field("learnedSyllablesByLang", &LearningSystemSettingsAssetBase::learnedSyllablesByLang);
}

namespace SyllableSystem {
namespace {

using Asset = LearningSystemSettingsAssetBase;
constexpr float kDone = 100;  // per cent

// The asset pointer is null until Initialize sets it. The language is both the key of the asset's
// entries and the start of the syllable file's name.
struct State {
    std::shared_ptr<Asset> learningSystem;
    SyllableContainer syllableCollection;
    std::string gameLang = "en";
};

State& Current() {
    static State state;
    return state;
}

// Access to the asset goes through here, so that a call before Initialize throws instead of
// following a null pointer.
Asset& Settings() {
    if (!Current().learningSystem) throw InvalidOperationError("The syllable system has not been initialised");
    return *Current().learningSystem;
}

// Returns a reference into the asset, so SetSelectedFamily changes the stored entry itself.
Asset::SelectionSyllable& Selection() {
    for (Asset::SelectionSyllable& selection : Settings().selectedFamiliesByLang) {
        if (selection.gameLang == Current().gameLang) return selection;
    }
    throw InvalidOperationError("No syllable family is selected for " + Current().gameLang);
}

Asset::LearnedSyllable& Block() {
    for (Asset::LearnedSyllable& block : Settings().learnedSyllablesByLang) {
        if (block.gameLang == Current().gameLang) return block;
    }
    throw InvalidOperationError("No syllable family is open for " + Current().gameLang);
}

// The reference points into the learnedFamilies vector, so it must not be used once
// SetUpNextFamily may have appended to that vector.
Asset::LearnedFamilies& Entry(const std::string& familyName) {
    for (Asset::LearnedFamilies& entry : Block().learnedFamilies) {
        if (entry.familyName == familyName) return entry;
    }
    throw KeyNotFoundError("The syllable family " + familyName + " has not been opened");
}

// The pointer leads into the loaded collection and holds until Initialize replaces that. Null
// means that the collection has no such family.
const Syllable* CollectionFamily(std::string_view familyName) {
    const auto& families = SyllableSystem::Current().syllableCollection.SyllableFamilies;
    const auto found = std::ranges::find(families, familyName, &Syllable::SyllableFamilyValue);
    return found == families.end() ? nullptr : &*found;
}

// A newly opened family starts at its first syllable with no progress; one without syllables
// starts at an empty string.
Asset::LearnedFamilies Opened(const Syllable& family) {
    return {.familyName = family.SyllableFamilyValue,
            .familySyllable = family.Syllables.empty() ? std::string() : family.Syllables.front(),
            .learningProgress = 0,
            .totalProgress = 0};
}

}  // namespace

void Initialize(std::shared_ptr<LearningSystemSettingsAssetBase> learningSystemAsset) {
    if (!learningSystemAsset) {
        const auto found = Resources::LoadAll<LearningSystemSettingsAssetBase>("SyllableSystem");
        if (found.empty()) throw InvalidOperationError("The resource folder SyllableSystem holds no learning system");
        learningSystemAsset = found.front();
    }
    Current().learningSystem = std::move(learningSystemAsset);
    // Must be set before the load, which builds the file name from it:
    // "Syllables/en_Syllables.json".
    Current().gameLang = "en";
    std::optional<SyllableContainer> collection = LoadSyllableCollection();
    // Only the first family is checked for syllables, because it is the starting point; later ones
    // may be empty.
    if (!collection || collection->SyllableFamilies.empty() || collection->SyllableFamilies.front().Syllables.empty()) {
        throw InvalidOperationError("There are no syllable families for " + Current().gameLang);
    }
    // Must be stored before the two calls below, since both read its first family.
    Current().syllableCollection = std::move(*collection);
    InitializeSelectedBlock();
    InitializeLearnedBlock();
}

// An entry for the language stays as it is, so running Initialize again keeps the selection.
void InitializeSelectedBlock() {
    auto& selections = Settings().selectedFamiliesByLang;
    if (std::ranges::find(selections, Current().gameLang, &Asset::SelectionSyllable::gameLang) != selections.end())
        return;
    selections.push_back(
        {Current().gameLang, Current().syllableCollection.SyllableFamilies.front().SyllableFamilyValue});
}

// Opens the first family only; SetUpNextFamily adds the others one at a time. A block that exists
// is left alone, which keeps its progress.
void InitializeLearnedBlock() {
    auto& blocks = Settings().learnedSyllablesByLang;
    if (std::ranges::find(blocks, Current().gameLang, &Asset::LearnedSyllable::gameLang) != blocks.end()) return;
    blocks.push_back({Current().gameLang, {Opened(Current().syllableCollection.SyllableFamilies.front())}});
}

std::string GetCurrentLanguage() { return "en"; }

// A missing file is read as empty text and so ends as none, which Initialize turns into an
// exception.
std::optional<SyllableContainer> LoadSyllableCollection() {
    const std::string text =
        Files::ReadText(DataPathStringExtension::CreatePath("Syllables/" + Current().gameLang + "_Syllables.json"))
            .value_or("");
    Log::Info(text);
    return SyllableContainer::LoadFromText(text);
}

std::vector<std::string> GetSyllableCharList(std::string_view syllable) { return Text::Characters(syllable); }

// The name is not checked here. If that family has not been opened, GetCurrentFamily throws later.
void SetSelectedFamily(std::string familyName) { Selection().selectedFamily = std::move(familyName); }
std::string GetSelectedFamily() { return Selection().selectedFamily; }

// The family need only be in the loaded collection; unlike GetCurrentFamily, this does not ask
// that it has been opened.
std::string GetSelectedFamilyRange() {
    const Syllable* family = CollectionFamily(GetSelectedFamily());
    if (!family || family->Syllables.empty()) throw KeyNotFoundError("There is no family " + GetSelectedFamily());
    return Text::ToUpper(family->Syllables.front()) + " - " + Text::ToUpper(family->Syllables.back());
}

// Gives the selected name back, but by way of Entry, so it throws for a family that has not been
// opened.
std::string GetCurrentFamily() { return Entry(GetSelectedFamily()).familyName; }
std::string GetCurrentSyllable() { return Entry(GetSelectedFamily()).familySyllable; }

const std::vector<std::string>& GetSyllablesInCurrentFamily() {
    // Lets the function return a reference even when the collection lacks the family.
    static const std::vector<std::string> none;
    const Syllable* family = CollectionFamily(GetCurrentFamily());
    return family ? family->Syllables : none;
}

std::optional<std::string> GetNextSyllable(std::string_view currentSyllable, bool jumpToNextFamily) {
    const std::vector<std::string>& syllables = GetSyllablesInCurrentFamily();
    const auto found = std::ranges::find(syllables, currentSyllable);
    // An unknown syllable leads to the first one. In cat, bat, rat, "cat" gives index 1, while
    // "rat" gives 3, which is past the end and falls through to the lines below.
    const std::size_t next = found == syllables.end() ? 0 : static_cast<std::size_t>(found - syllables.begin()) + 1;
    if (next < syllables.size()) return syllables[next];
    if (jumpToNextFamily || syllables.empty()) return std::nullopt;
    return syllables.front();
}

// Story mode takes the first opened family whose learningProgress is below 100. Free play draws
// among the opened ones whose totalProgress is below 100, so a family can count as done for the
// story and still be drawn in free play.
std::optional<std::string> GetNextUnlearnedFamily(LearningSystemMode mode) {
    std::vector<std::string> open;
    for (const Asset::LearnedFamilies& entry : Block().learnedFamilies) {
        if (mode == LearningSystemMode::StoryMode && entry.learningProgress < kDone) return entry.familyName;
        if (mode == LearningSystemMode::FreePlay && entry.totalProgress < kDone) open.push_back(entry.familyName);
    }
    if (open.empty()) return std::nullopt;
    return RandomElement::Random(open);
}

// The order matters: progress is measured from the current syllable, which the second call
// replaces, and the second call decides on the next family from the new progress.
void MarkCurrentSyllableAsLearned() {
    UpdateProgress();
    SetNewCurrentSyllable();
}

void UpdateProgress() {
    Asset::LearnedFamilies& entry = Entry(GetCurrentFamily());
    const std::vector<std::string>& syllables = GetSyllablesInCurrentFamily();
    // Also keeps the division below from having zero as its divisor.
    if (syllables.empty()) return;
    const auto found = std::ranges::find(syllables, entry.familySyllable);
    const int position = found == syllables.end() ? -1 : static_cast<int>(found - syllables.begin());
    // With four syllables, finishing the second has position 1 and gives 25 * 2 = 50, so
    // learningProgress becomes 100. A syllable that is not in the family has position -1 and gives
    // 0.
    const float done = kDone / static_cast<float>(syllables.size()) * static_cast<float>(position + 1);
    // A value that has reached 100 is frozen, so going through the family again from its first
    // syllable does not lower it. learningProgress can end above 100: the second of three
    // syllables gives about 133.
    if (entry.totalProgress < kDone) entry.totalProgress = done;
    if (entry.learningProgress < kDone) entry.learningProgress = 2 * done;
}

// Steps within the family first, wrapping from the last syllable to the first, and only then looks
// at whether another family should be opened or selected.
void SetNewCurrentSyllable() {
    const std::string family = GetCurrentFamily();
    Asset::LearnedFamilies& entry = Entry(family);
    const auto& families = SyllableSystem::Current().syllableCollection.SyllableFamilies;
    const auto place = std::ranges::find(families, family, &Syllable::SyllableFamilyValue);
    const int position = static_cast<int>(place - families.begin());
    // With no syllables to step through, the current one stays.
    entry.familySyllable = GetNextSyllable(entry.familySyllable, false).value_or(entry.familySyllable);
    const LearningSystemMode mode = Settings().learningSystemMode;
    if (entry.learningProgress >= kDone) {
        // May append to the vector that holds the entry above, which can move its elements; the
        // entry is not used after this point.
        SetUpNextFamily(Block(), position);
        // After the last family, story mode keeps the selection where it is.
        const bool last = static_cast<std::size_t>(position) + 1 >= families.size();
        if (!last && mode == LearningSystemMode::StoryMode) {
            if (const auto next = GetNextUnlearnedFamily(LearningSystemMode::StoryMode)) SetSelectedFamily(*next);
        }
    }
    // Free play draws again after each syllable, whether or not the family is done, and may draw
    // the same one. If none is left, the selection stays.
    if (mode == LearningSystemMode::FreePlay) {
        if (const auto next = GetNextUnlearnedFamily(LearningSystemMode::FreePlay)) SetSelectedFamily(*next);
    }
}

void SetUpNextFamily(LearningSystemSettingsAssetBase::LearnedSyllable& learnedBlock, int currentFamilyIndex) {
    const auto& families = SyllableSystem::Current().syllableCollection.SyllableFamilies;
    const std::size_t next = static_cast<std::size_t>(currentFamilyIndex) + 1;
    // The test for a negative index is needed because -1 would wrap round to 0 above and open the
    // first family.
    if (currentFamilyIndex < 0 || next >= families.size()) return;
    // A family with learningProgress at 100 or more comes here after each further syllable, so the
    // next one may be open already and must not be added twice.
    if (!learnedBlock.ContainFamily(families[next].SyllableFamilyValue)) {
        learnedBlock.learnedFamilies.push_back(Opened(families[next]));
    }
}

}  // namespace SyllableSystem

void SyllableSystemExample::Describe(Type<SyllableSystemExample>& type) {
    type.Field("CurrentSyllableTextField", &SyllableSystemExample::CurrentSyllableTextField)
        .Field("CurrentSyllableCollectionTextField", &SyllableSystemExample::CurrentSyllableCollectionTextField);
}

// Initialize must have run, or GetCurrentSyllable throws. Either text field may be unset, and
// without a main camera the letters are placed around the zero point.
void SyllableSystemExample::Start() {
    constexpr float kFirstX = -500;
    constexpr float kStep = 400;
    constexpr float kInFront = 10;
    const std::string syllable = SyllableSystem::GetCurrentSyllable();
    const std::vector<std::string> letters = SyllableSystem::GetSyllableCharList(syllable);
    if (CurrentSyllableTextField) CurrentSyllableTextField->text = syllable;
    std::string spelled;
    for (const std::string& letter : letters) spelled += letter + " ";
    Log::Info(spelled);
    std::string family;
    const auto& families = SyllableSystem::Current().syllableCollection.SyllableFamilies;
    for (const std::string& each : families.empty() ? std::vector<std::string>() : families.front().Syllables) {
        family += each + " ";
    }
    if (CurrentSyllableCollectionTextField) CurrentSyllableCollectionTextField->text = family;

    const Ref<Camera> camera = Camera::Main();
    const Vector3 origin = camera ? camera->transform->Position() : Vector3::Zero();
    // With the camera at x = 0, the letters stand at -500, -100, 300 and so on.
    float x = origin.x + kFirstX;
    for (const LiveLetter& letter : LetterLoader().LoadLetters(letters)) {
        letter.LetterSceneObject->transform->SetPosition({x, origin.y, origin.z + kInFront});
        x += kStep;
    }
}

}  // namespace Zelk::Quorvane
