#pragma once

// The sprite interface: flat controls below one controller, drawn by a camera of its own, that size themselves in
// pixels, millimetres or shares of their parent, place themselves in their parent and line up their children; the
// controller lays them out again whenever something they depend on changed, and finds the control under the pointer
// once a frame.

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math/geometry.h"
#include "engine/scene/behaviour.h"
#include "toolkit/coloring/change_listener.h"
#include "toolkit/core/singletons/singletons.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class BasicMeshRenderer;
class Camera;
class Texture;
}  // namespace Engine

namespace Zelk::ToolKit::LegacyDrawing {

class SpriteGUIController;

/// A control of the sprite interface. One unit of the root container's space is one screen pixel.
class SpriteGUIWidget final : public Behaviour {
public:
    enum class CoordinateUnits { None = 0, Pixel, Millimeter, Self, Parent, Screen };
    enum class FitRules { Width = 0, Height, Fit, FitAspect };
    enum class Alignments { None = 0, Origin, Start, Middle, End };
    enum class DistributeAxes { None = 0, X, Y };
    enum class DistributeModes { None = 0, Start, Middle, End, Distribute, Spread };
    enum class CollisionModes { None = 0, Geometry, Transparency };

    Ref<SpriteGUIWidget> NormalizationRuleTemplate;
    CoordinateUnits NormalizationUnitX = CoordinateUnits::None;
    CoordinateUnits NormalizationUnitY = CoordinateUnits::None;
    FitRules NormalizationFit = FitRules::FitAspect;
    Vector2 NormalizationScale{1, 1};
    /// The control is turned a quarter: its x settings act on its y size and back.
    bool NormalizationFlipXY = false;
    Alignments AlignmentX = Alignments::None;
    Alignments AlignmentY = Alignments::None;
    CoordinateUnits AlignmentUnitsX = CoordinateUnits::None;
    CoordinateUnits AlignmentUnitsY = CoordinateUnits::None;
    Vector2 AlignmentOffset;
    bool UseOriginX = false;
    bool UseOriginY = false;
    /// The point placed instead of the pivot, as shares of the scaled bounds from their minimum.
    Vector2 Origin;
    DistributeAxes DistributeAxis = DistributeAxes::None;
    DistributeModes DistributeMode = DistributeModes::None;
    /// Write the normalised size into the bounds rather than the local scale.
    bool NormalizeBounds = false;
    /// The bounds of a control without a mesh.
    Bounds NonmeshBounds;
    CollisionModes CollisionMode = CollisionModes::Transparency;

    static void Describe(Type<SpriteGUIWidget>& type);

    /// In the control's own space: its mesh's bounds, else `NonmeshBounds`.
    Bounds GetBounds();
    /// The bounds' corners times the local scale.
    Bounds GetScaledBounds();
    void SetBounds(const Bounds& bounds);
    void SetBounds(Vector3 centre, Vector3 size) { SetBounds(Bounds(centre, size)); }
    /// Places the control in its parent's space, its origin point there where the flags say so.
    void SetPosWithOrigin(float x, float y);
    static Bounds FlipBoundsXY(Bounds bounds);
    template <class T>
    static void FlipVars(T& a, T& b) {
        std::swap(a, b);
    }

    void InitListeners();
    void Listen();
    void ListenRecursive();
    void UpdateLayout();
    void UpdateNormalization();
    void UpdateAlignment();
    void UpdateDistribution();
    /// Whether the ray meets the control, and, by `CollisionMode`, an opaque part of its picture.
    bool DetectCollision(Ray ray, float distance);

    Ref<SpriteGUIWidget> ParentWidget() const { return this_parent_widget; }

private:
    void OnEnabled() override;
    void Start() override;
    void Update() override;
    void OnChanged();
    void ParentChanged();

    std::optional<ChangeListener<Vector3>> position_listener, scale_listener;
    std::optional<ChangeListener<Transform*>> parent_listener;
    std::optional<ChangeListener<int>> childcount_listener;
    std::optional<ChangeListener<SpriteGUIWidget*>> NormalizationRuleTemplate_listener;
    std::optional<ChangeListener<CoordinateUnits>> NormalizationUnitX_listener, NormalizationUnitY_listener;
    std::optional<ChangeListener<FitRules>> NormalizationFit_listener;
    std::optional<ChangeListener<Vector2>> NormalizationScale_listener;
    std::optional<ChangeListener<bool>> NormalizationFlipXY_listener;
    std::optional<ChangeListener<Alignments>> AlignmentX_listener, AlignmentY_listener;
    std::optional<ChangeListener<CoordinateUnits>> AlignmentUnitsX_listener, AlignmentUnitsY_listener;
    std::optional<ChangeListener<Vector2>> AlignmentOffset_listener;
    std::optional<ChangeListener<bool>> UseOriginX_listener, UseOriginY_listener;
    std::optional<ChangeListener<Vector2>> Origin_listener;
    std::optional<ChangeListener<DistributeAxes>> DistributeAxis_listener;
    std::optional<ChangeListener<DistributeModes>> DistributeMode_listener;
    std::optional<ChangeListener<bool>> NormalizeBounds_listener;
    std::optional<ChangeListener<Bounds>> NonmeshBounds_listener;
    bool listeners_initialized = false;

    Ref<Transform> this_parent;
    Ref<SpriteGUIWidget> this_parent_widget;
    Ref<BasicMeshRenderer> mesh_filter;
    bool mesh_filter_known_ = false;
    std::vector<Ref<SpriteGUIWidget>> wrk_child_wdigets;
    std::vector<float> wrk_child_positions;
};

/// The one controller of a sprite interface: it holds the interface's camera and its root container, fits them to the
/// screen, lays the controls out when they changed and finds the control under the pointer.
class SpriteGUIController final : public Zelk::ToolKit::BehaviourSingleton<SpriteGUIController> {
public:
    static constexpr BehaviourSingletonAttribute kSingleton{
        .OnlyActive = true, .AutoCreate = false, .KeepAcrossSceneLoads = false};

    Ref<Camera> cam;
    Ref<Transform> root_container;
    Ref<SpriteGUIWidget> root_widget;

    static void Describe(Type<SpriteGUIController>& type);

    void SetDirty() { is_dirty = true; }
    bool IsDirty() const { return is_dirty; }
    Ref<SpriteGUIWidget> WidgetUnderMouse();
    Ref<SpriteGUIWidget> PrevWidgetUnderMouse();
    Ref<SpriteGUIWidget> LastWidgetUnderMouse();
    /// The control that was under the pointer when a button went down, as of the latest late step.
    Ref<SpriteGUIWidget> ClickedWidget() const { return clickedWidget_; }
    /// The control counts as under the pointer for the rest of this frame and the next `nframes` frames.
    void EmulateMouseCollision(Ref<SpriteGUIWidget> widget, int nframes);

    void Setup();
    void UpdateScreen();
    void UpdateLayout();
    void DetectMouseCollision();

private:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    bool is_dirty = false;
    Ref<SpriteGUIWidget> _WidgetUnderMouse, _PrevWidgetUnderMouse, _LastWidgetUnderMouse;
    Ref<SpriteGUIWidget> clickedWidget_;
    int last_collision_frame = -1;
};

}  // namespace Zelk::ToolKit::LegacyDrawing

namespace Zelk::ToolKit::Coloring {
using LegacyDrawing::SpriteGUIController;
using LegacyDrawing::SpriteGUIWidget;
}  // namespace Zelk::ToolKit::Coloring

namespace Zelk::ToolKit::LegacyDrawing {

/// Fits the camera of its object, before each cull, so that a world rectangle's height fills the part of the screen
/// that the interface leaves free between four anchor controls.
class SpriteGUICamFitter final : public Behaviour {
public:
    Ref<SpriteGUIWidget> AnchorUp, AnchorDown, AnchorLeft, AnchorRight;
    /// How far from an anchor's centre the free area ends, in the anchor's half-extents.
    float MarginUp = 1, MarginDown = 1, MarginLeft = 1, MarginRight = 1;
    Ref<Camera> GUI_Camera;
    Rect TargetRect;

    static void Describe(Type<SpriteGUICamFitter>& type);
    void FitCam();
    /// An anchor's projected centre plus its extents times the margin, in the interface camera's viewport.
    Vector3 CalcBorderPos(const Ref<SpriteGUIWidget>& widget, float margin) const;
    /// The viewport box of the box's corners taken through the matrix.
    static Bounds ProjectBounds(const Bounds& box, const Matrix4x4& matrix, const Camera& camera);
    /// The world point of the fitted camera's viewport point at distance 0.
    Vector3 Proj(float x, float y) const;

private:
    void Start() override;
    void OnPreCull() override { FitCam(); }
    Ref<Camera> cam;
};

}  // namespace Zelk::ToolKit::LegacyDrawing

namespace Zelk::ToolKit::LegacyDrawing::GUI {

/// Squashes and stretches its control when a finger presses it, or slides onto it while held.
class WidgetWobbleReaction final : public Behaviour {
public:
    float Duration = 0.5f;
    int Cycles = 5;
    float PowerDecay = 1;
    float Amplitude = 0.125f;
    Vector2 ExtraScale{1, 1};
    /// A share of `Duration` before another wobble may start.
    float RefractoryTime = 0.5f;
    bool Locked = false;
    bool ReactToClickOnly = false;

    static void Describe(Type<WidgetWobbleReaction>& type);
    void TriggerReaction();
    bool IsReacting() const { return is_reacting; }
    bool IsReady() const { return !is_reacting || ReactionStarted(); }
    bool ReactionStarted() const { return reactionStarted_; }
    bool ReactionEnded() const { return reactionEnded_; }

private:
    void Start() override;
    void Update() override;

    Ref<SpriteGUIWidget> widget;
    Vector2 initial_scale{1, 1};
    bool is_reacting = false;
    float start_time = 0;
    bool reactionStarted_ = false;
    bool reactionEnded_ = false;
};

/// Spins its control, or runs through pictures on it, when a finger presses it.
class WidgetSwirlReaction final : public Behaviour {
public:
    float Duration = 0.5f;
    float PowerDecay = 1;
    /// Degrees a second at the start.
    float Speed = 2000;
    float RefractoryTime = 1;
    bool rotateTextures = false;
    std::vector<std::shared_ptr<Texture>> textures;

    static void Describe(Type<WidgetSwirlReaction>& type);
    void TriggerReaction();
    bool IsReacting() const { return is_reacting; }
    bool ReactionEnded() const { return reactionEnded_; }

private:
    void Start() override;
    void Update() override;

    Ref<SpriteGUIWidget> widget;
    bool is_reacting = false;
    float start_time = 0;
    bool reactionEnded_ = false;
    float texture_t = 0;
};

}  // namespace Zelk::ToolKit::LegacyDrawing::GUI
