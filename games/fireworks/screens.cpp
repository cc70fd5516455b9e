/*
 * Fades the cover in or out by stepping its material's alpha once a frame, so a fade's length
 * depends on the frame rate as well as on _screenSpeed. The alpha lives in the material: each step
 * reads it back through CoverAlpha as 0 to 1 and writes it through SetAlpha as 0 to 255.
 */
#include "games/fireworks/screens.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

void FakeBackgroundBehaviour::Describe(Type<FakeBackgroundBehaviour>& type) {
    type.Field("_screenSpeed", &FakeBackgroundBehaviour::_screenSpeed);
}

void FakeBackgroundBehaviour::InitVariables() {
    if (const Ref<Renderer> renderer = GetComponent<Renderer>()) _material = renderer->OwnMaterial();
}

void FakeBackgroundBehaviour::Start() { DisableScreen(1); }

float FakeBackgroundBehaviour::CoverAlpha() const { return _material ? _material->GetColor().a : 0; }

void FakeBackgroundBehaviour::SetAlpha(float value) {
    if (!_material) return;
    Color colour = _material->GetColor();
    colour.a = value / 255;
    _material->SetColor(colour);
}

Task FakeBackgroundBehaviour::Enable(float delay, float) {
    co_await Seconds(delay);
    co_await NextFrame();
    while (true) {
        IncreaseColorAlpha();
        if (CoverAlpha() >= 0.99f) break;
        co_await NextFrame();
    }
}

Task FakeBackgroundBehaviour::Disable(float delay, float) {
    co_await Seconds(delay);
    co_await NextFrame();
    while (true) {
        DecreaseColorAlpha();
        // The last step may land below 0, as from 10 with a speed of 20.
        if (CoverAlpha() <= 0) break;
        co_await NextFrame();
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
