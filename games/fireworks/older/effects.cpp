/*
 * Changes material colours frame by frame. In HighlightingDetail, StartProcess lets Update swing
 * the colour between rest and green and EndProcess has it fade back, with one _time counter
 * serving both phases. myAlphaController copies a changing number into a material's alpha.
 */
#include "games/fireworks/older/effects.h"

#include <cmath>
#include <functional>

#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/shader.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {

void HighlightingDetail::Start() {
    if (const Ref<Renderer> renderer = GetComponent<Renderer>()) _mat = renderer->OwnMaterial();
    if (!_mat) return;
    if (const auto shader = Shader::Find(_silhouetteShader)) _mat->SetShader(shader);
    _mat->SetFloat("_TexInfluence", 0);
    _mat->SetFloat("_OutlineSize", 0);
    _green = {0, 0.3f, 0, 0.6f};
    // The resting colour is whatever the material has at this moment, so it must be set before
    // Start runs.
    _shadowColor = _mat->GetColor();
    _timeCorrection = Time::Delta() * Random::Range(1.f, 3.f);
}

Color HighlightingDetail::CurrentColor() const { return _mat ? _mat->GetColor() : Color(); }

void HighlightingDetail::EndProcess() {
    _ifEnabled = false;
    // The fade uses _time as a share from 0 to 1, so it restarts at 0, beginning from the colour
    // the pulse had reached.
    _time = 0;
    _saveColor = CurrentColor();
}

void HighlightingDetail::Update() {
    if (!_mat) return;
    if (_ifEnabled) {
        _time += _timeCorrection;
        // The absolute sine gives rest at 0, full green at about 1.57 and rest again at about
        // 3.14.
        _mat->SetColor(Color::Lerp(_shadowColor, _green, std::abs(std::sin(_time))));
    } else if (_mat->GetColor() != _shadowColor && _time < 1) {
        _mat->SetColor(Color::Lerp(_saveColor, _shadowColor, _time));
        _time += _timeCorrection;
    }
}

void myAlphaController::Describe(Type<myAlphaController>& type) {
    type.Field("alpha", &myAlphaController::alpha).Field("targetObject", &myAlphaController::targetObject);
}

void myAlphaController::OnCreated() { _rnd = targetObject ? targetObject : GetComponent<Renderer>(); }

void myAlphaController::FindTargetObject() {
    std::function<void(const Ref<Transform>&)> walk = [&](const Ref<Transform>& at) {
        const Ref<Transform> parent = at->Parent();
        if (at->sceneObject->name == "LETTER" && parent && parent->sceneObject->name == "TELO" && at->ChildCount() > 0)
            targetObject = at->GetChild(0)->sceneObject->GetComponent<Renderer>();
        for (const Ref<Transform>& child : at->Children()) walk(child);
    };
    walk(transform);
}

void myAlphaController::LateUpdate() {
    // _lastAlpha starts at -1, so an alpha of 1 is written the first time too.
    if (!_rnd || std::abs(alpha - _lastAlpha) < 1e-6f) return;
    const auto material = _rnd->SharedMaterial();
    if (!material) return;
    Color colour = material->GetColor();
    colour.a = alpha;
    material->SetColor(colour);
    _lastAlpha = alpha;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
