#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/vector.h"
#include "engine/scene/transform.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Texture;
}

/// The picture puzzles: a rendered picture cut into rotating rays, concentric rings or sliding strips, which a child
/// puts right. Sizes are pixels of the rendered picture, angles degrees about the view axis, counter-clockwise.
namespace Zelk::ToolKit::Puzzles {

/// The angle helpers of the pieces and of the puzzle hint hand.
struct Math {
    /// The direction of `p` from +x, counter-clockwise, in [0, 360).
    static float AnglePointRight(Vector2 p);
    static float AngleClamp180(float f);
    static float AngleClamp360(float f);
    static Vector3 RotateV3(Vector3 p, float a);
    static Vector2 RotateV2(Vector2 p, float a);
    static Vector3 RotateV3Clock(Vector3 p, float a);
    static Vector2 RotateV2Clock(Vector2 p, float a);
    /// Up turned clockwise by `a`, `size` long.
    static Vector3 RotateVector3UpClock(float size, float a);
    static Vector2 SinCosVector(float a);
    /// Inverts in place the matrix whose columns are `vr` and `vu`.
    static void Inverse2x2AsMatrix(Vector2& vr, Vector2& vu);
};

/// The colour tables of the puzzles and their small random choices, from the engine's shared generator.
struct RandomTools {
    static const std::array<Color, 5>& AvailableColors();
    static Color GetRandomColor();
    /// A gradient set of the background's family, drawn anew on every call: deep tones for the backgrounds 0 to 4
    /// and 6, pastel ones for the others.
    static std::vector<Color> AvailableGradients(int backgroundIndex);
    /// None for a negative `n`.
    static std::vector<Color> AvailableForBackgroundColors(int n);
    /// Six or eight hexadecimal digits in capitals; anything else counts as 0.
    static Color ColorFromString(std::string_view s);
    static int CharToInt(char c);
    /// Whole turns between the two, plus at least one step (or 45 degrees for four rays) off upright.
    static float GetRotateAngle(int roundsMin, int roundsMax, int rays);
    /// 0 to count - 1, up or, on one toss, down.
    static std::vector<int> GetQueueArray(int count);
};

enum class RotatedPieceType { RoundOrFlower = 0, Polygon = 1, Star = 2 };

/// The outline of the rotating pieces and rings of one puzzle.
struct RotatedPieceDescriptor {
    int RaysCount = 4;
    float OutlineSize = 8;
    float lerpArg = 0;
    Color OutlineColor = Color::White();
    RotatedPieceType RotaterType = RotatedPieceType::RoundOrFlower;

    RotatedPieceDescriptor() = default;
    RotatedPieceDescriptor(int raysCount, Color outlineColor, float outlineSize, RotatedPieceType rotaterType,
                           float lerpArg);
};

/// How the rotating pieces and rings of one puzzle answer a finger.
struct RotatedPieceBehaviourSettings {
    float StartMoveTime = 0.8f;
    float AnglePerSecondSpeed = 150;
    float MaxTapTime = 0.15f;
    /// A fraction of the larger half of the screen.
    float MaxTapDistance = 0.1f;
    float AngleTapMove = 45;
    float MaxAngleDistance = 25;
    float RoundingAngle = 1;

    RotatedPieceBehaviourSettings() = default;
    /// Four rays turn 45 degrees a tap, snap to whole degrees and count as upright within 25; any other number turns
    /// and snaps by its ray's angle and must be upright within 1.
    RotatedPieceBehaviourSettings(int raysCount, float startMoveTime, float anglePerSecond, float maxTapTime,
                                  float maxTapDistance);
};

/// The sliding strips of one puzzle.
struct StrokeDescriptor {
    std::shared_ptr<Texture> LeftMask;
    std::shared_ptr<Texture> RightMask;
    /// The step of the shift grid; the edge bands are as wide.
    float MaskLength = 1;
    int TileCount = 15;
    Color OutlineColor = Color::White();
    float Angle = 0;
    /// Along the strips: (sin Angle, cos Angle).
    Vector2 Direction{0, 1};
    float MaxShift = 1;

    StrokeDescriptor() = default;
    StrokeDescriptor(Vector2 textureSize, float angle, int tileCount, std::shared_ptr<Texture> leftMask,
                     std::shared_ptr<Texture> rightMask, Color outlineColor, float maskLengthMultiplier);
};

/// The object that shows a puzzle's rendered picture, whose children are the pieces.
struct TexturedObjectData {
    Ref<Transform> TexturedObject;
    std::shared_ptr<Texture> RenderTexture;
    Vector2 TextureSize;
    int backgroundIndex = 0;

    TexturedObjectData() = default;
    TexturedObjectData(Ref<Transform> texturedObject, std::shared_ptr<Texture> texture, int backgroundIndex);
};

/// The shaders of the pieces and their properties.
namespace ShaderVariables {
inline constexpr std::string_view OutlineColor = "_outlineColor";
inline constexpr std::string_view OutlineSize = "_outlineSize";
inline constexpr std::string_view Alpha = "_alpha";
inline constexpr std::string_view Darkness = "_darkness";
inline constexpr std::string_view StrokeMask = "_MaskTex";
inline constexpr std::string_view RotaterShaderName = "Puzzle/Rotater_Color";
inline constexpr std::string_view StrokeShaderName = "Puzzle/Stroke_Color";
inline constexpr std::string_view StrokeOutlineShaderName = "Puzzle/StrokeOutline";
inline constexpr std::string_view DefaultShaderName = "Puzzle/Default";
}  // namespace ShaderVariables

/// What tells the puzzle hint hand that a puzzle began and whether the child holds a piece.
struct HandEvents {
    static constexpr std::string_view HandAwake = "HandAwake";
    static constexpr std::string_view HandSleep = "HandSleep";
    static constexpr std::string_view StartGame = "StartGame";
    static constexpr std::string_view HandStop = "HandStop";

    /// "StartGame" with the kind ("rotatable", "concentric" or "stroke") and the textured object.
    static void Init(Ref<Transform> texturedObject, std::string_view gameType);
    static void Sleep();
    static void Awake();
    static void Stop();
};

/// The effects that the pieces play; the app plays them by its sound setting.
enum class PuzzleEffect { StartPuzzle, MovePuzzle, ConnectPuzzles, FinishConnectPuzzles, JumpCharacter, Stars };

/// Whoever plays the puzzles' effects; without one they are silent.
void SetEffectPlayer(std::function<void(PuzzleEffect)> player);
void PlayEffect(PuzzleEffect effect);

/// How the content of a puzzle scene makes room for a banner.
class IContentAdaptation {
public:
    virtual ~IContentAdaptation() = default;
    /// 1 without a banner.
    virtual float MiniGameContentScale() const = 0;
    virtual Vector3 AdaptPositionVector(Vector3 position) const = 0;
};

/// The adaptation where there is no banner.
class NoAdaptation final : public IContentAdaptation {
public:
    float MiniGameContentScale() const override { return 1; }
    Vector3 AdaptPositionVector(Vector3 position) const override { return position; }
};

}  // namespace Zelk::ToolKit::Puzzles
