#pragma once

// Two small effects of the older fireworks game: the pulse of a silhouette while a matching letter is held, and an
// alpha that animations can drive onto a renderer's material.

#include <memory>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {

/// Pulses its renderer green while a matching letter is held, and fades back to its resting colour afterwards.
class HighlightingDetail final : public Behaviour {
public:
    static constexpr const char* _silhouetteShader = "SVG/Color";

    static void Describe(Type<HighlightingDetail>& type) {}

    void StartProcess() { _ifEnabled = true; }
    void EndProcess();
    bool Pulsing() const { return _ifEnabled; }
    Color CurrentColor() const;
    Color ShadowColor() const { return _shadowColor; }

private:
    void Start() override;
    void Update() override;

    std::shared_ptr<Material> _mat;
    Color _shadowColor;
    Color _green{0, 0.3f, 0, 0.6f};
    Color _saveColor;
    float _time = 0;
    float _timeCorrection = 0;
    bool _ifEnabled = false;
};

/// Applies `alpha` to the shared material of its target renderer, late in the frame, whenever it changes.
class myAlphaController final : public Behaviour {
public:
    float alpha = 1;
    Ref<Renderer> targetObject;

    static void Describe(Type<myAlphaController>& type);

    /// The renderer of the first child of a "LETTER" under a "TELO" among its object's tree; the last such wins.
    void FindTargetObject();

private:
    void OnCreated() override;
    void LateUpdate() override;

    Ref<Renderer> _rnd;
    float _lastAlpha = -1;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
