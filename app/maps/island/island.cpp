/*
 * Builds an island as a row of ground parts running right from its left stairs, then dresses it.
 * GenerateIsland drives everything in one pass: SpawnGround lays the parts through FillPart, which
 * also adds the level stages, interactive objects, promo spots and the sign; the background and
 * the paths then measure what the ground step left in the scene. The steps share the constructor's
 * members and the Island component, so their order matters. The constructor removes itself at the
 * end, while the Island stays to hold the results and, when destroyed, lets its promotion icons
 * go.
 */
#include "app/maps/island/island.h"

#include <cmath>

#include "app/core/app.h"
#include "app/core/settings/globals_manager.h"
#include "app/maps/island/buttons.h"
#include "app/maps/island/motion.h"
#include "engine/base/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/localization.h"
#include "engine/text/text_label.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

// Flips an object left to right. A child that must not appear flipped repeats the factor, since -1
// times -1 is 1.
constexpr Vector3 kMirror{-1, 1, 1};
constexpr Vector3 kSafePlace{0, 5000, 0};
constexpr Vector3 kBackgroundZ{0, 0, 1};
constexpr const char* kWordsTerm = "mainMap/MAP_WORDS";
constexpr const char* kLetterTerm = "mainMap/MAP_LETTER";
constexpr const char* kPointerFontTerm = "fonts/LuckiestGuy";

// When true, ground parts are built but not drawn, and interactives and background parts are
// skipped; stages, the sign and paths are still made. Without settings the answer is false, and
// the settings are not read.
bool DisableVisualising() {
    return App::HasQuorvaneSettings() && App::QuorvaneSettings().developmentSettings.DisableIslandsVisualising;
}

Ref<SceneObject> Child(const std::string& name, const Ref<Transform>& parent, Vector3 at = {}) {
    const Ref<SceneObject> object = SceneObject::Create(name, parent);
    object->transform->SetLocalPosition(at);
    return object;
}

Ref<MeshRenderer> Draw(const Ref<SceneObject>& object, const std::shared_ptr<Mesh>& mesh,
                       const std::shared_ptr<Material>& material) {
    const Ref<MeshRenderer> renderer = object->GetOrAddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    if (material) renderer->SetMaterial(material);
    return renderer;
}

// Measured in the world, so the object's scale counts, unlike MeshWidth, which reads the bare
// mesh. A missing object or renderer measures 0.
float RendererWidth(const Ref<SceneObject>& object) {
    const Ref<MeshRenderer> renderer = object ? object->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
    return renderer ? renderer->WorldBounds().Size().x : 0.f;
}

float RendererHeight(const Ref<SceneObject>& object) {
    const Ref<MeshRenderer> renderer = object ? object->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
    return renderer ? renderer->WorldBounds().Size().y : 0.f;
}

}  // namespace

float MeshWidth(const std::shared_ptr<Mesh>& mesh) { return mesh ? mesh->GetBounds().Size().x : 0.f; }
float MeshHeight(const std::shared_ptr<Mesh>& mesh) { return mesh ? mesh->GetBounds().Size().y : 0.f; }

void IslandInteractive::Describe(Type<IslandInteractive>& type) {
    type.Field("InteractiveSceneObject", &IslandInteractive::InteractiveSceneObject)
        .Field("InteractivePosition", &IslandInteractive::InteractivePosition);
}

void IslandPart::Describe(Type<IslandPart>& type) {
    type.Field("PartMesh", &IslandPart::PartMesh)
        .Field("PartMaterial", &IslandPart::PartMaterial)
        .Field("LevelHolderPosition", &IslandPart::LevelHolderPosition)
        .Field("availableInteractives", &IslandPart::availableInteractives)
        .Field("PointerPosition", &IslandPart::PointerPosition)
        .Field("CrossPromoPosition", &IslandPart::CrossPromoPosition)
        .Field("notAllowedForCrossPromo", &IslandPart::notAllowedForCrossPromo);
}

void IslandPath::Describe(Type<IslandPath>& type) {
    type.Field("PathMesh", &IslandPath::PathMesh)
        .Field("PathMaterial", &IslandPath::PathMaterial)
        .Field("PathType", &IslandPath::PathType);
}

void IslandPointer::Describe(Type<IslandPointer>& type) {
    type.Field("PointerSceneObject", &IslandPointer::PointerSceneObject);
}

void LevelStage::Describe(Type<LevelStage>& type) {
    type.Field("LevelStageMesh", &LevelStage::LevelStageMesh)
        .Field("LevelStageMaterial", &LevelStage::LevelStageMaterial);
}

void StairsHolder::Describe(Type<StairsHolder>& type) {
    type.Field("topStairsHolderPosition", &StairsHolder::topStairsHolderPosition)
        .Field("downStairsHolderPosition", &StairsHolder::downStairsHolderPosition);
}

void AdaptivePart::Describe(Type<AdaptivePart>& type) {
    type.Field("mesh", &AdaptivePart::mesh).Field("material", &AdaptivePart::material);
}

// Day also answers for a value that has no case of its own.
const AdaptivePart& BackGroundAdaptivePartMesh::For(SkyTypes sky) const {
    switch (sky) {
        case SkyTypes::Morning: return Morning;
        case SkyTypes::Evening: return Evening;
        case SkyTypes::Night: return Night;
        default: return Day;
    }
}

void BackGroundAdaptivePartMesh::Describe(Type<BackGroundAdaptivePartMesh>& type) {
    type.Field("Morning", &BackGroundAdaptivePartMesh::Morning)
        .Field("Day", &BackGroundAdaptivePartMesh::Day)
        .Field("Evening", &BackGroundAdaptivePartMesh::Evening)
        .Field("Night", &BackGroundAdaptivePartMesh::Night);
}

void BackGroundStaticPart::Describe(Type<BackGroundStaticPart>& type) {
    type.Field("AdaptivePartMesh", &BackGroundStaticPart::AdaptivePartMesh)
        .Field("PartPosition", &BackGroundStaticPart::PartPosition)
        .Field("ParallaxLayer", &BackGroundStaticPart::ParallaxLayer)
        .Field("SpawnType", &BackGroundStaticPart::SpawnType)
        .Field("Flip", &BackGroundStaticPart::Flip)
        .Field("borderOffset", &BackGroundStaticPart::borderOffset);
}

void BackGroundDynamicPart::Describe(Type<BackGroundDynamicPart>& type) {
    type.Field("PartSceneObject", &BackGroundDynamicPart::PartSceneObject)
        .Field("PartPosition", &BackGroundDynamicPart::PartPosition)
        .Field("ParallaxLayer", &BackGroundDynamicPart::ParallaxLayer);
}

void IslandBackGround::Describe(Type<IslandBackGround>& type) {
    type.Field("backgroundStaticParts", &IslandBackGround::backgroundStaticParts)
        .Field("backgroundDynamicPart", &IslandBackGround::backgroundDynamicPart);
}

void IslandsAdditionalParameters::Describe(Type<IslandsAdditionalParameters>& type) {
    type.Field("dontScalePaths", &IslandsAdditionalParameters::dontScalePaths)
        .Field("additionalSceneObject", &IslandsAdditionalParameters::additionalSceneObject);
}

void IslandData::Describe(Type<IslandData>& type) {
    type.Field("IslandType", &IslandData::IslandType)
        .Field("LeftPart", &IslandData::LeftPart)
        .Field("Tiles", &IslandData::Tiles)
        .Field("RightPart", &IslandData::RightPart)
        .Field("Pathes", &IslandData::Pathes)
        .Field("Pointer", &IslandData::Pointer)
        .Field("AvailableLevelStages", &IslandData::AvailableLevelStages)
        .Field("StairsHoldersPositions", &IslandData::StairsHoldersPositions)
        .Field("islandYOffset", &IslandData::islandYOffset)
        .Field("IslandBackground", &IslandData::IslandBackground)
        .Field("Parameters", &IslandData::Parameters);
}

void Island::Describe(Type<Island>& type) {
    type.Field("islandLenght", &Island::islandLenght)
        .Field("clearIslandLenght", &Island::clearIslandLenght)
        .Field("islandId", &Island::islandId)
        .Field("islandYOffset", &Island::islandYOffset);
}

// The raw text is set first and remains if it matches neither pattern. "Words" is tested before
// "Letter", so a text with both is treated as the words sign.
void Island::SetPointerText(const std::string& text) {
    if (!pointerSceneObject) return;
    const Ref<TextLabel> label = pointerSceneObject->GetComponentInChildren<TextLabel>(true);
    if (!label) return;
    label->text = text;
    if (text.find("Words") != std::string::npos) {
        label->sceneObject->GetOrAddComponent<Localize>()->SetTerm(kWordsTerm, kPointerFontTerm);
    } else if (const std::size_t at = text.find('<');
               text.find("Letter") != std::string::npos && at != std::string::npos) {
        label->sceneObject->GetOrAddComponent<Localize>()->SetTerm(kLetterTerm, kPointerFontTerm);
        // Keeps the text from the first angle bracket to the end. It is appended below, after
        // SetTerm, to whatever the label holds by then.
        std::string piece = text.substr(at);
        if (QuorvaneGlobalsManager::GetCurrentLaunguage(false) == TolvaneAppUILang::zh)
            piece = "<voffset=-0.15em>" + piece;
        label->text = label->text + " " + piece;
    }
}

void Island::OnDestroyed() {
    // Promotion icons outlive the island: they are parked out of sight for the next one.
    for (const Ref<SceneObject>& icon : crossPromoIcons) {
        if (!icon) continue;
        icon->transform->SetParent({}, true);
        icon->transform->SetPosition(kSafePlace);
    }
    crossPromoIcons.clear();
}

// Despite the name this steps one tile forward and wraps: with length 3, indices 0, 1, 2 give 1,
// 2, 0. The length must not be zero.
int IslandConstructor::GetReverseTileIndex(int tileIndex, int length) {
    const int index = tileIndex % length + 1;
    return index >= length ? 0 : index;
}

void IslandConstructor::GenerateIsland(const IslandData& data, int levelsCount, FirstLevelPosition firstLevelPosition,
                                       int islandId, SkyTypes skyType) {
    interactiveHolders_.clear();
    island_ = GetOrAddComponent<Island>();
    // At least one part is made, so the left and right parts that later steps read exist even for
    // a count of 0.
    SpawnGround(data, std::max(levelsCount, 1), firstLevelPosition);
    Island& island = *island_;
    // Distance between the two stairs, measured once both exist; clearIslandLenght is instead the
    // summed mesh width. The background is centred from this value, so it has to be set before
    // that step.
    island.islandLenght =
        island.rightStartsHolder->transform->Position().x - island.leftStairsHolder->transform->Position().x;
    island.islandYOffset = data.islandYOffset;
    island.interactivesSceneObjects = interactiveHolders_;
    island.islandFirstLevelPosition = firstLevelPosition;
    island.islandType = data.IslandType;
    GenerateIslandBackground(data, skyType);
    // The aquarium gets the island after its ground and length are set. An extra object without
    // that component is still placed.
    if (data.IslandType == IslandType::UnderseaIsland && data.Parameters.additionalSceneObject) {
        const Ref<SceneObject> extra = Instantiate(data.Parameters.additionalSceneObject, transform);
        if (const Ref<UnderseaIslandAquarium> aquarium = extra->GetComponent<UnderseaIslandAquarium>())
            aquarium->Initialize(island_);
    }
    GeneratePaths(data);
    island.islandId = islandId;
    // Removes the component, not the object: the Island and the built children remain.
    Destroy(this);
}

// Parts are laid edge to edge: current carries the left edge of the next part and total the summed
// width, both advanced by FillPart.
void IslandConstructor::SpawnGround(const IslandData& data, int levelsCount, FirstLevelPosition first) {
    landBody_ = Child("landBody", transform);
    levelsCount_ = levelsCount;
    float current = 0;
    float total = 0;
    const StairsHolder& stairs = data.StairsHoldersPositions;
    const bool top = first == FirstLevelPosition::Top;
    ground_ = {};
    for (int i = 0; i < levelsCount; ++i) {
        const IslandPart* part = nullptr;
        Vector3 scale = Vector3::One();
        if (i == 0) {
            part = top ? &data.LeftPart : &data.RightPart;
            scale = top ? Vector3::One() : kMirror;
            leftStairs_ = top ? stairs.topStairsHolderPosition : stairs.downStairsHolderPosition;
            const float half = MeshWidth(part->PartMesh) / 2;
            // Puts the left stairs at x 0 of landBody. For a top start with width 10 and stairs at
            // x -4, current is -5 + 4 = -1, the part's centre lands at 4 and the stairs at 4 - 4 =
            // 0. For a low start the part is mirrored, which turns the sign of the stairs' offset
            // round; stairs at 4 again give -1, centre 4 and 0.
            current = top ? -half - leftStairs_.x : leftStairs_.x - half;
        } else if (i == levelsCount - 1) {
            // Heights alternate, so the last part is a top one when a top start has an odd count
            // or a low start an even one: top with 5 levels ends on a mirrored LeftPart, top with
            // 4 on RightPart as it is.
            const bool odd = levelsCount % 2 == 1;
            if ((top && odd) || (!top && !odd)) {
                part = &data.LeftPart;
                scale = kMirror;
                rightStairs_ = stairs.topStairsHolderPosition;
            } else {
                part = &data.RightPart;
                rightStairs_ = stairs.downStairsHolderPosition;
            }
        } else if (!data.Tiles.empty()) {
            const int count = static_cast<int>(data.Tiles.size());
            // Part 0 is an end piece, so tile counting starts at part 1. With two tiles a top
            // start uses tiles 0, 1, 0 and a low start 1, 0, 1.
            const int k = (i - 1) % count;
            part = &data.Tiles[top ? k : GetReverseTileIndex(k, count)];
        } else {
            part = i % 2 == 1 ? &data.RightPart : &data.LeftPart;
        }
        const Ref<SceneObject> made = FillPart(data, *part, i, scale, current, total, first);
        if (i == 0) {
            ground_.LeftPart = made;
        } else if (i == levelsCount - 1) {
            ground_.RightPart = made;
        } else {
            ground_.TileParts.push_back(made);
        }
    }
    // The single part is both ends, and its right stairs take the height the left ones did not.
    if (levelsCount == 1) {
        ground_.RightPart = ground_.LeftPart;
        rightStairs_ = top ? stairs.downStairsHolderPosition : stairs.topStairsHolderPosition;
    }
    // As children of the ground parts the stairs follow a part's mirroring, so their positions are
    // given as for the unflipped mesh.
    island_->leftStairsHolder = Child("leftStairsHolder", ground_.LeftPart->transform, leftStairs_);
    island_->rightStartsHolder = Child("rightStairsHolder", ground_.RightPart->transform, rightStairs_);
    island_->clearIslandLenght = total;
}

Ref<SceneObject> IslandConstructor::FillPart(const IslandData& data, const IslandPart& part, int index, Vector3 scale,
                                             float& current, float& total, FirstLevelPosition first) {
    const Ref<SceneObject> object = Child("islandPart_" + std::to_string(index), landBody_->transform);
    const float width = MeshWidth(part.PartMesh);
    const Ref<MeshRenderer> renderer = Draw(object, part.PartMesh, part.PartMaterial);
    object->transform->SetLocalPosition({current + width / 2, 0, 0});
    object->transform->SetLocalScale(scale);
    if (DisableVisualising()) renderer->SetEnabled(false);
    total += width;
    current += width;

    if (!data.AvailableLevelStages.empty()) {
        // Stages repeat along the row: with three of them, part 4 takes stage 1.
        const LevelStage& stage = data.AvailableLevelStages[index % data.AvailableLevelStages.size()];
        const Ref<SceneObject> holder = Child("levelHolder_", object->transform, part.LevelHolderPosition);
        Draw(holder, stage.LevelStageMesh, stage.LevelStageMaterial);
        holder->name = "levelHolder_" + (stage.LevelStageMesh ? stage.LevelStageMesh->name : std::string());
        // A stage stands upright whichever way its ground part faces.
        holder->transform->SetLocalScale({scale.x, 1, 1});
        // The list runs left to right, and GeneratePaths relies on that to join neighbours.
        island_->AddLevelHolderSceneObject(holder);
    }

    const Ref<SceneObject> interactiveHolder = Child("InteractiveHolder", object->transform);
    interactiveHolders_.push_back(interactiveHolder);
    // Made even when nothing is put in it: it has to be child 0 so that CrossPromoPlace becomes
    // child 1, the positions the promo code looks up.
    const Ref<SceneObject> interactive = Child("Interactive", interactiveHolder->transform);
    if (!DisableVisualising() && !part.availableInteractives.empty()) {
        const IslandInteractive& picked = Random::Shared().Pick(part.availableInteractives);
        const Vector3 at = picked.InteractivePosition;
        // The mirrored parent flips this offset again: 2 becomes -2 here and +2 in the island, so
        // the object stays on the side the data names.
        interactive->transform->SetLocalPosition({at.x * scale.x, at.y, at.z});
        if (picked.InteractiveSceneObject) {
            const Ref<SceneObject> copy = Instantiate(picked.InteractiveSceneObject, interactive->transform);
            copy->transform->SetLocalPosition({});
            copy->transform->SetLocalScale({scale.x, 1, 1});
        }
    }
    const Vector3 promo = part.CrossPromoPosition;
    Child("CrossPromoPlace", interactiveHolder->transform, {promo.x * scale.x, promo.y, promo.z});
    // Spots are numbered by this list, not by part, so a part left out shifts the numbers after
    // it. The promo cache stores these numbers.
    if (!part.notAllowedForCrossPromo) island_->AddAvailableHolderForCrossPromoSceneObject(interactiveHolder);

    // A one-game island has no second part, so its sign stands on its only one.
    const bool pointerHere = (first == FirstLevelPosition::Down && index == 0) ||
                             (first == FirstLevelPosition::Top && index == 1) || (levelsCount_ == 1 && index == 0);
    if (pointerHere && data.Pointer.PointerSceneObject && !island_->pointerSceneObject) {
        const Ref<SceneObject> pointer = Instantiate(data.Pointer.PointerSceneObject, object->transform);
        // The copied scale cancels the part's mirroring and keeps the sign readable, but the
        // position is not corrected: x 3 on a mirrored part ends up at -3.
        pointer->transform->SetLocalScale(scale);
        pointer->transform->SetLocalPosition(part.PointerPosition);
        island_->pointerSceneObject = pointer;
    }
    return object;
}

void IslandConstructor::GenerateIslandBackground(const IslandData& data, SkyTypes sky) {
    Island& island = *island_;
    // The left stairs stand at x 0, so half the length is the middle between the stairs, and
    // background positions count from there.
    const Ref<SceneObject> holder = Child("backgroundHolder", transform,
                                          {island.islandLenght / 2 + kBackgroundZ.x, kBackgroundZ.y, kBackgroundZ.z});
    std::vector<IslandBackGroundParallaxElement> elements;
    const auto placed = [&holder](const AdaptivePart& look, Vector3 at) {
        const Ref<SceneObject> object = Child("backgroundStaticPart", holder->transform, at);
        Draw(object, look.mesh, look.material);
        return object;
    };
    if (!DisableVisualising()) {
        for (const BackGroundStaticPart& part : data.IslandBackground.backgroundStaticParts) {
            const AdaptivePart& look = part.AdaptivePartMesh.For(sky);
            const float w = MeshWidth(look.mesh);
            const Vector3 at = part.PartPosition;
            switch (part.SpawnType) {
                case BackGroundPartSpawnType::Once:
                    elements.emplace_back(placed(look, at), part.ParallaxLayer, at);
                    break;
                case BackGroundPartSpawnType::MultyplyByIslandLenght: {
                    // A missing mesh has width 0 and would divide by zero below.
                    if (w <= 0) break;
                    // Only whole copies are laid: a length of 32, an offset of 2 and a width of 10
                    // give 3.
                    const int n = static_cast<int>(std::floor((island.clearIslandLenght - part.borderOffset) / w));
                    if (n < 1) break;
                    // Centres the row on the holder. With width 10, three copies stand at -10, 0
                    // and 10, four at -15, -5, 5 and 15.
                    float x = n % 2 == 0 ? -w / 2 - w * (n / 2.f - 1) : -w * (n - 1) / 2.f;
                    for (int i = 0; i < n; ++i, x += w) {
                        const Vector3 copy{x, at.y, at.z};
                        elements.emplace_back(placed(look, copy), part.ParallaxLayer, copy);
                    }
                    break;
                }
                case BackGroundPartSpawnType::AttachToLeftPart:
                case BackGroundPartSpawnType::AttachToRightPart: {
                    const bool left = part.SpawnType == BackGroundPartSpawnType::AttachToLeftPart;
                    const Ref<SceneObject> anchor = left ? ground_.LeftPart : ground_.RightPart;
                    const Ref<SceneObject> object = placed(look, at);
                    const Vector3 world = object->transform->Position();
                    // Attached parts ignore their own x and take the ground part's centre, moved
                    // inward by borderOffset: an offset of 2 turns 0 into 2 on the left and 30
                    // into 28 on the right. They are not added to the parallax elements, so they
                    // keep their place beside the ground.
                    const float x = anchor->transform->Position().x + (left ? part.borderOffset : -part.borderOffset);
                    object->transform->SetPosition({x, world.y, world.z});
                    const Vector3 local = object->transform->LocalPosition();
                    // Only the world x was wanted; the local height and depth go back to the
                    // values in the data.
                    object->transform->SetLocalPosition({local.x, at.y, at.z});
                    if (part.Flip) object->transform->SetLocalScale(kMirror);
                    break;
                }
                case BackGroundPartSpawnType::AttachToEvenTiles:
                case BackGroundPartSpawnType::AttachToNonEvenTiles: {
                    // TileParts leaves out both ends, so index 0 is part 1 of the island. Even
                    // takes the second, fourth and so on; non-even the first, third and so on.
                    const std::size_t start = part.SpawnType == BackGroundPartSpawnType::AttachToEvenTiles ? 1 : 0;
                    for (std::size_t i = start; i < ground_.TileParts.size(); i += 2) {
                        const Ref<SceneObject> object = placed(look, at);
                        const Vector3 world = object->transform->Position();
                        object->transform->SetPosition(
                            {ground_.TileParts[i]->transform->Position().x + part.borderOffset, world.y, world.z});
                        const Vector3 local = object->transform->LocalPosition();
                        object->transform->SetLocalPosition({local.x, at.y, at.z});
                    }
                    break;
                }
            }
        }
        for (const BackGroundDynamicPart& part : data.IslandBackground.backgroundDynamicPart) {
            if (!part.PartSceneObject) continue;
            const Ref<SceneObject> object = Instantiate(part.PartSceneObject, holder->transform);
            object->name = "backgroundDynamicPart";
            object->transform->SetLocalPosition(part.PartPosition);
            elements.emplace_back(object, part.ParallaxLayer, part.PartPosition);
        }
    }
    const Ref<IslandBackgroundParallax> parallax = holder->AddComponent<IslandBackgroundParallax>();
    parallax->AddParallaxElements(elements);
    island.backgroundParallax = parallax;
}

void IslandConstructor::GeneratePaths(const IslandData& data) {
    // One bucket per PathType, indexed by its value, which must lie between 0 and 3.
    std::vector<const IslandPath*> byType[4];
    for (const IslandPath& path : data.Pathes) byType[static_cast<int>(path.PathType)].push_back(&path);
    // Picks at random among the paths of a type. None of that type gives null, make then returns
    // nothing and that stretch stays bare.
    const auto pick = [&byType](PathType type) -> const IslandPath* {
        auto& list = byType[static_cast<int>(type)];
        return list.empty() ? nullptr : list[Random::Index(list.size())];
    };
    const Ref<SceneObject> holder = Child("pathHolder", transform);
    const std::vector<Ref<SceneObject>>& stages = island_->levelHoldersSceneObjects;
    const float groundY = landBody_->transform->Position().y;
    const auto make = [&holder](const IslandPath* path) -> Ref<SceneObject> {
        if (!path) return {};
        const Ref<SceneObject> object = Child("path", holder->transform);
        Draw(object, path->PathMesh, path->PathMaterial);
        return object;
    };
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const Ref<Transform> stage = stages[i]->transform;
        const float w = RendererWidth(stages[i]);
        const float h = RendererHeight(stages[i]);
        if (i > 0) {
            const Ref<Transform> previous = stages[i - 1]->transform;
            const Vector3 from = previous->Position();
            const Vector3 to = stage->Position();
            const float dx = to.x - from.x;
            const float dy = to.y - from.y;
            const IslandPath* path = pick(to.y < from.y ? PathType::TopDown : PathType::DownTop);
            if (const Ref<SceneObject> object = make(path)) {
                if (!data.Parameters.dontScalePaths) {
                    const float pw = MeshWidth(path->PathMesh);
                    const float ph = MeshHeight(path->PathMesh);
                    const Vector3 scale = object->transform->LocalScale();
                    // Stretches the mesh across the gap between stage edges, taking both stages to
                    // be as wide as this one. With centres 10 apart, stage width 2 and mesh width
                    // 4, x is (10 - 2) / 4 = 2. The height covers the rise plus a third of the
                    // stage's height. A mesh without size keeps scale 1.
                    object->transform->SetLocalScale(
                        {pw > 0 ? (std::abs(dx) - w) / pw : 1.f, ph > 0 ? (h / 3 + std::abs(dy)) / ph : 1.f, scale.z});
                }
                object->transform->SetPosition({from.x + std::abs(dx) / 2, groundY, from.z});
            }
        }
        const bool first = i == 0;
        const bool last = i + 1 == stages.size();
        if (!first && !last) continue;
        // With one stage there is no neighbour to compare with; the lead-in and lead-out take the top paths.
        const auto lower = [&](std::size_t a, std::size_t b) {
            return stages.size() > 1 && stages[a]->transform->Position().y < stages[b]->transform->Position().y;
        };
        const Ref<SceneObject> part = stage->Parent()->sceneObject;
        const Vector3 at = stage->Position();
        if (first) {
            const IslandPath* path = pick(lower(0, 1) ? PathType::Down : PathType::Top);
            if (const Ref<SceneObject> object = make(path)) {
                // Takes over the facing of the ground part under the stage, mirrored or not.
                object->transform->SetLocalScale(part->transform->LocalScale());
                const float pw = MeshWidth(path->PathMesh);
                // The lead-in ends at the stage's left edge: stage at 0 and 2 wide, path 6 wide,
                // gives a centre of -4 and a span from -7 to -1.
                object->transform->SetPosition({at.x - pw / 2 - w / 2, groundY, at.z});
            }
        }
        if (last) {
            const std::size_t n = stages.size();
            // Compares with the stage to the left. For one stage n - 2 would wrap round to a huge
            // index, hence the n test before the call.
            const IslandPath* path = pick(n > 1 && lower(n - 1, n - 2) ? PathType::Down : PathType::Top);
            if (const Ref<SceneObject> object = make(path)) {
                object->transform->SetLocalScale(part->transform->LocalScale());
                const float pw = MeshWidth(path->PathMesh);
                object->transform->SetPosition({w / 2 + at.x + pw / 2, groundY, at.z});
            }
        }
    }
    // The holder joins the ground body only after the paths have been placed in world space, so
    // from here they move with it.
    holder->transform->SetParent(landBody_->transform, true);
}

}  // namespace Zelk::Quorvane::Games::MapMain
