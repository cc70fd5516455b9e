#pragma once

// The drawing game's buttons and the palette that holds them.

#include <string>

#include "engine/base/event.h"
#include "engine/base/math/color.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"
#include "toolkit/menus/widgets/button_widget.h"

namespace Engine {
class AudioClip;
class Camera;
}  // namespace Engine
namespace Zelk::ToolKit {
class Sound;
}

namespace Zelk::ToolKit::Coloring {
class ContourAnalyzisSettings;
}

namespace Zelk::Quorvane::Games::DudovovADU {

using Zelk::ToolKit::Coloring::ContourAnalyzisSettings;
using Zelk::ToolKit::StandardMenus::Widgets::ButtonWidget;

/// A button of the drawing game: it wobbles and clicks when touched and then raises `Selected`. It can slide out of
/// its row to show that it is chosen, and back.
class DrawingButton : public ButtonWidget {
public:
    Event<DrawingButton&> Selected;
    /// How far it rises out of its row while chosen, in its parent's units.
    Vector3 shownOffset{0, 60, 0};
    float showSeconds = 0.2f;

    static void Describe(Type<DrawingButton>& type);
    /// Its show and hide animations; each returns how long it takes.
    float ShowButton();
    float HideButton();
    bool IsShown() const { return shown_; }
    /// A press without a pointer: the wobble, the click and the action.
    void EmulateTouch() { TriggerTouch(); }

protected:
    void DoTouch() override;
    void DoStart() override;
    void Update() override;
    bool shown_ = false;

private:
    Vector3 rest_;
    bool restKnown_ = false;
    float from_ = 0;
    float to_ = 0;
    float at_ = 0;
    float startedAt_ = 0;
};

/// The home, draw and game buttons of the sub-scenes.
class CommonButton : public DrawingButton {
public:
    static void Describe(Type<CommonButton>& type) { type.Base<DrawingButton>(); }
};
class DrawButton final : public CommonButton {
public:
    static void Describe(Type<DrawButton>& type) { type.Base<CommonButton>(); }
};
class GameButton final : public CommonButton {
public:
    static void Describe(Type<GameButton>& type) { type.Base<CommonButton>(); }
};
/// The letters game's check button.
class ButtonsFor_ABC_123 final : public CommonButton {
public:
    static void Describe(Type<ButtonsFor_ABC_123>& type) { type.Base<CommonButton>(); }
};

class DUIButtonColor;

struct SetColorEventArgs {
    Color curColor;
};

/// A pencil of one colour.
class DUIButtonColor : public DrawingButton {
public:
    enum class ColorValue { BROWN, PINK, RED, YELLOW, GREEN, BLUE, VIOLET, BLACK, WHITE, ORANGE, RAINBOW };

    ColorValue colorValue = ColorValue::RED;
    Color curColor = Color::Red();

    /// Shared by every pencil of the scene: the one in hand, and the one before it.
    static Ref<DUIButtonColor>& chosenButton();
    static Ref<DUIButtonColor>& prevButton();
    static Event<DUIButtonColor&, const SetColorEventArgs&>& SelectedStatic();

    static void Describe(Type<DUIButtonColor>& type);

protected:
    void DoTouch() override;
};

/// The rainbow pencil: a colour that runs through the hues while it paints.
class DUIButtonRainbow final : public DUIButtonColor {
public:
    bool isSelected = false;
    /// Seconds for one turn through the hues.
    float cycleSeconds = 6;
    static void Describe(Type<DUIButtonRainbow>& type);
    float HideButton();
    void StartGradient();
    void StopGradient();
    bool Running() const { return running_; }

protected:
    void DoTouch() override;
    void Update() override;

private:
    bool running_ = false;
    float hue_ = 0;
};

class DUIButtonEraser final : public DrawingButton {
public:
    bool isSelected = false;
    static void Describe(Type<DUIButtonEraser>& type);

protected:
    void DoTouch() override;
};

enum class TypeArrow { next, prev };
struct TypeArrowEventArgs {
    TypeArrow chosenArrow = TypeArrow::next;
};

/// The previous and next arrows, which page the draw script.
class DUIButtonArrow final : public DrawingButton {
public:
    TypeArrow typeArrow = TypeArrow::next;
    bool isActive = false;
    static Event<DUIButtonArrow&, const TypeArrowEventArgs&>& SelectedStatic();
    static void Describe(Type<DUIButtonArrow>& type);
    void SetActive(bool active);

protected:
    void DoTouch() override;
};

/// Colours every open zone at once; only debug builds show it.
class DUIButtonCheat final : public DrawingButton {
public:
    static void Describe(Type<DUIButtonCheat>& type) { type.Base<DrawingButton>(); }
};

/// Once enabled, turns the hint hand into a circle when it ends a walk.
class DrawableHintAnimatorChanger final : public Behaviour {
public:
    static constexpr const char* IterationEnd = "DrawableHintAnimator_IterationEnd";
    Ref<SceneObject> hand;
    Ref<SceneObject> blueCircle;
    static void Describe(Type<DrawableHintAnimatorChanger>& type);
    void ChangeHand(Ref<SceneObject> go);

private:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// Keeps an interface object at a fixed distance from the left or right edge of its camera's view, whatever the
/// screen's shape.
class EdgeAnchor final : public Behaviour {
public:
    /// -1 for the left edge, 1 for the right.
    int side = 1;
    float margin = 150;
    Ref<Camera> view;
    static void Describe(Type<EdgeAnchor>& type);

    void Apply();

private:
    void OnEnabled() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

/// The palette of the draw scene: the pencils, the rainbow, the eraser and the arrows. It turns their presses into the
/// colouring settings, keeps one tool visibly in hand, voices the colours and slides in and out.
class DUIManager final : public Behaviour {
public:
    static constexpr const char* GroupName_Color = "Color";

    Ref<ContourAnalyzisSettings> cas;
    Ref<SceneObject> nextBtn, prevBtn, randomBtn, eraser, cheat;
    /// What slides in: the whole interface, and the palette within it.
    Ref<SceneObject> uiRoot, palette;
    /// Heard while a stroke paints, and while it erases.
    std::shared_ptr<AudioClip> pencilSound;
    std::shared_ptr<AudioClip> eraserSound;
    Vector3 uiHiddenOffset{0, -600, 0};
    Vector3 paletteHiddenOffset{0, -600, 0};
    float uiSeconds = 0.6f;
    float paletteSeconds = 0.5f;

    static void Describe(Type<DUIManager>& type);

    void ShowUIElements(bool showPencilByPencilAnim);
    float HideUIElements();
    void ShowPalete(int direction);
    void ShowNextButton();
    void HideNextmButton();
    void ShowPrevButton();
    void HidePrevButton();
    void ShowRandomButton();
    void HideRandomButton();
    void ShowEraserButton();
    void HideEraserButton();
    void ShowChosenColorButton(DUIButtonColor& button);
    void HideChosenColorButton();
    void HidePrevColorButton();
    void SetPrevButton(DUIButtonColor& button);
    void DropPrevAndChosenButton();
    void NextDrawStep();
    void PrevDrawStep();
    void CheckPrevNextState();
    void PlayVoiceButton(DUIButtonColor& button);

    bool UIShown() const { return uiTarget_ > 0.5f; }
    bool PaletteShown() const { return paletteTarget_ > 0.5f; }

private:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;
    void SetColor(DUIButtonColor& sender, const SetColorEventArgs& e);
    void SetNextOrPrevDrawStep(DUIButtonArrow& sender, const TypeArrowEventArgs& e);
    void SetEraser(DrawingButton& sender);
    void SetRandomColor(DrawingButton& sender);
    void Cheat(DrawingButton& sender);
    void PressRainbowIfIdle();
    Task GreenArrowsWait();
    Task TriggerRandom();
    Task AfterSeconds(float seconds, int what);

    void OnPencilDrew();
    void UpdatePencilSound();

    std::shared_ptr<Zelk::ToolKit::Sound> scratch_;
    bool scratchIsEraser_ = false;
    float lastDrew_ = -1;
    Ref<DUIButtonRainbow> _duiButtonRandom;
    Ref<DUIButtonEraser> _duiButtonEraser;
    Ref<DUIButtonArrow> _nextDUIButtonArrow, _prevDUIButtonArrow;
    bool _isCanCheckPrevNextState = false;
    bool _triggerIsCanRandom = false;
    Vector3 uiRest_, paletteRest_;
    float uiAt_ = 0, uiTarget_ = 0, paletteAt_ = 0, paletteTarget_ = 0;
};

}  // namespace Zelk::Quorvane::Games::DudovovADU
