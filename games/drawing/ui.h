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
class ClipPlayer;
class Renderer;
class Texture;
}  // namespace Engine
namespace Zelk::ToolKit::Coloring {
class ContourAnalyzisSettings;
}

namespace Zelk::Quorvane::Games::DudovovADU {

using Zelk::ToolKit::Coloring::ContourAnalyzisSettings;
using Zelk::ToolKit::StandardMenus::Widgets::ButtonWidget;

/// What the scene buttons share: a show and hide animation, and `Selected`, raised when the button acts.
class DrawingButton : public ButtonWidget {
public:
    Event<DrawingButton&> Selected;
    /// How far it rises out of its place while shown, in its parent's units.
    Vector3 shownOffset{0, 60, 0};
    float showSeconds = 0.2f;

    static void Describe(Type<DrawingButton>& type);
    /// The show animation, and the same run backwards from wherever it stands; each gives how long it takes.
    float ShowButton();
    float HideButton();
    bool IsShown() const { return slide_.target > 0.5f; }
    /// A press without a pointer: the wobble, the click and the action.
    void EmulateTouch() { TriggerTouch(); }

    /// Moves between rest and shown at a constant pace, eased.
    struct Slide {
        Vector3 rest;
        bool restKnown = false;
        float at = 0;
        float target = 0;
        void Know(const Transform& transform);
        void Show() { target = 1; }
        /// Runs back from wherever it stands; from rest, that is from the shown end.
        void Hide();
        void Step(Transform& transform, Vector3 offset, float seconds);
    };

protected:
    void OnSelected() { Selected.Raise(*this); }
    /// Takes the place the animation starts from.
    void SetAnimation();
    void DoStart() override;
    void Update() override;

private:
    Slide slide_;
};

/// The home buttons: they act on every press, and on the device's back key while no view is shown.
class CommonButton final : public DrawingButton {
public:
    bool isReactToEsc = false;
    static void Describe(Type<CommonButton>& type);

protected:
    void DoTouch() override;
    void Update() override;
};

/// Draw again, and play: only the first press of their life acts.
class GameButton : public DrawingButton {
public:
    static void Describe(Type<GameButton>& type) { type.Base<DrawingButton>(); }

protected:
    void DoTouch() override;

private:
    bool _isSelected = false;
};
class DrawButton final : public GameButton {
public:
    static void Describe(Type<DrawButton>& type) { type.Base<GameButton>(); }

protected:
    /// It knows its place from the start.
    void DoAwake() override { SetAnimation(); }
};

/// The letters game's check button.
class ButtonsFor_ABC_123 final : public DrawingButton {
public:
    static void Describe(Type<ButtonsFor_ABC_123>& type) { type.Base<DrawingButton>(); }

protected:
    void DoTouch() override;
};

/// Plays the letters game's check box in and out.
class GUI_ABC_123_Controller final : public Behaviour {
public:
    static constexpr const char* _animNameCheckBox = "GUI_123_ABC_ShowCheckBox";
    static constexpr const char* _animNameNextChar = "GUI_123_ABC_ShowNextCharacter";
    Ref<ClipPlayer> animCheckButton;
    Ref<ClipPlayer> animNextButton;
    static void Describe(Type<GUI_ABC_123_Controller>& type);
    /// -1 plays it backwards from its end; gives the clip's length.
    float PlayAnimCheckButton(int dir);
    /// The next-character button is not shown: gives 0.
    float PlayAnimNextButton(int dir);
};

namespace Kelvo {

/// A palette button's wobble: a squash and stretch that swings `Cycles` times and dies away over `duration`, with a
/// click, when pressed or when a finger enters it.
class DUIWobbleReaction : public Behaviour {
public:
    float duration = 0.5f;
    int Cycles = 5;
    float PowerDecay = 1;
    float Amplitude = 0.125f;
    /// A new wobble starts only this share of `duration` after the last.
    float RefractoryTime = 0.5f;
    bool canReact = true;
    bool reactToClickOnly = false;
    bool haveSoundEffect = true;
    bool haveBounceEffect = true;
    /// The rest scale, read when the object starts.
    Vector3 scale = Vector3::One();

    static void Describe(Type<DUIWobbleReaction>& type);
    /// A press without a pointer.
    void EmulateTouch() { OnMouseDownMT(); }
    void startWobbleReaction();
    void stopWobbleReaction();
    void OnMouseDownMT();
    void OnMouseEnterMT();
    bool IsReacting() const { return is_reacting; }

protected:
    virtual void DoTouch() {}
    virtual void DoAfterTouch() {}
    virtual void DoStart() {}
    virtual void DoLateUpdate() {}
    void Start() override;
    void LateUpdate() override;

private:
    bool is_reacting = false;
    float start_time = 0;
    Ref<Transform> rt;
};

}  // namespace Kelvo

/// A palette button: it raises `Selected` when pressed, and slides out of its row while chosen.
class DUIButton : public Kelvo::DUIWobbleReaction {
public:
    Event<DUIButton&> Selected;
    Vector3 shownOffset{0, 60, 0};
    float showSeconds = 0.2f;

    static void Describe(Type<DUIButton>& type);
    virtual float ShowButton();
    virtual float HideButton();
    bool IsShown() const { return slide_.target > 0.5f; }

protected:
    virtual void OnSelected() { Selected.Raise(*this); }
    virtual void DoAwake() {}
    virtual void SetAnimation() { slide_.Know(*sceneObject->transform); }
    void DoStart() override { SetAnimation(); }
    void DoTouch() override { OnSelected(); }
    void OnCreated() override { DoAwake(); }
    void Update() override;

private:
    DrawingButton::Slide slide_;
};

struct SetColorEventArgs;

/// A pencil of one colour.
class DUIButtonColor : public DUIButton {
public:
    enum class Colors { BROWN = 0, PINK, RED, YELLOW, GREEN, BLUE, VIOLET, BLACK, WHITE, ORANGE, RAINBOW };

    Color color = Color::Red();
    Colors nameOfColor = Colors::RED;

    /// Shared by every pencil of the scene: the one in hand, the one before it, and all of them.
    static Ref<DUIButtonColor>& chosenButton();
    static Ref<DUIButtonColor>& prevButton();
    static std::vector<Ref<DUIButtonColor>>& currColorButtons();
    static Event<DUIButtonColor&, const SetColorEventArgs&>& SelectedStatic();

    static void Describe(Type<DUIButtonColor>& type);

protected:
    void DoAwake() override;
    void DoTouch() override;
};

struct SetColorEventArgs {
    SetColorEventArgs(DUIButtonColor::Colors name, Color colour) : curColor(colour), nameOfCurColor(name) {}
    Color curColor;
    DUIButtonColor::Colors nameOfCurColor;
};

/// A flip-book on the button's own picture: the pictures spin fast at first and slow down to a stop.
struct FlipBook {
    bool reacting = false;
    float startedAt = 0;
    float position = 0;
    void Start();
    void Step(Renderer* renderer, const std::vector<std::shared_ptr<Texture>>& textures, float seconds, float speed,
              float powerDecay);
};

/// The rainbow pencil: its colour runs through the gradient's colours while it paints.
class DUIButtonRainbow final : public DUIButtonColor {
public:
    Ref<SceneObject> particleSys;
    std::shared_ptr<AudioClip> soundOfSelected;
    float Duration = 0.5f;
    float Speed = 2000;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<Color> _gradientColors;
    float _gradientStep = 0.08f;
    bool isSelected = false;

    static void Describe(Type<DUIButtonRainbow>& type);
    float HideButton() override;
    void PlayParticleSys();
    /// The marker colour at a position of the gradient.
    Color GradientColor(float index) const;
    float GradientIndex() const { return _gradientIndex; }

protected:
    void DoStart() override;
    void DoTouch() override;
    void DoLateUpdate() override;
    void OnDestroyed() override;

private:
    void StartPencil();
    void StopPencil();
    void ProcessGradientPencil();
    void SetMarkerColor();

    float _gradientIndex = 0;
    FlipBook flipBook_;
};

/// A button that picks at random, with the rainbow's flip-book and sound.
class DUIButtonRandom final : public DUIButton {
public:
    Ref<SceneObject> particleSys;
    std::shared_ptr<AudioClip> soundOfSelected;
    float Duration = 0.5f;
    float Speed = 2000;
    std::vector<std::shared_ptr<Texture>> textures;
    bool isSelected = false;

    static void Describe(Type<DUIButtonRandom>& type);
    void PlayParticleSys();
    void TriggerReaction();

protected:
    void DoTouch() override;
    void DoLateUpdate() override;

private:
    FlipBook flipBook_;
};

class DUIButtonEraser final : public DUIButton {
public:
    bool isSelected = false;
    static void Describe(Type<DUIButtonEraser>& type);

protected:
    void DoTouch() override;
};

enum class TypeArrow { prev = 0, next = 1 };
struct TypeArrowEventArgs {
    TypeArrow chosenArrow = TypeArrow::next;
};

/// The previous and next arrows, which page the draw script; hidden, they leave the screen.
class DUIButtonArrow final : public DUIButton {
public:
    TypeArrow tpArrow = TypeArrow::next;
    bool isActive = false;
    static Event<DUIButtonArrow&, const TypeArrowEventArgs&>& SelectedStatic();
    static void Describe(Type<DUIButtonArrow>& type);
    float ShowButton() override;
    float HideButton() override;

protected:
    void DoTouch() override;
};

/// Colours every open zone at once; only debug builds keep it.
class DUIButtonCheat final : public DUIButton {
public:
    static void Describe(Type<DUIButtonCheat>& type);

protected:
    void DoAwake() override;

private:
    bool _forceDeleteButton = false;
};

/// Deals the integers of a range like a shuffled deck: every value once in a pass, each pass shuffled anew.
class RandomNotRepeat {
public:
    RandomNotRepeat(int minValue, int maxValue);
    int Next();

protected:
    void GenList();

private:
    int _min;
    int _max;
    std::vector<int> list;
};

/// Picks a colour button at random, avoiding the one in hand.
class RandomChoose final : public Behaviour {
public:
    static void Describe(Type<RandomChoose>&) {}
    int GetNumOfColorButton();

private:
    void Start() override;
    void OnDestroyed() override;
    std::unique_ptr<RandomNotRepeat> rndm;
    std::vector<Ref<DUIButtonColor>>* activeButtons = nullptr;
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

    bool UIShown() const { return uiShown_; }
    bool PaletteShown() const { return paletteShown_; }

private:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;
    void SetColor(DUIButtonColor& sender, const SetColorEventArgs& e);
    void SetNextOrPrevDrawStep(DUIButtonArrow& sender, const TypeArrowEventArgs& e);
    void SetEraser(DUIButton& sender);
    void SetRandomColor(DUIButton& sender);
    void Cheat(DUIButton& sender);
    void PressRainbowIfIdle();
    Task GreenArrowsWait();
    Task TriggerRandom();
    Task ShowUIRoutine(bool showPencilByPencilAnim);
    Task PressRainbowAfter(float seconds);
    float ClipLength(std::string_view name) const;

    Ref<DUIButtonRainbow> _duiButtonRandom;
    Ref<DUIButtonEraser> _duiButtonEraser;
    Ref<DUIButtonArrow> _nextDUIButtonArrow, _prevDUIButtonArrow;
    bool _isCanCheckPrevNextState = false;
    bool _triggerIsCanRandom = false;
    /// Its own clips: the default one shows and hides the whole interface, "ShowPalete" the palette alone.
    Ref<ClipPlayer> _animationOfSceneObject;
    bool uiShown_ = false;
    bool paletteShown_ = false;
};

}  // namespace Zelk::Quorvane::Games::DudovovADU
