#pragma once

// Small behaviours for designers to put on scene objects.

#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class MeshRenderer;
}

namespace Zelk::Quorvane {

/// Activates objects at the end of the frame in which it starts.
class EnableOnNextFrame final : public Behaviour {
public:
    std::vector<Ref<SceneObject>> toEnable;

    static void Describe(Type<EnableOnNextFrame>& type);

private:
    void Start() override { Run(EnableAtEndOfFrame()); }
    Task EnableAtEndOfFrame();
};

/// Fades a renderer's own material in a third of a second, holds it there a while, and removes itself.
class ChangeAlphaFromTo final : public Behaviour {
public:
    /// Its own object's, if none is set.
    Ref<MeshRenderer> materialToChange;
    float from = 0;
    float to = 0;
    float interpolationValue = 0;

    static void Describe(Type<ChangeAlphaFromTo>& type);

private:
    void Start() override;
    void Update() override;
};

/// Shows how shuffle bags merge: the first four that start each register another set under one key.
class RandomTest final : public Behaviour {
public:
    /// How many have started.
    static inline std::size_t gg = 0;

private:
    void Start() override;
};

}  // namespace Zelk::Quorvane
