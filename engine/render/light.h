#pragma once

#include "engine/base/math/color.h"
#include "engine/scene/component.h"

namespace Engine {

/// A point light. It is only data: every shader is unlit.
class Light final : public Component {
public:
    Color color = Color::White();
    float range = 10;
    float intensity = 1;

    static void Describe(Type<Light>& type) {
        type.Field("color", &Light::color).Field("range", &Light::range).Field("intensity", &Light::intensity);
    }
};

}  // namespace Engine
