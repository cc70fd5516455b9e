/*
 * Copies an animated alpha into the main colour of the renderer's material, and only when the
 * value has changed.
 */
#include "toolkit/engine/animation/alpha_controller.h"

namespace Zelk::ToolKit {

void AlphaController::Describe(Type<AlphaController>& type) {
    type.Field("alpha", &AlphaController::alpha).Field("useSharedMaterial", &AlphaController::useSharedMaterial);
}

void AlphaController::LateUpdate() {
    if (!renderer_ || Math::Approximately(alpha, lastAlpha_)) return;
    const auto material = useSharedMaterial ? renderer_->SharedMaterial() : renderer_->OwnMaterial();
    if (!material || !material->HasProperty(PropertyId::MainColor())) return;
    material->SetColor(material->GetColor().WithAlpha(alpha));
    // Recorded only after a write, so a missing material is tried again next frame.
    lastAlpha_ = alpha;
}

}  // namespace Zelk::ToolKit
