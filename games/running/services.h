#pragma once

// The running game's services: the road's blocks, the screen's corners, the word and its letters, the pointer, and
// the lane test. The bootstrap makes one of each for a run and hands them to the systems.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/language/letters.h"
#include "app/world/components/dashvale.h"
#include "contexts/dashvale_game.h"
#include "engine/base/math/curve.h"
#include "engine/physics/collider.h"

namespace Engine {
class Camera;
}  // namespace Engine

namespace Zelk::Quorvane {
class Assets;
class MinigameSceneParameters;
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane::Games::Dashvale {

using Vantorin::LLSwipeDirection;
using Vantorin::ObstacleType;
using Vantorin::PlayerStatus;

/// Three lanes of five cells: 0 abyss, 1 road, 3 puddle, any other code above 1 an obstacle.
using RoadPattern = std::array<std::array<int, 5>, 3>;

class IRoadService {
public:
    virtual ~IRoadService() = default;

    virtual std::vector<RoadPattern> GetBlocks() = 0;
    virtual void SetBlocks(const std::vector<RoadPattern>& blocks) = 0;
    virtual void AddBlock(const RoadPattern& block) = 0;
    virtual void ClearBlocks() = 0;
    virtual Ref<SceneObject> CreateFirstBlock() = 0;
    virtual Ref<SceneObject> CreateLastBlock() = 0;
    virtual Ref<SceneObject> CreateRandomBlock() = 0;
    virtual void DeleteBlock(Ref<SceneObject> block) = 0;
};

/// Builds the blocks of the road from their patterns and keeps the middle ones that left the screen for reuse.
class Dashvale_RoadService final : public IRoadService {
public:
    static const std::vector<RoadPattern> firstBlockPatterns;
    static const std::vector<RoadPattern> blockPatterns;
    static const std::vector<RoadPattern> lastBlockPatterns;
    static const std::array<Color, 3> roadColors;

    Dashvale_RoadService(Curve roadCurve, std::vector<Ref<SceneObject>> pathObstacles,
                         std::vector<Ref<SceneObject>> pathPuddles, std::vector<Ref<SceneObject>> pathAdditions,
                         float roadLength, float roadWidth, float distanceBetweenRoads);

    /// Not offered: each throws `NotImplementedError`.
    std::vector<RoadPattern> GetBlocks() override;
    void SetBlocks(const std::vector<RoadPattern>& blocks) override;
    void AddBlock(const RoadPattern& block) override;
    void ClearBlocks() override { blockObjects.clear(); }
    Ref<SceneObject> CreateFirstBlock() override;
    Ref<SceneObject> CreateLastBlock() override;
    /// A parked block of the drawn pattern when there is one, else a new one.
    Ref<SceneObject> CreateRandomBlock() override;
    /// First and last blocks go; a middle one is parked without its decorations.
    void DeleteBlock(Ref<SceneObject> block) override;

    Ref<SceneObject> CreateBlock(const RoadPattern& pattern, int id, const std::string& prefix);
    Ref<SceneObject> CreatePath(const std::array<int, 5>& cells, int lane);
    void SetAdditions(Ref<SceneObject> block);
    /// Its last child, the holder of its decorations.
    static void DeleteAdditions(Ref<SceneObject> block);
    const std::vector<Ref<SceneObject>>& BlockObjects() const { return blockObjects; }

private:
    void CreatePathItem(int code, int start, int end, int lane, Ref<Transform> path);
    void CreateRoad(int start, int end, int lane, Ref<Transform> path);
    void CreateAbyss(int start, int end, Ref<Transform> path);
    void CreatePuddle(int cell, Ref<Transform> path);
    void CreateObstacle(int cell, Ref<Transform> path);

    float roadLength;
    float roadWidth;
    float halfLengthOfRoad;
    float pathShiftY;
    Curve roadCurve;
    std::vector<Ref<SceneObject>> pathObstacles;
    std::vector<Ref<SceneObject>> pathPuddles;
    std::vector<Ref<SceneObject>> pathAdditions;
    std::vector<Ref<SceneObject>> blockObjects;
};

class IScreenService {
public:
    virtual ~IScreenService() = default;

    /// The bottom-left and top-right corners of the view, in world units, as they were when last refreshed.
    virtual const std::array<Vector2, 2>& GetLeftBottomAndRightTopCornersInGameCoordinates() const = 0;
    virtual Vector2 GetScreenWidthAndHeightInGameCoordinates() const = 0;
    virtual void RefreshValues() = 0;
};

/// The main camera's view as the scene set it up.
class Dashvale_ScreenService final : public IScreenService {
public:
    Dashvale_ScreenService();

    const std::array<Vector2, 2>& GetLeftBottomAndRightTopCornersInGameCoordinates() const override {
        return leftAndRightCorners;
    }
    Vector2 GetScreenWidthAndHeightInGameCoordinates() const override { return screenWidthAndHeight; }
    void RefreshValues() override;

private:
    Ref<Camera> camera;
    std::array<Vector2, 2> leftAndRightCorners{};
    Vector2 screenWidthAndHeight;
};

class IWordService {
public:
    enum class LetterEdge { Left, Right };

    virtual ~IWordService() = default;

    virtual std::string GetWord() const = 0;
    virtual std::vector<Ref<SceneObject>> CreateWord() = 0;
    virtual const std::vector<LiveLetter>& GetLiveLetterList() const = 0;
    /// Relative to the letter's own position, without its parent's scale.
    virtual float GetLetterEdge(Ref<Transform> letter, LetterEdge edge) const = 0;
    /// Whether the word is a number, whose characters say its name.
    virtual bool IsNumber() const = 0;
};

/// Splits the game's syllable, or number, into word units and makes a character for each of its letters.
class Dashvale_WordService final : public IWordService {
public:
    static constexpr float letterOffset = 25;

    /// Throws `RangeError` for a learning type that the game does not play.
    Dashvale_WordService(std::shared_ptr<MinigameSceneParameters> parameters, Assets* assets);

    std::string GetWord() const override { return word; }
    std::vector<Ref<SceneObject>> CreateWord() override;
    const std::vector<LiveLetter>& GetLiveLetterList() const override { return liveLetters; }
    float GetLetterEdge(Ref<Transform> letter, LetterEdge edge) const override;
    bool IsNumber() const override { return number; }

    const std::vector<std::string>& WordItems() const { return wordItemsTransliteration; }
    /// The names of the characters to make, in word order.
    std::vector<std::string> LetterNames() const;
    /// Units of one letter each, or two of the whole when the word has one letter.
    static std::vector<std::string> SplitSyllable(const std::string& word, const std::string& family);
    void SetItemLettersOffset(Ref<Transform> unit) const;

private:
    void InitializeWordService();
    void InitializeSyllablesParameters();

    std::string word;
    std::string wordWithSplit;
    std::vector<std::string> wordItemsTransliteration;
    std::vector<LiveLetter> liveLetters;
    std::shared_ptr<MinigameSceneParameters> minigameSceneParameters;
    Assets* assets;
    bool number = false;
};

class IInputService {
public:
    virtual ~IInputService() = default;

    /// Up or Down in the frame in which a flick ends; to be asked once a frame.
    virtual LLSwipeDirection GetSwipe() = 0;
    virtual std::optional<Vector3> GetTouchDown() const = 0;
    virtual std::optional<Vector3> GetTouch() const = 0;
    virtual std::optional<Vector3> GetTouchUp() const = 0;
};

/// The primary pointer: its presses and releases, and vertical flicks measured over its last held frame.
class Dashvale_InputService final : public IInputService {
public:
    float maxTimerTime = 0.005f;
    float swipeMinimalDistance = 65;

    LLSwipeDirection GetSwipe() override;
    std::optional<Vector3> GetTouchDown() const override;
    std::optional<Vector3> GetTouch() const override;
    std::optional<Vector3> GetTouchUp() const override;

    float LastDistance() const { return lastDistance; }

private:
    static Vector2 WorldPointer();
    void CatchMouseDownForSwipe();
    void CatchMouseForSwipe();
    void UpdateSwipeStartValues();
    LLSwipeDirection CatchMouseUpForSwipe();
    void SwipeValuesToZero();

    Vector2 startSwipePosition;
    Vector2 lastSwipePosition;
    float newTimer = 0;
    float lastDistance = 0;
};

/// Whether the player may hop to a lane, or jump what stopped it.
class JumpService {
public:
    explicit JumpService(DashvaleGameContext& context) : context(context) {}

    bool IsCanJumpUpOrDown(LLSwipeDirection direction);
    static bool IsCanJumpOverObstacle(Vector3 touchPosition, float playerPositionY, DashvaleGameEntity* player);
    static bool IsCanJumpOverAbyss(const BoxCollider& collider) { return collider.size.x < 1500; }
    static bool HitRayCast(Vector3 origin, float length);

private:
    DashvaleGameContext& context;
};

/// The centre height of a lane: -100, -450 and -800.
float LaneY(const Vantorin::Components::DashvaleGameSettings& settings, int lane);
/// The depth of the player and its letters in a lane.
inline float PlayerZ(int lane) { return -10.f * static_cast<float>(lane) - 1.5f; }

}  // namespace Zelk::Quorvane::Games::Dashvale
