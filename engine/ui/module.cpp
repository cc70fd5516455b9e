/*
 * Registers the component types and hooks the interface into the frame, giving pointer events,
 * canvas layout, overlay drawing and the immediate GUI each their own place.
 */
#include "engine/ui/module.h"

#include "engine/render/rendering.h"
#include "engine/scene/frame.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/gui/gui.h"

namespace Engine {

void InstallUi() {
    Types::Register<RectTransform, Canvas, Image, Toggle>();
    Frame::AddStage(Phase::Pointer, EventSystem::SendEvents);
    Frame::AddStage(Phase::Layout, Canvas::LayOutAll);
    Rendering::Overlay().Add(Owner::RunLong(), Canvas::DrawOverlays);
    Frame::AddStage(Phase::Gui, Gui::RunPasses);
}

}  // namespace Engine
