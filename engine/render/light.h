#pragma once

#include "engine/base/math/color.h"
#include "engine/scene/component.h"

namespace Engine {

enum class LightType { Spot, Directional, Point, Area };

/// A light. It is only data: every shader is unlit, and shaders that want light read it from global values.
class Light final : public Component {
public:
    LightType lightType = LightType::Point;
    Color color = Color::White();
    float range = 10;
    float intensity = 1;

    static void Describe(Type<Light>& type) {
        type.Field("lightType", &Light::lightType)
            .Field("color", &Light::color)
            .Field("range", &Light::range)
            .Field("intensity", &Light::intensity);
    }
};

}  // namespace Engine
