#pragma once

// The game-room window: a full-screen menu of soap bubbles, each holding a game's icon, that float over the hub or a
// map. Bubbles rise into place, settle, drift and take turns wobbling; a tapped one pops; the exit button pops the
// rest, fades the window out and ends the game-room session.

#include <memory>
#include <string>
#include <vector>

#include "app/maps/shared/minigames_data.h"
#include "app/ui/menus/menu_behaviour.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/asset.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::MapMain {

class GameRoom;
class GameRoomManager;

/// One language's games in the list file.
struct LanguageListGames {
    std::string language;
    std::vector<std::string> listGames;

    static void Describe(Type<LanguageListGames>& type);
};

/// The list file "GameRoom/ListGames": the games of the window, per language.
struct ListGamesJSON {
    std::vector<LanguageListGames> language;

    static void Describe(Type<ListGamesJSON>& type);
};

/// One bubble of a setup: where it rests, its body and size, and when it comes.
struct BubbleDescription {
    Vector2 position;
    std::shared_ptr<Mesh> color;
    std::string gameName;
    MinigameLearningType minigameLearningType = MinigameLearningType::None;
    std::string sceneName;
    float scale = 1;
    std::shared_ptr<Material> particlesMaterial;
    int spawnOrderIndex = 0;
    Vector2 SpawnPosition;

    static void Describe(Type<BubbleDescription>& type);
};

/// Four lines of bubbles; the window copies them before it fills them in.
class BubblesSetupData final : public SettingsAsset {
public:
    std::vector<BubbleDescription> bubblesFirstLine;
    std::vector<BubbleDescription> bubblesSecondLine;
    std::vector<BubbleDescription> bubblesThirdLine;
    std::vector<BubbleDescription> bubblesFourthLine;

    /// Copies of a line's records.
    static std::vector<BubbleDescription> GetNewLineInstance(const std::vector<BubbleDescription>& line) {
        return line;
    }
    std::size_t Count() const {
        return bubblesFirstLine.size() + bubblesSecondLine.size() + bubblesThirdLine.size() + bubblesFourthLine.size();
    }

    static void Describe(Type<BubblesSetupData>& type);
};

/// One bubble: it rises into place, drifts once the window shakes, wobbles when asked or when it hits a wall, and pops
/// when tapped.
class BubbleBehaviour final : public Behaviour {
public:
    static constexpr float kIdleShift = 76.5f;    // world units of one drift
    static constexpr float kIdleSeconds = 3;      // each way
    static constexpr float kShakeHold = 2.5f;     // seconds a wobble holds before the way back
    static constexpr float kShakeReturn = 1.5f;   // seconds back to the scale before the wobble
    static constexpr float kPopSeconds = 0.25f;   // from the pop's clip to the burst
    static constexpr float kParticleSeconds = 1;  // a burst's life once it has left the bubble
    static constexpr float kSmallScaleTolerance = 0.0005f;

    Ref<Transform> transformParent;
    Ref<Rigidbody2D> rigidbody;
    Ref<ClipPlayer> animation;
    Ref<PolygonCollider2D> collider;
    std::vector<Ref<ParticleSystem>> particleSystems;
    GameRoom* gameRoom = nullptr;
    std::string GameName;
    Vector3 InitialPosition;
    std::shared_ptr<AudioClip> BubblesSound;
    bool CanBeShakenByColliders = true;
    bool isShakingDueToColliders = false;
    bool isShakingDueToShaker = false;

    void Initialize(GameRoom& room, std::string gameName, Vector3 initialPosition, std::shared_ptr<AudioClip> sound);
    /// The tween library's wobble, run to its end.
    Task ShakerShake();
    void Pop();
    bool IsShaking() const { return isShakingDueToColliders || isShakingDueToShaker; }

    static void Describe(Type<BubbleBehaviour>& type);

private:
    void OnCreated() override;
    void Start() override;
    void OnDisabled() override { StopAllRoutines(); }
    void OnCollisionEnter(const Collision& collision) override;
    void OnPointerUpAsButton() override;

    Task Flow();
    Task IdleMove();
    Task ColliderShake();
    Task ShakeWait(bool byShaker, Vector3 scaleBefore);
    Task PopRoutine();

    bool popping_ = false;
};

/// The offsets of a wobble of a local scale: `steps` values, the last one zero, and each one's time.
struct ScaleShake {
    std::vector<Vector3> offsets;
    std::vector<float> durations;

    static ScaleShake Make(float duration, float strength, int vibrato, float startAngle, float randomness, bool flat,
                           bool fadeOut, int leastSteps = 2);
};

/// Lets one bubble after another wobble once the bubbles have settled.
class BubbleShaker final : public Behaviour {
public:
    static constexpr float kPauseMin = 2;  // seconds between two wobbles
    static constexpr float kPauseMax = 3;

    static bool IsShaking;
    std::vector<Routine> Routines;
    std::vector<Ref<BubbleBehaviour>> bubbleBehaviours;
    Ref<GameRoom> gameRoom;

    void StopPicking();
    Ref<BubbleBehaviour> Pick();

private:
    void OnCreated() override;
    void Start() override;
    Task PickRoutine();
};

/// What a tap on a bubble would launch; the window opens no game, so a tap only marks the window busy.
class BubbleGameLauncher final : public Behaviour {
public:
    GameRoom* gameRoom = nullptr;
    std::string gameName;
    std::string additionalParameters;
    std::string sceneName;
    MinigameLearningType minigameLearningType = MinigameLearningType::None;

    void Initialize(GameRoom& room, const std::string& name, MinigameLearningType learningType, std::string scene);
    /// The letter a launch plays: the first character after "=" of the "p" piece of the parameters, upper-cased, or
    /// else a random letter of the current language's alphabet.
    static std::string LetterOf(std::string_view additionalParameters);

private:
    void OnPointerUpAsButton() override;
};

/// The window's exit: it pops the remaining bubbles, fades the window and ends the session.
class GameRoomTurnOff final : public Behaviour {
public:
    static constexpr float kDesignAspect = 1.77f;
    static constexpr Vector3 kCornerOffset{150, -150, 0};
    static constexpr float kScaleSeconds = 0.2f;
    static constexpr float kPopInterval = 0.01f;  // seconds between two pops of the closing
    static constexpr float kCloseDelay = 0.4f;    // seconds from the last pop to the close

    Ref<GameRoomManager> gameRoomManager;
    Ref<GameRoom> gameRoom;
    Ref<BubbleShaker> bubbleShaker;
    float aspect = kDesignAspect;
    bool pressed = false;
    Vector3 startScale;

    void ShowButton();
    void ButtonPush();
    void ButtonRelease();
    void DoAction();
    /// The device's back key, from a scene that leaves it to the window: a press of the button once it has come.
    void BackKey();

    static void Describe(Type<GameRoomTurnOff>& type);

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnPointerDown() override { ButtonPush(); }
    void OnPointerUp() override { ButtonRelease(); }
    Task Close();

    bool shown_ = false;
};

/// The window's core: it fills the setup with the games of the list and lets the bubbles come.
class GameRoom final : public Behaviour {
public:
    static constexpr float kRiseFrom = 8;  // local y from which a bubble rises or falls into place
    static constexpr float kRiseSeconds = 1.25f;
    static constexpr float kDragRising = 300;
    static constexpr float kDragSettled = 100;
    static constexpr Vector3 kIconScale{0.65f, 0.65f, 0.65f};

    static int BubblesCount;

    std::vector<Ref<SceneObject>> Bubbles;
    std::vector<Ref<BubbleBehaviour>> BubbleBehaviours;
    float TimeBeforeShake = 0;
    std::vector<std::string> gameNames;
    std::shared_ptr<MinigamesData> minigamesData;
    std::shared_ptr<BubblesSetupData> defaultSetupData;
    std::shared_ptr<BubblesSetupData> shortSetupData;
    Ref<SceneObject> bubbleTemplate;
    Ref<GameRoomTurnOff> exitButton;
    std::shared_ptr<AudioClip> bubbleSound;
    std::vector<BubbleDescription> bubblesFirstLine, bubblesSecondLine, bubblesThirdLine, bubblesFourthLine;
    std::vector<BubbleDescription> bubblesData;
    Ref<Transform> bubblesParent;
    bool prepearedForAspect = false;
    bool isBusy = false;
    std::vector<Ref<BubbleGameLauncher>> gameLaunchers;
    Ref<GameRoomManager> gameRoomManager;

    void Initialize(Ref<GameRoomManager> manager);
    bool IsBusy() const { return isBusy; }
    void SetBusy() { isBusy = true; }
    /// The bubbles' size by the screen's aspect ratio.
    static float AspectFactor(float aspect);
    /// The time from the first bubble to the wobbles, for so many bubbles.
    static float ShakeDelay(int bubblesCount) { return (static_cast<float>(bubblesCount) * 0.15f + 0.25f) * 0.85f; }
    /// The names a language without syllables keeps: no syllable games, no puzzles, and "ABC" only with `drawAbc`.
    static std::vector<std::string> FilterNames(const std::vector<std::string>& names, const MinigamesData* data,
                                                bool languageHasSyllables, bool drawAbc);
    float SmallestScale() const;

    static void Describe(Type<GameRoom>& type);

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void Start() override;
    Task SpawnBubbles();
    void SpawnBubble();
};

/// The game-room menu of the shell: opens the window under the main camera and starts the session.
class GameRoomManager final : public MenuBehaviour {
public:
    Ref<SceneObject> gameRoomSourceObject;
    Ref<SceneObject> gameRoomInstance;

    using MenuBehaviour::Initialize;
    void Initialize(Ref<SceneObject> window);
    using MenuBehaviour::ShowMenu;
    void ShowMenu(QuorvaneSceneLaunchSource source);
    void ShowMenu() override { ShowMenu(QuorvaneSceneLaunchSource::None); }
    bool NeedToShowCondition() override { return GameRoomSessionInProgress(); }
    void HideMenu() override {}
    void CleanUp() override {}
    static bool GameRoomSessionInProgress();
    static void SetGameRoomSessionInProgress(bool value);
    Ref<SceneObject> GetGameRoomInstance() const { return gameRoomInstance; }

    /// The one of the run, made on first use and kept across scenes, with the window of the menu settings.
    static Ref<GameRoomManager> Instance();

private:
    /// The template of `gameRoomSourceObject`, which it keeps across scenes: a handle keeps nothing alive.
    std::shared_ptr<const Asset> windowTemplate_;
};

}  // namespace Zelk::Quorvane::Games::MapMain
