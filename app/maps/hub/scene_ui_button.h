#pragma once

#include <string>

#include "app/core/app_event.h"
#include "engine/base/math/vector.h"
#include "engine/base/ordered_map.h"
#include "engine/physics/collider.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/ease.h"

namespace Zelk::Quorvane::Games::SelectionScene {

/// What a press on a hub or map button asks for.
enum class UIButtonType {
    None,
    Info,
    GameRoom,
    LetterGallery,
    MainMap,
    Back,
    ComingSoon,
    Minigame,
    Exit,
    Words,
    Alphabet,
    AbcSong
};

/// The screen point from which a button's offsets are measured.
enum class ButtonAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class PositionType { Default, Hide };

struct UIButtonClickEventArgs {
    UIButtonType ButtonType = UIButtonType::None;
};

/// Something that the idle-animation sequencer can make play a short animation now and then.
class IIdleAnimation {
public:
    virtual ~IIdleAnimation() = default;
    /// The length of one idle cycle, in seconds.
    virtual float TimeIdleAnimation() const = 0;
    virtual Ref<SceneObject> IdleSceneObject() const = 0;
    virtual void PlayAnimation() = 0;
    virtual void PlayAnimation(float seconds) = 0;
};

/// A button anchored to a corner or edge of the view whose visible part slides between a shown and a hidden place.
/// Its collider is off while it moves, so that a press never reaches a moving button.
class SceneUIButton : public Behaviour {
public:
    static constexpr float kDefaultStateChangeDuration = 0.25f;

    Ref<SceneObject> buttonSceneObject;
    OrderedMap<PositionType, Vector3> buttonPositions;
    Ref<BoxCollider2D> buttonBoxCollider2D;
    bool autoSetup = false;
    PositionType startPositionType = PositionType::Default;
    Event<SceneUIButton&, const UIButtonClickEventArgs&> ButtonClicked;
    UIButtonType buttonType = UIButtonType::None;
    ButtonAnchor buttonAnchor = ButtonAnchor::MiddleCenter;
    Vector2 normalOffset;
    Vector2 hideOffset;
    float stateChangeDuration = kDefaultStateChangeDuration;

    UIButtonType ButtonType() const { return buttonType; }

    /// Builds both places from the anchor and the offsets and puts the button at its start place.
    void AutoSetup();
    /// At the hidden place at once, and unpressable.
    void RemoveUIFromScene();
    virtual void Initialize() {}
    virtual void ShowButton();
    virtual void HideButton();

    /// The anchor's point on the main camera's view, in world units about the camera's axis.
    static Vector3 AnchorPoint(ButtonAnchor anchor);

    static void Describe(Type<SceneUIButton>& type);

protected:
    void OnCreated() override;
    void OnPointerUpAsButton() override { OnPress(); }
    /// A release over the button on which the press began.
    virtual void OnPress();
    void SetColliderEnabled(bool enabled);
    void ChangeButtonState(Vector3 target, float duration, bool enabled, Ease ease);
};

}  // namespace Zelk::Quorvane::Games::SelectionScene
