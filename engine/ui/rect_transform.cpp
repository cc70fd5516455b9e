/*
 * Works out a rectangle's size, placement and offsets on demand from its parent's rectangle,
 * storing only the anchor point last used. Every placement goes through SetAnchoredPosition, which
 * renews that point before moving the transform.
 */
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {

Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

void RectTransform::Describe(Type<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}

Rect RectTransform::GetRect() const {
    const Vector2 size = Times(anchorMax - anchorMin, ParentRect().Size()) + sizeDelta;
    // The origin is the pivot: a pivot of (0.5, 0) and a size of 180 by 30 put the low corner at
    // (-90, 0).
    return {-Times(pivot, size), size};
}

Vector2 RectTransform::AnchoredPosition() const { return transform->LocalPosition().XY() - anchor_; }

void RectTransform::SetAnchoredPosition(Vector2 position) {
    anchor_ = Anchor();
    transform->SetLocalPosition({anchor_ + position, transform->LocalPosition().z});
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Times(sizeDelta, pivot); }

void RectTransform::SetOffsets(Vector2 low, Vector2 high) {
    sizeDelta = high - low;
    SetAnchoredPosition(low + Times(sizeDelta, pivot));
}

void RectTransform::FollowAnchors() {
    // The argument is read against the old anchor_ before the setter replaces it, so the offset
    // survives the move.
    if (Anchor() != anchor_) SetAnchoredPosition(AnchoredPosition());
}

void RectTransform::OnCopiedFrom(const Component& original) {
    SetAnchoredPosition(static_cast<const RectTransform&>(original).AnchoredPosition());
}

Rect RectTransform::ParentRect() const {
    const Ref<Transform> parent = transform->Parent();
    const Ref<RectTransform> above = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return above ? above->GetRect() : Rect();
}

Vector2 RectTransform::Anchor() const {
    const Rect parent = ParentRect();
    // With a parent at (-100, -50) sized 200 by 100, anchors (0, 0) to (1, 0) and pivot (0.5, 0)
    // give (0, -50).
    return parent.Position() + Times(anchorMin + Times(anchorMax - anchorMin, pivot), parent.Size());
}

}  // namespace Engine
