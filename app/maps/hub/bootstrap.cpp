/*
 * Sets up the hub scene and keeps it running. Initialize reads the parameters the scene was opened
 * with, prepares the mask camera, background, sound and banner layout, then turns the configured
 * scene list into buttons, a placed strip and a swiper. The steps hand results to one another, so
 * their order matters: buttons exist before they are placed, and the swiper takes the placed
 * strip. Update then drives background and content, while LateUpdate skips drawing the strip's
 * mask as long as a record of what its camera sees stays the same. On destruction the swiper's
 * position goes to the global settings.
 */
#include "app/maps/hub/bootstrap.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "app/core/app.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/remote_manager.h"
#include "app/core/sound/music.h"
#include "app/core/sound/sounds.h"
#include "app/core/startup/fading.h"
#include "app/core/ui/app_ui.h"
#include "app/maps/gameroom/bubbles_window.h"
#include "app/maps/shared/analytics.h"
#include "app/maps/shared/banner.h"
#include "engine/base/serializer.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::SelectionScene {
namespace {

constexpr const char* kDefaultList = "default";
constexpr const char* kShippedConfig = "/DefaultSelectionSceneConfig.json";
// Only x and z are used from here; AdaptingSceneWithAdsBanner takes y from the banner's settings.
constexpr Vector3 kBannerBackgroundPosition{0, 0, 210};
// The launch count must be below this, so counts 0 and 1 allow the glide and 2 does not.
constexpr int kGlideLaunches = 2;

/// The lists of the configuration that ships with the app.
OrderedMap<std::string, std::vector<SceneName>> ShippedLists() {
    const std::string text =
        QuorvaneRemoteManager::GetDefaultConfig(QuorvaneRemoteManager::pathDefaultConfigs() + kShippedConfig);
    // Reading can fail by throwing, which is logged, or by giving nothing, which is not; both end
    // in the empty map below, so the caller sees no lists rather than an exception.
    try {
        if (const auto settings = DataJson::Deserialize<SelectionSceneSettings>(text, kShippedConfig)) {
            return settings->ContentSettings.Buttons;
        }
    } catch (const Error& error) {
        Log::Error(fmt::format("The shipped hub configuration cannot be read: {}", error.what()));
    }
    return {};
}

/// The language's list, else "default"; none when the lists have neither or it is empty.
std::optional<std::vector<SceneName>> ListFor(const OrderedMap<std::string, std::vector<SceneName>>& lists,
                                              std::string_view language) {
    const std::string key(language);
    // An empty list counts as a missing one: with {"en": [], "default": [Words]}, asking for "en"
    // gives [Words].
    if (lists.contains(key) && !lists.at(key).empty()) return lists.at(key);
    if (lists.contains(kDefaultList) && !lists.at(kDefaultList).empty()) return lists.at(kDefaultList);
    return std::nullopt;
}

}  // namespace

// The names are strings kept apart from the members, so renaming a member does not change the name
// it is registered under.
void AutoTest::StructMinigameStart::Describe(Type<StructMinigameStart>& type) {
    type.Field("SceneName", &StructMinigameStart::SceneName)
        .Field("Letter", &StructMinigameStart::Letter)
        .Field("GameFlowName", &StructMinigameStart::GameFlowName)
        .Field("Language", &StructMinigameStart::Language)
        .Field("Theme", &StructMinigameStart::Theme);
}

// Members that Initialize fills, such as spawnButton, listButtons and swiperSelectionScene, are
// not registered here.
void SelectionSceneBootstrap::Describe(Type<SelectionSceneBootstrap>& type) {
    type.Field("sceneUISettings", &SelectionSceneBootstrap::sceneUISettings)
        .Field("userInterfaceManager", &SelectionSceneBootstrap::userInterfaceManager)
        .Field("contentManager", &SelectionSceneBootstrap::contentManager)
        .Field("selectionBackgroundSettings", &SelectionSceneBootstrap::selectionBackgroundSettings)
        .Field("sliderCamera", &SelectionSceneBootstrap::sliderCamera)
        .Field("audioClipPuling", &SelectionSceneBootstrap::audioClipPuling)
        .Field("backgroundObjectStorage", &SelectionSceneBootstrap::backgroundObjectStorage)
        .Field("controllerAnimator", &SelectionSceneBootstrap::controllerAnimator)
        .Field("moveMapPath", &SelectionSceneBootstrap::moveMapPath)
        .Field("handHelper", &SelectionSceneBootstrap::handHelper);
}

std::vector<SceneName> SelectionSceneBootstrap::GetListOrderButtons(const SelectionSceneSettings& remote,
                                                                    std::string_view language) {
    std::optional<std::vector<SceneName>> list = ListFor(remote.ContentSettings.Buttons, language);
    if (!list) {
        Log::Warning(fmt::format(
            "The hub's remote list has nothing for \"{}\" and no default; the shipped list is used", language));
        // The shipped lists go through the same choice of language, then default. If they have
        // nothing either, the list stays empty and the result holds the path button alone.
        list = ListFor(ShippedLists(), language);
    }
    std::vector<SceneName> order;
    order.push_back(SceneName::DefaultMainMap);
    for (const SceneName scene : list.value_or(std::vector<SceneName>{})) {
        // The path button is already in the order, so a configured DefaultMainMap is dropped like
        // any other repeat: [Words, DefaultMainMap, Words, Alphabet] becomes [DefaultMainMap,
        // Words, Alphabet].
        if (std::ranges::find(order, scene) != order.end()) continue;
        order.push_back(scene);
    }
    return order;
}

// This only reads the state; CutScene clears the first-start flag once it goes ahead, which makes
// later calls answer false.
bool SelectionSceneBootstrap::NeedShowCutScene() {
    return QuorvaneGlobalsManager::FirstStartMainScene() && QuorvaneGlobalsManager::GetLaunchCount() < kGlideLaunches;
}

void SelectionSceneBootstrap::Initialize() {
    // The cast gives null both without parameters and with those of another kind. The source is
    // then reported as Logo, and the configuration comes from the remote manager instead of the
    // parameters.
    const auto* parameters = dynamic_cast<const SelectionSceneParameters*>(SceneParameters().get());
    MapMain::MainScenesOpeningAnalytics::SendEvent(SceneName::SelectionScene,
                                                   parameters ? parameters->sourceFrom : SceneName::Logo);
    // A default object stands in for missing settings, because the lines below use them without a
    // check.
    if (!sceneUISettings) sceneUISettings = std::make_shared<SelectionSceneUISettings>();
    sceneUISettings->SliderCamera = sliderCamera;
    if (sliderCamera) {
        // The strip's mask is drawn by the slider camera into a texture that every unit samples.
        if (!sceneUISettings->SliderRenderTexture) {
            const Vector2 size = sceneUISettings->RenderTextureSize;
            sceneUISettings->SliderRenderTexture =
                std::make_shared<RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
            // Only its alpha is read, through bilinear sampling that softens its edges anyway; smoothing them as
            // well would cost four times its pixels and a resolve in every frame.
            sceneUISettings->SliderRenderTexture->multisampled = false;
        }
        sliderCamera->targetTexture = sceneUISettings->SliderRenderTexture;
        // The mask stays as it is while the path button stands still, so it is drawn only when it changes.
        sliderCamera->SetEnabled(false);
    }
    // This must be set before settingsBase is handed to the content manager and the interface
    // manager further down.
    settingsBase.UserInterface = sceneUISettings;
    // InitializeBackground and AdaptingSceneWithAdsBanner both use this without a check, so it is
    // made before either runs.
    adsBannerAspect = std::make_unique<AdsBannerAspect>(Camera::Main());
    InitializeBackground();

    Input::SetSimulateMouseWithTouches(true);
    Sounds::Initialize();
    Music::Initialize();
    // The overlay is made once for the run from the menu settings' template; this makes sure that it is.
    if (AppUI::Slot().Controller) AppUI::Get().Controller();
    // This may change the main camera's orthographic size, and the buttons are later placed from
    // that camera's screen edges. Run after the placement, it would leave the strip laid out for
    // the old size.
    AdaptingSceneWithAdsBanner();

    const SelectionSceneSettings remote =
        parameters ? parameters->Settings : QuorvaneRemoteManager::GetSelectionScenePreferences();
    // The enum name of the gameplay language is the key looked up in the lists, so the keys of the
    // configuration must be spelled like the enum's names.
    const std::vector<SceneName> order = GetListOrderButtons(remote, EnumName(App::GameplayLanguage()));
    CreateButtons(order);
    // CreateButtons fills contentUnits, so the content manager is initialised after it.
    if (contentManager) contentManager->Initialize(settingsBase);

    spawnButton = GetComponent<SpawnButtonsSelectionScene>();
    // This places the buttons that CreateButtons made; the swiper then starts from the resulting
    // positions.
    if (spawnButton) spawnButton->Initialize(order, listButtons, moveMapPath);
    InitializeSwiper();
    if (userInterfaceManager) userInterfaceManager->Initialize(settingsBase, swiperSelectionScene);

    // The path button comes first and the strip follows in its own order. Without a swiper the
    // list holds at most the path button.
    std::vector<Ref<Transform>> animated;
    if (spawnButton && spawnButton->MyPathButton) animated.push_back(spawnButton->MyPathButton);
    if (swiperSelectionScene) {
        const auto& strip = swiperSelectionScene->GetMoveButtons();
        animated.insert(animated.end(), strip.begin(), strip.end());
    }
    if (controllerAnimator) controllerAnimator->Initialize(animated);
    if (handHelper) handHelper->SetIconsInScene(animated);

    if (swiperSelectionScene) swiperSelectionScene->SetBlockSwipe(false);
    CutScene();
    // A child who comes back while a game-room session lasts finds the window open again.
    if (const Ref<MapMain::GameRoomManager> gameRoom = MapMain::GameRoomManager::Instance();
        gameRoom && gameRoom->NeedToShowWindow()) {
        gameRoom->ShowMenu(QuorvaneSceneLaunchSource::HeadMenu);
    }
    Fading::Stop();
}

void SelectionSceneBootstrap::InitializeBackground() {
    // Without project settings the target counts as Standalone.
    const QuorvaneProjectStatus target = App::HasQuorvaneSettings()
                                             ? App::QuorvaneSettings().projectSettings.ProjectTarget
                                             : QuorvaneProjectStatus::Standalone;
    std::shared_ptr<BackgroundObjectsSettings> settings;
    if (selectionBackgroundSettings.contains(target)) {
        settings = selectionBackgroundSettings.at(target);
    } else if (!selectionBackgroundSettings.empty()) {
        // With no entry for the target, the map's first entry is used, so the order of the entries
        // matters here. An empty map leaves the settings null.
        settings = selectionBackgroundSettings.begin()->second;
    }
    bootstrapBackgroundObject = sceneObject->AddComponent<BootstrapBackgroundObject>();
    bootstrapBackgroundObject->Initialize(settings, backgroundObjectStorage, *adsBannerAspect);
}

void SelectionSceneBootstrap::AdaptingSceneWithAdsBanner() {
    const std::optional<MapMain::BannerSettings> banner = MapMain::Banner::Configuration();
    // The layout changes only while a banner is showing and its configuration is known; otherwise
    // camera and background keep their values.
    if (!MapMain::Banner::IsShowing() || !banner) return;
    if (const Ref<Camera> camera = Camera::Main()) camera->orthographicSize = banner->CameraOrthographicSize;
    if (adsBannerAspect->NeedSpawnUnicornWithADS() && backgroundObjectStorage) {
        backgroundObjectStorage->transform->SetLocalPosition(
            {kBannerBackgroundPosition.x, banner->OffsetYCamera, kBannerBackgroundPosition.z});
    }
}

void SelectionSceneBootstrap::CreateButtons(const std::vector<SceneName>& order) {
    const Ref<CreateButtonsSelectionScene> creator = GetComponent<CreateButtonsSelectionScene>();
    if (!creator) return;
    // It is static so that a reference kept beyond this call would still point to a living object.
    static const ButtonSettings kNoSettings;
    const ButtonSettings* buttonSettings = &kNoSettings;
    if (bootstrapBackgroundObject) {
        // The look of the buttons is taken from FactorySpawn when the background object and the
        // factory's settings exist; otherwise the default-constructed settings are used, so
        // InitializeBackground has to run earlier.
        if (const Ref<FactorySpawn> factory = GetComponent<FactorySpawn>(); factory && factory->settings) {
            buttonSettings = &factory->settings->buttonSettings;
        }
    }
    creator->Initialize(order, *buttonSettings);
    listButtons = creator->GetButtons();
    if (!contentManager) return;
    // Clearing first keeps units of earlier buttons out if the buttons are made again. Buttons
    // without a unit are passed over, so this list can be shorter than listButtons.
    contentManager->contentUnits.clear();
    for (const Ref<SceneObject>& button : listButtons) {
        if (const Ref<ContentUnitBehaviour> unit = button->GetComponent<ContentUnitBehaviour>()) {
            contentManager->contentUnits.push_back(unit);
        }
    }
}

void SelectionSceneBootstrap::InitializeSwiper() {
    if (!spawnButton) return;
    if (moveMapPath) {
        swiperSelectionScene = sceneObject->AddComponent<SwiperSelectionSceneMoveMapPath>();
        // With a moving path the first background child is brought to z 0, while its x and y stay.
        if (const Ref<Transform> parent = spawnButton->GetBackgroundParent(); parent && parent->ChildCount() > 0) {
            const Ref<Transform> first = parent->GetChild(0);
            const Vector3 p = first->LocalPosition();
            first->SetLocalPosition({p.x, p.y, 0});
        }
    } else {
        swiperSelectionScene = sceneObject->AddComponent<SwiperSelectionSceneStayMapPath>();
    }
    swiperSelectionScene->audioClipPuling = audioClipPuling;
    // These values are results of the spawner's Initialize, so the swiper cannot be set up before
    // it.
    swiperSelectionScene->Intialize(spawnButton->MyPathButton, spawnButton->MoveButtonsScene, spawnButton->IdentAtBoard,
                                    spawnButton->PositionFirstMoveButton);
}

void SelectionSceneBootstrap::CutScene() {
    if (!NeedShowCutScene() || !swiperSelectionScene || !spawnButton) return;
    // The flag is cleared before the glide starts, so coming back to the hub does not play it
    // again.
    QuorvaneGlobalsManager::SetFirstStartMainScene(false);
    const auto& strip = swiperSelectionScene->GetMoveButtons();
    if (strip.empty()) return;
    // A signed distance: with the goal at x -300 and the first strip button at 900 it is -1200, a
    // move to the left.
    const float target = spawnButton->PositionFirstMoveButton.x - strip.front()->Position().x;
    // The callbacks run later and hold their own copy of the reference, which they test before
    // use.
    const Ref<SwiperSelectionScene> swiper = swiperSelectionScene;
    Tweens::NewSequence()
        .Wait(kGlideDelay)
        .Call([swiper, target] {
            if (swiper) swiper->TweenMove(target, kGlideSeconds, Ease::OutQuart);
        })
        .OnComplete([swiper] {
            if (swiper) swiper->SetBlockSwipe(false);
        })
        .SetTarget(transform);
}

void SelectionSceneBootstrap::Update() {
    if (bootstrapBackgroundObject) bootstrapBackgroundObject->Execute();
    if (contentManager) contentManager->Execute();
}

void SelectionSceneBootstrap::LateUpdate() {
    if (!sliderCamera || !sliderCamera->targetTexture) return;
    // The picture is recorded as one sequence of bytes plus a list of property blocks, both built
    // in a fixed order. A change in any value, or in the order in which the renderers are found,
    // makes the record differ and leads to a new drawing.
    MaskSeen seen;
    const auto add = [&seen](const auto& value) {
        // Padding bytes have no defined content and could make equal values look different, so
        // types with padding are refused. Floats need their own exception because 0 and -0 are
        // equal but differ in bits; such a difference merely costs one more drawing.
        static_assert(std::has_unique_object_representations_v<std::remove_cvref_t<decltype(value)>> ||
                      std::is_floating_point_v<std::remove_cvref_t<decltype(value)>>);
        const auto* bytes = reinterpret_cast<const std::byte*>(&value);
        seen.bytes.insert(seen.bytes.end(), bytes, bytes + sizeof value);
    };
    const auto addColor = [&add](const Color& color) {
        for (const float each : {color.r, color.g, color.b, color.a}) add(each);
    };
    const Camera& camera = *sliderCamera;
    for (const float each : camera.transform->LocalToWorld().m) add(each);
    for (const float each : {camera.orthographicSize, camera.Aspect(), camera.nearClipPlane, camera.farClipPlane}) {
        add(each);
    }
    addColor(camera.backgroundColor);
    add(camera.clearMode);
    add(camera.cullingMask);
    // The texture's identity counts too, so a new texture of the same size is still drawn into.
    add(camera.targetTexture.get());
    add(camera.targetTexture->Width());
    add(camera.targetTexture->Height());
    for (const Ref<Renderer>& renderer : FindObjectsOfType<Renderer>()) {
        // Renderers that the camera does not see are left out, so showing or hiding one changes
        // the record by its presence.
        if (!(camera.cullingMask & Layers::Bit(renderer->sceneObject->layer)) || !renderer->IsActiveAndEnabled())
            continue;
        add(renderer.Hash());
        add(renderer->sortingLayer);
        add(renderer->sortingOrder);
        for (const float each : renderer->transform->LocalToWorld().m) add(each);
        const Bounds bounds = renderer->WorldBounds();
        for (const float each : {bounds.center.x, bounds.center.y, bounds.center.z, bounds.extents.x, bounds.extents.y,
                                 bounds.extents.z}) {
            add(each);
        }
        // What it draws: a mesh is known by its identity, the version of its shape and its colours and texture
        // places, a sprite by its own; what another kind draws (a skin's pose, a text's glyphs, particles) is not told
        // here.
        if (const auto* meshes = dynamic_cast<const MeshRenderer*>(&*renderer)) {
            const Mesh* mesh = meshes->mesh.get();
            // The pointer goes in even when it is null, so that losing a mesh is noticed as a
            // change.
            add(mesh);
            if (mesh) {
                add(mesh->Version());
                for (const Color32 each : mesh->Colors()) add(each);
                for (int set = 0; set < 2; ++set) {
                    for (const Vector2 each : mesh->Uvs(set)) {
                        add(each.x);
                        add(each.y);
                    }
                }
            }
        } else if (const auto* sprites = dynamic_cast<const SpriteRenderer*>(&*renderer)) {
            add(sprites->sprite.get());
            addColor(sprites->color);
            add(sprites->flipX);
            add(sprites->flipY);
        } else {
            seen.untold = true;
        }
        for (const std::shared_ptr<Material>& material : renderer->materials) {
            add(material.get());
            if (!material) continue;
            add(&material->DeviceProgram());
            add(material->renderQueue);
            // Property blocks are kept beside the bytes and compared with their own equality.
            seen.values.push_back(material->Values());
        }
        seen.values.push_back(renderer->propertyBlock);
    }
    // The bytes are compared bit for bit, so that a value that is not a number counts as unchanged.
    if (!seen.untold && drawnMask_ == seen) return;
    sliderCamera->Render();
    drawnMask_ = std::move(seen);
}

void SelectionSceneBootstrap::OnDestroyed() {
    // The position is read while the swiper still exists.
    if (swiperSelectionScene) {
        QuorvaneGlobalsManager::SetNumberLeftButtonMainScene(
            swiperSelectionScene->GetNumberButtonInPositionFirstButton());
    }
    // This stops all tweens, not just the glide, so none goes on working with objects of a scene
    // that is going away.
    Tweens::KillAll();
}

}  // namespace Zelk::Quorvane::Games::SelectionScene
