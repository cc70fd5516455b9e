/*
 * Fades the screen to and from a colour, lays out interface children along one axis, and adjusts
 * objects on very wide screens. `BeginFade` sets the shared fade's state and wakes its object;
 * from then on `LateUpdate` moves the opacity and `DrawAtTheEnd` paints it, until the object is
 * switched off. The container reads its children at start or on `Refresh` and places them anew at
 * every update. The wide-screen behaviours act once, at start, on the main camera's aspect.
 */
#include "games/drawing/kelvo.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/draw.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace Zelk::Quorvane::Games::DudovovADU::Kelvo {
namespace {

// Width over height: a 16:9 screen has about 1.78 and stays below, a 19.5:9 one has about 2.17 and
// counts as wide.
constexpr float kWideScreen = 2.1f;

Ref<Fading>& TheFading() {
    static Ref<Fading> fading;
    return fading;
}

}  // namespace

float MainAspect() {
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera the 0 counts as a narrow screen.
    return camera ? camera->Aspect() : 0;
}

void Fading::Describe(Type<Fading>&) {}

Ref<Fading> Fading::Instance() {
    if (TheFading()) return TheFading();
    const Ref<SceneObject> object = SceneObject::Create("__fading");
    KeepAcrossSceneLoads(object);
    const Ref<Camera> camera = object->AddComponent<Camera>();
    // The camera draws no scene objects and clears depth only, so the picture beneath stays
    // visible through the fade.
    camera->cullingMask = 0;
    camera->clearMode = ClearMode::Depth;
    camera->depth = _defaultDepth;
    TheFading() = object->AddComponent<Fading>();
    TheFading()->_cam = camera;
    TheFading()->_fadeMaterial = Material::Create("Unlit/TintedTextureShader");
    object->SetActive(false);
    return TheFading();
}

float Fading::BeginFade(int direction, float fadeTime, Color fadeColor) {
    const Ref<Fading> fade = Instance();
    fade->_fadeDir = direction;
    // Direction 1 climbs from clear to the full colour, and -1 falls from the full colour to
    // clear; 0 holds the full colour.
    fade->_alpha = direction < 1 ? 1.f : 0.f;
    // Opacity per second: a fade of 0.5 seconds gives 2. A time of zero or less gets a huge speed
    // instead of a division by zero.
    fade->_fadeSpeed = fadeTime > 0 ? 1 / fadeTime : 1e6f;
    // Fully transparent black means that the colour set earlier is kept.
    if (fadeColor != Color(0, 0, 0, 0)) fade->_fadeColor = fadeColor;
    fade->sceneObject->SetActive(true);
    // The object must be active by now, or the drawing loop would end at once. The flag keeps a
    // fade begun during another from starting a second loop.
    if (!fade->drawing_) fade->Run(fade->DrawAtTheEnd(), "DrawAtTheEnd");
    return fadeTime;
}

void Fading::SetColorWithoutFade(Color color) { Instance()->_fadeColor = color; }
void Fading::SetDepth(float depth) { Instance()->_cam->depth = depth; }
void Fading::Stop() { Instance()->sceneObject->SetActive(false); }

void Fading::LateUpdate() {
    _alpha += _fadeSpeed * static_cast<float>(_fadeDir) * Time::Delta();
    // A fade to clear ends here; the drawing loop tests this same active state.
    if (_alpha <= 0) sceneObject->SetActive(false);
}

Task Fading::DrawAtTheEnd() {
    drawing_ = true;
    while (sceneObject->ActiveInHierarchy()) {
        co_await EndOfFrame();
        // A fade to the colour is not clamped: it stays until `Stop`.
        _fadeMaterial->SetColor("_Color", Color(_fadeColor.r, _fadeColor.g, _fadeColor.b, std::min(_alpha, 1.f)));
        const Draw::Scope scope;
        Draw::SetView({0, 0, 1, 1});
        Draw::Quad({0, 0, 1, 1}, *_fadeMaterial);
    }
    drawing_ = false;
}

void DUIContainer::Describe(Type<DUIContainer>& type) {
    type.Field("distributeAxis", &DUIContainer::distributeAxis).Field("distributeMode", &DUIContainer::distributeMode);
}

void DUIContainer::Start() { ReadChildren(); }
void DUIContainer::Update() { Layout(); }

void DUIContainer::Refresh() {
    ReadChildren();
    Layout();
}

// Takes direct children that have a `RectTransform`. Children added later are laid out only after
// a `Refresh`.
void DUIContainer::ReadChildren() {
    rt = GetComponent<RectTransform>();
    children.clear();
    for (int i = 0; i < sceneObject->transform->ChildCount(); ++i) {
        if (const Ref<RectTransform> child =
                sceneObject->transform->GetChild(i)->sceneObject->GetComponent<RectTransform>()) {
            children.push_back(child);
        }
    }
    childrenCount = static_cast<int>(children.size());
}

void DUIContainer::Layout() {
    if (distributeAxis == DistributeAxes::None || distributeMode == DistributeModes::None || !rt) return;
    const int axis = distributeAxis == DistributeAxes::Y ? 1 : 0;
    const auto along = [axis](Vector2 v) { return axis == 1 ? v.y : v.x; };
    const auto alongScale = [axis](Vector3 v) { return axis == 1 ? v.y : v.x; };
    float sum = 0;
    for (const Ref<RectTransform>& child : children) {
        if (child) sum += along(child->sizeDelta) * alongScale(child->transform->LocalScale());
    }
    float position = 0;
    float gap = 0;
    if (distributeMode == DistributeModes::Scale) {
        // Children of no length could not be stretched to any: their scales stay as they are.
        if (!(std::abs(sum) > 0) || !std::isfinite(sum)) return;
        // A container of 300 with children totalling 200 gives 1.5. At the next update the total
        // is 300 and the factor 1, so repeating the layout does not keep growing them.
        const float k = along(rt->sizeDelta) / sum;
        for (const Ref<RectTransform>& child : children) {
            if (child) child->transform->SetLocalScale(child->transform->LocalScale() * k);
        }
    } else {
        // With a length of 300 and three children of 60, 120 is free: `Middle` starts at 60, `End`
        // at 120, `Distribute` leaves gaps of 60, and `Spread` puts 30 before, between and after.
        const float free = along(rt->sizeDelta) - sum;
        switch (distributeMode) {
            case DistributeModes::Middle: position = free / 2; break;
            case DistributeModes::End: position = free; break;
            case DistributeModes::Distribute:
                gap = childrenCount > 1 ? free / static_cast<float>(childrenCount - 1) : 0;
                break;
            case DistributeModes::Spread: position = gap = free / static_cast<float>(childrenCount + 1); break;
            default: break;
        }
    }
    for (const Ref<RectTransform>& child : children) {
        if (!child) continue;
        const float size = along(child->sizeDelta) * alongScale(child->transform->LocalScale());
        Vector2 anchored = child->AnchoredPosition();
        // `position` is the child's near edge, while the anchored position refers to its pivot:
        // edge 60, size 60 and pivot 0.5 give 90.
        const float at = position + size * along(child->pivot);
        (axis == 1 ? anchored.y : anchored.x) = at;
        child->SetAnchoredPosition(anchored);
        position += gap + size;
    }
}

void iPhoneXSetObjectPos::Describe(Type<iPhoneXSetObjectPos>& type) {
    type.Field("positionOnIphoneX", &iPhoneXSetObjectPos::positionOnIphoneX);
}

void iPhoneXSetObjectPos::Start() {
    if (MainAspect() <= kWideScreen) return;
    // Interface objects are placed by their anchored position, without z; others take the whole
    // local position.
    if (const Ref<RectTransform> rect = GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition(Vector2(positionOnIphoneX.x, positionOnIphoneX.y));
    } else {
        sceneObject->transform->SetLocalPosition(positionOnIphoneX);
    }
}

void IphoneX_Deleter::Start() {
    // An aspect of exactly 2.1 keeps the object; without a main camera it is destroyed.
    if (MainAspect() < kWideScreen) Destroy(sceneObject);
}

}  // namespace Zelk::Quorvane::Games::DudovovADU::Kelvo
