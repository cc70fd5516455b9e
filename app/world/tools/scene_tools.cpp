/*
 * Runs three independent behaviours: one activates objects late in a frame, one fades a material,
 * and one feeds sets of numbers to a shared shuffle bag.
 */
#include "app/world/tools/scene_tools.h"

#include "app/world/tools/random_service.h"
#include "engine/render/mesh_renderer.h"

namespace Zelk::Quorvane {
namespace {

constexpr float kFadesPerSecond = 3;
constexpr float kRemovalProgress = 100;

}  // namespace

void EnableOnNextFrame::Describe(Type<EnableOnNextFrame>& type) {
    type.Field("toEnable", &EnableOnNextFrame::toEnable);
}

Task EnableOnNextFrame::EnableAtEndOfFrame() {
    co_await EndOfFrame();
    for (const Ref<SceneObject>& object : toEnable) {
        // Empty entries in the list are skipped.
        if (object) object->SetActive(true);
    }
}

void ChangeAlphaFromTo::Describe(Type<ChangeAlphaFromTo>& type) {
    type.Field("materialToChange", &ChangeAlphaFromTo::materialToChange)
        .Field("from", &ChangeAlphaFromTo::from)
        .Field("to", &ChangeAlphaFromTo::to)
        .Field("interpolationValue", &ChangeAlphaFromTo::interpolationValue);
}

void ChangeAlphaFromTo::Start() {
    if (!materialToChange) materialToChange = GetComponent<MeshRenderer>();
}

void ChangeAlphaFromTo::Update() {
    // The value grows by 3 a second, so it passes 1 after a third of a second and reaches 100
    // after about 33 seconds, when the behaviour goes. Without a renderer it goes at the first
    // update.
    if (!materialToChange || interpolationValue >= kRemovalProgress) return Destroy(this);
    Material& material = *materialToChange->OwnMaterial();
    Color color = material.GetColor();
    color.a = Math::Lerp(from, to, interpolationValue);
    material.SetColor(color);
    interpolationValue += kFadesPerSecond * Time::Delta();
}

void RandomTest::Start() {
    const std::vector<int> sets[] = {{1, 2, 3}, {1, 3, 4, 7}, {1, 2}, {1, 4, 5}};
    // The first set creates the bag and the next three replace its items. From the fifth start on,
    // only the counter moves.
    if (gg < std::size(sets)) RandomService<int>::AddCollection(sets[gg], "key1");
    ++gg;
}

}  // namespace Zelk::Quorvane
