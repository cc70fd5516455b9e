/*
 * Moves the islands' scenery and bridges. The parallax records each element's start position once,
 * then on every update derives its x from that start and the camera's distance from the island's
 * centre. The bouncer sways the first child of up to three islands in the visualizer's window,
 * leaving the roots, from which the parallax measures, at rest. The stretcher lengthens or
 * shortens a bone chain to reach its IK target.
 */
#include "app/maps/island/motion.h"

#include <cmath>

#include "app/core/app.h"
#include "app/maps/island/island.h"
#include "app/maps/island/visualizer.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr float kBobX = 0.75f;
constexpr float kBobY = 1.5f;

}  // namespace

void IslandBackGroundParallaxElement::Initialize() {
    if (!sceneObject) return;
    // Later shifts are measured from here, so a second call after the element has moved would take
    // the shifted place as its start.
    startPosition = sceneObject->transform->LocalPosition();
    const Ref<MeshRenderer> renderer = sceneObject->GetComponentInChildren<MeshRenderer>(true);
    lenght = renderer ? renderer->WorldBounds().Size().x : 0.f;
}

void IslandBackgroundParallax::AddParallaxElements(const std::vector<IslandBackGroundParallaxElement>& elements) {
    parallaxElements.insert(parallaxElements.end(), elements.begin(), elements.end());
}

void IslandBackgroundParallax::Coordinates() {
    const float x = currentIsland->transform->Position().x;
    leftFinishCoordinate = x;
    rightFinishCoordinate = x + currentIsland->islandLenght;
    islandCenterCoordinate = x + currentIsland->islandLenght / 2;
}

// Needs a non-null island, and the elements added beforehand, since their start positions are
// recorded here. Without a main camera, Execute does nothing.
void IslandBackgroundParallax::Initialize(Ref<Island> island) {
    currentIsland = std::move(island);
    const Ref<Camera> main = Camera::Main();
    if (main) {
        camera = main->transform;
        // orthographicSize is half the view's height: 500 at an aspect of 1.6 gives a width of
        // 1600. It is taken once, so a later zoom is not followed.
        cameraWidht = 2 * main->orthographicSize * main->Aspect();
    }
    Coordinates();
    for (IslandBackGroundParallaxElement& element : parallaxElements) element.Initialize();
}

void IslandBackgroundParallax::Execute() {
    if (!currentIsland || !camera) return;
    Coordinates();
    const float cameraX = camera->Position().x;
    if (leftFinishCoordinate >= cameraX + cameraWidht / 2 || rightFinishCoordinate <= cameraX - cameraWidht / 2) return;
    const float holderX = transform->Position().x;
    for (IslandBackGroundParallaxElement& element : parallaxElements) {
        if (!element.sceneObject) continue;
        // Computed from the start and not the current place, so no error builds up. With start
        // 100, camera 600, centre 500 and layer 0.5, x is 150; layer 0 stays put.
        const float x = element.startPosition.x + (cameraX - islandCenterCoordinate) * element.parallaxLayer;
        // An element that would leave the island's edges keeps its last position.
        if (x + holderX <= leftFinishCoordinate || x + holderX >= rightFinishCoordinate) continue;
        const Vector3 local = element.sceneObject->transform->LocalPosition();
        element.sceneObject->transform->SetLocalPosition({x, local.y, local.z});
    }
}

Vector3 IslandsBouncerBehaviour::Bob(int islandId, bool undersea, float time) {
    // Comparing with 0 also sorts negative ids correctly, as -3 % 2 is -1.
    const float s = islandId % 2 == 0 ? kAmplitude : -kAmplitude;
    return {undersea ? 0.f : s * std::cos(kBobX * time), s * std::cos(kBobY * time), 0};
}

void IslandsBouncerBehaviour::Execute() {
    if (App::HasQuorvaneSettings() && App::QuorvaneSettings().developmentSettings.DisableIslandsBouncing) return;
    if (!islandsVisualizer) return;
    const IslandRenderer& window = islandsVisualizer->islandsRenderer;
    for (const Ref<Island>& island : {window.leftIsland, window.centerIsland, window.rightIsland}) {
        if (!island || island->transform->ChildCount() == 0) continue;
        // Overwrites the child's whole local position, so any offset set there is lost.
        island->transform->GetChild(0)->SetLocalPosition(
            Bob(island->islandId, island->islandType == IslandType::UnderseaIsland, Time::Now()));
    }
}

void BridgesStretcherBehaviour::Describe(Type<BridgesStretcherBehaviour>& type) {
    type.Field("bridgeBones", &BridgesStretcherBehaviour::bridgeBones).Field("IK", &BridgesStretcherBehaviour::IK);
}

void BridgesStretcherBehaviour::Stretch() {
    if (bridgeBones.empty() || !bridgeBones.front() || !IK) return;
    targetLenght = Vector3::Distance(bridgeBones.front()->Position(), IK->Position());
    // A bone's length is its offset along the chain from the one before it.
    currentLenght = 0;
    for (std::size_t i = 1; i < bridgeBones.size(); ++i) {
        if (bridgeBones[i]) currentLenght += std::abs(bridgeBones[i]->LocalPosition().x);
    }
    // Three bones after the fixed first one share the difference: lengths 30, 30 and 40 with a
    // target of 130 each gain 10. The divisor assumes that count and positive x offsets.
    desiredLenghtAddition = (targetLenght - currentLenght) / 3;
    for (std::size_t i = 1; i < bridgeBones.size(); ++i) {
        if (!bridgeBones[i]) continue;
        const Vector3 local = bridgeBones[i]->LocalPosition();
        bridgeBones[i]->SetLocalPosition({local.x + desiredLenghtAddition, local.y, 0});
    }
}

}  // namespace Zelk::Quorvane::Games::MapMain
