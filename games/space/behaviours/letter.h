#pragma once

#include "engine/base/math/curve.h"
#include "engine/scene/behaviour.h"
#include "games/space/interfaces.h"

namespace Zelk::Quorvane::Games::Space {

/// On a letter's outer object: its drift along two curves of x and y over time, which repeat back and forth.
class Letter final : public Behaviour, public IMoveLetter {
public:
    static constexpr float kKeySpacing = 5;  // seconds between two points of the path

    Curve curveX;
    Curve curveY;
    /// Units a frame.
    float maxDistanceDelta = 0;
    /// How much higher the path lies while a banner covers the bottom of the screen.
    int offset = 100;

    void InitializeCurves(float xRange, float yRange, int countKey, float maxDistanceDelta) override;
    void MovingInSpace() override;

    static void Describe(Type<Letter>& type) {
        type.Field("curveX", &Letter::curveX)
            .Field("curveY", &Letter::curveY)
            .Field("maxDistanceDelta", &Letter::maxDistanceDelta)
            .Field("offset", &Letter::offset);
    }
};

}  // namespace Zelk::Quorvane::Games::Space
