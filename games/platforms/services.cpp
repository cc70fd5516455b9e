/*
 * Works out the places, directions, symbols and offsets that the platforms game's systems use.
 * Standing platforms are chained, each level starting from the last place of the level before,
 * while flying ones are placed and aimed relative to the camera. Random places use up draws in a
 * fixed order, so reordering the calls changes the layout. The carriage service keeps its scene
 * parameters in a static member, so one instance must be constructed before the environment's
 * offset can be found.
 */
#include "games/platforms/services.h"

#include <cmath>

#include "app/core/app.h"
#include "app/core/language/string_data.h"
#include "app/world/tools/bounds_tool.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Games::Platforms {

// A value outside the enum falls past the switch and is named by its number, so 7 gives "7".
std::string NameOf(CarriageType type) {
    switch (type) {
        case CarriageType::Flyboard: return "Flyboard";
        case CarriageType::Rocket: return "Rocket";
        case CarriageType::Helicopter: return "Helicopter";
        case CarriageType::Umbrella: return "Umbrella";
        case CarriageType::Balloons: return "Balloons";
    }
    return std::to_string(static_cast<int>(type));
}

namespace Services {

// Returns 1 + 2 * levelCount places. With cubes 400 wide and 200 high, level 1 stands at (400,
// -300) and (800, -250), and level 2 goes on with (1200, -200) and (1600, -150).
std::vector<PositionInfo> PlatformPositionService::GetPlatformCubesPositions(Vector3 cubeSize, int levelCount) const {
    std::vector<PositionInfo> places{PositionInfo({0, -350, 0}, 0)};
    for (int level = 1; level <= levelCount; ++level) {
        // The level's places are computed once, from a copy of the last position, before the loop
        // body runs; growing `places` inside the loop therefore disturbs nothing.
        for (const PositionInfo& place : GetCubesLevelPosition(places.back().Position(), level, cubeSize)) {
            places.push_back(place);
        }
    }
    return places;
}

std::vector<PositionInfo> PlatformPositionService::GetCubesLevelPosition(Vector3 lastCube, int level,
                                                                         Vector3 cubeSize) {
    const float w = cubeSize.x;
    const float q = cubeSize.y / 4;
    return {PositionInfo({lastCube.x + w, lastCube.y + q, 0}, level),
            PositionInfo({lastCube.x + 2 * w, lastCube.y + 2 * q, 0}, level)};
}

std::vector<PositionInfo> PlatformPositionService::GetBalloonsPosition(int levelCount, Vector2 screenSize) const {
    std::vector<PositionInfo> places{PositionInfo({0, 200, 0}, 0)};
    for (int level = 1; level <= levelCount; ++level) {
        // The last place is the right balloon of the level before, so its height alone sets the
        // base of the next level.
        for (const PositionInfo& place : GetLevelBalloons(places.back().Position(), screenSize, level)) {
            places.push_back(place);
        }
    }
    return places;
}

std::vector<PositionInfo> PlatformPositionService::GetLevelBalloons(Vector3 lastBalloon, Vector2 screenSize,
                                                                    int level) const {
    const float bw = balloonSize.x;
    const float bh = balloonSize.y;
    // The farthest that a balloon's centre may be from the middle. A view 2000 wide gives (2000 -
    // 420 - 500) / 2 = 540, so the left x is drawn between -540 and -420 and the right x between
    // 420 and 540.
    const float side = (screenSize.x - bw - 500) / 2;
    const float leftX = Random::Range(-side, -bw);
    const float leftY = lastBalloon.y + bh + 350 + static_cast<float>(Random::Range(50, 150));
    const float rightX = Random::Range(side, bw);
    const float rightY = leftY + static_cast<float>(Random::Range(-100, 100));
    return {PositionInfo({leftX, leftY, 0}, level), PositionInfo({rightX, rightY, 0}, level)};
}

Vector2 PlatformPositionService::GetFlyingPlatformRandomPosition(Vector2 screenSize, Vector3 cameraPos) const {
    const float w = screenSize.x;
    const float h = screenSize.y;
    // The camera's position is the view's centre, so a whole height or width away from it is half
    // a view beyond the edge.
    if (Random::Range(0, 2) == 1) return {cameraPos.x + w / 4 + Random::Range(0.f, w / 4), cameraPos.y + h};
    return {cameraPos.x + w, cameraPos.y + h / 4 + Random::Range(0.f, h / 4)};
}

Vector3 PlatformPositionService::GetFlyingPlatformDirectionByPosition(Vector2 screenSize, Vector3 currentPosition,
                                                                      Vector3 cameraPos) const {
    const float w = screenSize.x;
    const float h = screenSize.y;
    float dx = 0;
    float dy = 0;
    // The height tells which side the platform entered by: one from the right starts at most h / 2
    // above the camera. It is aimed a full width to the left, one from above a full height down,
    // and the other axis is random.
    if (currentPosition.y - cameraPos.y < h) {
        dx = w;
        dy = h / 2 + Random::Range(0.f, h / 2);
    } else {
        dx = w / 2 + Random::Range(0.f, w / 2);
        dy = h;
    }
    // The aim lies at z 0, so a start at another z would give the direction a depth part.
    const Vector3 aim(cameraPos.x - dx, cameraPos.y - dy, 0);
    return (aim - currentPosition).Normalized();
}

LetterService::LetterService(std::shared_ptr<MinigameSceneParameters> parameters)
    : sceneParameters(std::move(parameters)) {
    // Without a designer the game falls back to numbers. The parameters themselves must not be
    // null.
    const bool letters =
        sceneParameters->Designer && sceneParameters->Designer->LearningType == SceneLearningType::Letters;
    const std::vector<std::string>& alphabet =
        letters ? App::StringData().LettersLanguage.Current() : App::StringData().Numbers.Current();
    target = letters ? sceneParameters->Letter : sceneParameters->Number;
    pool = std::make_unique<SeededSymbolPool>(alphabet, target, 5);
}

std::string LetterService::GetWrongLetter() {
    // An alphabet without another symbol leaves the platforms unlabelled rather than the game stopped.
    if (pool->AllWrong.empty()) return {};
    std::string wrong = pool->Wrong();
    Log::Info("NOT RIGHT LETTER = " + wrong);
    return wrong;
}

PlatformsCarriageService::PlatformsCarriageService(std::shared_ptr<MinigameSceneParameters> sceneParameters) {
    // Static, so the newest service replaces the parameters for every instance, and they stay
    // alive after it is gone.
    minigameParameters = std::move(sceneParameters);
}

float PlatformsCarriageService::GetOffsetByGameMode() {
    return OffsetForEnvironment(minigameParameters ? minigameParameters->Environment : std::string());
}

float PlatformsCarriageService::OffsetForEnvironment(std::string_view environment) {
    if (environment == "JELLY") return 1000;
    if (environment == "BALLOON") return 1050;
    if (environment == "PLATFORM") return 920;
    return 0;
}

Vector3 PlatformsCarriageService::GetOffsetByLetterHandPosition(LetterHandPosition handPosition) {
    switch (handPosition) {
        case LetterHandPosition::TopMiddle: return {0, -50, 0};
        case LetterHandPosition::Middle: return {0, -100, 0};
        case LetterHandPosition::Down: return {-200, -100, 0};
        case LetterHandPosition::Top: return {0, 100, 0};
    }
    return {};
}

// The hand position counts only for the umbrella and the balloons. In "PLATFORM", balloons with
// the hand `Down` wait at x = -200 - 200 = -400 and y = 920 + 70 - 100 = 890.
Vector3 PlatformsCarriageService::GetCarriageOffset(CarriageType carriageType, LetterHandPosition handPosition) const {
    const float b = GetOffsetByGameMode();
    const Vector3 h = GetOffsetByLetterHandPosition(handPosition);
    switch (carriageType) {
        case CarriageType::Flyboard: return {0, b - 400, 1000};
        case CarriageType::Rocket: return {0, b + 50, 0};
        case CarriageType::Helicopter: return {300, b + 20, 0};
        case CarriageType::Umbrella: return {h.x, b + 200 + h.y, h.z};
        case CarriageType::Balloons: return {h.x - 200, b + 70 + h.y, h.z};
    }
    throw ArgumentError("Not this Type");
}

}  // namespace Services

Vector3 MonsterCharacterData::GetOffsetToArm(Ref<Transform> letter) {
    return {0, BoundsTool::instance().GetBoundsAll(letter).Size().y / 2, 0};
}

// The designators must keep the order in which `Values` declares its members, or this does not
// compile.
PlatformsHelperParamsService::PlatformsHelperParamsService()
    : HelperParamsService(Values{.screenShift = {200, 200},
                                 .sleep = 6,
                                 .sleepAwait = 1,
                                 .firstSleep = 4,
                                 .stay = 0,
                                 .speed = 0.5f,
                                 .speedAlphaEnd = 0.5f,
                                 .percentOfHide = 1,
                                 .deltaAlpha = 0.1f,
                                 .alphaMultiply = 2,
                                 .z = -4000}) {}

}  // namespace Zelk::Quorvane::Games::Platforms
