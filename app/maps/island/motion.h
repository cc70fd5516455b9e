#pragma once

// What keeps the island map alive: scenery that shifts with the camera, islands that bob, bridges that stretch.

#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::MapMain {

class Island;
class IslandsVisualizerBehaviour;

struct IslandBackGroundParallaxElement {
    Ref<SceneObject> sceneObject;
    float parallaxLayer = 0;
    Vector3 offset;
    Vector3 startPosition;
    float lenght = 0;

    IslandBackGroundParallaxElement(Ref<SceneObject> object, float layer, Vector3 designOffset)
        : sceneObject(std::move(object)), parallaxLayer(layer), offset(designOffset) {}
    void Initialize();
};

/// Shifts an island's scenery by its layer as the camera passes.
class IslandBackgroundParallax final : public Behaviour {
public:
    Ref<Transform> camera;
    float cameraWidht = 0;
    Ref<Island> currentIsland;
    float leftFinishCoordinate = 0;
    float rightFinishCoordinate = 0;
    float islandCenterCoordinate = 0;
    std::vector<IslandBackGroundParallaxElement> parallaxElements;

    void AddParallaxElements(const std::vector<IslandBackGroundParallaxElement>& elements);
    void Initialize(Ref<Island> island);
    void Execute();

private:
    void Coordinates();
};

/// Bobs the visible islands, neighbours in opposite phase.
class IslandsBouncerBehaviour final : public Behaviour {
public:
    static constexpr float kAmplitude = 7;

    Ref<IslandsVisualizerBehaviour> islandsVisualizer;

    void Initialize(Ref<IslandsVisualizerBehaviour> visualizer) { islandsVisualizer = std::move(visualizer); }
    void Execute();
    /// Where an island's ground stands at that time.
    static Vector3 Bob(int islandId, bool undersea, float time);
};

/// Lengthens a bridge's bones until they reach its target.
class BridgesStretcherBehaviour final : public Behaviour {
public:
    std::vector<Ref<Transform>> bridgeBones;
    Ref<Transform> IK;
    float currentLenght = 0;
    float targetLenght = 0;
    float desiredLenghtAddition = 0;

    static void Describe(Type<BridgesStretcherBehaviour>& type);
    void Stretch();

private:
    void LateUpdate() override { Stretch(); }
};

}  // namespace Zelk::Quorvane::Games::MapMain
