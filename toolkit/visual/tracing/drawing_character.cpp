/*
 * Builds a letter's background bands, then takes its curves one at a time: Start begins the first,
 * and each PreviousCurveDrawFinished stores the drawn object and either begins the next curve or
 * ends the letter. The finished drawings and the background collect in drawingObjects, and the
 * ending picks from that list by type, fading the bands and morphing the drawn meshes. Colour
 * changes run as tasks spread over frames.
 */
#include "toolkit/visual/tracing/drawing_character.h"

#include "engine/render/renderer.h"
#include "toolkit/visual/tracing/background_generator.h"
#include "toolkit/visual/tracing/drawing_curve.h"
#include "toolkit/visual/tracing/effects.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

constexpr float kBandTint = 0.5f;  // seconds of a band's change to the current colours
constexpr float kBandFade = 0.5f;  // seconds of the bands' fade at the end

}  // namespace

void DrawingCharacter::Describe(Type<DrawingCharacter>& type) {
    type.Field("drawingMethod", &DrawingCharacter::drawingMethod)
        .Field("currentCurveIndex", &DrawingCharacter::currentCurveIndex);
}

Ref<DrawingCharacter> DrawingCharacter::CreateDrawingCharacter(
    Ref<SceneObject> container, std::shared_ptr<ScriptableRenderedBackgroundSettings> render,
    std::shared_ptr<ScriptableCalligraphySettings> calligraphy, std::shared_ptr<ScriptableCharacter> character,
    Calligraphy::DrawingMethod drawingMethod, std::function<void()> callback) {
    DrawingOrder::RestartOrder();
    const Ref<SceneObject> holder = SceneObject::Create("DrawingCharacter");
    holder->transform->SetParent(container->transform, false);
    const Ref<DrawingCharacter> letter = holder->AddComponent<DrawingCharacter>();
    letter->scriptableRenderedSettings = std::move(render);
    letter->scriptableCalligraphySettings = std::move(calligraphy);
    letter->scriptableDrawingCharacter = std::move(character);
    letter->drawingMethod = drawingMethod;
    // Reads the render settings and the character through the pointers set above, so it has to
    // follow them.
    letter->InitBackground();
    letter->endGameCallbackEvent = std::move(callback);
    letter->drawingColors =
        Calligraphy::DrawingColors(letter->Character().drawingColor, letter->Character().backgroundColor,
                                   letter->RendererSettings().backgroundOutsideColor);
    return letter;
}

void DrawingCharacter::InitBackground() {
    background = BackgroundGenerator::CreateCharacterBackground(RendererSettings(), Character(), transform);
    AddObjectToList(DrawingObjectType::Background, background);
}

// Child i of the background is the outline of curve i, and that outline's first child is its inner
// fill. An index out of range gives an empty Ref.
Ref<Transform> DrawingCharacter::GetCurveBackground(int index) const {
    if (!background || index < 0 || index >= background->transform->ChildCount()) return {};
    return background->transform->GetChild(index);
}

void DrawingCharacter::SetZPos(const Ref<Transform>& transform, float z) {
    if (!transform) return;
    const Vector3 position = transform->LocalPosition();
    transform->SetLocalPosition({position.x, position.y, z});
}

// Begins the curve at currentCurveIndex and counts it as begun. Once every curve has begun, a
// further call changes nothing.
void DrawingCharacter::InitNextCurve() {
    const int i = currentCurveIndex;
    if (i >= static_cast<int>(Character().curves.size())) return;
    if (i > 0) {
        if (const Ref<Transform> previous = GetCurveBackground(i - 1); previous && previous->ChildCount() > 0) {
            SetZPos(previous->GetChild(0), DrawingOrder::InActiveBackground);
        }
    }
    if (CalligraphySettings().enableChangeDrawingBackgroundPosition) {
        if (const Ref<Transform> band = GetCurveBackground(i); band && band->ChildCount() > 0) {
            SetZPos(band->GetChild(0), DrawingOrder::ActiveBackground);
        }
    }
    std::vector<int> stopPoints;
    // Each additional end pairs a curve index in x with a stop point in y: for i = 1, the ends
    // (0,3), (1,5) and (1,9) give the stops 5 and 9.
    for (const Vector2Int& end : Character().additionalEnds) {
        if (end.x == i) stopPoints.push_back(end.y);
    }
    LerpCurveBackground(i, drawingColors.BackgroundColor, drawingColors.OutlineColor, kBandTint);
    currentCurveIndex = i + 1;
    currentCurve = DrawingCurve::Init(this, RendererSettings(), CalligraphySettings(), Character(), i, drawingMethod,
                                      std::move(stopPoints), drawingColors);
}

void DrawingCharacter::PreviousCurveDrawFinished(DrawingObject meshObject) {
    // Stored before the end test, because EndDrawing goes through this list and has to find the
    // last stroke in it.
    AddObjectToList(meshObject);
    // The index counts strokes begun: with three curves it is 3 while the last is traced, so
    // finishing that one ends the letter.
    if (currentCurveIndex >= static_cast<int>(Character().curves.size())) {
        EndDrawing();
        return;
    }
    if (meshObject.SceneObject) SetZPos(meshObject.SceneObject->transform, DrawingOrder::DrawedPart);
    InitNextCurve();
    // Called after the next stroke is set up, so DrawedProgress already counts the finished one at
    // its full length.
    if (curveDrawedCallback) curveDrawedCallback();
}

void DrawingCharacter::EndDrawing() {
    HideBackgrounds();
    DrawedMeshToPerfect();
    // Called at once, without waiting out the fade or the morph time.
    if (endGameCallbackEvent) endGameCallbackEvent();
}

void DrawingCharacter::HideBackgrounds() {
    // The fade starts inside the predicate, which erase_if applies once to each entry. Returning
    // true also drops the entry, so a second pass would find no band to fade.
    std::erase_if(drawingObjects, [](const DrawingObject& object) {
        if (object.DrawingType != DrawingObjectType::Background) return false;
        if (object.SceneObject) HideBehaviour::HideObject(object.SceneObject, kBandFade, 0, false);
        return true;
    });
}

void DrawingCharacter::DrawedMeshToPerfect() {
    for (const DrawingObject& object : drawingObjects) {
        if (object.DrawingType != DrawingObjectType::DrawingMesh || !object.SceneObject) continue;
        // The drawn object sits directly under its DrawingCurve's object, and that component
        // supplies the points and progress recorded while tracing.
        const Ref<DrawingCurve> curve =
            object.SceneObject->transform->Parent()->sceneObject->GetComponent<DrawingCurve>();
        if (!curve) continue;
        const Ref<DrawedToPerfectBehaviour> morph = object.SceneObject->AddComponent<DrawedToPerfectBehaviour>();
        morph->Curve = curve->Curve();
        morph->WidthFrom = CalligraphySettings().meshWidth;
        morph->WidthTo = Character().width;
        morph->SpawnPoints = curve->SpawnPoints();
        morph->SpawnProgress = curve->SpawnProgress();
        morph->DrawingObject = object.SceneObject;
        morph->DrawingMethod = drawingMethod;
        morph->Time = CalligraphySettings().drawedToPerfectTime;
    }
}

float DrawingCharacter::DrawedProgress() const { return CountProgress(); }

// Weighs each stroke by its length. With lengths 2, 3 and 5, an index of 2 and the current stroke
// half traced, the drawn length is 2 + 0.5 * 3 = 3.5 of 10, which gives 0.35.
float DrawingCharacter::CountProgress() const {
    const auto& curves = Character().curves;
    float total = 0;
    for (const Curve& curve : curves) total += curve.length();
    const int c = currentCurveIndex;
    float drawn = 0;
    for (int k = 0; k + 1 < c && k < static_cast<int>(curves.size()); ++k) drawn += curves[k].length();
    if (c > 0) drawn += (currentCurve ? currentCurve->Progress() : 0) * curves[c - 1].length();
    return total > 0 ? drawn / total : 0;
}

void DrawingCharacter::LerpCurveBackground(int index, Color backColor, Color outlineColor, float time) {
    const Ref<Transform> outline = GetCurveBackground(index);
    if (!outline) return;
    if (const Ref<Renderer> renderer = outline->sceneObject->GetComponent<Renderer>()) {
        Run(LerpColor(renderer->SharedMaterial(), outlineColor, time));
    }
    if (outline->ChildCount() > 0) {
        if (const Ref<Renderer> inner = outline->GetChild(0)->sceneObject->GetComponent<Renderer>()) {
            Run(LerpColor(inner->SharedMaterial(), backColor, time));
        }
    }
}

void DrawingCharacter::LerpColor(Color drawColor, Color backColor, Color outlineColor, float time) {
    if (currentCurve && currentCurve->DrawingMaterial()) Run(LerpColor(currentCurve, drawColor, time));
    // The stroke in hand is one below the count; before any has begun this is -1, which finds no
    // band.
    LerpCurveBackground(currentCurveIndex - 1, backColor, outlineColor, time);
    drawingColors = Calligraphy::DrawingColors(drawColor, backColor, outlineColor);
    if (currentCurve) currentCurve->SetDrawingColors(drawingColors);
}

// Blends from the colour the material has at the start: 0.2 s into a 0.5 s change it is 0.4 of the
// way. The time test comes before the division, so a time of 0 leaves the loop without dividing.
Task DrawingCharacter::LerpColor(std::shared_ptr<Material> material, Color target, float time) {
    if (!material) co_return;
    const float start = Time::Now();
    const Color from = material->GetColor();
    while (true) {
        co_await EndOfFrame();
        const float now = Time::Now();
        if (now >= start + time) break;
        material->SetColor(Color::Lerp(from, target, (now - start) / time));
    }
}

// The same blend, set through the curve. Its material is read without a test here, so the caller
// checks it first.
Task DrawingCharacter::LerpColor(Ref<DrawingCurve> curve, Color target, float time) {
    const float start = Time::Now();
    const Color from = curve->DrawingMaterial()->GetColor();
    while (curve) {
        co_await EndOfFrame();
        const float now = Time::Now();
        // The curve can be destroyed during the wait, so it is tested again before use.
        if (!curve || now >= start + time) break;
        curve->SetColor(Color::Lerp(from, target, (now - start) / time));
    }
}

}  // namespace Zelk::ToolKit::Calligraphy
