#pragma once

// Small parts of the game-room window: the two faders it fades in and out, what places and scales its objects by the
// camera's size and aspect ratio (its walls among them), and two simple movers.

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/graphic.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::MapMain {

class GameRoom;

/// Something of the window that fades in when it opens and out when it closes.
class IFader {
public:
    virtual ~IFader() = default;
    virtual void FadeIn() = 0;
    virtual void FadeOut() = 0;
};

/// Every active fader of the loaded scenes.
std::vector<IFader*> ScenesFaders();

/// Fades the one material that the object and its active descendants share, by its "_Alpha".
class ButtonFader final : public Behaviour, public IFader {
public:
    float duration = 0.3f;
    std::vector<Ref<MeshRenderer>> renderers;
    std::shared_ptr<Material> material;

    void Initialize();
    void AssignMaterial();
    void FadeIn() override;
    void FadeOut() override;
    /// Moves the alpha towards the value at a steady rate for `duration`, unclamped.
    Task Fade(float value);

    static void Describe(Type<ButtonFader>& type);

private:
    void OnCreated() override;
};

/// Fades the window's backdrop image to 0.8 and back to nothing.
class BackgroundFader final : public Behaviour, public IFader {
public:
    static constexpr float kShownAlpha = 0.8f;

    float duration = 0.3f;
    Ref<Image> image;

    void FadeIn() override;
    void FadeOut() override;

    static void Describe(Type<BackgroundFader>& type);

private:
    void OnCreated() override;
};

/// Scales the object for the screen: a little larger on screens wider than the design.
class ResolutionScale final : public Behaviour {
public:
    static constexpr Vector3 kBaseScale{0.0075f, 0.0075f, 1};

    float aspect = 1.77f;

    float AspectFactor() const;
    /// 1.025 up to the design aspect, 1.06 up to a tenth wider, 1.1 beyond.
    static float ScaleFor(float factor);
    void Scale();
    static Vector3 BaseScale() { return kBaseScale; }

    static void Describe(Type<ResolutionScale>& type);

private:
    void Start() override { Scale(); }
};

enum class ColliderDirectionType {
    Right = 0,
    Left = 1,
    Top = 2,
    Down = 3,
    DownMovable = 4,
    TopButton = 5,
    TopLeft = 6,
    BottomRight = 7,
    TopMovable = 8
};

/// Places the object by the camera's size and aspect ratio, at a side or a corner of the window.
class ResolutionPosition final : public Behaviour {
public:
    ColliderDirectionType directionType = ColliderDirectionType::Right;

    static Vector3 LocalPositionDependingOnResolution(const Camera& camera, ColliderDirectionType type);
    static float Width(const Camera& camera);
    static float Height(const Camera& camera);

    static void Describe(Type<ResolutionPosition>& type);

private:
    void Start() override;
};

/// Keeps a wall's collider off while the bubbles rise and settle, then shifts the wall aside and lets it drift back.
class SetActiveWithDelay final : public Behaviour {
public:
    static constexpr float kOffDelay = 0.1f;
    static constexpr float kAfterShake = 0.75f;
    static constexpr float kShift = 1.25f;

    Ref<GameRoom> gameRoom;
    ColliderDirectionType type = ColliderDirectionType::Right;

    Vector3 localPositionDependingOnResolution() const;
    void ShiftPlatform();
    Task StartBehaviour();

private:
    void OnCreated() override;
    void OnEnabled() override { Run(StartBehaviour()); }
    void OnDisabled() override { StopAllRoutines(); }
};

/// Eases the object along x towards a local target, a share of the way from its start each frame.
class MoveHorizontally final : public Behaviour {
public:
    static constexpr float kArrived = 0.01f;

    Vector3 targetPosition;
    Vector3 direction;
    float speed = 0.5f;
    Routine moveRoutine;

    Task MoveToTarget(Vector3 start);

private:
    void Start() override;
};

/// Drifts the object up or down at a steady speed while it lies beyond its barrier.
class MoveVertically final : public Behaviour {
public:
    float speed = 0;
    float heightBarrier = 0;
    Vector3 direction;

    static void Describe(Type<MoveVertically>& type);

private:
    void OnCreated() override;
    void Update() override;
};

}  // namespace Zelk::Quorvane::Games::MapMain
