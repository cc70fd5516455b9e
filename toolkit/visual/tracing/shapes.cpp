/*
 * Measures strokes, lists the fields of the letter and settings records for the type system, and
 * keeps the running depth counter. Lengths come from BezierMath and are worked out anew on each
 * call, so nothing goes stale when control points change. The Describe methods nest: a character
 * asset lists its character, which lists its curves, which list their parts.
 */
#include "toolkit/visual/tracing/shapes.h"

#include <cmath>

#include "toolkit/visual/tracing/bezier_math.h"

namespace Zelk::ToolKit::Calligraphy {

float CurvePart::length() const { return BezierMath::CurvePartLength(*this); }

void CurvePart::Describe(Type<CurvePart>& type) {
    type.Field("startPoint", &CurvePart::startPoint)
        .Field("startTangent", &CurvePart::startTangent)
        .Field("endTangent", &CurvePart::endTangent)
        .Field("endPoint", &CurvePart::endPoint);
}

float Curve::length() const { return BezierMath::CurveLength(*this); }

// The integer part of `arg` counts finished parts and the fraction is the share of the next. With
// parts 100 and 200 long, 1.5 gives 100 + 200 * 0.5 = 200. `arg` must not be negative; at or above
// the number of parts the result is the full length.
float Curve::LengthProgress(float arg) const {
    const int count = static_cast<int>(parts.size());
    float length = 0;
    int index = 0;
    while (index < count && arg - 1 >= static_cast<float>(index)) length += parts[index++].length();
    // At arg == count the loop has already added every part, and parts.at would be out of range.
    if (arg < static_cast<float>(count)) {
        const float whole = std::floor(arg);
        length += parts.at(static_cast<std::size_t>(whole)).length() * (arg - whole);
    }
    return length;
}

// Turns a part-based parameter into a share of the length: in the example above 1.5 becomes 200 /
// 300 = 0.67. The stroke's length must not be zero.
float Curve::RecalculatedArg(float arg) const { return LengthProgress(arg) / length(); }

void Curve::Describe(Type<Curve>& type) {
    // The strings are the names under which assets store the fields, so they keep their spelling
    // and capitals even if a member is renamed.
    type.Field("parts", &Curve::parts).Field("CurveQuality", &Curve::CurveQuality);
}

void Vector3Int::Describe(Type<Vector3Int>& type) {
    type.Field("x", &Vector3Int::x).Field("y", &Vector3Int::y).Field("z", &Vector3Int::z);
}

void Character::Describe(Type<Character>& type) {
    type.Field("curves", &Character::curves)
        .Field("indents", &Character::indents)
        .Field("additionalEnds", &Character::additionalEnds)
        .Field("width", &Character::width)
        .Field("backgroundColor", &Character::backgroundColor)
        .Field("drawingColor", &Character::drawingColor);
}

void ScriptableCharacter::Describe(Type<ScriptableCharacter>& type) {
    type.Field("character", &ScriptableCharacter::character);
}

void CalligraphySettings::Describe(Type<CalligraphySettings>& type) {
    using S = CalligraphySettings;
    type.Field("enablePause", &S::enablePause)
        .Field("enableErasing", &S::enableErasing)
        .Field("enableBlink", &S::enableBlink)
        .Field("enablePen", &S::enablePen)
        .Field("enableChangeDrawingBackgroundPosition", &S::enableChangeDrawingBackgroundPosition)
        .Field("erasePause", &S::erasePause)
        .Field("EraseSpeed", &S::EraseSpeed)
        .Field("drawingZoneWidth", &S::drawingZoneWidth)
        .Field("drawingUnpauseZoneWidth", &S::drawingUnpauseZoneWidth)
        .Field("drawingCloseToFailZone", &S::drawingCloseToFailZone)
        .Field("drawingBackDistance", &S::drawingBackDistance)
        .Field("minDistanceBetweenPoints", &S::minDistanceBetweenPoints)
        .Field("meshWidth", &S::meshWidth)
        .Field("spawnObject", &S::spawnObject)
        .Field("drawedToPerfectTime", &S::drawedToPerfectTime)
        .Field("helpHandSpeed", &S::helpHandSpeed)
        .Field("helpHandDelay", &S::helpHandDelay)
        .Field("helpHandDelayToFirstShow", &S::helpHandDelayToFirstShow)
        .Field("hideHelpHandWhenDrawing", &S::hideHelpHandWhenDrawing);
}

void ScriptableCalligraphySettings::Describe(Type<ScriptableCalligraphySettings>& type) {
    type.Field("calligraphySettings", &ScriptableCalligraphySettings::calligraphySettings);
}

// Each string repeats its member's name letter for letter, as in "audioEraceVolume".
void RenderedBackgroundSettings::Describe(Type<RenderedBackgroundSettings>& type) {
    using S = RenderedBackgroundSettings;
    type.Field("backgroundOutlineSizeMultiplier", &S::backgroundOutlineSizeMultiplier)
        .Field("backgroundOutsideColor", &S::backgroundOutsideColor)
        .Field("backgroundExampleForDotsWidth", &S::backgroundExampleForDotsWidth)
        .Field("dotsWidth", &S::dotsWidth)
        .Field("dotsLength", &S::dotsLength)
        .Field("dotsSpacesLength", &S::dotsSpacesLength)
        .Field("dotsAlphaLength", &S::dotsAlphaLength)
        .Field("dotsColorStart", &S::dotsColorStart)
        .Field("dotsColorEnd", &S::dotsColorEnd)
        .Field("dotsTexture", &S::dotsTexture)
        .Field("startCurveGO", &S::startCurveGO)
        .Field("endCurveGO", &S::endCurveGO)
        .Field("handGO", &S::handGO)
        .Field("penGO", &S::penGO)
        .Field("drawSound", &S::drawSound)
        .Field("eraseSound", &S::eraseSound)
        .Field("badSound", &S::badSound)
        .Field("audioEraceVolume", &S::audioEraceVolume)
        .Field("audioDrawVolume", &S::audioDrawVolume)
        .Field("audioErrorVolume", &S::audioErrorVolume);
}

void ScriptableRenderedBackgroundSettings::Describe(Type<ScriptableRenderedBackgroundSettings>& type) {
    type.Field("renderSettings", &ScriptableRenderedBackgroundSettings::renderSettings);
}

namespace DrawingOrder {
namespace {

// Returns a reference so that z() and RestartOrder() work on the same value, which is set to 0 on
// the first call.
float& Counter() {
    static float counter = 0;
    return counter;
}

}  // namespace

// Successive calls give 0, 1, 2 and so on; as a local z, each lies farther from the camera than
// the last.
float z() { return Counter()++; }
// The next z() gives 0 again, so depths handed out earlier can repeat.
void RestartOrder() { Counter() = 0; }

}  // namespace DrawingOrder

}  // namespace Zelk::ToolKit::Calligraphy
