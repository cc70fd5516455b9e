/*
 * Does its whole job from the constructor: it reads the ad engine once and sets the camera and
 * backdrop from that reading. A banner that appears or goes later has no effect through this
 * object.
 */
#include "games/shared/game_adapter_for_banner.h"

#include "app/core/app.h"
#include "app/core/services/ad_engine.h"
#include "engine/render/camera.h"

namespace Zelk::Quorvane::Games {
namespace {

const Vector3 kBannerBackgroundScale{1.7f, 1.7f, 1.7f};
const Vector3 kBannerBackgroundPosition{0, -500, 0};
const Vector3 kBackgroundPosition{0, -25, 0};

}  // namespace

GameAdapterForBanner::GameAdapterForBanner(Ref<SceneObject> background) : background(std::move(background)) {
    Adapting();
}

void GameAdapterForBanner::Adapting() const {
    IAdEngine& ads = App::AdService().AdEngine();
    const BannerConfiguration configuration = ads.BannerConfiguration();
    if (!configuration.Settings) return;
    const bool showing = ads.BannerIsShowing();
    if (const Ref<Camera> camera = Camera::Main()) {
        // The size is written only while a banner shows, but the height is written either way; x
        // and z keep their values.
        if (showing) camera->orthographicSize = configuration.Settings->CameraOrthographicSize;
        const Vector3 local = camera->transform->LocalPosition();
        camera->transform->SetLocalPosition({local.x, showing ? configuration.Settings->OffsetYCamera : 0, local.z});
    }
    // Camera and backdrop are handled apart, so a scene that lacks one still gets the other
    // placed.
    if (!background) return;
    background->transform->SetLocalScale(showing ? kBannerBackgroundScale : Vector3::One());
    background->transform->SetLocalPosition(showing ? kBannerBackgroundPosition : kBackgroundPosition);
}

}  // namespace Zelk::Quorvane::Games
