#pragma once

// The fireworks scene's fake background: a cover over the scene as it opens, which fades away one second later.

#include "engine/render/material.h"
#include "games/shared/scene_parts.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

class FakeBackgroundBehaviour final : public ScreenBehaviour<FakeBackgroundBehaviour> {
public:
    static void Describe(Type<FakeBackgroundBehaviour>& type);

    void InnerMaxAlpha() { SetAlpha(255); }
    void InnerMinAlpha() { SetAlpha(0); }

    void InitVariables() override;
    void SetAlpha(float value) override;
    void IncreaseColorAlpha() override { SetAlpha(CoverAlpha() * 255 + _screenSpeed); }
    void DecreaseColorAlpha() override { SetAlpha(CoverAlpha() * 255 - _screenSpeed); }
    Task Enable(float delay, float startValue) override;
    Task Disable(float delay, float startValue) override;

    float CoverAlpha() const;

private:
    void Start() override;

    std::shared_ptr<Material> _material;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
