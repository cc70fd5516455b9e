/*
 * Lays out a tree of sprite widgets against the screen, finds the one under the mouse, fits
 * another camera into the space between widgets and animates widgets that are pressed. Widgets
 * hand their present values to listeners, and a change marks the controller dirty. In its late
 * update the controller listens through the tree, repeats the layout while it is dirty and then
 * does the hit test. Sizes flow from parent to child, so a widget is scaled and placed before its
 * children and spreads them out last. The wobble and swirl reactions read the hit test through the
 * controller, and the wobble answers by changing a widget's normalization scale, which the next
 * layout applies. The controller instance must exist before widgets report changes.
 */
#include "toolkit/coloring/sprite_gui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <compare>
#include <limits>
#include <string_view>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/services/device.h"
#include "toolkit/engine/screen/screen_utilities.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/input/mouse_emulator.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace {

// The smallest positive float there is. Sizes are tested against it before they are divided by.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// False for zero, negative values, NaN and the smallest positive float itself, so a flat or
// inverted size is not used as a divisor.
bool Positive(float value) { return value > kTiny; }

/// What a unit of the given kind is worth on one axis; `own` is the size without a unit.
float UnitSize(SpriteGUIWidget::CoordinateUnits unit, float own, float parent, float screen) {
    using Units = SpriteGUIWidget::CoordinateUnits;
    switch (unit) {
        case Units::Pixel: return 1;
        case Units::Millimeter: return PlatformUtils::PixelsPerCm() * 0.1f;
        case Units::Parent: return parent;
        case Units::Screen: return screen;
        // Self and None give back the widget's own size, so the later division by that size yields
        // 1 and leaves this axis to the plain scale.
        case Units::Self:
        case Units::None: return own;
    }
    return own;
}

/// An alignment offset of the given unit on one axis. Millimetres here count as centimetres, as the stored layouts
/// were made with.
float OffsetSize(SpriteGUIWidget::CoordinateUnits unit, float offset, float self, float parent, float screen) {
    using Units = SpriteGUIWidget::CoordinateUnits;
    switch (unit) {
        // Without a unit the offset is ignored, whatever number is stored in it.
        case Units::None: return 0;
        case Units::Pixel: return offset;
        case Units::Millimeter: return offset * PlatformUtils::PixelsPerCm();
        case Units::Self: return offset * self;
        case Units::Parent: return offset * parent;
        case Units::Screen: return offset * screen;
    }
    return 0;
}

// The point of the parent's bounds that a widget is tied to on one axis. Origin and None give 0,
// the parent's own local zero, which need not lie within its bounds.
float Anchor(SpriteGUIWidget::Alignments alignment, float min, float centre, float max) {
    using A = SpriteGUIWidget::Alignments;
    switch (alignment) {
        case A::Start: return min;
        case A::Middle: return centre;
        case A::End: return max;
        case A::Origin:
        case A::None: return 0;
    }
    return 0;
}

// Picks y for axis 1 and x for other numbers, so the distribution code can be written once for
// both directions.
float Axis(Vector3 v, int axis) { return axis == 1 ? v.y : v.x; }

/// Names in the order a culture's text comparison gives plain names: letters whatever their case, then, where only
/// the case differs, small before capital.
bool NameBefore(std::string_view a, std::string_view b) {
    const auto folded = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const auto order = std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(),
                                                              [&](char x, char y) { return folded(x) <=> folded(y); });
    // Passing this line means the two names have the same length and the same folded letters,
    // which is what makes the indexing of b by a's length below valid.
    if (order != 0) return order < 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The first differing character decides: "apple" comes before "Apple", because its first
        // letter is the small one.
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
    }
    return false;
}

}  // namespace

void SpriteGUIWidget::Describe(Type<SpriteGUIWidget>& type) {
    using W = SpriteGUIWidget;
    type.Field("NormalizationRuleTemplate", &W::NormalizationRuleTemplate)
        .Field("NormalizationUnitX", &W::NormalizationUnitX)
        .Field("NormalizationUnitY", &W::NormalizationUnitY)
        .Field("NormalizationFit", &W::NormalizationFit)
        .Field("NormalizationScale", &W::NormalizationScale)
        .Field("NormalizationFlipXY", &W::NormalizationFlipXY)
        .Field("AlignmentX", &W::AlignmentX)
        .Field("AlignmentY", &W::AlignmentY)
        .Field("AlignmentUnitsX", &W::AlignmentUnitsX)
        .Field("AlignmentUnitsY", &W::AlignmentUnitsY)
        .Field("AlignmentOffset", &W::AlignmentOffset)
        .Field("UseOriginX", &W::UseOriginX)
        .Field("UseOriginY", &W::UseOriginY)
        .Field("Origin", &W::Origin)
        .Field("DistributeAxis", &W::DistributeAxis)
        .Field("DistributeMode", &W::DistributeMode)
        .Field("NormalizeBounds", &W::NormalizeBounds)
        .Field("NonmeshBounds", &W::NonmeshBounds)
        .Field("CollisionMode", &W::CollisionMode);
}

// The unscaled bounds in the widget's local space. The renderer is looked up once and its absence
// is remembered too, but its mesh is read on each call, so a mesh assigned later to a known
// renderer takes over from NonmeshBounds.
Bounds SpriteGUIWidget::GetBounds() {
    if (!mesh_filter_known_) {
        mesh_filter = GetComponent<BasicMeshRenderer>();
        mesh_filter_known_ = true;
    }
    if (mesh_filter && mesh_filter->mesh) return mesh_filter->mesh->GetBounds();
    return NonmeshBounds;
}

// The bounds after the widget's own scale, which puts them in the units of the parent's local
// space. Rotation and position are left out; callers add the position themselves.
Bounds SpriteGUIWidget::GetScaledBounds() {
    const Bounds b = GetBounds();
    const Vector3 scale = sceneObject->transform->LocalScale();
    return Bounds::MinMax(Vector3::Scale(b.Min(), scale), Vector3::Scale(b.Max(), scale));
}

// Stores the bounds used by widgets without a mesh; while a mesh is present GetBounds keeps
// returning that of the mesh. The dirty mark makes the layout run again, since children measure
// themselves against these bounds.
void SpriteGUIWidget::SetBounds(const Bounds& bounds) {
    NonmeshBounds = bounds;
    if (const Ref<SpriteGUIController> controller = SpriteGUIController::Instance()) controller->SetDirty();
}

// Places the widget so that the chosen point of its scaled bounds lands on the given place, with
// Origin as a fraction of the size. With bounds from -1 to 3 and Origin 0.5, x = 10 becomes 10 + 1
// - 2 = 9, and the widget covers 8 to 12, centred on 10.
void SpriteGUIWidget::SetPosWithOrigin(float x, float y) {
    const Bounds o = GetScaledBounds();
    if (UseOriginX) x += -o.Min().x - o.Size().x * Origin.x;
    if (UseOriginY) y += -o.Min().y - o.Size().y * Origin.y;
    const Vector3 at = sceneObject->transform->LocalPosition();
    const Vector3 wanted(x, y, at.z);
    if (wanted != at) sceneObject->transform->SetLocalPosition(wanted);
}

Bounds SpriteGUIWidget::FlipBoundsXY(Bounds bounds) {
    Vector3 size = bounds.Size();
    FlipVars(size.x, size.y);
    bounds.SetSize(size);
    return bounds;
}

// Common answer of the listeners to a change. It throws when there is no controller, and Listen
// relies on that to notice that the change could not be delivered.
void SpriteGUIWidget::OnChanged() {
    const Ref<SpriteGUIController> controller = SpriteGUIController::Instance();
    if (!controller) throw NullReferenceError("the sprite interface has no controller");
    controller->SetDirty();
}

// The cached parent widget is renewed before the change is reported, so it is right even if the
// report throws. Normalization and alignment do nothing while it is null, and otherwise measure
// against it.
void SpriteGUIWidget::ParentChanged() {
    this_parent = sceneObject->transform->Parent();
    this_parent_widget = this_parent ? this_parent->sceneObject->GetComponent<SpriteGUIWidget>() : nullptr;
    OnChanged();
}

// Fills in the listeners that are still empty and leaves existing ones alone, so it may be called
// repeatedly. A new layout field needs a listener here and a matching update in Listen, or
// changing it will not trigger a layout.
void SpriteGUIWidget::InitListeners() {
    const auto changed = [this] { OnChanged(); };
    if (!position_listener) position_listener.emplace(changed);
    if (!scale_listener) scale_listener.emplace(changed);
    if (!parent_listener) parent_listener.emplace([this] { ParentChanged(); });
    if (!childcount_listener) childcount_listener.emplace(changed);
    if (!NormalizationRuleTemplate_listener) NormalizationRuleTemplate_listener.emplace(changed);
    if (!NormalizationUnitX_listener) NormalizationUnitX_listener.emplace(changed);
    if (!NormalizationUnitY_listener) NormalizationUnitY_listener.emplace(changed);
    if (!NormalizationFit_listener) NormalizationFit_listener.emplace(changed);
    if (!NormalizationScale_listener) NormalizationScale_listener.emplace(changed);
    if (!NormalizationFlipXY_listener) NormalizationFlipXY_listener.emplace(changed);
    if (!AlignmentX_listener) AlignmentX_listener.emplace(changed);
    if (!AlignmentY_listener) AlignmentY_listener.emplace(changed);
    if (!AlignmentUnitsX_listener) AlignmentUnitsX_listener.emplace(changed);
    if (!AlignmentUnitsY_listener) AlignmentUnitsY_listener.emplace(changed);
    if (!AlignmentOffset_listener) AlignmentOffset_listener.emplace(changed);
    if (!UseOriginX_listener) UseOriginX_listener.emplace(changed);
    if (!UseOriginY_listener) UseOriginY_listener.emplace(changed);
    if (!Origin_listener) Origin_listener.emplace(changed);
    if (!DistributeAxis_listener) DistributeAxis_listener.emplace(changed);
    if (!DistributeMode_listener) DistributeMode_listener.emplace(changed);
    if (!NormalizeBounds_listener) NormalizeBounds_listener.emplace(changed);
    if (!NonmeshBounds_listener) NonmeshBounds_listener.emplace(changed);
    listeners_initialized = true;
}

// Hands the present values to the listeners, whose callbacks mark the controller dirty. If a
// callback throws for want of a controller, the remaining listeners are skipped for this call.
void SpriteGUIWidget::Listen() {
    if (!listeners_initialized) InitListeners();
    try {
        const Ref<Transform>& t = sceneObject->transform;
        position_listener->Update(t->LocalPosition());
        scale_listener->Update(t->LocalScale());
        parent_listener->Update(t->Parent().Get());
        childcount_listener->Update(t->ChildCount());
        NormalizationRuleTemplate_listener->Update(NormalizationRuleTemplate.Get());
        NormalizationUnitX_listener->Update(NormalizationUnitX);
        NormalizationUnitY_listener->Update(NormalizationUnitY);
        NormalizationFit_listener->Update(NormalizationFit);
        NormalizationScale_listener->Update(NormalizationScale);
        NormalizationFlipXY_listener->Update(NormalizationFlipXY);
        AlignmentX_listener->Update(AlignmentX);
        AlignmentY_listener->Update(AlignmentY);
        AlignmentUnitsX_listener->Update(AlignmentUnitsX);
        AlignmentUnitsY_listener->Update(AlignmentUnitsY);
        AlignmentOffset_listener->Update(AlignmentOffset);
        UseOriginX_listener->Update(UseOriginX);
        UseOriginY_listener->Update(UseOriginY);
        Origin_listener->Update(Origin);
        DistributeAxis_listener->Update(DistributeAxis);
        DistributeMode_listener->Update(DistributeMode);
        NormalizeBounds_listener->Update(NormalizeBounds);
        NonmeshBounds_listener->Update(NonmeshBounds);
    } catch (const NullReferenceError& error) {
        // Without a controller nothing can be laid out; the listening starts over next time.
        listeners_initialized = false;
        Log::Error(error.what());
    }
}

// Goes down through direct children that carry a widget. An object without one ends the descent,
// so widgets below it are not reached from here; UpdateLayout walks the same way.
void SpriteGUIWidget::ListenRecursive() {
    Listen();
    const Ref<Transform>& t = sceneObject->transform;
    for (int i = 0; i < t->ChildCount(); ++i) {
        if (const Ref<SpriteGUIWidget> child = t->GetChild(i)->sceneObject->GetComponent<SpriteGUIWidget>()) {
            child->ListenRecursive();
        }
    }
}

void SpriteGUIWidget::OnEnabled() {
    InitListeners();
    Listen();
}

void SpriteGUIWidget::Start() {
    // The physics leaves the control alone: the interface does its own hit tests.
    if (const Ref<Collider> collider = GetComponent<Collider>()) collider->SetEnabled(false);
    // The listening comes first because it can set the cached parent widget, without which the
    // layout below would neither scale nor place this widget.
    Listen();
    UpdateLayout();
}

void SpriteGUIWidget::Update() { Listen(); }

// Lays out this widget and its subtree; an inactive or disabled widget stops the layout for
// everything under it. The order matters: alignment needs the new scale, the children need this
// widget's final bounds, and distribution needs the children's final sizes.
void SpriteGUIWidget::UpdateLayout() {
    if (!sceneObject->ActiveInHierarchy() || !Enabled()) return;
    const Ref<Transform>& t = sceneObject->transform;
    // The layer is passed down from parent to child, because the camera that Setup creates draws a
    // single layer, the controller's.
    if (const Ref<Transform> parent = t->Parent(); parent && parent->sceneObject->layer != sceneObject->layer) {
        sceneObject->layer = parent->sceneObject->layer;
    }
    UpdateNormalization();
    UpdateAlignment();
    for (int i = 0; i < t->ChildCount(); ++i) {
        if (const Ref<SpriteGUIWidget> child = t->GetChild(i)->sceneObject->GetComponent<SpriteGUIWidget>()) {
            child->UpdateLayout();
        }
    }
    // Distribution comes after the children's own layout, so on the chosen axis it replaces the
    // position their alignment gave them.
    if (DistributeAxis == DistributeAxes::None || DistributeMode == DistributeModes::None) return;
    // The working list is rebuilt from the present children on each layout, so it does not hold on
    // to widgets that have since moved elsewhere.
    wrk_child_wdigets.clear();
    for (int i = 0; i < t->ChildCount(); ++i) {
        if (const Ref<SpriteGUIWidget> child = t->GetChild(i)->sceneObject->GetComponent<SpriteGUIWidget>()) {
            wrk_child_wdigets.push_back(child);
        }
    }
    UpdateDistribution();
}

// Works out the scale that gives the widget its wanted size in the parent. With a parent 800 wide,
// a mesh 200 wide, a scale of 0.5 and the Width rule in parent units, the factor is 800 / 200 = 4
// and the scale becomes 2, so the widget is 400 wide, half the parent.
void SpriteGUIWidget::UpdateNormalization() {
    if (!this_parent_widget) return;
    CoordinateUnits unitX = NormalizationUnitX;
    CoordinateUnits unitY = NormalizationUnitY;
    FitRules fit = NormalizationFit;
    Vector2 s = NormalizationScale;
    // A template's units win unless they are None, its fit rule wins in every case, and the two
    // scales are multiplied, so a widget can still be made larger or smaller than its template
    // says.
    if (const Ref<SpriteGUIWidget>& rule = NormalizationRuleTemplate) {
        if (rule->NormalizationUnitX != CoordinateUnits::None) unitX = rule->NormalizationUnitX;
        if (rule->NormalizationUnitY != CoordinateUnits::None) unitY = rule->NormalizationUnitY;
        fit = rule->NormalizationFit;
        s = Vector2(rule->NormalizationScale.x * NormalizationScale.x,
                    rule->NormalizationScale.y * NormalizationScale.y);
    }
    if (unitX == CoordinateUnits::None && unitY == CoordinateUnits::None) return;
    const Vector3 scale = sceneObject->transform->LocalScale();
    const Bounds old = GetBounds();
    float w = old.Size().x;
    float h = old.Size().y;
    // For a widget whose axes lie across those of its parent. Its height is measured against the
    // parent's width and the reverse, and the result is swapped back further down. A 100 by 200
    // mesh fitted to a 400 by 400 parent gets factors 2 and 4, stored as a scale of (4, 2).
    if (NormalizationFlipXY) {
        FlipVars(s.x, s.y);
        FlipVars(w, h);
    }
    // Treating the widget as one unit large turns the result from a factor into a size, which is
    // then stored as bounds instead of a scale.
    if (NormalizeBounds) w = h = 1;
    const Ref<SpriteGUIController> controller = SpriteGUIController::Instance();
    const Bounds parent = this_parent_widget->GetBounds();
    const Bounds screen = controller && controller->root_widget ? controller->root_widget->GetBounds() : Bounds();
    const float c = UnitSize(unitX, w, parent.Size().x, screen.Size().x);
    const float d = UnitSize(unitY, h, parent.Size().y, screen.Size().y);
    switch (fit) {
        // One axis sets the factor for both, which keeps the proportions. A widget flat on that
        // axis keeps its plain scale.
        case FitRules::Width:
            if (Positive(w)) s = s * (c / w);
            break;
        case FitRules::Height:
            if (Positive(h)) s = s * (d / h);
            break;
        case FitRules::Fit:
            if (Positive(w)) s.x *= c / w;
            if (Positive(h)) s.y *= d / h;
            break;
        // The smaller ratio wins, so the widget stays inside on both axes: ratios of 800 / 200 = 4
        // and 300 / 100 = 3 give 3. An axis with unit None has ratio 1 and can therefore hold the
        // other one down to 1, while a flat axis is left out of the comparison.
        case FitRules::FitAspect: {
            float k = 1;
            if (Positive(w) && Positive(h)) {
                k = std::min(c / w, d / h);
            } else if (Positive(w)) {
                k = c / w;
            } else if (Positive(h)) {
                k = d / h;
            }
            s = s * k;
            break;
        }
    }
    if (NormalizationFlipXY) FlipVars(s.x, s.y);
    if (NormalizeBounds) {
        const Bounds wanted(old.center, Vector3(s.x, s.y, old.Size().z));
        // SetBounds marks the controller dirty, so writing unchanged bounds would ask for another
        // pass each time and the layout would not settle.
        if (wanted != old) SetBounds(wanted);
    } else if (const Vector3 wanted(s.x, s.y, scale.z); wanted != scale) {
        sceneObject->transform->SetLocalScale(wanted);
    }
}

// Places the widget at an anchor of the parent plus an offset. For End at 400 with an offset of
// -10 pixels, scaled bounds from -50 to 50 and Origin 1, x is 390 + 50 - 100 = 340, which puts the
// right edge at 390.
void SpriteGUIWidget::UpdateAlignment() {
    if (!this_parent_widget || (AlignmentX == Alignments::None && AlignmentY == Alignments::None)) return;
    const Bounds p = this_parent_widget->GetBounds();
    const Ref<SpriteGUIController> controller = SpriteGUIController::Instance();
    const Bounds r = controller && controller->root_widget ? controller->root_widget->GetBounds() : Bounds();
    Bounds o = GetScaledBounds();
    // The parent sees a widget lying crosswise with width and height exchanged, so both the offset
    // in own sizes and the origin shift must use the swapped box.
    if (NormalizationFlipXY) o = FlipBoundsXY(o);
    const Vector3 at = sceneObject->transform->LocalPosition();
    float x = at.x;
    float y = at.y;
    // An axis whose alignment is None keeps its present position, so a widget can be aligned on
    // one axis and moved freely on the other.
    if (AlignmentX != Alignments::None) {
        x = Anchor(AlignmentX, p.Min().x, p.center.x, p.Max().x);
        x += OffsetSize(AlignmentUnitsX, AlignmentOffset.x, o.Size().x, p.Size().x, r.Size().x);
        if (UseOriginX) x += -o.Min().x - o.Size().x * Origin.x;
    }
    if (AlignmentY != Alignments::None) {
        y = Anchor(AlignmentY, p.Min().y, p.center.y, p.Max().y);
        y += OffsetSize(AlignmentUnitsY, AlignmentOffset.y, o.Size().y, p.Size().y, r.Size().y);
        if (UseOriginY) y += -o.Min().y - o.Size().y * Origin.y;
    }
    if (const Vector3 wanted(x, y, at.z); wanted != at) sceneObject->transform->SetLocalPosition(wanted);
}

// Puts the children in a row by name inside this widget's unscaled bounds, the space their local
// positions are in. A widget without a parent widget does not distribute.
void SpriteGUIWidget::UpdateDistribution() {
    if (!this_parent_widget || wrk_child_wdigets.empty()) return;
    std::erase_if(wrk_child_wdigets, [](const Ref<SpriteGUIWidget>& each) { return !each; });
    const auto n = static_cast<int>(wrk_child_wdigets.size());
    if (n == 0) return;
    // A stable sort keeps children that have equal names in their order in the scene, so they do
    // not trade places between layouts.
    std::ranges::stable_sort(wrk_child_wdigets, [](const Ref<SpriteGUIWidget>& a, const Ref<SpriteGUIWidget>& b) {
        return NameBefore(a->sceneObject->name, b->sceneObject->name);
    });
    const int axis = DistributeAxis == DistributeAxes::Y ? 1 : 0;
    // Each entry is the position that puts a child's lower edge at the end of those before it.
    // Bounds of -10 to 10 and 0 to 30 give the positions 10 and 20 and a total length of 50.
    wrk_child_positions.clear();
    float length = 0;
    for (const Ref<SpriteGUIWidget>& child : wrk_child_wdigets) {
        const Bounds b = child->GetScaledBounds();
        wrk_child_positions.push_back(length - Axis(b.Min(), axis));
        length += Axis(b.Size(), axis);
    }
    const Bounds own = GetBounds();
    const float min = Axis(own.Min(), axis);
    const float max = Axis(own.Max(), axis);
    const float centre = Axis(own.center, axis);
    const float size = Axis(own.Size(), axis);
    float a = 0;
    float g = 0;
    switch (DistributeMode) {
        case DistributeModes::Start: a = min; break;
        case DistributeModes::Middle: a = centre - length / 2; break;
        case DistributeModes::End: a = max - length; break;
        // The outer children touch the ends and the rest of the space is shared between
        // neighbours. For children of 20 and 30 in a size of 100 the gap is (100 - 50) / 1 = 50.
        // Children longer than the widget give a negative gap and overlap. A lone child is
        // centred, which also avoids dividing by zero.
        case DistributeModes::Distribute:
            if (n > 1) {
                g = (size - length) / static_cast<float>(n - 1);
                a = min;
            } else {
                a = centre - length / 2;
            }
            break;
        // Here the ends get a gap as well, so there is one more gap than there are children: two
        // children with a total of 40 in a size of 100 get three gaps of 20.
        case DistributeModes::Spread:
            if (n > 1) {
                g = (size - length) / static_cast<float>(n + 1);
                a = min + g;
            } else {
                a = centre - length / 2;
            }
            break;
        case DistributeModes::None: break;
    }
    for (std::size_t i = 0; i < wrk_child_wdigets.size(); ++i) {
        const Ref<Transform>& t = wrk_child_wdigets[i]->sceneObject->transform;
        Vector3 at = t->LocalPosition();
        const float value = a + wrk_child_positions[i];
        if ((axis == 1 ? at.y : at.x) != value) {
            (axis == 1 ? at.y : at.x) = value;
            t->SetLocalPosition(at);
        }
        // The gap is added up as the row advances, so the child at index i is moved by i gaps on
        // top of its packed position.
        a += g;
    }
}

// Tells whether the ray hits the widget, first by shape and then, unless the mode is Geometry, by
// the opacity of its picture at the point that was hit.
bool SpriteGUIWidget::DetectCollision(Ray ray, float distance) {
    if (CollisionMode == CollisionModes::None || !sceneObject->ActiveInHierarchy()) return false;
    const Matrix4x4 toLocal = sceneObject->transform->WorldToLocal();
    const Vector3 origin = toLocal.MultiplyPoint(ray.origin);
    float u = 0;
    float v = 0;
    if (const Ref<MeshCollider> collider = GetComponent<MeshCollider>()) {
        const auto hit = collider->Raycast(ray, distance);
        if (!hit) return false;
        u = hit->textureCoord.x;
        v = hit->textureCoord.y;
    } else {
        // Without a mesh collider just the ray's starting point is compared with the box; its
        // direction plays no part. That suits an orthographic camera looking straight at widgets
        // that are not tilted.
        const Bounds b = GetBounds();
        v = (origin.y - b.Min().y) / b.Size().y;
        u = (origin.x - b.Min().x) / b.Size().x;
        // Written as a negation so that NaN is refused too, which 0 / 0 gives for a box without
        // size.
        if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return false;
    }
    if (CollisionMode == CollisionModes::Geometry) return true;
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    // In the picture modes a hidden widget cannot be hit, whereas the Geometry mode has already
    // answered above without looking at the renderer.
    if (!renderer || !renderer->Enabled()) return false;
    const std::shared_ptr<Material> material = renderer->SharedMaterial();
    const std::shared_ptr<Texture> texture = material ? material->MainTexture() : nullptr;
    // Only a plain picture is looked into; a render target counts as opaque.
    if (!texture || std::dynamic_pointer_cast<RenderTexture>(texture)) return true;
    try {
        // Points with an alpha below a quarter let the hit pass through to widgets behind. A
        // texture whose pixels cannot be read counts as opaque, so the widget stays usable by its
        // shape.
        return texture->GetPixelBilinear(u, v).a >= 0.25f;
    } catch (const std::exception&) {
        if (Services::Device().IsDebugBuild()) {
            Log::Error(fmt::format("GUI widget selection failed: {} has unreadable texture {}", sceneObject->name,
                                   texture->name));
        }
        return true;
    }
}

// The controller

void SpriteGUIController::Describe(Type<SpriteGUIController>& type) {
    type.Field("cam", &SpriteGUIController::cam)
        .Field("root_container", &SpriteGUIController::root_container)
        .Field("root_widget", &SpriteGUIController::root_widget);
}

// Finds or creates the camera, the container and the root widget. It runs in every Update, so each
// part is handled only while its reference is empty, and references given by the scene are kept
// with their settings.
void SpriteGUIController::Setup() {
    // Must come before a root widget is added below, because a widget that reports a change
    // without an instance throws.
    SetInstance(Ref<SpriteGUIController>(this));
    const Ref<Transform>& own = sceneObject->transform;
    if (!cam) {
        cam = GetComponent<Camera>();
        if (!cam) cam = own->GetComponentInChildren<Camera>();
        if (!cam) cam = SceneObject::Create("GUI Camera")->AddComponent<Camera>();
        const Ref<Transform>& eye = cam->sceneObject->transform;
        // A camera found on the controller's own object is not parented, since an object cannot be
        // its own parent.
        if (eye != own) {
            eye->SetParent(own, false);
            eye->SetLocalPosition(Vector3());
            eye->SetLocalRotation(Quaternion());
            eye->SetLocalScale(Vector3::One());
        }
        cam->sceneObject->layer = sceneObject->layer;
        // Nothing is cleared, so the interface is drawn over the picture that is already there.
        cam->clearMode = ClearMode::Nothing;
        cam->backgroundColor = Color::Clear();
        cam->depth = 1;
        cam->nearClipPlane = 1;
        cam->farClipPlane = 1000;
        cam->cullingMask = 1 << sceneObject->layer;
    }
    if (!root_container) {
        // An existing direct child of this name is reused before a new container is made.
        for (int i = 0; i < own->ChildCount() && !root_container; ++i) {
            if (own->GetChild(i)->sceneObject->name == "RootContainer") root_container = own->GetChild(i);
        }
        if (!root_container) root_container = SceneObject::Create("RootContainer")->transform;
        root_container->SetParent(own, false);
        root_container->SetLocalPosition(Vector3());
        root_container->SetLocalRotation(Quaternion());
        root_container->SetLocalScale(Vector3::One());
        root_container->sceneObject->layer = sceneObject->layer;
    }
    if (!root_widget) {
        root_widget = root_container->sceneObject->GetComponent<SpriteGUIWidget>();
        if (!root_widget) root_widget = root_container->sceneObject->AddComponent<SpriteGUIWidget>();
    }
}

// Matches the camera and the root bounds to the present screen. Each value is written and marked
// dirty only when it differs, so a frame without a change costs no layout.
void SpriteGUIController::UpdateScreen() {
    if (!cam || !root_widget || !root_container) return;
    const Ref<Transform>& own = sceneObject->transform;
    // The vertical scale leads: x is made equal to it and z is set to 1, so that widgets are not
    // stretched.
    const float a = own->LocalScale().y;
    if (own->LocalScale() != Vector3(a, a, 1)) {
        own->SetLocalScale(Vector3(a, a, 1));
        SetDirty();
    }
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // The orthographic size is half the visible height, so one local unit covers one pixel of a
    // full-height view. A height of 1080 and a scale of 0.01 give 5.4.
    if (const float size = a * height * 0.5f; cam->orthographicSize != size) {
        cam->orthographicSize = size;
        SetDirty();
    }
    const float near = cam->nearClipPlane;
    const float far = cam->farClipPlane;
    const Rect view = cam->rect;
    // With near 1 and far 1000 the depth is 997 around 498.5, so the box runs from 0 to 997. The
    // container is set at 2 below, which places the box between 2 and 999, inside both clip planes
    // when the camera sits at the controller's origin.
    const Bounds wanted(Vector3(0, 0, (far - 3 * near) / 2),
                        Vector3(view.height > 0 ? width / view.height : width,
                                view.width > 0 ? height / view.width : height, far - 3 * near));
    if (root_widget->GetBounds() != wanted) {
        root_widget->SetBounds(wanted);
        SetDirty();
    }
    if (Vector3 at = root_container->LocalPosition(); at.z != 2 * near) {
        at.z = 2 * near;
        root_container->SetLocalPosition(at);
        SetDirty();
    }
}

// The flag is cleared before a pass because the pass may set it again through SetBounds. Ten
// passes is the limit, so a layout that does not settle cannot hang the frame; it stays dirty and
// goes on at the next call.
void SpriteGUIController::UpdateLayout() {
    for (int pass = 0; pass < 10 && is_dirty; ++pass) {
        is_dirty = false;
        if (root_widget) root_widget->UpdateLayout();
    }
}

// Finds the frontmost widget under the mouse, at most once per frame, so the getters may call it
// freely. Later calls in the same frame see the first result even if the layout has changed
// meanwhile.
void SpriteGUIController::DetectMouseCollision() {
    if (last_collision_frame >= Time::FrameCount()) return;
    Ref<SpriteGUIWidget> winner;
    if (cam && root_container) {
        const Ray ray = cam->ScreenPointToRay(InputMT::mousePosition());
        const float length = cam->farClipPlane - cam->nearClipPlane;
        float best = std::numeric_limits<float>::infinity();
        std::vector<Ref<Transform>> pending{root_container};
        // Depth first, a parent before its children and the children in order: on equal depth the later one wins.
        while (!pending.empty()) {
            const Ref<Transform> at = pending.back();
            pending.pop_back();
            // Children are pushed in reverse because the last one pushed is taken first. Objects
            // without a widget are passed through as well, unlike in the layout.
            for (int i = at->ChildCount(); i-- > 0;) pending.push_back(at->GetChild(i));
            const Ref<SpriteGUIWidget> widget = at->sceneObject->GetComponent<SpriteGUIWidget>();
            if (!widget || !widget->DetectCollision(ray, length)) continue;
            // The depth is that of the object's position, not of the point that was hit.
            const float depth = cam->WorldToScreenPoint(at->Position()).z;
            if (depth <= best) {
                best = depth;
                winner = widget;
            }
        }
    }
    // The old result is moved on before it is replaced. The last widget keeps the most recent one
    // that was not null, while the previous one becomes null when the mouse was over nothing.
    if (_WidgetUnderMouse) _LastWidgetUnderMouse = _WidgetUnderMouse;
    _PrevWidgetUnderMouse = _WidgetUnderMouse;
    _WidgetUnderMouse = winner;
    last_collision_frame = Time::FrameCount();
}

Ref<SpriteGUIWidget> SpriteGUIController::WidgetUnderMouse() {
    DetectMouseCollision();
    return _WidgetUnderMouse;
}
Ref<SpriteGUIWidget> SpriteGUIController::PrevWidgetUnderMouse() {
    DetectMouseCollision();
    return _PrevWidgetUnderMouse;
}
Ref<SpriteGUIWidget> SpriteGUIController::LastWidgetUnderMouse() {
    DetectMouseCollision();
    return _LastWidgetUnderMouse;
}

// Puts a widget under the mouse without a hit test and holds it by setting the frame mark ahead.
// Called in frame 100 with 2, the mark is 102 and the real test resumes in frame 103; with 0 it
// holds for the rest of the current frame.
void SpriteGUIController::EmulateMouseCollision(Ref<SpriteGUIWidget> widget, int nframes) {
    if (_WidgetUnderMouse) _LastWidgetUnderMouse = _WidgetUnderMouse;
    _PrevWidgetUnderMouse = _WidgetUnderMouse;
    _WidgetUnderMouse = widget;
    last_collision_frame = Time::FrameCount() + nframes;
}

// The order is needed: the screen size can be applied only once the camera and root exist, and the
// layout measures against the root bounds set from it.
void SpriteGUIController::Start() {
    Setup();
    UpdateScreen();
    UpdateLayout();
}

void SpriteGUIController::Update() {
    Setup();
    UpdateScreen();
}

void SpriteGUIController::LateUpdate() {
    // Listening here catches changes that components made in their Update, so they are laid out in
    // the same frame.
    if (root_widget) root_widget->ListenRecursive();
    UpdateLayout();
    // The clicked widget lasts from here to the next late update, so a component that reads it in
    // Update sees the click of the frame before.
    clickedWidget_ = {};
    DetectMouseCollision();
    if (InputMT::GetMouseButtonDown(0) || InputMT::GetMouseButtonDown(1) || InputMT::GetMouseButtonDown(2)) {
        clickedWidget_ = _WidgetUnderMouse;
    }
}

}  // namespace Zelk::ToolKit::LegacyDrawing

namespace Zelk::ToolKit::LegacyDrawing {

void SpriteGUICamFitter::Describe(Type<SpriteGUICamFitter>& type) {
    using F = SpriteGUICamFitter;
    type.Field("AnchorUp", &F::AnchorUp)
        .Field("AnchorDown", &F::AnchorDown)
        .Field("AnchorLeft", &F::AnchorLeft)
        .Field("AnchorRight", &F::AnchorRight)
        .Field("MarginUp", &F::MarginUp)
        .Field("MarginDown", &F::MarginDown)
        .Field("MarginLeft", &F::MarginLeft)
        .Field("MarginRight", &F::MarginRight)
        .Field("GUI_Camera", &F::GUI_Camera)
        .Field("TargetRect", &F::TargetRect);
}

void SpriteGUICamFitter::Start() { cam = GetComponent<Camera>(); }

// Projects the eight corners and encloses them, so a rotated box gets an upright frame in the
// viewport. The bits of i choose the corner: 5 takes the high x, the low y and the high z.
Bounds SpriteGUICamFitter::ProjectBounds(const Bounds& box, const Matrix4x4& matrix, const Camera& camera) {
    const Vector3 lo = box.Min();
    const Vector3 hi = box.Max();
    const float inf = std::numeric_limits<float>::infinity();
    Vector3 min(inf, inf, inf);
    Vector3 max(-inf, -inf, -inf);
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vector3 p = camera.WorldToViewportPoint(matrix.MultiplyPoint(corner));
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
    return Bounds::MinMax(min, max);
}

// A point on the widget's projected box, with the margin counted in half sizes from its centre: 1
// is the upper or right edge, -1 the lower or left edge, and larger values leave a gap beyond it.
// GUI_Camera must be set, which FitCam checks first.
Vector3 SpriteGUICamFitter::CalcBorderPos(const Ref<SpriteGUIWidget>& widget, float margin) const {
    const Bounds b = ProjectBounds(widget->GetBounds(), widget->sceneObject->transform->LocalToWorld(), *GUI_Camera);
    return b.center + b.extents * margin;
}

Vector3 SpriteGUICamFitter::Proj(float x, float y) const { return cam->ViewportToWorldPoint(Vector3(x, y, 0)); }

// Moves and sizes the camera so that TargetRect fills the height left free between the anchor
// widgets. The width decides the horizontal centre but not the size.
void SpriteGUICamFitter::FitCam() {
    if (!cam || !GUI_Camera || !(TargetRect.Size().Magnitude() > std::numeric_limits<float>::denorm_min())) return;
    const Rect c = cam->rect;
    Rect r = c;
    // Each anchor can only shrink the free window. The upper one passes a negative margin, because
    // the edge that counts there is its lower one; the right anchor likewise uses its left edge.
    if (AnchorUp) r.SetYMax(std::min(r.YMax(), CalcBorderPos(AnchorUp, -MarginUp).y));
    if (AnchorDown) r.SetYMin(std::max(r.YMin(), CalcBorderPos(AnchorDown, MarginDown).y));
    if (AnchorRight) r.SetXMax(std::min(r.XMax(), CalcBorderPos(AnchorRight, -MarginRight).x));
    if (AnchorLeft) r.SetXMin(std::max(r.XMin(), CalcBorderPos(AnchorLeft, MarginLeft).x));
    // When the widgets leave no room the camera stays as it is, which also keeps the divisions
    // below from dividing by zero.
    if (!(r.width > 0) || !(r.height > 0)) return;
    // The bottom and top of the whole view, expressed in fractions of the free window. If the
    // window covers 0.2 to 0.8 of a full view, they are -1/3 and 4/3, so the view must reach a
    // third of the target's height beyond it on both sides.
    const Vector2 lo((c.Center().x - r.x) / r.width, (c.YMin() - r.y) / r.height);
    const Vector2 hi((c.Center().x - r.x) / r.width, (c.YMax() - r.y) / r.height);
    const Bounds target = ProjectBounds(Bounds(Vector3(TargetRect.Center().x, TargetRect.Center().y, 0),
                                               Vector3(TargetRect.width, TargetRect.height, 0)),
                                        Matrix4x4::Identity(), *cam);
    const Vector2 position(target.Min().x, target.Min().y);
    const Vector2 size(target.Size().x, target.Size().y);
    const Vector2 p1 = position + Vector2(lo.x * size.x, lo.y * size.y);
    const Vector2 p2 = position + Vector2(hi.x * size.x, hi.y * size.y);
    // Both points are taken to the world before the camera is changed, since the conversion
    // depends on its present position and size.
    const Vector3 w1 = Proj(p1.x, p1.y);
    const Vector3 w2 = Proj(p2.x, p2.y);
    sceneObject->transform->SetPosition((w1 + w2) * 0.5f);
    // The two points are the bottom and top of the wanted view, so half their distance is the
    // orthographic size. A target 6 high with the window above needs a view of 6 * 5/3 = 10 and a
    // size of 5.
    cam->orthographicSize = (w2 - w1).Magnitude() / 2;
}

}  // namespace Zelk::ToolKit::LegacyDrawing

namespace Zelk::ToolKit::LegacyDrawing::GUI {

void WidgetWobbleReaction::Describe(Type<WidgetWobbleReaction>& type) {
    using R = WidgetWobbleReaction;
    type.Field("Duration", &R::Duration)
        .Field("Cycles", &R::Cycles)
        .Field("PowerDecay", &R::PowerDecay)
        .Field("Amplitude", &R::Amplitude)
        .Field("ExtraScale", &R::ExtraScale)
        .Field("RefractoryTime", &R::RefractoryTime)
        .Field("Locked", &R::Locked)
        .Field("ReactToClickOnly", &R::ReactToClickOnly)
        .Method("TriggerReaction", &R::TriggerReaction);
}

// The scale found here is the rest state. Update writes the normalization scale anew each time
// from it, so a change made elsewhere to that scale is overwritten; ExtraScale is the factor to
// alter instead.
void WidgetWobbleReaction::Start() {
    widget = GetComponent<SpriteGUIWidget>();
    if (widget) initial_scale = widget->NormalizationScale;
}

// Ignored while locked or too soon after the last start. RefractoryTime is a multiple of Duration:
// 0.5 with a duration of 2 seconds blocks a new start for 1 second.
void WidgetWobbleReaction::TriggerReaction() {
    if (!(Time::Now() - start_time > RefractoryTime * Duration) || Locked) return;
    reactionStarted_ = true;
    is_reacting = true;
    start_time = Time::Now();
}

void WidgetWobbleReaction::Update() {
    if (!widget) return;
    const Ref<SpriteGUIController> gui = SpriteGUIController::Instance();
    const Ref<SpriteGUIWidget> under = gui ? gui->WidgetUnderMouse() : nullptr;
    const Ref<SpriteGUIWidget> prev = gui ? gui->PrevWidgetUnderMouse() : nullptr;
    const Ref<SpriteGUIWidget> clicked = gui ? gui->ClickedWidget() : nullptr;
    reactionStarted_ = false;
    if (under.Get() == widget.Get()) {
        const Ref<MouseEmulator> mouse = MouseEmulator::Instance();
        const bool down = mouse && mouse->GetButtonDown(0);
        const bool held = mouse && mouse->GetButton(0);
        // With ReactToClickOnly a held button counts if the press was registered on this widget.
        // Otherwise it counts as the pointer enters, so dragging across several widgets sets them
        // off one by one.
        const bool trigger = ReactToClickOnly ? down || (held && clicked.Get() == widget.Get())
                                              : down || (held && prev.Get() != widget.Get());
        if (trigger) TriggerReaction();
    }
    reactionEnded_ = false;
    const Vector2 base(initial_scale.x * ExtraScale.x, initial_scale.y * ExtraScale.y);
    Vector2 scale = base;
    if (is_reacting) {
        // A duration of zero or less counts as finished, so the reaction ends in its first update
        // instead of dividing by zero.
        const float t = Duration > 0 ? (Time::Now() - start_time) / Duration : 1;
        if (t < 1) {
            // The sine starts at 1 and ends at 0 for a whole number of cycles: with 2 cycles it
            // goes from sin(0.5 pi) to sin(3 pi). The decay factor also falls from 1 to 0, so the
            // widget returns to rest without a jump.
            const float k = Amplitude * (1 - std::pow(t, PowerDecay)) *
                            std::sin(Math::kPi * (t * (static_cast<float>(Cycles) + 0.5f) + 0.5f));
            // One axis grows as the other shrinks: an amplitude of 0.1 starts a scale of 1 at 1.1
            // by 0.9.
            scale = Vector2(base.x * (1 + k), base.y * (1 - k));
        } else {
            reactionEnded_ = true;
            is_reacting = false;
        }
    }
    widget->NormalizationScale = scale;
}

void WidgetSwirlReaction::Describe(Type<WidgetSwirlReaction>& type) {
    using R = WidgetSwirlReaction;
    type.Field("Duration", &R::Duration)
        .Field("PowerDecay", &R::PowerDecay)
        .Field("Speed", &R::Speed)
        .Field("RefractoryTime", &R::RefractoryTime)
        .Field("rotateTextures", &R::rotateTextures)
        .Field("textures", &R::textures)
        .Method("TriggerReaction", &R::TriggerReaction);
}

void WidgetSwirlReaction::Start() { widget = GetComponent<SpriteGUIWidget>(); }

// Starts the swirl from the beginning, even if one is still running.
void WidgetSwirlReaction::TriggerReaction() {
    is_reacting = true;
    start_time = Time::Now();
}

void WidgetSwirlReaction::Update() {
    if (!widget) return;
    const Ref<SpriteGUIController> gui = SpriteGUIController::Instance();
    const Ref<SpriteGUIWidget> under = gui ? gui->WidgetUnderMouse() : nullptr;
    const Ref<SpriteGUIWidget> clicked = gui ? gui->ClickedWidget() : nullptr;
    if (under.Get() == widget.Get()) {
        const Ref<MouseEmulator> mouse = MouseEmulator::Instance();
        if (mouse && (mouse->GetButtonDown(0) || (mouse->GetButton(0) && clicked.Get() == widget.Get()))) {
            TriggerReaction();
        }
    }
    reactionEnded_ = false;
    if (!is_reacting) return;
    const float t = Duration > 0 ? (Time::Now() - start_time) / Duration : 1;
    // The swirl stops where it is; neither the angle nor the picture is set back.
    if (t >= 1) {
        reactionEnded_ = true;
        is_reacting = false;
        return;
    }
    // The speed falls from full to zero over the reaction, and multiplying by the frame time keeps
    // the turn nearly independent of the frame rate. The step counts as degrees when the object
    // turns and as whole rounds through the list when the textures do.
    const float step = Speed * (1 - std::pow(t, PowerDecay)) * Time::Delta();
    if (!rotateTextures) {
        Vector3 angles = sceneObject->transform->LocalEulerAngles();
        angles.z += step;
        sceneObject->transform->SetLocalEulerAngles(angles);
    } else if (!textures.empty()) {
        // The position in the list carries over from one swirl to the next, with whole rounds
        // dropped. At 0.6 with 4 textures the index is floor(2.4) = 2, and the minimum stops it
        // from passing the last entry.
        texture_t = std::fmod(texture_t + step, 1.f);
        const auto count = static_cast<float>(textures.size());
        const auto index = std::min(textures.size() - 1, static_cast<std::size_t>(std::floor(texture_t * count)));
        if (const Ref<Renderer> renderer = GetComponent<Renderer>()) {
            renderer->OwnMaterial()->SetMainTexture(textures[index]);
        }
    }
}

}  // namespace Zelk::ToolKit::LegacyDrawing::GUI
