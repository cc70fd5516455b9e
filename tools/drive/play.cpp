#include "tools/drive/play.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "app/core/app.h"
#include "app/core/flow/learning_flow.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/globals_manager.h"
#include "app/maps/gameroom/bubbles_window.h"
#include "app/maps/island/pagination.h"
#include "app/maps/island/visualizer.h"
#include "app/ui/win/you_win_menu.h"
#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/text/text_label.h"
#include "toolkit/core/configuration/data_path.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/rate_app/rate_app_views.h"
#include "toolkit/menus/share/share_menu.h"
#include "tools/drive/driver.h"
#include "tools/drive/games.h"
#include "tools/drive/navigation.h"

namespace Zelk::Drive {
namespace {

using namespace Quorvane;

/// What the island map puts over the stage of the game that is open.
constexpr std::string_view kPointingHand = "Arrow(Clone)";
/// Where the win menu of a level's last game leads, with the next level open.
constexpr std::string_view kPathMap = "QuorvaneMap";
/// How long a game without a player may take to move on by itself before it is passed.
constexpr float kLongestFilm = 40;

std::vector<LearningElement> MainPathElements() {
    const std::optional<LearningFlowContainer> flow = LearningFlowContainer::Load(LearningFlowPaths::MainPath());
    if (!flow) throw IoError(fmt::format("there is no learning path at {}", LearningFlowPaths::MainPath()));
    return flow->Elements();
}

/// The alphabet theme's flow: every letter game on every letter, as the theme's islands offer them.
std::vector<LearningElement> AlphabetThemeElements() {
    const std::optional<LearningFlowContainer> flow = LearningFlowContainer::Load(LearningFlowPaths::Theme("Alphabet"));
    return flow ? flow->Elements() : std::vector<LearningElement>();
}

/// The first element of the main path that gives the entry, or none.
std::string FirstElementOf(std::string_view entry) {
    for (const LearningElement& element : MainPathElements()) {
        for (const LearningMinigame& game : element.ElementMinigames) {
            if (game.MinigameName == entry) return element.ElementName;
        }
    }
    return {};
}

/// The first letter of the alphabet theme that offers the entry, with the entry there; none if none does.
std::pair<std::optional<LearningElement>, std::optional<LearningMinigame>> InAlphabetTheme(std::string_view entry) {
    for (const LearningElement& element : AlphabetThemeElements()) {
        for (const LearningMinigame& game : element.ElementMinigames) {
            if (game.MinigameName == entry) return {element, game};
        }
    }
    return {};
}

/// A game that only the alphabet theme offers, on its first letter there, as a tap on its island's icon opens it;
/// false if the theme has no such game.
bool OpenFromTheAlphabetTheme(std::string_view entry) {
    const auto [theme, game] = InAlphabetTheme(entry);
    if (!game) return false;
    Open(std::make_shared<AlphabetMinigameSceneParameters>(
        QuorvaneSceneUtilities::GetSceneName(entry), game->MinigameName, theme->ElementName,
        QuorvaneSceneUtilities::GetSceneAdditionals(entry), QuorvaneSceneLaunchSource::Alphabet, theme->ElementId,
        game->MinigameIndex, false));
    return true;
}

/// The games of the game room in the app's language, as its bubbles offer them.
std::vector<std::string> GameRoomEntries() {
    const std::string language = EnumName(QuorvaneGlobalsManager::GetCurrentLaunguage(true));
    const auto list =
        DataPathStringExtension::LoadFromStreamingAssets<Games::MapMain::ListGamesJSON>("GameRoom/ListGames");
    if (!list) return {};
    for (const Games::MapMain::LanguageListGames& entry : list->language) {
        if (entry.language != language) continue;
        const bool syllables =
            QuorvaneGlobalsManager::IsLanguageContainsSyllables(QuorvaneGlobalsManager::GetCurrentLaunguage(true));
        // Before start-up the shipped settings hold, which offer the drawing game, as the learning flows assume.
        const bool drawAbc = !App::HasQuorvaneSettings() || App::QuorvaneSettings().modulesSettings.DrawABC;
        return Games::MapMain::GameRoom::FilterNames(entry.listGames, nullptr, syllables, drawAbc);
    }
    return {};
}

std::string SceneOf(std::string_view entry) {
    const SceneName scene = QuorvaneSceneUtilities::GetSceneName(entry);
    const auto& table = QuorvaneSceneUtilities::QuorvaneScenes();
    return table.contains(scene) ? table.at(scene).SceneAssetName : "";
}

/// Whether the main path, the alphabet theme or the game room offers the game in the app's language.
bool IsOffered(std::string_view entry) {
    if (!FirstElementOf(entry).empty() || InAlphabetTheme(entry).second) return true;
    const std::vector<std::string> room = GameRoomEntries();
    return std::ranges::find(room, entry) != room.end();
}

ArgumentError NotOffered(std::string_view entry) {
    return ArgumentError(fmt::format("the learning path has no game \"{}\"", entry));
}

/// The game that is open, won by its player.
void WinOpenGame() {
    const std::string scene = Scenes::Active().name;
    const Player player = PlayerOf(scene);
    if (!player) throw Stuck(fmt::format("the scene \"{}\" has no player", scene));
    player();
    AwaitWinMenu();
}

bool WinMenuIsUp() {
    const Ref<YouWinMenuManager> menu = FindObjectOfType<YouWinMenuManager>();
    return menu && menu->isActivated;
}

bool IsPlayingAGame() {
    return !App::Navigator().IsChangingScene() &&
           QuorvaneSceneUtilities::GetSceneType(Scenes::Active().name) == SceneType::MiniGame;
}

/// The icon that the map's pointing hand marks, once the map has built its island.
Ref<SceneObject> MarkedIcon() {
    for (const Ref<Transform>& transform : FindObjectsOfType<Transform>()) {
        const Ref<Transform> parent = transform->Parent();
        if (transform->sceneObject->name == kPointingHand && transform->sceneObject->ActiveInHierarchy() && parent) {
            return parent->sceneObject;
        }
    }
    return {};
}

/// The first island that holds the game to play next, if any does.
std::optional<int> IslandToPlayNext(const Quorvane::Games::MapMain::IslandsVisualizerBehaviour& islands) {
    for (int island = 0; island < islands.IslandCount(); ++island) {
        const auto& games = islands.learningFlow.LearningIslands[island].LearningElement.ElementMinigames;
        for (int stage = 0; stage < static_cast<int>(games.size()); ++stage) {
            if (islands.IsNextToPlay(island, stage)) return island;
        }
    }
    return std::nullopt;
}

/// Whether the child has opened every game of the path, after which the map marks none to play next.
bool EveryGameIsOpened(const Quorvane::Games::MapMain::IslandsVisualizerBehaviour& islands) {
    const auto& levels = islands.progressContainer->LevelsProgress;
    if (islands.IslandCount() == 0 || levels.size() != static_cast<std::size_t>(islands.IslandCount())) return false;
    for (int island = 0; island < islands.IslandCount(); ++island) {
        const auto& games = levels[island].MinigamesProgress;
        if (games.size() != islands.learningFlow.LearningIslands[island].LearningElement.ElementMinigames.size() ||
            std::ranges::any_of(games, &GameFlowMinigameProgress::Locked)) {
            return false;
        }
    }
    return true;
}

/// Whether the open game is the last of the main path, opened from there.
bool IsTheLastGameOfThePath() {
    const std::shared_ptr<MinigameSceneParameters> game =
        QuorvaneSceneUtilities::AsMinigameParameters(QuorvaneSceneUtilities::ActiveSceneParameters());
    const std::vector<LearningElement> elements = MainPathElements();
    if (!game || game->LaunchSource != QuorvaneSceneLaunchSource::LineMenu || elements.empty() ||
        elements.back().ElementMinigames.empty()) {
        return false;
    }
    return game->MinigameGlobalIndex == elements.back().ElementMinigames.back().MinigameIndex;
}

/// The map opens at the child's place, which another writer of the profile may have left far from the game to play
/// next, beyond the islands that the map builds round it. There the level bar takes the map to it, as a child's finger
/// would: the tab of each level in reach nearer to it in turn, then the island's letter on its level's tab. Once the
/// path's last game is open the map marks none: `lastWon` says whether this run has won it.
void GoToTheGameToPlayNext(bool lastWon) {
    using namespace Quorvane::Games::MapMain;
    const Ref<IslandsVisualizerBehaviour> islands = FindObjectOfType<IslandsVisualizerBehaviour>();
    const Ref<PaginationBehaviour> bar = FindObjectOfType<PaginationBehaviour>();
    if (!islands || !bar) return;
    const std::optional<int> island = IslandToPlayNext(*islands);
    if (!island && EveryGameIsOpened(*islands)) {
        throw Stuck(lastWon ? "every game of the path has been played: the map marks none to play next"
                            : "the path's last game has been opened, and this run has not won it: once it is open the "
                              "map marks no game to play next");
    }
    if (!island) return;
    const SelectionData place = bar->GetSelectedElementData(*island);
    if (place.selectedLevelId >= static_cast<int>(bar->paginationElements.size())) return;
    Log::Info(fmt::format("The game to play next lies on island {}, beyond those that the map built", *island));
    for (int tap = 0; tap < static_cast<int>(bar->paginationElements.size()) && !MarkedIcon(); ++tap) {
        const int at = bar->selectedPaginationLevelIndex;
        if (at == place.selectedLevelId) break;
        // The reachable tab nearest to the level, on its side of the one that is open.
        Ref<PaginationLevelBehaviour> next;
        for (int level = place.selectedLevelId; level != at; level += level < at ? 1 : -1) {
            if (Fingers::CanReach(bar->paginationElements[level]->sceneObject)) {
                next = bar->paginationElements[level];
                break;
            }
        }
        if (!next) break;
        Tap(next->sceneObject);
        Wait(2);
    }
    const Ref<PaginationLevelBehaviour> level = bar->paginationElements[place.selectedLevelId];
    if (!MarkedIcon() && place.selectedElementId < static_cast<int>(level->buttonsSceneObjects.size())) {
        Tap(level->buttonsSceneObjects[place.selectedElementId]);
        Wait(2);
    }
}

/// On the map, as a child goes: the icon that the pointing hand marks. `lastWon` as for `GoToTheGameToPlayNext`.
void OpenGameFromTheMap(bool lastWon = false) {
    AwaitScene(kPathMap);
    Ref<SceneObject> icon;
    const auto marked = [&icon] {
        icon = MarkedIcon();
        return static_cast<bool>(icon);
    };
    if (!WaitUntil(marked, 3)) GoToTheGameToPlayNext(lastWon);
    Await("the pointing hand on the map", marked);
    Log::Info(fmt::format("Tapping the game that the hand points at on the map: {}", icon->Path()));
    Tap(icon);
    Await("a game to open from the map", IsPlayingAGame);
}

/// From the logo, as a child goes: the hub's Play card, then the game that the map marks.
void OpenFirstGameFromTheMap() {
    AwaitScene("SelectionScene");
    Tap("PathButton");
    OpenGameFromTheMap();
}

/// At its place in the path, so that the win menu goes on from there.
void OpenAtItsPlace(std::string_view fromEntry) {
    const std::vector<LearningElement> elements = MainPathElements();
    const auto first = std::ranges::find_if(elements, [fromEntry](const LearningElement& element) {
        return std::ranges::any_of(element.ElementMinigames,
                                   [fromEntry](const auto& game) { return game.MinigameName == fromEntry; });
    });
    if (first == elements.end()) throw Stuck(fmt::format("the learning path has no game {}", fromEntry));
    const auto game = std::ranges::find_if(
        first->ElementMinigames, [fromEntry](const auto& candidate) { return candidate.MinigameName == fromEntry; });
    const SceneName scene = QuorvaneSceneUtilities::GetSceneName(game->MinigameName);
    Open(std::make_shared<GameFlowMinigameSceneParameters>(
        scene, game->MinigameName, first->ElementName, QuorvaneSceneUtilities::GetSceneAdditionals(game->MinigameName),
        QuorvaneSceneLaunchSource::LineMenu, first->ElementId, game->MinigameIndex, false));
}

/// The win menu's counter rolls up by the stars that the game has added, from the count that it first shows, as the
/// child watches it. That count is the one in the stars file as the menu came up; what the file holds by the end of
/// the roll is not always more by a game's stars: on a full disk, or in a profile that cannot be written, the file
/// keeps the count it had, from whenever the save of the new one fails on the thread that writes it.
void AwaitTheStars() {
    std::optional<long long> first;
    Await("the win menu's stars", [&first] {
        // The menu is up a moment before it shows; its stars are added as it shows.
        const Ref<YouWinMenuManager> menu = FindObjectOfType<YouWinMenuManager>();
        if (!menu || !menu->youWinMenuSceneObject || !menu->youWinMenuSceneObject->ActiveInHierarchy()) return false;
        const Ref<YouWinScoreComponent> score = menu->scoreComponent;
        if (!score || !score->sceneObject->ActiveInHierarchy()) return true;
        // A count with fewer places than the one that it rolls to stands behind a space.
        std::string shown = score->ShownText();
        shown.erase(0, shown.find_first_not_of(' '));
        if (shown.empty() || shown.find_first_not_of("0123456789") != std::string::npos) return false;
        const long long count = std::stoll(shown);
        if (!first) first = count;
        return count == *first + YouWinScoreComponent::kStarsAWin;
    });
}

/// The number that the parents' gate asks for, worked out from the sum or the difference that it shows ("5+4=?").
std::optional<int> GateAnswer(std::string_view question) {
    int first = 0;
    int second = 0;
    char sign = 0;
    if (std::sscanf(std::string(question).c_str(), "%d%c%d=?", &first, &sign, &second) != 3) return std::nullopt;
    if (sign == '+') return first + second;
    if (sign == '-') return first - second;
    return std::nullopt;
}

/// The text that a window's object shows, or none.
std::string ShownText(const Ref<SceneObject>& object) {
    const Ref<TextLabel> label = object ? object->GetComponentInChildren<TextLabel>() : Ref<TextLabel>();
    return label ? label->text : std::string();
}

using ToolKit::StandardMenus::ParentalGate::ParentalGateControllerUni;
using ToolKit::StandardMenus::RateApp::RateAppStandardUIView;
using ToolKit::StandardMenus::ShareMenu::ShareMenuStandardUIView;

/// The parents' gate of the rating prompt, while it asks.
Ref<ParentalGateControllerUni> AskingGate() {
    const Ref<ParentalGateControllerUni> gate = FindObjectOfType<ParentalGateControllerUni>();
    return gate && !gate->IsDestroying() && gate->question && gate->answers ? gate : nullptr;
}

/// The button's object, if the parent sees it and can touch it: the window that the app skips is drawn by none of its
/// renderers.
Ref<SceneObject> Shown(const Ref<ToolKit::StandardMenus::Widgets::ButtonWidget>& button) {
    if (!button || !Fingers::CanReach(button->sceneObject)) return nullptr;
    const auto renderers = button->sceneObject->GetComponentsInChildren<Renderer>();
    return std::ranges::any_of(renderers, &Renderer::Enabled) ? button->sceneObject : nullptr;
}

/// The answer that a parent gives to a window of the prompt that shows: that the app is liked, and that it is not
/// to be shared.
Ref<SceneObject> ShownPromptAnswer() {
    if (const Ref<RateAppStandardUIView> rate = FindObjectOfType<RateAppStandardUIView>()) {
        if (const Ref<SceneObject> yes = Shown(rate->rateButton)) return yes;
    }
    if (const Ref<ShareMenuStandardUIView> share = FindObjectOfType<ShareMenuStandardUIView>()) {
        if (const Ref<SceneObject> close = Shown(share->closeButton)) return close;
    }
    return nullptr;
}

bool RatingPromptAsks() { return AskingGate() || ShownPromptAnswer(); }

/// After some games the app asks the child's parent to rate it. The parent answers as a parent would: yes to whether
/// the app is liked, to the gate the number that its sum or difference comes to, read off the window, and no to
/// sharing the app.
void AnswerTheRatingPrompt() {
    if (const Ref<SceneObject> answer = ShownPromptAnswer()) {
        Log::Info(fmt::format("Answering the rating prompt: {}", answer->name));
        return Tap(answer);
    }
    const Ref<ParentalGateControllerUni> gate = AskingGate();
    if (!gate) return;
    const std::string question = ShownText(gate->question);
    const std::optional<int> answer = GateAnswer(question);
    if (!answer)
        throw Stuck(fmt::format("the parents' gate asks \"{}\", which is not a sum or a difference", question));
    const Ref<Transform> answers = gate->answers->transform;
    for (int index = 0; index < answers->ChildCount(); ++index) {
        const Ref<SceneObject> button = answers->GetChild(index)->sceneObject;
        if (ShownText(button) != std::to_string(*answer)) continue;
        Log::Info(fmt::format("Answering the parents' gate: {} {}", question, *answer));
        return Tap(button);
    }
    throw Stuck(fmt::format("the parents' gate asks \"{}\" and offers no {}", question, *answer));
}

/// Waits for the condition, answering the app's rating prompt whenever it comes up on the way. After each answer the
/// parent looks at what it did, and taps again if nothing did: a button takes no touch while another still wobbles
/// from its own.
void AwaitPastTheRatingPrompt(std::string_view what, const std::function<bool()>& condition) {
    constexpr int kMostAnswers = 8;
    constexpr float kLook = 0.5f;
    const auto ended = [&condition] { return condition() || RatingPromptAsks(); };
    for (int answers = 0; Await(what, ended), !condition(); ++answers) {
        if (answers == kMostAnswers) throw Stuck(fmt::format("the rating prompt went on asking, waiting for {}", what));
        AnswerTheRatingPrompt();
        Wait(kLook);
    }
}

}  // namespace

std::vector<std::string> PlayableEntries() {
    std::vector<std::string> entries;
    for (const LearningElement& element : MainPathElements()) {
        for (const LearningMinigame& game : element.ElementMinigames) {
            if (std::ranges::find(entries, game.MinigameName) != entries.end()) continue;
            if (PlayerOf(SceneOf(game.MinigameName))) entries.push_back(game.MinigameName);
        }
    }
    for (const LearningElement& element : AlphabetThemeElements()) {
        for (const LearningMinigame& game : element.ElementMinigames) {
            if (std::ranges::find(entries, game.MinigameName) != entries.end()) continue;
            if (PlayerOf(SceneOf(game.MinigameName))) entries.push_back(game.MinigameName);
        }
    }
    for (const std::string& game : GameRoomEntries()) {
        if (std::ranges::find(entries, game) != entries.end()) continue;
        if (PlayerOf(SceneOf(game))) entries.push_back(game);
    }
    return entries;
}

void OpenEntry(std::string_view sceneOrEntry, std::string_view element) {
    // A game that nothing offers in the app's language would not open, or would want words that the language lacks.
    const bool game = QuorvaneSceneUtilities::GetLearningType(QuorvaneSceneUtilities::GetSceneName(sceneOrEntry)) !=
                      SceneLearningType::None;
    if (element.empty() && game && !IsOffered(sceneOrEntry)) throw NotOffered(sceneOrEntry);
    // Launch parameters hold only in a launch on an element: the hub draws a game's own anew.
    if (element.empty() && !QuorvaneSceneUtilities::GetSceneAdditionals(sceneOrEntry).empty()) {
        const std::string on = FirstElementOf(sceneOrEntry);
        if (on.empty() && OpenFromTheAlphabetTheme(sceneOrEntry)) return;
        if (on.empty()) {
            throw ArgumentError(fmt::format("the learning path has no game \"{}\": name its element", sceneOrEntry));
        }
        return Open(sceneOrEntry, on);
    }
    Open(sceneOrEntry, element);
}

void PlayEntry(std::string_view entry, std::string_view element) {
    const std::string on = element.empty() ? FirstElementOf(entry) : std::string(element);
    if (!on.empty()) {
        // The path names a game that has environments always with one of them, and the platforms game given none
        // builds nothing: a bare entry draws one, as the hub and the game room do.
        const std::string drawn =
            QuorvaneSceneUtilities::GetSceneAdditionals(entry).empty()
                ? QuorvaneSceneUtilities::GetCurrentAdditionalParameters(QuorvaneSceneUtilities::GetSceneName(entry))
                : std::string();
        Open(drawn.empty() ? std::string(entry) : fmt::format("{}:{}", entry, drawn), on);
    } else if (!OpenFromTheAlphabetTheme(entry)) {
        const std::vector<std::string> room = GameRoomEntries();
        if (std::ranges::find(room, entry) == room.end()) throw NotOffered(entry);
        // A game that only the game room offers, on an element that it draws, as a tap on its bubble does.
        Open(std::make_shared<GameRoomMinigameSceneParameters>(QuorvaneSceneUtilities::GetSceneName(entry),
                                                               SceneName::GameRoom, std::string(entry), "", 0));
    }
    WinOpenGame();
}

void PlayFlow(int games, std::string_view fromEntry) {
    if (fromEntry.empty()) {
        OpenFirstGameFromTheMap();
    } else {
        OpenAtItsPlace(fromEntry);
    }
    for (int game = 0; game < games; ++game) {
        // Whether this game is the path's last, and won.
        bool lastWon = false;
        const std::string scene = Scenes::Active().name;
        const int load = Scenes::Active().id;
        if (PlayerOf(scene)) {
            Log::Info(fmt::format("Playing game {} of the path: {}", game + 1, scene));
            WinOpenGame();
            lastWon = IsTheLastGameOfThePath();
            if (game + 1 == games) {
                AwaitTheStars();
                break;
            }
        } else if (WaitUntil([load] { return Scenes::Active().id != load || App::Navigator().IsChangingScene(); },
                             kLongestFilm)) {
            // A film, such as the letters' merging, is watched to its end, where it moves on by itself.
            Log::Info(fmt::format("Watched game {} of the path to its end: {}", game + 1, scene));
            if (game + 1 == games) break;
        } else {
            // A game that no player can win is passed by the overlay's Forward button, as a parent would.
            Log::Info(fmt::format("Passing game {} of the path, which has no player: {}", game + 1, scene));
            Tap("ForwardButton");
        }
        // The win menu goes on to the path's next game by itself, or after a level's last game back to the map,
        // where the hand marks the first game of the level that it opened.
        // After some games the app's rating prompt comes first, in a scene of its own.
        AwaitPastTheRatingPrompt("the next game of the path or the map", [load] {
            const Scene& active = Scenes::Active();
            return active.id != load && !WinMenuIsUp() && (IsPlayingAGame() || active.name == kPathMap);
        });
        if (Scenes::Active().name == kPathMap) {
            Log::Info(fmt::format("Back on the map after game {} of the path", game + 1));
            OpenGameFromTheMap(lastWon);
        }
    }
}

void AwaitWinMenu(float seconds) { Await("the win menu", WinMenuIsUp, seconds); }

}  // namespace Zelk::Drive
