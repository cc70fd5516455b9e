/*
 * Runs three nested loops, over themes, languages and games, as components on one object that is
 * kept across scenes. `AutoTestControl` adds an `AutoTestTheme` for a theme, which adds an
 * `AutotestMinigames` for a language. The two lower levels raise `eventFinishTest` when done, on
 * which the level above removes them and moves on. `eventMinigameStartTest` travels up the same
 * way and tells `LoggerGames` which game the errors that follow belong to. After the last theme
 * the collected errors are saved.
 */
#include "app/core/startup/test_walker.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/navigation/navigation.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/qrv_resources.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/startup/app_hooks.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

using namespace QuorvaneSceneUtilities;

// With the default 3 seconds a game, one theme with two languages and two games in each waits 7 +
// 2 * (3 + 5 + 2 * 3 + 3) + 3 + 3 = 47 seconds in all.
constexpr float kBeforeTheme = 7;     // seconds before each theme
constexpr float kAfterLoading = 3;    // after a theme map is asked for
constexpr float kAfterLanguage = 5;   // after a change of language
constexpr float kAfterLanguages = 3;  // after the last language
constexpr int kPromotionsPerLanguage = 25;

}  // namespace

StructSaveErrorGames::StructSaveErrorGames(const StructMinigameStart& game, std::string error)
    : Theme(EnumName(game.Theme)),
      Language(EnumName(game.Language)),
      Letter(game.Letter),
      GameFlowName(game.GameFlowName),
      SceneName(EnumName(game.SceneName)),
      Error(std::move(error)) {}

void StructSaveErrorGames::Describe(Type<StructSaveErrorGames>& type) {
    type.Field("Theme", &StructSaveErrorGames::Theme)
        .Field("Language", &StructSaveErrorGames::Language)
        .Field("Letter", &StructSaveErrorGames::Letter)
        .Field("GameFlowName", &StructSaveErrorGames::GameFlowName)
        .Field("SceneName", &StructSaveErrorGames::SceneName)
        .Field("Error", &StructSaveErrorGames::Error);
}

void LoggerGames::Start() {
    subscription_ = ::Engine::Log::MessageReceived().Add(
        this,
        [this](const std::string& message, const std::string& trace, LogType type) { Log(message, trace, type); });
}

void LoggerGames::OnDestroyed() {
    if (subscription_) ::Engine::Log::MessageReceived().Remove(*subscription_);
}

void LoggerGames::Log(const std::string& condition, const std::string&, LogType type) {
    if (Filter(condition, type)) ErrorGame(currentGame, condition);
}

// Once a game has an error, its further messages are refused until `NewTestGame` clears the flag.
// The ignored texts match anywhere in the message, in their exact case.
bool LoggerGames::Filter(const std::string& message, LogType type) const {
    if ((type != LogType::Error && type != LogType::Exception) || gameHaveError) return false;
    return std::ranges::none_of(variantsErrorFilter,
                                [&](const std::string& ignored) { return message.find(ignored) != std::string::npos; });
}

// Errors from before the first game have nothing to be filed under and are dropped. The flag is
// set before the event is raised, so an error that a listener logs is not noted for the same game
// again.
void LoggerGames::ErrorGame(const std::optional<StructMinigameStart>& game, const std::string& error) {
    if (!game) return;
    listStruct.emplace_back(*game, error);
    gameHaveError = true;
    eventErrorGame.Raise(*game);
}

void LoggerGames::NewTestGame(const StructMinigameStart& miniGame) {
    currentGame = miniGame;
    gameHaveError = false;
    LogNewGames(miniGame);
}

void LoggerGames::LogNewGames(const StructMinigameStart& miniGame) {
    ::Engine::Log::Info(fmt::format("Autotest. Start. Letter: {}, Minigame: {}, Theme: {}, Language: {}",
                                    miniGame.Letter, miniGame.GameFlowName, EnumName(miniGame.Theme),
                                    EnumName(miniGame.Language)));
}

void LoggerGames::SaveResult() {
    // The profile, since the shipped data folder is read-only.
    const std::filesystem::path file = Files::ProfileFolder() / ResultFile;
    if (!Files::Save(file, DataJson::Serialize(listStruct, true))) {
        ::Engine::Log::Error("Autotest. The results could not be written to " + file.string());
    }
}

AutotestMinigames& AutotestMinigames::Initialize(const IAutotestThemeMap& map, std::vector<SceneName> miniGames,
                                                 QuorvaneSceneLaunchSource launch) {
    // What the walk needs from the map is copied here, as the walk goes on after the games' scenes
    // are loaded and does not use `map` again.
    gameFlowElementsInfo_ = map.GameFlowElementsInfo();
    scenes_.clear();
    // Keeps one entry for each game, in the order in which `Walk` counts them, and an empty one
    // for a game unknown to the map. Leaving those out would shift the later scenes onto the wrong
    // games.
    for (const GameFlowLearningElementInfo& element : gameFlowElementsInfo_) {
        for (const GameFlowMinigameInfo& game : element.Minigames)
            scenes_.push_back(map.SceneOfMinigame(game.MinigameName));
    }
    listMiniGamesTesting = std::move(miniGames);
    launchScene = launch;
    return *this;
}

// The list names the games to test, so an empty list skips every game.
bool AutotestMinigames::SkipMinigameTesting(SceneName scene) const {
    return std::ranges::find(listMiniGamesTesting, scene) == listMiniGamesTesting.end();
}

// Holds references into `gameFlowElementsInfo_` across the waits, so `Initialize` must not be
// called while the walk runs.
Task AutotestMinigames::Walk() {
    std::size_t next = 0;
    for (const GameFlowLearningElementInfo& element : gameFlowElementsInfo_) {
        ::Engine::Log::Info("Autotest. Change Letter: " + element.ElementName);
        for (const GameFlowMinigameInfo& game : element.Minigames) {
            // The index moves on for skipped games too. If the second of three games has no scene,
            // it still uses up index 1, and the third reads index 2.
            const std::optional<SceneName> scene = scenes_[next++];
            if (!scene || SkipMinigameTesting(*scene)) continue;
            LoadNextScene(*scene, game, element);
            co_await Seconds(secondNextScene);
        }
    }
    co_await Seconds(secondNextScene);
    eventFinishTest.Raise();
}

void AutotestMinigames::LoadNextScene(SceneName scene, const GameFlowMinigameInfo& miniGame,
                                      const GameFlowLearningElementInfo& element) {
    // Announced before the load, so that errors logged while the scene loads are filed under the
    // new game and not the previous one.
    EventNewTestGame(scene, miniGame, element.ElementName);
    App::Navigator().LoadScene(std::make_shared<GameFlowMinigameSceneParameters>(
        scene, miniGame.MinigameName, element.ElementName, GetSceneAdditionals(miniGame.MinigameName), launchScene,
        miniGame.LearningElementIndex, miniGame.MinigameGlobalIndex, miniGame.IsFirst()));
}

void AutotestMinigames::EventNewTestGame(SceneName scene, const GameFlowMinigameInfo& miniGame,
                                         const std::string& learningElement) {
    eventMinigameStartTest.Raise({.SceneName = scene,
                                  .Letter = learningElement,
                                  .GameFlowName = miniGame.MinigameName,
                                  .Language = ToolKit::AppState::instance()->currentLang(),
                                  .Theme = launchScene});
}

AutoTestTheme& AutoTestTheme::Initialize(std::vector<TolvaneAppUILang> languages, std::vector<SceneName> miniGames) {
    listLanguage = std::move(languages);
    miniGamesTesting = std::move(miniGames);
    // `AddPositionLanguage` counts up before it tests, so -1 makes index 0 the first. With two
    // languages it gives true at 0 and 1, then false at 2.
    numberLanguage = -1;
    return *this;
}

// Runs once for each language and one last time to find that none is left. The theme is opened
// again each time, since the games of the language before have taken the place of its map.
Task AutoTestTheme::NewLanguage(QuorvaneSceneLaunchSource theme) {
    launchTheme = theme;
    LoadTheme(theme);
    co_await Seconds(kAfterLoading);
    co_await NextLanguage();
}

Task AutoTestTheme::NextLanguage() {
    if (AddPositionLanguage()) {
        ChangeLanguageInTheme(GetNextLanguage());
        co_await Seconds(kAfterLanguage);
        InitializeMinigames();
        co_return;
    }
    co_await Seconds(kAfterLanguages);
    eventFinishTest.Raise();
}

void AutoTestTheme::LoadTheme(QuorvaneSceneLaunchSource theme) {
    if (theme == QuorvaneSceneLaunchSource::Words) {
        App::Navigator().LoadScene(std::make_shared<WordsThemeSceneParameters>(SceneName::SelectionScene));
    } else if (theme == QuorvaneSceneLaunchSource::Alphabet) {
        App::Navigator().LoadScene(std::make_shared<AlphabetThemeSceneParameters>(SceneName::SelectionScene));
    }
}

void AutoTestTheme::ChangeLanguageInTheme(TolvaneAppUILang language) {
    ToolKit::AppState::instance()->SetCurrentLang(language);
    HandleLanguageChange();
    // The navigator opens the latest request, so the theme follows the reloaded scene.
    LoadTheme(launchTheme);
}

void AutoTestTheme::HandleLanguageChange() {
    Assets& assets = App::Assets();
    // The service scene caches the new letters before the next scene opens.
    assets.IsChangeLanguage = true;
    assets.MarkAllCachesAsOld()
        .ReleaseAllOldCaches()
        .BuildLocalizedCaches<BundleName>()
        .BuildLocalizedCaches<MirrowinBundles>();
    App::Navigator().ReinitializeGameFlow();
    App::Initialize();
    PhonicsVoiceSystemVantorin::Initialize();
    App::Assets().OnCachedAll.Add(Owner::RunLong(), &QrvResources::Reinitialize);
    if (const auto active = ActiveSceneParameters()) App::Navigator().LoadScene(active);
    const TolvaneAppUILang current = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    for (const auto& initialize : AppHooks::Get().InitializeCrossPromo)
        initialize(current, kPromotionsPerLanguage, false);
}

void AutoTestTheme::InitializeMinigames() {
    const Ref<ISceneBootstrap> bootstrap = GetBootstrap(Scenes::Active());
    // The cast gives null both for a null bootstrap and for one that is not an
    // `IAutotestThemeMap`, so a single test covers the two. The message takes the scene from the
    // parameters if there are some, otherwise from the active scene's name.
    const auto* map = dynamic_cast<const IAutotestThemeMap*>(bootstrap.Get());
    if (!map) {
        const auto parameters = bootstrap ? bootstrap->SceneParameters() : nullptr;
        ::Engine::Log::Error(fmt::format("Autotest. Нет UniversalMapBootstrap на текущей сцене: {}",
                                         parameters ? EnumName(parameters->Scene) : Scenes::Active().name));
        return;
    }
    games_ = sceneObject->AddComponent<AutotestMinigames>();
    games_->Initialize(*map, miniGamesTesting, launchTheme);
    games_->eventMinigameStartTest.Add(this,
                                       [this](const StructMinigameStart& game) { eventMinigameStartTest.Raise(game); });
    games_->eventFinishTest.Add(this, &AutoTestTheme::FinishLanguage);
    // Started last, with both listeners in place, so that neither the first game's event nor the
    // end can be missed.
    games_->StartTest();
}

// `numberLanguage` is left as it is, so starting the theme again takes the next language, for
// which `InitializeMinigames` adds a fresh component.
void AutoTestTheme::FinishLanguage() {
    games_->eventMinigameStartTest.RemoveAll(this);
    games_->eventFinishTest.RemoveAll(this);
    Destroy(games_.Get());
    games_ = {};
    StartTestThemeNewLanguage(launchTheme);
}

void AutoTestControl::OnCreated() {
    KeepAcrossSceneLoads(sceneObject);
    logger_ = sceneObject->AddComponent<LoggerGames>();
}

void AutoTestControl::StartTest(std::vector<QuorvaneSceneLaunchSource> themes, std::vector<TolvaneAppUILang> languages,
                                std::vector<SceneName> games) {
    listThemes = std::move(themes);
    listLang = std::move(languages);
    miniGames = std::move(games);
    // With an empty list of themes, `NextTheme` goes straight to `FinishTest` without a wait.
    Run(NextTheme());
}

Task AutoTestControl::NextTheme() {
    if (AddPositionTheme()) {
        co_await Seconds(kBeforeTheme);
        StartTestTheme(GetNextTheme());
    } else {
        FinishTest();
    }
}

void AutoTestControl::StartTestTheme(QuorvaneSceneLaunchSource theme) {
    ::Engine::Log::Info("Autotest. Change Theme: " + EnumName(theme));
    theme_ = sceneObject->AddComponent<AutoTestTheme>();
    theme_->Initialize(listLang, miniGames);
    theme_->eventMinigameStartTest.Add(this, [this](const StructMinigameStart& game) {
        // The logger takes the game first, so listeners to the event below already find it in the
        // logger's `currentGame`.
        logger_->NewTestGame(game);
        eventMinigameStartTest.Raise(game);
    });
    theme_->eventFinishTest.Add(this, &AutoTestControl::FinishTestTheme);
    theme_->StartTestThemeNewLanguage(theme);
}

void AutoTestControl::FinishTestTheme() {
    theme_->eventMinigameStartTest.RemoveAll(this);
    theme_->eventFinishTest.RemoveAll(this);
    Destroy(theme_.Get());
    theme_ = {};
    Run(NextTheme());
}

// `OnCompleted` is raised before the file is written, so its listeners can read the logger's
// `listStruct` but cannot count on the file.
void AutoTestControl::FinishTest() {
    OnCompleted.Raise();
    logger_->SaveResult();
}

}  // namespace Zelk::Quorvane
