/*
 * Builds the splash level: way points, letters, barrels, mask cameras, shines, silhouettes,
 * puddles, hose tail and jet, mostly as scene objects with entities that hold their transforms.
 * The systems hand work on through the game context and the settings entity, so their order
 * counts: the word sets the letter count that the barrels use, and the barrels' places decide
 * where the silhouettes stand. Entry way points live until no letter is waiting to leave the entry
 * paths for the rings. A few systems go on working during play, among them the depth sorting of
 * overlapping letters and the delayed switching of objects.
 */
#include "games/splash/features/set_up.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/core/extensions/scene_extensions.h"
#include "app/core/letters/live_letter_ik_manager.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "app/world/components/splash.h"
#include "app/world/letters/offset_parent.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/error.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/tween/tweens.h"
#include "games/splash/behaviours/behaviours.h"
#include "games/splash/extensions.h"
#include "games/splash/features/common.h"
#include "games/splash/settings.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using namespace Features;

constexpr int kMaskTextureSize = 1024;
constexpr float kLetterStartDepth = -15;
// Compared with the visible width in world units, not with pixels. Below it, ring points right of
// kNarrowRight or left of kNarrowLeft are left out.
constexpr float kNarrowScreen = 2000;
constexpr float kNarrowRight = 600;
constexpr float kNarrowLeft = -520;
constexpr float kCoupleSpread = 1.15f;
constexpr Vector3 kShinePark{-1500, -1500, -30};
constexpr Vector3 kShineTurn{-45, 90, -90};
constexpr Vector3 kFinalShinePlace{-900, 1300, -30};
constexpr Vector3 kFinalShineScale{120, 1, 250};
constexpr Vector3 kSprayEndPlace{0, 0, -75};
constexpr float kSprayEndScale = 0.8f;
constexpr int kSprayEndDrops = 3;
constexpr float kPuddleDepth = -1;
constexpr float kPuddleDropsScale = 0.7f;
constexpr float kMaxBounce = 1.25f;
// Two letters count as standing on one another when they are at most this far apart on both x and
// y and their depths differ by less than kDepthStep.
constexpr float kOverlap = 50;
constexpr float kDepthStep = 0.5f;
constexpr int kFewestRowSteps = 3;
constexpr int kMostRowSteps = 5;

// A null path, or one without a TweenPath, gives an empty list, so the callers' loops simply pass
// over it.
std::vector<Vector3> PathPoints(const Ref<SceneObject>& path) {
    const Ref<TweenPath> points = path ? path->GetComponent<TweenPath>() : Ref<TweenPath>();
    return points ? points->points : std::vector<Vector3>();
}

// Follows first children only and never looks at siblings. The start itself may be the match, and
// a chain that ends without the name gives null, which the caller has to check.
Ref<Transform> FindChild(Ref<Transform> control, std::string_view name) {
    while (control && control->sceneObject->name != name) {
        control = control->ChildCount() > 0 ? control->GetChild(0) : Ref<Transform>();
    }
    return control;
}

// Way points

class SplashCreateInitialWayPointsSystem final : public IInitializeSystem {
public:
    explicit SplashCreateInitialWayPointsSystem(SplashGameContext& game) : game_(game) {}

    void Initialize() override {
        // Ids run on across the paths while the path id is the index in the resource list: paths
        // of 4 and 3 points get ids 0 to 3 and 4 to 6. SplashCreateMoveWayPointsSystem counts on
        // this unbroken numbering.
        int id = 0;
        const auto& paths = Settings(game_).splashResourcesSettings().initPathsResource;
        for (int path = 0; path < static_cast<int>(paths.size()); ++path) {
            for (const Vector3& point : PathPoints(paths[path])) {
                SplashGameEntity& entity = X::WithPosition(*X::NewWayPoint(game_, path, id++), point);
                entity.AddMovingRow(X::RowOf(point.z));
                // SplashSetSplashInitialPathsSystem gives letters only points with this flag and
                // clears it as it hands them out.
                entity.isAvailable(true);
                entity.isInitialWayPoint(true);
            }
        }
    }

private:
    SplashGameContext& game_;
};

class SplashCreateMoveWayPointsSystem final : public IInitializeSystem {
public:
    explicit SplashCreateMoveWayPointsSystem(SplashGameContext& game) : game_(game) {}

    void Initialize() override {
        const Ref<Camera> camera = Camera::Main();
        // Without a main camera the width is 0, which counts as a narrow screen.
        const float width = camera ? camera->ViewportToWorldPoint({1, 0, 0}).x - camera->ViewportToWorldPoint({}).x : 0;
        const auto existing = game_.GetGroup(M::WayPoint).GetEntities();
        // The rings are numbered after the points that already exist, so the entry points must
        // have been created first. With entry paths 0 and 1 holding 7 points together, the first
        // ring becomes path 2 and its first point gets id 7.
        int basePath = -1;
        for (const SplashGameEntity* point : existing) basePath = std::max(basePath, point->wayPoint().pathId);
        int next = static_cast<int>(existing.size());
        const auto& paths = Settings(game_).splashResourcesSettings().runJumpPathsResource;
        const int none = Settings(game_).splashLevelSettings().tempWayPointId;
        for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
            int previous = none;
            SplashGameEntity* first = nullptr;
            for (const Vector3& point : PathPoints(paths[i])) {
                // A point left out takes no id and leaves no gap in the ring, because the next one
                // kept links to the last one kept.
                if (width < kNarrowScreen && (point.x > kNarrowRight || point.x < kNarrowLeft)) continue;
                SplashGameEntity* entity = X::NewWayPoint(game_, basePath + 1 + i, next);
                X::WithPosition(X::WithWayPointLink(*entity, previous), point).AddMovingRow(X::RowOf(point.z));
                previous = next++;
                if (!first) first = entity;
            }
            // Closes the ring. Points 7, 8 and 9 are first linked as 8 to 7 and 9 to 8, with 7
            // holding the temporary id; here 7 is linked to 9. A ring with a single point links to
            // itself, and one with none is skipped.
            if (first) first->ReplaceWayPointLink(previous);
        }
    }

private:
    SplashGameContext& game_;
};

class SplashDestroyInitialWayPointsSystem final : public ICleanupSystem {
public:
    explicit SplashDestroyInitialWayPointsSystem(SplashGameContext& game)
        : entering_(game.GetGroup(M::NeedRunJumpPath)), initial_(game.GetGroup(M::InitialWayPoint)) {}

    void Cleanup() override {
        // Entry points must outlast the last letter that still carries NeedRunJumpPath, since such
        // letters are walking to them. SplashSetSplashInitialPathsSystem therefore has to set the
        // flag before the first cleanup, or the points would be gone before anyone used them.
        if (entering_.Count() > 0) return;
        for (SplashGameEntity* point : initial_.GetEntities()) point->Destroy();
    }

private:
    Group<SplashGameEntity> entering_, initial_;
};

// The level

class SplashCreateMainCameraSystem final : public IInitializeSystem {
public:
    explicit SplashCreateMainCameraSystem(SplashGameContext& game) : game_(game) {}

    void Initialize() override {
        // Muting comes before the camera check, so it also takes effect in a scene without a main
        // camera, where no camera entity is made.
        if (!Sounds::IsOn()) {
            for (const char* name : {"BarrelsShakeAudioSource", "SplashSprayAudioSource"}) {
                if (const Ref<SceneObject> object = SceneObject::Find(name)) {
                    if (const Ref<AudioSource> source = object->GetComponent<AudioSource>()) source->mute = true;
                }
            }
        }
        const Ref<Camera> camera = Camera::Main();
        if (!camera) return;
        SplashGameEntity* entity = game_.CreateEntity();
        entity->isMainCamera(true);
        entity->AddAudioSource(Sounds::AudioSource());
        entity->AddTransform(camera->transform);
    }

private:
    SplashGameContext& game_;
};

class SplashCreateLiveLettersSystem final : public IInitializeSystem {
public:
    SplashCreateLiveLettersSystem(SplashGameContext& game, std::shared_ptr<ISceneParameters> sceneParameters,
                                  Assets& assets)
        : game_(game), sceneParameters_(std::move(sceneParameters)), assets_(assets) {}

    void Initialize() override { CreateLiveLetters(); }

private:
    // The steps build on one another: the objects need their colliders and triggers set up before
    // they become entities, the couple is found among the entities, and placing needs the couple's
    // links to know who goes first and on which side.
    void CreateLiveLetters() {
        const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters_);
        if (!parameters) throw InvalidCastError("The splash game needs a mini-game's parameters");
        SplashGameEntity& settings = Settings(game_);
        auto& level = settings.splashLevelSettings();
        std::vector<std::string> letters;
        for (const std::string& letter : Engine::Text::Characters(parameters->Syllable)) {
            letters.push_back(Engine::Text::ToUpper(letter));
        }
        // Written through a reference into the settings entity, where SplashCreateBarrelsSystem
        // reads it to decide how many barrels to make.
        level.lettersCount = static_cast<int>(letters.size());
        settings.AddSplashWord(parameters->Syllable);

        std::vector<Ref<SceneObject>> objects;
        for (const std::string& letter : letters) {
            const Ref<SceneObject> object = SceneObjectExtensions::Instantiate(
                assets_.Get<SceneObject>(BundleName::PrefabLetterCharacters, letter));
            object->transform->SetLocalPosition({});
            object->transform->SetLocalScale(level.letterScale);
            // The name becomes the letter's character: CreateLiveLetterEntity stores it,
            // MakeFamilyCouple compares it with the family, and the silhouettes use it to find
            // their prefab. "Live_A" has to become "A" for those matches to work.
            object->name = Engine::Text::Replace(object->name, "Live_", "");
            objects.push_back(object);
        }
        TweakLiveLetterSceneObjects(objects);
        MakeFamilyCouple(CreateLiveLetterEntities(objects, parameters->Syllable), parameters->SyllableFamily);
        PlaceLetters(level);
    }

    void TweakLiveLetterSceneObjects(const std::vector<Ref<SceneObject>>& objects) {
        const auto& literals = Settings(game_).splashLiteralsSettings();
        for (const Ref<SceneObject>& object : objects) {
            object->layer = Layers::NameToLayer(literals.liveLetterLayerName);
            object->tag = literals.liveLetterTagName;
            object->AddComponent<LiveLetterBehaviour>();
            // A kinematic body is not pushed about by forces, so the letter stays where the
            // systems put it.
            object->AddComponent<Rigidbody>()->isKinematic = true;
            CreatePuddleTrigger(object);
            CreateDropsSpawnSpots(object);
        }
    }

    /// A flat trigger box at the letter's feet.
    void CreatePuddleTrigger(const Ref<SceneObject>& object) {
        const auto& level = Settings(game_).splashLevelSettings();
        const auto& literals = Settings(game_).splashLiteralsSettings();
        // The letter prefab must carry a BoxCollider on its root; the size is read here without a
        // check, and again when the entity is made.
        const Vector3 size = object->GetComponent<BoxCollider>()->size;
        const Ref<SceneObject> trigger = SceneObject::Create(literals.puddleTriggerName, object->transform);
        trigger->transform->SetLocalPosition(level.vectorZero);
        trigger->transform->SetLocalScale(level.vectorOne);
        trigger->layer = Layers::NameToLayer(literals.puddleTriggerLayerName);
        trigger->AddComponent<TriggerBehaviour>();
        trigger->AddComponent<LetterInPuddleTriggerBehaviour>();
        const Ref<BoxCollider> box = trigger->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // For a letter box of 200 by 300 by 40 the trigger is 50 by 50 by 40 with its centre at y
        // 12.5. It reaches from 12.5 below the letter's origin to 37.5 above it, and being narrow
        // it needs the middle of the letter, not its edge, to touch.
        box->size = {0.25f * size.x, size.y / 6, size.z};
        box->center = {0, size.y / 6 * 0.25f, 0};
    }

    /// A spot at each heel, from which drops splash.
    void CreateDropsSpawnSpots(const Ref<SceneObject>& object) {
        const auto& level = Settings(game_).splashLevelSettings();
        const auto& literals = Settings(game_).splashLiteralsSettings();
        // The bones are looked up under the model, which has to be the first child of the letter.
        // A letter whose skeleton lacks this path gets no spots and no drops entities.
        const Ref<Transform> low =
            object->transform->GetChild(0)->Find(literals.bonesLiteral + "/" + literals.lowBodyLiteral);
        if (!low) return;
        for (int i = 0; i < low->ChildCount(); ++i) {
            const Ref<Transform> leg = low->GetChild(i);
            const std::string& name = leg->sceneObject->name;
            // Children of the low body that are neither leg are skipped, and the side found here
            // also picks which heel name to search for down the leg.
            const bool right = name == literals.rightLegControlLiteral;
            if (!right && name != literals.leftLegControlLiteral) continue;
            const Ref<Transform> heel = FindChild(leg, right ? literals.rightHeelLiteral : literals.leftHeelLiteral);
            if (!heel) continue;
            const Ref<SceneObject> spot = SceneObject::Create(literals.dropsSpawnSpotLiteral, heel);
            spot->transform->SetLocalPosition(level.vectorZero);
            spot->transform->SetLocalScale(level.vectorOne);
            // This sets the world rotation, unlike the local position and scale above, so the spot
            // starts upright however the heel bone is turned.
            spot->transform->SetRotation(Quaternion::Identity());
            SplashGameEntity* drops = game_.CreateEntity();
            // The entity joins two transforms: its own is the heel, and DropsTrigger holds the
            // letter's root, by which a heel can be traced back to its letter.
            drops->AddDropsTrigger(object->transform);
            drops->AddTransform(heel);
        }
    }

    std::vector<SplashGameEntity*> CreateLiveLetterEntities(const std::vector<Ref<SceneObject>>& objects,
                                                            const std::string& word) {
        std::vector<SplashGameEntity*> letters;
        // Every letter's body lies on the same mask layer, so their cameras all draw the same picture: the letters
        // share one texture rather than each keeping an identical copy.
        auto mask = std::make_shared<RenderTexture>(kMaskTextureSize, kMaskTextureSize);
        // Only its alpha is read, as a mask; smoothing it would cost four times the pixels for nothing seen.
        mask->multisampled = false;
        for (int id = 0; id < static_cast<int>(objects.size()); ++id) {
            const Ref<SceneObject>& object = objects[id];
            SplashGameEntity* letter = CreateLiveLetterEntity(object);
            letter->AddSplashLetterPositionInWord(id);
            letter->AddRenderTexture(mask);
            letter->AddHandHelperMember(object->AddComponent<HandHelperMemberSplash>());
            letter->AddHandHelperTarget(object->AddComponent<HandHelperTargetSplash>());
            // The counter belongs to the system and not to this loop, so an index is not handed
            // out twice even if letters were created in several calls.
            letter->AddHandHelperPairIndex(pairIndex_++);
            letter->isHandHelperElementActive(true);
            // Only the last letter can be muted, and the decision is taken from the whole word in
            // upper case.
            if (id + 1 == static_cast<int>(objects.size()) &&
                PhonicsVoiceSystemVantorin::LastLetterMuted(Engine::Text::ToUpper(word))) {
                letter->isSplashNeedMuteLetter(true);
            }
            CreateDirtyPartsInfo(letter);
            letters.push_back(letter);
        }
        return letters;
    }

    SplashGameEntity* CreateLiveLetterEntity(const Ref<SceneObject>& object) {
        SplashGameEntity& settings = Settings(game_);
        const auto& level = settings.splashLevelSettings();
        const auto& literals = settings.splashLiteralsSettings();
        SplashGameEntity* letter = game_.CreateEntity();
        // Identity holds the scene object's instance id, and the couple's links use it. Shines and
        // silhouettes are keyed by the transform's instance id instead, so the two kinds of id
        // must not be mixed up.
        letter->AddIdentity(object->InstanceId());
        letter->AddLiveLetterCharacter(object->name, object->name);
        letter->AddTransform(object->transform);
        letter->AddColliderSize(object->GetComponent<BoxCollider>()->size);
        letter->AddPuddleJumpDelay(5.f);
        // The layer name is the same for every letter. Together with the shared texture this is
        // what lets SplashCreateDirtyPartsCamerasSystem leave a single camera drawing.
        letter->AddLayerForCamera(literals.liveLetterMaskLayerName + "1");
        // Derived from the scale that CreateLiveLetters has already set on the object, so scaling
        // the object later would not change this value.
        letter->AddFutureScale(object->transform->LocalScale() * level.letterTransformScaleFactor);
        letter->AddAudio(nullptr);
        letter->AddAnimator(object->transform->GetChild(0)->sceneObject->GetComponent<Animator>());
        letter->AddAnimatorParameter(settings.splashAnimationSettings().movingStateName,
                                     Vantorin::AnimatorValue(settings.splashAnimationSettings().idleAnimatorParameter));
        ChangeMaterialLiveLetter(object);
        Zelk::Utils::Utils::SetLiveLetterMask(game_, object, letter->layerForCamera().value, literals);
        return letter;
    }

    /// The drops some letters are made of are drawn in one flat colour.
    static void ChangeMaterialLiveLetter(const Ref<SceneObject>& object) {
        const Ref<Transform> drops = object->transform->FindDeep("WATER_DROPS");
        if (!drops) return;
        for (int i = 0; i < drops->ChildCount(); ++i) {
            const Ref<MeshRenderer> renderer = drops->GetChild(i)->sceneObject->GetComponent<MeshRenderer>();
            if (renderer && renderer->SharedMaterial()) {
                // The material is copied before its shader is changed; otherwise the change would
                // reach everything else that uses the shared material.
                renderer->materials[0] = std::make_shared<Material>(*renderer->SharedMaterial());
                renderer->materials[0]->SetShader("SVG/Color");
            }
        }
    }

    void CreateDirtyPartsInfo(SplashGameEntity* letter) {
        const auto& level = Settings(game_).splashLevelSettings();
        const int limit =
            Zelk::Utils::Utils::RandomInt(level.minDirtyPartsCountPerLetter, level.maxDirtyPartsCountPerLetter);
        // Limit and spawn count start from the same random number, while the count of parts starts
        // at 0. The number is drawn separately for each letter, so letters of one word can differ
        // in how dirty they get.
        letter->AddDirtyPartsLimit(limit);
        letter->AddDirtyPartsSpawnCount(limit);
        letter->AddDirtyPartsCount(0);
        // The first delay lies between the minimum and twice the minimum: with a minimum of 3 it
        // falls between 3 and 6, so letters need not start together.
        letter->AddDirtyPartsDelay(Random::Range(level.minDirtyPartsDelay, 2 * level.minDirtyPartsDelay));
    }

    void MakeFamilyCouple(const std::vector<SplashGameEntity*>& letters, const std::string& family) {
        std::vector<std::string> characters;
        for (const SplashGameEntity* letter : letters)
            characters.push_back(letter->liveLetterCharacter().letterTranslit);
        const auto [left, right] = Couple::Find(characters, family);
        // A word in which the family's two letters do not stand side by side stops the set-up
        // here, before any letter is placed.
        if (left < 0) throw InvalidOperationError("Family " + family + " cannot be found.");
        SplashGameEntity* first = letters[left];
        SplashGameEntity* second = letters[right];
        // With half widths of 100 and 120 the offset is 1.15 times 220, that is 253. The first
        // letter is shifted by -253 and the second by 253 from their roots, and the extra share
        // keeps the two from touching.
        const float offset = kCoupleSpread * (HalfWidth(first) + HalfWidth(second));
        // The couple stands apart by its offset, while its roots stay where they are placed.
        Vantorin::CreateOffsetParent(first->transform().value, -offset);
        Vantorin::CreateOffsetParent(second->transform().value, offset);
        // The link goes both ways and holds identities, not pointers. Other systems here ask
        // hasCoupleFor to recognise the pair, so both letters must be linked before PlaceLetters
        // runs.
        first->AddCoupleFor(second->identity().value);
        second->AddCoupleFor(first->identity().value);
        first->isLeftCoupleItem(true);
        second->isRightCoupleItem(true);
        const Ref<SceneObject> point = SceneObject::Create("IK Point");
        SplashGameEntity* ik = game_.CreateEntity();
        ik->AddTransform(point->transform);
        ik->isIKPoint(true);
        // Both letters are bound to one point, the same object whose transform the IK entity
        // holds, so systems can reach it through the game context.
        LiveLetterIKManager::BindLetters(first->transform().value->sceneObject, second->transform().value->sceneObject,
                                         point);
    }

    // Measured from the world bounds, so the letter's scale is included. Without a box the width
    // counts as 0 and adds nothing to the couple's spread.
    static float HalfWidth(const SplashGameEntity* letter) {
        const Ref<BoxCollider> box = letter->transform().value->sceneObject->GetComponentInChildren<BoxCollider>();
        return box ? box->WorldBounds().extents.x : 0;
    }

    /// The couple comes first and starts on the right; the others alternate left and right.
    void PlaceLetters(const SplashLevelSettings& level) {
        std::vector<SplashGameEntity*> letters = game_.GetGroup(M::LiveLetterCharacter).GetEntities();
        // The partition is stable, so the other letters keep their order. The couple takes places
        // 0 and 1, which makes the parity of the remaining indices decide their side.
        std::ranges::stable_partition(letters, [](SplashGameEntity* letter) { return letter->hasCoupleFor(); });
        for (int k = 0; k < static_cast<int>(letters.size()); ++k) {
            SplashGameEntity* letter = letters[k];
            const Vector3 place = InitialLetterPosition(level, *letter, k);
            // Component and transform are set together, since later systems read the place from
            // either of them.
            letter->ReplacePosition(place);
            letter->transform().value->SetPosition(place);
        }
    }

    static Vector3 InitialLetterPosition(const SplashLevelSettings& level, const SplashGameEntity& letter, int k) {
        // In a word of five letters, indices 0 and 1 are the couple and start on the right, 2
        // starts on the left, 3 on the right and 4 on the left.
        const float x = letter.hasCoupleFor() || k % 2 == 1 ? level.initialLetterXDelta : -level.initialLetterXDelta;
        return {x, level.initialLetterYDelta, kLetterStartDepth};
    }

    SplashGameContext& game_;
    std::shared_ptr<ISceneParameters> sceneParameters_;
    Assets& assets_;
    int pairIndex_ = 0;
};

class SplashCreateBarrelsSystem final : public IInitializeSystem {
public:
    SplashCreateBarrelsSystem(SplashGameContext& game, Ref<SceneObject> left, Ref<SceneObject> right)
        : game_(game), left_(std::move(left)), right_(std::move(right)) {}

    void Initialize() override {
        const auto& level = Settings(game_).splashLevelSettings();
        std::vector<Ref<SceneObject>> templates;
        for (const Ref<SceneObject>& barrel :
             Zelk::Utils::Utils::Shuffle(Settings(game_).splashResourcesSettings().barrelsResource)) {
            templates.push_back(barrel);
        }
        if (templates.empty()) throw InvalidOperationError("The splash game has no barrels");
        for (int i = 0; i < level.lettersCount; ++i) {
            // Templates repeat when the word is longer than their list: with 3 templates and 5
            // letters the picks are 0, 1, 2, 0, 1. The list was shuffled above, so which barrels
            // repeat changes from game to game.
            const Ref<SceneObject> barrel = Instantiate(
                templates[i % templates.size()], BarrelPosition(level, i, level.lettersCount), Quaternion::Identity());
            if (const Ref<BoxCollider> box = barrel->GetComponentInChildren<BoxCollider>()) {
                box->sceneObject->AddComponent<BarrelTriggerBehaviour>();
            }
            Add(barrel);
        }
        // The two side barrels come from the scene and may be null. They become barrel entities
        // like the others, so they take part when the silhouettes sort barrels from left to right.
        for (const Ref<SceneObject>& barrel : {left_, right_}) {
            if (barrel) Add(barrel);
        }
    }

private:
    void Add(const Ref<SceneObject>& barrel) {
        SplashGameEntity* entity = game_.CreateEntity();
        entity->isBarrel(true);
        // SplashCreateSilhouettesSystem selects barrels by this component, so a barrel without it
        // would get no silhouette.
        entity->AddPosition(barrel->transform->Position());
        entity->AddTransform(barrel->transform);
    }

    SplashGameContext& game_;
    Ref<SceneObject> left_, right_;
};

class SplashCreateDirtyPartsCamerasSystem final : public IInitializeSystem {
public:
    SplashCreateDirtyPartsCamerasSystem(SplashGameContext& game, Ref<SceneObject> camera)
        : letters_(game.GetGroup(M::LiveLetterCharacter)), camera_(std::move(camera)) {}

    void Initialize() override {
        if (!camera_) return;
        // Letters that share a mask texture and see the same layer would all draw one and the same picture from the
        // same place, each clearing what the one before drew. Each letter keeps its camera, but only the first
        // camera of a texture and layer draws.
        std::vector<std::pair<const RenderTexture*, int>> drawn;
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            const Ref<SceneObject> copy = Instantiate(camera_);
            copy->SetActive(true);
            const Ref<Camera> camera = copy->GetComponent<Camera>();
            if (!camera) continue;
            camera->targetTexture = letter->renderTexture().value;
            camera->cullingMask = Layers::Bit(Layers::NameToLayer(letter->layerForCamera().value));
            const std::pair<const RenderTexture*, int> picture{camera->targetTexture.get(), camera->cullingMask};
            // With five letters on one texture and layer the first camera draws and the other four
            // are switched off. A camera without a target texture is not compared, so it stays
            // enabled.
            if (camera->targetTexture && std::ranges::find(drawn, picture) != drawn.end()) {
                camera->SetEnabled(false);
                continue;
            }
            drawn.push_back(picture);
            copy->AddComponent<MaskCameraBehaviour>();
        }
    }

private:
    Group<SplashGameEntity> letters_;
    Ref<SceneObject> camera_;
};

class SplashCreateShinesSystem final : public IInitializeSystem {
public:
    explicit SplashCreateShinesSystem(SplashGameContext& game)
        : game_(game), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

    void Initialize() override {
        const Ref<SceneObject> shine = Settings(game_).splashResourcesSettings().shineResource;
        if (!shine) return;
        const Quaternion turn = Quaternion::Euler(kShineTurn.x, kShineTurn.y, kShineTurn.z);
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            // Each letter gets its own shine, made at the parking place rather than at the letter.
            const Ref<SceneObject> copy = Instantiate(shine, kShinePark, turn);
            SplashGameEntity* entity = game_.CreateEntity();
            // The key is the letter transform's instance id, not the object id kept in Identity.
            entity->AddShine(letter->transform().value->InstanceId());
            entity->AddTransform(copy->transform);
            entity->AddPosition(copy->transform->Position());
        }
        const Ref<SceneObject> final = Instantiate(shine, kFinalShinePlace, turn);
        final->transform->SetLocalScale(kFinalShineScale);
        SplashGameEntity* entity = game_.CreateEntity();
        entity->isFinalShine(true);
        entity->AddTransform(final->transform);
        entity->AddPosition(final->transform->Position());
    }

private:
    SplashGameContext& game_;
    Group<SplashGameEntity> letters_;
};

/// The couple comes in first along the lower path; the others follow half a second apart, alternating paths.
class SplashSetSplashInitialPathsSystem final : public IInitializeSystem {
public:
    explicit SplashSetSplashInitialPathsSystem(SplashGameContext& game) : game_(game) {}

    void Initialize() override {
        SplashGameEntity& settings = Settings(game_);
        const auto& level = settings.splashLevelSettings();
        const auto& movement = settings.movementSettings();
        std::vector<SplashGameEntity*> letters = game_.GetGroup(M::LiveLetterCharacter).GetEntities();
        // The same partition as in PlaceLetters, so that index parity means the same in both:
        // letters placed on the right get the lower path and those placed on the left get the top
        // path.
        std::ranges::stable_partition(letters, [](SplashGameEntity* letter) { return letter->hasCoupleFor(); });
        auto down = game_.GetEntitiesWithWayPoint(level.firstInitialPathId).GetEntities();
        std::vector<SplashGameEntity*> downPath = down;
        // Sorting fixes the order in which points are handed out: on the lower path the one with
        // the smallest y goes first, on the top path the one furthest left.
        std::ranges::stable_sort(downPath, {}, [](SplashGameEntity* p) { return p->position().value.y; });
        auto top = game_.GetEntitiesWithWayPoint(level.secondInitialPathId).GetEntities();
        std::vector<SplashGameEntity*> topPath = top;
        std::ranges::stable_sort(topPath, {}, [](SplashGameEntity* p) { return p->position().value.x; });
        float delay = 0;
        for (int i = 0; i < static_cast<int>(letters.size()); ++i) {
            SplashGameEntity* letter = letters[i];
            const auto& path = letter->hasCoupleFor() || i % 2 == 1 ? downPath : topPath;
            const auto free = std::ranges::find_if(path, [](SplashGameEntity* p) { return p->isAvailable(); });
            // Each letter takes a point of its own, so a word of five letters needs three points
            // on the lower path, for indices 0, 1 and 3, and two on the top path, for 2 and 4.
            if (free == path.end()) throw InvalidOperationError("The entry paths have too few points for the word");
            SplashGameEntity* point = *free;
            point->isAvailable(false);
            const int id = point->wayPointId().value;
            letter->ReplaceMoveDelay(delay);
            letter->ReplaceCurrentWayPoint(id);
            letter->ReplaceFinalDestination(id);
            letter->ReplaceMoveSpeed(movement.speed);
            // Keeps the entry points alive and lets SplashSetSplashRunJumpPathsSystem pick the
            // letter up once it has arrived.
            letter->isNeedRunJumpPath(true);
            if (letter->hasCoupleFor()) {
                // Both halves of the couple pass through here and each also sets its partner, so
                // the second pass decides. With a movement delay of 0.5 the first pass gives both
                // delay 0, the second gives both 0.5 and its own point, and the next letter gets
                // 1.
                SplashGameEntity* partner = X::Couple(*letter);
                partner->ReplaceMoveDelay(letter->moveDelay().value);
                partner->ReplaceCurrentWayPoint(id);
                partner->ReplaceFinalDestination(id);
            }
            delay += movement.delay;
        }
    }

private:
    SplashGameContext& game_;
};

/// A letter that has walked in starts wandering between the points of the rings.
class SplashSetSplashRunJumpPathsSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSetSplashRunJumpPathsSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::CurrentWayPoint.Removed(), M::FinalDestination.Removed()), game_(game) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->isNeedRunJumpPath() && !letter->isMoving() && !letter->isCleaned();
    }

    void React(const std::vector<SplashGameEntity*>& letters) override {
        SplashGameEntity& settings = Settings(game_);
        const auto& level = settings.splashLevelSettings();
        std::vector<SplashGameEntity*> path;
        // These two settings have to match the path ids that SplashCreateMoveWayPointsSystem
        // derives, which follow the highest entry path id. Points of both rings go into one pool,
        // so a letter may start on either.
        for (int id : {level.firstRunJumpPathId, level.secondRunJumpPathId}) {
            for (SplashGameEntity* point : game_.GetEntitiesWithWayPoint(id).GetEntities()) path.push_back(point);
        }
        for (SplashGameEntity* letter : letters) {
            // The trigger also fires when just the final destination is removed; a letter that
            // still has a current way point is under way and must not be redirected.
            if (letter->hasCurrentWayPoint()) continue;
            // Repeated for each letter, because a point's state may have changed since the
            // previous letter chose. The list is shared, so a point dropped here stays out for the
            // rest of this pass.
            std::erase_if(path, [](SplashGameEntity* p) { return !p->isAvailable() || p->hasOccupied(); });
            if (path.empty()) {
                // No point is free this frame: the letter asks again in the next one.
                letter->AddFinalDestination(level.tempWayPointId);
                // This removal is what the collector in the constructor listens for. Without it
                // nothing would wake the system for this letter again, and it would stand at its
                // entry point.
                letter->RemoveFinalDestination();
                continue;
            }
            SplashGameEntity* point = Zelk::Utils::Utils::RandomItem(path);
            letter->isNeedDelay(true);
            letter->ReplaceCurrentWayPoint(point->wayPointId().value);
            letter->ReplaceFinalDestination(level.tempWayPointId);
            letter->ReplaceMoveSpeed(settings.movementSettings().speed * level.liveLetterSpeedFactor);
            letter->ReplaceMoveInOneRowCount(Zelk::Utils::Utils::RandomInt(kFewestRowSteps, kMostRowSteps));
            X::WithMovingRowComponent(*letter);
            // The letter no longer passes the filter. When the last letter loses this flag,
            // SplashDestroyInitialWayPointsSystem clears away the entry points.
            letter->isNeedRunJumpPath(false);
        }
    }

    SplashGameContext& game_;
};

class SplashCreateSilhouettesSystem final : public IInitializeSystem {
public:
    SplashCreateSilhouettesSystem(SplashGameContext& game, Assets& assets)
        : game_(game),
          assets_(assets),
          barrels_(game.GetGroup(AllOf(M::Barrel, M::Position))),
          letters_(game.GetGroup(AllOf(M::LiveLetterCharacter).NoneOf(M::WithSilhouette))) {}

    void Initialize() override {
        SplashGameEntity& settings = Settings(game_);
        const auto& level = settings.splashLevelSettings();
        std::vector<SplashGameEntity*> barrels = barrels_.GetEntities();
        std::ranges::stable_sort(barrels, {}, [](SplashGameEntity* b) { return b->transform().value->Position().x; });
        // The leftmost barrel gets no silhouette. With five letters and both side barrels there
        // are seven barrels: the first is dropped, the next five are used and the last is left
        // over.
        if (!barrels.empty()) barrels.erase(barrels.begin());
        const auto letters = letters_.GetEntities();
        for (int i = 0; i < static_cast<int>(letters.size()); ++i) {
            // One barrel has already been dropped, so there must be at least one more barrel than
            // letters. Five letters with no side barrels leave four barrels, and the fifth letter
            // ends up here.
            if (i >= static_cast<int>(barrels.size())) throw RangeError("Index was out of range.");
            SplashGameEntity* letter = letters[i];
            const Ref<SceneObject> silhouette = SceneObjectExtensions::Instantiate(assets_.Get<SceneObject>(
                BundleName::PrefabLetterSilhouettes, Engine::Text::ToUpper(letter->liveLetterCharacter().letterChar)));
            const Ref<Transform> body = silhouette->transform->GetChild(0);
            const Ref<MeshRenderer> renderer = body->sceneObject->GetComponent<MeshRenderer>();
            // Measured before the root is scaled below. The lift is a local offset that grows with
            // the root, so measuring afterwards would count the letter scale twice. A height of 3
            // lifts the body by 1.5, which puts a centred mesh on its root.
            const float height = renderer ? renderer->WorldBounds().Size().y : 0;
            body->SetLocalPosition({0, height / 2, 0});
            silhouette->transform->SetLocalScale(level.letterScale);
            silhouette->name =
                Engine::Text::ToUpper(settings.splashLiteralsSettings().silhouetteLiteral) + silhouette->name;
            if (renderer && settings.splashResourcesSettings().silhouettesMaterialResource) {
                // The whole material list is replaced by one shared material, so a silhouette
                // shows none of the letter's own colours.
                renderer->materials = {settings.splashResourcesSettings().silhouettesMaterialResource};
            }
            const Vector3 place = barrels[i]->position().value + Vector3(0, level.ySilhouetteDelta, 0);
            silhouette->transform->SetPosition(place);
            SplashGameEntity* entity = game_.CreateEntity();
            // Keyed by the letter transform's instance id, in the same way as the shines.
            entity->AddSilhouette(letter->transform().value->InstanceId());
            entity->AddTransform(silhouette->transform);
            entity->AddPosition(place);
        }
    }

private:
    SplashGameContext& game_;
    Assets& assets_;
    Group<SplashGameEntity> barrels_, letters_;
};

class SplashCreateSplashPuddlesSystem final : public IInitializeSystem {
public:
    explicit SplashCreateSplashPuddlesSystem(SplashGameContext& game) : game_(game) {}

    void Initialize() override {
        SplashGameEntity& settings = Settings(game_);
        const auto& resources = settings.splashResourcesSettings();
        const auto& literals = settings.splashLiteralsSettings();
        // Without a layout or a material the level simply has no puddles; unlike missing barrels,
        // this is not treated as an error.
        if (resources.puddlePathsResource.empty() || resources.puddlesMaterialResource.empty()) return;
        const Ref<SceneObject> layout = Instantiate(Zelk::Utils::Utils::RandomItem(resources.puddlePathsResource));
        for (int i = 0; i < layout->transform->ChildCount(); ++i) {
            const Ref<Transform> puddle = layout->transform->GetChild(i);
            const Ref<MeshRenderer> renderer = puddle->sceneObject->GetComponent<MeshRenderer>();
            if (renderer) renderer->materials = {Zelk::Utils::Utils::RandomItem(resources.puddlesMaterialResource)};
            if (const Ref<Engine::ParticleSystem> particles =
                    puddle->sceneObject->GetComponent<Engine::ParticleSystem>()) {
                Destroy(particles);
            }
            const Vector3 at = puddle->Position();
            // Puddles are brought to one common depth, whatever the layout says, before the
            // position is recorded in the entity below.
            puddle->SetPosition({at.x, at.y, kPuddleDepth});
            // The trigger is expected to be the first child, and it is fetched before AddDrops
            // hangs another child under the puddle. A puddle without children gets no trigger.
            if (puddle->ChildCount() > 0) {
                const Ref<SceneObject> trigger = puddle->GetChild(0)->sceneObject;
                trigger->AddComponent<TriggerBehaviour>();
                trigger->AddComponent<PuddleTriggerBehaviour>();
                trigger->layer = Layers::NameToLayer(literals.puddleLayerName);
            }
            AddDrops(puddle, renderer, resources, literals);
            SplashGameEntity* entity = game_.CreateEntity();
            entity->isPuddle(true);
            entity->AddMaterial(renderer ? renderer->SharedMaterial() : nullptr);
            entity->AddPosition(puddle->Position());
            entity->AddTransform(puddle);
            entity->AddInitialScale(puddle->LocalScale());
            // A puddle of scale 2 may grow to 2.5. Both scales are recorded now, while the puddle
            // is at rest, so a bounce has a fixed size to return to.
            entity->AddMaxBouncingSize(puddle->LocalScale() * kMaxBounce);
        }
    }

private:
    void AddDrops(const Ref<Transform>& puddle, const Ref<MeshRenderer>& renderer,
                  const SplashResourcesSettings& resources, const SplashLiteralsSettings& literals) {
        if (!resources.puddleWaterDropsResource) return;
        const Ref<SceneObject> drops = Instantiate(resources.puddleWaterDropsResource, puddle);
        drops->transform->SetLocalPosition({});
        // Multiplies the prefab's own scale instead of replacing it, so proportions set in the
        // prefab survive.
        drops->transform->SetLocalScale(drops->transform->LocalScale() * kPuddleDropsScale);
        if (drops->transform->ChildCount() == 0) return;
        const Ref<Transform> character = drops->transform->GetChild(0);
        if (const Ref<Transform> control =
                character->Find(literals.objectsLiteral + "/" + literals.waterDropsControlLiteral);
            control && control->ChildCount() > 0 && renderer && renderer->SharedMaterial()) {
            const Ref<Transform> inner = control->GetChild(0);
            for (int i = 0; i < inner->ChildCount(); ++i) {
                Zelk::Utils::Utils::ChangeMaterialColor(inner->GetChild(i), renderer->SharedMaterial()->GetColor());
            }
        }
        // Drops start hidden. Their entity is tied to the puddle by its transform, which is the
        // key for finding the drops that belong to it.
        character->sceneObject->SetActive(false);
        SplashGameEntity* entity = game_.CreateEntity();
        entity->AddTransform(character);
        entity->AddPuddleDropsFor(puddle);
    }

    SplashGameContext& game_;
};

class SplashCreateHoseTailSystem final : public IInitializeSystem {
public:
    explicit SplashCreateHoseTailSystem(SplashGameContext& game) : game_(game) {}

    void Initialize() override {
        SplashGameEntity& settings = Settings(game_);
        const auto& literals = settings.splashLiteralsSettings();
        const int count = settings.splashLevelSettings().hoseTailPointsCount;
        const Ref<SceneObject> tail = SceneObject::Find(literals.tailLiteral);
        if (!tail) throw InvalidOperationError("The splash scene has no hose tail " + literals.tailLiteral);
        SplashGameEntity* entity = game_.CreateEntity();
        entity->isHoseTail(true);
        entity->AddTransform(tail->transform);
        const Ref<LineRenderer> line = tail->GetComponent<LineRenderer>();
        // The line has as many positions as there are point entities below, with ids from 0 to
        // count - 1; the two numbers have to stay equal for an id to serve as an index into the
        // line.
        line->SetPositionCount(count);
        entity->AddLineRenderer(line);
        for (const auto& [name, base] : {std::pair(literals.hoseBaseLiteral, true), {literals.hoseEndLiteral, false}}) {
            const Ref<SceneObject> part = SceneObject::Find(name);
            // The hose's base and end must both be in the scene, so set-up stops here instead of
            // leaving the hose half connected.
            if (!part) throw InvalidOperationError("The splash scene has no " + name);
            SplashGameEntity* end = game_.CreateEntity();
            if (base) {
                end->isHoseBase(true);
            } else {
                end->isHoseEnd(true);
            }
            end->AddTransform(part->transform);
        }
        for (int id = 0; id < count; ++id) {
            SplashGameEntity* point = game_.CreateEntity();
            point->isHoseTailPoint(true);
            point->AddHoseTailPointId(id);
        }
    }

private:
    SplashGameContext& game_;
};

class SplashCreateSpraySystem final : public IInitializeSystem {
public:
    explicit SplashCreateSpraySystem(SplashGameContext& game) : game_(game) {}

    void Initialize() override {
        SplashGameEntity& settings = Settings(game_);
        const auto& level = settings.splashLevelSettings();
        const auto& resources = settings.splashResourcesSettings();
        const Ref<SceneObject> spray = SceneObject::Find(settings.splashLiteralsSettings().sprayLiteral);
        if (!spray) throw InvalidOperationError("The splash scene has no jet");
        SplashGameEntity* entity = game_.CreateEntity();
        entity->isSpray(true);
        entity->AddTransform(spray->transform);
        const Ref<LineRenderer> line = spray->GetComponent<LineRenderer>();
        // As with the hose tail, the number of line positions equals the number of point entities,
        // and the ids start at 0.
        line->SetPositionCount(level.sprayPointsCount);
        entity->AddLineRenderer(line);
        for (int id = 0; id < level.sprayPointsCount; ++id) {
            SplashGameEntity* point = game_.CreateEntity();
            point->isSprayPoint(true);
            point->AddSprayPointId(id);
        }
        if (resources.waterSplashResource) {
            const Ref<SceneObject> end =
                Instantiate(resources.waterSplashResource, kSprayEndPlace, Quaternion::Euler(0, 0, 90));
            end->transform->SetLocalScale(level.vectorOne * kSprayEndScale);
            // The splash and the drops below are created inactive, so nothing shows at the end of
            // the jet until it is switched on. Both are optional: without their resource the jet
            // still gets its line and points.
            end->SetActive(false);
            SplashGameEntity* splash = game_.CreateEntity();
            splash->isWaterSprayEnd(true);
            splash->AddTransform(end->transform);
            splash->AddPosition(end->transform->Position());
        }
        if (!resources.waterDropsResource) return;
        for (int i = 0; i < kSprayEndDrops; ++i) {
            const Ref<SceneObject> drops =
                Instantiate(resources.waterDropsResource, kSprayEndPlace, Quaternion::Identity());
            drops->SetActive(false);
            for (int c = 0; c < drops->transform->ChildCount(); ++c) {
                drops->transform->GetChild(c)->sceneObject->AddComponent<SprayEndBehaviour>();
            }
            SplashGameEntity* particles = game_.CreateEntity();
            particles->isWaterSprayEndParticles(true);
            particles->AddTransform(drops->transform);
            particles->AddPosition(drops->transform->Position());
        }
    }

private:
    SplashGameContext& game_;
};

/// Of two unwashed letters that stand on one another, the lower comes to the front.
class SplashChangeLettersDepthSystem final : public IExecuteSystem {
public:
    explicit SplashChangeLettersDepthSystem(SplashGameContext& game)
        : letters_(game.GetGroup(AllOf(M::LiveLetterCharacter, M::Position, M::Transform).NoneOf(M::Cleaned))) {}

    // Each pair is met twice, once from either side. At equal depth the first meeting moves the
    // lower letter from -10 to -10.5, and the second finds a gap of 0.5 and leaves it. If the
    // lower one stands at -9.7 behind -10, it moves to -10.2 and then to -10.7. Positions are read
    // afresh for each pair because Forward changes them.
    void Execute() override {
        const auto letters = letters_.GetEntities();
        for (SplashGameEntity* a : letters) {
            for (SplashGameEntity* b : letters) {
                if (a == b) continue;
                const Vector3 pa = a->position().value;
                const Vector3 pb = b->position().value;
                if (std::abs(pb.x - pa.x) > kOverlap || std::abs(pb.y - pa.y) > kOverlap ||
                    std::abs(pb.z - pa.z) >= kDepthStep) {
                    continue;
                }
                // At equal height the letter met second is moved; on the return visit the gap has
                // usually opened already, so the two do not keep overtaking one another.
                Forward(pb.y <= pa.y ? b : a);
            }
        }
    }

private:
    static void Forward(SplashGameEntity* letter) {
        letter->position().value.z -= kDepthStep;
        const Ref<Transform> transform = letter->transform().value;
        // The transform is moved by the same step instead of being set to the component's value,
        // so a difference between the two, if there is one, is kept.
        if (transform) transform->SetPosition(transform->Position() - Vector3(0, 0, kDepthStep));
    }

    Group<SplashGameEntity> letters_;
};

// Delayed activation

class WaitForSetActiveDelaySystem final : public GroupSystem<SplashGameEntity> {
public:
    explicit WaitForSetActiveDelaySystem(SplashGameContext& game) : GroupSystem(game, AllOf(M::SetActiveDelay)) {}

private:
    void Process(SplashGameEntity* entity) override {
        // The test comes before the subtraction, so a delay is removed one pass after it has run
        // out. With 0.1 left and steps of 0.04 it goes to 0.06, 0.02 and -0.02, and the fourth
        // pass removes it. A delay of 0 goes on the first pass.
        if (entity->setActiveDelay().value <= 0) {
            entity->RemoveSetActiveDelay();
        } else {
            entity->setActiveDelay().value -= Time::Delta();
        }
    }
};

class SetActiveDelaySystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SetActiveDelaySystem(SplashGameContext& game) : ReactiveSystem(game, M::SetActiveDelay.Removed()) {}

private:
    bool Filter(SplashGameEntity* entity) override {
        // Target and value must both be set before the delay is removed; otherwise the removal
        // passes without effect.
        return entity->isEnabled() && entity->hasSetActiveTarget() && entity->hasSetActiveValue();
    }
    void React(const std::vector<SplashGameEntity*>& entities) override {
        for (SplashGameEntity* entity : entities) {
            if (const Ref<SceneObject> target = entity->setActiveTarget().value) {
                target->SetActive(entity->setActiveValue().value);
            }
            // Both are removed even when the target is null, so the entity is free to receive
            // another target, value and delay.
            entity->RemoveSetActiveTarget();
            entity->RemoveSetActiveValue();
        }
    }
};

}  // namespace

// Looks for the family's first two characters as neighbours in the word, ignoring case, and
// returns the first match. For C, A, T and the family "at" that is 1 and 2. A family shorter than
// two characters, or one that is not found, gives -1 twice, which MakeFamilyCouple turns into an
// error.
std::pair<int, int> Couple::Find(const std::vector<std::string>& letters, const std::string& family) {
    const std::vector<std::string> pair = Engine::Text::Characters(family);
    if (pair.size() < 2) return {-1, -1};
    for (int i = 0; i + 1 < static_cast<int>(letters.size()); ++i) {
        if (Engine::Text::EqualsIgnoreCase(letters[i], pair[0]) &&
            Engine::Text::EqualsIgnoreCase(letters[i + 1], pair[1])) {
            return {i, i + 1};
        }
    }
    return {-1, -1};
}

// The entry points come first because the ring points take their path and point numbers from them.
// Both have to exist before SplashSetSplashInitialPathsSystem of the set-up feature hands out
// entry points.
SplashWayPointsFeature::SplashWayPointsFeature(SplashGameContext& game) {
    Add<SplashCreateInitialWayPointsSystem>(game);
    Add<SplashCreateMoveWayPointsSystem>(game);
    Add<SplashDestroyInitialWayPointsSystem>(game);
}

// The order carries the dependencies: the letters come before the barrels, cameras, shines and
// paths that read them, and the barrels before the silhouettes that are placed by them. The way
// points have to be initialised before this feature.
SplashSetUpLevelFeature::SplashSetUpLevelFeature(SplashGameContext& game, Ref<SceneObject> dirtyPartsCamera,
                                                 Ref<SceneObject> leftBarrel, Ref<SceneObject> rightBarrel,
                                                 std::shared_ptr<ISceneParameters> sceneParameters, Assets& assets) {
    Add<SplashCreateMainCameraSystem>(game);
    Add<SplashCreateLiveLettersSystem>(game, std::move(sceneParameters), assets);
    Add<SplashCreateBarrelsSystem>(game, std::move(leftBarrel), std::move(rightBarrel));
    Add<SplashCreateDirtyPartsCamerasSystem>(game, std::move(dirtyPartsCamera));
    Add<SplashCreateShinesSystem>(game);
    Add<SplashSetSplashInitialPathsSystem>(game);
    Add<SplashSetSplashRunJumpPathsSystem>(game);
    Add<SplashCreateSilhouettesSystem>(game, assets);
    Add<SplashCreateSplashPuddlesSystem>(game);
    Add<SplashCreateHoseTailSystem>(game);
    Add<SplashCreateSpraySystem>(game);
    Add<SplashChangeLettersDepthSystem>(game);
}

// The countdown is added before the system that reacts to its end, so the removal comes first and
// the switch follows from it.
SetActiveWithDelayFeature::SetActiveWithDelayFeature(SplashGameContext& game) {
    Add<WaitForSetActiveDelaySystem>(game);
    Add<SetActiveDelaySystem>(game);
}

}  // namespace Zelk::Quorvane::Games::Splash
