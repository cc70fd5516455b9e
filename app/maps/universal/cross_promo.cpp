/*
 * Shares a fixed set of promotion icons among the islands of a map, moving the same objects about
 * as islands come and go. The base manager fetches the icons and puts part of each on the
 * promotion layer. One family of spawners keeps a queue of unused icons, remembers which ones each
 * island showed and fills the gaps with plugs. The other hands icons out in rotation and puts them
 * under a mask behaviour, which draws through a render texture. Initialize must come first in
 * both, since it creates the object that icons are parked under when their island goes.
 */
#include "app/maps/universal/cross_promo.h"

#include <algorithm>

#include "app/core/app.h"
#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/layers.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/service/quorvane_manager.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

constexpr const char* kBufferName = "BuferCrossPromo";
// Icons taken off an island are parented to an object at this spot, far from the origin.
const Vector3 kBufferPosition{10000, 10000, 0};
// Used for an icon in its holder and also for one under a mask, so a change moves both.
const Vector3 kHolderIconOffset{0, 0, -8};
const Vector3 kPlaceOffset{0, 0, -2};

void SetLayerRecursively(const Ref<Transform>& transform, int layer) {
    transform->sceneObject->layer = layer;
    for (const Ref<Transform>& child : transform->Children()) SetLayerRecursively(child, layer);
}

}  // namespace

void UniversalMapCrossPromoManager::Initialize(std::shared_ptr<MapSettings> mapSettings,
                                               IMapContentVisualizer* visualizer) {
    contentVisualizer = visualizer;
    Initialize(std::move(mapSettings));
}

void UniversalMapCrossPromoManager::Initialize(std::shared_ptr<MapSettings> mapSettings) {
    settings = std::move(mapSettings);
    promoIconCopies = Legacy::CrossPromotion::QuorvaneCrossPromoManager::GetIconCopiesForCurrentLanguage();
    const auto& layers = App::QuorvaneSettings().projectSettings.LayersSettings;
    // -1 stands for no layer configured, and the icons then keep the layers they have.
    const int layer =
        layers && !layers->CrossPromoLayerName.empty() ? Layers::NameToLayer(layers->CrossPromoLayerName) : -1;
    for (const Ref<PromoIconCopy>& icon : promoIconCopies) {
        if (!icon) continue;
        const Ref<Transform> first =
            icon->transform->ChildCount() > 0 ? icon->transform->GetChild(0) : Ref<Transform>();
        // Only the subtree of the icon's first grandchild changes layer; the icon's root and first
        // child stay on their own.
        const Ref<Transform> second = first && first->ChildCount() > 0 ? first->GetChild(0) : Ref<Transform>();
        if (second && layer >= 0) SetLayerRecursively(second, layer);
        icon->SetPositionForAnalytics(1);
    }
}

// Hands the icons out in rotation without looking at whether one is already on the map. With three
// icons the calls give 0, 1, 2 and then 0 again. The pointer may rest one past the end, and the
// next call wraps it.
Ref<PromoIconCopy> UniversalMapCrossPromoManager::GetFreeCrossPromo() {
    if (promoIconCopies.empty()) return {};
    if (crossPromoCopyPointer >= static_cast<int>(promoIconCopies.size())) crossPromoCopyPointer = 0;
    return promoIconCopies[static_cast<std::size_t>(crossPromoCopyPointer++)];
}

// Allows position 1 and one later position, counted back from the number of mini-games. With 6
// mini-games and a maximum of 2, say, the later one is 1 + (6 - 2) = 5. Both must lie below the
// count, so an element with a single mini-game gets none, and position 0 does not qualify.
bool UniversalMapCrossPromoManager::IsPossibleToPlacePromo(const GameFlowLearningElementInfo& element,
                                                           int positionIndex) {
    const int n = static_cast<int>(element.Minigames.size());
    const int second = 1 + (n - MaxCrossPromosCountByElement);
    return (positionIndex == 1 && 1 < n) || (positionIndex == second && second < n && second > 1);
}

void NewUniversalSpawnCrossPromo::Initialize(std::shared_ptr<MapSettings> map, IMapContentVisualizer* visualizer) {
    // Copied before the pointer is moved into the base call below.
    mapSettings = map;
    UniversalMapCrossPromoManager::Initialize(std::move(map), visualizer);
    crossPromoPositionBufer = SceneObject::Create(kBufferName);
    crossPromoPositionBufer->transform->SetPosition(kBufferPosition);
    // Has to follow the base Initialize, which fills the list. From here on the buffer holds the
    // icons that are on no island.
    iconsBufer = promoIconCopies;
}

// Plugs take turns: with three of them the order is 0, 1, 2, 0. With no plugs configured the
// result is empty, and PutOnPlace then leaves the place bare.
Ref<Transform> NewUniversalSpawnCrossPromo::SpawnPlug() {
    const auto& plugs =
        mapSettings ? mapSettings->SharedVisualSettings.ObjectIfDontLoadCrossPromo : std::vector<Ref<SceneObject>>{};
    if (plugs.empty() || !plugs[static_cast<std::size_t>(numberPlug % static_cast<int>(plugs.size()))]) return {};
    const Ref<SceneObject> plug = Instantiate(plugs[static_cast<std::size_t>(numberPlug)]);
    numberPlug = (numberPlug + 1) % static_cast<int>(plugs.size());
    plug->name = "CROSS_PLACE_PLUG";
    plug->transform->SetLocalScale({1, 1, 1});
    return plug->transform;
}

void NewUniversalSpawnCrossPromo::PutOnPlace(const Ref<Transform>& item, const Ref<Transform>& place) {
    if (!item || !place) return;
    item->SetParent(place, false);
    // Set after the parent, since the offset is relative to the place.
    item->SetLocalPosition(kPlaceOffset);
}

// False means that the icon is on another island at the moment, so the caller has to choose a
// different one.
bool NewUniversalSpawnCrossPromo::TakeFromBuffer(const Ref<PromoIconCopy>& icon) {
    const auto found = std::ranges::find(iconsBufer, icon);
    if (found == iconsBufer.end()) return false;
    iconsBufer.erase(found);
    return true;
}

// An island that comes back gets its former icons where they are still free. Say island 1 took A
// and B and was deleted, which put both back in the queue: on its return it shows A and B again.
// If another island has taken A meanwhile, the first place gets the front of the queue instead,
// and that icon replaces A in the island's memory.
void NewUniversalSpawnCrossPromo::NewIsland(const std::vector<Ref<Transform>>& places, int idIsland) {
    // Asked before the subscript below, which would insert the island and make it look known.
    const bool seenBefore = crossPromoInIsland.contains(idIsland);
    std::vector<Ref<PromoIconCopy>>& shown = crossPromoInIsland[idIsland];
    // A copy, because the loop overwrites entries of the list it is comparing with.
    const std::vector<Ref<PromoIconCopy>> previous = shown;
    if (!seenBefore) shown.clear();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Ref<Transform>& place = places[i];
        if (seenBefore && i < previous.size() && previous[i] && TakeFromBuffer(previous[i])) {
            const Ref<Transform> holder = CreateHolder();
            previous[i]->SetParent(holder, kHolderIconOffset, previous[i]->transform->LocalScale());
            PutOnPlace(holder, place);
            continue;
        }
        if (iconsBufer.empty()) {
            // A plug is not remembered, so the island may get a real icon here next time. The
            // buffer only shrinks during the loop, so once a plug is used for want of icons no new
            // icon follows, and the remembered list stays in step with the places.
            PutOnPlace(SpawnPlug(), place);
            continue;
        }
        const Ref<PromoIconCopy> icon = iconsBufer.front();
        iconsBufer.erase(iconsBufer.begin());
        const Ref<Transform> holder = CreateHolder();
        icon->SetParent(holder, kHolderIconOffset, icon->transform->LocalScale());
        PutOnPlace(holder, place);
        if (seenBefore && i < shown.size()) {
            shown[i] = icon;
        } else {
            shown.push_back(icon);
        }
    }
}

// Must run before the island is destroyed, because its icons are children of it and would go too.
// They join the back of the queue, so those that have waited longest are used first. The holders
// stay behind with the island.
void NewUniversalSpawnCrossPromo::DeleteIsland(const Ref<Transform>& island) {
    if (!island) return;
    for (const Ref<PromoIconCopy>& icon : island->sceneObject->GetComponentsInChildren<PromoIconCopy>(true)) {
        iconsBufer.push_back(icon);
        icon->SetParent(crossPromoPositionBufer->transform, Vector3(), icon->transform->LocalScale());
    }
}

// Reaches only the icons in the buffer; those already on an island keep their scale.
void NewUniversalSpawnCrossPromo::SetScaleIcons(Vector3 scale) {
    for (const Ref<PromoIconCopy>& icon : iconsBufer) {
        if (icon) icon->SetScale(scale, true);
    }
}

void PathMapCrossPromoManager::Follow(NewPlaces* newPlaces, IMapContentVisualizer* visualizer, Ref<SceneObject> frame) {
    frame_ = std::move(frame);
    // Scaled before subscribing, while no island reported through these events has taken an icon
    // out of the buffer. Initialize must already have filled it.
    SetScaleIcons(kIconScale);
    if (newPlaces) newPlaces->Add(this, &PathMapCrossPromoManager::NewIsland);
    if (visualizer) visualizer->deleteElement.Add(this, &PathMapCrossPromoManager::DeleteIsland);
}

Ref<Transform> PathMapCrossPromoManager::CreateHolder() {
    if (!frame_) throw ArgumentError(fmt::format("The map {} has no frame for a promotion icon", sceneObject->name));
    return Instantiate(frame_)->transform;
}

void UniversalSpawnCrossPromo::Initialize(std::shared_ptr<MapSettings> map, IMapContentVisualizer* visualizer) {
    mapSettings = map;
    UniversalMapCrossPromoManager::Initialize(std::move(map), visualizer);
    crossPromoPositionBufer = SceneObject::Create(kBufferName);
    crossPromoPositionBufer->transform->SetPosition(kBufferPosition);
}

// A place without a mask behaviour gets no icon and uses up no turn of the rotation.
Ref<PromoIconCopy> UniversalSpawnCrossPromo::CreateIconCrossPromo(const Ref<Transform>& place) {
    const Ref<UniversalCrossPromoMaskBehaviour> mask =
        place ? place->sceneObject->GetComponent<UniversalCrossPromoMaskBehaviour>()
              : Ref<UniversalCrossPromoMaskBehaviour>();
    if (!mask) return {};
    mask->Initialize(mapSettings);
    // The old icon leaves first; the other way round, this call could find the new icon and detach
    // it.
    mask->ReplaceOldIcon();
    const Ref<PromoIconCopy> icon = GetFreeCrossPromo();
    mask->PlaceNewIcon(icon);
    return icon;
}

void UniversalSpawnCrossPromo::NewIslandCrossPromo(const std::vector<Ref<Transform>>& places, int idIsland) {
    const int n = static_cast<int>(places.size());
    const auto known = idIslandAndCrossPromo.find(idIsland);
    // The first visit draws icons from the rotation and records them; a later one puts the
    // recorded icons back, wherever they are now.
    if (known == idIslandAndCrossPromo.end()) {
        auto& list = idIslandAndCrossPromo[idIsland];
        for (const Ref<Transform>& place : places) {
            const Ref<PromoIconCopy> icon = CreateIconCrossPromo(place);
            if (!icon) continue;
            list.push_back(icon);
            iconsInMap.push_back(icon->transform);
        }
        return;
    }
    const auto& list = known->second;
    if (static_cast<int>(list.size()) < n)
        ::Engine::Log::Error(
            Text::Format("Мало встречки на острове {0}. Было {1}, нужно {2}", idIsland, list.size(), n));
    // Stops at the shorter of the two lists, so with fewer icons than places the remaining places
    // are left as they are.
    for (int i = 0; i < n && i < static_cast<int>(list.size()); ++i) {
        const Ref<UniversalCrossPromoMaskBehaviour> mask =
            places[static_cast<std::size_t>(i)]->sceneObject->GetComponent<UniversalCrossPromoMaskBehaviour>();
        if (!mask || !list[static_cast<std::size_t>(i)]) continue;
        mask->ReplaceOldIcon();
        mask->PlaceNewIcon(list[static_cast<std::size_t>(i)]);
        iconsInMap.push_back(list[static_cast<std::size_t>(i)]->transform);
    }
}

void UniversalSpawnCrossPromo::RelocateDeleteCrossPromo(const Ref<Transform>& island) {
    if (!island) return;
    for (const Ref<PromoIconCopy>& icon : island->sceneObject->GetComponentsInChildren<PromoIconCopy>(true)) {
        // Removes all equal entries, so an icon that was listed more than once goes completely.
        std::erase(iconsInMap, icon->transform);
        // The depth is kept while x and y return to zero under the parking object.
        const float z = icon->transform->LocalPosition().z;
        icon->transform->SetParent(crossPromoPositionBufer->transform, false);
        icon->transform->SetLocalPosition({0, 0, z});
    }
}

void UniversalCrossPromoMaskBehaviour::Describe(Type<UniversalCrossPromoMaskBehaviour>& type) {
    using M = UniversalCrossPromoMaskBehaviour;
    type.Field("maskOrthograficSize", &M::maskOrthograficSize)
        .Field("holderSceneObject", &M::holderSceneObject)
        .Field("maskSceneObject", &M::maskSceneObject)
        .Field("ignoreMaskObjects", &M::ignoreMaskObjects)
        .Field("crossPromoIconLocalScale", &M::crossPromoIconLocalScale)
        .Field("updateOnExecute", &M::updateOnExecute);
}

// The lower left corner and the size of the camera's view, taken as a square. A camera at (10, 5)
// with an orthographic size of 2 gives (8, 3, 4, 4).
Vector4 UniversalCrossPromoMaskBehaviour::CameraRect(const Ref<Camera>& camera) {
    const Vector3 p = camera->transform->Position();
    const float a = camera->orthographicSize;
    return {p.x - a, p.y - a, 2 * a, 2 * a};
}

void UniversalCrossPromoMaskBehaviour::Initialize(const std::shared_ptr<MapSettings>& settings) {
    // The texture doubles as the mark that set-up is done, so repeated calls do not add a second
    // camera or list the materials twice.
    if (!maskSceneObject || texture_) return;
    const Vector2 size = settings ? settings->CrossPromoSettings.RenderTextureSize : Vector2(256, 256);
    texture_ = std::make_shared<RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
    const Ref<SceneObject> cameraObject = SceneObject::Create("MaskCameraSceneObject", transform);
    cameraObject->transform->SetLocalPosition({0, 0, -15});
    maskedCamera = cameraObject->AddComponent<Camera>();
    maskedCamera->orthographicSize = maskOrthograficSize;
    const auto& layers = App::QuorvaneSettings().projectSettings.LayersSettings;
    const int layer =
        layers && !layers->CrossPromoLayerName.empty() ? Layers::NameToLayer(layers->CrossPromoLayerName) : -1;
    // One bit for the promotion layer: layer 8 gives 256. Without a layer the mask is 0 and the
    // camera draws no layer at all.
    maskedCamera->cullingMask = layer >= 0 ? (1 << layer) : 0;
    maskedCamera->targetTexture = texture_;
    maskedCamera->SetEnabled(false);
    maskedCamera->Render();
    const float s = maskOrthograficSize;
    // Keeps the division below from hitting zero when the configured height is not positive.
    const float h = size.y > 0 ? size.y : 1;
    if (const Ref<Renderer> maskRenderer = maskSceneObject->GetComponent<Renderer>()) {
        if (const auto material = maskRenderer->OwnMaterial()) {
            material->SetTexture("_MaskedTex", texture_);
            // The last two values are world units per texture pixel: a size of 2 and a height of
            // 256 give 4 / 256 = 0.015625. Both axes use the height.
            material->SetVector("_PosScale", {-s, -s, 2 * s / h, 2 * s / h});
        }
    }
    const Ref<SceneObject> holder = holderSceneObject ? holderSceneObject : sceneObject;
    for (const Ref<MeshRenderer>& renderer : holder->GetComponentsInChildren<MeshRenderer>(true)) {
        const Ref<SceneObject>& owner = renderer->sceneObject;
        // Objects are matched to the mask by name, so any other object that shares its name is
        // skipped as well.
        if (owner == sceneObject || owner->name == maskSceneObject->name ||
            std::ranges::find(ignoreMaskObjects, owner) != ignoreMaskObjects.end())
            continue;
        const auto material = renderer->OwnMaterial();
        if (!material) continue;
        // The masked shader must match the kind the renderer already uses, and the shader's name
        // is what tells them apart.
        const bool complex = material->GetShader().Name().find("Complex") != std::string::npos;
        material->SetShader(complex ? "SVG/Complex/Mask" : "SVG/LinearAtlas/Mask");
        material->SetTexture("_MaskTex", texture_);
        material->SetVector("_PosSize", CameraRect(maskedCamera));
        maskedMaterialsList.push_back(material);
    }
}

// The rectangle is in world coordinates, so it goes stale when the mask's camera moves with its
// parent. Without updateOnExecute the materials keep the values from Initialize.
void UniversalCrossPromoMaskBehaviour::Execute() {
    if (!updateOnExecute || !maskedCamera) return;
    for (const auto& material : maskedMaterialsList) material->SetVector("_PosSize", CameraRect(maskedCamera));
}

void UniversalCrossPromoMaskBehaviour::PlaceNewIcon(const Ref<PromoIconCopy>& icon) {
    if (!icon) return;
    // Parented to this object so that ReplaceOldIcon can find it later; position and scale follow
    // because they are relative to the new parent.
    icon->transform->SetParent(transform, false);
    icon->transform->SetLocalPosition(kHolderIconOffset);
    icon->transform->SetLocalScale(crossPromoIconLocalScale);
}

void UniversalCrossPromoMaskBehaviour::ReplaceOldIcon() {
    const Ref<PromoIconCopy> old = sceneObject->GetComponentInChildren<PromoIconCopy>(true);
    if (!old) return;
    // Detached rather than destroyed, since the icon is shared and will be placed again. Only the
    // first icon found is moved.
    old->transform->SetParent({}, false);
    old->transform->SetPosition({-1000, 1000, 0});
}

void UniversalCrossPromoLabelBehaviour::Describe(Type<UniversalCrossPromoLabelBehaviour>&) {}

void UniversalCrossPromoLabelBehaviour::OnCreated() {
    // The label stays active on Android only.
    if (App::TargetPlatform() != ToolKit::TolvaneAppPlatform::android) sceneObject->SetActive(false);
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
