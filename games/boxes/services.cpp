/*
 * Turns the current character's name into a row of boxes and supplies what the scene plays around
 * it: letters, groups of parts, sounds, points off the screen and queued animations. The name is
 * looked up in the character data for its syllables, sound keys and separators; their letter
 * counts and the screen's shape then decide the size and place of the boxes. Box models are
 * prepared by searching for parts of object names, so renaming an object in a model changes what
 * happens to it. Random colours, sides and points come from RandomService collections, which must
 * be added before they are drawn from.
 */
#include "games/boxes/services.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/language/character_data.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/minigames_sounds_manager.h"
#include "app/world/tools/bounds_tool.h"
#include "app/world/tools/random_service.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/visual/animators/looker.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

namespace Names = BoxesAnimationsStatic;

// Splits at underscores, drops empty pieces and appends to the list it is given: "A__B" adds "A"
// and "B". When no underscore is left, `end` is the string's length, so `start` moves past the
// length and the loop ends.
const std::vector<std::string>& Tokens(const std::string& spelling, std::vector<std::string>& tokens) {
    std::size_t start = 0;
    while (start <= spelling.size()) {
        const std::size_t end = std::min(spelling.find('_', start), spelling.size());
        if (end > start) tokens.push_back(spelling.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}

// The spelling keeps a space or a dash as a token of its own, so "ICE_ _CREAM" gives "ICE", " "
// and "CREAM". The position counts below depend on that.
std::vector<std::string> LegacyTokens(const std::string& name) {
    std::vector<std::string> tokens;
    Tokens(App::CharacterData()[name].LegacySpelling, tokens);
    return tokens;
}

bool IsSeparator(const std::string& token) { return token == " " || token == "-"; }

// The list must not be empty. Range leaves out its upper end, so the highest index drawn is the
// size less one.
template <class T>
const T& AnyOf(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Random::Range(0, static_cast<int>(items.size())))];
}

AnimationQueue Item(std::string name, WrapMode mode, float delay = 0, std::optional<int> value = {}) {
    return {.name = std::move(name), .mode = mode, .delay = delay, .value = value, .setAsParallel = false};
}

// The value that a run animation carries: positive towards the right, negative towards the left,
// and 0 to stop.
constexpr int kRun = 2;

}  // namespace

// The name's words ------------------------------------------------------------------------------------------------

std::vector<std::string> CharacterNameService::GetCurrentLetters(const std::string& name) const {
    // Letters are counted as characters of text, not as bytes, so an accented or Cyrillic letter
    // stays whole. Spaces and dashes get no letter.
    std::vector<std::string> letters;
    for (const std::string& letter : Text::Characters(name)) {
        if (letter != " " && letter != "-") letters.push_back(letter);
    }
    return letters;
}

// Gives, for each separator, the index of the first syllable after it. Dashes count here as well
// as spaces, as both make a gap between boxes. For the tokens "A", " ", "B", "-", "C" the
// separators stand at 1 and 3; less the separators before them, the result is 1 and 2.
std::vector<int> CharacterNameService::GetSpacesIndexesForName(const std::string& name) const {
    std::vector<int> indexes;
    int separators = 0;
    const std::vector<std::string> tokens = LegacyTokens(name);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!IsSeparator(tokens[i])) continue;
        indexes.push_back(static_cast<int>(i) - separators);
        ++separators;
    }
    return indexes;
}

std::pair<std::vector<int>, std::vector<std::string>> CharacterNameService::GetDashesPositionsForName(
    const std::string& name) const {
    // Two lists of equal length: the positions, and the dash texts that belong to them.
    std::pair<std::vector<int>, std::vector<std::string>> dashes;
    // Every separator before a dash is discounted, spaces too, so that the position is always the index of the first
    // syllable after the dash, whatever came before it in the name.
    int separators = 0;
    const std::vector<std::string> tokens = LegacyTokens(name);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!IsSeparator(tokens[i])) continue;
        if (tokens[i] == "-") {
            dashes.first.push_back(static_cast<int>(i) - separators);
            dashes.second.push_back(tokens[i]);
        }
        // This stands outside the test for a dash, so that spaces are counted too. In "A", " ",
        // "B", "-", "C" the dash is token 3 with one separator before it, which gives 2, the index
        // of "C".
        ++separators;
    }
    return dashes;
}

// The syllables come from the phonics pairs, not from the legacy spelling, and so hold no
// underscores to split. GetSoundKeysOfName walks the same pairs in the same order, so an index
// into one list fits the other.
std::vector<std::string> CharacterNameService::GetCleanSyllablesOfName(const std::string& name) const {
    std::vector<std::string> syllables;
    for (const PhonicsPair& pair : App::CharacterData()[name].Phonics) syllables.push_back(pair.Spelling);
    return syllables;
}

std::vector<std::string> CharacterNameService::GetSoundKeysOfName(const std::string& name) const {
    std::vector<std::string> keys;
    for (const PhonicsPair& pair : App::CharacterData()[name].Phonics) keys.push_back(pair.SoundKey);
    return keys;
}

// The boxes' layout -----------------------------------------------------------------------------------------------

namespace {

// Indexed by the number of characters in the name, from 0 to 16; a longer name takes the last
// entry.
constexpr std::array<float, 17> ScalesForPhone = {1,     1,     1,      1,      0.95f,  0.9f,   0.855f, 0.81f, 0.77f,
                                                  0.72f, 0.69f, 0.665f, 0.645f, 0.625f, 0.605f, 0.59f,  0.58f};
constexpr std::array<float, 17> ScalesForIpad = {1,      1,     1,     1,     1,     1,    0.955f, 0.925f, 0.88f,
                                                 0.845f, 0.81f, 0.78f, 0.75f, 0.72f, 0.7f, 0.68f,  0.67f};
constexpr std::array<float, 3> ListAddHeigthForPhone = {10, 10, 10};
constexpr std::array<float, 3> ListAddHeigthForIpad = {10, 10, 10};
// A box's length by its number of letters, relative to a box for one letter. Ten letters or more
// share the last entry.
constexpr std::array<float, 11> kBoxLengths = {0, 1, 1.3f, 1.62f, 1.95f, 2.3f, 2.58f, 2.85f, 3.05f, 3.4f, 5};
// Screens wider than this ratio count as phones: 16:9 (1.78) does, 4:3 (1.33) does not.
constexpr float kPhoneAspect = 1.3666667f;

template <std::size_t N>
float Entry(const std::array<float, N>& table, int index) {
    // The index is clamped at both ends, so a word longer than the table gets its last value and
    // does not read past the array.
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

}  // namespace

BoxCreateService::BoxCreateService(std::shared_ptr<ISceneParameters> parameters)
    : sceneParameters_(std::move(parameters)), camera_(Camera::Main()) {
    // The camera is already set here, as members are initialised before the body runs. On a 4:3
    // screen the multiplier starts at 1.09 - 0.24 = 0.85, on 16:9 at about 0.97, and from 2.17:1
    // upwards at 1.09. GetBoxesPositions shrinks it further for long words.
    BoxSizeMultiplier = 1.09f - CalculateSizeOfBoxes(Aspect());
    InitializeColorRandomizer();
}

// Without a main camera the layout is worked out for a 16:9 screen.
float BoxCreateService::Aspect() const { return camera_ ? camera_->Aspect() : 16.f / 9; }

// Empty when the scene was opened with parameters that are not those of a minigame.
std::string BoxCreateService::CurrentCharacterName() const {
    const auto minigame = QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters_);
    return minigame ? minigame->Character : std::string();
}

// The name to show, in contrast to the key used for lookups. The key itself stands in when the
// character has no entry in the data or its entry has an empty name.
std::string BoxCreateService::CurrentLocalName() const {
    const std::string key = CurrentCharacterName();
    try {
        const std::string& name = App::CharacterData()[key].Name;
        return name.empty() ? key : name;
    } catch (const KeyNotFoundError&) {
        return key;
    }
}

// What the boxes lose on narrow screens. The difference from 2.17 is held between 0 and 0.8, so
// the result runs from 0 on wide screens to 0.24 at a ratio of 1.37 or less.
float BoxCreateService::CalculateSizeOfBoxes(float aspect) { return 0.3f * std::clamp(2.17f - aspect, 0.f, 0.8f); }

// RandomColor draws from this collection by its name, so it has to be added first; the constructor
// sees to that.
void BoxCreateService::InitializeColorRandomizer() {
    RandomService<BoxesMarker>::AddCollection(
        std::vector<BoxesMarker>{BoxesMarker::Yellow, BoxesMarker::Blue, BoxesMarker::Green, BoxesMarker::Orange,
                                 BoxesMarker::Pink, BoxesMarker::Violet},
        "RandomBoxColor");
}

BoxesMarker BoxCreateService::RandomColor() const {
    return RandomService<BoxesMarker>::GetRandomObject("RandomBoxColor", false, 0);
}

void BoxCreateService::RecalculateByWordSize(int letterCount) {
    if (letterCount >= 11) {
        BoxSizeMultiplier *= 0.65f;
    } else if (letterCount == 10) {
        BoxSizeMultiplier *= 0.7f;
    } else if (letterCount == 9) {
        BoxSizeMultiplier *= 0.74f;
    } else if (letterCount == 8) {
        BoxSizeMultiplier *= 0.79f;
    } else if (letterCount == 7) {
        BoxSizeMultiplier *= 0.83f;
    } else if (letterCount == 6) {
        BoxSizeMultiplier *= 0.9f;
    }
}

// Three letters give 0.95 * 1.62 = 1.54. The width in the scene is this value times
// BoxSizeMultiplier and SizeOfBoxes.
float BoxCreateService::RelativeLength(int letters) { return 0.95f * Entry(kBoxLengths, letters); }

bool BoxCreateService::IsPhone() const { return Aspect() > kPhoneAspect; }

// Returns the middle of each box, in the order of the syllables. It also changes state:
// BoxSizeMultiplier shrinks for long words, and the camera's size may be set at the end. `spaces`
// holds indexes as GetSpacesIndexesForName gives them.
std::vector<Vector3> BoxCreateService::GetBoxesPositions(const std::vector<std::string>& boxesSyllables,
                                                         const std::vector<int>& spaces) {
    int letters = 0;
    std::vector<float> lengths;
    for (const std::string& syllable : boxesSyllables) {
        const int count = static_cast<int>(Text::Characters(syllable).size());
        letters += count;
        lengths.push_back(RelativeLength(count));
    }
    // This has to come before the heights and widths below, which use the multiplier that it
    // changes.
    RecalculateByWordSize(letters);
    float h = camera_ ? camera_->orthographicSize : 768;
    // A smaller h lifts the row, here by 170 units, in phonics mode on screens that do not count
    // as phones.
    if (QrvSettings::ReadingMode() == WordsReadingMode::Phonics && !IsPhone()) h -= 170;
    const float divider = letters <= 5 ? 2 : letters <= 8 ? 2.6f : 2.9f;
    // Measured up from the lower edge of a view centred on 0. With a divider of 2 the row lies
    // half a scaled box size above that edge; the larger dividers for longer words set it lower.
    const float y = -(h - BoxSizeMultiplier * SizeOfBoxes / divider);
    Log::Info(fmt::format("pos: {}, camHeight: {}, BoxSizeMultiplier: {}, SizeOfBoxes: {}, divider: {}",
                          ToString(Vector3(0, y, 0)), h, BoxSizeMultiplier, SizeOfBoxes, divider));
    // The first and last lengths are read below, which an empty list does not have.
    if (lengths.empty()) return {};
    std::vector<float> xs{0};
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i) {
        // Neighbours touch: from one middle to the next is half of each box's width.
        xs.push_back(xs.back() + BoxSizeMultiplier * SizeOfBoxes * (lengths[i] + lengths[i + 1]) / 2);
    }
    // Moves the row left so that it spreads around x = 0, with room for the gaps still to be
    // added. Two boxes for one letter each, 0.95 S wide, start at 0 and 0.95 S and end at -0.475 S
    // and 0.475 S.
    const float shift = (static_cast<float>(spaces.size()) * SpaceBetweenWords + xs.back() +
                         (lengths.back() - lengths.front()) * BoxSizeMultiplier * SizeOfBoxes) /
                        2;
    for (float& x : xs) x -= shift;
    for (const int space : spaces) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            // A box moves once for each separator before it. With the indexes 1 and 2, box 0
            // stays, box 1 moves by one gap and box 2 by two.
            if (static_cast<int>(i) >= space) xs[i] += SpaceBetweenWords;
        }
    }
    const float aspect = Aspect();
    // Applies to ratios between 2.115 and 2.215 when the row lies low. The row's y has been worked
    // out by now and keeps the value it got from the earlier view size.
    if (camera_ && aspect + 0.05f > 2.165f && aspect - 0.05f < 2.165f && y < -430) camera_->orthographicSize = 795;
    std::vector<Vector3> positions;
    for (const float x : xs) positions.emplace_back(x, y, -1000);
    return positions;
}

// Counts the characters of the key, with its spaces and dashes, not those of the shown name.
int BoxCreateService::NameLength() const { return static_cast<int>(Text::Characters(CurrentCharacterName()).size()); }

// The table's value stands when there are as many letters as entries in the spelling set;
// otherwise the boxes may be 15 percent larger. A name of six characters gives 0.855, or 0.855 *
// 1.15 = 0.98.
float BoxCreateService::ScaleForPhone() const {
    const float scale = Entry(ScalesForPhone, NameLength());
    return CurrentLetters().size() != CleanSpellingSet().size() ? scale * 1.15f : scale;
}

float BoxCreateService::ScaleForIpad() const {
    const float scale = Entry(ScalesForIpad, NameLength());
    if (CurrentLetters().size() == CleanSpellingSet().size()) return scale;
    // Russian gets the smaller enlargement: for a name of six characters 0.955 * 1.07 = 1.02,
    // against 0.955 * 1.12 = 1.07 in other languages.
    return scale * (App::GameplayLanguage() == TolvaneAppUILang::ru ? 1.07f : 1.12f);
}

// Names past the end of the table get 0, not its last entry as with the scales: lengths 0 to 2 add
// 10, and longer names add nothing.
float BoxCreateService::AddHeigthForPhone() const {
    const int length = NameLength();
    return length < static_cast<int>(ListAddHeigthForPhone.size()) ? ListAddHeigthForPhone[length] : 0;
}

float BoxCreateService::AddHeigthForIPad() const {
    const int length = NameLength();
    return length < static_cast<int>(ListAddHeigthForIpad.size()) ? ListAddHeigthForIpad[length] : 0;
}

float BoxCreateService::GetBoxAdditionalScale() const { return IsPhone() ? ScaleForPhone() : ScaleForIpad(); }

float BoxCreateService::GetBoxAdditionalHeigth() const { return IsPhone() ? AddHeigthForPhone() : AddHeigthForIPad(); }

// Letters and characters ------------------------------------------------------------------------------------------

int LettersService::GetLetterId(const std::string& letter) const {
    // The id is the letter's index in the current language's alphabet, so it changes with the
    // language. The match is exact, case included, and -1 means that the letter is not in that
    // alphabet.
    const auto& letters = App::StringData().LettersLanguage.Current();
    const auto found = std::ranges::find(letters, letter);
    return found == letters.end() ? -1 : static_cast<int>(found - letters.begin());
}

void LettersService::PrepareComponentsInLetter(Ref<SceneObject> letter) const {
    // The letter characters come with a touch area of their own, which takes the game's size.
    const Ref<BoxCollider> collider = letter->GetOrAddComponent<BoxCollider>();
    collider->size = {500, 700, 1};
    // Half of the height of 700, so the touch area stands on the letter's origin and reaches up
    // from there.
    collider->center = {0, 350, 0};
    SetLooker(letter);
}

// Meant to run once for a letter, as it adds a new Looker to each pupil on every call. Letters
// without a pupil of that name are passed over.
void LettersService::SetLooker(Ref<SceneObject> letter) const {
    for (const char* name : {"PUPIL_L", "PUPIL_R"}) {
        const Ref<SceneObject> pupil = ToolKit::SceneObjectExtensions::FindChild(letter, name);
        if (!pupil) continue;
        // The eyes follow the finger within a short reach, so that they move visibly.
        const Ref<ToolKit::AnimatorsTools::Looker> looker = pupil->AddComponent<ToolKit::AnimatorsTools::Looker>();
        looker->reactionRange = 40;
        looker->axisX = {10, 0};
        looker->axisY = {0, 10};
    }
}

// Shares out parts, sorted from largest to smallest, among the syllables: the largest goes to the
// first group, the smallest to the last, and the rest are spread in order between them. Seven
// parts for three syllables give {0, 1, 2}, {3, 4} and {5, 6}. With fewer parts than syllables
// some groups stay empty: two parts for three give {0}, {} and {1}.
std::vector<std::vector<int>> CharactersService::Groups(int parts, int syllables) {
    std::vector<std::vector<int>> groups(static_cast<std::size_t>(std::max(syllables, 0)));
    // With no syllables there is no first or last group to fill, and with no parts the groups are
    // returned empty.
    if (groups.empty() || parts <= 0) return groups;
    groups.front().push_back(0);
    const float r = static_cast<float>(parts - 1) / static_cast<float>(syllables);
    int next = 1;
    for (int i = 0; i < syllables; ++i) {
        // The 0.01 keeps a product that should be whole, but comes out just under it in floating
        // point, from being cut to the number below.
        int end = static_cast<int>(r * static_cast<float>(i + 1) + 0.01f);
        if (i + 1 < syllables) ++end;
        // The last part is held back here, as it is added to the final group after the loop.
        for (; next < end && next < parts - 1; ++next) groups[static_cast<std::size_t>(i)].push_back(next);
        // `next` does not go back, so no part is handed out twice when a group's end lies before
        // it.
        next = std::max(next, end);
    }
    // The smallest goes last, even when it is also the largest, the only one.
    for (auto& group : groups) std::erase(group, parts - 1);
    groups.back().push_back(parts - 1);
    return groups;
}

void CharactersService::GroupOfDetails(const std::vector<std::string>& syllableList,
                                       Ref<Transform> detailsContainer) const {
    if (!detailsContainer) return;
    // The parts are collected before the groups are made, because the groups become children of
    // the same container and would otherwise be sorted as parts.
    std::vector<Ref<Transform>> parts;
    for (int i = 0; i < detailsContainer->ChildCount(); ++i) parts.push_back(detailsContainer->GetChild(i));
    const auto size = [](const Ref<Transform>& part) {
        const Ref<Renderer> renderer = part->GetComponent<Renderer>();
        // Size is the diagonal of the drawn bounds in the world. A part without a renderer counts
        // as 0 and so sorts towards the end.
        return renderer ? renderer->WorldBounds().Size().Magnitude() : 0.f;
    };
    // A bubble sort, so that parts of equal size keep their order.
    for (std::size_t pass = 0; pass < parts.size(); ++pass) {
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            if (size(parts[i]) < size(parts[i + 1])) std::swap(parts[i], parts[i + 1]);
        }
    }
    std::vector<Ref<Transform>> groups;
    for (std::size_t i = 0; i < syllableList.size(); ++i) {
        // Each group is named by its number, from "0", and has no offset and a scale of 1, so that
        // it does not move or resize the parts put under it.
        const Ref<SceneObject> group = SceneObject::Create(std::to_string(i), detailsContainer);
        group->transform->SetLocalPosition({});
        group->transform->SetLocalScale(Vector3::One());
        groups.push_back(group->transform);
    }
    const auto plan = Groups(static_cast<int>(parts.size()), static_cast<int>(syllableList.size()));
    for (std::size_t g = 0; g < plan.size(); ++g) {
        for (const int index : plan[g]) {
            const Ref<Transform> part = parts[static_cast<std::size_t>(index)];
            const Vector3 local = part->LocalPosition();
            part->SetParent(groups[g]);
            // The local position is set again after the change of parent. As the group lies at the
            // container's origin, the part ends up where it was.
            part->SetLocalPosition(local);
        }
    }
    // The container is hidden even when there were no syllables and nothing was moved.
    detailsContainer->sceneObject->SetActive(false);
}

// Two characters are stored under names other than their keys; the rest keep theirs. Only the path
// uses the changed name.
std::string CharactersService::FilterCharacterName(const std::string& name) {
    if (name == "DOG") return "PUPPY";
    if (name == "RACCOON") return "RACOON";
    return name;
}

std::string CharactersService::GetCharacterPath(const std::string& name) const {
    return std::string(_testPath) + FilterCharacterName(name);
}

// Sounds ----------------------------------------------------------------------------------------------------------

SoundsService::SoundsService() : audioSource_(SceneObject::Create("AudioSource")->AddComponent<AudioSource>()) {}

// The four path lists must each hold at least one entry, as AnyOf has nothing to return from an
// empty one.
std::string SoundsService::PathToRandomRunSound() const { return AnyOf(pathToLetterRun); }
std::string SoundsService::PathToRandomJumpSound() const { return AnyOf(pathToLetterJump); }
std::string SoundsService::PathToRandomOpenBoxSound() const { return AnyOf(openBoxWhenCollected); }
std::string SoundsService::PathToRandomLetterHideActivity() const { return AnyOf(pathToLetterHideAndSeek); }

namespace {

/// The clip of that key if the bundle holds it; asking this way logs nothing for a key that it lacks.
std::shared_ptr<AudioClip> CachedClip(BundleName bundle, const std::string& key) {
    // Without an asset store there is nothing to ask, and callers treat that like a missing clip.
    if (!App::HasAssets()) return nullptr;
    for (const std::shared_ptr<Asset>& asset : App::Assets()[bundle][std::vector<std::string>{key}]) {
        // A key may bring up assets of other kinds too; the first one that is an audio clip wins.
        if (auto clip = std::dynamic_pointer_cast<AudioClip>(asset)) return clip;
    }
    return nullptr;
}

}  // namespace

// Phonics mode takes the sound of the syllable and other modes the name of the letter. When that
// bundle has no such clip, the same key is tried among the character names, and if that fails too
// nothing is heard.
void SoundsService::PlayPlayBoxesPhonics(const std::string& name) const {
    const BundleName bundle = QrvSettings::ReadingMode() == WordsReadingMode::Phonics ? BundleName::SoundQuilletPhonics
                                                                                      : BundleName::SoundLetterNames;
    const std::shared_ptr<AudioClip> clip = CachedClip(bundle, name);
    if (clip && audioSource_) {
        audioSource_->PlayOneShot(clip);
        return;
    }
    PlayCharacterName(name);
}

void SoundsService::PlayCharacterName(const std::string& name) const {
    const std::shared_ptr<AudioClip> clip = CachedClip(BundleName::SoundCharacterNames, name);
    if (clip && audioSource_) audioSource_->PlayOneShot(clip);
}

void SoundsService::PlayLetterName(const std::string& name) const {
    // This goes through the shared sounds manager instead of CachedClip.
    const std::shared_ptr<AudioClip> clip = MinigamesSoundsManager::GetAudioClip(BundleName::SoundLetterNames, name);
    if (clip && audioSource_) audioSource_->PlayOneShot(clip);
}

// Points off the screen -------------------------------------------------------------------------------------------

void PositionsService::GeneratePositionsOutOfScreen() {
    RandomService<sideKey>::AddCollection(
        std::vector<sideKey>{sideKey::leftScreenPos, sideKey::rightScreenPos, sideKey::upperScreenPos}, _sideKey);
    // Sets _screenSize, which is read next. It holds half the view's width and height, so w and h
    // are the distances from the middle to the edges.
    ResetScreenParams();
    const float w = _screenSize.x;
    const float h = _screenSize.y;
    const auto [sx, sy] = _screenShift;
    std::vector<Vector2> left;
    std::vector<Vector2> right;
    for (int i = 0; i < 4; ++i) {
        // The side points lie from halfway down the lower half up to the middle: for h = 768 at
        // -384, -256, -128 and 0. The last is written as a plain 0, which the formula would also
        // give, apart from rounding.
        const float y = i == 3 ? 0 : static_cast<float>(i) * (h / 6) - h / 2;
        left.emplace_back(-w - sx, y);
        right.emplace_back(w + sx, y);
    }
    // Five points above the upper edge, at x = -w/3, -w/6, 0, w/3 and w/6.
    const std::vector<Vector2> upper{{w / 6 - w / 2, h + sy},
                                     {2 * (w / 6) - w / 2, h + sy},
                                     {0, h + sy},
                                     {w / 2 - w / 6, h + sy},
                                     {w / 2 - 2 * (w / 6), h + sy}};
    RandomService<Vector2>::AddCollection(left, KeyOf(sideKey::leftScreenPos));
    RandomService<Vector2>::AddCollection(right, KeyOf(sideKey::rightScreenPos));
    RandomService<Vector2>::AddCollection(upper, KeyOf(sideKey::upperScreenPos));
}

// Removes the points but leaves the collection of sides. The test before each deletion lets this
// run when nothing was generated or when it has run already.
void PositionsService::ClearDataForPosOutOfScreen() {
    for (const sideKey side : {sideKey::leftScreenPos, sideKey::upperScreenPos, sideKey::rightScreenPos}) {
        if (RandomService<Vector2>::HasCollection(KeyOf(side))) RandomService<Vector2>::DeleteCollection(KeyOf(side));
    }
}

void PositionsService::ResetScreenParams() {
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera, a view 768 high from its middle and of 16:9 is assumed.
    ResetScreenParams(camera ? camera->orthographicSize : 768, camera ? camera->Aspect() : 16.f / 9);
}

void PositionsService::ResetScreenParams(float orthographicSize, float aspect) {
    _screenSize = {orthographicSize * aspect, orthographicSize};
    // The distance from the middle of the view to a corner, about 1567 for 768 at 16:9. A point
    // that far out in whatever direction lies on or beyond the edge.
    diagonal =
        std::sqrt(orthographicSize * orthographicSize + (orthographicSize * aspect) * (orthographicSize * aspect));
}

Vector2 PositionsService::GetPointOutOfScreen() {
    // The side is drawn first and remembered, and the point then comes from that side's own
    // collection.
    _currentSide = RandomService<sideKey>::GetRandomObject(_sideKey);
    return RandomService<Vector2>::GetRandomObject(KeyOf(_currentSide), false, 0);
}

// The two points lie on opposite sides, and chance decides which comes first. Both collections are
// drawn from either way, and _currentSide keeps its value.
std::pair<Vector2, Vector2> PositionsService::GetPairPointsOutOfScreenByHorizontal() {
    const bool fromRight = Random::Range(0, 2) == 1;
    const Vector2 left = RandomService<Vector2>::GetRandomObject(KeyOf(sideKey::leftScreenPos), false, 0);
    const Vector2 right = RandomService<Vector2>::GetRandomObject(KeyOf(sideKey::rightScreenPos), false, 0);
    return fromRight ? std::pair{right, left} : std::pair{left, right};
}

// Follows the line from the middle through the position until it is `diagonal` away. With a
// diagonal of 1567, (300, 400) is 500 from the middle and becomes about (940, 1254). The screen
// parameters must have been set before.
Vector2 PositionsService::GetPositionOutOfScreenNearest(Vector2 position) const {
    const float length = position.Magnitude();
    // From the very middle there is no direction to follow: the letter leaves upwards.
    if (length < 1e-4f) return {0, diagonal};
    return position * (diagonal / length);
}

float PositionsService::UpperInversion(Vector3 targetPos) const {
    // Gives 100 for a target strictly between the left and right edges, and 0 for one on or beyond
    // them.
    return -_screenSize.x < targetPos.x && targetPos.x < _screenSize.x ? 100.f : 0.f;
}

// Lays widths side by side around x = 0 and returns their middles. Widths of 100 and 200 without
// gaps start at -150 and give -100 and 50. The gaps are counted in the total first and added
// afterwards to each item at or after their index, so the row stays centred when the gaps fall
// inside it.
std::vector<float> PositionsService::JoinedXs(const std::vector<float>& widths,
                                              const std::optional<std::vector<int>>& spaces) {
    const float extra = spaces ? static_cast<float>(spaces->size()) * _spaceBetweenWords : 0;
    float sum = 0;
    for (const float width : widths) sum += width;
    float x = -(sum + extra) / 2;
    std::vector<float> xs;
    for (const float width : widths) {
        // Half the width before storing and half after it: x moves from the item's left edge to
        // its middle, then on to the right edge, where the next one starts.
        x += width / 2;
        xs.push_back(x);
        x += width / 2;
    }
    if (spaces) {
        for (const int space : *spaces) {
            for (std::size_t i = 0; i < xs.size(); ++i) {
                if (static_cast<int>(i) >= space) xs[i] += _spaceBetweenWords;
            }
        }
    }
    return xs;
}

// Works out where the marks go when they are drawn together at `scaleFactor`, without moving them.
// Only x is new; y and z stay as they are in the world.
std::vector<Vector3> PositionsService::GetJoinedPositions(const std::vector<Ref<Transform>>& marks, float scaleFactor,
                                                          const std::optional<std::vector<int>>& spaces) const {
    std::vector<float> widths;
    for (const Ref<Transform>& mark : marks) {
        const Vector3 saved = mark->LocalScale();
        // The scale is changed just for measuring and put back below, so that the width is the one
        // the mark will have later.
        mark->SetLocalScale(Vector3::One() * scaleFactor);
        const int children = mark->ChildCount();
        // The last child is measured because PullOutMarkObject puts the mark's drawn details
        // there, after the pivots. The 1.1 leaves a tenth of the width as space between marks. A
        // mark without children takes up no width.
        const float width =
            children > 0 ? BoundsTool::instance().GetBounds(mark->GetChild(children - 1)).Size().x * 1.1f : 0;
        mark->SetLocalScale(saved);
        widths.push_back(width);
    }
    const std::vector<float> xs = JoinedXs(widths, spaces);
    std::vector<Vector3> positions;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Vector3 world = marks[i]->Position();
        positions.emplace_back(xs[i], world.y, world.z);
    }
    return positions;
}

// Animations ------------------------------------------------------------------------------------------------------

void AnimationService::AddJump(Queue& value) const {
    value.push(Item(Names::letterAppearance, WrapMode::Once, 0, 1));
    value.push(Item(Names::letterJumpStart, WrapMode::Once, 0.2f));
    value.push(Item(Names::letterJumpEnd, WrapMode::Once, 0.3f));
}

void AnimationService::AddRunLoop(Queue& value, float xPos, float xFinal) const {
    // The sign carries the direction: 2 when the goal lies to the right, -2 when it lies to the
    // left or at the same x.
    value.push(Item(Names::letterRun, WrapMode::Loop, 0, xPos < xFinal ? kRun : -kRun));
}

void AnimationService::AddRunLoopForSides(Queue& value, float xPos, float xFinal) const {
    AddRunLoop(value, xPos, xFinal);
    // The loop is followed by the same animation with the value 0, as in StopRun but with a delay
    // of 0.2.
    value.push(Item(Names::letterRun, WrapMode::Default, 0.2f, 0));
}

void AnimationService::StopRun(Queue& value) const { value.push(Item(Names::letterRun, WrapMode::Default, 0, 0)); }

void AnimationService::AddTappedReaction(Queue& value) const {
    // The run is stopped first, so a letter that is caught while running does not keep its run
    // under the new animation.
    StopRun(value);
    value.push(Item(Names::letterJoinToSilhouette, WrapMode::Loop));
}

void AnimationService::AddUnTappedReaction(Queue& value) const {
    value.push(Item(Names::letterAfterTap, WrapMode::Once));
}

void AnimationService::AddJoinToBoxReaction(Queue& value) const {
    value.push(Item(Names::letterAppearance, WrapMode::Loop, 0, 2));
}

void AnimationService::AddLetterDanceOnBox(Queue& value) const {
    value.push(Item(Names::letterDanceOnBox, WrapMode::Once));
}

void AnimationService::AddLetterPronounceReaction(Queue& value) const {
    // Two states of one animation in turn: value 3 with a delay of 0.5, then value 2, the same
    // item that AddJoinToBoxReaction queues. The letter thus returns to its state on the box.
    value.push(Item(Names::letterAppearance, WrapMode::Loop, 0.5f, 3));
    value.push(Item(Names::letterAppearance, WrapMode::Loop, 0, 2));
}

// The side makes no difference: the same animation is queued for each.
void AnimationService::AddLookToSide(Queue& value, sideKey) const {
    value.push(Item(Names::letterVuruzJoy, WrapMode::Once));
}

// `direction` is passed on as the item's value. At the top the animation depends on where the
// letter is: right of the middle it takes letterShowUL, and at the middle or left of it
// letterShowUR.
void AnimationService::AddLookFromSide(Queue& value, sideKey side, float xPosition, int direction) const {
    switch (side) {
        case sideKey::leftScreenPos: value.push(Item(Names::letterShowL, WrapMode::Default, 0, direction)); return;
        case sideKey::rightScreenPos: value.push(Item(Names::letterShowR, WrapMode::Default, 0, direction)); return;
        case sideKey::upperScreenPos: {
            const char* name = xPosition > 0 ? Names::letterShowUL : Names::letterShowUR;
            value.push(Item(name, WrapMode::Default, 0, direction));
            Log::Info(std::string("------------>> is upper ") + name);
            return;
        }
    }
}

void AnimationService::HideLimbs(Queue& value) const { AddJoinToBoxReaction(value); }

// How long to wait for a character's final animation. Names are compared exactly, and one without
// an entry gets 12.7.
float AnimationService::GetTimeOutByCharacter(const std::string& characterName) {
    if (characterName == "JAGUAR") return 6.7f;
    if (characterName == "NEST") return 8;
    if (characterName == "APPLE" || characterName == "APPLES") return 7;
    if (characterName == "FOX") return 6;
    if (characterName == "FAN" || characterName == "GIRAFFE") return 8;
    if (characterName == "PULCINO") return 5;
    return 12.7f;
}

// Preparing the boxes ---------------------------------------------------------------------------------------------

std::string AssetPreparerTools::GetMarkerString(BoxesMarker marker) const {
    switch (marker) {
        case BoxesMarker::Green: return "GREEN";
        case BoxesMarker::Blue: return "BLUE";
        case BoxesMarker::Orange: return "ORANGE";
        case BoxesMarker::Pink: return "PINK";
        case BoxesMarker::Violet: return "VIOLET";
        case BoxesMarker::Yellow: return "YELLOW";
    }
    return {};
}

std::vector<BoxesMarker> AssetPreparerTools::GetWrongMarkers(BoxesMarker marker) const {
    std::vector<BoxesMarker> markers;
    // Counts through the enumeration up to Yellow, which therefore has to stay its last value: a
    // colour placed after it would be left out here, and its objects would stay on boxes of other
    // colours.
    for (int i = 0; i <= static_cast<int>(BoxesMarker::Yellow); ++i) {
        if (static_cast<BoxesMarker>(i) != marker) markers.push_back(static_cast<BoxesMarker>(i));
    }
    return markers;
}

// Lists everything below the asset, parents before their children, without the asset itself. It is
// a snapshot: objects added later are missing from it, and a caller who needs them has to ask
// again.
std::vector<Ref<SceneObject>> AssetPreparerTools::GetHierarchy(Ref<SceneObject> asset) const {
    std::vector<Ref<SceneObject>> all;
    for (int i = 0; i < asset->transform->ChildCount(); ++i) {
        const Ref<SceneObject> child = asset->transform->GetChild(i)->sceneObject;
        all.push_back(child);
        for (const Ref<SceneObject>& below : GetHierarchy(child)) all.push_back(below);
    }
    return all;
}

Color BoxesAssetsPreparer::PatternColor(BoxesMarker marker) {
    // Turns channels from 0 to 255 into the range 0 to 1: 155 becomes about 0.61.
    const auto rgb = [](float r, float g, float b) { return Color(r / 255, g / 255, b / 255, 1); };
    switch (marker) {
        case BoxesMarker::Green: return rgb(0, 155, 0);
        case BoxesMarker::Blue: return rgb(48, 165, 255);
        case BoxesMarker::Orange: return rgb(218, 58, 0);
        case BoxesMarker::Pink: return rgb(255, 138, 193);
        case BoxesMarker::Yellow: return rgb(255, 143, 20);
        case BoxesMarker::Violet: return rgb(158, 48, 213);
    }
    return Color::White();
}

namespace {

// Matches part of a name, case included, and is false for an empty reference. "PAT" is therefore
// also found in "CAP_TILE_PATTERN".
bool Has(const Ref<SceneObject>& object, std::string_view text) {
    return object && object->name.find(text) != std::string::npos;
}

// Destroys at once, so that the steps that follow in the same frame no longer find or measure the
// object, and clears the caller's reference, here the entry in the list.
void DestroyNow(Ref<SceneObject>& object) {
    if (!object) return;
    ::Engine::DestroyImmediate(object);
    object = {};
}

// Looks at direct children only and wants the whole name, unlike the searches with Has.
Ref<SceneObject> Child(Ref<SceneObject> parent, std::string_view name) {
    for (int i = 0; i < parent->transform->ChildCount(); ++i) {
        const Ref<Transform> child = parent->transform->GetChild(i);
        if (child->sceneObject->name == name) return child->sceneObject;
    }
    return {};
}

}  // namespace

// Strips a template, which holds the parts for every colour and pattern, down to one colour and
// one pattern variant. Destroyed entries stay in the list as empty references, which PrepareAsset
// then removes.
void BoxesAssetsPreparer::ClearFromObject(std::vector<Ref<SceneObject>>& list, BoxesMarker marker) const {
    // The upper end is left out, so this is a variant from 1 to 6.
    const int variant = Random::Range(1, 7);
    const std::vector<BoxesMarker> wrong = assetPreparerTools.GetWrongMarkers(marker);
    for (Ref<SceneObject>& object : list) {
        // Destroying a parent takes its children along, so an entry may be gone before its turn
        // comes.
        if (!object || Has(object, "BOW") || Has(object, "LENTA")) continue;
        for (const BoxesMarker other : wrong) {
            if (Has(object, assetPreparerTools.GetMarkerString(other))) {
                DestroyNow(object);
                // The reference is empty now, so there is nothing left to compare with the other
                // colours.
                break;
            }
        }
    }
    for (Ref<SceneObject>& object : list) {
        if (Has(object, "BOW") || Has(object, "LENTA")) DestroyNow(object);
    }
    const std::string kept = "PAT" + std::to_string(variant);
    for (Ref<SceneObject>& object : list) {
        // With variant 3, an object named "PAT1" goes, while "PAT3" and "CAP_TILE_PATTERN" stay.
        // The latter are the tiles that GenerateTiling copies.
        if (Has(object, "PAT") && !Has(object, kept) && !Has(object, "PATTERN")) DestroyNow(object);
    }
}

void BoxesAssetsPreparer::PatternsPainting(const std::vector<Ref<SceneObject>>& list, BoxesMarker marker,
                                           Ref<SceneObject> patternLink) const {
    // One material is shared by all the painted objects, so a change to it, such as a fade, shows
    // on them together. The link object carries it too, so that it can be found without a search
    // through the patterns.
    const std::shared_ptr<Material> material = Material::Create("SVG/Color");
    material->SetColor(PatternColor(marker));
    for (const Ref<SceneObject>& object : list) {
        if (!Has(object, "PAT")) continue;
        if (const Ref<MeshRenderer> renderer = object->GetComponent<MeshRenderer>()) renderer->SetMaterial(material);
    }
    if (patternLink) patternLink->AddComponent<MeshRenderer>()->SetMaterial(material);
}

void BoxesAssetsPreparer::BoxTiling(const std::vector<Ref<SceneObject>>& list, int count) const {
    const auto front = std::ranges::find_if(list, [](const Ref<SceneObject>& o) { return Has(o, "FRONT_TILE"); });
    // Without a front tile there is no width to build from, so the box stays as it is, shadow
    // included.
    if (front == list.end()) return;
    const Bounds tile = BoundsTool::instance().GetBoundsAll((*front)->transform);
    const float xMax = GenerateTiling(list, count, tile);
    // The shadow's width is looked up by the number of letters, and 8 letters or more share one
    // entry.
    const float shadow = shadowSizesByTiling[static_cast<std::size_t>(std::clamp(count, 0, 8))];
    for (const Ref<SceneObject>& object : list) {
        if (!Has(object, "TEN_SCALER")) continue;
        const Vector3 scale = object->transform->LocalScale();
        object->transform->SetLocalScale({shadow, scale.y, scale.z});
    }
    // A box for one letter has no added tiles, so its sides already fit.
    if (count <= 1) return;
    // The left side ends one unit inside the first tile, so that no gap shows at the seam.
    JoinLeftObjects(list, tile.Min().x + 1);
    JoinRightObjects(list, xMax);
}

// Adds count - 1 copies of each tile to the right and returns the x where the right side has to
// begin. With tiles 200 wide and the first at 0, three letters put copies at 199 and 399, and the
// result is 399 + 100 - 1 = 498, one unit inside the last tile's edge. A count of 1 adds nothing
// and returns the tile's own right edge.
float BoxesAssetsPreparer::GenerateTiling(const std::vector<Ref<SceneObject>>& list, int count,
                                          const Bounds& tile) const {
    const float w = tile.Size().x;
    float xMax = tile.Max().x;
    std::vector<Ref<SceneObject>> pieces;
    for (const Ref<SceneObject>& object : list) {
        if (Has(object, "CAP_TILE_PATTERN") || Has(object, "BOX_TILE_PATTERN")) pieces.push_back(object);
    }
    for (int i = 1; i < count; ++i) {
        for (const Ref<SceneObject>& piece : pieces) {
            const Ref<SceneObject> copy = ::Engine::Instantiate(piece, piece->transform->Parent(), true);
            // The copy keeps the piece's exact name, so that searches by name treat both alike.
            copy->name = piece->name;
            copy->transform->SetPosition(piece->transform->Position() + Vector3(w * static_cast<float>(i) - 1, 0, 0));
            xMax = copy->transform->Position().x + w / 2 - 1;
        }
    }
    return xMax;
}

void BoxesAssetsPreparer::JoinLeftObjects(const std::vector<Ref<SceneObject>>& list, float rightEdge) const {
    for (const Ref<SceneObject>& object : list) {
        if (!Has(object, "BOX_L_CONTROL")) continue;
        // Moves the object so that the right edge of what it draws meets the given x, wherever its
        // pivot lies.
        const float dx = rightEdge - BoundsTool::instance().GetBoundsAll(object->transform).Max().x;
        object->transform->SetPosition(object->transform->Position() + Vector3(dx, 0, 0));
    }
}

void BoxesAssetsPreparer::JoinRightObjects(const std::vector<Ref<SceneObject>>& list, float leftEdge) const {
    for (const Ref<SceneObject>& object : list) {
        if (!Has(object, "BOX_R_CONTROL")) continue;
        // The mirror of JoinLeftObjects: here the left edge of the drawing is brought to the given
        // x.
        const float dx = leftEdge - BoundsTool::instance().GetBoundsAll(object->transform).Min().x;
        object->transform->SetPosition(object->transform->Position() + Vector3(dx, 0, 0));
    }
}

// Tiles are added to the right only, which leaves the drawing off its parent's middle. The
// children are moved and the parent stays, so that whatever places or turns the parent works
// around the middle of the box. If the drawing's middle lies at 150 and the parent at 0, each
// child moves by -150. Lid and body are centred separately.
void BoxesAssetsPreparer::CenteringOfObjects(const std::vector<Ref<SceneObject>>& list) const {
    for (const Ref<SceneObject>& object : list) {
        if (!Has(object, "CAP_PARENT") && !Has(object, "BOX_PARENT")) continue;
        const float dx =
            object->transform->Position().x - BoundsTool::instance().GetBoundsAll(object->transform).center.x;
        for (int i = 0; i < object->transform->ChildCount(); ++i) {
            const Ref<Transform> child = object->transform->GetChild(i);
            child->SetPosition(child->Position() + Vector3(dx, 0, 0));
        }
    }
}

// Gives the shadow under the lid a material of its own, shared by its pieces and by the link
// object, so that it can fade apart from the rest of the box.
void BoxesAssetsPreparer::CreatePresetOfShadow(Ref<SceneObject> asset, Ref<SceneObject> boxParent) const {
    const Ref<SceneObject> link = SceneObject::Create("CapShadow Material Link", boxParent->transform);
    std::shared_ptr<Material> material;
    std::vector<Ref<MeshRenderer>> shadows;
    // The hierarchy is read anew, because the tiles added by BoxTiling are missing from the
    // earlier list.
    for (const Ref<SceneObject>& object : assetPreparerTools.GetHierarchy(asset)) {
        if (!Has(object, "SHADOW_BODY") && !Has(object, "SHADOW_TILE")) continue;
        const Ref<MeshRenderer> renderer = object->GetComponent<MeshRenderer>();
        if (!renderer) continue;
        // The first material found is copied, so that fading it leaves the one that the template
        // uses unchanged.
        if (!material && renderer->SharedMaterial()) material = std::make_shared<Material>(*renderer->SharedMaterial());
        shadows.push_back(renderer);
    }
    if (!material) material = Material::Create("SVG/Complex/Alpha");
    for (const Ref<MeshRenderer>& renderer : shadows) renderer->SetMaterial(material);
    link->AddComponent<MeshRenderer>()->SetMaterial(material);
}

// Builds a box for one colour and number of letters from a fresh template instance. The order
// counts: parts of other colours go before measuring, the patterns are painted before the tiles
// are copied so that the copies carry the paint, centring needs the full width, and the shadow
// needs all its tiles. Without a BOX_PARENT the box gets no links and no shadow material of its
// own.
void BoxesAssetsPreparer::PrepareAsset(Ref<SceneObject> asset, BoxesMarker boxesMarker, int lettersCount) const {
    std::vector<Ref<SceneObject>> list = assetPreparerTools.GetHierarchy(asset);
    const Ref<SceneObject> boxParent = Child(asset, "BOX_PARENT");
    const Ref<SceneObject> patternLink =
        boxParent ? SceneObject::Create("Pattern Material Link", boxParent->transform) : Ref<SceneObject>();
    ClearFromObject(list, boxesMarker);
    std::erase_if(list, [](const Ref<SceneObject>& object) { return !object; });
    PatternsPainting(list, boxesMarker, patternLink);
    BoxTiling(list, lettersCount);
    CenteringOfObjects(list);
    if (boxParent) CreatePresetOfShadow(asset, boxParent);
}

// The distance from the middle of the mark to its first slot, with slots 210 apart. Three slots
// give 210, so they stand at -210, 0 and 210. Two give 105, and the additions for 4 and 6 bring
// those to 315 and 525, which centres them in the same way.
float BoxesAssetsPreparer::SlotsHalfWidth(int count) {
    if (count % 2 == 1) return static_cast<float>(count - 1) * 105;
    float b = static_cast<float>(count) * 52.5f;
    if (count == 4) b += 105;
    if (count == 6) b += 210;
    return b;
}

// Gathers the box's mark under a new object that can be moved apart from the box. Its children are
// first the pivots for the letters, from left to right, and last the drawn details.
Ref<SceneObject> BoxesAssetsPreparer::PullOutMarkObject(Ref<SceneObject> asset, int controlsCount) const {
    const Ref<SceneObject> mark = SceneObject::Create("MARK", asset->transform);
    mark->transform->SetPosition(asset->transform->Position() + Vector3(0, 0, 1));
    const Ref<SceneObject> details = SceneObject::Create("MARK DETAILS", mark->transform);
    details->transform->SetPosition(mark->transform->Position());
    for (const Ref<SceneObject>& object : assetPreparerTools.GetHierarchy(asset)) {
        // MARK and MARK DETAILS are in this list too, but their names do not contain "MARKA", so
        // they are not moved into themselves. Keeping the world position leaves the drawing where
        // it was.
        if (Has(object, "MARKA")) object->transform->SetParent(details->transform, true);
    }
    if (controlsCount >= 1) {
        const float b = SlotsHalfWidth(controlsCount);
        // More letters make each one a little smaller: three give 0.972 cubed, about 0.92.
        const float scale = std::pow(0.972f, static_cast<float>(controlsCount));
        for (int i = 0; i < controlsCount; ++i) {
            const Ref<SceneObject> pivot = SceneObject::Create("Control Pivot");
            pivot->transform->SetLocalScale(Vector3::One() * scale);
            // The scale is set before the change of parent, which keeps it in world terms, so the
            // letters' size does not depend on the scale of the box.
            pivot->transform->SetParent(mark->transform, true);
            const Vector3 at = mark->transform->Position();
            pivot->transform->SetPosition({at.x - b + 210 * static_cast<float>(i), at.y, at.z});
        }
    }
    // The pivots were added after the details. Moving the details to the end lets a pivot's index
    // equal its letter's, and GetJoinedPositions measures the last child.
    details->transform->SetAsLastSibling();
    return mark;
}

// Gives this box its own copies of the main and the shadow material. Boxes made from one template
// would otherwise share them, and fading one would fade the others.
void BoxesAssetsPreparer::ResetMainMaterial(Ref<SceneObject> asset) const {
    if (!asset) return;
    if (const Ref<SceneObject> link = ToolKit::SceneObjectExtensions::FindChild(asset, "Box Material Link")) {
        const Ref<MeshRenderer> linkRenderer = link->GetComponent<MeshRenderer>();
        const std::shared_ptr<Material> first = linkRenderer ? linkRenderer->SharedMaterial() : nullptr;
        if (first) {
            const auto copy = std::make_shared<Material>(*first);
            for (const Ref<MeshRenderer>& renderer : asset->GetComponentsInChildren<MeshRenderer>(true)) {
                // Only renderers that used the linked material change over, so patterns and other
                // parts keep theirs. The link is below the asset as well and gets the copy, which
                // keeps it pointing at the material in use.
                if (renderer->SharedMaterial() == first) renderer->SetMaterial(copy);
            }
        }
    }
    const Ref<SceneObject> scaler = ToolKit::SceneObjectExtensions::FindChild(asset, "TEN_SCALER");
    const Ref<SceneObject> shadowLink = ToolKit::SceneObjectExtensions::FindChild(asset, "Shadow Material Link");
    const Ref<MeshRenderer> shadowRenderer = shadowLink ? shadowLink->GetComponent<MeshRenderer>() : nullptr;
    if (!shadowRenderer || !shadowRenderer->SharedMaterial()) return;
    const auto copy = std::make_shared<Material>(*shadowRenderer->SharedMaterial());
    shadowRenderer->SetMaterial(copy);
    // Below the scaler each renderer takes the shadow's copy, whatever it had before.
    if (scaler) {
        for (const Ref<MeshRenderer>& renderer : scaler->GetComponentsInChildren<MeshRenderer>(true)) {
            renderer->SetMaterial(copy);
        }
    }
}

// Parts that characters hide --------------------------------------------------------------------------------------

std::vector<std::string> DisableChildsByList::ChildList(const std::string& characterName) {
    // The keys are character names as they stand in the scene, without "_CONTROL"; the values are
    // names of objects below them, compared exactly. A character without an entry gets an empty
    // list and hides nothing.
    static const std::map<std::string, std::vector<std::string>, std::less<>> lists = {
        {"KOALA", {"GOLOVA", "NOSE"}},
        {"ZEBRA", {"TELO", "SHEYA_IN", "GOLOVA", "EAR_L", "EAR_R"}},
        {"ULITKA", {"BODY", "ROG_R", "ROG_L"}},
        {"LOBSTER",
         {"GRUD", "GOLOVA", "US_R", "US_L", "RUKA_R", "RUKA_L", "TAIL1", "N_R_1", "N_R_2", "N_R_3", "N_L_1", "N_L_2",
          "N_L_3"}},
        {"VAN", {"Svet"}},
        {"SUN", {"LUCHI", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"LOSS",
         {"GOLOVA_IN", "EX_ROT2", "not_EX_ROT!", "EX_NOSE1", "NOGA_R_CH_1", "NOGA_R_CH_2", "NOGA_L_CH_1", "NOGA_L_CH_2",
          "RUKA_R_CH_1", "RUKA_R_CH_2", "RUKA_L_CH_1", "RUKA_L_CH_2"}},
        {"FAN", {"OSNOVA", "KNOPKA"}},
        {"GIRAFFE", {"GOLOVA", "EAR_L", "EAR_R"}},
        {"LION", {"GOLOVA", "USY_R", "USY_L", "EAR_L", "EAR_R", "NOSE", "PAST"}},
        {"BEAR", {"HAIRSTYLE", "GOLOVA", "MORDA", "EAR_R", "EAR_L", "NOSE"}},
        {"COW", {"GOLOVA", "ROG_L", "ROG_R", "Rot", "UHO_L", "UHO_R", "NOSE"}},
        {"KOSHKA", {"NOSIK", "ROT"}},
        {"BULL", {"GOLOVA", "EAR_R", "EAR_L"}},
        {"APPLE", {"HVOSTIK1", "HVOSTIK2", "HVOSTIK3", "YABLOKO1", "YABLOKO2", "YABLOKO3"}},
        {"UNICORN", {"GOLOVA", "EAR_L", "EAR_R", "SHEKA", "MORDA", "Chelka"}},
        {"UFO",
         {"OSNOVA", "KABINA", "FONAR1_IN", "FONAR1_OUT", "FONAR1", "FONAR2_IN", "FONAR2_OUT", "FONAR2", "FONAR3_IN",
          "FONAR3_OUT", "FONAR3", "FONAR4_IN", "FONAR4_OUT", "FONAR4", "FONAR5_IN", "FONAR5_OUT", "FONAR5"}},
        {"CLOWN", {"GOLOVA", "ROT"}},
        {"YOG", {"LEG_L", "LEG_R"}},
        {"INDYK", {"EX_ROT_1", "EX_ROT_2", "NOSE", "EAR_L"}},
        {"HEN", {"GOLOVA", "HAIRSTYLE", "EAR", "NOSE", "ROT", "NOGA_R", "NOGA_L"}},
        {"CHICKEN", {"GOLOVA", "TELO", "TAIL", "KLYUV_V", "KLYUV_N"}},
        {"DOLPHIN", {"TELO_1"}},
        {"GRIB", {"NOJKA", "NOSE", "ROT"}},
        {"JAGUAR", {"GOLOVA", "EAR_L", "EAR_R", "NOSE", "USY_R", "USY_L"}},
        {"STRAWBERRY", {"STEBEL1_IN", "STEBEL2_IN", "GOLOVA1", "GOLOVA2", "SHLYAPKA1", "SHLYAPKA2"}},
        {"INDEEC", {"SHTANI (2)", "RUBAHA_IN", "NOGA_R", "NOGA_L", "RUKA_L_IN", "RUKA_R_IN", "STRELA", "LUK"}},
        {"ELEPHANT", {"GOLOVA", "EAR_L", "EAR_R", "NOSE"}},
        {"TUCHKA", {"TUCHKA_t"}},
        {"AIRPLANE", {"KRILO_DAL", "DYM1"}},
        {"PARROT", {"TAIL1", "TAIL2"}},
        {"WHALE", {"TELO"}},
        {"FOX", {"GOLOVA", "EAR_L", "EAR_R", "MORDA"}},
        {"IGUANA", {"GOLOVA", "BORODA"}},
        {"AKULA", {"BODY_IN", "PLAVN3", "PLAVN2"}},
    };
    const auto found = lists.find(characterName);
    return found == lists.end() ? std::vector<std::string>{} : found->second;
}

void DisableChildsByList::DisableChilds(Ref<SceneObject> child) const {
    if (!child) return;
    std::string key = child->name;
    // Removes "_CONTROL", which is 8 characters long, wherever it occurs: "FOX_CONTROL" becomes
    // "FOX". The search starts over after each removal until none is left.
    for (std::size_t at = key.find("_CONTROL"); at != std::string::npos; at = key.find("_CONTROL")) key.erase(at, 8);
    RecursiveFind(child->transform, ChildList(key));
}

void DisableChildsByList::RecursiveFind(Ref<Transform> parent, const std::vector<std::string>& namesList) const {
    for (const std::string& name : namesList) {
        // An object without a renderer is left active even when its name is listed, so a group
        // with the same name as a drawn part does not take its other children with it.
        if (name == parent->sceneObject->name && parent->GetComponent<Renderer>())
            parent->sceneObject->SetActive(false);
    }
    // The walk goes on below a hidden object too, and an object may be hidden at several depths
    // under the same name.
    for (int i = 0; i < parent->ChildCount(); ++i) RecursiveFind(parent->GetChild(i), namesList);
}

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
