/*
 * Holds the state that passes between strokes: the shared settings, the colours in use, the stroke
 * in hand and the list of drawn objects. CreateDrawingCharacter fills in the settings, and Start
 * or StartDrawing begins a stroke. The accessors read straight through the three shared pointers,
 * so these must be set before the background is built or a stroke begins.
 */
#pragma once

// The entry point of letter tracing: one traced letter, its bands, and its strokes traced one after another. It tells
// the caller after each finished stroke and at the end, when the bands fade and the drawn strokes take their ideal
// shape.

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/behaviour.h"
#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy {

class DrawingCurve;

class DrawingCharacter final : public Behaviour {
public:
    /// After each finished stroke but the last.
    std::function<void()> curveDrawedCallback;
    std::shared_ptr<ScriptableRenderedBackgroundSettings> scriptableRenderedSettings;
    std::shared_ptr<ScriptableCalligraphySettings> scriptableCalligraphySettings;
    std::shared_ptr<ScriptableCharacter> scriptableDrawingCharacter;
    Calligraphy::DrawingMethod drawingMethod = DrawingMethod::Mesh;
    // The set given to the next stroke when it begins.
    Calligraphy::DrawingColors drawingColors;
    /// Once, when the last stroke is finished.
    std::function<void()> endGameCallbackEvent;
    // Empty until the first stroke begins, so the colour and progress code tests it.
    Ref<DrawingCurve> currentCurve;
    Ref<SceneObject> background;
    // The background comes first, then each finished stroke in the order of tracing.
    std::vector<DrawingObject> drawingObjects;
    // Number of strokes begun, so the current one is at currentCurveIndex - 1, and 0 means none
    // yet.
    int currentCurveIndex = 0;

    static void Describe(Type<DrawingCharacter>& type);

    static Ref<DrawingCharacter> CreateDrawingCharacter(Ref<SceneObject> container,
                                                        std::shared_ptr<ScriptableRenderedBackgroundSettings> render,
                                                        std::shared_ptr<ScriptableCalligraphySettings> calligraphy,
                                                        std::shared_ptr<ScriptableCharacter> character,
                                                        Calligraphy::DrawingMethod drawingMethod,
                                                        std::function<void()> callback);

    // Share of the letter's total length, or 0 when the curves have no length.
    float DrawedProgress() const;
    const RenderedBackgroundSettings& RendererSettings() const { return scriptableRenderedSettings->renderSettings; }
    const Calligraphy::CalligraphySettings& CalligraphySettings() const {
        return scriptableCalligraphySettings->calligraphySettings;
    }
    const Calligraphy::Character& Character() const { return scriptableDrawingCharacter->character; }

    // Does the same as Start: each call moves on by one stroke while curves remain.
    void StartDrawing() { InitNextCurve(); }
    void PreviousCurveDrawFinished(DrawingObject meshObject);
    // Fades the current stroke and its band. Earlier strokes are left as they are, and later ones
    // begin with the new set.
    void LerpColor(Color drawColor, Color backColor, Color outlineColor, float time);

private:
    void Start() override { InitNextCurve(); }
    void InitNextCurve();
    void EndDrawing();
    void HideBackgrounds();
    void DrawedMeshToPerfect();
    void InitBackground();
    float CountProgress() const;
    void AddObjectToList(DrawingObject drawingObject) { drawingObjects.push_back(std::move(drawingObject)); }
    void AddObjectToList(DrawingObjectType type, Ref<SceneObject> sceneObject) {
        drawingObjects.emplace_back(type, std::move(sceneObject));
    }
    static void SetZPos(const Ref<Transform>& transform, float z);
    // Callers test the result, since it is empty for an index without a band.
    Ref<Transform> GetCurveBackground(int index) const;
    void LerpCurveBackground(int index, Color backColor, Color outlineColor, float time);
    Task LerpColor(std::shared_ptr<Material> material, Color target, float time);
    Task LerpColor(Ref<DrawingCurve> curve, Color target, float time);
};

}  // namespace Zelk::ToolKit::Calligraphy
