/*
 * Holds small scene behaviours that share no state with one another; each works through the
 * engine's hooks (creation, start, per-frame update, destruction) or through a method called from
 * outside. Their `Describe` functions tie members to the names under which the type system knows
 * them. The outline is the one whose work spans frames: a language event only raises a flag, and
 * the next late update acts on it. Two others compare the active scene's name with a constant and
 * do nothing in other scenes.
 */
#include "app/ui/helpers/scene_helpers.h"

#include <functional>

#include "app/core/app.h"
#include "engine/animation/clip_player.h"
#include "engine/base/math/random.h"
#include "engine/render/material.h"
#include "engine/scene/scenes.h"
#include "engine/text/text_label.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/scenario/text/text_with_fields.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

// Above this aspect the size is fixed; up to and including it the size is `kNarrowHeight /
// aspect`. The branches nearly meet at the limit: 1024 / 1.5 is about 682.7, against 682.
constexpr float kWideAspect = 1.5f;
constexpr float kWideSize = 682;
// A product of size and aspect rather than a height: dividing it by the aspect keeps the width in
// view constant on narrow screens.
constexpr float kNarrowHeight = 1024;
constexpr const char* kBoxesScene = "_zelk#BoxesGame";
constexpr const char* kSwimAndCatchScene = "_MiniGames#SwimCatchEcs";

}  // namespace

// The scenario engine's own test, so that the two never drift apart.
bool StringExtensions::IsScenarioComment(std::string_view text) {
    return ToolKit::Scenario::StringExtensions::IsScenarioComment(text);
}

// --- Outline ---

void TextSetOutline::Describe(Type<TextSetOutline>& type) {
    type.Field("_color", &TextSetOutline::_color).Field("_size", &TextSetOutline::_size);
}

void TextSetOutline::Start() {
    Apply();
    // The handler captures `this`, so the subscription has to end with the object; the id is kept
    // for `OnDestroyed`.
    languageSubscription_ = ToolKit::AppState::instance()->AppLanguageChanged.Add(
        this, [this](const ToolKit::LanguageChangedEventArgs&) { _needSetOutline = true; });
}

// A new language brings its own font and material, so the outline waits until the text has followed.
void TextSetOutline::LateUpdate() {
    // The flag is cleared as it is read, so several language events within one frame cost a single
    // `Apply`.
    if (!std::exchange(_needSetOutline, false)) return;
    Apply();
}

void TextSetOutline::Apply() {
    // A missing text or material ends in a log line and changes nothing.
    const Ref<TextLabel> text = GetComponent<TextLabel>();
    if (!text) return ::Engine::Log::Info("TextSetOutline: there is no text on " + sceneObject->Path());
    const std::shared_ptr<Material> material = text->OwnMaterial();
    if (!material) return ::Engine::Log::Info("TextSetOutline: the text has no material on " + sceneObject->Path());
    material->SetColor("_OutlineColor", _color);
    material->SetFloat("_OutlineWidth", _size);
    text->ForceRebuild();
}

void TextSetOutline::OnDestroyed() {
    // At shutdown the app state may already be gone, and then there is nothing to unsubscribe
    // from.
    if (ToolKit::AppState::HasInstance()) {
        ToolKit::AppState::instance()->AppLanguageChanged.Remove(languageSubscription_);
    }
}

// --- Sizes ---

void SetPreferedSizeForText::Describe(Type<SetPreferedSizeForText>& type) {
    type.Field("textElement", &SetPreferedSizeForText::textElement).Field("offset", &SetPreferedSizeForText::offset);
}

void SetPreferedSizeForText::Update() {
    if (!textElement) return;
    if (!rectTransform) rectTransform = GetOrAddComponent<RectTransform>();
    // Written every frame, so the height follows the text: a preferred height of 120 with an
    // offset of 15 gives 135. The width delta is set to 0 each time too, so a value set elsewhere
    // does not last.
    rectTransform->sizeDelta = {0, textElement->PreferredHeight() + offset};
}

void CameraSizeController::Describe(Type<CameraSizeController>& type) {
    type.Field("MainCamera", &CameraSizeController::MainCamera);
}

// An aspect of 4:3 gives 1024 / 1.333 = 768, while 16:9 is above the limit and gives 682. The
// aspect must not be 0.
float CameraSizeController::SizeFor(float aspect) { return aspect > kWideAspect ? kWideSize : kNarrowHeight / aspect; }

void CameraSizeController::OnCreated() {
    if (MainCamera) MainCamera->orthographicSize = SizeFor(MainCamera->Aspect());
}

// --- Switches of single scenes ---

void StrawbberyFix::Describe(Type<StrawbberyFix>& type) {
    type.Field("objectsToActivating", &StrawbberyFix::objectsToActivating);
}

void StrawbberyFix::OnCreated() {
    if (Scenes::Active().name != kBoxesScene) return;
    // Objects are only switched on here, never off; empty entries are skipped.
    for (const Ref<SceneObject>& object : objectsToActivating) {
        if (object) object->SetActive(true);
    }
}

void WaterSwitcher::Describe(Type<WaterSwitcher>& type) { type.Field("waterEffect", &WaterSwitcher::waterEffect); }

void WaterSwitcher::Start() {
    toggle = GetComponent<Toggle>();
    if (!toggle) return;
    toggle->valueChanged.Add(this, [this](bool on) {
        // Checked at each change rather than once, because the effect can be destroyed while the
        // toggle lives on.
        if (waterEffect) waterEffect->SetActive(on);
    });
}

void RandomBackground::Describe(Type<RandomBackground>& type) {
    type.Method("RandomBack", &RandomBackground::RandomBack);
}

void RandomBackground::RandomBack() {
    const int count = transform->ChildCount();
    if (count == 0) return;
    // The draw has to lie between 0 and count - 1. With 4 children and a draw of 2, child 2 is
    // shown and 0, 1 and 3 are hidden; setting every child also hides the previous choice.
    const int chosen = Random::Range(0, count);
    for (int index = 0; index < count; ++index) transform->GetChild(index)->sceneObject->SetActive(index == chosen);
}

void SwimAndCatchAddStartAnimation::Describe(Type<SwimAndCatchAddStartAnimation>& type) {
    type.Field("nameAnimationClip", &SwimAndCatchAddStartAnimation::nameAnimationClip);
}

void SwimAndCatchAddStartAnimation::Start() {
    if (Scenes::Active().name != kSwimAndCatchScene) return;
    for (const Ref<ClipPlayer>& player : GetComponentsInChildren<ClipPlayer>()) {
        for (const std::string& name : nameAnimationClip) {
            // Names that a player lacks are skipped, so one list can serve characters with
            // different clips. Where a player has several of them, the last in the list ends up as
            // its `clip`.
            const std::shared_ptr<AnimationClip> clip = player->GetClip(name);
            if (!clip) continue;
            player->SetWrapMode(WrapMode::Loop);
            player->clip = clip;
            player->Play(name);
        }
    }
}

// --- Settings ---

void PuzzlesPersesData::PersData::Describe(Type<PersData>& type) {
    type.Field("someInformation", &PersData::someInformation)
        .Field("persPos3_4", &PersData::persPos3_4)
        .Field("persPos2166_1000", &PersData::persPos2166_1000)
        .Field("letterPos3_4", &PersData::letterPos3_4)
        .Field("letterPos2166_1000", &PersData::letterPos2166_1000)
        .Field("persSize3_4", &PersData::persSize3_4)
        .Field("persSize2166_1000", &PersData::persSize2166_1000);
}

void PuzzlesPersesData::Describe(Type<PuzzlesPersesData>& type) { type.Field("data", &PuzzlesPersesData::data); }

void UIRenderSettings::Describe(Type<UIRenderSettings>& type) {
    type.Field("renderSettings", &UIRenderSettings::renderSettings);
}

// --- Tools ---

void TestCopyCurves::Describe(Type<TestCopyCurves>& type) {
    type.Field("pathesFrom", &TestCopyCurves::pathesFrom)
        .Field("pathesTo", &TestCopyCurves::pathesTo)
        .Method("ResetScale", &TestCopyCurves::ResetScale)
        .Method("CopyAll", &TestCopyCurves::CopyAll)
        .Method("MultiplePositionsAll", &TestCopyCurves::MultiplePositionsAll);
}

void TestCopyCurves::ResetScale() {
    // A named `std::function` captured by reference, so that the lambda can call itself for the
    // children.
    const std::function<void(const Ref<Transform>&)> reset = [&](const Ref<Transform>& node) {
        struct Pose {
            Ref<Transform> child;
            Vector3 scale;
            Vector3 position;
        };
        // World scales and positions are read before the node's own scale changes, because that
        // change moves and resizes the children.
        std::vector<Pose> poses;
        for (const Ref<Transform>& child : node->Children())
            poses.push_back({child, child->WorldScale(), child->Position()});
        node->SetLocalScale(Vector3::One());
        const Vector3 parent = node->WorldScale();
        for (const Pose& pose : poses) {
            pose.child->SetPosition(pose.position);
            // Dividing by the node's new world scale gives the child its old world scale back.
            // Under an unscaled parent, a node of scale 2 with a child of 3 (6 in the world)
            // becomes 1 and the child 6.
            pose.child->SetLocalScale({pose.scale.x / parent.x, pose.scale.y / parent.y, pose.scale.z / parent.z});
        }
        // The descent waits until the children have taken over the scale; each then becomes 1 in
        // its turn and hands its scale to its own children.
        for (const Pose& pose : poses) reset(pose.child);
    };
    reset(transform);
}

void ServicesHelperInstance::OnApplicationQuit() {
    if (!App::InEditor()) return;
    ::Engine::Log::Info("The services are let go as the editor stops");
}

}  // namespace Zelk::Quorvane
