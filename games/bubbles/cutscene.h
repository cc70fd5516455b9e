#pragma once

#include <memory>

#include "engine/base/math/geometry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "games/bubbles/interfaces.h"
#include "toolkit/visual/tracing/drawing_character.h"

namespace Zelk::Quorvane::Games::Bubbles {

/// The end of the letters' bubble phase: the child traces the letter, the traced letter gives way to its character, a
/// short scene plays, the letter is introduced, and the scene shrinks, waits and slides away before the win.
class DrawableCharacterCutsceneBehaviour final : public Behaviour, public IGameEndWithCutscene {
public:
    bool isDrawingStarted = false;
    bool isCurveFinished = false;
    bool isCutsceneStarted = false;
    bool isFinished = false;
    Ref<SceneObject> letter;
    std::shared_ptr<ToolKit::Calligraphy::ScriptableCalligraphySettings> calligraphySettings;
    std::shared_ptr<ToolKit::Calligraphy::ScriptableRenderedBackgroundSettings> backgroundSettings;
    Ref<ToolKit::Calligraphy::DrawingCharacter> drawingCharacter;
    Ref<SceneObject> drawingParent;

    static void Describe(Type<DrawableCharacterCutsceneBehaviour>& type);

    bool IsDrawingStarted() const override { return isDrawingStarted; }
    /// A stroke has been finished and not cheered yet; the cheer clears it.
    bool IsCurveFinished() const { return isCurveFinished; }
    void IsCurveFinished(bool value) { isCurveFinished = value; }
    bool IsCutsceneStarted() const override { return isCutsceneStarted; }
    bool IsFinished() const override { return isFinished; }
    /// 1 without a tracing or once the closing scene has begun.
    float DrawingProgress() const override;
    void Perform() override { StartDrawing(drawingParent); }

    void StartDrawing(Ref<SceneObject> parent);
    void SetPositionDrawingParent(Vector3 position);
    void StartCutscene();
    void InitializeCutscene();

    /// The union of the boxes of the renderers on the active objects under it, or a box of size zero at its place.
    static Bounds GetBounds(Ref<Transform> transform);
    static Bounds add(const Bounds& box1, const Bounds& box2);

private:
    Task PlayCutscene();
    Task SayLetter();
};

}  // namespace Zelk::Quorvane::Games::Bubbles
