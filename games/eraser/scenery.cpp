// The winter around the letters: gusts that blow the snowfall, snow dust under the finger, puffs thrown by quick
// swipes, and the trails of a dog or a chicken that cross the field and fade.

#include <cmath>
#include <string>
#include <vector>

#include "app/core/sound/sounds.h"
#include "app/world/components/eraser.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "games/eraser/systems.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Eraser {
namespace {

using M = EraserGameMatcher;
using Zelk::Utils::Utils::RandomFloat;
using Zelk::Utils::Utils::RandomInt;

constexpr float kDustZ = -100;
// Shortest time between two samples of the finger while it is down.
constexpr float kSampleSeconds = 0.04f;
// World units per second. Over one sample of 0.04 seconds this is a move of 80 units.
constexpr float kPuffSpeed = 2000;
constexpr float kPuffSeconds = 0.4f;
// Kept free at both the upper and the lower edge of the band where tracks may start.
constexpr float kBandMargin = 150;
constexpr float kPrintZ = -10;
constexpr float kFirstPrintShift = 40;
constexpr float kCalmSeconds = 2;
constexpr float kFadeSeconds = 0.5f;

// The settings entity must exist before any system here is initialized or executed, as it is used
// without a check.
EraserGameEntity& Settings(EraserGameContext& game) { return *game.settingsEntity(); }

// Without a main camera the pointer's screen position is returned as it is.
Vector3 PointerInWorld() {
    const Ref<Camera> camera = Camera::Main();
    const Vector3 pointer = Input::MousePosition();
    return camera ? camera->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, 0)) : pointer;
}

/// Whether the finger is over the open field or over a letter that still has snow.
bool OverSnow(EraserGameContext& game) {
    const EraserGameEntity* pressed = game.eraserPressedLetterEntity();
    return !pressed || !pressed->isCleaned();
}

// The material sits on the first child, not on the print's root. A missing print, child or
// renderer gives null, and the callers then do without the fade.
std::shared_ptr<Material> PrintMaterial(const Ref<Transform>& print) {
    if (!print || print->ChildCount() == 0) return nullptr;
    const Ref<Renderer> renderer = print->GetChild(0)->sceneObject->GetComponent<Renderer>();
    return renderer ? renderer->OwnMaterial() : nullptr;
}

// Blows in alternating directions: a gust rises over 1.5 seconds and dies down over 2. The next
// one is at least 7 seconds away, so the speed is back at 0 before it starts.
class EraserSnowWindEffectSystem final : public IExecuteSystem {
public:
    EraserSnowWindEffectSystem(EraserGameContext&, Ref<SceneObject> snowfall)
        : snow_(snowfall ? snowfall->GetComponent<ParticleSystem>() : Ref<ParticleSystem>()) {}

    void Execute() override {
        // The delay starts at 0, so the first gust comes on the first frame.
        if (windDelay_ <= 0) {
            windVelocityToMax();
            // Turned only after the gust has taken its value: the first blows toward 3, the second
            // toward -3, and so on.
            maxWindVelocity_ = -maxWindVelocity_;
            windDelay_ = RandomFloat(minWindDelay_, maxWindDelay_);
        } else {
            windDelay_ -= Time::Delta();
        }
        if (snow_) {
            MinMaxCurve& x = snow_->velocityOverLifetime.x;
            // Both ends of the range get the same value, so the wind has no random spread among
            // the flakes. It is written on each frame because the tween changes only the shared
            // number.
            x.min = x.max = *windVelocity_;
        }
    }

private:
    // The tween's callbacks share the number and never touch `this`, so they do not depend on the
    // system being alive. `windVelocityToZero` is static for the same reason.
    void windVelocityToMax() {
        const std::shared_ptr<float> velocity = windVelocity_;
        Tweens::To([velocity] { return *velocity; }, [velocity](float v) { *velocity = v; }, maxWindVelocity_,
                   windDuration_)
            .OnComplete([velocity] { windVelocityToZero(velocity); });
    }

    static void windVelocityToZero(const std::shared_ptr<float>& velocity) {
        Tweens::To([velocity] { return *velocity; }, [velocity](float v) { *velocity = v; }, 0.f, kCalmSeconds);
    }

    Ref<ParticleSystem> snow_;
    float windDelay_ = 0;
    std::shared_ptr<float> windVelocity_ = std::make_shared<float>(0.f);
    float maxWindVelocity_ = 3;
    float windDuration_ = 1.5f;
    float minWindDelay_ = 7;
    float maxWindDelay_ = 11;
};

// Keeps one dust emitter under the finger while there is snow to rub off. It runs when the finger
// is down, the final has not come and the letter under it, if any, is not yet clean.
class EraserSnowErasingEffectSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    EraserSnowErasingEffectSystem(EraserGameContext& game, Ref<SceneObject> snowTap)
        : game_(game),
          snowParticleObject_(std::move(snowTap)),
          snowParticleSystem_(snowParticleObject_ ? snowParticleObject_->GetComponent<ParticleSystem>()
                                                  : Ref<ParticleSystem>()) {}

    void Initialize() override {
        if (!snowParticleObject_) return;
        // Multiplies the scale the object already has, to fit the dust to the letters' size. It
        // has to run just once, as a second call would scale it again.
        const float k = Settings(game_).lettersContainerScaleIndex().value;
        snowParticleObject_->transform->SetLocalScale(snowParticleObject_->transform->LocalScale() * k);
    }

    void Execute() override {
        const bool wanted = !Settings(game_).isAllLettersCleaned() && game_.isMouseTouch() && OverSnow(game_);
        if (wanted) {
            // `playing_` remembers what was last asked of the emitter, so `Play` and `Stop` are
            // called only when the state changes and not on every frame.
            if (!playing_ && snowParticleSystem_) {
                snowParticleSystem_->Play();
                playing_ = true;
            }
            if (snowParticleObject_) {
                const Vector3 at = PointerInWorld();
                snowParticleObject_->transform->SetPosition({at.x, at.y, kDustZ});
            }
        } else if (playing_) {
            if (snowParticleSystem_) snowParticleSystem_->Stop();
            playing_ = false;
        }
    }

private:
    EraserGameContext& game_;
    // Declared ahead of the particle system, because members are built in this order and the
    // constructor gets the system from this object.
    Ref<SceneObject> snowParticleObject_;
    Ref<ParticleSystem> snowParticleSystem_;
    bool playing_ = false;
};

// Samples the finger's path and throws a puff when it moves fast enough over snow. The samples
// live on the settings entity, while the countdown to the next one is kept here.
class EraserSnowSwipeEffectSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    EraserSnowSwipeEffectSystem(EraserGameContext& game, Ref<SceneObject> snowSwipe)
        : game_(game), snowParticle_(std::move(snowSwipe)) {}

    void Initialize() override {
        if (!snowParticle_) return;
        const float k = Settings(game_).lettersContainerScaleIndex().value;
        // Scales the template itself, so each puff copied from it later has the right size
        // already.
        snowParticle_->transform->SetLocalScale(snowParticle_->transform->LocalScale() * k);
    }

    void Execute() override {
        EraserGameEntity& settings = Settings(game_);
        if (settings.isAllLettersCleaned()) return;
        if (game_.isMouseTouch()) {
            const Vector3 p = PointerInWorld();
            const float t = Time::SinceSceneLoad();
            // Gives a new touch a starting point of its own, before the first sample needs a
            // previous one.
            if (!settings.hasEraserLastPosition()) settings.AddEraserLastPosition(p, t, 0.f);
            // The countdown also runs on the frame that sets it. With frames of 0.015 seconds it
            // goes 0.025, 0.010, -0.005, so a sample is taken on every third frame, 0.045 seconds
            // apart.
            if (LastPointReplacingTimer_ <= 0) {
                LastPointReplacingTimer_ = kSampleSeconds;
                // A copy, not a reference: the old point is still needed for the angle after the
                // component has been replaced.
                const auto last = settings.eraserLastPosition();
                settings.ReplaceEraserPreLastPosition(last.position, last.creationTime, last.directionAngle);
                settings.ReplaceEraserLastPosition(p, t, GetAngle(last.position, p));
                // Measured from the sample before to the present point. From (100, 100) to (200,
                // 100) in 0.04 seconds is 2500 units per second, enough for a puff, with an angle
                // of 0.
                const float speed = GetSpeed(settings.eraserPreLastPosition().position,
                                             settings.eraserPreLastPosition().creationTime, p);
                // When the first sample falls on the frame of the touch, distance and time are
                // both 0. The quotient is then not a number, the comparison is false, and no puff
                // appears.
                if (speed > kPuffSpeed && OverSnow(game_)) spawnSkobka();
            }
            LastPointReplacingTimer_ -= Time::Delta();
        } else if (settings.hasEraserLastPosition()) {
            // Forgets the point when the finger lifts, so the next touch is not measured as one
            // long jump from the last place.
            settings.RemoveEraserLastPosition();
        }
    }

    // Direction from `a` to `b` in degrees, counted from the x axis, with z ignored. Straight up
    // gives 90. Two equal points give 0, which also avoids dividing by a zero length.
    static float GetAngle(Vector3 a, Vector3 b) {
        const Vector3 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length == 0) return 0;
        return std::atan2(d.y / length, d.x / length) * 57.29578f;
    }

    static float GetSpeed(Vector3 from, float at, Vector3 p) {
        const float distance = (p - from).Magnitude();
        // The first sample of a touch compares the point with itself: no speed at all.
        return distance / (Time::SinceSceneLoad() - at);
    }

private:
    void spawnSkobka() {
        if (!snowParticle_) return;
        const auto& last = Settings(game_).eraserLastPosition();
        const Ref<SceneObject> puff = Instantiate(snowParticle_);
        // Switched off while it is turned and placed, then on again, so the puff starts up where
        // the swipe is. It reads the last position, which `Execute` has to replace first.
        puff->SetActive(false);
        puff->transform->SetRotation(Quaternion::Euler(-last.directionAngle, 90, 0));
        puff->transform->SetPosition(last.position);
        puff->SetActive(true);
        Destroy(puff, kPuffSeconds);
    }

    EraserGameContext& game_;
    Ref<SceneObject> snowParticle_;
    float LastPointReplacingTimer_ = 0;
};

// Starts a new track every 6 to 9 seconds, the first after about one second. It only creates the
// entity of the first print; the systems below show that print and add the others one by one.
class EraserStartSpawningFootprintSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit EraserStartSpawningFootprintSystem(EraserGameContext& game)
        : game_(game), startSpawnDelays_(game.GetGroup(M::StartFootprintSpawnDelay)) {}

    void Initialize() override {
        EraserGameEntity& settings = Settings(game_);
        settings.AddStartFootprintSpawnDelay(1.f);
        const Ref<Camera> camera = Camera::Main();
        const float top = camera ? camera
                                       ->ScreenToWorldPoint({static_cast<float>(Screen::Width()),
                                                             static_cast<float>(Screen::Height()), 0})
                                       .y
                                 : 768;
        RandomMaxPositionY_ = top - kBandMargin;
        // The band lies between the letters and the top of the screen. With the top at 768 and a
        // distance of 500, tracks start between y = 418 and y = 618. The distance must exceed 300,
        // twice the margin, for the lower bound to stay below the upper.
        const float distance =
            settings.hasDistanceToTopOfScreenFromLetters() ? settings.distanceToTopOfScreenFromLetters().value : 0;
        RandomMinPositionY_ = top - distance + kBandMargin;
    }

    void Execute() override {
        if (Settings(game_).isAllLettersCleaned()) return;
        for (EraserGameEntity* entity : startSpawnDelays_.GetEntities()) {
            if (entity->startFootprintSpawnDelay().value <= 0) {
                // Replaced, not removed, so the entity stays in the group and the cycle goes on
                // until all letters are clean.
                entity->ReplaceStartFootprintSpawnDelay(RandomFloat(startSpawnMinDelay_, startSpawnMaxDelay_));
                CreateFirstFootprint();
            } else {
                entity->startFootprintSpawnDelay().value -= Time::Delta();
            }
        }
    }

private:
    void CreateFirstFootprint() {
        EraserGameEntity* print = game_.CreateEntity();
        print->AddFootprintID(RandomInt(1, 2));
        // Counts down along the track. From 5 to 0 makes six prints.
        print->AddFootprintIteration(printCount_);
        const auto x = static_cast<float>(RandomInt(-1000, 1000));
        const float y = RandomFloat(RandomMinPositionY_, RandomMaxPositionY_);
        print->AddFootprintPosition(Vector3(x, y, kPrintZ));
        // The track heads for the middle: one that starts at x = -400 goes right, one at x = 400
        // goes left.
        print->AddFootprintDirectionX(x <= 0 ? 1 : -1);
        print->AddFootprintDirectionY(RandomInt(0, 100) % 2 == 1 ? -1 : 1);
        // Even a delay of 0 goes through the countdown system, because the removal of this
        // component is what makes the print appear.
        print->AddFootprintSpawnDelay(0.f);
        print->isFirstFootprint(true);
    }

    EraserGameContext& game_;
    Group<EraserGameEntity> startSpawnDelays_;
    float startSpawnMinDelay_ = 6;
    float startSpawnMaxDelay_ = 9;
    int printCount_ = 5;
    float RandomMinPositionY_ = 0;
    float RandomMaxPositionY_ = 0;
};

/// Lowers a countdown in place, and at 0 or less hands the entity to `done`.
template <class Record, Record& (EraserGameEntity::*Read)() const>
class DelayWaitSystem : public IExecuteSystem {
public:
    DelayWaitSystem(EraserGameContext& game, const Matcher<EraserGameEntity>& matcher)
        : delays_(game.GetGroup(matcher)) {}

    void Execute() override {
        for (EraserGameEntity* entity : delays_.GetEntities()) {
            // Refers to the stored value, so the countdown is lowered without replacing the
            // component. It is not used after `Done`, which may remove it.
            float& left = (entity->*Read)().value;
            if (left <= 0) {
                Done(entity);
            } else {
                left -= Time::Delta();
            }
        }
    }

protected:
    // Has to take the countdown off the entity; otherwise the next frame finds it at 0 or less and
    // calls this again.
    virtual void Done(EraserGameEntity* entity) = 0;

private:
    Group<EraserGameEntity> delays_;
};

// Removing the delay is its whole effect, and that is the signal `EraserSpawnFootprintSystem`
// reacts to.
class EraserWaitFootprintSpawnDelaySystem final
    : public DelayWaitSystem<Vantorin::Components::FootprintSpawnDelay, &EraserGameEntity::footprintSpawnDelay<>> {
public:
    explicit EraserWaitFootprintSpawnDelaySystem(EraserGameContext& game)
        : DelayWaitSystem(game, M::FootprintSpawnDelay) {}

private:
    void Done(EraserGameEntity* print) override { print->RemoveFootprintSpawnDelay(); }
};

// Shows a print when its spawn delay is removed, and creates the entity of the next one with a
// delay of its own. A track thus grows step by step until its count reaches 0.
class EraserSpawnFootprintSystem final : public ReactiveSystem<EraserGameEntity> {
public:
    explicit EraserSpawnFootprintSystem(EraserGameContext& game)
        : ReactiveSystem(game, M::FootprintSpawnDelay.Removed()),
          game_(game),
          print1_(SceneObject::Find("TRACK_DOG_CONTROL")),
          print2_(SceneObject::Find("TRACK_CHICKEN_CONTROL")),
          footprint1_(Resources::Load<AudioClip>("Sounds/Footprint1")),
          footprint2_(Resources::Load<AudioClip>("Sounds/Footprint2")) {}

    void React(const std::vector<EraserGameEntity*>& prints) override {
        const EraserGameEntity& settings = Settings(game_);
        // From the countdown to the final onward no print is shown and none follows, so a track in
        // progress stops here.
        if (settings.hasBeforeAllLettersBecomeCleanedDelay() || settings.isAllLettersCleaned()) return;
        for (EraserGameEntity* print : prints) UpdateOldPrintEntity(print);
    }

private:
    void UpdateOldPrintEntity(EraserGameEntity* print) {
        // Moves the first print to its own side of the line. Later prints are placed from the one
        // before and need no shift.
        if (print->isFirstFootprint())
            print->footprintPosition().value.y +=
                kFirstPrintShift * static_cast<float>(print->footprintDirectionY().value);
        const int iteration = print->footprintIteration().value;
        // Even and odd counts take different sounds, so the steps alternate: 5 plays the second
        // clip, 4 the first.
        Sounds::PlaySound(iteration % 2 == 0 ? footprint1_ : footprint2_, Sounds::AudioSource());
        const Ref<SceneObject> object = CreatePrintObject(print);
        // Without a template the track ends, as neither the vanish delay nor the next print is set
        // up.
        if (!object) return;
        print->AddTransform(object->transform);
        SetOrientation(print, object);
        // Later prints stay for a shorter time: 2.7 seconds at count 5, 1.2 at count 0. As they
        // appear 0.5 seconds apart, they begin to fade about 0.2 seconds apart, the oldest first.
        print->AddFootprintVanishDelay(3 - 0.3f * static_cast<float>(6 - iteration));
        if (iteration != 0) CreateNewPrintEntity(print, object);
    }

    Ref<SceneObject> CreatePrintObject(EraserGameEntity* print) const {
        const Ref<SceneObject>& templ = print->footprintID().value == 2 ? print2_ : print1_;
        if (!templ) return {};
        const Ref<SceneObject> copy = Instantiate(templ);
        copy->transform->SetPosition(print->footprintPosition().value);
        if (const std::shared_ptr<Material> material = PrintMaterial(copy->transform)) {
            // Read before the alpha is set to 0, so the fade-in ends at the template's own colour
            // and alpha. A print without a material is simply there at once.
            const Color colour = material->GetColor();
            material->SetColor({colour.r, colour.g, colour.b, 0});
            Tweens::Tint(material, colour, appearDuration_);
        }
        return copy;
    }

    // Directions are 1 or -1, so they mirror the print without changing its size: x turns it to
    // face the way it walks, y makes it a left or a right foot.
    static void SetOrientation(EraserGameEntity* print, const Ref<SceneObject>& object) {
        const Vector3 scale = object->transform->LocalScale();
        object->transform->SetLocalScale({scale.x * static_cast<float>(print->footprintDirectionX().value),
                                          scale.y * static_cast<float>(print->footprintDirectionY().value), scale.z});
    }

    void CreateNewPrintEntity(EraserGameEntity* old, const Ref<SceneObject>& object) {
        EraserGameEntity* next = game_.CreateEntity();
        next->AddFootprintID(old->footprintID().value);
        next->AddFootprintIteration(old->footprintIteration().value - 1);
        next->AddFootprintDirectionX(old->footprintDirectionX().value);
        // The side changes with every step, which sets the prints to the left and right of the
        // line by turns.
        next->AddFootprintDirectionY(-old->footprintDirectionY().value);
        // Comes after the ID and both directions, because the position is worked out from them on
        // the new entity.
        next->AddFootprintPosition(FindNextPrintPosition(object, *next));
        next->AddFootprintSpawnDelay(spawnNextPrintDelay_);
    }

    // Steps forward from the shown print and across to the other side. A dog that starts at y =
    // 500 with side 1 is shifted to 540, then steps to 465 and back to 540, going 125 along x each
    // time. The chicken takes shorter, wider steps.
    static Vector3 FindNextPrintPosition(const Ref<SceneObject>& old, const EraserGameEntity& next) {
        const Vector3 at = old->transform->Position();
        const auto dx = static_cast<float>(next.footprintDirectionX().value);
        const auto dy = static_cast<float>(next.footprintDirectionY().value);
        if (next.footprintID().value == 1) return {at.x + 125 * dx, at.y + 75 * dy, at.z};
        return {at.x + 100 * dx, at.y + 90 * dy, at.z};
    }

    EraserGameContext& game_;
    Ref<SceneObject> print1_;
    Ref<SceneObject> print2_;
    std::shared_ptr<AudioClip> footprint1_;
    std::shared_ptr<AudioClip> footprint2_;
    float appearDuration_ = 0.5f;
    float spawnNextPrintDelay_ = 0.5f;
};

class EraserWaitFootprintVanishDelaySystem final
    : public DelayWaitSystem<Vantorin::Components::FootprintVanishDelay, &EraserGameEntity::footprintVanishDelay<>> {
public:
    explicit EraserWaitFootprintVanishDelaySystem(EraserGameContext& game)
        : DelayWaitSystem(game, M::FootprintVanishDelay) {}

private:
    void Done(EraserGameEntity* print) override {
        ChangeColorAndDestroy(print);
        // Taken off while the fade is still running, so that the following frames do not start
        // another one.
        print->RemoveFootprintVanishDelay();
    }

    static void ChangeColorAndDestroy(EraserGameEntity* print) {
        const Ref<Transform> object = print->hasTransform() ? print->transform().value : Ref<Transform>();
        const std::shared_ptr<Material> material = PrintMaterial(object);
        const Ref<EraserGameEntity> held = print;
        if (!material) {
            DestroyFootprint(held);
            return;
        }
        Color clear = material->GetColor();
        clear.a = 0;
        // The object and its entity stay until the fade is over. The `Ref` keeps hold of the print
        // for the callback, which checks that it is still enabled.
        Tweens::Tint(material, clear, kFadeSeconds).OnComplete([held] { DestroyFootprint(held); });
    }

    // The scene object goes first, because it is reached through the entity's transform. A print
    // that is already disabled is skipped, so a late callback does nothing.
    static void DestroyFootprint(const Ref<EraserGameEntity>& print) {
        if (!print || !print->isEnabled()) return;
        if (print->hasTransform() && print->transform().value) Destroy(print->transform().value->sceneObject);
        print->Destroy();
    }
};

class EraserDeactivateFootprintSystem final : public ReactiveSystem<EraserGameEntity> {
public:
    explicit EraserDeactivateFootprintSystem(EraserGameContext& game)
        : ReactiveSystem(game, M::BeforeAllLettersBecomeCleanedDelay.Added()),
          prints_(game.GetGroup(M::FootprintVanishDelay)) {}

    void React(const std::vector<EraserGameEntity*>&) override {
        for (EraserGameEntity* print : prints_.GetEntities()) print->ReplaceFootprintVanishDelay(0.01f);
    }

private:
    Group<EraserGameEntity> prints_;
};

}  // namespace

// An empty `snowfallParticle` is accepted: the gusts are still worked out, but nothing is moved by
// them.
SystemPtr SnowWindEffectSystem(EraserGameContext& game, Ref<SceneObject> snowfallParticle) {
    return std::make_unique<EraserSnowWindEffectSystem>(game, std::move(snowfallParticle));
}
SystemPtr StartSpawningFootprintSystem(EraserGameContext& game) {
    return std::make_unique<EraserStartSpawningFootprintSystem>(game);
}
SystemPtr WaitFootprintSpawnDelaySystem(EraserGameContext& game) {
    return std::make_unique<EraserWaitFootprintSpawnDelaySystem>(game);
}
SystemPtr SpawnFootprintSystem(EraserGameContext& game) { return std::make_unique<EraserSpawnFootprintSystem>(game); }
SystemPtr WaitFootprintVanishDelaySystem(EraserGameContext& game) {
    return std::make_unique<EraserWaitFootprintVanishDelaySystem>(game);
}
SystemPtr DeactivateFootprintSystem(EraserGameContext& game) {
    return std::make_unique<EraserDeactivateFootprintSystem>(game);
}
// With an empty template the finger is still sampled, and the last positions on the settings
// entity are kept up to date, but no puff is made.
SystemPtr SnowSwipeEffectSystem(EraserGameContext& game, Ref<SceneObject> snowSwipeParticle) {
    return std::make_unique<EraserSnowSwipeEffectSystem>(game, std::move(snowSwipeParticle));
}
SystemPtr SnowErasingEffectSystem(EraserGameContext& game, Ref<SceneObject> snowTapParticle) {
    return std::make_unique<EraserSnowErasingEffectSystem>(game, std::move(snowTapParticle));
}

}  // namespace Zelk::Quorvane::Games::Eraser
