#pragma once

// The scene behaviours of a firework station: the station, its buttons, the settings that both fireworks games read
// from a station's template, and the toy that a dancing letter holds.

#include <map>
#include <memory>
#include <vector>

#include "contexts/game.h"
#include "engine/animation/bones.h"
#include "engine/animation/clip_player.h"
#include "engine/base/math/curve.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "games/fireworks/interfaces.h"
#include "toolkit/engine/audio/sound.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

namespace ScriptsFromFireworksOld {
class Wick;
class Rocket;
}  // namespace ScriptsFromFireworksOld

namespace Fireworks {
class RecalculateScreenSizeSystem;
}

/// What a station's template sets: its rockets and their bodies, buttons, lamps, fuses, and the sizes and camera
/// places of the older game.
class PlatformParameters final : public Behaviour {
public:
    float letterSize = 0.58f;
    float letterSizeInHorovod = 0.5f;
    float letterSizeFinger = 0.65f;
    /// x: how far out the parade enters; y: its height.
    Vector2 horovodPosition;
    Ref<Transform> baseOfObjects;
    std::vector<Vector3> positionsOfLetters;
    std::vector<Ref<SceneObject>> rocketPrefabs;
    std::vector<Ref<ScriptsFromFireworksOld::Rocket>> rocketBases;
    std::vector<Ref<ClipPlayer>> buttonsOnPlatform;
    std::vector<Ref<ClipPlayer>> rocketPlatformObjects;
    std::vector<Ref<ClipPlayer>> Lamps;
    std::vector<Ref<SceneObject>> startRocketObjects;
    std::vector<Ref<ScriptsFromFireworksOld::Wick>> wicks;
    int letterToButton = 40;
    Curve letterToJump;
    int endCamSize = 900;
    /// The rockets placed for this level.
    std::vector<Ref<SceneObject>> rocketThatUsing;
    float cameraSizeLetter = 900;
    Vector2 cameraPositionLetter;
    float cameraSizeRocket = 1100;
    Vector2 cameraPositionRocket;

    static void Describe(Type<PlatformParameters>& type);
};

/// A button under a silhouette: the letter on it presses it down, it plays its push once and lights its lamps.
class FireworkButtonBehaviour final : public Behaviour, public IFireworkButton {
public:
    static constexpr const char* pushAnimation = "Button_push";
    static constexpr const char* lampAnimation = "Lamp Loop";
    static constexpr const char* lampSound = "en/lamp_light";

    static void Describe(Type<FireworkButtonBehaviour>& type) {}

    float ScaleKof() const override { return _scaleKof; }
    void StartAnim() override;
    void ReplacePosition(Vector3 pos) override { transform->SetPosition(pos); }
    Vector3 GetPosition() const override { return transform->Position(); }
    float GetUpDot() const override;
    Vector3 GetScale() const override { return transform->LocalScale(); }
    void SetYScale(float scale) override;
    void StartLights(float delay) override;

    bool Pushed() const { return _started; }
    /// Measures the button; the station does it at once as it finds its buttons.
    void SetUp();

private:
    void OnCreated() override;
    Task StartLightsWithRandomDelay(float delay);
    Task StartLightSoundWithDelay(float delay);

    Ref<SceneObject> _lightAnimation;
    bool _started = false;
    bool _measured = false;
    float _scaleKof = 0;
};

/// The firework station: it finds its buttons, fits the camera to its width, arms its rockets, lights the fuses and
/// launches the rockets, and says when the show is over.
class FireworkBehaviour final : public Behaviour, public IFirework, public IFireworkBehaviour {
public:
    static constexpr const char* buttonTag = "ButtonToSihouelette";
    static constexpr const char* _expPath = "Explosions/";
    static constexpr const char* cordSound = "en/cord";
    static constexpr const char* flyingSound = "en/flying_rockets";

    FireworkBehaviour();
    ~FireworkBehaviour() override;

    static void Describe(Type<FireworkBehaviour>& type) {}

    float BotSize() override;
    float GetBotSize() override;
    std::vector<Ref<IFireworkButton>> GetButtons() override;
    void ChangeParent(Ref<Transform> newParent) override;
    void StartFinalPart() override;
    void StartFireworks() override;
    void DestroySound() override;
    void FinishedFireworks() override;

    /// The width class of the station by its name's first character: 0 for none.
    static float SizeOf(char first);
    static float BottomOf(char first);
    bool Started() const { return _isStarted; }
    const std::vector<Ref<FireworkButtonBehaviour>>& Buttons() const { return _buttons; }

    /// How far above its position the tallest letter reaches as it walks, at scale 1: an N with its arms swung up.
    static constexpr float kTallestLetter = 540;
    /// How far the bench's board reaches below the lowest of its buttons' collars and lamps.
    static constexpr float kBenchBelowButtons = 45;
    /// How far above the bottom of the view the round dance's letters may reach, at the current screen's letter size
    /// and offsets, and the bench with them.
    static float LowestHeadRoom();
    /// The lowest world y of the buttons, their collars and lamps.
    float ButtonsBottom() const;

private:
    void OnCreated() override;
    void Start() override;
    Task StartRockets();
    Task EnableSecondScreen();

    Ref<PlatformParameters> _parameters;
    bool _isStarted = false;
    bool _launched = false;
    std::vector<Ref<ScriptsFromFireworksOld::Wick>> _wicks;
    std::vector<Ref<FireworkButtonBehaviour>> _buttons;
    std::shared_ptr<ToolKit::Sound> _playSound;
    Ref<Camera> _mainCamera;
    float _size = 0;
    float _botPos = 0;
    std::map<char, float> _sizes;
    std::map<char, float> _botPozs;
    std::unique_ptr<Fireworks::RecalculateScreenSizeSystem> _calculateScreenSizeSystem;
};

/// The spinner in a dancing letter's hand: tapped, it falls away turning and is gone.
class ObjectInHandBehaviour final : public Behaviour, public IObjectInHand {
public:
    enum class ObjectKind { Fall = 0 };

    ObjectKind type = ObjectKind::Fall;
    /// Per frame.
    float speed = 15;
    float rotation = 9;
    float distance = 900;

    static void Describe(Type<ObjectInHandBehaviour>& type);

    void SetParent(Ref<Transform> parent) override { transform->SetParent(parent, true); }
    void StartAction() override;
    bool Falling() const { return _state == 1; }

private:
    void Start() override;
    void Update() override;

    float _distanceUsing = 0;
    float _directionRotate = 0;
    int _state = 0;
    Ref<CcdSolver2D> _armBound;
};

/// A scene's placeholder for the round dance; it does nothing.
class FireworksRoundBehaviour final : public Behaviour {
public:
    static void Describe(Type<FireworksRoundBehaviour>& type) {}
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
