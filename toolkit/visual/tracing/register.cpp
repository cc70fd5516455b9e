/*
 * Passes the tracing module's assets and behaviours to Types::Register in one call, among them the
 * three settings assets of shapes.h; plain records such as Curve and Character are not in these
 * lists.
 */
#include "toolkit/visual/tracing/drawing_character.h"
#include "toolkit/visual/tracing/drawing_curve.h"
#include "toolkit/visual/tracing/effects.h"
#include "toolkit/visual/tracing/hand_helper.h"
#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy {

void RegisterTypes() {
    Types::Register<ScriptableCharacter, ScriptableCalligraphySettings, ScriptableRenderedBackgroundSettings>();
    Types::Register<DrawingCharacter, DrawingCurve, InputManager, HandHelper>();
    Types::Register<AppearBehaviour, HideBehaviour, BlinkBehaviour, CurveDotsAnimatorBehaviour,
                    DrawedToPerfectBehaviour>();
}

}  // namespace Zelk::ToolKit::Calligraphy
