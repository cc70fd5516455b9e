/*
 * Makes the hub's buttons and lays them out. CreateButtonsSelectionScene turns the ordered scene
 * list into inactive copies of one button, which ButtonsFactory dresses with or without ears, and
 * gives each its icon, caption, type and labels. SpawnButtonsSelectionScene then activates, scales
 * and places them from the left screen edge. Creation must come first, because the spawner finds a
 * button by the scene stored in its content unit. Afterwards PropertiesButton and
 * HideButtonUnderMapPath compare their own x in each update with the borders the spawner gave
 * them.
 */
#include "app/maps/hub/buttons.h"

#include <algorithm>

#include "app/core/flow/learning_flow.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/sound/sounds.h"
#include "app/maps/hub/user_interface.h"
#include "app/maps/shared/interactive_unit.h"
#include "app/maps/shared/minigames_data.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/text/localization.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::SelectionScene {
namespace {

// The suffix from KindOf is added to this, so Alphabet gets the term
// selectionScene/SELECTION_ALPHABET.
constexpr const char* kCaptionTermPrefix = "selectionScene/SELECTION_";
constexpr const char* kNoCaptionTerm = "-";
constexpr const char* kSongFontTerm = "fonts/LuckiestGuyAll";
constexpr const char* kNewLabel = "NEW_LABEL";
constexpr const char* kWordsTheme = "Words";
constexpr const char* kComingSoonLabel = "Coming soon";
// Used for icons from the minigame data; icons from iconsButton keep the position and scale they
// come with.
constexpr Vector3 kDataIconPosition{0, 0, -5};
constexpr Vector3 kDataIconScale{1.75f, 1.75f, 0.01f};
// Both ends are excluded: 4:3, about 1.333, counts as narrow, while 1.3 and 1.35 do not.
constexpr float kNarrowAspectLow = 1.3f;
constexpr float kNarrowAspectHigh = 1.35f;
constexpr float kWideAspect = 2;
constexpr float kColorsExtraZ = 2;
constexpr float kVisibleLeftShare = 0.05f;
// This is a divisor, unlike kVisibleLeftShare, which is a factor: 5 means a fifth of a button's
// width.
constexpr float kStayBorderShare = 5;
// The label's wiggle: up, down and back, in seconds and degrees.
constexpr float kWiggleStepSeconds = 0.2f;
constexpr float kWiggleBackSeconds = 0.1f;
constexpr float kWiggleHighScale = 1.2f;
constexpr float kWiggleLowScale = 0.92f;
constexpr float kWiggleHighAngle = 15;
constexpr float kWiggleLowAngle = -7;
// The random start of the idle clock stays this many seconds short of its limit, so timeIdleScale
// should not be smaller than this.
constexpr float kIdleLead = 2;

// A null button and a button without a unit both give an empty reference, so callers test just the
// result.
Ref<ContentUnitBehaviour> UnitOf(const Ref<SceneObject>& button) {
    return button ? button->GetComponent<ContentUnitBehaviour>() : Ref<ContentUnitBehaviour>();
}

// The collider's width times the button's own x scale: 300 at scale 1.1 gives 330. Scales of
// parents are not counted, and a button without a box collider counts as 0 wide. The button itself
// must not be null.
float ColliderWidth(const Ref<Transform>& button) {
    const Ref<BoxCollider2D> box = button->GetComponent<BoxCollider2D>();
    return (box ? box->size.x : 0.f) * button->LocalScale().x;
}

}  // namespace

void EarsSettings::Describe(Type<EarsSettings>& type) {
    type.Field("ear", &EarsSettings::ear)
        .Field("earPositions", &EarsSettings::earPositions)
        .Field("shadowButton", &EarsSettings::shadowButton)
        .Field("positionShadow", &EarsSettings::positionShadow);
}

// enabledEars chooses between the two looks held here: ButtonsFactory hands the settings to
// ButtonWithEars when it is set and to DefaultButton otherwise.
void ButtonSettings::Describe(Type<ButtonSettings>& type) {
    type.Field("enabledEars", &ButtonSettings::enabledEars)
        .Field("earsMaterial", &ButtonSettings::earsMaterial)
        .Field("bodyButtonWithEars", &ButtonSettings::bodyButtonWithEars)
        .Field("positionsBodyWithEars", &ButtonSettings::positionsBodyWithEars)
        .Field("earsSettings", &ButtonSettings::earsSettings)
        .Field("defaultButtonMaterial", &ButtonSettings::defaultButtonMaterial)
        .Field("defaultButtonBody", &ButtonSettings::defaultButtonBody)
        .Field("defaultPositions", &ButtonSettings::defaultPositions)
        .Field("defaultShadowButton", &ButtonSettings::defaultShadowButton)
        .Field("defaultPositionShadow", &ButtonSettings::defaultPositionShadow);
}

// CreateButton searches these entries by type and takes the first match, so a second entry for the
// same scene has no effect.
void TypeIcon::Describe(Type<TypeIcon>& type) {
    type.Field("icon", &TypeIcon::icon)
        .Field("type", &TypeIcon::type)
        .Field("color", &TypeIcon::color)
        .Field("colorText", &TypeIcon::colorText);
}

void TypeButton::Describe(Type<TypeButton>& type) {
    type.Field("type", &TypeButton::type).Field("sceneObject", &TypeButton::sceneObject);
}

void ButtonSelectionScene::Describe(Type<ButtonSelectionScene>& type) {
    type.Field("BodyRenderer", &ButtonSelectionScene::BodyRenderer)
        .Field("ShadowRenderer", &ButtonSelectionScene::ShadowRenderer)
        .Field("EarRenderer", &ButtonSelectionScene::EarRenderer);
}

// Dresses the button in place and returns the same transform. A mesh or material missing from the
// settings leaves the one the template carries.
Ref<Transform> DefaultButton::TuneButton(Ref<Transform> button) {
    const Ref<ButtonSelectionScene> parts = button->GetComponent<ButtonSelectionScene>();
    if (!parts) return button;
    // The ears are switched off explicitly because the copied template may have them on.
    if (parts->EarRenderer) parts->EarRenderer->sceneObject->SetActive(false);
    if (parts->BodyRenderer) {
        if (settings.defaultButtonBody) parts->BodyRenderer->mesh = settings.defaultButtonBody;
        if (settings.defaultButtonMaterial) parts->BodyRenderer->SetMaterial(settings.defaultButtonMaterial);
    }
    if (parts->ShadowRenderer) {
        if (settings.defaultButtonMaterial) parts->ShadowRenderer->SetMaterial(settings.defaultButtonMaterial);
        if (settings.defaultShadowButton) parts->ShadowRenderer->mesh = settings.defaultShadowButton;
        // Unlike the mesh and material, the position has no unset state, so it is applied in any
        // case.
        parts->ShadowRenderer->transform->SetLocalPosition(settings.defaultPositionShadow);
    }
    return button;
}

Ref<Transform> ButtonWithEars::TuneButton(Ref<Transform> button) {
    const Ref<ButtonSelectionScene> parts = button->GetComponent<ButtonSelectionScene>();
    // A button without parts, or a kind without settings, is returned just as the template made
    // it.
    if (!parts || !settings.earsSettings.contains(typeEars)) return button;
    const EarsSettings& ears = settings.earsSettings.at(typeEars);
    if (parts->EarRenderer) {
        // The template may have its ears switched off, so they are switched on before being
        // shaped.
        parts->EarRenderer->sceneObject->SetActive(true);
        parts->EarRenderer->transform->SetLocalPosition(ears.earPositions);
        if (ears.ear) parts->EarRenderer->mesh = ears.ear;
        if (settings.earsMaterial) parts->EarRenderer->SetMaterial(settings.earsMaterial);
    }
    if (parts->ShadowRenderer) {
        parts->ShadowRenderer->transform->SetLocalPosition(ears.positionShadow);
        if (ears.shadowButton) parts->ShadowRenderer->mesh = ears.shadowButton;
        if (settings.earsMaterial) parts->ShadowRenderer->SetMaterial(settings.earsMaterial);
    }
    return button;
}

// Walks back and forth over the kinds without repeating the one at either end, so that neighbours
// differ once there are two kinds or more. Three kinds and seven buttons give 0, 1, 2, 1, 0, 1, 2.
// No kinds, or a count of zero or less, give an empty order.
std::vector<int> EarsOrder(int typeCount, int count) {
    std::vector<int> order;
    if (typeCount <= 0) return order;
    const int last = typeCount - 1;
    int index = 0;
    int step = 1;
    for (int i = 0; i < count; ++i) {
        order.push_back(index);
        if (last == 0) continue;  // with one kind the walk has nowhere to go
        index += step;
        // The direction turns on arriving at an end, before the next round, which keeps the index
        // between 0 and last.
        if (index == 0 || index == last) step = -step;
    }
    return order;
}

ButtonsFactory::ButtonsFactory(const ButtonSettings& settings, Ref<SceneObject> emptyButton, int countButtons)
    : settings(settings), emptyButton(std::move(emptyButton)) {
    // Without ears both lists stay empty, and CreateButton then takes the default look.
    if (!settings.enabledEars) return;
    // The kinds are collected in the map's order, which decides what the indices from EarsOrder
    // refer to; they must be complete before their number is passed on.
    for (const auto& [kind, ignored] : settings.earsSettings) ears.push_back(kind);
    orderButtonWithEars = EarsOrder(static_cast<int>(ears.size()), countButtons);
}

Ref<Transform> ButtonsFactory::CreateButton(const std::string& name, Ref<Transform> parent) {
    const Ref<SceneObject> button = Instantiate(emptyButton, parent);
    button->name = name;
    // Buttons start inactive and the spawner switches on those it places, so one that gets no
    // place stays hidden.
    button->SetActive(false);
    // Each button with ears uses up one step of the order, even if it is later dropped for lack of
    // an icon. Once the order runs out, buttons get the default look.
    if (settings.enabledEars && !ears.empty() && indexOrder < static_cast<int>(orderButtonWithEars.size())) {
        ButtonWithEars tuner(settings, ears[orderButtonWithEars[indexOrder++]]);
        return tuner.TuneButton(button->transform);
    }
    DefaultButton tuner(settings);
    return tuner.TuneButton(button->transform);
}

void PropertiesButton::Describe(Type<PropertiesButton>& type) {
    type.Field("IsComingSoon", &PropertiesButton::IsComingSoon).Field("IsVisible", &PropertiesButton::IsVisible);
}

// Takes world x positions. Until it has been called, Update reports the button as not visible
// wherever it stands.
void PropertiesButton::SetBorder(float visibleLeft, float visibleRight) {
    visibleLeftBorderX = visibleLeft;
    visibleRightBorderX = visibleRight;
    setBorder = true;
}

void PropertiesButton::Update() {
    const float x = transform->Position().x;
    // Both borders are excluded, so a button exactly on one counts as not visible.
    IsVisible = setBorder && x > visibleLeftBorderX && x < visibleRightBorderX;
}

void HideButtonUnderMapPath::Describe(Type<HideButtonUnderMapPath>& type) {
    type.Field("needShowComingSoon", &HideButtonUnderMapPath::needShowComingSoon)
        .Field("timeIdleScale", &HideButtonUnderMapPath::timeIdleScale)
        .Field("timeHide", &HideButtonUnderMapPath::timeHide);
}

void HideButtonUnderMapPath::Initialize(float border, std::shared_ptr<AudioClip> swipe, bool isComingSoon) {
    audioClipSwipe = std::move(swipe);
    // The label is looked for among the direct children only, and the first one with the name is
    // taken.
    if (isComingSoon) {
        for (Transform* child : transform->ChildList()) {
            if (child->sceneObject->name == kComingSoonLabel) {
                comingSoon = child;
                break;
            }
        }
        normalScale = {kLabelScale, kLabelScale, 1};
        if (comingSoon) comingSoon->sceneObject->SetActive(true);
        // Random starts keep the labels from wiggling in step. With timeIdleScale 6 the clock
        // starts between 0 and 4, so a button that stays shown wiggles for the first time after
        // about 2 to 6 seconds.
        timeAfterIdleScale = Random::Range(0.f, timeIdleScale - kIdleLead);
    }
    // Only a coming-soon button has a label to move.
    if (!comingSoon) needShowComingSoon = false;
    borderX = border;
    isInitialize = true;
}

void HideButtonUnderMapPath::Update() {
    // The border has no meaning before Initialize, and comparing with it would set off Hide or
    // Show.
    if (!isInitialize) return;
    // The idle clock stands still while the button is hidden or has no label to move.
    if (show && needShowComingSoon) {
        timeAfterIdleScale += Time::Delta();
        if (timeAfterIdleScale > timeIdleScale) {
            timeAfterIdleScale = 0;
            Wiggle();
        }
    }
    const float x = transform->Position().x;
    // The show flag makes each crossing act once, although this runs in every update. With the
    // border at 100, moving to 90 hides, standing at exactly 100 changes nothing, and 110 shows
    // again.
    if (show && x < borderX) {
        Hide();
    } else if (!show && x > borderX) {
        Show();
    }
}

void HideButtonUnderMapPath::Hide() {
    // The sound comes before the check for a label, so buttons without one are heard as well when
    // they cross the border.
    if (audioClipSwipe) Sounds::PlaySound(audioClipSwipe);
    show = false;
    if (!needShowComingSoon) return;
    // A wiggle cut off midway would leave the label tilted, so its angle is put back to zero.
    comingSoon->SetLocalRotation(Quaternion::Identity());
    // The wiggle's sequences have the label as their target, so this stops them; left running,
    // they would write the scale at the same time as the shrinking below.
    Tweens::Kill(comingSoon);
    Tweens::Scale(comingSoon, Vector3{0, 0, 1}, timeHide);
}

void HideButtonUnderMapPath::Show() {
    if (audioClipSwipe) Sounds::PlaySound(audioClipSwipe);
    // The idle time starts over, so the label does not wiggle right after it has come back.
    timeAfterIdleScale = 0;
    show = true;
    if (!needShowComingSoon) return;
    comingSoon->SetLocalRotation(Quaternion::Identity());
    Tweens::Kill(comingSoon);
    Tweens::Scale(comingSoon, normalScale, timeHide);
}

// Runs two sequences side by side, one for scale and one for angle. Their steps are equally long,
// 0.2 + 0.2 + 0.1 = 0.5 seconds, so size and tilt reach their turning points together: 1.2 with 15
// degrees, 0.92 with -7, then normal size with 0.
void HideButtonUnderMapPath::Wiggle() {
    // The shares multiply the normal scale in x and y, while z stays 1.
    const auto scaled = [this](float share) { return Vector3{normalScale.x * share, normalScale.y * share, 1}; };
    Tweens::NewSequence()
        .Append(Tweens::Scale(comingSoon, scaled(kWiggleHighScale), kWiggleStepSeconds).SetEase(Ease::OutQuad))
        .Append(Tweens::Scale(comingSoon, scaled(kWiggleLowScale), kWiggleStepSeconds).SetEase(Ease::OutQuad))
        .Append(Tweens::Scale(comingSoon, normalScale, kWiggleBackSeconds).SetEase(Ease::OutQuad))
        .SetTarget(comingSoon);
    Tweens::NewSequence()
        .Append(Tweens::LocalRotate(comingSoon, {0, 0, kWiggleHighAngle}, kWiggleStepSeconds).SetEase(Ease::OutQuad))
        .Append(Tweens::LocalRotate(comingSoon, {0, 0, kWiggleLowAngle}, kWiggleStepSeconds).SetEase(Ease::OutQuad))
        .Append(Tweens::LocalRotate(comingSoon, {0, 0, 0}, kWiggleBackSeconds).SetEase(Ease::OutQuad))
        .SetTarget(comingSoon);
}

void CreateButtonsSelectionScene::Describe(Type<CreateButtonsSelectionScene>& type) {
    type.Field("emptyButton", &CreateButtonsSelectionScene::emptyButton)
        .Field("buttonPath", &CreateButtonsSelectionScene::buttonPath)
        .Field("iconsButton", &CreateButtonsSelectionScene::iconsButton)
        .Field("parentButtons", &CreateButtonsSelectionScene::parentButtons)
        .Field("minigamesData", &CreateButtonsSelectionScene::minigamesData)
        .Field("luckiestGuy", &CreateButtonsSelectionScene::luckiestGuy);
}

// Gives the caption's suffix, the button type and the coming-soon flag. Entries marked as coming
// soon stay so even when their scene exists, because CreateButton can turn a button into coming
// soon but not back.
CreateButtonsSelectionScene::SceneButtonKind CreateButtonsSelectionScene::KindOf(SceneName scene) {
    switch (scene) {
        case SceneName::GalleryOfLetters: return {"LETTER_GALLERY", UIButtonType::LetterGallery, false};
        case SceneName::GameRoom: return {"GAME_ROOM", UIButtonType::GameRoom, false};
        case SceneName::Alphabet: return {"ALPHABET", UIButtonType::Alphabet, false};
        case SceneName::Phonics: return {"PHONICS", UIButtonType::ComingSoon, true};
        case SceneName::Words: return {"WORDS", UIButtonType::Words, false};
        case SceneName::Numbers: return {"NUMBERS", UIButtonType::ComingSoon, true};
        case SceneName::Colors: return {"COLORS", UIButtonType::ComingSoon, true};
        case SceneName::Shapes: return {"SHAPES", UIButtonType::ComingSoon, true};
        case SceneName::AbcSong: return {"ABC_SONG", UIButtonType::AbcSong, false};
        // Scenes without a row of their own are single games and have no caption suffix.
        default: return {"", UIButtonType::Minigame, false};
    }
}

bool CreateButtonsSelectionScene::SceneExists(SceneName scene) {
    const auto& scenes = QuorvaneSceneUtilities::QuorvaneScenes();
    const auto row = scenes.find(scene);
    // A scene needs both a row in the scene table and an asset that the engine knows; either one
    // missing makes it count as not built.
    if (row == scenes.end() || !Scenes::Exists(row->second.SceneAssetName)) return false;
    // The words theme waits for the games that take a character: until its flow has a word, it leads nowhere.
    if (scene == SceneName::Words) {
        const auto flow = LearningFlowContainer::Load(LearningFlowPaths::Theme(kWordsTheme));
        // A flow that cannot be loaded is treated like one without elements.
        return flow && !flow->Elements().empty();
    }
    return true;
}

void CreateButtonsSelectionScene::Initialize(std::vector<SceneName> orderButtons, const ButtonSettings& settings) {
    listOrderButtons = std::move(orderButtons);
    // The size is read after the list has been moved into the member. It includes the path button,
    // which the factory does not make, so the order of ears is long enough for the strip. A new
    // factory also starts that order from the beginning.
    buttonsFactory = std::make_unique<ButtonsFactory>(settings, emptyButton, static_cast<int>(listOrderButtons.size()));
    CreateButton();
}

// Tries the icon of the entry first and the minigame data second, and returns false when neither
// has one. The caller then drops the button.
bool CreateButtonsSelectionScene::AddIcon(SceneName scene, const Ref<Transform>& button, const TypeIcon* entry) {
    Ref<SceneObject> icon;
    if (entry && entry->icon) {
        // A template is copied, while an object that is not a template is itself moved under the
        // button and so can serve one button at a time.
        icon = entry->icon->IsTemplate() ? Instantiate(entry->icon) : entry->icon;
    } else if (const MapMain::MinigameData* data = minigamesData ? minigamesData->GetDataByScene(scene) : nullptr;
               data && data->MinigameIcoSceneObject) {
        icon = Instantiate(data->MinigameIcoSceneObject);
        icon->transform->SetLocalPosition(kDataIconPosition);
        icon->transform->SetLocalScale(kDataIconScale);
    }
    if (!icon) return false;
    // The local values are read before the parent changes and written back after it, so the icon
    // sits under the button with exactly the offset and scale it had.
    const Vector3 position = icon->transform->LocalPosition();
    const Vector3 scale = icon->transform->LocalScale();
    icon->transform->SetParent(button, false);
    icon->transform->SetLocalPosition(position);
    icon->transform->SetLocalScale(scale);
    return true;
}

void CreateButtonsSelectionScene::CreateButton() {
    buttons.clear();
    // The path button is not copied from the template: the one set in the scene goes to the front
    // of the list, whatever its place in the order, and the loop below skips its entry.
    if (buttonPath) {
        buttons.push_back(buttonPath->sceneObject);
        if (const Ref<ContentUnitBehaviour> unit = UnitOf(buttonPath->sceneObject)) {
            unit->typeSelectButton = SceneName::DefaultMainMap;
            unit->SetButtonType(UIButtonType::MainMap);
        }
    }
    for (const SceneName scene : listOrderButtons) {
        if (scene == SceneName::DefaultMainMap) continue;
        const Ref<Transform> button = buttonsFactory->CreateButton(std::string(EnumName(scene)), parentButtons);
        const auto entry = std::ranges::find(iconsButton, scene, &TypeIcon::type);
        // This points into iconsButton, which must not change while the button is being built.
        const TypeIcon* icon = entry == iconsButton.end() ? nullptr : &*entry;
        if (!AddIcon(scene, button, icon)) {
            // A scene that the data cannot draw is left out of the strip rather than shown blank.
            Log::Warning(fmt::format("The hub has no icon for the scene {}; its button is left out", EnumName(scene)));
            // The button already hangs under parentButtons, so it is destroyed and not merely left
            // out of the list.
            Destroy(button->sceneObject);
            continue;
        }
        const Ref<ContentUnitBehaviour> unit = UnitOf(button->sceneObject);
        if (icon) {
            if (const Ref<ContentUnitConstructor> body = button->GetComponent<ContentUnitConstructor>()) {
                body->SetColor(icon->color);
            }
        }
        SceneButtonKind kind = KindOf(scene);
        // A button never leads to a scene that has not been built: until it exists its place is coming soon.
        if (kind.type != UIButtonType::ComingSoon && !SceneExists(scene))
            kind = {kind.localization, UIButtonType::ComingSoon, true};
        const Ref<Localize> caption = button->GetComponentInChildren<Localize>(true);
        if (caption) {
            caption->SetTerm(kind.localization.empty() ? kNoCaptionTerm : kCaptionTermPrefix + kind.localization);
            const Ref<TextLabel> text = caption->GetComponent<TextLabel>();
            if (scene == SceneName::AbcSong) {
                // The song keeps the text term set just above and gets a font term in addition.
                caption->SetTerm(caption->term, kSongFontTerm);
                if (text && luckiestGuy) text->font = luckiestGuy;
            }
            // The text colour comes from the icon's entry, so a button drawn from the minigame
            // data keeps the template's colour.
            if (text && icon) text->color = icon->colorText;
        }
        if (const Ref<PropertiesButton> properties = button->GetComponent<PropertiesButton>()) {
            properties->IsComingSoon = kind.comingSoon;
        }
        const bool isNew = (scene == SceneName::AbcSong && QuorvaneGlobalsManager::FirstLaunchAbcSongTheme()) ||
                           (scene == SceneName::Words && QuorvaneGlobalsManager::FirstLaunchWordsTheme()) ||
                           (scene == SceneName::Alphabet && QuorvaneGlobalsManager::FirstLaunchAlphabetTheme());
        // Coming soon wins over new: on the first launch of Words, while its flow is still empty,
        // the label stays off.
        if (const Ref<Transform> label = button->FindDeep(kNewLabel))
            label->sceneObject->SetActive(isNew && !kind.comingSoon);
        if (unit) {
            // The spawner finds the button again by this value, so a button without a unit never
            // gets a place in the strip.
            unit->typeSelectButton = scene;
            unit->SetButtonType(kind.type);
        }
        // The type is tested after the check for the scene, so a game whose scene does not exist
        // gets no interactive unit.
        if (kind.type == UIButtonType::Minigame)
            button->sceneObject->AddComponent<MapMain::UniversalMapInteractiveUnit>();
        buttons.push_back(button->sceneObject);
    }
}

void SpawnButtonsSelectionScene::Describe(Type<SpawnButtonsSelectionScene>& type) {
    type.Field("backGroundParent", &SpawnButtonsSelectionScene::backGroundParent)
        .Field("audioClipSwipe", &SpawnButtonsSelectionScene::audioClipSwipe);
}

// The distance of the path button from the left screen edge: 4:3 gives 280, 16:9 (about 1.78)
// gives 350, and 2 or wider gives 600.
float SpawnButtonsSelectionScene::IndentFor(float aspect) {
    if (aspect > kNarrowAspectLow && aspect < kNarrowAspectHigh) return 280;
    return aspect < kWideAspect ? 350.f : 600.f;
}

// Uses the same narrow range as IndentFor: 4:3 gets 0.9 and 16:9 gets 1.1.
float SpawnButtonsSelectionScene::ScaleFor(float aspect) {
    return aspect > kNarrowAspectLow && aspect < kNarrowAspectHigh ? 0.9f : 1.1f;
}

void SpawnButtonsSelectionScene::Initialize(std::vector<SceneName> orderButtons,
                                            std::vector<Ref<SceneObject>> buttonsScene, bool movePath) {
    listOrderButtons = std::move(orderButtons);
    listButtonsScene = std::move(buttonsScene);
    moveMapPath = movePath;
    // Returns the first button whose unit carries the scene, or an empty reference. A button found
    // this way surely has a unit, which the code below relies on.
    const auto withScene = [this](SceneName scene) -> Ref<SceneObject> {
        for (const Ref<SceneObject>& button : listButtonsScene) {
            const Ref<ContentUnitBehaviour> unit = UnitOf(button);
            if (unit && unit->typeSelectButton == scene) return button;
        }
        return {};
    };
    if (const Ref<SceneObject> path = withScene(SceneName::DefaultMainMap)) {
        path->SetActive(true);
        MyPathButton = path->transform;
    }
    MoveButtonsScene->clear();
    for (std::size_t i = 0; i < listOrderButtons.size(); ++i) {
        const SceneName scene = listOrderButtons[i];
        if (scene == SceneName::DefaultMainMap) continue;
        const Ref<SceneObject> button = withScene(scene);
        // Scenes whose button was left out are skipped, and a scene listed twice is placed once.
        if (!button || std::ranges::find(*MoveButtonsScene, button->transform) != MoveButtonsScene->end()) continue;
        button->SetActive(true);
        MoveButtonsScene->push_back(button->transform);
        // The index is that in the configured order, not in the strip, so a dropped button leaves
        // a gap: in [DefaultMainMap, Words, Colors] without a Words button, Colors still gets 2.
        UnitOf(button)->positionButton =
            static_cast<int>(std::ranges::find(listOrderButtons, scene) - listOrderButtons.begin());
    }
    const Ref<Camera> camera = Camera::Main();
    // Without a camera the screen counts as 4:3, which leads to an indent of 280 and a scale of
    // 0.9.
    const float aspect = camera ? camera->Aspect() : 4.f / 3;
    IdentAtBoard = IndentFor(aspect);
    const float scale = ScaleFor(aspect);
    // The scale must be set before Spawn, because the widths it measures include it.
    for (const Ref<SceneObject>& button : listButtonsScene) {
        if (button) button->transform->SetLocalScale({scale, scale, 1});
    }
    Spawn();
    PlaceBackground();
    // Spawn writes the z of the whole strip, so this extra depth can be added only afterwards.
    for (const Ref<Transform>& button : *MoveButtonsScene) {
        if (UnitOf(button->sceneObject)->typeSelectButton != SceneName::Colors) continue;
        const Vector3 p = button->Position();
        button->SetPosition({p.x, p.y, p.z + kColorsExtraZ});
    }
}

void SpawnButtonsSelectionScene::Spawn() {
    if (!MyPathButton) return;
    const Ref<Camera> camera = Camera::Main();
    const float left = camera ? camera->ScreenToWorldPoint({0, 0, 0}).x : 0.f;
    // The first button's width stands for all of them, so the strip is spaced evenly even if a
    // later button is wider.
    if (!MoveButtonsScene->empty()) SizeButtonX = ColliderWidth(MoveButtonsScene->front());
    MyPathButton->SetLocalPosition({left + IdentAtBoard, kRowY, kPathZ});
    // From the path button's position to that of the first strip button it is half of each width
    // plus the gap. With the path at -300 and both widths 330, the first one stands at -300 + 165
    // + 165 + kGap = 30 + kGap.
    float x = MyPathButton->LocalPosition().x + ColliderWidth(MyPathButton) / 2 + SizeButtonX / 2 + kGap;
    for (const Ref<Transform>& button : *MoveButtonsScene) {
        button->SetLocalPosition({x, kRowY, kStripZ});
        x += SizeButtonX + kGap;
    }
    // The condition covers both cases joined by "or": the path's position is used when the path
    // moves or the strip is empty, otherwise that of the first strip button.
    PositionFirstMoveButton =
        moveMapPath || MoveButtonsScene->empty() ? MyPathButton->Position() : MoveButtonsScene->front()->Position();
    // Both calls work from the positions and SizeButtonX set above, so they come last.
    InitializeScriptHideButtons();
    SetPropertiesButton();
}

void SpawnButtonsSelectionScene::InitializeScriptHideButtons() {
    const Ref<Camera> camera = Camera::Main();
    const float left = camera ? camera->ScreenToWorldPoint({0, 0, 0}).x : 0.f;
    // With a moving path, buttons hide once they are half a width beyond the left screen edge;
    // otherwise they hide near the path button. For a width of 330, a screen edge at -640 gives
    // -805, and a path at -300 gives -300 + 66 = -234.
    const float border =
        moveMapPath ? left - SizeButtonX / 2 : MyPathButton->Position().x + SizeButtonX / kStayBorderShare;
    std::vector<Ref<Transform>> all{MyPathButton};
    all.insert(all.end(), MoveButtonsScene->begin(), MoveButtonsScene->end());
    for (const Ref<Transform>& button : all) {
        const Ref<HideButtonUnderMapPath> hide = button->GetComponent<HideButtonUnderMapPath>();
        const Ref<PropertiesButton> properties = button->GetComponent<PropertiesButton>();
        // A button without PropertiesButton is treated as not coming soon, so no label is looked
        // for.
        if (hide) hide->Initialize(border, audioClipSwipe, properties && properties->IsComingSoon);
    }
}

void SpawnButtonsSelectionScene::SetPropertiesButton() {
    const Ref<Camera> camera = Camera::Main();
    const float right = camera ? camera->ScreenToWorldPoint({static_cast<float>(camera->PixelWidth()), 0, 0}).x : 0.f;
    // The small margin keeps the path button itself inside the range, since the comparison
    // excludes the border: at -300 with a width of 330 the border is -316.5.
    const float left = MyPathButton->Position().x - kVisibleLeftShare * SizeButtonX;
    for (const Ref<SceneObject>& button : listButtonsScene) {
        if (!button) continue;
        if (const Ref<PropertiesButton> properties = button->GetComponent<PropertiesButton>()) {
            // On the right a button counts as visible until it is half a width beyond the screen
            // edge.
            properties->SetBorder(left, right + SizeButtonX / 2);
        }
    }
}

void SpawnButtonsSelectionScene::PlaceBackground() {
    // The background consists of two halves, so with fewer than two children nothing is moved.
    if (!backGroundParent || backGroundParent->ChildCount() < 2 || !MyPathButton) return;
    const float x = MyPathButton->Position().x;
    // Moves a half sideways by half its own width, so that the two meet at the path button's x.
    // With the path at -300 and halves 1000 wide, they go to -800 and 200. Their y and z stay, and
    // a half without a collider is centred on the path.
    const auto place = [x](const Ref<Transform>& half, float side) {
        const Ref<BoxCollider2D> box = half->GetComponent<BoxCollider2D>();
        const float halfWidth = (box ? box->size.x : 0.f) * half->LocalScale().x / 2;
        const Vector3 p = half->Position();
        half->SetPosition({x + side * halfWidth, p.y, p.z});
    };
    place(backGroundParent->GetChild(0), -1);
    place(backGroundParent->GetChild(1), 1);
}

}  // namespace Zelk::Quorvane::Games::SelectionScene
