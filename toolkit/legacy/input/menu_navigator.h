#pragma once

// Menu navigation: on a television with a remote, or with keys and pads, the arrows move a selection between the
// buttons of a menu and "Submit" presses it. The multi-touch input runs the navigator inside its refresh and drives its
// own pointer from it, so a navigated button hears the same messages as one under a finger.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math/geometry.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

class InputMTButton;

enum class ResetSelectionMode {
    Never = 0,
    /// On the first activation only.
    AtStart = 1,
    Always = 2,
};

/// Marks a menu. Its buttons are the `InputMTButton`s below it and below its extra hierarchies, except those of a
/// menu nested inside it. It takes part while it is enabled.
class InputMTMenu final : public Behaviour {
public:
    /// The live menu of the highest priority is navigated.
    int Priority = 0;
    bool LoopX = false;
    bool LoopY = false;
    /// Degrees, 0 to 90: the widest angle between the pressed direction and a candidate.
    float AngleLimit = 45;
    /// Seconds that a held direction waits before it repeats, and between repeats; 0 or less ends repeating.
    float RepeatDelay = 0.35f;
    float RepeatTime = 0.15f;
    Ref<SceneObject> FistItem;
    /// False: the first press only selects `FistItem`. True: that happens silently and the press moves on from it.
    bool FirstImplicit = false;
    ResetSelectionMode ResetSelection = ResetSelectionMode::Never;
    /// The input button that presses the selection.
    std::string ButtonName = "Submit";
    Ref<SceneObject> Selected;
    /// Presses and steps move the pointer of the multi-touch input and its button 0.
    bool EmulateMouse = false;
    std::vector<Ref<Transform>> ExtraHierarchies;
    bool wasActivated = false;

    static void Describe(Type<InputMTMenu>& type);

    void OnActivation();
    /// Each button of the menu in turn: its own subtree first, then the extra ones.
    void Process(const std::function<void(InputMTButton&)>& buttonProcessor);

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void Visit(const Transform& node, bool isMenuRoot, const std::function<void(InputMTButton&)>& processor);
};

/// A button that navigation can select and press.
class InputMTButton final : public Behaviour {
public:
    /// The main camera, looked up again once it is gone or untagged.
    struct CachedMainCamera {
        static constexpr const char* Tag = "MainCamera";
        static Ref<Camera> Get();
    };

    /// An input button, or axis pseudo-button such as "Horizontal:Left", that presses this button directly.
    std::string ButtonName;
    /// One that is not selectable reacts only to its own `ButtonName`.
    bool Selectable = true;
    /// The menu's button presses it while it is selected.
    bool ReactToDefault = true;
    /// Selecting it presses and releases it at once.
    bool ReactToSelection = false;
    /// For the projection; the main camera when none.
    Ref<Camera> OwnerCamera;
    /// Whose renderers give the bounds; the button's own object when none.
    Ref<SceneObject> BoundsObject;
    /// When not empty, the only objects that may be reached from or reach this button along that axis.
    std::vector<Ref<SceneObject>> HorizontalConnections;
    std::vector<Ref<SceneObject>> VerticalConnections;
    Ref<SceneObject> TransitionLeft;
    Ref<SceneObject> TransitionRight;
    Ref<SceneObject> TransitionUp;
    Ref<SceneObject> TransitionDown;
    /// On the screen: x and y in pixels, z the depth. As last computed.
    Bounds bounds;
    bool bounds_initialized = false;

    static void Describe(Type<InputMTButton>& type);

    /// Recomputes `bounds` from the renderers; gives whether any was found.
    bool CalcBounds();
    /// Of any object, through the main camera; an empty box for none.
    static Bounds CalcBounds(Ref<SceneObject> target);
    /// Merges `bounds` into the box, if it could be computed; the first merge copies.
    void UpdateBounds(Bounds& total, bool& isInitialized);
    static void UpdateBounds(Bounds& total, bool& isInitialized, Vector3 point);
    static void UpdateBounds(Bounds& total, bool& isInitialized, const Bounds& other);

    bool CanConnect(Ref<SceneObject> other, bool canGoX, bool canGoY) const;
    Ref<SceneObject> GetTransition(int moveX, int moveY) const;
    /// The nearest live menu on this object or above it.
    Ref<InputMTMenu> Menu() const;

    static Bounds ProjectBounds(const Bounds& world, Ref<Camera> camera);
};

/// Moves the selection of the current menu. One lives in the multi-touch input, which calls `RefreshMenu` once a
/// refresh.
class MenuNavigator {
public:
    static constexpr const char* HorizontalAxisName = "Horizontal";
    static constexpr const char* VerticalAxisName = "Vertical";
    static constexpr const char* HorizontalLeftButtonName = "Horizontal:Left";
    static constexpr const char* HorizontalRightButtonName = "Horizontal:Right";
    static constexpr const char* VerticalUpButtonName = "Vertical:Up";
    static constexpr const char* VerticalDownButtonName = "Vertical:Down";
    /// Seconds between two steps.
    static constexpr float MinNavigationDelay = 0.05f;

    /// A button is pressed or released at its screen bounds.
    Event<Ref<SceneObject>, const Bounds&, bool, bool> OnInteraction;
    /// The selection leaves a button in a direction.
    Event<Ref<SceneObject>, int, int> OnNavigation;

    void AddMenu(Ref<InputMTMenu> menu);
    void RemoveMenu(Ref<InputMTMenu> menu);
    /// The live menu of the highest priority; dead ones met on the way are dropped.
    Ref<InputMTMenu> FindMenu();
    void RefreshMenu(Ref<InputMTMenu> menu, Ref<SceneObject> dragObject);
    void Initialize();

    /// On a television, whether a key went down in this frame; elsewhere whether one is held.
    static bool AnyKey();
    static float AxisSignThreshold();
    static int GetAxisSign(std::string_view axis, bool raw);

    const std::vector<Ref<InputMTMenu>>& Menus() const { return menus_; }

private:
    /// The search for the best button in the pressed direction.
    struct ButtonSearcher {
        Ref<InputMTMenu> menu;
        Ref<InputMTButton> selectedButton;
        Bounds totalBounds;
        bool pressX = false;
        bool pressY = false;
        Vector2 origin;
        Vector2 direction;
        int flipX = 0;
        int flipY = 0;
        float bestCost = 0;
        Ref<InputMTButton> bestButton;

        void Setup(Ref<InputMTMenu> navigated, const Bounds& total, bool x, bool y, Ref<InputMTButton> selected,
                   const Bounds& activeBox, int moveX, int moveY);
        void Search(InputMTButton& button);
        void Score(InputMTButton& button, Vector2 point);
    };

    void ProcessNavigationRepeat(Ref<InputMTMenu> menu, bool& pressX, bool& pressY);
    void NavigateMenu(Ref<InputMTMenu> menu, const Bounds& totalBounds, bool pressX, bool pressY);
    Ref<SceneObject> MoveSelection(Ref<InputMTMenu> menu, const Bounds& totalBounds, bool pressX, bool pressY);
    void CheckButton(Ref<InputMTMenu> menu, Ref<InputMTButton> button, std::string_view buttonName);
    bool IsButtonDown(std::string_view name) const;
    bool IsButtonUp(std::string_view name) const;

    bool previousAnyKey_ = false;
    int moveX_ = 0;
    int moveY_ = 0;
    int previousMoveX_ = 0;
    int previousMoveY_ = 0;
    float keyRepeatPeriod_ = 0;
    float lastNavigationTime_ = 0;
    Ref<InputMTMenu> lastMenu_;
    std::vector<Ref<InputMTMenu>> menus_;
    ButtonSearcher buttonSearcher_;
};

}  // namespace Zelk::ToolKit
