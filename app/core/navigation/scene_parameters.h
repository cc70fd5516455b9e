#pragma once

// A scene never finds out by itself what to show: whoever opens it builds its parameters with `std::make_shared` and
// hands them to the navigator. Those of maps and menus are in menu_scene_parameters.h.

#include <memory>
#include <string>
#include <string_view>

#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_utilities.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/enums/in_app_menus.h"

namespace Zelk::Quorvane {

enum class BundleName;
class IAssetRequestProvider;

class ISceneParameters {
public:
    SceneName Scene;

    ISceneParameters(const ISceneParameters&) = delete;
    ISceneParameters& operator=(const ISceneParameters&) = delete;
    virtual ~ISceneParameters() = default;

    /// Where Back leads, built anew on every call; none if it leads nowhere.
    virtual std::shared_ptr<ISceneParameters> ParentSceneParameters() const { return nullptr; }
    /// What the navigator caches before the scene opens. Never none.
    const std::shared_ptr<IAssetRequestProvider>& AssetRequestProvider() const { return provider_; }
    void SetAssetRequestProvider(std::shared_ptr<IAssetRequestProvider> provider) { provider_ = std::move(provider); }
    /// Before the scene opens again in a new language: a provider whose list comes from the language is made anew,
    /// since the one it has keeps the keys of the old language, which the new one's bundles lack.
    virtual void ChangeLanguage() {}
    /// As the navigator reads the scene's own files ahead: starts reading, on the workers, those that the scene will
    /// ask for as it opens and that no file of it names.
    virtual void ReadAhead() const {}

protected:
    /// For a scene that asks for no assets, until a provider is set.
    explicit ISceneParameters(SceneName scene);

private:
    std::shared_ptr<IAssetRequestProvider> provider_;
};

/// The entry of a scene: `class Bootstrap : public Behaviour, public ISceneBootstrap`. The loader sets the parameters
/// and calls `InitSystems`, then `StartSystems`, all before any start hook of the scene.
class ISceneBootstrap {
public:
    virtual ~ISceneBootstrap() = default;

    const std::shared_ptr<ISceneParameters>& SceneParameters() const { return sceneParameters_; }
    void SetSceneParameters(std::shared_ptr<ISceneParameters> parameters) { sceneParameters_ = std::move(parameters); }

    virtual void InitSystems() = 0;
    virtual void StartSystems() = 0;

private:
    std::shared_ptr<ISceneParameters> sceneParameters_;
};

struct ISceneDesigner {};

/// Tells a game from which bundles to take its characters.
struct MinigameDesigner : ISceneDesigner {
    SceneLearningType LearningType{};
    BundleName LiveCharacterBundle{};
    BundleName SilhouetteBundle{};
    BundleName OutlineSilhouetteBundle{};
};
struct LettersMinigameDesigner : MinigameDesigner {
    LettersMinigameDesigner();
};
struct NumbersMinigameDesigner : MinigameDesigner {
    NumbersMinigameDesigner();
};
struct ColorsMinigameDesigner : MinigameDesigner {
    ColorsMinigameDesigner();
};
struct ShapesMinigameDesigner : MinigameDesigner {
    ShapesMinigameDesigner();
};

/// What a game works on, where it was launched from and how it reports its end. A text that does not apply is empty.
class MinigameSceneParameters : public ISceneParameters {
public:
    /// An element whose name holds this is no syllable family and no character.
    static constexpr std::string_view BonusLevelNamePart = "BONUS";

    /// Its place in a learning flow.
    int MinigameGlobalIndex = 0;
    int LearningElementIndex = 0;
    bool IsFirstMinigameInLevel = false;

    std::string Character;
    std::string Environment;
    /// The learning element as it was passed, whatever its kind.
    std::string Letter;
    std::string Color;
    std::string Shape;
    /// The word that the child is at in `SyllableFamily`.
    std::string Syllable;
    std::string SyllableFamily;
    std::string Number;
    /// The launch parameter "p".
    std::string ElementName;
    /// The flow's entry, with its launch parameters.
    std::string FullSceneName;
    QuorvaneSceneLaunchSource LaunchSource;
    std::unique_ptr<MinigameExecutor> Executor;
    std::shared_ptr<MinigameDesigner> Designer;

    MinigameSceneParameters(SceneName scene, std::string fullSceneName, const std::string& currentLearningElementName,
                            const std::string& additionalParameters, QuorvaneSceneLaunchSource sourceFrom);

    virtual void SetUpParameters(SceneName scene, const std::string& currentLearningElementName,
                                 const std::string& additionalParameters);
    /// Before a reload: a flow's game keeps its element and moves on to the family's current word; others draw anew.
    virtual void UpdateParameters();
    /// The analytics source of a launch from a flow.
    InAppMenus::Source GetSource() const;
    static SceneLearningType SetTypeLearningElement(std::string_view typeString);

protected:
    /// For a subclass that sets itself up, and then calls `FinishConstruction`.
    MinigameSceneParameters(SceneName scene, std::string fullSceneName, QuorvaneSceneLaunchSource sourceFrom);
    void FinishConstruction();

    virtual void SetElement(SceneName scene, const std::string& currentLearningElementName,
                            const std::string& additionalParameters);
    void SetTypeElement(std::string name);
    void DrawRandomElement();
    void ChooseAssetRequestProvider();

    SceneLearningType typeElement_ = SceneLearningType::Letters;
};

/// A game of the learning path.
class GameFlowMinigameSceneParameters : public MinigameSceneParameters {
public:
    GameFlowMinigameSceneParameters(SceneName scene, std::string fullSceneName,
                                    const std::string& currentLearningElementName,
                                    const std::string& additionalParameters, QuorvaneSceneLaunchSource sourceFrom,
                                    int learningElementIndex, int minigameGlobalIndex, bool isFirstMinigameInLevel);
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override;
};

/// Building these records the game as the alphabet theme's active one.
class AlphabetMinigameSceneParameters final : public GameFlowMinigameSceneParameters {
public:
    AlphabetMinigameSceneParameters(SceneName scene, std::string fullSceneName,
                                    const std::string& currentLearningElementName,
                                    const std::string& additionalParameters, QuorvaneSceneLaunchSource sourceFrom,
                                    int learningElementIndex, int minigameGlobalIndex, bool isFirstMinigameInLevel);
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override;
};

/// Building these records the game as the words theme's active one.
class WordsMinigameSceneParameters final : public GameFlowMinigameSceneParameters {
public:
    WordsMinigameSceneParameters(SceneName scene, std::string fullSceneName,
                                 const std::string& currentLearningElementName, const std::string& additionalParameters,
                                 QuorvaneSceneLaunchSource sourceFrom, int learningElementIndex,
                                 int minigameGlobalIndex, bool isFirstMinigameInLevel);
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override;
};

class NumbersMinigameSceneParameters final : public MinigameSceneParameters {
public:
    NumbersMinigameSceneParameters(SceneName scene, std::string fullSceneName,
                                   const std::string& currentLearningElementName,
                                   const std::string& additionalParameters, QuorvaneSceneLaunchSource sourceFrom);
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override;
    /// A random digit from 1 to 9.
    static std::string GetCurrentElementName();
};

/// A game of the game room, on a random element.
class GameRoomMinigameSceneParameters final : public MinigameSceneParameters {
public:
    /// Its place in the game room.
    int MinigameIndex;
    SceneName GameRoomSource;

    /// With an `element` (a letter, or a syllable family for a syllable game) the first launch plays it rather than
    /// a drawn one; a reload draws anew.
    GameRoomMinigameSceneParameters(SceneName scene, SceneName gameRoomSource, std::string minigameNameFull,
                                    const std::string& additionalParameters, int minigameIndex,
                                    std::string element = {});
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override;
    void SetUpParameters(SceneName scene, const std::string& currentLearningElementName,
                         const std::string& additionalParameters) override;
    void UpdateParameters() override;

private:
    void SetElement(SceneName scene, const std::string& currentLearningElementName,
                    const std::string& additionalParameters) override;

    /// A number of a scene that also plays syllables, which draws no family: its game's provider draws the number.
    bool drawsNumber_ = false;
    std::string element_;
};

/// A game launched from the hub, on a random element.
class CustomMinigameSceneParameters final : public MinigameSceneParameters {
public:
    /// The scene that launched it. It hides the base's field of the same name.
    SceneName LaunchSource;
    /// A game shown as a sample, which the overlay offers no Reload for.
    bool IsDemoMinigame = false;

    CustomMinigameSceneParameters(SceneName scene, std::string fullSceneName, SceneName sceneSource,
                                  QuorvaneSceneLaunchSource launchSource);
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override;
    void UpdateParameters() override;
};

class LettersGallerySceneParameters final : public MinigameSceneParameters {
public:
    SceneName SourceFrom;

    explicit LettersGallerySceneParameters(SceneName sourceFrom);
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override;
};

struct StructParametersGameFlowScene {
    std::string Environment;
    std::string Character;
    std::string TypeElement;
};

/// Reads launch parameters such as "p=CAT;a=BOX;t=LETTER". One that is absent is empty.
namespace ParametersGameFlowScene {

inline constexpr char CharacterLiteral = 'p';
inline constexpr char EnvironmentLiteral = 'a';
inline constexpr char TypeElementLiteral = 't';

std::string GetCharacterScene(std::string_view text);
std::string GetEnvironmentScene(std::string_view text);
std::string GetTypeElementScene(std::string_view text);
StructParametersGameFlowScene GetParametersScene(std::string_view text);

}  // namespace ParametersGameFlowScene

namespace ExtensionSceneParameters {

/// The word, number, colour or shape of a game, by its designer. Throws `RangeError` for any other designer.
std::string GetCurrentLearningWord(const MinigameSceneParameters& parameters);
/// Throws `ArgumentError` unless they are a game's.
std::string GetCurrentLearningWord(const std::shared_ptr<ISceneParameters>& parameters);

}  // namespace ExtensionSceneParameters
}  // namespace Zelk::Quorvane
