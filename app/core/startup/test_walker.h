#pragma once

// A developer's walk through theme maps, languages and the games of each map: it opens every chosen game for a few
// seconds through the navigator and notes the first error that each logs, then writes them all to a file.

#include <optional>
#include <string>
#include <vector>

#include "app/core/flow/construct_information.h"
#include "app/core/navigation/scene_name.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::Quorvane {

/// What a theme map offers the walk: its games in the order of its flow, and the scene of each.
class IAutotestThemeMap {
public:
    virtual ~IAutotestThemeMap() = default;
    virtual std::vector<GameFlowLearningElementInfo> GameFlowElementsInfo() const = 0;
    /// None for a game that the map does not know.
    virtual std::optional<SceneName> SceneOfMinigame(const std::string& minigameName) const = 0;
};

/// One game that the walk opened.
struct StructMinigameStart {
    Quorvane::SceneName SceneName = Quorvane::SceneName::None;
    std::string Letter;
    std::string GameFlowName;
    TolvaneAppUILang Language = TolvaneAppUILang::none;
    QuorvaneSceneLaunchSource Theme = QuorvaneSceneLaunchSource::None;
};

/// One error that a game logged.
struct StructSaveErrorGames {
    std::string Theme;
    std::string Language;
    std::string Letter;
    std::string GameFlowName;
    std::string SceneName;
    std::string Error;

    StructSaveErrorGames() = default;
    StructSaveErrorGames(const StructMinigameStart& game, std::string error);
    static void Describe(Type<StructSaveErrorGames>& type);
};

class ILoggerAutotest {
public:
    Event<const StructMinigameStart&> eventErrorGame;

    virtual ~ILoggerAutotest() = default;
    virtual void NewTestGame(const StructMinigameStart& miniGame) = 0;
    virtual void SaveResult() = 0;
};

/// Notes the first error or exception that each game logs.
class LoggerGames final : public Behaviour, public ILoggerAutotest {
public:
    /// The file, below the profile.
    static constexpr const char* ResultFile = "zelk-quorvane/AutotestResult/Result.json";

    std::vector<StructSaveErrorGames> listStruct;
    /// Messages that hold any of these are no errors of a game.
    std::vector<std::string> variantsErrorFilter{
        "Some objects",
        "AnimationEvent has no function name specified",
        "The given key was not present in the dictionary",
        "SUN_PERS",
        "First camera in bindings list with default size has been bound to timeline",
        "[Debug]Zelk.Quorvane.Mechanisms.AssetManagement.Core.AddressProvider[",
        "SVG/",
        "Cache doesn't contain:"};
    bool gameHaveError = false;
    std::optional<StructMinigameStart> currentGame;

    void Log(const std::string& condition, const std::string& stackTrace, LogType type);
    bool Filter(const std::string& message, LogType type) const;
    void ErrorGame(const std::optional<StructMinigameStart>& game, const std::string& error);
    void NewTestGame(const StructMinigameStart& miniGame) override;
    void LogNewGames(const StructMinigameStart& miniGame);
    void SaveResult() override;

private:
    void Start() override;
    void OnDestroyed() override;

    std::optional<SubscriptionId> subscription_;
};

/// The walk of the languages of one theme.
class IAutotestTheme {
public:
    Event<> eventFinishTest;
    Event<const StructMinigameStart&> eventMinigameStartTest;

    virtual ~IAutotestTheme() = default;
    virtual void StartTestThemeNewLanguage(QuorvaneSceneLaunchSource theme) = 0;
};

/// The walk of the games of one theme map.
class IAutotestMinigames {
public:
    Event<> eventFinishTest;
    Event<const StructMinigameStart&> eventMinigameStartTest;

    virtual ~IAutotestMinigames() = default;
    virtual void StartTest() = 0;
};

/// Walks the games of one theme map in one language.
class AutotestMinigames final : public Behaviour, public IAutotestMinigames {
public:
    QuorvaneSceneLaunchSource launchScene = QuorvaneSceneLaunchSource::None;
    /// Seconds that each game stays open.
    float secondNextScene = 3;
    std::vector<SceneName> listMiniGamesTesting;

    AutotestMinigames& Initialize(const IAutotestThemeMap& map, std::vector<SceneName> miniGames,
                                  QuorvaneSceneLaunchSource launch);
    void StartTest() override { Run(Walk()); }
    bool SkipMinigameTesting(SceneName scene) const;

private:
    Task Walk();
    void LoadNextScene(SceneName scene, const GameFlowMinigameInfo& miniGame,
                       const GameFlowLearningElementInfo& element);
    void EventNewTestGame(SceneName scene, const GameFlowMinigameInfo& miniGame, const std::string& learningElement);

    std::vector<GameFlowLearningElementInfo> gameFlowElementsInfo_;
    std::vector<std::optional<SceneName>> scenes_;
};

/// Walks the languages of one theme.
class AutoTestTheme final : public Behaviour, public IAutotestTheme {
public:
    std::vector<TolvaneAppUILang> listLanguage;
    int numberLanguage = -1;
    QuorvaneSceneLaunchSource launchTheme = QuorvaneSceneLaunchSource::None;
    std::vector<SceneName> miniGamesTesting;

    AutoTestTheme& Initialize(std::vector<TolvaneAppUILang> languages, std::vector<SceneName> miniGames);
    void StartTestThemeNewLanguage(QuorvaneSceneLaunchSource theme) override { Run(NewLanguage(theme)); }
    /// Moves on to the next language; true while there is one.
    bool AddPositionLanguage() { return ++numberLanguage < std::ssize(listLanguage); }
    TolvaneAppUILang GetNextLanguage() const { return listLanguage[numberLanguage]; }
    /// Only the words and the alphabet themes have a map.
    static void LoadTheme(QuorvaneSceneLaunchSource theme);
    void ChangeLanguageInTheme(TolvaneAppUILang language);
    static void HandleLanguageChange();

private:
    Task NewLanguage(QuorvaneSceneLaunchSource theme);
    Task NextLanguage();
    void InitializeMinigames();
    void FinishLanguage();

    Ref<AutotestMinigames> games_;
};

/// Walks the themes: the entry of the whole walk.
class AutoTestControl final : public Behaviour {
public:
    Event<> OnCompleted;
    std::vector<QuorvaneSceneLaunchSource> listThemes;
    std::vector<TolvaneAppUILang> listLang;
    std::vector<SceneName> miniGames;
    Event<const StructMinigameStart&> eventMinigameStartTest;
    int numberTheme = -1;

    Ref<LoggerGames> Logger() const { return logger_; }
    /// Moves on to the next theme; true while there is one.
    bool AddPositionTheme() { return ++numberTheme < std::ssize(listThemes); }
    QuorvaneSceneLaunchSource GetNextTheme() const { return listThemes[numberTheme]; }
    void StartTest(std::vector<QuorvaneSceneLaunchSource> themes, std::vector<TolvaneAppUILang> languages,
                   std::vector<SceneName> games);

private:
    void OnCreated() override;
    Task NextTheme();
    void StartTestTheme(QuorvaneSceneLaunchSource theme);
    void FinishTestTheme();
    void FinishTest();

    Ref<LoggerGames> logger_;
    Ref<AutoTestTheme> theme_;
};

}  // namespace Zelk::Quorvane
