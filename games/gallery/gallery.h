#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/language/gallery_animations.h"
#include "app/core/language/letters_gallery.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/ui/app_ui.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace Engine {
class Animator;
class AudioSource;
class Camera;
class ClipPlayer;
class Material;
class ParticleSystem;
}  // namespace Engine

/// The letters gallery: the alphabet as a board of silhouettes and one big live letter, the active letter, that a tap
/// on the board replaces and four buttons make dance, walk, change colour and show its feelings.
namespace Zelk::Quorvane::Games::GalleryOfLetters {

using ListAnimations::AnimationGalleryLetter;

/// The two flags that keep the gallery's letter changes, actions and animations from overlapping.
struct GalleryLetterController {
    /// While the active letter changes or an action runs: the board, the letter and all buttons but the colour's
    /// refuse taps.
    static inline bool blockInput = false;
    /// While an animation entry plays.
    static bool PlayAnimation() { return ListAnimations::IsAnimationPlaying(); }
    static void Clear();
};

using VoidDelegate = Event<>;
using SceneObjectDelegate = Event<Ref<SceneObject>>;
using GalleryLetterDelegate = Event<GalleryLetter&>;

/// Picks values in random order, each once in a cycle, and never the same one twice in a row.
class CleverRandom {
public:
    explicit CleverRandom(int amountValue);
    int GetPositionMass();

private:
    std::map<int, bool> dictionaryValue;
    int maxValue = 0;
    int lastValue = -1;
};

/// A tap on an object, as one finger makes it; more fingers on the screen do nothing.
class ClickHandler : public Behaviour {
public:
    static void Describe(Type<ClickHandler>& type);
    void OnMouseDownMT();

protected:
    virtual void Raise() = 0;
};

class ClickColorButton final : public ClickHandler {
public:
    SceneObjectDelegate colorClick;
    static void Describe(Type<ClickColorButton>& type) { type.Base<ClickHandler>(); }

private:
    void Raise() override { colorClick.Raise(sceneObject); }
};

class ClickDanceButton final : public ClickHandler {
public:
    SceneObjectDelegate danceClick;
    static void Describe(Type<ClickDanceButton>& type) { type.Base<ClickHandler>(); }

private:
    void Raise() override { danceClick.Raise(sceneObject); }
};

class ClickMoveButton final : public ClickHandler {
public:
    SceneObjectDelegate moveClick;
    static void Describe(Type<ClickMoveButton>& type) { type.Base<ClickHandler>(); }

private:
    void Raise() override { moveClick.Raise(sceneObject); }
};

class ClickEmotionButton final : public ClickHandler {
public:
    SceneObjectDelegate emotionClick;
    static void Describe(Type<ClickEmotionButton>& type) { type.Base<ClickHandler>(); }

private:
    void Raise() override { emotionClick.Raise(sceneObject); }
};

class ClickMainLetter final : public ClickHandler {
public:
    SceneObjectDelegate mainLetterClick;
    static void Describe(Type<ClickMainLetter>& type) { type.Base<ClickHandler>(); }

private:
    void Raise() override { mainLetterClick.Raise(sceneObject); }
};

class ClickOnLearningLetter final : public ClickHandler {
public:
    GalleryLetter* letterOriginal = nullptr;
    GalleryLetterDelegate eventClick;
    static void Describe(Type<ClickOnLearningLetter>& type) { type.Base<ClickHandler>(); }

private:
    void Raise() override {
        if (letterOriginal) eventClick.Raise(*letterOriginal);
    }
};

/// The saturation of a colour moved by a step, its hue and value kept.
struct InterpolationClass {
    static Color InterpolationHSV(Color colorStart, float stepValue);
};

/// The arc of the somersault exit: cubic Bezier stretches bulging 50 units along z times their direction.
struct BeziePaths {
    std::vector<Vector3> StartCalculationFunction(const std::vector<Vector3>& points,
                                                  const std::vector<float>& pointsDirection) const;
    std::array<Vector3, 3> PointAndArm(Vector3 start, Vector3 finish, float direction) const;
    Vector3 CalculationNormal(Vector3 pointStart, Vector3 pointFinish, float direction) const;
};

using CreateLetterFromList = std::function<Ref<SceneObject>(const std::string&)>;

class CreateActiveLetter {
public:
    virtual ~CreateActiveLetter() = default;
    virtual Ref<SceneObject> CreateLetter(const std::string& selectLetter, const Ref<SceneObject>& shadown,
                                          Vector3 shadowTargetPosition, Vector3 letterTargetPosition,
                                          const CreateLetterFromList& create, float& timeCreateLetter) = 0;
};

class DeleteActiveLetter {
public:
    virtual ~DeleteActiveLetter() = default;
    virtual void DeleteLetter(const Ref<SceneObject>& selectLetter, const Ref<SceneObject>& shadown,
                              float& timeDeleteLetter) = 0;
};

#define QUORVANE_GALLERY_ENTRANCE(Name)                                                                      \
    class Name final : public CreateActiveLetter {                                                           \
    public:                                                                                                  \
        Ref<SceneObject> CreateLetter(const std::string& selectLetter, const Ref<SceneObject>& shadown,      \
                                      Vector3 shadowTargetPosition, Vector3 letterTargetPosition,            \
                                      const CreateLetterFromList& create, float& timeCreateLetter) override; \
    };
QUORVANE_GALLERY_ENTRANCE(CreateLetterRollingOut)
QUORVANE_GALLERY_ENTRANCE(CreateLetterMove)
QUORVANE_GALLERY_ENTRANCE(CreateLetterJumpDown)
QUORVANE_GALLERY_ENTRANCE(CreateLetterScale)
#undef QUORVANE_GALLERY_ENTRANCE

class DeleteLetterJump final : public DeleteActiveLetter {
public:
    void DeleteLetter(const Ref<SceneObject>& selectLetter, const Ref<SceneObject>& shadown,
                      float& timeDeleteLetter) override;
};

class DeleteLetterMove final : public DeleteActiveLetter {
public:
    void DeleteLetter(const Ref<SceneObject>& selectLetter, const Ref<SceneObject>& shadown,
                      float& timeDeleteLetter) override;
};

class DeleteLetterSalto final : public DeleteActiveLetter {
public:
    BeziePaths traectory;
    static std::vector<Vector3> CalculationStartEndPointsTraectory(Vector3 start, Vector3 finish, float direction);
    static std::vector<float> CalculationDirectionTraectory(float direction, int amountValue);
    void DeleteLetter(const Ref<SceneObject>& selectLetter, const Ref<SceneObject>& shadown,
                      float& timeDeleteLetter) override;
};

/// Where the gallery's camera, board, letter, shadow and buttons stand for one shape of screen.
struct SettingsGallery {
    float CameraSize = 850;
    Vector3 AlphabetPosition;
    Vector3 LetterPosition;
    Vector3 ShadowLetterPosition;
    Vector3 ButtonsActionPosition;
};

enum class TypeAspect { Default, Middle, SemiLong, Long, VeryLong, Small, ExtraSmall };

/// The layout table by the shape of the screen, with and without a banner; both are fixed once it is made.
class SettingsGalleryAspect {
public:
    static constexpr float letterPositionZ = -3;

    explicit SettingsGalleryAspect(const Ref<Camera>& camera);
    static TypeAspect GetTypeAspect(float aspect);
    SettingsGallery GetSettings() const;
    TypeAspect Aspect() const { return typeAspect; }

private:
    std::map<TypeAspect, SettingsGallery> androidSettingsWithAds;
    std::map<TypeAspect, SettingsGallery> settingsWithoutAds;
    bool isBannerShowing = false;
    TypeAspect typeAspect = TypeAspect::Default;
};

/// Places the camera, the board, the letter, its shadow and the buttons by the layout table.
class ConstructorGallery {
public:
    ConstructorGallery(Ref<Camera> camera, const SettingsGalleryAspect& settings, Ref<Transform> currentLetter,
                       Ref<Transform> shadowLetter, Ref<Transform> mainButtons, Ref<Transform> alphabet);
    void SetupPositionsWithAspect();

private:
    Ref<Transform> currentLetter, shadowLetter, mainButtons, alphabet;
    Ref<Camera> camera;
    const SettingsGalleryAspect& settingsGalleryAspect;
};

/// The column and row positions and the letter scale of a board of 5, 6 or 7 rows.
struct ParametersSpacing {
    std::array<float, 5> x{};
    std::vector<float> y;
    Vector3 scaleLetter{0.3f, 0.3f, 1};
    int amountLetterInLine = 5;
    int amountLine = 5;

    ParametersSpacing(int rows, Vector2 sizeSquare, Vector2 startPosition);
};

struct ParametersSpacing_5 final : ParametersSpacing {
    ParametersSpacing_5(Vector2 sizeSquare, Vector2 startPosition) : ParametersSpacing(5, sizeSquare, startPosition) {}
};
struct ParametersSpacing_6 final : ParametersSpacing {
    ParametersSpacing_6(Vector2 sizeSquare, Vector2 startPosition) : ParametersSpacing(6, sizeSquare, startPosition) {}
};
struct ParametersSpacing_7 final : ParametersSpacing {
    ParametersSpacing_7(Vector2 sizeSquare, Vector2 startPosition) : ParametersSpacing(7, sizeSquare, startPosition) {}
};

/// Where the board's letters stand and how large, by the number of rows and the shape of the screen.
class LetterSpacing {
public:
    explicit LetterSpacing(int rows, float aspect);
    Vector2 operator[](int i) const;
    Vector3 ScaleLetter() const { return parametersSpacing->scaleLetter; }
    const ParametersSpacing& Parameters() const { return *parametersSpacing; }

    int amountLine = 0;
    int amountLetterInLine = 5;
    Vector2 sizeSquare{1150, 1075};
    Vector2 startPosition{-1080, 500};

private:
    std::unique_ptr<ParametersSpacing> parametersSpacing;
};

/// The board of silhouettes and the change of the active letter.
class GalleryLetters {
public:
    VoidDelegate eventchangeFirstLetter;
    SceneObjectDelegate eventNewActiveLetter;
    SceneObjectDelegate eventDeleteActiveLetter;

    GalleryLetters(std::shared_ptr<SilhouettesDatabase> silhouettesDatabase, Ref<SceneObject> backGroundLetter,
                   Ref<SceneObject> shadown, std::shared_ptr<MinigameDesigner> designer, SettingsGallery settings);
    ~GalleryLetters();

    void SetFirstLearningLetter();
    std::vector<Ref<SceneObject>> GetLearningLetters() const;
    Ref<SceneObject> Alphabet() const { return parentLetter; }
    Ref<SceneObject> ActiveLetter() const { return activeLetter; }
    bool Settled() const { return stayNewLetterOnPosition && !GalleryLetterController::blockInput; }
    void SelectNewActiveLetter(GalleryLetter& letter);
    Ref<SceneObject> CreateLetterFromList(const std::string& name) const;
    static std::string NamePrefabLetter(std::string text);
    static std::string RenameLetterDeleteTextClone(std::string text);

private:
    void BuildBoard();
    void CreateLetter(GalleryLetter& letter);
    static void ShowPlate(const Ref<SceneObject>& letter, bool active, float time);

    std::vector<GalleryLetter> galleryLifeLetterst;
    std::vector<GalleryLetter> galleryABCLetters;
    std::shared_ptr<SilhouettesDatabase> silhouettesDatabase;
    Ref<SceneObject> backGroundLetter;
    Ref<SceneObject> activeLetter;
    Ref<SceneObject> previusLetterOriginal;
    Ref<SceneObject> shadown;
    std::shared_ptr<MinigameDesigner> designer;
    CleverRandom cleverRandomCreateLetter{4};
    CleverRandom cleverRandomDeleteLetter{3};
    bool stayNewLetterOnPosition = true;
    std::vector<std::unique_ptr<CreateActiveLetter>> massCreateLetter;
    std::vector<std::unique_ptr<DeleteActiveLetter>> massDeleteLetter;
    Ref<SceneObject> parentLetter;
    SettingsGallery settingsGallery;
    std::vector<Tween> sequences_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// A background colour and its more saturated twin.
struct ColorsBackGround {
    Color MainColor;
    Color SecondColor;
    ColorsBackGround(Color colour, float shift);
};

/// What the active letter can act out, handed out in random order, and the materials that colour the scene.
class DataBaseActLetter {
public:
    explicit DataBaseActLetter(const std::shared_ptr<Material>& materialOriginal);

    std::shared_ptr<AnimationGalleryLetter> GetDance(Animator* animator = nullptr);
    std::shared_ptr<AnimationGalleryLetter> GetEmotion(Animator* animator = nullptr);
    std::shared_ptr<AnimationGalleryLetter> GetIdle(Animator* animator = nullptr);
    std::shared_ptr<AnimationGalleryLetter> GetMove(Animator* animator = nullptr);
    std::shared_ptr<AnimationGalleryLetter> GetActionWhenClickLetter(Animator* animator = nullptr);
    /// Ends the entry handed out last while an entry plays.
    void ResetAnimation(Animator* animator);
    void SetColorWaterDropMaterial(Color colour);
    static Color GetMaterialColorLetter();

    const std::shared_ptr<Material>& MainMaterial() const { return mainMaterial; }
    const std::shared_ptr<Material>& SecondMaterial() const { return secondMaterial; }
    const std::shared_ptr<Material>& WaterDropMaterial() const { return waterDropMaterial; }
    const std::shared_ptr<AnimationGalleryLetter>& LastAnimation() const { return lastAnimation; }

private:
    std::shared_ptr<AnimationGalleryLetter> Pick(ListAnimations::Entries& list, CleverRandom& picker);

    ListAnimations::Entries dance, emotions, idle, actionLetterClick, move;
    CleverRandom cleverRandomDance{15}, cleverRandomEmotion{7}, cleverRandomMove{7}, cleverRandomIdle{5},
        cleverRandomActiveLetter{8};
    std::shared_ptr<Material> mainMaterial, secondMaterial, waterDropMaterial;
    std::shared_ptr<AnimationGalleryLetter> lastAnimation;
};

/// The dance tune: it silences the app's music, fades a clip of its own in, and after the dance out again.
class MusicGalleryLetters final : public Behaviour {
public:
    std::vector<std::shared_ptr<AudioClip>> clips;
    float timeOnAndOff = 0.8f;
    bool musicOn = false;

    static void Describe(Type<MusicGalleryLetters>& type);
    void MusicOn(float timeMusic);
    void MusicOff();
    int LastClip() const { return numberLastClip; }
    Ref<AudioSource> Source() const { return audioSource; }

private:
    void OnCreated() override;
    void OnDestroyed() override;
    void StartClip();

    Ref<AudioSource> audioSource;
    int numberLastClip = -1;
    Sequence tweenMainAnimations;
    Tween tweenVolume;
};

/// The gallery's hint hand: after seven seconds without a touch it points at the letter, a board letter or a button.
class GalleryHandHelperBehaviour final : public Behaviour {
public:
    float timeDelayShowHand = 7;

    static void Describe(Type<GalleryHandHelperBehaviour>& type);
    void SetLearningLetters(const std::vector<Ref<SceneObject>>& letters);
    void SetButtons(const std::vector<Ref<SceneObject>>& buttons);
    void SetPositionActiveLetter(float x, float y, float z);
    void TouchDown();
    void TouchUp();
    float TimeIdle() const { return timeIdle; }
    void SetTimeIdle(float value);
    void ShowHand();
    void HideHand();
    bool IsHandShow() const { return isHandShow; }
    int Hints() const { return hints_; }

private:
    void Start() override;
    void Update() override;
    void StartHandClick();
    void ClickHand(float x, float y);

    bool isHandShow = false;
    float timeIdle = 4.2f;
    bool idleNow = true;
    std::vector<Ref<Transform>> positionLearningLetters;
    std::vector<Ref<Transform>> positionButtons;
    Vector3 positionActiveLetter;
    Ref<ParticleSystem> wave;
    Ref<ClipPlayer> animatorHand;
    Sequence sequence_;
    int hints_ = 0;
};

/// The active letter's gaze, which follows a finger on the background.
class EyeControl {
public:
    void SetAnimator(const Ref<SceneObject>& letter);
    void StartEyesMove();
    void SetPositionEyes(Vector2 position);
    void EyesInStartPosition();
    void KillAllTween();
    Vector2 HeadPosition() const { return positionHead; }

private:
    float Weight() const;
    void SetWeight(float weight);

    Ref<Animator> animator;
    Vector2 positionHead;
    Sequence tweenEyes;
    Tween tweenWeigth, tweenEyesX, tweenEyesY;
};

/// On the background: a finger held there is what the letter looks at.
class ClickBackground final : public Behaviour {
public:
    EyeControl eyeControl;

    static void Describe(Type<ClickBackground>& type);
    void OnMouseDownMT();
    void OnMouseDragMT();
    void OnMouseUpMT();
    void SetNewLetter(Ref<SceneObject> letter);

private:
    Vector2 PointerWorld() const;
    bool mouseDown = false;
};

/// Makes the active letter act: the four buttons, taps on it, and the idle fidgets between.
class ButtonController {
public:
    ButtonController(DataBaseActLetter& dataBaseActLetter, Vector3 buttonNormalSize, Ref<MusicGalleryLetters> music,
                     Ref<ParticleSystem> discoLigth, std::vector<Ref<ParticleSystem>> watterDrop);
    ~ButtonController();

    Ref<SceneObject> Letter() const { return letter; }
    void SetLetter(Ref<SceneObject> value);
    void NewActiveLetter(Ref<SceneObject> value);
    void DeleteActiveLetter(Ref<SceneObject> value);
    void SetColor(Ref<SceneObject> button);
    void SetDance(Ref<SceneObject> button);
    void SetMove(Ref<SceneObject> button);
    void SetEmotion(Ref<SceneObject> button);
    void SetActionLetter(Ref<SceneObject> value);
    void SetIdle();
    void BlinkFace();
    void Inaction();
    void OffIdle();
    void StopTimerIdle();
    void EndDanceEffect();
    void KillAll();
    /// The water-drop sequences that it holds: those still running.
    std::size_t HeldDropSequences() const { return drops_.size(); }

private:
    void SetMaterial(const Ref<Transform>& transform);
    void ReactionOnClickButton(const Ref<SceneObject>& button);
    void ScaleLetterWherColor(const Ref<SceneObject>& value);
    void WaterDropPlay();
    void DiscoLigthPlay(float time);
    void Act(const std::shared_ptr<AnimationGalleryLetter>& entry, std::function<void()> stop, bool stopsIdle);
    void Action(const Ref<SceneObject>& button, std::string_view kind);
    static void SendAnalytics(const Ref<SceneObject>& value, std::string_view action);

    Ref<SceneObject> letter;
    Ref<Animator> animator;
    Sequence inaction, tweenMainAnimations, tweenDiscoLigth;
    std::vector<Sequence> drops_;
    DataBaseActLetter& dataBaseActLetter;
    Ref<MusicGalleryLetters> musicGalleryLetters;
    Vector3 buttonNormalSize;
    Ref<ParticleSystem> discoLigth;
    std::vector<Ref<ParticleSystem>> watterDrop;
    SubscriptionId letterTap_ = 0;
};

/// The gallery scene's bootstrap: it builds every part once the caches are ready, wires their events and routes
/// touches, and undoes it all when the child leaves.
class BootStrap final : public Behaviour, public ISceneBootstrap {
public:
    Ref<MusicGalleryLetters> musicGalleryLetters;
    Ref<SceneObject> backGroundLetter;
    Ref<SceneObject> buttonColor, buttonDance, buttonMove, buttonEmotion;
    Ref<SceneObject> sharownLetter;
    Ref<SceneObject> discoLigth;
    std::vector<Ref<SceneObject>> watterDrop;
    std::shared_ptr<Material> inputMaterial;
    Ref<SceneObject> backGroundColor;
    std::vector<Ref<SceneObject>> backGroundTexture;
    Ref<Transform> shadowLetter;
    Ref<Transform> buttonsAction;

    BootStrap();
    ~BootStrap() override;
    static void Describe(Type<BootStrap>& type);

    void InitSystems() override {}
    void StartSystems() override {}

    GalleryLetters* Letters() const { return galleryLetters.get(); }
    ButtonController* Buttons() const { return buttonController.get(); }
    DataBaseActLetter* Database() const { return dataBaseActLetter.get(); }
    Ref<GalleryHandHelperBehaviour> Hand() const { return handHelper; }
    Ref<ClickBackground> Background() const { return clickBackGround; }
    const SettingsGalleryAspect* Aspect() const { return settingsGalleryAspect.get(); }
    bool Initialized() const { return static_cast<bool>(galleryLetters); }

private:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;
    Task WaitForCaches();
    void Initialize();
    void Subscription();
    void UnSubscription();
    void SetButtonNormalSize();
    void SetAspect();
    void UnloadScene(AppUIButtonType type);

    VoidDelegate eventDownTouch;
    VoidDelegate eventUpTouch;
    Ref<SceneObject> mainBackGroundTexture;
    std::shared_ptr<SilhouettesDatabase> silhouettesDatabase;
    Ref<ClickBackground> clickBackGround;
    Vector3 buttonNormalSize;
    std::unique_ptr<DataBaseActLetter> dataBaseActLetter;
    std::unique_ptr<ButtonController> buttonController;
    Ref<GalleryHandHelperBehaviour> handHelper;
    std::unique_ptr<GalleryLetters> galleryLetters;
    std::shared_ptr<LettersGallerySceneParameters> gallerySceneParameters;
    std::unique_ptr<SettingsGalleryAspect> settingsGalleryAspect;
    std::unique_ptr<ConstructorGallery> constructorGallery;
    std::vector<SubscriptionId> subscriptions_;
    SubscriptionId overlay_ = 0;
};

}  // namespace Zelk::Quorvane::Games::GalleryOfLetters
