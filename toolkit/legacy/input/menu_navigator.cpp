/*
 * Turns axis and button input into steps of a menu's selection and into press and release events.
 * A refresh reads the axis signs, derives presses from the change since the last refresh, lets the
 * repeat timer drop or add some, then walks the menu's buttons to project them to the screen. Only
 * after that walk can the direction search run, since it compares those fresh screen boxes. The
 * signs of the current and previous refresh are shared state: both the steps and the axis
 * pseudo-buttons are read from them.
 */
#include "toolkit/legacy/input/menu_navigator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/math/scalar.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/legacy/input/input_mt.h"

namespace Zelk::ToolKit {
namespace {

/// The axes are read unsmoothed, so a key counts from the frame it goes down.
constexpr bool kRawAxes = true;
// An axis value equal to the threshold counts, so 1 accepts only full deflection, while 0.1 lets a
// slight tilt through.
constexpr float kTvAxisThreshold = 1;
constexpr float kAxisThreshold = 0.1f;
constexpr float kDegreesPerRadian = 57.29578f;

// An empty list means no restriction, not that nothing is allowed.
bool ListAllows(const std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& other) {
    return list.empty() || std::ranges::any_of(list, [&](const Ref<SceneObject>& each) { return each == other; });
}

Ref<InputMTButton> ButtonOf(const Ref<SceneObject>& object) {
    return object ? object->GetComponent<InputMTButton>() : nullptr;
}

// A button gives the box it stored when last computed, without a new projection; any other object
// gives a box of zero size at its projected position.
Bounds BoundsOf(const Ref<SceneObject>& object) {
    const Ref<InputMTButton> button = ButtonOf(object);
    return button ? button->bounds : InputMTButton::CalcBounds(object);
}

/// The renderers of an object's subtree, skipping objects that are switched off themselves.
void CollectRenderers(const Transform& node, std::vector<Ref<Renderer>>& renderers) {
    // Returning here cuts off the whole subtree, so children of a switched-off object are skipped
    // even if they are on themselves. Parents above the starting object are not looked at.
    if (!node.sceneObject->ActiveSelf()) return;
    for (const Ref<Renderer>& renderer : node.GetComponents<Renderer>()) renderers.push_back(renderer);
    for (const Transform* child : node.ChildList()) CollectRenderers(*child, renderers);
}

}  // namespace

// The menu.

void InputMTMenu::Describe(Type<InputMTMenu>& type) {
    type.Field("Priority", &InputMTMenu::Priority)
        .Field("LoopX", &InputMTMenu::LoopX)
        .Field("LoopY", &InputMTMenu::LoopY)
        .Field("AngleLimit", &InputMTMenu::AngleLimit)
        .Field("RepeatDelay", &InputMTMenu::RepeatDelay)
        .Field("RepeatTime", &InputMTMenu::RepeatTime)
        .Field("FistItem", &InputMTMenu::FistItem)
        .Field("FirstImplicit", &InputMTMenu::FirstImplicit)
        .Field("ResetSelection", &InputMTMenu::ResetSelection)
        .Field("ButtonName", &InputMTMenu::ButtonName)
        .Field("Selected", &InputMTMenu::Selected)
        .Field("EmulateMouse", &InputMTMenu::EmulateMouse)
        .Field("ExtraHierarchies", &InputMTMenu::ExtraHierarchies);
}

void InputMTMenu::OnEnabled() { InputMT::AddMenu(this); }

void InputMTMenu::OnDisabled() { InputMT::RemoveMenu(this); }

void InputMTMenu::OnActivation() {
    // Runs each time the navigated menu changes to this one. With `AtStart`, a menu that is left
    // and entered again keeps its selection; with `Always` it goes back to `FistItem`, which
    // clears the selection if that is empty.
    if (ResetSelection == ResetSelectionMode::Always ||
        (ResetSelection == ResetSelectionMode::AtStart && !wasActivated))
        Selected = FistItem;
    wasActivated = true;
}

void InputMTMenu::Process(const std::function<void(InputMTButton&)>& buttonProcessor) {
    Visit(*transform, true, buttonProcessor);
    for (const Ref<Transform>& extra : ExtraHierarchies) {
        if (extra) Visit(*extra, false, buttonProcessor);
    }
}

void InputMTMenu::Visit(const Transform& node, bool isMenuRoot, const std::function<void(InputMTButton&)>& processor) {
    // The test covers the parents too, which matters for the extra hierarchies, as they can hang
    // under an inactive object elsewhere.
    if (!node.sceneObject->ActiveInHierarchy()) return;
    const Ref<InputMTButton> button = node.GetComponent<InputMTButton>();
    // Handled before the nested menu check, so a button on the same object as a nested menu is
    // still visited from the outer one.
    if (button && button->Enabled()) processor(*button);
    if (!isMenuRoot) {
        const Ref<InputMTMenu> nested = node.GetComponent<InputMTMenu>();
        // A menu inside this one keeps its own buttons.
        if (nested && nested->Enabled() && !nested.SameAs(Handle(this))) return;
    }
    for (const Transform* child : node.ChildList()) Visit(*child, false, processor);
}

// The button.

void InputMTButton::Describe(Type<InputMTButton>& type) {
    type.Field("ButtonName", &InputMTButton::ButtonName)
        .Field("Selectable", &InputMTButton::Selectable)
        .Field("ReactToDefault", &InputMTButton::ReactToDefault)
        .Field("ReactToSelection", &InputMTButton::ReactToSelection)
        .Field("OwnerCamera", &InputMTButton::OwnerCamera)
        .Field("BoundsObject", &InputMTButton::BoundsObject)
        .Field("HorizontalConnections", &InputMTButton::HorizontalConnections)
        .Field("VerticalConnections", &InputMTButton::VerticalConnections)
        .Field("TransitionLeft", &InputMTButton::TransitionLeft)
        .Field("TransitionRight", &InputMTButton::TransitionRight)
        .Field("TransitionUp", &InputMTButton::TransitionUp)
        .Field("TransitionDown", &InputMTButton::TransitionDown);
}

Ref<Camera> InputMTButton::CachedMainCamera::Get() {
    static Ref<Camera> cached;
    // One camera is shared by all buttons; the tag is compared on each call, so retagging the
    // cached camera leads to a new lookup.
    if (!cached || cached->sceneObject->tag != Tag) cached = Camera::Main();
    return cached;
}

bool InputMTButton::CalcBounds() {
    const Ref<SceneObject> root = BoundsObject ? BoundsObject : sceneObject;
    const Ref<Camera> camera = OwnerCamera ? OwnerCamera : CachedMainCamera::Get();
    // Without a visible renderer the box stays this single projected point, so `bounds` still has
    // a position while the result is false.
    bounds = ProjectBounds(Bounds(transform->Position(), Vector3::Zero()), camera);
    // Cleared so that the first renderer's box replaces the point above. Merging instead would
    // stretch the box to the object's pivot, which may lie outside what is drawn.
    bounds_initialized = false;
    std::vector<Ref<Renderer>> renderers;
    CollectRenderers(*root->transform, renderers);
    for (const Ref<Renderer>& renderer : renderers) {
        if (!renderer->Enabled()) continue;
        const Bounds projected = ProjectBounds(renderer->WorldBounds(), camera);
        UpdateBounds(bounds, bounds_initialized, projected);
    }
    return bounds_initialized;
}

Bounds InputMTButton::CalcBounds(Ref<SceneObject> target) {
    if (!target) return {};
    return ProjectBounds(Bounds(target->transform->Position(), Vector3::Zero()), CachedMainCamera::Get());
}

void InputMTButton::UpdateBounds(Bounds& total, bool& isInitialized) {
    // Recomputes this button's own `bounds` as a side effect; a button with no enabled renderer
    // leaves the total untouched.
    if (CalcBounds()) UpdateBounds(total, isInitialized, bounds);
}

void InputMTButton::UpdateBounds(Bounds& total, bool& isInitialized, Vector3 point) {
    if (isInitialized) {
        total.Encapsulate(point);
    } else {
        // The first point starts a box of zero size; encapsulating into a default box would keep
        // that box's old contents in the total.
        total = Bounds(point, Vector3::Zero());
        isInitialized = true;
    }
}

void InputMTButton::UpdateBounds(Bounds& total, bool& isInitialized, const Bounds& other) {
    if (isInitialized) {
        total.Encapsulate(other);
    } else {
        total = other;
        isInitialized = true;
    }
}

bool InputMTButton::CanConnect(Ref<SceneObject> other, bool canGoX, bool canGoY) const {
    if (!other) return true;
    // With both axes pressed one permitting list is enough. No object on the other side, as when
    // nothing is selected, restricts nothing.
    return (canGoX && ListAllows(HorizontalConnections, other)) || (canGoY && ListAllows(VerticalConnections, other));
}

Ref<SceneObject> InputMTButton::GetTransition(int moveX, int moveY) const {
    // Horizontal goes before vertical: a move of (1, -1) gives `TransitionRight`, even when that
    // one is empty.
    if (moveX < 0) return TransitionLeft;
    if (moveX > 0) return TransitionRight;
    if (moveY < 0) return TransitionDown;
    if (moveY > 0) return TransitionUp;
    return nullptr;
}

Ref<InputMTMenu> InputMTButton::Menu() const {
    for (Ref<Transform> node = transform; node; node = node->Parent()) {
        if (const Ref<InputMTMenu> menu = node->GetComponent<InputMTMenu>()) return menu;
    }
    return nullptr;
}

Bounds InputMTButton::ProjectBounds(const Bounds& world, Ref<Camera> camera) {
    // Without a camera the box stays in world units.
    if (!camera) return world;
    std::array<Vector3, 8> corners;
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the index choose the signs: 5 is binary 101 and gives (+x, -y,
        // +z). All eight corners are projected because, under a turned or perspective camera, any
        // of them can be the outermost on the screen.
        const Vector3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
        corners[corner] = camera->WorldToScreenPoint(world.center + Vector3::Scale(world.extents, sign));
    }
    return Bounds::Around(corners);
}

// The navigator.

void MenuNavigator::AddMenu(Ref<InputMTMenu> menu) {
    if (std::ranges::find(menus_, menu) == menus_.end()) menus_.push_back(menu);
}

void MenuNavigator::RemoveMenu(Ref<InputMTMenu> menu) { std::erase(menus_, menu); }

Ref<InputMTMenu> MenuNavigator::FindMenu() {
    // Ascending, so the highest priority ends at the back. The sort is stable: among equal
    // priorities the later entry stays later and wins. Empty references count as 0, so the
    // projection never reads through them.
    std::ranges::stable_sort(menus_, {}, [](const Ref<InputMTMenu>& menu) { return menu ? menu->Priority : 0; });
    while (!menus_.empty()) {
        if (menus_.back()) return menus_.back();
        // Only dead entries at the back are dropped; one below a live menu stays until it gets
        // there.
        menus_.pop_back();
    }
    return nullptr;
}

// Takes the present key state as the baseline, so it does not register as a change in the first
// refresh.
void MenuNavigator::Initialize() { previousAnyKey_ = AnyKey(); }

bool MenuNavigator::AnyKey() { return SystemUtilitiesProxy::IsTV() ? Input::AnyKeyDown() : Input::AnyKey(); }

float MenuNavigator::AxisSignThreshold() { return SystemUtilitiesProxy::IsTV() ? kTvAxisThreshold : kAxisThreshold; }

int MenuNavigator::GetAxisSign(std::string_view axis, bool raw) {
    const float value = raw ? Input::GetAxisRaw(axis) : Input::GetAxis(axis);
    // Off television 0.05 gives 0 and -0.1 gives -1; on television 0.9 still gives 0.
    if (Math::Abs(value) < AxisSignThreshold()) return 0;
    return value >= 0 ? 1 : -1;
}

void MenuNavigator::RefreshMenu(Ref<InputMTMenu> menu, Ref<SceneObject> dragObject) {
    // The signs are shifted before the early return for a missing menu, so a direction held while
    // no menu is up does not look newly pressed when one appears.
    previousMoveX_ = moveX_;
    previousMoveY_ = moveY_;
    moveX_ = GetAxisSign(HorizontalAxisName, kRawAxes);
    moveY_ = GetAxisSign(VerticalAxisName, kRawAxes);
    // A press is a change to a nonzero sign: going from -1 straight to 1 counts, returning to 0
    // does not.
    bool pressX = moveX_ != 0 && moveX_ != previousMoveX_;
    bool pressY = moveY_ != 0 && moveY_ != previousMoveY_;
    const bool anyKey = AnyKey();
    // Both directions of change count, so releasing a key also gets past the early return below
    // and can be reported.
    const bool anyKeyChanged = anyKey != previousAnyKey_;
    previousAnyKey_ = anyKey;
    // Two empty references count as unchanged. `lastMenu_` is updated even when there is no menu,
    // so the same menu coming back after a gap is activated again.
    const bool menuChanged = !(menu == lastMenu_ || (!menu && !lastMenu_));
    lastMenu_ = menu;

    if (!menu) return;
    if (menuChanged) menu->OnActivation();
    // May clear the two flags or set them again, so it has to run before they are tested.
    ProcessNavigationRepeat(menu, pressX, pressY);
    if (!anyKeyChanged && !pressX && !pressY) return;

    // Screen bounds are recomputed only in steps that may need them.
    Bounds total;
    bool totalFound = false;
    // Selectable buttons build the total box here and are pressed only through the selection
    // below; the others get an empty default name and so answer to their own `ButtonName` alone.
    menu->Process([&](InputMTButton& button) {
        if (button.Selectable) {
            button.UpdateBounds(total, totalFound);
        } else {
            CheckButton(menu, Ref<InputMTButton>(button), {});
        }
    });
    // A drag in progress blocks steps but not presses. The selection is checked after the move, so
    // a press in the same refresh goes to the newly selected button.
    if ((pressX || pressY) && totalFound && !dragObject) NavigateMenu(menu, total, pressX, pressY);
    if (menu->Selected) CheckButton(menu, ButtonOf(menu->Selected), menu->ButtonName);
}

void MenuNavigator::ProcessNavigationRepeat(Ref<InputMTMenu> menu, bool& pressX, bool& pressY) {
    const float now = Time::Real();
    if (pressX || pressY) {
        // A press that comes 0.05 seconds or less after the last step is dropped and does not
        // restart the timer.
        if (now > lastNavigationTime_ + MinNavigationDelay) {
            lastNavigationTime_ = now;
        } else {
            pressX = pressY = false;
        }
    }
    if (moveX_ == 0 && moveY_ == 0) {
        // The long first wait is armed only while both axes rest; switching direction without a
        // rest keeps the current period. With a delay of 0.35 and a time of 0.15, a press at 1.00
        // repeats just after 1.35, then about every 0.15.
        keyRepeatPeriod_ = Math::Max(menu->RepeatDelay, Math::Max(menu->RepeatTime, MinNavigationDelay));
    } else if (menu->RepeatTime > 0 && now > lastNavigationTime_ + keyRepeatPeriod_) {
        lastNavigationTime_ = now;
        keyRepeatPeriod_ = Math::Max(menu->RepeatTime, MinNavigationDelay);
        // Repeats are handed back as ordinary presses, on both axes if both are held.
        pressX = moveX_ != 0;
        pressY = moveY_ != 0;
    }
}

void MenuNavigator::NavigateMenu(Ref<InputMTMenu> menu, const Bounds& totalBounds, bool pressX, bool pressY) {
    const Ref<SceneObject> found = MoveSelection(menu, totalBounds, pressX, pressY);
    // Read after the search, because `MoveSelection` may itself have selected `FistItem`; the
    // event and the comparison below must start from that.
    const Ref<SceneObject> before = menu->Selected;
    const int dx = !pressX ? 0 : moveX_ < 0 ? -1 : 1;
    const int dy = !pressY ? 0 : moveY_ < 0 ? -1 : 1;
    OnNavigation(before, dx, dy);
    // A handler of `OnNavigation` may change the selection; its choice then stands and the found
    // object is discarded.
    if (found && menu->Selected.SameAs(before)) menu->Selected = found;

    if (!menu->Selected || !menu->EmulateMouse) return;
    const Ref<InputMTButton> button = ButtonOf(menu->Selected);
    const Bounds bounds = BoundsOf(menu->Selected);
    const bool react = button && button->ReactToSelection;
    // Both flags false still raises the event, which reports the new position without a press;
    // both true is a press and release in one.
    OnInteraction(menu->Selected, bounds, react, react);
}

Ref<SceneObject> MenuNavigator::MoveSelection(Ref<InputMTMenu> menu, const Bounds& totalBounds, bool pressX,
                                              bool pressY) {
    if (menu->FistItem && !menu->Selected) {
        if (!menu->FirstImplicit) return menu->FistItem;
        menu->Selected = menu->FistItem;
    }
    // With nothing selected the search starts from the middle of all selectable buttons.
    const Bounds activeBox = menu->Selected ? BoundsOf(menu->Selected) : Bounds(totalBounds.center, Vector3::Zero());
    const Ref<InputMTButton> selected = ButtonOf(menu->Selected);
    if (selected) {
        Ref<SceneObject> transition;
        // Only one transition is considered, horizontal first. Pressing right and down with just
        // `TransitionDown` set ignores it and goes on to the search, as does an inactive target.
        if (pressX && moveX_ < 0) {
            transition = selected->TransitionLeft;
        } else if (pressX && moveX_ != 0) {
            transition = selected->TransitionRight;
        } else if (pressY && moveY_ < 0) {
            transition = selected->TransitionDown;
        } else if (pressY && moveY_ != 0) {
            transition = selected->TransitionUp;
        }
        if (transition && transition->ActiveInHierarchy()) return transition;
    }
    buttonSearcher_.Setup(menu, totalBounds, pressX, pressY, selected, activeBox, moveX_, moveY_);
    menu->Process([this](InputMTButton& button) { buttonSearcher_.Search(button); });
    // Takes the result and empties the field, so the searcher keeps no reference to the button
    // between searches.
    const Ref<InputMTButton> best = std::exchange(buttonSearcher_.bestButton, nullptr);
    return best ? best->sceneObject : nullptr;
}

void MenuNavigator::CheckButton(Ref<InputMTMenu> menu, Ref<InputMTButton> button, std::string_view buttonName) {
    if (!button || !menu->EmulateMouse) return;
    const std::string_view defaultName = button->ReactToDefault ? buttonName : std::string_view();
    // Either name triggers, but both together give one event. Press and release are tested
    // separately, so one refresh can raise both, press first.
    if (IsButtonDown(defaultName) || IsButtonDown(button->ButtonName))
        OnInteraction(button->sceneObject, button->bounds, true, false);
    if (IsButtonUp(defaultName) || IsButtonUp(button->ButtonName))
        OnInteraction(button->sceneObject, button->bounds, false, true);
}

bool MenuNavigator::IsButtonDown(std::string_view name) const {
    if (name.empty()) return false;
    // A pseudo-button is an edge of the axis sign: going from -1 to 1 in one refresh releases the
    // left one and presses the right one.
    if (name == HorizontalLeftButtonName) return moveX_ < 0 && previousMoveX_ >= 0;
    if (name == HorizontalRightButtonName) return moveX_ > 0 && previousMoveX_ <= 0;
    if (name == VerticalUpButtonName) return moveY_ > 0 && previousMoveY_ <= 0;
    if (name == VerticalDownButtonName) return moveY_ < 0 && previousMoveY_ >= 0;
    return Input::GetButtonDown(name);
}

bool MenuNavigator::IsButtonUp(std::string_view name) const {
    if (name.empty()) return false;
    if (name == HorizontalLeftButtonName) return previousMoveX_ < 0 && moveX_ >= 0;
    if (name == HorizontalRightButtonName) return previousMoveX_ > 0 && moveX_ <= 0;
    if (name == VerticalUpButtonName) return previousMoveY_ > 0 && moveY_ <= 0;
    if (name == VerticalDownButtonName) return previousMoveY_ < 0 && moveY_ >= 0;
    return Input::GetButtonUp(name);
}

// The direction search.

void MenuNavigator::ButtonSearcher::Setup(Ref<InputMTMenu> navigated, const Bounds& total, bool x, bool y,
                                          Ref<InputMTButton> selected, const Bounds& activeBox, int moveX, int moveY) {
    menu = navigated;
    selectedButton = selected;
    totalBounds = total;
    pressX = x;
    pressY = y;
    origin = activeBox.center.XY();
    // Built from the held signs, not the new presses: holding right while pressing up searches
    // along (0.71, 0.71), yet `pressX` is false and only the vertical lists apply. Unit length
    // makes the dot product in `Score` a distance in pixels.
    direction = Vector2(static_cast<float>(moveX), static_cast<float>(moveY)).Normalized();
    flipX = menu->LoopX ? 1 : 0;
    flipY = menu->LoopY ? 1 : 0;
    bestCost = Math::kInfinity;
    bestButton = nullptr;
}

void MenuNavigator::ButtonSearcher::Search(InputMTButton& button) {
    // The flag comes from the walk in `RefreshMenu`; without it the box is only a placeholder
    // point.
    if (!button.Selectable || !button.bounds_initialized) return;
    if (button.sceneObject == menu->Selected) return;
    if (!button.CanConnect(menu->Selected, pressX, pressY)) return;
    // Both ends must agree: the candidate has to accept the selection and the selection the
    // candidate.
    if (selectedButton && !selectedButton->CanConnect(button.sceneObject, pressX, pressY)) return;
    const Vector3 size = totalBounds.Size();
    // Looping tries copies of the button shifted by the total size. With a width of 800, a button
    // at x = 100 also stands at -700 and 900; from 700, pressing right finds the copy at 900, and
    // the selection wraps around.
    for (int i = -flipY; i <= flipY; ++i) {
        for (int j = -flipX; j <= flipX; ++j) {
            Score(button, Vector2(button.bounds.center.x + size.x * static_cast<float>(j),
                                  button.bounds.center.y + size.y * static_cast<float>(i)));
        }
    }
}

void MenuNavigator::ButtonSearcher::Score(InputMTButton& button, Vector2 point) {
    const Vector2 d = point - origin;
    const float along = Vector2::Dot(d, direction);
    // Drops points behind or exactly beside the origin, and the origin itself, which leaves angles
    // from 0 to below 90 degrees.
    if (along <= 0) return;
    const float across = (d - direction * along).Magnitude();
    if (std::atan2(across, along) * kDegreesPerRadian > menu->AngleLimit) return;
    // Sideways offset counts on top of distance, so straight targets win. An offset of (100, 0) to
    // the right costs 100; (60, 40) is nearer at about 72 but costs about 112.
    const float cost = across + d.Magnitude();
    // On equal cost the button visited first stays.
    if (cost < bestCost) {
        bestCost = cost;
        bestButton = Ref<InputMTButton>(button);
    }
}

}  // namespace Zelk::ToolKit
