#pragma once

// The shape of a letter to trace, the settings that tune tracing, and the small records that name the pieces of a
// traced letter. Every length here is in the letter's own local units, those in which its control points lie.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/base/asset.h"
#include "engine/base/math/color.h"
#include "engine/base/math/curve.h"
#include "engine/base/math/vector.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::Calligraphy {

/// The engine's keyframe curve, which the letter's own `Curve` hides in this namespace.
using KeyframeCurve = ::Engine::Curve;

/// One cubic Bezier segment; the tangents are absolute control points, not directions.
class CurvePart {
public:
    Vector2 startPoint{0, 0};
    Vector2 startTangent{0, 1};
    Vector2 endTangent{1, 1};
    Vector2 endPoint{1, 0};

    CurvePart() = default;
    CurvePart(Vector2 startPoint, Vector2 startTangent, Vector2 endTangent, Vector2 endPoint)
        : startPoint(startPoint), startTangent(startTangent), endTangent(endTangent), endPoint(endPoint) {}

    float length() const;

    static void Describe(Type<CurvePart>& type);
};

/// How close to its end a stroke counts as finished.
enum class CurveQuality : std::int32_t { Hard = 0, Easy = 1 };

/// One stroke: a chain of Bezier parts in drawing order.
class Curve {
public:
    std::vector<CurvePart> parts{CurvePart()};
    // Named as its type, as the letters' assets store it.
    Calligraphy::CurveQuality CurveQuality = Calligraphy::CurveQuality::Hard;

    Curve() = default;
    explicit Curve(std::vector<CurvePart> parts) : parts(std::move(parts)) {}

    Vector2 startPoint() const { return parts.front().startPoint; }
    Vector2 endPoint() const { return parts.back().endPoint; }
    float length() const;

    /// The length up to a stroke parameter u in [0, n], taken as proportional to t inside a part.
    float LengthProgress(float arg) const;
    /// The same over the stroke's length.
    float RecalculatedArg(float arg) const;

    static void Describe(Type<Curve>& type);
};

/// An integer triple: for an indent, the stroke, the part and the gap length.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    static void Describe(Type<Vector3Int>& type);
};

/// The shape of a letter: its strokes in tracing order, and the look of its bands.
class Character {
public:
    std::vector<Curve> curves{Curve()};
    /// x the stroke, y the part, z a gap at the start of that part of the dotted guide.
    std::vector<Vector3Int> indents;
    /// x the stroke, y the part: erasing stops at the end point of each listed part.
    std::vector<Vector2Int> additionalEnds;
    float width = 100;
    Color backgroundColor{1, 0.5f, 0.5f, 1};
    Color drawingColor{1, 0, 0, 1};

    Character() = default;
    Character(std::vector<Curve> curves, float width) : curves(std::move(curves)), width(width) {}

    static void Describe(Type<Character>& type);
};

/// The designer's asset of one letter.
class ScriptableCharacter final : public SettingsAsset {
public:
    Calligraphy::Character character{{}, 100};

    static void Describe(Type<ScriptableCharacter>& type);
};

/// The tolerances and timings of tracing.
class CalligraphySettings {
public:
    bool enablePause = true;
    bool enableErasing = true;
    bool enableBlink = true;
    bool enablePen = true;
    bool enableChangeDrawingBackgroundPosition = false;
    float erasePause = 3;          // seconds
    float EraseSpeed = 500;        // per second
    float drawingZoneWidth = 250;  // its half is the corridor's half width
    float drawingUnpauseZoneWidth = 250;
    float drawingCloseToFailZone = 200;
    float drawingBackDistance = 200;
    float minDistanceBetweenPoints = 25;
    float meshWidth = 150;
    Ref<SceneObject> spawnObject;
    float drawedToPerfectTime = 0.5f;  // seconds
    float helpHandSpeed = 500;         // per second
    float helpHandDelay = 5;           // seconds
    float helpHandDelayToFirstShow = 5;
    bool hideHelpHandWhenDrawing = true;

    static void Describe(Type<CalligraphySettings>& type);
};

class ScriptableCalligraphySettings final : public SettingsAsset {
public:
    CalligraphySettings calligraphySettings;

    static void Describe(Type<ScriptableCalligraphySettings>& type);
};

/// The look of the guide: bands, dots, markers, hand, pen and sounds.
class RenderedBackgroundSettings {
public:
    float backgroundOutlineSizeMultiplier = 1.1f;
    Color backgroundOutsideColor{0, 0.56f, 0.35f, 1};
    float backgroundExampleForDotsWidth = 200;
    float dotsWidth = 100;
    float dotsLength = 50;
    float dotsSpacesLength = 50;
    float dotsAlphaLength = 150;
    Color dotsColorStart{0, 1, 0, 1};
    Color dotsColorEnd{1, 1, 1, 1};
    std::shared_ptr<Texture> dotsTexture;
    Ref<SceneObject> startCurveGO;
    Ref<SceneObject> endCurveGO;
    Ref<SceneObject> handGO;
    Ref<SceneObject> penGO;
    std::shared_ptr<AudioClip> drawSound;
    std::shared_ptr<AudioClip> eraseSound;
    std::shared_ptr<AudioClip> badSound;
    float audioEraceVolume = 1;
    float audioDrawVolume = 1;
    float audioErrorVolume = 1;

    static void Describe(Type<RenderedBackgroundSettings>& type);
};

class ScriptableRenderedBackgroundSettings final : public SettingsAsset {
public:
    RenderedBackgroundSettings renderSettings;

    static void Describe(Type<ScriptableRenderedBackgroundSettings>& type);
};

/// The colours of the child's stroke, of the band under it and of the band's outline.
class DrawingColors {
public:
    Color DrawingColor;
    Color BackgroundColor;
    Color OutlineColor;

    DrawingColors() = default;
    DrawingColors(Color drawing, Color background, Color outline)
        : DrawingColor(drawing), BackgroundColor(background), OutlineColor(outline) {}
};

/// How the child's stroke is rendered.
enum class DrawingMethod : std::int32_t { Mesh = 0, PerfectMesh = 1, Spawn = 2, PerfectSpawn = 3 };

constexpr bool IsMeshed(DrawingMethod method) {
    return method == DrawingMethod::Mesh || method == DrawingMethod::PerfectMesh;
}

/// The role of a scene object of a traced letter.
enum class DrawingObjectType : std::int32_t {
    Background = 0,
    DotsParent = 1,
    StartObject = 2,
    EndObject = 3,
    DrawingMesh = 4
};

struct DrawingObject {
    DrawingObjectType DrawingType = DrawingObjectType::Background;
    Ref<SceneObject> SceneObject;

    DrawingObject() = default;
    DrawingObject(DrawingObjectType drawingType, Ref<::Engine::SceneObject> sceneObject)
        : DrawingType(drawingType), SceneObject(std::move(sceneObject)) {}
};

/// The depth layers of a traced letter as local z; the camera looks along +z, so smaller is nearer.
namespace DrawingOrder {

constexpr float Outline = 0;
constexpr float InActiveBackground = -1;
constexpr float DrawedPart = -2;
constexpr float ActiveBackground = -3;
constexpr float Dots = -4;
constexpr float StartSceneObject = -5;
constexpr float EndSceneObject = -6;
constexpr float DrawingPart = -7;
constexpr float EndSceneObjectClosed = -8;

/// Gives the counter and then adds 1 to it.
float z();
void RestartOrder();

}  // namespace DrawingOrder

namespace DrawingConstants {

inline constexpr const char* HandAnimName = "ShowHandHelper";
/// The length step at which the perfect drawers sample a stroke.
constexpr float DrawingAccuracyStep = 10;

}  // namespace DrawingConstants

/// Registers the described types of letter tracing.
void RegisterTypes();

}  // namespace Zelk::ToolKit::Calligraphy
