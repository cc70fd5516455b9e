/*
 * Registers the colouring behaviours with the engine's types and then adds the drawing lines to
 * both scenario libraries.
 */
#include "toolkit/coloring/module.h"

#include "engine/base/reflection.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/draw_commands.h"
#include "toolkit/coloring/frame_animation.h"
#include "toolkit/coloring/hint_animator.h"
#include "toolkit/coloring/newer_commands.h"
#include "toolkit/coloring/performance_test.h"
#include "toolkit/coloring/pools.h"
#include "toolkit/coloring/scene_fader.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/coloring/sprite_gui.h"
#include "toolkit/coloring/texture_painter.h"

namespace Zelk::ToolKit::Coloring {

void RegisterTypes() {
    // A new behaviour has to be added to this list as well as to the includes above; nothing here
    // finds it by itself.
    Types::Register<ContourDerivativeInfo, ContourDrawable, ContourAnalyzisSettings,
                    LegacyDrawing::DrawableHintAnimator, LegacyDrawing::ContourFrameAnim, SpriteGUIWidget,
                    SpriteGUIController, LegacyDrawing::SpriteGUICamFitter, LegacyDrawing::GUI::WidgetWobbleReaction,
                    LegacyDrawing::GUI::WidgetSwirlReaction, PoolManager, SceneFader, Screenshotter,
                    PausedGameRestarter, LegacyDrawing::TexturePainter, PaintingPerformanceTest, AntialiasUpdater>();
    // The two calls serve different scenario libraries, so a line meant for both has to be added
    // in both.
    Modules::ToolKit::Scenario::ScenarioStages::RegisterDrawingCommands();
    LegacyDrawing::ScenarioCommands::RegisterNewerDrawingCommands();
}

}  // namespace Zelk::ToolKit::Coloring
