/*
 * Builds the opening state of a game as entities that other systems pick up. The settings entity
 * comes first, because the spawner systems read the mode from it through `gameSettingsEntity()`.
 * The spawner whose mode flag is set then makes its entity, and the arming system gives the
 * spawners their first delay, so it has to run after them. The start letter is made in two parts:
 * one system creates the bare entity with its animation and place, another finds the `StartLetter`
 * flag and gives it an object, a colour and a voice.
 */
#pragma once

// The start of a game: its settings entity, the fade-in, the background, the spawners and the big letter.

#include "app/core/services/ad_engine.h"
#include "engine/base/log.h"
#include "games/bubbles/systems/common.h"
#include "toolkit/engine/screen/screen_fader.h"

namespace Zelk::Quorvane::Games::Bubbles {

/// Makes the settings entity: the element, its colour and place, and the mode's components.
class InitBubblesGameSettingsSystem final : public IInitializeSystem {
public:
    InitBubblesGameSettingsSystem(GameContext& game, BubbleGameSettings& settings) : game_(game), settings_(settings) {}

    void Initialize() override {
        GameEntity* entity = game_.CreateEntity();
        entity->isGameSettings(true);
        // The element goes in as number and as letter alike, so a reader of either component finds
        // it whichever is being learned.
        const std::string element = LetterManager::CurrentLetter();
        entity->AddCurrentNumber(element);
        entity->AddCurrentLetter(element);
        Color color = LetterManager::GetCurrentLetterColor();
        color.a = 1;
        entity->AddLetterColor(color);
        entity->AddCurrentLetterIndex(LetterManager::LetterIntId());
        // Bound by reference, so the pops empty the mode's own stack, not a copy. What was pushed
        // last is applied first: for a jelly game with the second jump that is blob prefix, jump
        // flag, mode name, mode flag.
        std::stack<ComponentWrap>& wraps = settings_.GetCurrentMode().Settings;
        while (!wraps.empty()) {
            wraps.top().Component(*entity);
            wraps.pop();
        }
    }

private:
    GameContext& game_;
    BubbleGameSettings& settings_;
};

class InitFadeInSystem final : public IInitializeSystem {
public:
    explicit InitFadeInSystem(GameContext&) {}
    void Initialize() override { ToolKit::TolvScreenFaderController::Run(ToolKit::TolvaneAppFadingMode::In, 1.8f); }
};

/// One of the three backdrops of the day, or of the two of the rain for an environment "SMUDGE".
class InitRandomBackgroundSystem final : public IInitializeSystem {
public:
    InitRandomBackgroundSystem() = default;

    void Initialize() override {
        const Ref<SceneObject> parent = SceneObject::Find("BackgroundsParent");
        if (!parent) return;
        const auto environment = LetterManager::CurrentGameType();
        // The upper end is not drawn: the day gives 1, 2 or 3 and the rain 4 or 5. The name has to
        // match exactly, and a missing environment counts as day.
        const int number = environment && *environment == "SMUDGE" ? Random::Range(4, 6) : Random::Range(1, 4);
        // The second phase's tree adds this system too, so a backdrop may already hang here. Only
        // the first child is removed, before the new one is attached.
        if (parent->transform->ChildCount() > 0) Destroy(parent->transform->GetChild(0)->sceneObject);
        const Ref<SceneObject> backdrop =
            SceneObjectFactory().Instantiate(std::string(BubbleStrings::BackgroundPath) + std::to_string(number));
        if (backdrop) backdrop->transform->SetParent(parent->transform, false);
    }
};

// The spawners of the modes.

template <auto ModeFlag, auto SpawnerFlag>
class InitModeSpawnerSystem final : public IInitializeSystem {
public:
    explicit InitModeSpawnerSystem(GameContext& game) : game_(game) {}

    // The two flags are member pointers fixed at compile time, so one body serves three modes. In
    // a jelly game the soap and balloon versions stop at the check and only the jelly one makes a
    // spawner; without a settings entity none does.
    void Initialize() override {
        GameEntity* settings = game_.gameSettingsEntity();
        if (!settings || !(settings->*ModeFlag)()) return;
        GameEntity* spawner = game_.CreateEntity();
        (spawner->*SpawnerFlag)(true);
        spawner->AddPosition(SpawnerPosition(game_));
    }

private:
    GameContext& game_;
};

using ModeFlag = bool (GameEntity::*)() const;
using SpawnerFlag = void (GameEntity::*)(bool);
using InitSoapBubbleSpawnerSystem = InitModeSpawnerSystem<static_cast<ModeFlag>(&GameEntity::isSoapBubbleMode),
                                                          static_cast<SpawnerFlag>(&GameEntity::isSoapBubbleSpawner)>;
using InitBalloonSpawnerSystem = InitModeSpawnerSystem<static_cast<ModeFlag>(&GameEntity::isBalloonMode),
                                                       static_cast<SpawnerFlag>(&GameEntity::isBalloonSpawner)>;
using InitJellySpawnerSystem = InitModeSpawnerSystem<static_cast<ModeFlag>(&GameEntity::isJellyMode),
                                                     static_cast<SpawnerFlag>(&GameEntity::isJellySpawner)>;

/// Arms the mode's spawner with its first delay.
class InitLettersSpawnerSystemSystem final : public IInitializeSystem {
public:
    explicit InitLettersSpawnerSystemSystem(GameContext& game)
        : game_(game),
          spawners_(game.GetGroup(AnyOf(M::Cloud, M::BalloonSpawner, M::SoapBubbleSpawner, M::JellySpawner))) {}

    // Arms just the entities in the group at this moment, so clouds and mode spawners must have
    // been made before. A cloud becomes a letter spawner itself and needs no separate entity.
    void Initialize() override {
        GameEntity* settings = game_.gameSettingsEntity();
        const std::string mode = settings && settings->hasCurrentMode() ? settings->currentMode().value : std::string();
        for (GameEntity* spawner : spawners_.GetEntities()) {
            spawner->isLetterSpawner(true);
            spawner->AddTimeout(Settings::GetFirstSpawnDelayDependingOnMode(mode));
        }
    }

private:
    GameContext& game_;
    Group<GameEntity> spawners_;
};

/// The big letter of the start, and the camera fitted to a banner.
class InitStartLetterSystem final : public IInitializeSystem {
public:
    explicit InitStartLetterSystem(GameContext& game) : game_(game) {}

    void Initialize() override { CreateLetterEntity(); }

    // Makes data only: the object follows when `SpawnStartLetterSystem` finds the `StartLetter`
    // flag. Width and height start at zero.
    void CreateLetterEntity() {
        GameEntity* letter = game_.CreateEntity();
        letter->AddScale({0, 0, 1});
        letter->isStartLetter(true);
        letter->AddName("Letter");
        SetupAdaptingForAdsBanner();
        letter->AddAnimationTimeout(2);
        letter->AddAnimationStart("InitLetterAnimation", 0.4f, WrapMode::Once);
        const Ref<Camera> camera = Camera::Main();
        const float aspect = camera ? camera->Aspect() : 4.f / 3;
        // Slides the letter with the screen's shape: an aspect of 1.34 or less gives t = 1 and the
        // place (300, -50), 1.6 or more gives 0 and (200, 0). At 1.47 t is 0.5, so (250, -25).
        // With no camera, 4:3 gives a value just above 1, clamped to 1.
        const float t = Math::Clamp01((aspect - 1.34f) / -0.26f + 1);
        letter->AddPosition({200 + 100 * t, -50 * t, 0});
    }

    static void SetupAdaptingForAdsBanner() {
        IAdEngine& ads = App::AdService().AdEngine();
        const Ref<Camera> camera = Camera::Main();
        // The camera keeps its place and size unless a banner is on show and, below, has settings.
        if (!camera || !ads.BannerIsShowing()) return;
        const BannerConfiguration configuration = ads.BannerConfiguration();
        if (!configuration.Settings) return;
        SetAdaptingCameraPosition(*configuration.Settings, camera);
        SetAdaptingCameraSize(*configuration.Settings, camera);
    }

    template <class BannerSettings>
    static void SetAdaptingCameraPosition(const BannerSettings& settings, const Ref<Camera>& camera) {
        Vector3 position = camera->transform->LocalPosition();
        position.y = settings.OffsetYCamera;
        camera->transform->SetLocalPosition(position);
    }
    template <class BannerSettings>
    static void SetAdaptingCameraSize(const BannerSettings& settings, const Ref<Camera>& camera) {
        camera->orthographicSize = settings.CameraOrthographicSize;
    }

private:
    GameContext& game_;
};

/// Makes the big letter's object: the filled silhouette, in the letter's colour, named two seconds later.
class SpawnStartLetterSystem final : public GroupSystem<GameEntity> {
public:
    // `AnimatorTrigger` marks a letter that has its object: once `SpawnLetter` adds it, the group
    // no longer matches the letter and no second object is made.
    SpawnStartLetterSystem(GameContext& game, SceneObjectFactory& factory, std::shared_ptr<ISceneParameters>)
        : GroupSystem(game, AllOf(M::StartLetter).NoneOf(M::AnimatorTrigger, M::PlaySound)), factory_(factory) {}

private:
    void Process(GameEntity* letter) override { SpawnLetter(letter); }

    void SpawnLetter(GameEntity* letter) {
        const auto parameters = RunningParameters();
        // Without parameters the letter is left unmarked and stays in the group, so a later run
        // can try again.
        if (!parameters || !parameters->Designer) return;
        const Ref<SceneObject> object =
            factory_.Instantiate(parameters->Designer->SilhouetteBundle, CurrentElement(*parameters));
        if (!object) {
            // A failed load is final, unlike missing parameters: the entity is marked for
            // destruction.
            letter->isDestroyed(true);
            return;
        }
        SetColor(object);
        Log::Info("The bubbles game's start letter: " + letter->name().value);
        BubbleDelayedSound::SayLetter(2, LetterManager::CurrentLetter());
        letter->AddStartLetterBehaviour(factory_.AddComponent<IStartLetter, StartLetterBehaviour>(object));
        letter->AddAnimatorTrigger(factory_.AddComponent<IAnimator, AnimationBehaviour>(object));
        letter->AddTransformReplacer(factory_.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
        letter->isDestroyAfterAnimationFinished(true);
        letter->startLetterBehaviour().value->DisableWhiteBorderInLetter();
    }

    static std::string CurrentElement(const MinigameSceneParameters& parameters) {
        return parameters.Designer->LearningType == SceneLearningType::Numbers ? parameters.Number : parameters.Letter;
    }

    // Paints the first child only; with no child or no renderer there the letter keeps the look it
    // was loaded with.
    static void SetColor(const Ref<SceneObject>& object) {
        if (object->transform->ChildCount() == 0) return;
        const auto renderer = object->transform->GetChild(0)->GetComponent<MeshRenderer>();
        if (!renderer) return;
        renderer->SetMaterial(FlatMaterial(LetterManager::GetCurrentLetterColor()));
    }

    SceneObjectFactory& factory_;
};

}  // namespace Zelk::Quorvane::Games::Bubbles
