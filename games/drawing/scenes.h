#pragma once

// The drawing game's bootstrap and its sub-scenes: choose, draw, and the letters game that follows the drawing.

#include <memory>
#include <string>

#include "app/core/navigation/scene_parameters.h"
#include "engine/scene/behaviour.h"
#include "games/drawing/data.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class AnimationClip;
class ClipPlayer;
}  // namespace Engine
namespace Zelk::ToolKit::Coloring {
class ContourAnalyzisSettings;
class ContourDrawable;
}  // namespace Zelk::ToolKit::Coloring
namespace Zelk::Modules::ToolKit::Scenario {
class ScenarioPlayer;
struct ScenarioEndEventArgs;
}  // namespace Zelk::Modules::ToolKit::Scenario

namespace Zelk::Quorvane::Games::DudovovADU {

using Zelk::ToolKit::Coloring::ContourAnalyzisSettings;
using Zelk::ToolKit::Coloring::ContourDrawable;
using OlderScenarioPlayer = Zelk::Modules::ToolKit::Scenario::ScenarioPlayer;

class CommonButton;
class DrawButton;
class GameButton;
class DrawingButton;
class DUIManager;
class DrawableHintAnimatorChanger;
class GUI_ABC_123_Controller;
class ChooseSceneController;
class DrawSceneController;
class LettersGameController;

/// What both sub-scenes have: a routine that closes them, and their subscriptions to drop.
class SceneController : public Behaviour {
public:
    virtual Task Terminate();
    virtual void Unsubcribe() {}

protected:
    void OnDestroyed() override { Unsubcribe(); }
};

/// The drawing scene's entry: picks the character for the scene's letter, makes it, and moves between the choose and
/// the draw scene under one fade of the overlay.
class GameController final : public Behaviour, public ISceneBootstrap {
public:
    static Ref<GameController>& instance();

    Ref<ChooseSceneController> chooseSceneController;
    Ref<DrawSceneController> drawSceneController;
    /// Where the character stands.
    Ref<SceneObject> persParent;

    static void Describe(Type<GameController>& type);
    void InitSystems() override;
    void StartSystems() override;

    void RunChooseScene(Ref<SceneController> sender, Ref<PersInfo> persInfo, bool fading, float fadingTime);
    void RunDrawScene(Ref<SceneController> sender, Ref<PersInfo> persInfo, bool fading, float fadingTime);
    void RunPlayScene(Ref<SceneController> sender, Ref<PersInfo> persInfo, bool fading, float fadingTime);
    void RunReloadScene(Ref<SceneController> sender, bool fading, float fadingTime);
    /// The same as the overload above: the character is not used.
    void RunReloadScene(Ref<SceneController> sender, Ref<PersInfo> persInfoDrawNext, bool fading, float fadingTime);
    void SetDerevativesPath(PersInfo& pers);

    /// The character made for this run.
    Ref<PersInfo> Character() const { return character_; }
    bool IsTransitionReload() const { return isTransitionReload; }

private:
    void OnDestroyed() override;
    Task BeginingOfRun(Ref<SceneController> sender, bool fading, float fadingTime);
    Task Open(Ref<SceneController> sender, Ref<PersInfo> persInfo, bool fading, float fadingTime, int which);
    Task ReloadScene(Ref<SceneController> sender, bool fading, float fadingTime);

    Ref<PersInfo> character_;
    bool isTransitionReload = false;
};

/// Opens instead of the draw scene once the character has been coloured: draw again, play the letters game, or home.
class ChooseSceneController final : public SceneController {
public:
    Ref<DrawButton> drawBtn;
    Ref<CommonButton> homeBtn;
    Ref<GameButton> gameBtn;

    static void Describe(Type<ChooseSceneController>& type);
    void Initialize(Ref<PersInfo> pi);
    Task Terminate() override;
    void Unsubcribe() override;

private:
    void OnCreated() override;
    void RunGalary(DrawingButton& button);
    void RunDraw(DrawingButton& button);
    void RunGameMode(DrawingButton& button);
    Task ShowButtonsLater();

    Ref<PersInfo> _persInfo;
};

/// The child colours the character zone by zone, as the character's draw script leads; then the letters game.
class DrawSceneController final : public SceneController {
public:
    Ref<DUIManager> duiManager;
    Ref<CommonButton> hmButton;
    Ref<SceneObject> drwPersContainer;
    Ref<SceneObject> DrawableHintAnimator;
    Ref<DrawableHintAnimatorChanger> DrawableHintChanger;
    Ref<ContourAnalyzisSettings> cas;
    Ref<SceneObject> lettersGameController;
    Ref<SceneObject> GUI_123_ABC;
    Ref<SceneObject> topBorder, rightBorder, rightBorder_ForExtension, bottomBorder, leftBorder;

    static constexpr const char* kFirstDrawing = "IsFirstDrawing";

    static void Describe(Type<DrawSceneController>& type);
    void Initialize(Ref<PersInfo> pi);
    void DrawExtension(Ref<PersInfo> pi);
    Task Terminate() override;
    void Unsubcribe() override;

    /// The sound name after the last voice line of the script's lines; empty when none follows.
    static std::string GetNameOfNextSound(const std::vector<std::string>& lines);
    /// The lines with the voice line of `nameOfSound` put right after the "enddraw" line.
    static std::vector<std::string> PasteVoiceBInDrawScenario(const std::vector<std::string>& lines,
                                                              const std::string& nameOfSound);
    /// Gives the character's script a copy of its lines of its own, with the next voice after "enddraw", and names
    /// its zones to it.
    static void PrepareScript(OlderScenarioPlayer& player, const Ref<SceneObject>& character);

    Ref<LettersGameController> LettersGame() const { return _lettersGameController; }

private:
    void OnCreated() override;
    void OnEndScenario(const Tracked* sender, const Zelk::Modules::ToolKit::Scenario::ScenarioEndEventArgs& args);
    void RunGalary(DrawingButton& button);
    void SetCameraBorders();
    void SetCameraBorders_ForExtension();
    void SetUpDrawExtension();
    void StartDraw(const Ref<PersInfo>& pi);
    void SetDrwPersContainer(const Ref<Transform>& piTrasform);
    Task OpenLater();

    Ref<LettersGameController> _lettersGameController;
    Ref<PersInfo> _persInfo;
    bool _isHome = false;
    bool subscribed_ = false;
};

/// After the drawing: the letter of the character is shown, coloured by the child, checked and celebrated, and the
/// character plays before the game ends.
class LettersGameController final : public Behaviour {
public:
    Ref<SceneObject> letterContainer;
    Ref<SceneObject> persContainer;
    /// The letter's fade: forward it fades in.
    std::shared_ptr<AnimationClip> letterAlpha;
    std::shared_ptr<AudioClip> magicClip;
    Ref<SceneObject> particlesBefore;
    Ref<SceneObject> particlesAfter;

    static void Describe(Type<LettersGameController>& type);
    void Initialize(Ref<SceneObject> pers, Ref<DUIManager> duiManager, Ref<SceneObject> GUI_123_ABC,
                    Ref<ContourAnalyzisSettings> cas);

    /// Returns a finished letter to colouring, with a voice; scripts start it by name.
    void DrawLetterAgain();

    static std::string GetLastVoice(const std::vector<std::string>& lines);
    static std::string GetNextSoundName(const std::string& soundName);

    Ref<ContourDrawable> DrawableLetter() const { return drawableLetter; }
    bool IsDrawing() const { return _isDrawing; }
    bool CheckIsActive() const { return _isActive; }
    bool Finished() const { return finished_; }
    Ref<SceneObject> CheckButton() const { return checkButton_; }

private:
    void Update() override;
    void OnDestroyed() override;
    void ScenarioEnd(const Tracked* sender, const Zelk::Modules::ToolKit::Scenario::ScenarioEndEventArgs& args);
    void CheckBoxButton(DrawingButton& button);
    float PlayVoice(bool isNextSound);
    void InstantiateLetters(const PersTriple& triple);
    void SetPositionAndCamera();
    void SetObjectsToContainers();
    Ref<ClipPlayer> AddAlphaAnimationToObject(const Ref<SceneObject>& letter);
    /// Plays the letter container's bounce; gives its length.
    float PlayBounce(float speed);
    void CheckNextState();
    void ShowNextButton();
    void HideNextButton();
    void FinishDrawingLetter();
    void ActivateScenarioPlay();
    Task ShowLetterAndStartDraw(float audioLenth);
    Task HideLetterAndStartFinaleAnim();
    Task DrawLetterAgainRoutine();
    /// The "next" prompt: at most twice in a run of the app.
    void PlayVoice();
    void Finish();

    Ref<SceneObject> _pers;
    Ref<DUIManager> _duiManager;
    Ref<SceneObject> _panel;
    Ref<GUI_ABC_123_Controller> _GUI_123_ABC_anim;
    Ref<ContourAnalyzisSettings> _cas;
    Ref<SceneObject> checkButton_;
    Ref<SceneObject> plainLetter;
    Ref<SceneObject> derivLetter;
    Ref<ContourDrawable> drawableLetter;
    Ref<SceneObject> _tempScenario;
    Ref<ClipPlayer> _letterContainerBounce;
    Bounds _boundsToFocuson;
    std::string _lastVoiceName;
    bool _isDrawing = false;
    bool _isActive = false;
    bool _isCanNext = false;
    bool finished_ = false;
    bool subscribed_ = false;
    int _numberOfRepeat = 0;
};

}  // namespace Zelk::Quorvane::Games::DudovovADU
