#pragma once

// The drawing game's bootstrap and its sub-scenes: choose, draw, and the letters game that follows the drawing.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "engine/scene/behaviour.h"
#include "games/drawing/data.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class AnimationClip;
class ClipPlayer;
class ParticleSystem;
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
    /// How often the "next" prompt may play in one run of the app.
    static constexpr int _maxTimeIsCanPlayVoice = 2;
    static constexpr const char* _MainNextABC = "MAIN_NEXT_ABC";
    /// The suffix of the letter voices.
    static constexpr const char* _drawABC = "_ABC";
    /// How often the "next" prompt has played in this run of the app; never reset.
    static inline int _timesIsPlayedVoice = 0;

    /// Sparkles while the letter is shown, and those of the finale with the systems below them.
    Ref<ParticleSystem> particleSystemObjectBeforeDrawing;
    Ref<ParticleSystem> particleSystemObjectAfterDrawing;
    /// The holders of the letter and of the character; each carries a bounce as its default clip.
    Ref<SceneObject> letterContainer;
    Ref<SceneObject> persContainer;
    /// The letter's fade: forward it fades in.
    std::shared_ptr<AnimationClip> letterAlpha;
    std::shared_ptr<AudioClip> magicClip;

    static void Describe(Type<LettersGameController>& type);
    void Initialize(Ref<SceneObject> pers, Ref<DUIManager> duiManager, Ref<SceneObject> GUI_123_ABC,
                    Ref<ContourAnalyzisSettings> cas);

    /// Returns a finished letter to colouring, with a voice; scripts start it by name.
    void DrawLetterAgain();

    /// The voice name of the letter from the lines of the draw script: the last voice line's, numbered on unless the
    /// draw scene put it right after "enddraw".
    static std::string GetLastVoice(const std::vector<std::string>& lines);
    static std::string GetNextSoundName(const std::string& soundName);
    /// The start colours of the sparkles before the drawing, by the letter's colour group.
    static std::pair<Color, Color> SparkleColours(LetterInfo::LetterColorGroup group);

    Ref<ContourDrawable> DrawableLetter() const { return drawableLetter; }
    Ref<SceneObject> PlainLetter() const { return _letterPlain; }
    bool IsDrawing() const { return _isDrawing; }
    bool CheckIsActive() const { return _isActive; }
    bool Finished() const { return finished_; }
    Ref<Transform> CheckButton() const { return _checkBoxButton; }

private:
    void Update() override;
    void OnDestroyed() override;
    void ScenarioEnd(const Tracked* sender, const Zelk::Modules::ToolKit::Scenario::ScenarioEndEventArgs& args);
    void CheckBoxButton(DrawingButton& button);
    float PlayVoice(bool isNextSound);
    /// The "next" prompt: at most twice in a run of the app.
    void PlayVoice();
    void InstantiateLetters(const PersInfo& persInfo);
    void SetPositionAndCamera(const Ref<SceneObject>& pers, const Ref<SceneObject>& objectToPlaceWithPers);
    void SetObjectsToContainers();
    void SetParticleSystemBeforeDrawing();
    void SetParticleSystemAfterDrawing();
    Ref<ClipPlayer> AddAlphaAnimationToObject(const Ref<SceneObject>& letter);
    void CheckNextState();
    void ShowNextButton();
    void HideNextButton();
    void FinishDrawingLetter();
    void ActivateScenarioPlay();
    void SubscribeToButtons(const Ref<SceneObject>& buttonParent);
    void UnsubscribeToButtons(const Ref<SceneObject>& buttonParent);
    Task ShowLetterAndStartDraw(float audioLenth);
    Task HideLetterAndStartFinaleAnim();
    Task DrawLetterAgainRoutine();
    void Finish();

    Ref<DUIManager> _duiManager;
    Ref<SceneObject> _GUI_123_ABC;
    Ref<GUI_ABC_123_Controller> _GUI_123_ABC_anim;
    Ref<Transform> _checkBoxButton;
    bool _isDrawing = false;
    bool _isCanNext = false;
    bool _isActive = false;
    int _numberOfRepeat = 0;
    Ref<SceneObject> _pers;
    Ref<SceneObject> _letterPlain;
    Ref<SceneObject> _letterDeriv;
    Ref<SceneObject> _tempScenario;
    std::string _lastVoiceName;
    /// The particle sizes have not been scaled to the camera yet.
    bool isFirstStart = true;
    Ref<ClipPlayer> _letterContainerBounce;
    Ref<ClipPlayer> _persContainerBounce;
    Ref<ContourDrawable> drawableLetter;
    /// The character and the letter together: the camera's framing.
    Bounds _boundsToFocuson;
    Ref<ContourAnalyzisSettings> _cas;
    bool finished_ = false;
    bool subscribed_ = false;
};

}  // namespace Zelk::Quorvane::Games::DudovovADU
