/*
 * Moves the camera by passing state through components on one camera entity. The entity is made at
 * initialization, and once a platform becomes a target, the variant's setting system gives it a
 * follow point and a window. From then on the letter's position is copied to the follow point and
 * `CameraFollowSystem` moves the camera; if the copy runs after the follow, the camera works from
 * the previous frame's point. Which components the entity has decides which systems touch it, so
 * adding or removing one switches a stage on or off.
 */
#pragma once

// The camera that travels with the letter: its entity on the main camera, its fit to a banner, the follow window of
// each variant, the catch-up, the window's changes on landings in the flying variant, and its end at the carriage.

#include <cmath>
#include <vector>

#include "app/core/app.h"
#include "app/core/services/ad_engine.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "games/platforms/systems/common.h"

namespace Zelk::Quorvane::Games::Platforms {

/// The banner's settings while one shows and it has a configuration; none otherwise.
inline std::shared_ptr<BannerSettings> ShowingBanner() {
    // Asked afresh on each call, so a banner that appears between initialization and the first tap
    // still changes the follow window.
    IBannerShowed& banner = App::AdService().AdEngine();
    if (!banner.BannerIsShowing()) return nullptr;
    return banner.BannerConfiguration().Settings;
}

class InitPlatformsCameraSystem final : public IInitializeSystem {
public:
    InitPlatformsCameraSystem(GameContext& game, const SceneObjectFactory&) : game(game) {}

    void Initialize() override {
        GameEntity* camera = game.CreateEntity();
        camera->isCameraEntity(true);
        camera->isTowardsMove(true);
        const std::shared_ptr<BannerSettings> banner = ShowingBanner();
        AdaptingPositionCameraForAdsBanner(camera, banner);
        AdaptingSizeCameraForAdsBanner(banner);
    }

private:
    /// At the banner's height while one shows, and on the main camera's object.
    static void AdaptingPositionCameraForAdsBanner(GameEntity* camera, const std::shared_ptr<BannerSettings>& banner) {
        camera->AddPosition({0, banner ? banner->OffsetYCamera : 0, -10000});
        // Without a main camera the entity still gets its position, but no scene object is tied to
        // it.
        if (const Ref<Camera> main = Camera::Main()) {
            camera->AddTransformReplacer(
                SceneObjectExtensions::AddBehaviour<TransformReplacerBehaviour>(main->sceneObject));
        }
    }
    /// The banner's size while one shows; the scene's otherwise.
    static void AdaptingSizeCameraForAdsBanner(const std::shared_ptr<BannerSettings>& banner) {
        const Ref<Camera> main = Camera::Main();
        // With no banner the size is left untouched rather than reset.
        if (main && banner) main->orthographicSize = banner->CameraOrthographicSize;
    }

    GameContext& game;
};

/// The follow settings of one variant, made once at the child's first tap.
class InitCameraSettingSystem : public IExecuteSystem {
public:
    // `up` is the inset of the right and top edges, and `down` the outset of the left and bottom
    // ones; a negative `down` brings its edge inside the view.
    struct Window {
        float speed;
        Vector2 up;
        Vector2 down;
    };

protected:
    InitCameraSettingSystem(GameContext& game, const Matcher<GameEntity>& cameras, const Matcher<GameEntity>& targets,
                            bool lastFirst)
        : game(game),
          cameras(game.GetGroup(cameras)),
          targets(game.GetGroup(targets)),
          letters(game.GetGroup(AllOf(M::PlatformLetterCharacter, M::Position))),
          lastFirst(lastFirst) {}

    virtual Window WindowFor(float width, bool banner) const = 0;

public:
    void Execute() override {
        // Runs every frame but acts once per camera: adding the follow point and the up offset
        // takes the camera out of the `cameras` group, whose matchers exclude both.
        if (targets.IsEmpty() || letters.IsEmpty()) return;
        const Vector3 letter = letters.First()->position().value;
        const Window window = WindowFor(ScreenSizeOf(game).x, ShowingBanner() != nullptr);
        Each(cameras, [&](GameEntity* camera) {
            camera->ReplaceSpeed(window.speed);
            // Both points get the same value, so the first catch-up measures the letter's movement
            // from here. `lastFirst` changes only which one is written first.
            if (lastFirst) camera->ReplaceLastTargetPosition({letter.x, letter.y});
            camera->AddFollowTargetPosition({letter.x, letter.y});
            if (!lastFirst) camera->ReplaceLastTargetPosition({letter.x, letter.y});
            camera->AddCameraFollowUpOffset(window.up);
            camera->ReplaceCameraFollowDownOffset(window.down);
        });
    }

private:
    GameContext& game;
    Group<GameEntity> cameras, targets, letters;
    bool lastFirst;
};

class InitCameraSettingInCubeModeSystem final : public InitCameraSettingSystem {
public:
    explicit InitCameraSettingInCubeModeSystem(GameContext& game)
        : InitCameraSettingSystem(game, AllOf(M::CameraEntity).NoneOf(M::FollowTargetPosition, M::CameraFollowUpOffset),
                                  M::PlatformTarget, false) {}
    Window WindowFor(float w, bool banner) const override {
        // Keeps the letter in a narrow band left of the middle. For w = 2100 the right edge is
        // 1050 - 1750 = -700 from the camera and the left edge -1050 + 300 = -750. With half a
        // height of 1000 the band in y runs from -700 to 250, or from -450 while a banner shows.
        return {10, {w / 2 + w / 3, 750}, {w / -7, banner ? -550.f : -300.f}};
    }
};

class InitCameraSettingInBalloonModeSystem final : public InitCameraSettingSystem {
public:
    explicit InitCameraSettingInBalloonModeSystem(GameContext& game)
        : InitCameraSettingSystem(game, AllOf(M::CameraEntity).NoneOf(M::FollowTargetPosition, M::CameraFollowUpOffset),
                                  AllOf(M::PlatformTarget, M::PlatformBalloon), false) {}
    // The huge x offsets put the side edges 9999 beyond the view, so in practice the window asks
    // for no sideways movement.
    Window WindowFor(float, bool banner) const override { return {20, {-9999, 930}, {9999, banner ? -550.f : -300.f}}; }
};

class InitCameraSettingInFlyingModeSystem final : public InitCameraSettingSystem {
public:
    explicit InitCameraSettingInFlyingModeSystem(GameContext& game)
        : InitCameraSettingSystem(
              game,
              AllOf(M::CameraEntity)
                  .NoneOf(M::FollowTargetPosition, M::CameraFollowUpOffset, M::CameraFollowDownOffset),
              M::PlatformTarget, true) {}
    // The same band in x as for cubes, but a lower top edge: with half a height of 1000 it is 70
    // above the camera instead of 250, so the camera starts to rise sooner.
    Window WindowFor(float w, bool banner) const override {
        return {15, {w / 2 + w / 3, 930}, {w / -7, banner ? -600.f : -350.f}};
    }
};

// Works in two phases. While the camera is more than 20 from its wanted place it catches up by
// moving a little faster than the letter; once it is within 20 it locks on and is set to the
// wanted place every frame. A camera with a `Timeout` is left alone.
class CameraFollowSystem final : public IExecuteSystem {
public:
    explicit CameraFollowSystem(GameContext& game)
        : game(game),
          cameras(game.GetGroup(AllOf(M::CameraEntity, M::Position, M::FollowTargetPosition, M::CameraFollowUpOffset,
                                      M::CameraFollowDownOffset, M::LastTargetPosition)
                                    .NoneOf(M::Timeout))) {}

    /// Where the camera wants to be in x: the follow point back on the window's edge that it crossed.
    static float GetXDifference(float follow, float camera, float halfWidth, float up, float down) {
        return Wanted(follow, camera, halfWidth, up, down);
    }
    /// The same in y.
    static float GetYDifference(float follow, float camera, float halfHeight, float up, float down) {
        return Wanted(follow, camera, halfHeight, up, down);
    }
    // The window runs from camera - half - down to camera + half - up. For camera 0, half 500, up
    // 200 and down -100 that is -400 to 300: a follow point of 350 gives 50, one of -450 gives
    // -50, and one inside leaves the camera where it is. If the offsets make the window inverted,
    // the upper edge is tested first and can win.
    static float Wanted(float follow, float camera, float half, float up, float down) {
        if (follow > camera + half - up) return follow - (half - up);
        if (follow < camera - half - down) return follow - (-half - down);
        return camera;
    }

    void Execute() override {
        const Vector2 view = ScreenSizeOf(game);
        Each(cameras, [&](GameEntity* camera) {
            const Vector3 p = camera->position().value;
            const Vector2 f = camera->followTargetPosition().value;
            const Vector2 l = camera->lastTargetPosition().value;
            const Vector2 u = camera->cameraFollowUpOffset().value;
            const Vector2 d = camera->cameraFollowDownOffset().value;
            const float x = GetXDifference(f.x, p.x, view.x / 2, u.x, d.x);
            float y = GetYDifference(f.y, p.y, view.y / 2, u.y, d.y);
            // Holds the camera's height until the first step at which the window does not ask for
            // a lower one; from then on it may go down freely.
            if (y < p.y && !mayMoveDown) {
                y = p.y;
            } else {
                mayMoveDown = true;
            }
            // Measured after the height is held, so a suppressed downward move does not count
            // towards the distance.
            const float distance = (Vector3(x, y, p.z) - p).Magnitude();
            if (distance > 20 && !inPlayer) {
                const Vector2 delta = f - l;
                // When the letter hardly advances on one axis, or goes back, following its
                // movement closes little of the gap, so the wanted place is also set as a move
                // target.
                if (delta.x < 1 || delta.y < 1) camera->ReplaceMoveToPosition({x, y, p.z});
                // The extra tenth is what gains on the letter: a movement of (10, 5) shifts the
                // camera by (11, 5.5).
                camera->ReplacePosition({p.x + 1.1f * delta.x, p.y + 1.1f * delta.y, p.z});
                camera->ReplaceLastTargetPosition(f);
            } else {
                // Nothing here clears this, so catch-up never resumes, even if a later window
                // change puts the wanted place far away; the camera then jumps there in one frame.
                inPlayer = true;
                camera->ReplacePosition({x, y, p.z});
            }
        });
    }

    // Both flags belong to the system, not to a camera entity, so they would be shared by several
    // cameras.
    bool inPlayer = false;
    bool mayMoveDown = false;

private:
    GameContext& game;
    Group<GameEntity> cameras;
};

// Cameras without a follow point are skipped, so this neither starts the following before setup
// nor revives it after the flying variant ends it. With several letters the last one visited wins.
class SetLetterPositionInCameraTargetSystem final : public IExecuteSystem {
public:
    explicit SetLetterPositionInCameraTargetSystem(GameContext& game)
        : letters(game.GetGroup(AllOf(M::PlatformLetterCharacter, M::Position))),
          cameras(game.GetGroup(AllOf(M::CameraEntity, M::FollowTargetPosition))) {}

    void Execute() override {
        Each(letters, [&](GameEntity* letter) {
            const Vector3 at = letter->position().value;
            Each(cameras, [&](GameEntity* camera) { camera->ReplaceFollowTargetPosition({at.x, at.y}); });
        });
    }

private:
    Group<GameEntity> letters, cameras;
};

// Opens the window to the sides after a landing on a wrong platform. For w = 2100 the letter can
// go 1050 - 300 = 750 right of the camera, or 1000 beyond the view's left edge, before the window
// asks the camera to move sideways.
class SetCameraParametersOnNotRightPlatformLandingSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit SetCameraParametersOnNotRightPlatformLandingSystem(GameContext& game)
        : ReactiveSystem(game, M::PlatformTarget.Added()),
          game(game),
          cameras(game.GetGroup(AllOf(M::CameraEntity, M::CameraFollowUpOffset))) {}

private:
    bool Filter(GameEntity* platform) override { return !platform->isRightPlatform(); }
    void React(const std::vector<GameEntity*>&) override {
        const float w = ScreenSizeOf(game).x;
        Each(cameras, [&](GameEntity* camera) {
            camera->ReplaceCameraFollowUpOffset({w / 7, 930});
            camera->ReplaceCameraFollowDownOffset({1000, -350});
        });
    }

    GameContext& game;
    Group<GameEntity> cameras;
};

// Goes back to the narrow band in x when a right platform stops being the target, that is, on
// leaving it rather than on reaching it.
class SetCameraParametersOnRightPlatformLandingSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit SetCameraParametersOnRightPlatformLandingSystem(GameContext& game)
        : ReactiveSystem(game, M::PlatformTarget.Removed()),
          game(game),
          cameras(game.GetGroup(AllOf(M::CameraEntity, M::CameraFollowUpOffset))) {}

private:
    bool Filter(GameEntity* platform) override {
        // The carriage's platform is left out, so the end of the game does not change the window
        // here.
        return platform->isRightPlatform() && !platform->isPlatformWithCarriage();
    }
    void React(const std::vector<GameEntity*>&) override {
        const float w = ScreenSizeOf(game).x;
        Each(cameras, [&](GameEntity* camera) {
            camera->ReplaceCameraFollowUpOffset({w / 2 + w / 3, 930});
            camera->ReplaceCameraFollowDownOffset({w / -7, -350});
        });
    }

    GameContext& game;
    Group<GameEntity> cameras;
};

class SwitchOffCameraFollowAfterCarriageInCubeModeSystem final : public IExecuteSystem {
public:
    explicit SwitchOffCameraFollowAfterCarriageInCubeModeSystem(GameContext& game)
        : game(game),
          platforms(game.GetGroup(AllOf(M::PlatformCube, M::PlatformWithCarriage, M::PlatformTarget))),
          cameras(game.GetGroup(AllOf(M::CameraEntity, M::FollowTargetPosition))) {}

    void Execute() override {
        if (platforms.IsEmpty()) return;
        const float w = ScreenSizeOf(game).x;
        // An inset of half the width puts the right edge on the camera's centre. Following goes
        // on, but the letter can now move from the left band to the middle before the camera goes
        // further right.
        Each(cameras, [&](GameEntity* camera) { camera->ReplaceCameraFollowUpOffset({w / 2, 750}); });
    }

private:
    GameContext& game;
    Group<GameEntity> platforms, cameras;
};

class SwitchOffCameraFollowAfterCarriageInFlyingModeSystem final : public IExecuteSystem {
public:
    explicit SwitchOffCameraFollowAfterCarriageInFlyingModeSystem(GameContext& game)
        : platforms(game.GetGroup(AllOf(M::FlyingPlatform, M::PlatformWithCarriage, M::CurrentPlatform))),
          cameras(game.GetGroup(AllOf(M::CameraEntity, M::FollowTargetPosition))) {}

    void Execute() override {
        if (platforms.IsEmpty()) return;
        // Removing the follow point takes the camera out of this group and of the follow system's,
        // so it happens once. The offsets stay, and they keep the setting system from starting the
        // follow again.
        Each(cameras, [](GameEntity* camera) { camera->RemoveFollowTargetPosition(); });
    }

private:
    Group<GameEntity> platforms, cameras;
};

}  // namespace Zelk::Quorvane::Games::Platforms
