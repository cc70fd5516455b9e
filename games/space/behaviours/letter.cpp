/*
 * Builds a random path for a letter and moves the letter along it. InitializeCurves has to run
 * first, since MovingInSpace reads the curves and the step length it sets.
 */
#include "games/space/behaviours/letter.h"

#include "engine/base/math/random.h"
#include "games/space/banner.h"

namespace Zelk::Quorvane::Games::Space {

void Letter::InitializeCurves(float xRange, float yRange, int countKey, float maxDelta) {
    curveX = {};
    curveY = {};
    maxDistanceDelta = maxDelta;

    Vector3 base = transform->Position();
    if (Banner::IsShowing()) base.y += static_cast<float>(offset);
    curveX.AddKey(0, base.x);
    curveY.AddKey(0, base.y);
    for (int index = 0; index < countKey; ++index) {
        const float x = Random::Range(-xRange, xRange);
        // With offset 100 and yRange 300 the draw runs from -200 to 300, so the path leans
        // upwards.
        const float y = Random::Range(static_cast<float>(offset) - yRange, yRange);
        // The first draw falls on time 0, which the base point holds already.
        curveX.AddKey(kKeySpacing * static_cast<float>(index), base.x + x);
        curveY.AddKey(kKeySpacing * static_cast<float>(index), base.y + y);
        curveX.SmoothTangents(index, 1);
        curveY.SmoothTangents(index, 1);
    }
    // Five keys end at 20 seconds; from there the path runs back.
    for (Curve* curve : {&curveX, &curveY}) curve->preWrap = curve->postWrap = CurveWrap::PingPong;
}

void Letter::MovingInSpace() {
    const Vector3 position = transform->Position();
    const Vector3 target(curveX.Evaluate(Time::Now()), curveY.Evaluate(Time::Now()), position.z);
    // The step is capped, so a letter away from its path glides to it instead of jumping.
    transform->SetPosition(Vector3::MoveTowards(position, target, maxDistanceDelta));
}

}  // namespace Zelk::Quorvane::Games::Space
