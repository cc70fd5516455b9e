#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "engine/animation/timeline.h"
#include "engine/base/asset.h"
#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "games/puzzles/adaptation.h"
#include "toolkit/puzzles/tools.h"

namespace Engine {
class Camera;
class Texture;
}  // namespace Engine

namespace Zelk::Quorvane::Games::Puzzles {

class GameInitializer;

/// Where a puzzle character and its letter stand on one shape of screen.
struct PlacementSettings {
    Vector2 characterPosition;
    Vector2 letterPosition;
    /// Negative mirrors the character left to right.
    float characterSize = 1;

    static void Describe(Type<PlacementSettings>& type);
};

/// A puzzle character's placement for a 4:3 screen and for one of 2.166:1, between which other shapes blend, and the
/// backgrounds it may stand on, counted from 1.
class PuzzleCharacterSettings final : public SettingsAsset {
public:
    PlacementSettings ipad;
    PlacementSettings longScreen;
    std::vector<int> backgroundIndexes;

    static void Describe(Type<PuzzleCharacterSettings>& type);
};

/// One of the two kinds of the game: a letter with its character, or a number alone.
class IInitializePuzzles {
public:
    virtual ~IInitializePuzzles() = default;
    virtual void StartScene(const AdaptationPuzzlesForAdBanner& adaptation) = 0;
    virtual Task Dance() = 0;
};

/// The letter puzzle: the level's character, the live letter and one background, cut into a puzzle.
class GameInitializerLetter final : public IInitializePuzzles {
public:
    explicit GameInitializerLetter(GameInitializer& gameInitializer) : gameInitializer(gameInitializer) {}
    void StartScene(const AdaptationPuzzlesForAdBanner& adaptation) override;
    /// The letter slides aside, presents itself and dances; the character plays its timeline.
    Task Dance() override;

private:
    void SpawnCharacter();

    GameInitializer& gameInitializer;
};

/// The number puzzle: the live number on a background.
class GameInitializerNumbers final : public IInitializePuzzles {
public:
    explicit GameInitializerNumbers(GameInitializer& gameInitializer) : gameInitializer(gameInitializer) {}
    void StartScene(const AdaptationPuzzlesForAdBanner& adaptation) override;
    Task Dance() override;

private:
    void SetDefaultSettings();

    GameInitializer& gameInitializer;
    std::shared_ptr<PuzzleCharacterSettings> settings;
};

/// Renders what a puzzle scene shows, cuts it into one puzzle of strips, rays or rings, and watches for the end.
class PuzzleBuilder : public Behaviour {
public:
    Ref<Camera> mainCamera;
    Vector3 renderPos;
    Vector3 texturedGOPositions;
    /// The plain background for the copies of rays and rings; rendered from the scene when none is set.
    std::shared_ptr<Texture> backgroundTexture;
    float centerSizeMultiplier = 1;

    Ref<Camera> outRenderCamera;
    Ref<SceneObject> outTexturedSceneObject;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<ToolKit::Puzzles::TexturedObjectData> texturedObjectData;
    Vector3 startCameraPosition;
    float startCameraSize = 0;
    int backgroundIndex = 0;
    static constexpr float outlineSize = 8;
    std::unique_ptr<AdaptationPuzzlesForAdBanner> adaptationPuzzlesForAdBanner;

    static void Describe(Type<PuzzleBuilder>& type);

    /// The difficulty of an element at that place of the alphabet.
    static int DifficultyOf(int level);
    static int KindOf(int level);
    /// The piece centres for so many rays pieces, as fractions of the picture.
    static std::vector<Vector2> GetUVForRotatable(int count, float aspect);
    /// "rotatable", "concentric" or "stroke" once a puzzle is built.
    const std::string& PuzzleKind() const { return puzzleKind_; }
    bool Solved() const { return solved_; }

    void StrokeNoMaskEvent(float dAngle, int min, int max, int deltaLandscape);
    void StrokeMaskEvent(float dAngle, int min, int max, int deltaLandscape, int minTexNum, int maxTexNum);
    void RotatableEvent(int numMin, int numMax, std::string_view texTypes, int countMin, int countMax);
    void ConcentricEvent(int countMin, int countMax, int angleMin, int angleMax, std::string_view texTypes);
    void CreateStroke(int textureIndex, float angle, int tileCount, int strokeCount, float strokeMaskSizeMultiplier);
    void CreateRotatable(int raysCount, const std::vector<Vector2>& uvCoords,
                         ToolKit::Puzzles::RotatedPieceType pieceType);
    void CreateConcentric(int raysCount, int piecesCount, ToolKit::Puzzles::RotatedPieceType pieceType);

protected:
    struct StripTimes {
        float appear = 0.7f, delay = 1.5f, move = 0.8f;
    };
    /// What the plain background render leaves out.
    virtual std::vector<Ref<SceneObject>> Foreground() const { return {}; }
    virtual StripTimes StripTiming() const { return {}; }
    /// What a solved puzzle leads to, once its pieces' object is gone and the camera is back.
    virtual Task Ending() { co_return; }
    /// The pause after the last piece before the ending: the strips' last join is left to be seen.
    virtual float SolvedPause(int targetChildCount) const { return targetChildCount == 1 ? 2.f : 0.2f; }
    virtual void AfterStrips() {}

    void Render(bool strokeGame);
    void StoreCameraParameters();
    void LoadCameraParameters();
    Task CheckGameIsEnded(Ref<Transform> parent, int targetChildCount);
    static float StrokeAngle(float dAngle, int& deltaLandscape);

    std::string puzzleKind_;
    bool solved_ = false;
};

/// The letter and number puzzles: by the element's place in the alphabet one puzzle, and once it is solved the camera
/// zooms out while the letter or number dances.
class GameInitializer final : public PuzzleBuilder {
public:
    Ref<SceneObject> backgroundParent;
    Ref<SceneObject> characterParent;
    Ref<SceneObject> letterParent;
    float defaultOffset = 300;
    /// What a puzzle character plays at the end when it brings no timeline of its own.
    std::shared_ptr<Timeline> characterTimeline;

    std::string LetterName;
    std::shared_ptr<ISceneParameters> SceneParameters;
    int DifficultLevel = 0;
    /// What the end of the game is told to.
    using endGameCallback = std::function<void()>;
    Event<> endGameCallbackEvent;
    std::unique_ptr<IInitializePuzzles> initializePuzzles;
    std::shared_ptr<MinigameDesigner> designer;

    static void Describe(Type<GameInitializer>& type);

    void InitGameByLevel();
    void EventEndGame();
    /// Stops every routine and the hint hand, and gives the music back; it does not end the game.
    void ForceEndGame();
    Ref<SceneObject> CreateLetter();
    static void CleanTransform(const Ref<SceneObject>& parent);
    /// One puzzle: kind 0 strips, 1 rays, 2 rings; difficulties 0 to 4.
    void GetGameByDifficulty(int difficult, int typeGame);
    void ChooseBackground(const std::vector<int>& backgroundIndexes);
    std::shared_ptr<MinigameSceneParameters> Parameters() const;

private:
    void OnDestroyed() override;
    std::vector<Ref<SceneObject>> Foreground() const override { return {characterParent, letterParent}; }
    Task Ending() override;
    float GetDownOffset() const;
    Task CameraGoBack(float sizeMultiplier, float time, float addHeight);
};

/// The scene's bootstrap: starts the level once the scene's systems start, and ends the game when the dance ends.
class UIController final : public Behaviour, public ISceneBootstrap {
public:
    Ref<SceneObject> game;

    static void Describe(Type<UIController>& type);

    void InitSystems() override {}
    void StartSystems() override { StartLevel(); }
    void StartLevel();
    std::string NameElement() const;
    void ExampleGameInitializerOnEndGameCallbackEvent();
    void EndLevel();
};

/// The shape of piece that a letter of a puzzle set's text gives: 't' polygons, 's' stars, any other round.
ToolKit::Puzzles::RotatedPieceType ShapeOf(char type);

}  // namespace Zelk::Quorvane::Games::Puzzles
