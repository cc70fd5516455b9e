/*
 * Supplies the hint hand with an empty picture and with the points it moves between: the middle of
 * a member's body and the pivot of a target.
 */
#include "games/shared/bubbles_hand.h"

#include "app/world/tools/bounds_tool.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Games::Bubbles {

std::pair<Ref<SceneObject>, std::shared_ptr<Material>> HelperInitService::ReturnPreparedCopyOfMember(
    Ref<IHandHelperMember>) {
    return {SceneObject::Create(), Material::Create("SVG/Color")};
}

Ref<Transform> HandHelperMember::GetTransform() {
    return transform->ChildCount() > 0 ? transform->GetChild(0) : Ref<Transform>();
}

// Without a child, the object itself serves as the body. The shift is pivot minus middle: a pivot
// at x 10 and a middle at 14 give -4, and GetCenterPosition returns 10 + 4 = 14. Since the shift
// is kept, a moving body need not be measured again.
void HandHelperMember::CreateCashInfoBody() {
    _bodyCash = GetTransform();
    if (!_bodyCash) _bodyCash = transform;
    const Vector3 b = _bodyCash->Position();
    const Vector3 m = BoundsTool::instance().GetBoundsAll(_bodyCash).center;
    _bodyShift = Vector2(b.x - m.x, b.y - m.y);
}

Vector3 HandHelperMember::GetCenterPosition() {
    if (!_bodyCash) CreateCashInfoBody();
    const Vector3 b = _bodyCash->Position();
    return {b.x - _bodyShift.x, b.y - _bodyShift.y, b.z};
}

Vector3 HandHelperMember::GetShiftToCenter() {
    if (!_bodyCash) CreateCashInfoBody();
    return {_bodyShift.x, _bodyShift.y, 0};
}

Vector3 HandHelperTarget::GetCenterPosition() { return transform->Position(); }

}  // namespace Zelk::Quorvane::Games::Bubbles
