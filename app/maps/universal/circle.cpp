/*
 * Turns one learning element at a time into a row of scene objects, and flips a fixed set of
 * promotion places when the focused element changes. Initialize must have accepted the settings
 * before an element is generated, because the look of each part is read from them. Generation lays
 * out star, shield, circles and dots under one root, then hands the row's length, anchor, units
 * and indent to its ElementContentVisual. The promotion half listens to the visualizer's focus
 * event and runs one staggered coroutine at a time, guarded by a flag.
 */
#include "app/maps/universal/circle.h"

#include "app/maps/universal/paths/elements.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/text/text_label.h"
#include "engine/tween/tweens.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

// Matched as a case-sensitive substring, so the word may stand anywhere in an element's name.
constexpr const char* kBonus = "BONUS";
constexpr float kStarZ = 50;
// The icon at z -4 and the highlight ring at z 2 lie on opposite sides of the circle's own plane,
// z 0.
constexpr Vector3 kIconPosition{0, 0, -4};
constexpr Vector3 kShadowPosition{0, -20, 0};
constexpr float kDotZ = 5;
constexpr Vector3 kHighlightPosition{0, 0, 2};
constexpr float kColliderDepth = 10;
// A child index, so the order of children in the shield template matters: the fourth child is the
// one switched on for a bonus element.
constexpr int kShieldBonusChild = 3;

// A null material is skipped, which leaves the renderer with whatever material it started with; a
// null mesh is passed on as it is.
Ref<SceneObject> MeshObject(const std::string& name, const Ref<Transform>& parent, Vector3 at,
                            const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material) {
    const Ref<SceneObject> object = SceneObject::Create(name, parent);
    object->transform->SetLocalPosition(at);
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    if (material) renderer->SetMaterial(material);
    return object;
}

// A missing template gives an empty reference instead of an error, so callers that use the copy
// must test it first.
Ref<SceneObject> CopyUnder(const Ref<SceneObject>& original, const Ref<Transform>& parent, Vector3 at) {
    if (!original) return {};
    const Ref<SceneObject> copy = Instantiate(original, parent, true);
    copy->transform->SetLocalPosition(at);
    return copy;
}

}  // namespace

void CircleMapVisualSettings::Describe(Type<CircleMapVisualSettings>& type) {
    using S = CircleMapVisualSettings;
    type.Field("CircleMesh", &S::CircleMesh)
        .Field("CircleMaterial", &S::CircleMaterial)
        .Field("UnlearnedCircleMesh", &S::UnlearnedCircleMesh)
        .Field("UnlearnedCircleMaterial", &S::UnlearnedCircleMaterial)
        .Field("CircleShadowMesh", &S::CircleShadowMesh)
        .Field("CircleShadowMaterial", &S::CircleShadowMaterial)
        .Field("LastLearningGameMesh", &S::LastLearningGameMesh)
        .Field("LastLearningGameMaterial", &S::LastLearningGameMaterial)
        .Field("TopDownDotMesh", &S::TopDownDotMesh)
        .Field("TopDownDotMaterial", &S::TopDownDotMaterial)
        .Field("DownTopDotMesh", &S::DownTopDotMesh)
        .Field("DownTopDotMaterial", &S::DownTopDotMaterial)
        .Field("OffsetBetweenCircles", &S::OffsetBetweenCircles)
        .Field("DotsOffset", &S::DotsOffset)
        .Field("ContentYPosition", &S::ContentYPosition)
        .Field("ContentZPosition", &S::ContentZPosition)
        .Field("StarSceneObject", &S::StarSceneObject)
        .Field("StarOffset", &S::StarOffset)
        .Field("StartLevelShieldTemplate", &S::StartLevelShieldTemplate)
        .Field("StartLevelOffset", &S::StartLevelOffset)
        .Field("StartShieldColors", &S::StartShieldColors)
        .Field("MiniGameController", &S::MiniGameController)
        .Field("OffsetBetweenLevels", &S::OffsetBetweenLevels)
        .Field("StartLevelMesh", &S::StartLevelMesh)
        .Field("StartLevelMaterial", &S::StartLevelMaterial)
        .Field("StartLevelShadowMesh", &S::StartLevelShadowMesh)
        .Field("StartLevelShadowMaterial", &S::StartLevelShadowMaterial)
        .Field("StartLevelShieldScale", &S::StartLevelShieldScale);
}

void CircleMapSettings::Describe(Type<CircleMapSettings>& type) {
    type.Base<MapSettings>().Field("VisualSettings", &CircleMapSettings::VisualSettings);
}

// The settings are passed to the base by copy, not moved, because the cast below still needs them.
// Settings of another type, or null, throw here, so GenerateElementContent can use the cast
// pointer without testing it.
void MapCirclesContentConstructor::Initialize(const GameFlowConstructInformation& flow,
                                              std::shared_ptr<MapMain::MinigamesData> games,
                                              std::shared_ptr<MapSettings> settings,
                                              Ref<UniversalMapCrossPromoManager> crossPromo) {
    MapContentConstructor::Initialize(flow, std::move(games), settings, std::move(crossPromo));
    circleMapConstructorSettings_ = std::dynamic_pointer_cast<CircleMapSettings>(settings);
    if (!circleMapConstructorSettings_) throw ArgumentError("The circle map's settings are no circle map settings");
}

Ref<ElementContentVisual> MapCirclesContentConstructor::GenerateElementContent(const GameFlowLearningElementInfo& e) {
    const CircleMapVisualSettings& look = circleMapConstructorSettings_->VisualSettings;
    // The field outlives the call, so without this reset a circle highlighted in an earlier
    // element would become the anchor of this one.
    sceneObjectLastOpenGame_ = {};
    const Ref<SceneObject> root = SceneObject::Create(fmt::format("element_{}", e.ElementGlobalIndex), transform);
    const Ref<ElementContentVisual> visual = root->AddComponent<ElementContentVisual>();
    root->transform->SetLocalPosition(
        {root->transform->LocalPosition().x, look.ContentYPosition, look.ContentZPosition});
    const bool firstInLevel = e.IsFirstInLevel();
    // Extra room at the left of a level's first element. The shield stands at this x and the
    // circles are shifted by it, so the step from shield to first circle is the same in every
    // element.
    const float lead = firstInLevel ? look.StartLevelOffset.x + look.StarOffset.x : 0.f;

    if (firstInLevel) {
        if (const Ref<SceneObject> star =
                CopyUnder(look.StarSceneObject, root->transform, {look.StarOffset.x, look.StarOffset.y, kStarZ})) {
            const auto texts = star->GetComponentsInChildren<TextLabel>(true);
            // The second label takes the number and the first keeps the template's text. Level
            // indexes count from zero, so index 0 shows as 1.
            if (texts.size() > 1) texts[1]->text = std::to_string(e.ParentLevelIndex + 1);
        }
    }

    const int firstGame = e.Minigames.empty() ? 0 : e.Minigames.front().MinigameGlobalIndex;
    // The shield takes the zigzag step just before the first circle, so its parity is that
    // circle's g minus one. In element 0 starting with game 0 the sum is 0 and the shield is up,
    // while the first circle has g 1 and is down. An element without games counts as starting with
    // game 0.
    const bool shieldUp = (firstGame + e.ElementGlobalIndex) % 2 == 0;
    if (const Ref<SceneObject> shield = CopyUnder(look.StartLevelShieldTemplate, root->transform,
                                                  {firstInLevel ? look.StarOffset.x + look.StartLevelOffset.x : 0.f,
                                                   shieldUp ? look.StartLevelOffset.y : -look.StartLevelOffset.y, 0})) {
        const Ref<Transform> shieldTransform = shield->transform;
        if (shieldTransform->ChildCount() > 0 && !look.StartShieldColors.empty()) {
            // Colours repeat when there are more levels than colours: with five colours, level
            // index 7 takes colour 2. The test for an empty list above also prevents a division by
            // zero here.
            const std::size_t colour = static_cast<std::size_t>(e.ParentLevelIndex) % look.StartShieldColors.size();
            if (const Ref<Renderer> renderer = shieldTransform->GetChild(0)->GetComponent<Renderer>())
                renderer->OwnMaterial()->SetColor(look.StartShieldColors[colour]);
        }
        const auto texts = shield->GetComponentsInChildren<TextLabel>(true);
        if (e.ElementName.find(kBonus) != std::string::npos) {
            // A bonus element shows no name: all the shield's labels are emptied and the bonus
            // child stands in for them.
            for (const Ref<TextLabel>& text : texts) text->text.clear();
            if (shieldTransform->ChildCount() > kShieldBonusChild)
                shieldTransform->GetChild(kShieldBonusChild)->sceneObject->SetActive(true);
        } else if (texts.size() > 1) {
            texts[1]->text = e.ElementName;
        }
    }

    std::vector<Ref<SceneObject>> circles;
    std::vector<Ref<UniversalMapInteractiveUnit>> units;
    for (const GameFlowMinigameInfo& m : e.Minigames) {
        // Adding the element index counts the shields as steps of the zigzag, so it runs on across
        // elements. If element 0 holds games 0 to 2, their g is 1, 2, 3: down, up, down. Element
        // 1, starting with game 3, then has its shield up (3 + 1 is even) and its first circle
        // down (g 5).
        const int g = m.MinigameGlobalIndex + e.ElementGlobalIndex + 1;
        const bool even = g % 2 == 0;
        const Ref<SceneObject> slot = SceneObject::Create("Minigame", root->transform);
        // Local index 0 is placed one full step in, since the shield holds the start of the row.
        // At the default step of 260 the second circle is at 520 plus the lead.
        slot->transform->SetLocalPosition(
            {look.OffsetBetweenCircles.x * static_cast<float>(m.MinigameLocalIndex + 1) + lead,
             even ? look.OffsetBetweenCircles.y : -look.OffsetBetweenCircles.y, 0});
        Ref<SceneObject> controller = CopyUnder(look.MiniGameController, slot->transform, {});
        if (!controller) controller = SceneObject::Create(m.MinigameName, slot->transform);
        controller->name = m.MinigameName;
        const Ref<SceneObject> circle = MeshObject("elementHolder", controller->transform, {},
                                                   m.Learned ? look.CircleMesh : look.UnlearnedCircleMesh,
                                                   m.Learned ? look.CircleMaterial : look.UnlearnedCircleMaterial);
        // Null when there is no storage or the name is unknown. The circle then gets no icon and
        // no button, but still its shadow, collider, unit and dot, so positions in the circles
        // list keep matching the games.
        const MapMain::MinigameData* data =
            MinigamesDataStorage ? MinigamesDataStorage->GetDataByName(m.MinigameName) : nullptr;
        if (!data) Log::Error(fmt::format("The map knows no game \"{}\"; its circle stays blank", m.MinigameName));
        if (data) CopyUnder(data->MinigameIcoSceneObject, circle->transform, kIconPosition);
        MeshObject("Shadown", circle->transform, kShadowPosition, look.CircleShadowMesh, look.CircleShadowMaterial);
        circle->name = "Quad_ico_Control";
        const Ref<BoxCollider> box = circle->AddComponent<BoxCollider>();
        // The learned circle's mesh sizes the box for unlearned circles too, so the touch area
        // does not depend on progress. Without that mesh the box keeps its default size.
        if (look.CircleMesh) {
            const Bounds bounds = look.CircleMesh->GetBounds();
            box->center = bounds.center;
            box->size = {bounds.Size().x, bounds.Size().y, kColliderDepth};
        }
        units.push_back(circle->AddComponent<UniversalMapInteractiveUnit>());
        if (data) {
            const Ref<MapPathMiniGamesButton> button = circle->AddComponent<MapPathMiniGamesButton>();
            button->Initialize(data->Minigame, m.MinigameName, m.MinigameGlobalIndex, m.LearningElementIndex,
                               m.IsFirst(), e.ElementName, m.Learned,
                               constructorSettings->SharedVisualSettings.ClickUnlearningGame,
                               QuorvaneSceneLaunchSource::LineMenu);
            button->SetAnimatorTap(controller->GetComponent<Animator>());
        }
        // The dot hangs from the slot and not from the controller, so the bounce component added
        // to a controller further down does not carry the dot along.
        MeshObject("dot", slot->transform, {look.DotsOffset.x, even ? look.DotsOffset.y : -look.DotsOffset.y, kDotZ},
                   even ? look.DownTopDotMesh : look.TopDownDotMesh,
                   even ? look.DownTopDotMaterial : look.TopDownDotMaterial);
        circles.push_back(circle);
    }

    if (e.IsLastOpenElement) {
        // Searches from the end for the last learned game: with learned, learned, unlearned it
        // finds local index 1. That index is used as a position in the circles list, so local
        // indexes must follow the order of the games. If none is learned, nothing is highlighted.
        const auto lastLearned = std::find_if(e.Minigames.rbegin(), e.Minigames.rend(),
                                              [](const GameFlowMinigameInfo& m) { return m.Learned; });
        if (lastLearned != e.Minigames.rend()) {
            const auto index = static_cast<std::size_t>(lastLearned->MinigameLocalIndex);
            if (index < circles.size()) {
                const Ref<SceneObject> circle = circles[index];
                circle->transform->Parent()->sceneObject->AddComponent<BounceElementCircleMap>();
                const Ref<SceneObject> ring = MeshObject("lastLearningGame", circle->transform, kHighlightPosition,
                                                         look.LastLearningGameMesh, look.LastLearningGameMaterial);
                ring->transform->SetLocalScale(ring->transform->LocalScale() * kHighlightGrowth);
                sceneObjectLastOpenGame_ = circle;
            }
        }
    }

    // One step more than there are circles. Three games at the default 260 stand at 260, 520 and
    // 780 and give a length of 1040, which leaves a full step after the last circle; the lead is
    // added on top.
    const float length = look.OffsetBetweenCircles.x * static_cast<float>(e.Minigames.size() + 1) + lead;
    // The camera's target in order of preference: the highlighted circle, the first circle, or the
    // bare root when the element has no games.
    const Ref<SceneObject> anchor = sceneObjectLastOpenGame_ ? sceneObjectLastOpenGame_
                                    : circles.empty()        ? root
                                                             : circles.front();
    // Half the visible width less a fixed margin. For a visible width of 2000 this gives 700 for a
    // level's first element and 795 for the others.
    const float indent = VisibleWidth() / 2 - (firstInLevel ? kFirstIndent : kIndent);
    visual->Initialize(length, anchor, e, std::move(units), indent);
    return visual;
}

}  // namespace Zelk::Quorvane::Games::UniversalMap

namespace Zelk::Quorvane::Games::UniversalMap {

// The fixed promotion places.

void CircleMapCrossPromoManager::Describe(Type<CircleMapCrossPromoManager>& type) {
    type.Field("crossPromoPlaces", &CircleMapCrossPromoManager::crossPromoPlaces);
}

// It is all or nothing: with three places and two icons every place is hidden. Empty entries in
// the list count as places here, although they are skipped afterwards. The icons are counted after
// the base has been initialized, so any it adds are included.
void CircleMapCrossPromoManager::Initialize(std::shared_ptr<MapSettings> map, IMapContentVisualizer* visualizer) {
    UniversalMapCrossPromoManager::Initialize(map, visualizer);
    const bool enough = promoIconCopies.size() >= crossPromoPlaces.size();
    for (const Ref<UniversalCrossPromoMaskBehaviour>& place : crossPromoPlaces) {
        if (!place) continue;
        if (enough)
            place->Initialize(map);
        else
            place->Hide();
    }
    const Ref<Camera> main = Camera::Main();
    const float aspect = main ? main->Aspect() : 0;
    // Covers screens of about 4:3, whose aspect is 1.33. Without a main camera the aspect stays 0
    // and the cameras keep their size.
    if (aspect > 1.3f && aspect <= 1.4f) {
        for (const Ref<UniversalCrossPromoMaskBehaviour>& place : crossPromoPlaces) {
            if (place && place->MaskedCamera()) place->MaskedCamera()->orthographicSize = kNarrowCameraSize;
        }
    }
    if (contentVisualizer)
        contentVisualizer->FocusedElementChanged.Add(this, &CircleMapCrossPromoManager::OnFocusedElementChanged);
}

void CircleMapCrossPromoManager::Execute() {
    for (const Ref<UniversalCrossPromoMaskBehaviour>& place : crossPromoPlaces) {
        if (place) place->Execute();
    }
}

void CircleMapCrossPromoManager::CleanUp() {
    UniversalMapCrossPromoManager::CleanUp();
    if (contentVisualizer) contentVisualizer->FocusedElementChanged.RemoveAll(this);
}

// Focus changes that arrive during a run are dropped, not queued. The flag is set before the
// coroutine starts, so a second event cannot start another.
void CircleMapCrossPromoManager::OnFocusedElementChanged(IMapContentVisualizer&,
                                                         const ContentVisualizerElementChangedEventArgs&) {
    if (changingInProgress) return;
    changingInProgress = true;
    Run(ChangeIcons());
}

// The loop holds its position in crossPromoPlaces across each pause, so the list must not be
// changed while a run is in progress.
Task CircleMapCrossPromoManager::ChangeIcons() {
    const Ref<CircleMapCrossPromoManager> self = this;
    for (const Ref<UniversalCrossPromoMaskBehaviour>& place : crossPromoPlaces) {
        if (place) {
            // The swap happens at x scale 0, when the place has no visible width. The callback
            // runs after the loop has moved on, so both references are tested again. Without a
            // free icon the place still opens, and SetScaleIcon is skipped; otherwise it is called
            // as the growing tween starts, not when it ends.
            Tweens::ScaleX(place->transform, 0, kFlipSeconds).OnComplete([self, place] {
                if (!self || !place) return;
                place->ReplaceOldIcon();
                const Ref<PromoIconCopy> icon = self->GetFreeCrossPromo();
                place->PlaceNewIcon(icon);
                Tweens::ScaleX(place->transform, 1, kFlipSeconds);
                if (icon) self->SetScaleIcon(icon->transform);
            });
        }
        co_await Seconds(kPauseBetweenPlaces);
    }
    // Covers the shrinking half of the last flip, not its growth. With three places the flag
    // clears after about 0.55 seconds: the first place finished at 0.5, while the last, started at
    // 0.2, grows until 0.7.
    co_await Seconds(kFlipSeconds);
    changingInProgress = false;
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
