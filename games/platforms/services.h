#pragma once

// What the platforms game's systems share: its constants, where platforms stand and fly, its right and wrong letters,
// where the carriage waits, the draw order, and the timing of its hint hand.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/world/hint_hand/hand_helper.h"
#include "games/platforms/interfaces.h"

namespace Zelk::Quorvane::Games::Platforms {

/// The game's tuning.
struct PlatformsGameParams {
    /// Levels after the start level, for cubes and balloons.
    static constexpr int LevelCount = 3;
    /// How far below its place an activated cube starts; two and a half times that for the start cube.
    static constexpr int CubesOffset = -1000;
    /// The least pause, in seconds, between the launches of flying platforms.
    static constexpr float FlyingPlatformsTimeout = 1.5f;
    /// The carriage platform's speed, and the most that a crossing platform flies at.
    static constexpr float FlyingPlatformSpeed = 10;
    static constexpr float LetterFlySpeed = 80;
    /// Seconds between the letter's random idle animations.
    static constexpr float RandomAnimTimeout = 5;
    /// The time-out of the entities retired as the final cutscene starts.
    static constexpr float CutsceneDelay = 0;
};

/// The carriages; a name is also that of its template under "Platforms/Carriages/".
enum class CarriageType { Flyboard = 0, Rocket = 1, Helicopter = 2, Umbrella = 3, Balloons = 4 };

std::string NameOf(CarriageType type);

namespace Services {

/// A place and the level that it belongs to.
class PositionInfo {
public:
    PositionInfo(Vector3 position, int level) : position_(position), level_(level) {}
    Vector3 Position() const { return position_; }
    int Level() const { return level_; }

private:
    Vector3 position_;
    int level_;
};

/// Where the platforms stand, and where the flying ones enter and fly. Its draws come from the shared generator.
class PlatformPositionService {
public:
    /// Width and height of a balloon.
    Vector2 balloonSize{420, 500};
    static constexpr float LetterOffset = 350;

    /// The start cube, then two a level, rising to the right.
    std::vector<PositionInfo> GetPlatformCubesPositions(Vector3 cubeSize, int levelCount) const;
    static std::vector<PositionInfo> GetCubesLevelPosition(Vector3 lastCube, int level, Vector3 cubeSize);
    /// The start balloon, then a left and a right one a level.
    std::vector<PositionInfo> GetBalloonsPosition(int levelCount, Vector2 screenSize) const;
    std::vector<PositionInfo> GetLevelBalloons(Vector3 lastBalloon, Vector2 screenSize, int level) const;
    /// Just outside the view, above it or to its right.
    Vector2 GetFlyingPlatformRandomPosition(Vector2 screenSize, Vector3 cameraPos) const;
    /// Of length 1: across the view, down and to the left.
    Vector3 GetFlyingPlatformDirectionByPosition(Vector2 screenSize, Vector3 currentPosition, Vector3 cameraPos) const;
};

class ILetterService {
public:
    virtual ~ILetterService() = default;
    virtual std::string GetRightLetter() = 0;
    virtual std::string GetWrongLetter() = 0;
};

/// The game's right letter or number, and five wrong ones drawn once with the app's seed.
class LetterService final : public ILetterService {
public:
    explicit LetterService(std::shared_ptr<MinigameSceneParameters> sceneParameters);

    std::string GetRightLetter() override { return target; }
    /// One of the five at random; two calls may give the same one.
    std::string GetWrongLetter() override;

private:
    std::shared_ptr<MinigameSceneParameters> sceneParameters;
    std::unique_ptr<SeededSymbolPool> pool;
    std::string target;
};

/// Which carriage waits, and where beside its platform. The parameters are the running game's, for all instances.
class PlatformsCarriageService {
public:
    explicit PlatformsCarriageService(std::shared_ptr<MinigameSceneParameters> sceneParameters);

    CarriageType GetCurrentCarriage() const { return CarriageType::Helicopter; }
    /// From the carriage platform's position. Throws `ArgumentError` "Not this Type" for an unknown type.
    Vector3 GetCarriageOffset(CarriageType carriageType, LetterHandPosition handPosition) const;
    /// By the running game's environment.
    static float GetOffsetByGameMode();
    /// "JELLY" 1000, "BALLOON" 1050, "PLATFORM" 920, else 0.
    static float OffsetForEnvironment(std::string_view environment);
    static Vector3 GetOffsetByLetterHandPosition(LetterHandPosition handPosition);

private:
    static inline std::shared_ptr<MinigameSceneParameters> minigameParameters;
};

/// Draw-order indices 0, 1, 2 ... in the order asked for.
class LayerIdGenerator {
public:
    int GetId() { return ++_id; }

private:
    int _id = -1;
};

}  // namespace Services

class ICharacterData {
public:
    virtual ~ICharacterData() = default;
    virtual Vector3 GetOffsetToArm(Ref<Transform> letter) = 0;
};

/// Half the height of the letter's box.
class MonsterCharacterData final : public ICharacterData {
public:
    Vector3 GetOffsetToArm(Ref<Transform> letter) override;
};

/// The hint hand's timing in the cube and balloon variants: as the bubbles game's, but the first hint comes after 4 s.
class PlatformsHelperParamsService final : public HelperParamsService {
public:
    PlatformsHelperParamsService();
};

}  // namespace Zelk::Quorvane::Games::Platforms
