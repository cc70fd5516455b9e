#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/assets/bundle_name.h"
#include "engine/audio/audio_clip.h"
#include "engine/tween/tween.h"
#include "games/puzzles/letters.h"
#include "games/shared/game_adapter_for_banner.h"

namespace Engine {
class Animator;
}

/// The puzzles of number, colour and shape characters: the character on a background that suits it is cut into a
/// puzzle, and once it is whole it says its name, steps back, rejoices and dances while its name rises on a plate.
namespace Zelk::Quorvane::Games::PuzzleWords {

using Puzzles::AdaptationPuzzlesForAdBanner;
/// The scene's own fit of its camera and background to a banner; the puzzle's flow keeps to the adaptation above.
using Games::GameAdapterForBanner;

enum class BackgroundType {
    PinkSpiral = 0,
    PinkWave = 1,
    DarkShapes = 2,
    FleshShapes = 3,
    PinkShapes = 4,
    RainbowCircle = 5,
    BlueCircle = 6,
    GraySnail = 7,
    All = 8
};

/// Where a character stands during play and in the ending, and the backgrounds it may stand on.
class CharacterPuzzlesCardsSettings final : public SettingsAsset {
public:
    Vector3 Position;
    float Size = 1;
    std::vector<BackgroundType> SuitableBackgrounds;
    float CutSceneCameraSize = 0;
    float CutSceneCameraOffset = 0;
    Vector3 CutScenePos;
    Vector3 CutSceneScale = Vector3::One();

    static void Describe(Type<CharacterPuzzlesCardsSettings>& type);
};

class ICharacterPuzzlesCards {
public:
    virtual ~ICharacterPuzzlesCards() = default;
    virtual const std::string& Name() const = 0;
    virtual const std::shared_ptr<CharacterPuzzlesCardsSettings>& Settings() const = 0;
    virtual void Setup(std::string characterName, std::shared_ptr<CharacterPuzzlesCardsSettings> settings,
                       std::shared_ptr<AudioClip> sound, const AdaptationPuzzlesForAdBanner* adaptation) = 0;
    virtual Task Dance() = 0;
    virtual Task Appearance() = 0;
    virtual Task MoveBack() = 0;
    virtual Task Joy() = 0;
    virtual Task VoiceNameCharacter() = 0;
};

/// The character of a word puzzle and what it does in the ending.
class Character final : public Behaviour, public ICharacterPuzzlesCards {
public:
    static constexpr std::array<std::string_view, 10> danceName{
        "DANCE_11",      "DANCE_2",        "DANCE_3",        "DANCE_4",        "DANCE_9",
        "DANCE_10_LEFT", "DANCE_10_RIGHT", "DANCE_SIMPLE_1", "DANCE_SIMPLE_2", "DANCE_SIMPLE_3"};
    static constexpr std::string_view joyAnim = "JOYFULL";
    float duration = 0.5f;
    float delayAppearance = 0.2f;

    static void Describe(Type<Character>& type) {}

    const std::string& Name() const override { return name_; }
    const std::shared_ptr<CharacterPuzzlesCardsSettings>& Settings() const override { return settings_; }
    void Setup(std::string characterName, std::shared_ptr<CharacterPuzzlesCardsSettings> settings,
               std::shared_ptr<AudioClip> sound, const AdaptationPuzzlesForAdBanner* adaptation) override;
    Task Dance() override;
    Task Appearance() override;
    Task MoveBack() override;
    Task Joy() override;
    Task VoiceNameCharacter() override;
    bool Placed() const { return placed_; }

private:
    Task SetupAnim();
    void SetupTransform();
    void CameraMoveBack();
    float ClipLength(std::string_view clip, float otherwise) const;

    std::string name_;
    std::shared_ptr<CharacterPuzzlesCardsSettings> settings_;
    std::shared_ptr<AudioClip> SoundName;
    const AdaptationPuzzlesForAdBanner* adaptationPuzzlesForAdBanner = nullptr;
    Ref<Animator> animator;
    bool placed_ = false;
};

struct CharacterType {
    std::string NameCharacter;
    BundleName SoundGroupName{};
};

class DatabaseTypeCharacter {
public:
    explicit DatabaseTypeCharacter(const MinigameSceneParameters& sceneParameters);
    /// Of the designer's learning type; any other than numbers, colours and shapes throws `KeyNotFoundError`.
    CharacterType GetCharacterType() const;

private:
    const MinigameSceneParameters& sceneParameters;
    std::map<SceneLearningType, CharacterType> typeCharacter;
};

class CharacterFactory {
public:
    CharacterFactory(const MinigameSceneParameters& sceneParameters, Ref<Transform> characterParent,
                     const AdaptationPuzzlesForAdBanner* adaptation);
    Ref<Character> SpawnCharacter();

private:
    Ref<SceneObject> CreatePrefab(const std::string& name);
    Ref<Character> SetupCharacter(const Ref<SceneObject>& prefab, const CharacterType& characterType);

    const MinigameSceneParameters& sceneParameters;
    Ref<Transform> characterParent;
    DatabaseTypeCharacter databaseTypeCharacter;
    const AdaptationPuzzlesForAdBanner* adaptationPuzzlesForAdBanner;
};

class Background final : public Behaviour {
public:
    BackgroundType backgroundType = BackgroundType::All;
    static void Describe(Type<Background>& type);
};

/// Chooses one background that suits the character and shows it.
class BackgroundBoostrap final : public Behaviour {
public:
    std::vector<Ref<Background>> backgrounds;

    static void Describe(Type<BackgroundBoostrap>& type);
    void Initialize(const CharacterPuzzlesCardsSettings& characterSettings);
    int BackgroundIndex() const { return backgroundIndex_; }

private:
    Ref<Background> currentBackground;
    int backgroundIndex_ = 0;
};

/// The plate that carries the word.
class Label final : public Behaviour {
public:
    Vector3 punch{0.15f, -0.1f, 0.1f};
    float duration = 0.5f;
    float sizeMultiplier = 0.18f;
    Vector3 targetScale;

    static void Describe(Type<Label>& type);
    void Initialize(int countLetters, const AdaptationPuzzlesForAdBanner* adaptation);
    void CheckNeedResize();
    void Resize(float multiplier);
    void ResetLabel();
    Task AppearanceWord();
    Task PunchLabel();

private:
    void OnDestroyed() override;
    const AdaptationPuzzlesForAdBanner* adaptationPuzzlesForAdBanner = nullptr;
};

/// The word in coloured silhouettes on its plate.
class Word final : public Behaviour {
public:
    Ref<Label> label;
    Vector3 startPos{0, 0, -1};
    Vector3 sizeLetter{0.3f, 0.3f, 1};
    float defaultOffset = 160;
    std::vector<Ref<SceneObject>> letters;

    static void Describe(Type<Word>& type);
    void Initialize(const std::string& word, const AdaptationPuzzlesForAdBanner* adaptation);
    void SpawnWord(const std::string& word);
    /// The edge margin for a word of so many letters.
    float Offset(int count) const;

private:
    static constexpr std::string_view pathDash = "Symbols/";
    static constexpr std::string_view Dash = "-";
    static constexpr std::string_view Space = " ";

    void SpawnLetter(const std::string& word);
    Ref<SceneObject> SpawnObject(const std::string& character);
    static void PaintLetter(const Ref<SceneObject>& object, const std::string& character);
    void SetupLetterPositions();

    std::map<int, int> offsetsEdge{{1, 105}, {2, 115}, {3, 125}, {4, 140}, {5, 150}};
};

/// The ending of a word puzzle, step by step.
class FinalCutScene final : public Behaviour {
public:
    Ref<Label> label;
    float danceDelay = 0.7f;
    float startCutSceneDelay = 1;
    float joyDelay = 0.5f;

    static void Describe(Type<FinalCutScene>& type);
    void Initialize(Ref<Character> character, std::shared_ptr<MinigameSceneParameters> sceneParameters);
    Task PlayCutScene();
    bool Ended() const { return ended_; }

private:
    Ref<Character> character;
    std::shared_ptr<MinigameSceneParameters> sceneParameters;
    bool ended_ = false;
};

/// The word puzzles' builder: its puzzle by difficulty, and the ending in place of the zoom.
class RenderPuzzles final : public Puzzles::PuzzleBuilder {
public:
    Ref<FinalCutScene> finalCutScene;
    Ref<SceneObject> characterParent;

    static void Describe(Type<RenderPuzzles>& type);
    void Create(int difficult, int background, std::unique_ptr<AdaptationPuzzlesForAdBanner> adaptation);

private:
    std::vector<Ref<SceneObject>> Foreground() const override { return {characterParent}; }
    StripTimes StripTiming() const override { return {0.7f, 0.8f, 0.3f}; }
    float SolvedPause(int) const override { return 0; }
    void AfterStrips() override;
    Task Ending() override;
};

class PuzzleWordsBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    Ref<BackgroundBoostrap> background;
    Ref<RenderPuzzles> renderPuzzles;
    Ref<Transform> characterParent;
    Ref<Word> word;
    Ref<FinalCutScene> finalCutScene;
    float renderTimeWait = 0.3f;

    static void Describe(Type<PuzzleWordsBootstrap>& type);
    void InitSystems() override;
    void StartSystems() override;
    Ref<Character> CurrentCharacter() const { return currentCharacter; }
    /// By the element's place in the learning flow.
    static int GetDifficultyPuzzles(int learningElementIndex);

private:
    std::string GetLearningLetter() const;
    void SetupScene();
    Task StartGame();

    std::unique_ptr<CharacterFactory> characterFactory;
    Ref<Character> currentCharacter;
    std::unique_ptr<AdaptationPuzzlesForAdBanner> adaptationPuzzlesForAdBanner;
};

}  // namespace Zelk::Quorvane::Games::PuzzleWords
