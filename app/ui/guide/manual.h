#pragma once

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/core/services/analytics_events.h"
#include "app/ui/menus/menu_behaviour.h"
#include "toolkit/menus/widgets/button_widget.h"

namespace Engine {
class Animator;
class AudioSource;
class TextLabel;
class VideoPlayer;
}  // namespace Engine

namespace Zelk::Quorvane {

class ManualController;
class ManualManager;

/// The child's own character in the parents' guide. The maps, which own the character, register a behaviour named
/// "ManualMenuCharacterScenario" that implements this; the guide adds one to its own object.
class IManualMenuCharacterScenario {
public:
    /// The guide has opened: the character has not come yet, and comes only where the project has it in the guide.
    virtual void Initialize() = 0;
    /// The logo has slid away for the first slide: the character comes to the bottom right, once a guide.
    virtual void OnLogoSlideEnded() = 0;
    /// The guide is closing: a character that came goes away.
    virtual void OnManualClosed() = 0;

protected:
    ~IManualMenuCharacterScenario() = default;
};

/// A button of the parents' guide, placed by its anchor at the edges of the camera's view.
class ManualButton final : public ToolKit::StandardMenus::Widgets::ButtonWidget {
public:
    enum class ButtonType { Next, Back, Exit, Continue };
    enum class ButtonAnchor { TopLeft, TopRight, BottomLeft, BottomRight, Bottom };

    static constexpr float kShowSeconds = 0.35f;
    /// The bottom buttons' x beside the parents' character.
    static constexpr float kBesideCharacterX = 700;
    /// How far beyond the place beside the character the screen must reach for the character to stand there clear
    /// of the button: on a narrower screen, as at 4:3, it would cover the forward arrow.
    static constexpr float kCharacterRoom = 320;
    static constexpr Vector2 kWideCloseSize{230, 230};

    ButtonType button = ButtonType::Next;
    Ref<ManualController> controller;
    ButtonAnchor buttonAnchor = ButtonAnchor::Bottom;
    Vector2 size{200, 200};

    static void Describe(Type<ManualButton>& type);
    void ShowButton();
    void HideButton();
    void HideButtonImmidiately();
    void SetButtonEnableStatus(bool value);

protected:
    void DoAwake() override;
    void DoTouch() override;

private:
    Ref<Transform> Look() const;
    Ref<Collider> Box() const;
};

/// The video's own render surface: a texture it plays into, on a quad of the given size.
class RuntimeTextureCreator final : public Behaviour {
public:
    Vector2Int textureSize{1024, 576};
    Vector2 meshSize{1600, 900};

    static void Describe(Type<RuntimeTextureCreator>& type);
    void CreateRT();
};

/// Fits the guide's titles to the screen's shape.
class ManualTextScreenAdaptation final : public Behaviour {
public:
    static constexpr float kWideScale = 1.13f;
    static constexpr float kWideShiftDown = 50;

    std::vector<Ref<TextLabel>> titleTexts;
    std::vector<Ref<Transform>> textSlidesControls;
    Vector2 defaultSize{2000, 200};
    Vector2 defaultSize3x2{1500, 200};
    Vector2 defaultSize4x3{1000, 200};
    /// What must be seen across the screen, and the width of the widest of it: where less of the guide's width is
    /// seen, as in a tall window, these are made as much smaller, about the guide's middle, as lets that fit.
    std::vector<Ref<Transform>> narrowFit;
    float widestPart = 0;

    static void Describe(Type<ManualTextScreenAdaptation>& type);
    /// For a screen of that width over its height.
    void Adapt(float aspect);
    /// For a screen that shows so much of the guide's width, in its own units.
    void FitWidth(float width);

private:
    void OnCreated() override;
};

/// Follows the guide's animator from slide to slide: its triggers, the intro video, the logo and the voice-over.
class ManualController final : public Behaviour {
public:
    struct ManualIdleSlides {
        std::string slideName;
        float delay = 0;

        static void Describe(Type<ManualIdleSlides>& type);
        void SetProcess(bool value) { inProcess = value; }
        bool IsInProcess() const { return inProcess; }

    private:
        bool inProcess = false;
    };

    struct ManualAudioSettings {
        struct SlideAudio {
            std::string slideName;
            std::vector<std::string> audioKey;
            bool isPlaying = false;

            static void Describe(Type<SlideAudio>& type);
        };
        std::vector<SlideAudio> audioSlides;

        static void Describe(Type<ManualAudioSettings>& type);
    };

    struct ManualVideoShowStatusConfig {
        std::string Lang;
        bool Value = false;

        static void Describe(Type<ManualVideoShowStatusConfig>& type);
    };

    enum class LogoShowStatus { OverInterface = 0, UnderInterface = 1 };

    static constexpr std::string_view kDefaultVideoConfig =
        R"([{"Lang":"en","Value":true},{"Lang":"zh","Value":false}])";
    static constexpr float kLogoIdleSeconds = 6.5f;
    static constexpr float kOverInterfaceZ = -20;
    static constexpr float kUnderInterfaceZ = -13;

    // Designer-set.
    Ref<Animator> animator;
    std::string appearTrigger = "APPEAR";
    std::string appearWithoutVideoTrigger = "APPEAR_WITHOUT_VIDEO";
    std::string nextTrigger = "NEXT";
    std::string nextFastTrigger = "NEXT_FAST";
    std::string backFastTrigger = "BACK_FAST";
    std::string exitTrigger = "EXIT";
    std::string showLogoTrigger = "SHOW_LOGO";
    std::string hideLogoTrigger = "HIDE_LOGO";
    std::vector<ManualIdleSlides> manualIdleSlides;
    std::string lastIdleName = "SLIDE_6_IDLE";
    std::string videoStateName = "SLIDE_0";
    std::string afterVideoStateName = "SLIDE_0_AFTER_VIDEO";
    Ref<VideoPlayer> video;
    Ref<SceneObject> logoSceneObject;
    ManualAudioSettings audioSettings;
    Ref<AudioSource> audioSource;
    Ref<ManualButton> backButton;
    Ref<ManualButton> lastSlideButton;
    Ref<ManualButton> nextButton;

    // Kept while the guide runs.
    Ref<ManualManager> manager;
    std::string currentSlideName = "abc";
    bool isClosing = false;
    bool backButtonShowed = true;
    std::chrono::steady_clock::time_point startTime;
    float startCameraSize = 0;
    /// None while no module lends the character.
    Ref<IManualMenuCharacterScenario> userCharacterScenario;
    bool autoSlidingEnabled = true;
    bool videoPlayed = false;
    bool videoPausedManually = false;
    bool needToShowVideo = false;
    bool logoShowInProgress = false;
    float currentAudioStackRemainDuration = 0;
    std::string defaultVideoConfig{kDefaultVideoConfig};
    Routine SetTriggerRoutine;
    Routine showLogoRoutine;
    Routine slideAudioRoutine;
    Routine resetRoutine;

    static void Describe(Type<ManualController>& type);

    void Initialize(Ref<ManualManager> manager, float startCameraSize);
    void NextClick() { SetTrigger(nextFastTrigger); }
    void BackClick() { ProcessBackClick(); }
    void ExitClick(float delay);
    void ContinueClick(float delay);
    int GetCurrentSlideNumber() const;
    int GetManualDuration() const;
    void CleanUp() {}

    void SetTrigger(const std::string& name, ManualIdleSlides* slide = nullptr);
    void ResetTriggers();
    void InterruptSlideProcessing();
    void PlayStateHard(const std::string& stateName);
    bool IsAnimatorStatePlaying(std::string_view stateName) const;
    /// Whether it plays any of them.
    bool IsAnimatorStatePlaying(std::initializer_list<std::string_view> stateNames) const;
    bool GetVideoShowStatus() const;
    void PlayVideo();
    void UpdateLogoSettings(LogoShowStatus status);
    void ShowLogo(LogoShowStatus status, float logoIdleTime);
    void UpdateLocalization();
    void StartAudioHandler();
    void InterruptSounds();
    void ProcessSoundVolume();
    bool IsSlideAudioPlaying() const { return currentAudioStackRemainDuration > 0; }
    float GetAudioRemainTime() const { return currentAudioStackRemainDuration; }
    void EnableAutoSwiping(bool value) { autoSlidingEnabled = value; }
    /// For development: writes the default video switches where the designers keep the guide's files.
    static void CreateDefaultTutorialList();

private:
    void OnCreated() override;
    void OnEnabled() override;
    void Update() override;

    void SetCurrentStateInfoName();
    void ProcessBackButtonShowing();
    void ProcessBackClick();
    /// Once a slide has begun: ends the logo's routine and hides the logo.
    void HideLogoBehindTheSlides();
    void ShowBack();
    void HideBack();

    Task DelayedTrigger(std::string name, ManualIdleSlides* slide);
    Task ResetVideo(float delay);
    Task ShowLogoRoutine(float logoIdleTime);
    Task AudioHandlerRoutine();
    Task PlaySlideAudios(std::vector<std::string> names, ManualAudioSettings::SlideAudio* slideAudio);
    Task DestroyMenu(float delay);
    void Close(SliderAnalyticsAction type, float delay);
};

/// The parents' guide as a menu of the shell, over the current scene.
class ManualManager final : public MenuBehaviour {
public:
    static constexpr float kBannerCameraSize = 768;
    static constexpr Vector3 kLocalPosition{0, 0, 45};

    Ref<SceneObject> manualResourcesSceneObject;
    Ref<SceneObject> manualSceneObject;
    Ref<ManualController> controller;

    static void Describe(Type<ManualManager>&) {}

    void Initialize(Ref<SceneObject> manualTemplate);
    using MenuBehaviour::Initialize;
    void ShowMenu(AnalyticsShowSource fromParams);
    using MenuBehaviour::ShowMenu;
    /// Raises the closing with these arguments, or empty ones, and then counts as inactive.
    void HideMenu(std::optional<int> eventArgs);
    using MenuBehaviour::HideMenu;
    void CleanUp() override {}
};

}  // namespace Zelk::Quorvane
