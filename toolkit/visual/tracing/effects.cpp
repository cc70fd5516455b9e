/*
 * Animates a stroke's objects: fades in and out, the warning blink, the dots running along the
 * guide, and the morph of a drawn line into the ideal curve. The fades and the morph are routines
 * that remove their component, or its whole object, when done; the blink and the dots step in
 * Update and read their state from the DrawingCurve. The fades share the alpha helpers at the top.
 * Blink, dots and fades all write to materials, so two of them on one material overwrite each
 * other's alpha.
 */
#include "toolkit/visual/tracing/effects.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "toolkit/visual/tracing/bezier_math.h"
#include "toolkit/visual/tracing/drawing_curve.h"
#include "toolkit/visual/tracing/mesh_from_points.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

constexpr float kDotDepth = -0.01f;
constexpr float kDirectionLength = 1;  // how far ahead a dot looks for its direction
// Below this a direction counts as zero, as no angle can be taken from it.
constexpr float kTinyProduct = 1e-15f;

}  // namespace

// The alpha property wins over the main colour. SetMaterialAlpha tests in the same order, so what
// is read here is what gets written there.
float GetMaterialAlpha(const Material& material) {
    if (material.HasProperty(PropertyId::Alpha())) return material.GetFloat(PropertyId::Alpha());
    if (material.HasProperty(PropertyId::MainColor())) return material.GetColor().a;
    return 1;
}

void SetMaterialAlpha(Material& material, float alpha) {
    if (material.HasProperty(PropertyId::Alpha())) {
        material.SetFloat(PropertyId::Alpha(), alpha);
    } else if (material.HasProperty(PropertyId::MainColor())) {
        material.SetColor(material.GetColor().WithAlpha(alpha));
    }
}

// Gathers materials from the object and its children, skipping renderers without one. The fades
// call it again at each step, so children added meanwhile are included.
std::vector<std::shared_ptr<Material>> FadedMaterials(const Ref<SceneObject>& sceneObject) {
    std::vector<std::shared_ptr<Material>> materials;
    if (!sceneObject) return materials;
    for (const Ref<Renderer>& renderer : sceneObject->GetComponentsInChildren<Renderer>()) {
        if (renderer->SharedMaterial()) materials.push_back(renderer->OwnMaterial());
    }
    return materials;
}

// Fading in.

void AppearBehaviour::Describe(Type<AppearBehaviour>& type) {
    type.Field("Time", &AppearBehaviour::Time).Field("Delay", &AppearBehaviour::Delay);
}

Ref<AppearBehaviour> AppearBehaviour::AppearObject(Ref<SceneObject> sceneObject, float time, float delay) {
    const Ref<AppearBehaviour> appear = sceneObject->AddComponent<AppearBehaviour>();
    appear->Time = time;
    appear->Delay = delay;
    // Transparent at once, so that the object does not show at full strength before the routine's
    // first step.
    appear->SetColor(0);
    return appear;
}

void AppearBehaviour::SetColor(float alpha) {
    for (const auto& material : FadedMaterials(sceneObject)) SetMaterialAlpha(*material, alpha);
}

Task AppearBehaviour::Appear() {
    co_await Seconds(Delay);
    // With a Time of 0.5 and frames of 0.2 s the alphas are 0, 0.4 and 0.8; the loop then ends and
    // the line after it sets 1. Time is this component's field here, hence the qualified clock.
    for (float t = 0; t < Time; t += ::Engine::Time::Delta()) {
        SetColor(t / Time);
        co_await NextFrame();
    }
    SetColor(1);
    ::Engine::Destroy(this);
}

// Fading out.

void HideBehaviour::Describe(Type<HideBehaviour>& type) {
    type.Field("time", &HideBehaviour::time)
        .Field("delay", &HideBehaviour::delay)
        .Field("destroy", &HideBehaviour::destroy);
}

Ref<HideBehaviour> HideBehaviour::HideObject(Ref<SceneObject> sceneObject, float time, float delay, bool destroy) {
    const Ref<HideBehaviour> hide = sceneObject->AddComponent<HideBehaviour>();
    hide->time = time;
    hide->delay = delay;
    hide->destroy = destroy;
    return hide;
}

float HideBehaviour::GetAlpha(const Material& material) { return GetMaterialAlpha(material); }
void HideBehaviour::SetAlpha(Material& material, float alpha) { SetMaterialAlpha(material, alpha); }

void HideBehaviour::SetAlpha(float alpha) {
    for (const auto& material : FadedMaterials(sceneObject)) SetMaterialAlpha(*material, alpha);
}

// Scales each material's own alpha, so parts that began at different strengths keep their
// proportions while fading.
void HideBehaviour::MultiplyColor(float factor) {
    for (const auto& material : FadedMaterials(sceneObject)) {
        SetMaterialAlpha(*material, GetMaterialAlpha(*material) * factor);
    }
}

Task HideBehaviour::Hide() {
    co_await Seconds(delay);
    for (float t = ::Engine::Time::Delta(); t < time; t += ::Engine::Time::Delta()) {
        const float dt = ::Engine::Time::Delta();
        // Each factor is the wanted share divided by the previous one, so the product equals 1 - t
        // / time. For 0.5 s and frames of 0.1 s: 0.8, then 0.6 / 0.8 = 0.75, together 0.6. The
        // divisor stays above 0 because t is below time.
        MultiplyColor((1 - t / time) / (1 - (t - dt) / time));
        co_await NextFrame();
    }
    // The factors stop short of 0, so the end value is set outright.
    SetAlpha(0);
    if (destroy) {
        ::Engine::Destroy(sceneObject);
    } else {
        ::Engine::Destroy(this);
    }
}

// The warning blink.

void BlinkBehaviour::Describe(Type<BlinkBehaviour>& type) {
    type.Field("BlinkMaxValue", &BlinkBehaviour::BlinkMaxValue);
}

Ref<BlinkBehaviour> BlinkBehaviour::Init(Ref<DrawingCurve> drawingCurve, Ref<SceneObject> sceneObject,
                                         ::Engine::Color color) {
    const Ref<BlinkBehaviour> blink = sceneObject->AddComponent<BlinkBehaviour>();
    blink->drawingCurve = std::move(drawingCurve);
    blink->startColor = color;
    return blink;
}

// Stronger warnings blink faster: a maximum of 0.5 gives 1.5 a second. The current value counts
// too, so the blink does not slow abruptly when the warning drops to 0.
float BlinkBehaviour::BlinkLerpArgSpeed() const { return Math::Max(BlinkMaxValue, currentLerpValue) + 1; }

void BlinkBehaviour::Update() {
    if (drawingCurve && drawingCurve->DrawingEnded()) {
        // A completed stroke forces the blink down to rest, whatever warning was set last.
        BlinkMaxValue = 0;
        isBlinkIncrease = false;
        isBlinkDecrease = true;
    }
    if (!Material) return;
    // Rest needs both values at 0; a blink in progress first runs down through StepBlink.
    if (BlinkMaxValue <= 0 && currentLerpValue <= 0) {
        EndBlink();
    } else {
        StepBlink();
    }
}

// Repeated in each idle frame, so a colour set directly on the material is lost unless
// SetStartColor is called as well.
void BlinkBehaviour::EndBlink() { Material->SetColor(startColor); }

void BlinkBehaviour::StepBlink() { Material->SetColor(StepEntityBlink()); }

::Engine::Color BlinkBehaviour::StepEntityBlink() {
    // Turns round at the limits. It also turns down when the warning has fallen below the current
    // value.
    if (isBlinkIncrease && currentLerpValue >= BlinkMaxValue) {
        isBlinkIncrease = false;
        isBlinkDecrease = true;
    } else if (!isBlinkIncrease && currentLerpValue <= 0) {
        isBlinkIncrease = true;
        isBlinkDecrease = false;
    }
    // With a maximum of 0.5 and frames of 0.1 s the step is 0.15: the value goes 0.15, 0.3, 0.45,
    // 0.5, then 0.35.
    const float step = ::Engine::Time::Delta() * BlinkLerpArgSpeed();
    currentLerpValue =
        isBlinkIncrease ? Math::Min(BlinkMaxValue, currentLerpValue + step) : Math::Max(0.f, currentLerpValue - step);
    return ::Engine::Color::Lerp(startColor, blinkColor, currentLerpValue);
}

// The running dots.

CurveDotsAnimatorBehaviour::Dot::Dot(Ref<::Engine::SceneObject> sceneObject, float length)
    : Length(length), sceneObject_(std::move(sceneObject)) {
    if (const Ref<Renderer> renderer = sceneObject_->GetComponent<Renderer>()) material_ = renderer->OwnMaterial();
}

void CurveDotsAnimatorBehaviour::Describe(Type<CurveDotsAnimatorBehaviour>& type) {
    type.Field("curveLength", &CurveDotsAnimatorBehaviour::curveLength);
}

Ref<CurveDotsAnimatorBehaviour> CurveDotsAnimatorBehaviour::AnimateDots(
    const RenderedBackgroundSettings& renderedSettings, Ref<DrawingCurve> drawingCurve, Ref<SceneObject> dotsParent,
    KeyframeCurve dotCurve, KeyframeCurve lengthCurve) {
    const Ref<CurveDotsAnimatorBehaviour> animator = dotsParent->AddComponent<CurveDotsAnimatorBehaviour>();
    animator->renderedSettings = renderedSettings;
    animator->drawingCurve = drawingCurve;
    animator->curve = drawingCurve->Curve();
    animator->curveLength = BezierMath::CurveLength(animator->curve);
    animator->dotsAlphaCurve = std::move(dotCurve);
    animator->lengthCurve = std::move(lengthCurve);
    if (dotsParent->transform->ChildCount() > 0) {
        const Ref<Transform> row = dotsParent->transform->GetChild(0);
        const int count = row->ChildCount();
        for (int i = 0; i < count; ++i) {
            // Dividing by the count, not by count - 1, leaves an equal gap across the wrap: 5 dots
            // on a length of 10 start at 0, 2, 4, 6 and 8.
            animator->dots.emplace_back(row->GetChild(i)->sceneObject,
                                        animator->curveLength * static_cast<float>(i) / static_cast<float>(count));
        }
    }
    return animator;
}

float CurveDotsAnimatorBehaviour::WindowFactor(float ahead) const {
    // Fades by distance ahead of the child's progress: up from -w / 2 to 0, full until w, down to
    // 0 at 1.5 w. With w = 4, -1 gives 0.5, 3 gives 1 and 5 gives 0.5.
    const float w = OneAlphaLength();
    if (ahead < -w / 2 || ahead > 1.5f * w) return 0;
    if (ahead < 0) return ahead / (w / 2) + 1;
    if (ahead < w) return 1;
    return 1 - (ahead - w) / (w / 2);
}

void CurveDotsAnimatorBehaviour::Update() {
    const float d = ::Engine::Time::Delta() * Speed;
    for (Dot& dot : dots) {
        float l = dot.Length + d;
        // Wraps to the start keeping the excess: on a length of 10, 9.9 + 0.3 becomes 0.2. One
        // subtraction is enough only while a step is no longer than the curve.
        if (l > curveLength) l -= curveLength;
        Place(dot, l);
        dot.Length = l;
    }
}

void CurveDotsAnimatorBehaviour::Place(Dot& dot, float l) {
    if (!dot.SceneObject()) return;
    const float progress = drawingCurve ? drawingCurve->Progress() : 0;
    // On a length of 10 with progress 0.5, a dot at 7 is 2 ahead.
    const float f = WindowFactor(l - curveLength * progress);
    const ::Engine::Color colour =
        ::Engine::Color::Lerp(renderedSettings.dotsColorStart, renderedSettings.dotsColorEnd, l / curveLength);
    if (dot.Material()) dot.Material()->SetColor(colour.WithAlpha(dotsAlphaCurve.Evaluate(l) * f * colour.a));
    // The table turns the length into the curve's parameter, so dots move evenly by distance and
    // not by parameter.
    const Vector2 point = BezierMath::CubicInterpolationUnnormilized(curve, lengthCurve.Evaluate(l));
    const Vector2 next = BezierMath::CubicInterpolationUnnormilized(
        curve, lengthCurve.Evaluate(Math::Min(l + kDirectionLength, curveLength)));
    dot.SceneObject()->transform->SetLocalPosition({point.x, point.y, kDotDepth});
    const Vector2 direction = next - point;
    const float angle = direction.Magnitude() < kTinyProduct ? 0 : Vector2::Angle(Vector2::Up(), direction);
    // The angle from up has no sign, so directions to the right are taken from 360: (1, 0) gives
    // 270 and (-1, 0) gives 90.
    dot.SceneObject()->transform->SetRotation(Quaternion::Euler({0, 0, direction.x > 0 ? 360 - angle : angle}));
}

// The morph into the ideal shape.

void DrawedToPerfectBehaviour::Describe(Type<DrawedToPerfectBehaviour>& type) {
    type.Field("WidthFrom", &DrawedToPerfectBehaviour::WidthFrom)
        .Field("WidthTo", &DrawedToPerfectBehaviour::WidthTo)
        .Field("Time", &DrawedToPerfectBehaviour::Time);
}

void DrawedToPerfectBehaviour::CorrectSpawnLists(std::vector<Vector2>& points, std::vector<float>& progress,
                                                 const Calligraphy::Curve&) {
    if (points.empty()) return;
    // Doubles both end points and gives the copies progress 0 and 1, so that the morph stretches
    // the line to the curve's ends. Points A, B at 0.1, 0.9 become A, A, B, B at 0, 0.1, 0.9, 1.
    points.push_back(points.back());
    points.insert(points.begin(), points.front());
    progress.insert(progress.begin(), 0.f);
    progress.push_back(1.f);
}

void DrawedToPerfectBehaviour::Start() {
    if (MeshedDrawing() && DrawingObject) {
        // Fetched before the routine starts, which reshapes this mesh in place.
        if (const Ref<MeshRenderer> renderer = DrawingObject->GetComponent<MeshRenderer>()) mesh = renderer->mesh;
    }
    Run(Correct());
}

Task DrawedToPerfectBehaviour::Correct() {
    if (MeshedDrawing()) CorrectSpawnLists(SpawnPoints, SpawnProgress, Curve);
    std::vector<Vector2> perfect;
    // Stops at the shorter list; points without a progress value have no target and stay where
    // they are.
    for (std::size_t i = 0; i < SpawnPoints.size() && i < SpawnProgress.size(); ++i) {
        perfect.push_back(BezierMath::CubicInterpolation(Curve, SpawnProgress[i]));
    }
    float t = 0;
    while (true) {
        co_await EndOfFrame();
        if (t >= Time) break;
        t += ::Engine::Time::Delta();
        const float k = Math::Clamp01(t / Time);
        // Closes a share k of the remaining distance, not of the original one. With a Time of 1
        // and frames of 0.25 s, 0.75, 0.375, 0.094 and then 0 of the distance is left; the last
        // step has k = 1.
        for (std::size_t i = 0; i < perfect.size(); ++i) SpawnPoints[i] += (perfect[i] - SpawnPoints[i]) * k;
        const float width = Math::Lerp(WidthFrom, WidthTo, k);
        if (MeshedDrawing() && mesh && SpawnPoints.size() >= 2) {
            const auto shape = MeshFromPointsTools::GenerateMeshFromLine(SpawnPoints, width, 10);
            // Emptied first, so that old indices never refer to vertices missing from the new
            // list.
            mesh->SetTriangles({});
            mesh->SetVertices(shape->Vertices());
            mesh->SetTriangles(shape->Triangles());
        } else if (!MeshedDrawing() && DrawingObject) {
            const int children = DrawingObject->transform->ChildCount();
            // Child i belongs to point i; surplus children or points are left alone.
            for (int i = 0; i < children && i < static_cast<int>(SpawnPoints.size()); ++i) {
                DrawingObject->transform->GetChild(i)->SetLocalPosition({SpawnPoints[i].x, SpawnPoints[i].y, 0});
            }
        }
    }
    // Deferred to the frame's end: this routine is still running.
    ::Engine::Destroy(this);
}

}  // namespace Zelk::ToolKit::Calligraphy
