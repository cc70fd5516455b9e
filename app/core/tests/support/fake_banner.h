#pragma once

#include <memory>

#include "app/core/services/ad_engine.h"

namespace Zelk::Quorvane::Testing {

/// An ad engine whose banner shows, or not, as the test says, with the room it asks of a scene's camera; a hide takes
/// it away, and a scene asks it back when `showAgain` is set.
class FakeBanner final : public IAdEngine {
public:
    bool showing = true;
    bool showAgain = false;
    bool enabled = false;
    /// None: the banner brings no room of its own.
    std::shared_ptr<BannerSettings> settings;

    FakeBanner() = default;
    FakeBanner(float cameraSize, float offsetY) : settings(std::make_shared<BannerSettings>()) {
        settings->CameraOrthographicSize = cameraSize;
        settings->OffsetYCamera = offsetY;
    }

    bool BannerIsShowing() const override { return showing; }
    Quorvane::BannerConfiguration BannerConfiguration() const override {
        return {.Enabled = enabled, .Settings = settings};
    }
    float BannerHeight() const override { return 0; }
    bool RepeatShowBannerInCurrentScene() override { return showing = showAgain; }
    bool BannerTryShowOnScene(SceneName) override { return false; }
    bool BannerTryShowOnScene(const Scene&) override { return false; }
    void HideBanner() override { showing = false; }
    bool InterstitialTryShow() override { return false; }
};

}  // namespace Zelk::Quorvane::Testing
