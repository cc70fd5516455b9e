#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/math/random.h"
#include "engine/input/gestures.h"
#include "engine/render/camera.h"
#include "toolkit/menus/views/ui_views.h"
#include "toolkit/menus/widgets/button_widget.h"

namespace Engine {
class BoxCollider;
}

namespace Zelk::ToolKit::StandardMenus::ParentalGate {

class BaseParentalGateController;
using GateCallback = std::function<void(BaseParentalGateController&)>;

inline constexpr const char* kShowUIViewMessage = "tolv_pgShowUIView";
inline constexpr const char* kSuccessMessage = "tolv_pgSuccess";
inline constexpr const char* kRejectMessage = "tolv_pgReject";
inline constexpr const char* kCloseMessage = "tolv_pgClose";

/// Asks a question of the parent before an action for parents. One window at a time.
class IParentalGateService : public IMenuDesign {
public:
    virtual bool UseEngineUi() const = 0;
    virtual void SetUseEngineUi(bool value) = 0;
    virtual bool CreateUIView(GateCallback success) = 0;
    virtual bool CreateUIView(GateCallback success, Vector3 position) = 0;
    virtual bool CreateUIView(GateCallback success, Vector3 position, Vector3 localScale) = 0;
    virtual bool CreateUIView(GateCallback success, GateCallback reject) = 0;
    virtual bool CreateUIView(GateCallback success, GateCallback reject, Vector3 position, Vector3 localScale) = 0;
    virtual bool CreateUIView2(GateCallback success, Ref<SceneObject> parentView, GateCallback reject) = 0;
    /// Rejects the last window; false when there is none.
    virtual bool CloseUIView() = 0;
    virtual bool CreateUIView(GateCallback success, GateCallback reject, GateCallback close) = 0;
};

class ParentalGateService final : public IParentalGateService {
public:
    /// The last template loaded, then the last window made.
    Ref<SceneObject> view;

    bool UseEngineUi() const override { return useEngineUi_; }
    void SetUseEngineUi(bool value) override { useEngineUi_ = value; }
    std::string UriParentalPrefab() const;

    bool CreateUIView(GateCallback success) override { return Create({}, Placement{}, {std::move(success)}); }
    bool CreateUIView(GateCallback success, Vector3 position) override;
    bool CreateUIView(GateCallback success, Vector3 position, Vector3 localScale) override;
    bool CreateUIView(GateCallback success, GateCallback reject) override {
        return Create({}, Placement{}, {std::move(success), std::move(reject)});
    }
    bool CreateUIView(GateCallback success, GateCallback reject, Vector3 position, Vector3 localScale) override;
    bool CreateUIView2(GateCallback success, Ref<SceneObject> parentView, GateCallback reject) override;
    bool CloseUIView() override;
    bool CreateUIView(GateCallback success, GateCallback reject, GateCallback close) override {
        return Create({}, Placement{}, {std::move(success), std::move(reject), std::move(close)});
    }
    /// `success` when the gate is passed; `closed` when it is rejected or closed.
    bool Show(const std::string& design, Callback success, Callback closed) override;

private:
    struct Placement {
        std::optional<Vector3> position;
        std::optional<Vector3> localScale;
        Ref<SceneObject> parent;
    };
    struct Callbacks {
        GateCallback success, reject, close;
    };
    bool Create(const std::string& design, const Placement& placement, Callbacks callbacks);

    bool useEngineUi_ = false;
};

/// The one gate of the process.
class ParentalGate final : public IMenuDesign {
public:
    static ParentalGateService& GateService();
    bool Show(const std::string& design, Callback success, Callback closed) override {
        return GateService().Show(design, std::move(success), std::move(closed));
    }
};

/// The window of a gate. The back key closes it.
class BaseParentalGateController : public Behaviour {
public:
    Event<BaseParentalGateController&> parentalGateSuccessEvent;
    Event<BaseParentalGateController&> parentalGateRejectEvent;
    Event<BaseParentalGateController&> parentalGateCloseEvent;
    Ref<Widgets::UIView::CloseUIView> _closeUIView;

    bool IsDestroying() const { return _isDestroying; }
    void RejectParentalGate();
    void CloseParentalGate();

protected:
    void Update() override;
    /// Raises the decision with its message, then destroys the window; with `click` the click sounds between.
    void Decide(Event<BaseParentalGateController&>& decision, const char* message, bool click = false);

    bool _isDestroying = false;
};

/// Asks for a sum or a difference and offers three numbers, one of them right. One try only.
class ParentalGateControllerUni final : public BaseParentalGateController {
public:
    /// Three different numbers must fit below it.
    static constexpr int kLeastMaxValue = 3;

    Ref<SceneObject> question;
    Ref<SceneObject> answers;
    int maxValue = 10;
    std::string _answer;
    bool _answerDone = false;
    int _trueAnswer = 0;

    static void Describe(Type<ParentalGateControllerUni>& type);
    /// "Close" for the close button.
    void SelectAnswer(const std::string& answer);
    std::string QuestionText() const;

private:
    void OnCreated() override;
    void OnDestroyed() override;
    static RandomGenerator& Generator();
};

/// One of the numbers, or the close button.
class ParentalGateSelectAnswer final : public Widgets::Standard::BaseSelectedButtonWidget {
public:
    Ref<SceneObject> parentalGateController;
    Ref<ParentalGateControllerUni> _controller;
    std::string _answer;
    bool isCloseButton = false;

    static void Describe(Type<ParentalGateSelectAnswer>& type);
    /// For buttons of the engine's interface.
    void TouchAction();

protected:
    void DoAction() override;

private:
    void Start() override;
};

/// A window that a two-finger swipe downwards passes and a tap on its close button rejects.
class ParentalGateController final : public BaseParentalGateController {
public:
    Ref<Camera> workCamera;
    Ref<BoxCollider> closeBtnBound;
    bool _isMoving = false;
    float _startPosY = 0;
    int _magnitudeMoving = 0;

    static void Describe(Type<ParentalGateController>& type);
    void DoAction(bool pass);

private:
    void OnCreated() override;
    void OnDestroyed() override;
    void LateUpdate() override;
    Task SetUpGestures();

    std::unique_ptr<PanRecognizer> _recognizer;
    std::unique_ptr<TapRecognizer> _recognizerTap;
    bool __multiTouchState = false;
};

/// The backdrop of a gate; its colour becomes that of the settings.
class ParentalGateBackScreen final : public Behaviour {
public:
    static void Describe(Type<ParentalGateBackScreen>&) {}

private:
    void OnCreated() override;
};

}  // namespace Zelk::ToolKit::StandardMenus::ParentalGate
