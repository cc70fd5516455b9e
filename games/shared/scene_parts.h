#pragma once

#include <memory>
#include <string>
#include <vector>

#include "contexts/game.h"
#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/ecs/systems.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/task.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// The camera that the fireworks game flies and zooms.
class ICamera {
public:
    virtual ~ICamera() = default;

    virtual void ReplacePosition(Vector3 value) = 0;
    virtual void ReplaceScale(Vector3 value) = 0;
    virtual void SetCameraScale(float value) = 0;
    virtual float GetCameraSize() const = 0;
};

/// An item of the rocket game's space background.
class ISpaceItem {
public:
    virtual ~ISpaceItem() = default;

    virtual int Layer() const = 0;
    virtual void Layer(int value) = 0;
    virtual void ReplacePosition(Vector3 pos) = 0;
    virtual void RotateByZ(float speed) = 0;
    virtual void PlayAnim(const std::string& animName, WrapMode mode, float speed) = 0;
    virtual void ReplaceScale(Vector3 scale) = 0;
    virtual void ChangeParent(Ref<Transform> parent) = 0;
};

/// The camera rig: it sits on the camera's object or on its parent.
class CameraBehaviour final : public Behaviour, public ICamera {
public:
    static void Describe(Type<CameraBehaviour>& type) {}

    void ReplacePosition(Vector3 value) override { transform->SetPosition(value); }
    void ReplaceScale(Vector3 value) override { transform->SetLocalScale(value); }
    void SetCameraScale(float value) override;
    float GetCameraSize() const override;

private:
    void OnCreated() override;

    Ref<::Engine::Camera> _camera;
};

/// Plays its object's clip when told to move.
class CameraMover final : public Behaviour {
public:
    static void Describe(Type<CameraMover>& type);

    void StartMove(float speed);
    void ResetMove() { SetEnabled(false); }

private:
    void OnCreated() override;

    Ref<::Engine::ClipPlayer> _animation;
};

/// Registers its renderer's material as the scene's scrolling tile texture.
class TileTextureBehaviour final : public Behaviour {
public:
    static void Describe(Type<TileTextureBehaviour>& type) {}
    GameEntity* Entity() const { return entity ? entity.Get() : nullptr; }

private:
    void Start() override;

    Ref<GameEntity> entity;
};

/// Removes the object tagged "BackgroundMusic" that another scene left behind.
class BackgroundMusicCrutch final : public Behaviour {
public:
    static void Describe(Type<BackgroundMusicCrutch>& type) {}

private:
    void Start() override;
};

/// A full-screen sprite that fades in and out a step a frame; its scene's one is found by its type.
template <class T>
class ScreenBehaviour : public Behaviour {
public:
    /// The alpha step a frame, in 255ths.
    float _screenSpeed = 5;
    /// Drawn with the screen: its "_Alpha" is one less the screen's alpha.
    std::shared_ptr<Material> patterMaterial;

    static Ref<T> Instance() {
        if (!_instance) _instance = FindObjectOfType<T>();
        return _instance;
    }

    void EnableScreen(float delay) {
        SetEnabled(true);
        Run(Enable(delay, 0));
    }
    void DisableScreen(float delay) { Run(Disable(delay, 255)); }

    virtual void InitVariables() { _objToChangeValue = GetComponent<SpriteRenderer>(); }
    virtual void SetAlpha(float value) {
        const float alpha = value > 255 ? 1 : std::max(value, 0.f) / 255;
        if (_objToChangeValue) _objToChangeValue->color.a = alpha;
        if (patterMaterial) patterMaterial->SetFloat("_Alpha", 1 - alpha);
    }
    virtual void IncreaseColorAlpha() { SetAlpha(Alpha() * 255 + _screenSpeed); }
    virtual void DecreaseColorAlpha() { SetAlpha(Alpha() * 255 - _screenSpeed); }
    virtual Task Enable(float delay, float) {
        co_await Seconds(delay);
        co_await NextFrame();
        while (true) {
            IncreaseColorAlpha();
            if (Alpha() >= 1) break;
            co_await NextFrame();
        }
    }
    virtual Task Disable(float delay, float) {
        co_await Seconds(delay);
        co_await NextFrame();
        while (true) {
            DecreaseColorAlpha();
            if (Alpha() <= 0) break;
            co_await NextFrame();
        }
    }

    float Alpha() const { return _objToChangeValue ? _objToChangeValue->color.a : 0; }

protected:
    void OnCreated() override { InitVariables(); }
    void OnDestroyed() override {
        if (patterMaterial) patterMaterial->SetFloat("_Alpha", 1);
    }

    Ref<SpriteRenderer> _objToChangeValue;

private:
    static inline Ref<T> _instance;
};

/// The black screen that darkens the fireworks' sky.
class BlackScreenBehavior final : public ScreenBehaviour<BlackScreenBehavior> {
public:
    static void Describe(Type<BlackScreenBehavior>& type);
};

/// Makes the entity of the background sound, which ticks every 1.5 s through one of eight names.
class CreateBackgroundSoundSystem final : public IInitializeSystem {
public:
    static constexpr int _animsCount = 8;

    explicit CreateBackgroundSoundSystem(GameContext& game) : _game(game) {}
    void Initialize() override;
    static std::vector<std::string> GenerateAnimationList();

private:
    GameContext& _game;
};

/// An elevator that stops moving by itself pauses the background sound.
class DeactivateBackgroundSoundsOnNewLevelSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit DeactivateBackgroundSoundsOnNewLevelSystem(GameContext& context);

private:
    void React(const std::vector<GameEntity*>& entities) override;

    GameContext& _game;
};

/// Each time the background sound's delay ends, it takes another of its names.
class ChangeBackgroundAnimationSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit ChangeBackgroundAnimationSystem(GameContext& context);

private:
    bool Filter(GameEntity* entity) override;
    void React(const std::vector<GameEntity*>& entities) override;
};

/// Not used: its step does nothing.
class FadeSystem final : public IExecuteSystem {
public:
    explicit FadeSystem(GameContext&) {}
    void Execute() override {}
};

/// Notes each tracked entity's x before the frame's moves.
class DirectionSaveXSystem final : public IExecuteSystem {
public:
    explicit DirectionSaveXSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> _entities;
};

/// After the moves: +1 for an entity that went towards smaller x, -1 towards greater, 0 for one that stood.
class DirectionResultSystem final : public IExecuteSystem {
public:
    explicit DirectionResultSystem(GameContext& game);
    void Execute() override;

private:
    Group<GameEntity> _entities;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
