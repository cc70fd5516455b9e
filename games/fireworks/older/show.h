#pragma once

// The fireworks show, shared by both fireworks games: a fuse that burns down and tells its station, a rocket that
// flies one of its paths and bursts, the stars of a burst that settle into the rocket's letter, and the one sweep of
// the scene that passes over all stars, says the syllable and ends the show.

#include <memory>
#include <string>
#include <vector>

#include "app/world/tools/curves/curve_creator.h"
#include "engine/base/math/curve.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "games/fireworks/interfaces.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {

class TriggerAnimation;

/// The scene's sweep over the stars, as the bursts and the older game process reach it.
class ITriggerAnimation {
public:
    virtual ~ITriggerAnimation() = default;

    /// The frames that half a pass of the faster axis takes.
    virtual int CountFUpdates() = 0;
    /// The star positions of that letter about its centre; none for a letter that has no shape.
    virtual std::vector<Vector3> GetLetterPostions(const std::string& letter) = 0;
    virtual std::vector<Ref<Transform>>& Stars() = 0;
    virtual void Stars(std::vector<Ref<Transform>> value) = 0;
    virtual void ToStart() = 0;
    virtual void ResetCounts() = 0;
    virtual bool Enabled() const = 0;
    virtual void Enabled(bool value) = 0;
    virtual void StopAllRoutines() = 0;
};

/// The stars of one rocket's burst: they fly out of the bursting point along curves, settle into the rocket's letter,
/// twinkle, and are later hidden or faded away.
class LettersInCoords final : public Behaviour {
public:
    /// Its y and z are added to every target.
    Vector3 ContainerCorrection;
    Gradient randomColor;
    /// A glow that hops from star to star while they twinkle.
    Ref<Transform> AdditionalPS;
    Vector2 posToCamera;
    std::vector<Vector3> toLetters;
    float t_speed = 0.02f;
    /// 10 while idle.
    float t = 10;
    bool end = false;
    bool rotateStars = false;

    static constexpr const char* starPath = "Explosions/Star";

    static void Describe(Type<LettersInCoords>& type);

    void ToStart(const std::vector<Vector3>& getLetters, Ref<Transform> container, float scale,
                 ITriggerAnimation* animSystem);
    void Creator(Vector3 StartPos, Ref<Transform> BaseForRocket);
    void DeleteStars();
    Task DeleteThis();
    void CleanAll();
    static Vector3 GetBezier(Vector3 P0, Vector3 P1, Vector3 P2, Vector3 P3, float t);

    const std::vector<Ref<Transform>>& Letters() const { return _letter; }
    const std::vector<Ref<SpriteRenderer>>& Sprites() const { return _letterSpr; }

    /// A star sprite's twinkle phase, which its sorting order holds.
    enum Phase { Dimming = 0, Brightening = 1, LastBrightening = 2, Done = 3 };

private:
    void Start() override;
    void FixedUpdate() override;
    Task SizeUp();
    void SetUpPaths();
    void Twinkle();
    ITriggerAnimation* Sweep();

    std::vector<Ref<Transform>> _letter;
    std::vector<Ref<SpriteRenderer>> _letterSpr;
    std::vector<Vector3> _p0, _p1, _p2;
    Ref<TriggerAnimation> _sendStars;
};

/// Colours a firework's burst: one of its gradients for the stars of its rocket and for its particles, and a turn.
class FireworksColor final : public Behaviour {
public:
    std::vector<Gradient> gradients;
    std::vector<Ref<ParticleSystem>> baseParticles;
    /// Degrees a frame.
    float rotateFireworks = 0;

    static void Describe(Type<FireworksColor>& type);

    int ChosenGradient() const { return _chosenGradient; }

private:
    void OnCreated() override;
    void Update() override;
    void SetColors();

    Ref<Transform> _sTransform;
    int _chosenGradient = 0;
};

/// A fuse drawn as a line that burns down from its end; when it has burnt it tells its station.
class Wick final : public Behaviour {
public:
    /// Line points a frame; its whole part counts.
    float speed = 1;
    /// Texture repeats along the unburnt fuse.
    float tillingMaterial = 1;

    static void Describe(Type<Wick>& type);

    void StartFire(IFireworkBehaviour* main);
    /// Parks the flame and measures the line; the older game runs it again for each level.
    void SetUp();
    Ref<Transform> particleFire() const;
    bool Burning() const { return _fireProcess; }
    /// The sum of the x-y distances between consecutive points.
    float Length() const;

private:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void ApplyTiling();
    void Burnt();

    Ref<LineRenderer> _rendererComponent;
    float _baseLength = 0;
    IFireworkBehaviour* _main = nullptr;
    Ref<Behaviour> _mainBehaviour;
    bool _mainIsBehaviour = false;
    bool _fireProcess = false;
};

/// A rocket: it flies one of its paths, the camera rig following it if it is to, and bursts into its letter's stars.
class Rocket final : public Behaviour {
public:
    /// 0 waiting, 1 flying, 3 arrived, -1 burst.
    int Condition = 0;
    Ref<LettersInCoords> InCoords;
    std::vector<Ref<CurveCreator>> Curves;
    bool CameraLookAt = false;
    /// Path parameter a frame at full speed.
    float Speed = 0.01f;
    int variant = 0;
    Ref<Transform> Explosion;
    Ref<ParticleSystem> Fire;
    Ref<ParticleSystem> Sparks;
    Ref<ParticleSystem> Smoke;
    Vector3 StartPos;
    Vector3 savePos;
    float SaveYtransform = 0;
    float iSpeed = 0;
    int FPoint = 0;
    float Ft = 0;
    int directAwait = 5;

    static void Describe(Type<Rocket>& type);

    void ToStart(Ref<Transform> ObjectMove, const std::string& letter);
    const std::string& Letter() const { return _letter; }

private:
    void OnCreated() override;
    void Start() override;
    void Update() override;
    Vector3 NextPathPoint();
    void Head();
    void Burst();

    Ref<Transform> _rocketLook;
    Ref<Transform> _mainCam;
    std::string _letter;
};

/// One way of sweeping the stars: passes in x and in y, their speeds and direction, and the chance of an extra drop.
struct AnimSettings {
    bool x = false;
    bool y = false;
    Vector2 speed{0.01f, 0.01f};
    Vector2 counts{2, 0};
    float RandomFall = 0.1f;

    static void Describe(Type<AnimSettings>& type);
};

/// The stars of one letter about its centre.
struct Letters {
    std::string Name;
    std::vector<Vector3> Coords;

    static void Describe(Type<Letters>& type);
};

/// The scene's one sweep over the stars of every burst.
class TriggerAnimation final : public Behaviour, public ITriggerAnimation {
public:
    std::vector<AnimSettings> animVariants;
    Vector2 addCameraDelta;
    std::vector<Letters> PositionsOfLetters;
    std::vector<int> StarsUsing;
    bool isReaded = false;

    static constexpr const char* noLetterError = "Dont have this letter in list";

    static void Describe(Type<TriggerAnimation>& type);
    static Ref<TriggerAnimation> Instance();

    int CountFUpdates() override;
    std::vector<Vector3> GetLetterPostions(const std::string& letter) override;
    std::vector<Ref<Transform>>& Stars() override { return _stars; }
    void Stars(std::vector<Ref<Transform>> value) override { _stars = std::move(value); }
    void ToStart() override;
    void ResetCounts() override { _currentCounts = {}; }
    bool Enabled() const override { return Behaviour::Enabled(); }
    void Enabled(bool value) override { SetEnabled(value); }
    void StopAllRoutines() override { Behaviour::StopAllRoutines(); }

    Vector2 CurrentCounts() const { return _currentCounts; }
    Vector2 Range(bool yAxis) const { return yAxis ? _yMinMax : _xMinMax; }
    Vector2 LinePercent() const { return _deltaPercent; }

private:
    void OnCreated() override;
    void OnDestroyed() override;
    void Update() override;
    void Sweep(bool yAxis);
    int PickStar() const;
    Task StartSound();
    Task AnimationProcess(Ref<Transform> star);
    Task StarsFall(Ref<Transform> star, float fallSpeed, float amplitude, float swaySpeed);
    Task Finish();
    void FallAway(int index);

    static inline TriggerAnimation* _instance = nullptr;

    std::vector<Ref<Transform>> _stars;
    Vector2 _xMinMax;
    Vector2 _yMinMax;
    int _currentVariant = 0;
    Vector2 _currentCounts;
    Vector2 _delta;
    Vector2 _deltaPercent;
    bool _isPlayed = false;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
