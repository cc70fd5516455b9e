/*
 * Implements what the picture puzzles share: angle and vector maths, colour tables with random
 * choices, descriptors that derive sizes from a puzzle's settings, and the calls that announce
 * events and effects. Colours are written as hexadecimal text and parsed by ColorFromString, anew
 * for each requested set except the fixed five, which are built once. StrokeDescriptor takes its
 * direction from the angle maths and its length from MeshMath. Events go out over the message bus,
 * while effects go to a single player, which must be set before anything is heard.
 */
#include "toolkit/puzzles/tools.h"

#include <cmath>

#include "engine/base/math/random.h"
#include "engine/base/messages/message_bus.h"
#include "engine/render/texture.h"
#include "toolkit/puzzles/meshes.h"

namespace Zelk::ToolKit::Puzzles {
namespace {

constexpr float kDeg = ::Engine::Math::kDeg2Rad;

// The static lives inside the function, so it exists from the first call on, whatever the order in
// which other statics are built. It starts out empty.
std::function<void(PuzzleEffect)>& EffectPlayer() {
    static std::function<void(PuzzleEffect)> player;
    return player;
}

std::vector<Color> Colors(std::initializer_list<std::string_view> texts) {
    std::vector<Color> colors;
    colors.reserve(texts.size());
    for (std::string_view text : texts) colors.push_back(RandomTools::ColorFromString(text));
    return colors;
}

}  // namespace

// Angles.

float Math::AnglePointRight(Vector2 p) {
    const float root = std::sqrt(p.SqrMagnitude() * 1.f);
    // Rounding can push the cosine slightly past 1, where acos gives no number, hence the clamp.
    // Vectors too short to divide by count as pointing right.
    float angle = root < 1e-15f ? 0.f : std::acos(::Engine::Math::Clamp(Vector2::Dot(p, {1, 0}) / root, -1.f, 1.f));
    angle *= ::Engine::Math::kRad2Deg;
    // acos covers only the upper half, 0 to 180, so points below the axis are mirrored: (0, -1)
    // gives 90 and becomes 270.
    return p.y < 0 ? 360 - angle : angle;
}

// Both ends stay as they are, so -180 and 180 remain two values for one direction. Each pass takes
// one turn, so the cost grows with the number of turns.
float Math::AngleClamp180(float f) {
    while (f > 180) f -= 360;
    while (f < -180) f += 360;
    return f;
}

// 360 is kept and not turned into 0; callers that compare angles have to expect both.
float Math::AngleClamp360(float f) {
    while (f > 360) f -= 360;
    while (f < 0) f += 360;
    return f;
}

Vector3 Math::RotateV3(Vector3 p, float a) {
    const float c = std::cos(a * kDeg), s = std::sin(a * kDeg);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

Vector2 Math::RotateV2(Vector2 p, float a) {
    const Vector3 r = RotateV3({p.x, p.y, 0}, a);
    return {r.x, r.y};
}

// The same turn as RotateV3 with the sign of the sine swapped, so each undoes the other for equal
// angles, up to rounding.
Vector3 Math::RotateV3Clock(Vector3 p, float a) {
    const float c = std::cos(a * kDeg), s = std::sin(a * kDeg);
    return {p.x * c + p.y * s, p.y * c - p.x * s, p.z};
}

Vector2 Math::RotateV2Clock(Vector2 p, float a) {
    const Vector3 r = RotateV3Clock({p.x, p.y, 0}, a);
    return {r.x, r.y};
}

Vector3 Math::RotateVector3UpClock(float size, float a) {
    return {size * std::sin(a * kDeg), size * std::cos(a * kDeg), 0};
}

// The sine comes first, so the angle counts clockwise from up: 0 gives (0, 1) and 90 gives (1, 0).
Vector2 Math::SinCosVector(float a) { return {std::sin(a * kDeg), std::cos(a * kDeg)}; }

// The vectors must not be parallel or zero, since the determinant is then 0 and divides
// everything. For (2, 0) and (0, 4) it is 8, and the results are (0.5, 0) and (0, 0.25).
void Math::Inverse2x2AsMatrix(Vector2& vr, Vector2& vu) {
    const float det = vr.x * vu.y - vr.y * vu.x;
    // Both results need the old values of both vectors, so they are finished before either is
    // written back.
    const Vector2 r{vu.y / det, -vr.y / det};
    const Vector2 u{-vu.x / det, vr.x / det};
    vr = r;
    vu = u;
}

// Colours and choices.

const std::array<Color, 5>& RandomTools::AvailableColors() {
    static const std::array<Color, 5> colors{ColorFromString("990099"), ColorFromString("EA5C5C"),
                                             ColorFromString("7A7A7A"), ColorFromString("2081BC"),
                                             ColorFromString("22B222")};
    return colors;
}

// Relies on the integer Range leaving out its upper bound; an index of 5 would run past the array.
Color RandomTools::GetRandomColor() { return AvailableColors()[Random::Range(0, 5)]; }

std::vector<Color> RandomTools::AvailableGradients(int backgroundIndex) {
    // Sets 0 to 3 are the deep ones and 4 to 9 the pastel ones, with 9 reached through the default
    // case. The index is not wrapped, so 8 and above draw pastel sets.
    const int set = backgroundIndex < 5 || backgroundIndex == 6 ? Random::Range(0, 4) : Random::Range(4, 10);
    switch (set) {
        case 0: return Colors({"CC7D7E", "CC62BE", "746BB7", "417FC8", "00AECC", "70B63F", "CCBB4D", "CC9B4B"});
        case 1: return Colors({"00A1BF", "94BF4F", "00A1BF", "3472BB", "00A1BF", "94BF4F"});
        case 2: return Colors({"63B500", "D1B500", "63B500", "BEB500", "63B500", "D1B500"});
        case 3: return Colors({"E078A4", "E09634", "E078A4", "E049A0", "E078A4", "E09634"});
        case 4: return Colors({"FF95F1", "A79EEA", "74B2FB", "19E1FF", "A3E972", "FFEE80", "FFCE7E", "FFB0B1"});
        case 5:
            // The sets differ in length, with six, eight or ten colours, so users must go by the
            // size of the list.
            return Colors(
                {"19E1FF", "A3E972", "19E1FF", "74B2FB", "A79EEA", "74B2FB", "19E1FF", "A3E972", "19E1FF", "74B2FB"});
        case 6: return Colors({"19E1FF", "D4FF8F", "19E1FF", "74B2FB", "19E1FF", "D4FF8F"});
        case 7: return Colors({"91FF8A", "FFFF1A", "91FF8A", "ECFF86", "91FF8A", "FFFF1A"});
        case 8: return Colors({"B29AFF", "FFB8FF", "B29AFF", "FF6BFF", "B29AFF", "FFB8FF"});
        default: return Colors({"FFCFF0", "FFED80", "FFCFF0", "FFA0EC", "FFCFF0", "FFED80"});
    }
}

std::vector<Color> RandomTools::AvailableForBackgroundColors(int n) {
    const int r = n % 8;
    // The remainder keeps the sign of n: -3 stays -3 and gives no colours, while 10 becomes 2 and
    // takes the default set.
    if (r < 0) return {};
    switch (r) {
        case 1: return Colors({"990099", "22B222", "7A7A7A", "2081BC", "22B222"});
        case 5: return Colors({"FFC0C0", "F8A4FF", "8DFF8D", "8DD4FF", "DFC3E2"});
        case 6: return Colors({"990099", "7A7A7A", "2081BC", "EA5C5C", "D900EA"});
        case 7: return Colors({"990099", "FFC0C0", "8DFF8D", "8DD4FF", "FFFFFF"});
        default: return Colors({"990099", "EA5C5C", "7A7A7A", "2081BC", "22B222"});
    }
}

int RandomTools::CharToInt(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

Color RandomTools::ColorFromString(std::string_view s) {
    const auto pair = [&](std::size_t at) {
        // Digits past the end read as 0, so a short text stays within its bounds: "FF" gives full
        // red without green or blue.
        const char first = at < s.size() ? s[at] : '0';
        const char second = at + 1 < s.size() ? s[at + 1] : '0';
        return static_cast<float>(CharToInt(first) * 16 + CharToInt(second)) / 255.f;
    };
    // Only a text of exactly eight characters sets the alpha; at any other length the colour is
    // opaque.
    return {pair(0), pair(2), pair(4), s.size() == 8 ? pair(6) : 1.f};
}

float RandomTools::GetRotateAngle(int roundsMin, int roundsMax, int rays) {
    const int rounds = Random::Range(roundsMin, roundsMax + 1);
    // Four rays start at any angle at least 45 degrees from upright, not on a grid, which matches
    // their rounding to single degrees.
    if (rays == 4) return static_cast<float>(rounds) * 360 + Random::Range(45.f, 315.f);
    // Steps run from 1 to rays - 1, as step 0 would leave the piece solved: six rays give 60 to
    // 300 besides the whole turns.
    return static_cast<float>(rounds) * 360 +
           360.f / static_cast<float>(rays) * static_cast<float>(Random::Range(1, rays));
}

std::vector<int> RandomTools::GetQueueArray(int count) {
    // A negative count is raised to 0 first; cast directly to an unsigned size it would ask for a
    // huge list.
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    const bool up = Random::Range(0.f, 1.f) > 0.5f;
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = up ? i : count - 1 - i;
    return order;
}

// Descriptors.

RotatedPieceDescriptor::RotatedPieceDescriptor(int raysCount, Color outlineColor, float outlineSize,
                                               RotatedPieceType rotaterType, float lerpArg)
    : RaysCount(raysCount),
      OutlineSize(outlineSize),
      lerpArg(lerpArg),
      OutlineColor(outlineColor),
      RotaterType(rotaterType) {}

RotatedPieceBehaviourSettings::RotatedPieceBehaviourSettings(int raysCount, float startMoveTime, float anglePerSecond,
                                                             float maxTapTime, float maxTapDistance)
    : StartMoveTime(startMoveTime),
      AnglePerSecondSpeed(anglePerSecond),
      MaxTapTime(maxTapTime),
      MaxTapDistance(maxTapDistance) {
    // Turns of 45 degrees can bring any start to within 22.5 of upright, which the tolerance of 25
    // takes in. Other counts start on a multiple of their ray's angle, so steps of that angle
    // reach upright exactly and 1 degree is enough.
    if (raysCount == 4) {
        AngleTapMove = 45;
        MaxAngleDistance = 25;
        RoundingAngle = 1;
    } else {
        AngleTapMove = 360.f / static_cast<float>(raysCount);
        MaxAngleDistance = 1;
        RoundingAngle = AngleTapMove;
    }
}

StrokeDescriptor::StrokeDescriptor(Vector2 textureSize, float angle, int tileCount, std::shared_ptr<Texture> leftMask,
                                   std::shared_ptr<Texture> rightMask, Color outlineColor, float maskLengthMultiplier)
    : LeftMask(std::move(leftMask)),
      RightMask(std::move(rightMask)),
      TileCount(tileCount),
      OutlineColor(outlineColor),
      Angle(angle),
      Direction(Math::SinCosVector(angle)) {
    // An upright strip in a 1000 x 600 picture is 600 long; 15 tiles and a multiplier of 1 then
    // give a mask length of 40 and a largest shift of 120. The tile count divides, so it must not
    // be 0.
    const float length = MeshMath::CalculateStrokeLength(textureSize, angle);
    const float tiles = static_cast<float>(tileCount);
    MaxShift = length / tiles * tiles / 5;
    MaskLength = length / tiles * maskLengthMultiplier;
}

TexturedObjectData::TexturedObjectData(Ref<Transform> texturedObject, std::shared_ptr<Texture> texture,
                                       int backgroundIndex)
    : TexturedObject(std::move(texturedObject)), RenderTexture(std::move(texture)), backgroundIndex(backgroundIndex) {
    // Asks the member, because the parameter has been moved from and is empty by now. Without a
    // picture the size keeps its default.
    if (RenderTexture) TextureSize = RenderTexture->Size();
}

// Messages and effects.

void HandEvents::Init(Ref<Transform> texturedObject, std::string_view gameType) {
    MessageBus::Broadcast(StartGame, std::string(gameType), texturedObject);
}

void HandEvents::Sleep() { MessageBus::Broadcast(HandSleep); }
void HandEvents::Awake() { MessageBus::Broadcast(HandAwake); }
void HandEvents::Stop() { MessageBus::Broadcast(HandStop); }

// Replaces the earlier player; an empty function makes the puzzles silent again.
void SetEffectPlayer(std::function<void(PuzzleEffect)> player) { EffectPlayer() = std::move(player); }

void PlayEffect(PuzzleEffect effect) {
    // Calling an empty std::function throws, so the check is what lets the puzzles run without a
    // player.
    if (EffectPlayer()) EffectPlayer()(effect);
}

}  // namespace Zelk::ToolKit::Puzzles
