/*
 * Answers questions about scenes from one table, which pairs each scene with its flow name, its
 * asset name and the kind of element it teaches. Names are turned into scenes by exact comparison
 * of the part before the separator, and sorted into broad types by substring tests whose order
 * decides. The table and its companions are built on first use and then only read. On top of them,
 * the draw functions pick a random environment or learning element for a scene, and the bootstrap
 * helpers reach the parameters of the scene that is open.
 */
#include "app/core/navigation/scene_utilities.h"

#include "app/core/app.h"
#include "app/core/flow/syllable_learning_system.h"
#include "app/core/language/random/random_element.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/scene_parameters.h"
#include "engine/base/log.h"

namespace Zelk::Quorvane::QuorvaneSceneUtilities {
namespace {

SceneTable MakeScenes() {
    using enum SceneName;
    // `Words` is a name in both enums, so only `SceneName` is opened with `using enum`; the
    // learning types get these short constants instead.
    constexpr SceneLearningType kNone = SceneLearningType::None;
    constexpr SceneLearningType kLetters = SceneLearningType::Letters;
    constexpr SceneLearningType kSyllables = SceneLearningType::Syllables;
    constexpr SceneLearningType kWords = SceneLearningType::Words;
    SceneTable scenes;
    // The two strings serve different lookups: `GetSceneName` matches the first and
    // `GetSceneNameFromSceneAssetName` the second. They may differ, as for Rockets, which is
    // "Rocket" in a flow and "Space" as an asset. The type decides what `GetCurrentElementName`
    // draws.
    const auto row = [&scenes](SceneName scene, std::string flowName, std::string assetName, SceneLearningType type) {
        scenes.emplace(scene, SceneInfo{std::move(flowName), std::move(assetName), type});
    };
    row(SelectionScene, "SelectionScene", "SelectionScene", kNone);
    row(GalleryOfLetters, "GalleryOfLetters", "GalleryOfLetters", kNone);
    row(DefaultMainMap, "QuorvaneMap", "QuorvaneMap", kNone);
    row(CircleMap, "ExperimentMap_0", "ExperimentMap_0", kNone);
    row(SquareMap, "MapPathSquare", "MapPathSquare", kNone);
    row(SnakeMap, "MapPathSnake", "MapPathSnake", kNone);
    row(Words, "WordTheme", "WordTheme", kNone);
    row(Alphabet, "AlphabetScene", "AlphabetScene", kNone);
    row(Numbers, "NumbersThemeMap", "NumbersThemeMap", kNone);
    // Words, Colors and Shapes share both names, so a lookup by "WordTheme" can't tell them apart:
    // it gives whichever of the three the table yields first.
    row(Colors, "WordTheme", "WordTheme", kNone);
    row(Shapes, "WordTheme", "WordTheme", kNone);
    row(ServiceScene, "ServiceScene", "ServiceScene", kNone);
    row(GameRoom, "GameRoom", "GameRoom", kNone);
    row(Bathroom, "Bathroom", "BATHROOM", kSyllables);
    row(Bathyscaphe, "Bathyscaphe", "BathyscapheScene", kSyllables);
    row(Boxes, "Boxes", "_zelk#BoxesGame", kWords);
    row(DudovovADU, "ABC", "DudovovADU", kWords);
    row(Eggs, "Eggs", "Eggs", kSyllables);
    row(Elevators, "Elevators", "_corvask#Elevators", kSyllables);
    row(Eraser, "Eraser", "ERASER_WINTER", kSyllables);
    row(HideAndSeek, "HideAndSeek", "HnS ecs experimental#", kWords);
    row(LettersMerging, "LettersMerging", "LettersMerging", kSyllables);
    row(Pairs, "Pairs", "Pairs", kLetters);
    row(Platforms, "Platforms", "Telloran#Platforms", kLetters);
    row(Puzzles, "Drellic", "Puzzles", kWords);
    row(PuzzlesWords, "PuzzlesWords", "PuzzlesWords", kWords);
    row(Rockets, "Rocket", "Space", kSyllables);
    row(RocketSyllables, "RocketSyllables", "_corvask#Rockets", kSyllables);
    row(Splash, "Splash", "SPLASH", kSyllables);
    row(SmartWriting, "SmartWriting", "_MiniGames#BubblesEcs", kLetters);
    row(SwimAndCatch, "SwimCatch", "_MiniGames#SwimCatchEcs", kWords);
    row(Dashvale, "Dashvale", "Dashvale", kSyllables);
    row(Fireworks, "Fireworks", "_corvask#Fireworks", kSyllables);
    row(AbcSong, "AbcSong", "AbcSong", kNone);
    row(Mirrowin, "Mirrowin", "Mirrowin#OnlyCutscene", kWords);
    return scenes;
}

/// Which character set a game built around a named character draws from.
const OrderedMap<SceneName, MinigameName>& AlphabetSceneWrapper() {
    // A scene of type Words needs an entry here before an element can be drawn for it.
    // PuzzlesWords and Mirrowin have none, so `GetCurrentElementName` logs an error and returns an
    // empty string for them.
    static const OrderedMap<SceneName, MinigameName> wrapper{
        {SceneName::Boxes, MinigameName::Boxes},
        {SceneName::DudovovADU, MinigameName::DrawABC},
        {SceneName::Puzzles, MinigameName::Drellic},
        {SceneName::SwimAndCatch, MinigameName::SwimCatch},
        {SceneName::HideAndSeek, MinigameName::HideAndSeek},
    };
    return wrapper;
}

constexpr SceneName kPathMaps[] = {SceneName::DefaultMainMap, SceneName::CircleMap, SceneName::SquareMap,
                                   SceneName::SnakeMap};
// `GetSceneType` compares flow names, so Words, Colors and Shapes all test for the same
// "WordTheme" here.
constexpr SceneName kThemes[] = {SceneName::Numbers, SceneName::Words, SceneName::Alphabet, SceneName::Colors,
                                 SceneName::Shapes};

// An empty part matches nothing. `find` would report it at position 0 of every name, so a setting
// not yet filled in, or a scene without a row, would otherwise claim every scene.
bool Contains(std::string_view name, std::string_view part) {
    return !part.empty() && name.find(part) != std::string_view::npos;
}

// Without a separator `find` gives `npos` and the whole name comes back. The result points into
// `name`, so it must not outlive that text.
std::string_view BeforeSeparator(std::string_view name) { return name.substr(0, name.find(SceneNamingSeparatorChar)); }

/// The project's names of the scenes that are told apart by name; empty before start-up has set them.
const QuorvaneSceneSettings& SceneSettings() {
    // Static because the function returns a reference, which must stay valid after the call.
    static const QuorvaneSceneSettings none;
    return App::HasQuorvaneSettings() ? App::QuorvaneSettings().scenesSettings : none;
}

}  // namespace

const SceneTable& QuorvaneScenes() {
    static const SceneTable scenes = MakeScenes();
    return scenes;
}

const OrderedMap<SceneName, std::vector<std::string>>& ScenesEnvironments() {
    static const OrderedMap<SceneName, std::vector<std::string>> environments{
        {SceneName::SmartWriting, {"SMUDGE", "BUBBLE", "BALLOON", "JELLY"}},
        {SceneName::Platforms, {"JELLY", "BALLOON", "PLATFORM"}},
        {SceneName::SwimAndCatch, {"CANDY", "CLOUD", "BALLOON"}},
        {SceneName::Pairs, {"BOX", "HAT", "FAN"}},
    };
    return environments;
}

// The first test that matches wins, so the order matters: a name that holds a map's flow name is a
// Path whatever else it holds. A name that matches nothing, even an empty one, counts as a
// MiniGame, so a new scene of another type needs a test of its own here.
SceneType GetSceneType(std::string_view sceneName) {
    const QuorvaneSceneSettings& settings = SceneSettings();
    if (IsMapPath(sceneName)) return SceneType::Path;
    if (Contains(sceneName, settings.LettersGallerySceneName)) return SceneType::Gallery;
    if (Contains(sceneName, "Logo")) return SceneType::Service;
    if (Contains(sceneName, settings.ProjectInitializationSceneName)) return SceneType::Service;
    // The literal still recognises the service scene while the settings are empty.
    if (Contains(sceneName, settings.ProjectCleanUpSceneName) || Contains(sceneName, "ServiceScene")) {
        return SceneType::Service;
    }
    if (Contains(sceneName, settings.SelectionSceneSceneName)) return SceneType::Select;
    if (Contains(sceneName, GetGameFlowSceneName(SceneName::GameRoom))) return SceneType::GameRoom;
    for (const SceneName theme : kThemes) {
        if (Contains(sceneName, GetGameFlowSceneName(theme))) return SceneType::Theme;
    }
    return SceneType::MiniGame;
}

bool IsMapPath(SceneName scene) { return std::ranges::find(kPathMaps, scene) != std::end(kPathMaps); }

bool IsMapPath(std::string_view sceneName) {
    return std::ranges::any_of(kPathMaps,
                               [&](SceneName map) { return Contains(sceneName, GetGameFlowSceneName(map)); });
}

// Searches the roots in order and stops at the first bootstrap found; the result is null if no
// root has one.
Ref<ISceneBootstrap> GetBootstrap(const Scene& scene) {
    for (const Ref<SceneObject>& root : scene.Roots()) {
        if (const Ref<ISceneBootstrap> bootstrap = root->GetComponentInChildren<ISceneBootstrap>(true)) {
            return bootstrap;
        }
    }
    return {};
}

// Null in two cases: the active scene has no bootstrap, or its bootstrap has not been given
// parameters yet.
std::shared_ptr<ISceneParameters> ActiveSceneParameters() {
    const Ref<ISceneBootstrap> bootstrap = GetBootstrap(Scenes::Active());
    return bootstrap ? bootstrap->SceneParameters() : nullptr;
}

// Null for null input and for parameters of another kind. Those of the letters gallery pass too,
// since their class derives from `MinigameSceneParameters`.
std::shared_ptr<MinigameSceneParameters> AsMinigameParameters(const std::shared_ptr<ISceneParameters>& parameters) {
    return std::dynamic_pointer_cast<MinigameSceneParameters>(parameters);
}

// Compares for equality, so "RocketSyllables" is not taken for "Rocket". Logo stands for "not
// found", and callers can't tell it from a real match.
SceneName GetSceneName(std::string_view gameFlowName) {
    const std::string_view name = BeforeSeparator(gameFlowName);
    for (const auto& [scene, info] : QuorvaneScenes()) {
        if (info.GameFlowSceneName == name) return scene;
    }
    return SceneName::Logo;
}

SceneName GetSceneNameFromSceneAssetName(std::string_view assetName) {
    const std::string_view name = BeforeSeparator(assetName);
    for (const auto& [scene, info] : QuorvaneScenes()) {
        if (info.SceneAssetName == name) return scene;
    }
    return SceneName::Logo;
}

// Returns what lies between the first separator and the second, or the end if there is no second;
// anything after the second is dropped. A name without a separator, or ending in its first one,
// gives an empty string.
std::string GetSceneAdditionals(std::string_view gameFlowName) {
    const std::size_t first = gameFlowName.find(SceneNamingSeparatorChar);
    if (first == std::string_view::npos) return {};
    const std::string_view rest = gameFlowName.substr(first + 1);
    return std::string(rest.substr(0, rest.find(SceneNamingSeparatorChar)));
}

std::string GetGameFlowSceneName(SceneName scene) {
    const auto found = QuorvaneScenes().find(scene);
    return found == QuorvaneScenes().end() ? std::string() : found->second.GameFlowSceneName;
}

SceneLearningType GetLearningType(SceneName scene) {
    const auto found = QuorvaneScenes().find(scene);
    return found == QuorvaneScenes().end() ? SceneLearningType::None : found->second.LearningType;
}

std::string GetCurrentAdditionalParameters(SceneName scene) {
    const auto found = ScenesEnvironments().find(scene);
    if (found == ScenesEnvironments().end()) return {};
    // The key must stay equal to `EnvironmentLiteral`, by which the launch parameters are read
    // back. Pairs, for instance, may give "a=HAT".
    return "a=" + RandomElement::Random(found->second, 1).front();
}

// Draws anew on every call, so two calls for one scene may differ. An empty result means that the
// scene has no row, teaches nothing, or has no characters to draw from; only the last is logged.
std::string GetCurrentElementName(SceneName scene) {
    switch (GetLearningType(scene)) {
        case SceneLearningType::None: return {};
        case SceneLearningType::Letters: return RandomElement::Random(App::StringData().Alphabet.Current(), 1).front();
        case SceneLearningType::Syllables: return SyllableLearningSystem::GetRandomFamily();
        case SceneLearningType::Words: {
            const auto wrapper = AlphabetSceneWrapper().find(scene);
            if (wrapper == AlphabetSceneWrapper().end()) {
                Log::Error(fmt::format("{} draws no character: it has no character set", EnumName(scene)));
                return {};
            }
            const auto& sets = App::StringData().CharacterSet.Current();
            // Character sets depend on the current language, so a game with an entry in the
            // wrapper may still find its set absent or empty. Checking here keeps `front()` from
            // being called on an empty draw.
            const auto set = sets.find(wrapper->second);
            if (set == sets.end() || set->second.empty()) {
                Log::Error(fmt::format("The language has no characters for {}", EnumName(wrapper->second)));
                return {};
            }
            return RandomElement::Random(set->second, 1).front();
        }
        // Reached only by a learning type outside the four above, which no row of the table has at
        // present. Giving a row such a type means adding a case here as well.
        default: throw RangeError(fmt::format("{} has no element to draw", EnumName(scene)));
    }
}

}  // namespace Zelk::Quorvane::QuorvaneSceneUtilities
