#pragma once

#include <memory>

#include "engine/base/math/color.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Collider;
class Material;
class Renderer;
}  // namespace Engine

namespace Zelk::ToolKit::StandardMenus::Widgets {

/// How a touched widget wobbles: a squash that swings `cycles` times and dies away over `duration`.
struct TouchEffectParameters {
    float duration = 0.3f;
    int cycles = 1;
    float powerDecay = 1;
    float amplitude = 0.05f;
    Vector3 extraScale{1, 1, 1};
    float speed = 1;
    Vector3 selectedScale{1.01f, 1.01f, 1};
    /// Zero takes the object's own scale.
    Vector3 initialScale;

    static void Describe(Type<TouchEffectParameters>& type);

    /// The squash at `t` of the way, from 0 to 1.
    float Swing(float t) const;
    /// False once `t` reaches 1; otherwise widens `scale` and lowers it by the swing.
    bool WobbleReaction(float t, Vector3& scale) const;
    /// False once `t` reaches 1; otherwise turns `eulerAngles` about z.
    bool SwirlReaction(float t, Vector3& eulerAngles) const;
};

struct ButtonWidgetSettings {
    /// What the press and the wobble scale; the widget's own object unless set.
    Ref<SceneObject> widget;
    /// Read by subclasses: their action waits for the parental gate.
    bool parentalGate = true;
    bool isAudioEffect = true;
    /// The touch starts on the press rather than on the release.
    bool useMouseDown = false;
    Ref<Collider> widgetCollider;
    bool _canExecute = true;
    bool isTouchEffect = true;
    TouchEffectParameters touchEffect;
    bool showAdvncedMode = false;
    /// Frames over which the scale settles after the wobble.
    int afterTouchSkipFrames = 0;
    /// Refuses while any other touch of the same kind of widget is running.
    bool ignoreMultiTouch = true;
    /// The action runs during the wobble, `asyncFrameRunTouch` frames in, rather than at its end.
    bool asyncTouch = false;
    int asyncFrameRunTouch = 2;

    static void Describe(Type<ButtonWidgetSettings>& type);

    bool canExecute() const { return _canExecute; }
    /// Switches the collider with it.
    void SetCanExecute(bool value);
};

namespace Detail {

/// The touch of the two widgets: a pressed look, a click, a wobble and the action. `Kind` keeps a counter of touches
/// in process apart for each kind of widget.
template <class Kind>
class TouchWidget : public Behaviour {
public:
    ButtonWidgetSettings widgetSettings;

    static void Describe(Type<TouchWidget>& type);
    static int countTouchInProcess() { return count_; }
    static void ResetTouchInProcess() { count_ = 0; }

    bool isWidgetTouch() const { return _isWidgetTouch; }
    bool isWidgetTouchComplete() const { return _isWidgetTouchComplete; }

    void Touch();
    void TriggerTouch() { Touch(); }
    /// The wobble alone, without the action.
    void TriggerReaction();
    void RefreshWidgetScale();
    void UpdateWidgetScale(Vector3 widgetLocalScale);

    void OnMouseDownMT();
    void OnMouseExitMT();
    void OnMouseUpAsButtonMT();

protected:
    virtual void DoAwake() {}
    virtual void DoStart() {}
    virtual bool DoBreakTouch() { return !widgetSettings.canExecute(); }
    virtual void DoTouch() {}
    virtual void DoStartTouch() {}
    virtual void DoDestroy() {}
    /// Where the rest scale comes from.
    virtual Vector3 RestScale() const;
    /// Runs the action; whatever it throws is logged.
    void RunAction();
    virtual void Act() { DoTouch(); }

    void OnCreated() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroyed() override;

    bool _isWidgetTouch = false;
    bool _isWidgetTouchComplete = true;
    int _countFrame = 0;
    bool _isReaction = false;
    bool _allowTouchAfterReaction = true;
    float _startTime = 0;
    Vector3 _initialScale{1, 1, 1};
    Vector3 _selectedScale{1, 1, 1};
    Vector3 _deltaScale;
    bool _isLeaveMouse = false;

private:
    Vector3 WidgetScale() const;
    void SetWidgetScale(Vector3 scale) const;
    void Release();
    void ReactionEffect();
    Task RunLater(int frames);

    static inline int count_ = 0;
};

}  // namespace Detail

/// The touch button of the standard menus and of several games. A tap is refused while any other one's touch runs.
class ButtonWidget : public Detail::TouchWidget<ButtonWidget> {
public:
    using ButtonWidgetSettings = Widgets::ButtonWidgetSettings;

    Event<ButtonWidget&> Touched;

    static void Describe(Type<ButtonWidget>& type);
    /// Once a run: every reset of the app state also forgets stale touches.
    static void SubscribeToResetTouchInProcessRequest();

    void UpdateWidgetScale(Vector3 widgetLocalScale) { TouchWidget::UpdateWidgetScale(widgetLocalScale); }
    void UpdateWidgetScale(Vector3 widgetLocalScale, Vector3 effectInitialScale);
    /// Lets a subclass that finishes its action itself say when it has.
    void SetIsWidgetTouchComplete(bool value) { _isWidgetTouchComplete = value; }

protected:
    void DoTouch() override {
        if (Touched.HasHandlers()) Touched.Raise(*this);
    }
    /// With `useBaseImplementation` only the listeners hear of it.
    void TryDoTouch(bool useBaseImplementation);
    void Act() override { TryDoTouch(false); }
};

}  // namespace Zelk::ToolKit::StandardMenus::Widgets

namespace Zelk::ToolKit::StandardMenus::Widgets::Standard {

/// The leaner twin of `ButtonWidget`, with a counter of its own and its object's scale always at rest.
class ButtonWidgetStd : public Widgets::Detail::TouchWidget<ButtonWidgetStd> {
public:
    using ButtonWidgetSettings = Widgets::ButtonWidgetSettings;

    static void Describe(Type<ButtonWidgetStd>& type);

protected:
    Vector3 RestScale() const override;
};

/// An answer button that tints while pressed instead of scaling.
class BaseSelectedButtonWidget : public Behaviour {
public:
    Ref<Renderer> renderObject;
    Color selectingColor{0.5f, 0.5f, 0.5f, 1};
    int waitFrameBeforeInit = 0;

    static void Describe(Type<BaseSelectedButtonWidget>& type);

    void SetSelectedState(bool isLeaveMouse);
    void OnMouseDownMT() { SetSelectedState(true); }
    void OnMouseExitMT() { SetSelectedState(false); }
    void OnMouseUpAsButtonMT();

protected:
    /// The answer.
    virtual void DoAction() {}
    virtual void Initialize();

    void OnCreated() override;

    std::shared_ptr<Material> _mat;
    Color _baseColor = Color::White();
    bool _isLeaveMouse = false;

private:
    Task InitializeLater(int frames);
};

}  // namespace Zelk::ToolKit::StandardMenus::Widgets::Standard
