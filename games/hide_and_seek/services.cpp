/*
 * Supplies the game's rules for placing, painting, sizing and choosing characters. A side and a
 * point index become a world position through tables that depend on the banner; a character is
 * baked into a flat picture, which is then painted as a shadow with its highlight off. Two
 * services work out scales, and a short queue decides whether a right or a wrong character comes
 * next. The position service and the queue keep state between calls, so each call to them affects
 * the next.
 */
#include "games/hide_and_seek/services.h"

#include <algorithm>
#include <cmath>

#include "app/world/tools/bake_and_clone_character.h"
#include "app/world/tools/bounds_tool.h"
#include "app/world/tools/random_service.h"
#include "engine/base/math/random.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/services/device.h"
#include "games/hide_and_seek/behaviours.h"
#include "games/hide_and_seek/constants.h"

namespace Zelk::Quorvane::Games::HideAndSeek {

// The straight up and down sides have no mirror image and come back unchanged.
Sides PositionsToShow::InvertSidesRelativeToYAxis(Sides side) {
    switch (side) {
        case Sides::_L: return Sides::_R;
        case Sides::_R: return Sides::_L;
        case Sides::_UL: return Sides::_UR;
        case Sides::_UR: return Sides::_UL;
        case Sides::_DL: return Sides::_DR;
        case Sides::_DR: return Sides::_DL;
        default: return side;
    }
}

const std::vector<Vector3>* PositionsToShow::Find(Sides side) const {
    const auto found = std::ranges::find(sides_, side, &SidePositions::value_type::first);
    return found == sides_.end() ? nullptr : &found->second;
}

int PositionsToShow::GetPositionsLength(Sides side) const {
    const std::vector<Vector3>* points = Find(side);
    return points ? static_cast<int>(points->size()) : 0;
}

// `multiplier` holds the step for the next call. After 7660 it stands at 4, which the next call
// takes as 0, so four entries in a row get different depths and the fifth shares the first one's.
float PositionsToShow::ZOffset() {
    float k = multiplier;
    if (k >= ZSteps) k = 0;
    multiplier = k + 1;
    return ZDistanceToCamera + ZStep * k;
}

Vector3 PositionsToShow::GetPositionToShowUp(Sides side, int pointIndex, bool isInverted) {
    if (isInverted) side = InvertSidesRelativeToYAxis(side);
    const std::vector<Vector3>* points = Find(side);
    // A side missing from the table, such as those from below while a banner shows, falls back to
    // the first side's points, the left ones. This needs `sides_` to be filled, which the derived
    // constructors do.
    if (!points || points->empty()) points = &sides_.front().second;
    // The mirrored side may have fewer points than the one the index was drawn for: its last one serves.
    const Vector3 point =
        (*points)[static_cast<std::size_t>(std::clamp(pointIndex, 0, static_cast<int>(points->size()) - 1))];
    const float depth = ZOffset();
    const Services::SafeInsets insets = Services::Device().SafeArea();
    const float safeWidth = static_cast<float>(Screen::Width()) - insets.left - insets.right;
    const Ref<Camera> camera = Camera::Main();
    const Vector3 screen{point.x * safeWidth, point.y * static_cast<float>(Screen::Height()), depth};
    // Without a main camera the point stays in screen pixels.
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

PositionsToShowUpWithoutAds::PositionsToShowUpWithoutAds() {
    sides_ = {{Sides::_L, left},    {Sides::_R, right},    {Sides::_UF, up},       {Sides::_DF, down},
              {Sides::_UL, upLeft}, {Sides::_UR, upRight}, {Sides::_DL, downLeft}, {Sides::_DR, downRight}};
}

// Index 0 on the right means a height of 0.35 here, but 0.15 without a banner. For the three sides
// left out GetPositionsLength gives 0.
AndroidPositionsToShowUpWithAds::AndroidPositionsToShowUpWithAds() {
    sides_ = {{Sides::_L, left},
              {Sides::_R, {right[1], right[2]}},
              {Sides::_UF, up},
              {Sides::_UL, upLeft},
              {Sides::_UR, upRight}};
}

ColorsContainer::ColorsContainer()
    : colors_{{Color(0.54f, 0.99f, 0.95f), Color(0, 0.76f, 0.98f)}, {Color(1, 0.62f, 0.74f), Color(1, 0.3f, 0.53f)},
              {Color(1, 0.98f, 0.4f), Color(1, 0.66f, 0)},          {Color(1, 0.74f, 0.24f), Color(1, 0.4f, 0.28f)},
              {Color(0.81f, 1, 0.36f), Color(0, 0.85f, 0.53f)},     {Color(0.83f, 0.6f, 1), Color(0.57f, 0.31f, 1)}} {}

// The character and its first child are left at scale one afterwards, so a caller that needs
// another size has to set it again.
Ref<SceneObject> TextureBakerService::BakeCharacter(Ref<SceneObject> parent) const {
    parent->transform->SetLocalScale(Vector3::One());
    if (parent->transform->ChildCount() > 0) parent->transform->GetChild(0)->SetLocalScale(Vector3::One());
    return BakeAndCloneCharacter::Instance().BakeCharacter(parent);
}

void ShadowSetter::SetColorHighlighter(Ref<SceneObject> bakedCharacter, Ref<IToggleable>& highlighter) const {
    const Ref<Renderer> renderer = bakedCharacter->GetComponent<Renderer>();
    // Read before SetMaterial below replaces the material that holds it. The same picture then
    // serves as main texture and as alpha map.
    const std::shared_ptr<Texture> picture = renderer->SharedMaterial()->MainTexture();
    const ColorsStruct colors =
        RandomService<ColorsStruct>::GetRandomObject(StringConstantsRiravav::HnSShadowRandomizerKey, true, 0);
    auto material = Material::Create(shaderName);
    Color fill = colors.primaryColor;
    fill.a = 1;
    material->SetColor(fill);
    material->SetMainTexture(picture);
    material->SetTexture(StringConstantsRiravav::alphaMap, picture);
    renderer->SetMaterial(std::move(material));
    // An existing highlight is reused, so painting the same shadow twice does not stack two of
    // them.
    Ref<ColorHighlighter> behaviour = bakedCharacter->GetComponent<ColorHighlighter>();
    if (!behaviour) behaviour = bakedCharacter->AddComponent<ColorHighlighter>();
    behaviour->enabled(false);
    behaviour->secondColor = colors.secondaryColor;
    highlighter = Ref<IToggleable>(behaviour.Get());
}

void RescaleSilhouetteContainersService::Rescale(Ref<Transform> parent,
                                                 const std::vector<float>& scaleMultipliers) const {
    if (scaleMultipliers.empty()) return;
    std::vector<Ref<Transform>> containers;
    // Stops at whichever runs out first. With 3 factors and 5 children, children 1 to 3 are scaled
    // and child 4 keeps its size; this also keeps `scaleMultipliers[j]` in range.
    const int last = std::min(static_cast<int>(scaleMultipliers.size()), parent->ChildCount() - 1);
    for (int i = 1; i <= last; ++i) containers.push_back(parent->GetChild(i));
    // Factors go by size, not by place: x scales 2, 1 and -3 with factors 0.5, 1 and 2 become 2,
    // 0.5 and -6.
    containers = SortByXScale(std::move(containers));
    for (std::size_t j = 0; j < containers.size(); ++j) {
        containers[j]->SetLocalScale(containers[j]->LocalScale() * scaleMultipliers[j]);
    }
}

std::vector<Ref<Transform>> RescaleSilhouetteContainersService::SortByXScale(std::vector<Ref<Transform>> containers) {
    std::ranges::stable_sort(containers, {}, [](const Ref<Transform>& t) { return std::abs(t->LocalScale().x); });
    return containers;
}

float ScaleToReasonableSizeService::GetReasonableSize(Ref<SceneObject> sceneObject) const {
    const Bounds box = BoundsTool::instance().GetBoundsAll(sceneObject->transform);
    // Keeps the division below from meeting a zero extent.
    if (box.extents.x <= 0 || box.extents.y <= 0) return 1;
    // The mean of the two fitting factors, so the shape is kept but may pass the box on one axis:
    // extents 375 and 1500 give 2 and 0.5, hence 1.25.
    return (kHalfSide / box.extents.x + kHalfSide / box.extents.y) * 0.5f;
}

// IsTopCharacterCorrect reads the third entry, so the queue is refilled as soon as two are left.
// From right, wrong, right, one Pop leaves wrong, right, and chance adds the third.
void CharactersQueue::Pop() {
    characterQue.erase(characterQue.begin());
    if (characterQue.size() <= 2) RefillQue();
}

// Takes the first two entries for the last two, which holds when just two are left, as in Pop. Two
// right ones are followed by wrong, right and a random one. The random entry thus comes after a
// wrong and a right one, so it can make neither two wrong nor three right in a row.
void CharactersQueue::RefillQue() {
    const bool older = characterQue[OlderCharacterIndex];
    const bool old = characterQue[OldCharacterIndex];
    if (!old) {
        characterQue.push_back(true);
    } else if (older) {
        characterQue.push_back(false);
        characterQue.push_back(true);
    }
    characterQue.push_back(GetRandom());
}

bool CharactersQueue::GetRandom() { return Random::Range(0, 2) == 1; }

// Stays true for as long as a finger is held down, not just at first contact.
bool TapInformer::isScreenTapped() { return Input::TouchCount() > 0; }

}  // namespace Zelk::Quorvane::Games::HideAndSeek
