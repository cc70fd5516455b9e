#pragma once

#include "engine/base/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace Engine {

/// A rectangle in its object's own space. Under another rectangle it is placed and stretched by its anchors; under
/// anything else the anchored position is simply the local one.
class RectTransform final : public Component {
public:
    /// In 0..1 of the parent's rectangle.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// Where the object's origin lies in the rectangle, in 0..1.
    Vector2 pivot{0.5f, 0.5f};
    /// The size beyond that between the anchors.
    Vector2 sizeDelta{100, 100};

    static void Describe(Type<RectTransform>& type);

    Rect GetRect() const;

    /// From the anchors to the pivot.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// From each anchor to its corner. Setting one leaves the other where it is.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const { return OffsetMin() + sizeDelta; }
    void SetOffsetMin(Vector2 offset) { SetOffsets(offset, OffsetMax()); }
    void SetOffsetMax(Vector2 offset) { SetOffsets(OffsetMin(), offset); }

    /// Moves the object with its anchors. A canvas does this for all below it in every frame.
    void FollowAnchors();

private:
    void OnParentChanged() override { anchor_ = Anchor(); }
    void OnCopiedFrom(const Component& original) override;
    Rect ParentRect() const;
    /// The point between the anchors that the pivot refers to, in the parent's space.
    Vector2 Anchor() const;
    void SetOffsets(Vector2 low, Vector2 high);

    /// The anchor as it was when the object was last placed, so that moving the transform moves the rectangle too.
    Vector2 anchor_;
};

}  // namespace Engine
