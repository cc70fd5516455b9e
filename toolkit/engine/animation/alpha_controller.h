#pragma once

#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// Lets a clip drive the transparency of its object's renderer.
class AlphaController final : public Behaviour {
public:
    float alpha = 0;
    bool useSharedMaterial = false;

    static void Describe(Type<AlphaController>& type);

private:
    void OnCreated() override { renderer_ = GetComponent<Renderer>(); }
    void LateUpdate() override;

    Ref<Renderer> renderer_;
    float lastAlpha_ = -1;
};

}  // namespace Zelk::ToolKit
