/*
 * Sets up the eraser game's scene and turns pointer input into entity state. The loading system
 * reads the launch word, builds one entity per letter with its own patch of snow, and gathers the
 * letters of the word family. The silhouette, scaling and base-word systems work from those
 * entities, so loading has to run before them, and the settings entity has to exist before any of
 * it. During play, one touch entity follows the held pointer, and the behaviour on each letter
 * reads it to decide whether an entering pointer counts as a press.
 */
#include "games/eraser/letters.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/extensions/general_extensions.h"
#include "app/core/extensions/scene_extensions.h"
#include "app/core/letters/live_letter_ik_manager.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/services/ad_engine.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "app/ui/overlay/app_ui_button.h"
#include "app/world/components/eraser.h"
#include "app/world/components/hint_hand.h"
#include "app/world/contexts/contexts.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/text/strings.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "games/eraser/hint_hand/hand_helper.h"
#include "games/eraser/systems.h"
#include "games/eraser/texture_eraser.h"
#include "toolkit/engine/games/utils.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::Quorvane::Games::Eraser {
namespace {

using M = EraserGameMatcher;
using Zelk::Utils::Utils::RandomFloat;
using Zelk::Utils::Utils::RandomInt;

constexpr float kSlotStep = 350;
constexpr float kRowY = -500;
constexpr float kLetterZ = -5;
constexpr float kSnowBelowLetter = 275;
constexpr float kSnowZ = -13;
constexpr int kSnowNarrowing = 120;
// Along z the silhouette lies at -2, the letter at -5, the snow at -13 and the face at -20, so the
// snow sits between a letter's body and its face.
constexpr float kFaceZ = -20;
constexpr float kSilhouetteAbove = 235;
constexpr float kSilhouetteZ = -2;
constexpr int kMostSteps = 150;
constexpr int kLegsLayer = 8;
constexpr int kMoveLayer = 9;
// These resting weights are used twice: when a letter is built and when Leave blends it back, so
// the two states agree.
constexpr float kLegsAtRest = 1;
constexpr float kMoveAtRest = 0.6f;
constexpr float kBlendSeconds = 0.5f;
constexpr float kHandsFollow = 20;
/// The eraser's letters stand in the snow with their own legs and shiver layers.
constexpr const char* kLetterController = "Eraser/letter";

// Dereferences without a test, so the settings entity must exist before any system calls this.
EraserGameEntity& Settings(EraserGameContext& game) { return *game.settingsEntity(); }

// A null start gives a null result, so lookups can be nested and a missing bone anywhere in the
// chain simply ends as null.
Ref<Transform> Below(const Ref<Transform>& from, std::string_view name) {
    if (!from) return {};
    const Ref<SceneObject> found = ToolKit::SceneObjectExtensions::FindChild(from->sceneObject, name);
    return found ? found->transform : Ref<Transform>();
}

// The centre is in the letter's local units, so callers multiply it by the letter's scale. Without
// a box it is zero and the letter's origin counts as its middle.
Vector3 ColliderCentre(const Ref<Transform>& letter) {
    const Ref<BoxCollider> box = letter->sceneObject->GetComponent<BoxCollider>();
    return box ? box->center : Vector3();
}

class EraserMainCameraInitializeSystem final : public IInitializeSystem {
public:
    explicit EraserMainCameraInitializeSystem(EraserGameContext& game) : game_(game) {}

    void Initialize() override {
        EraserGameEntity* entity = game_.CreateEntity();
        // The entity is marked even when the scene has no camera; it then carries no transform, so
        // a reader has to allow for that.
        entity->isMainCamera(true);
        const Ref<Camera> camera = Camera::Main();
        if (!camera) return;
        float y = 0;
        const IAdEngine& ads = App::AdService().AdEngine();
        const BannerConfiguration configuration = ads.BannerConfiguration();
        if (configuration.Settings && ads.BannerIsShowing()) y = configuration.Settings->OffsetYCamera;
        const Vector3 local = camera->transform->LocalPosition();
        // The height is replaced, not added to: the camera goes to local y 0, or to the banner's
        // offset while a banner is showing.
        camera->transform->SetLocalPosition({local.x, y, local.z});
        entity->AddTransform(camera->transform);
    }

private:
    EraserGameContext& game_;
};

// Builds the word in three passes: make and scale the letter objects, record the counts and the
// base word, then place each letter and give it snow. The snow object passed in serves as a
// template that is copied per letter and destroyed at the end.
class EraserLoadLettersSystem final : public IInitializeSystem {
public:
    EraserLoadLettersSystem(EraserGameContext& game, Assets& assets, Ref<SceneObject> erasableSnow,
                            std::shared_ptr<ISceneParameters> sceneParameters)
        : game_(game),
          assets_(assets),
          erasableSnow_(std::move(erasableSnow)),
          sceneParameters_(std::move(sceneParameters)) {}

    void Initialize() override {
        // The sound setting is read once here, so a later change does not reach this audio source
        // through this system.
        if (!Sounds::IsOn()) {
            if (const Ref<SceneObject> source = SceneObject::Find("ErasingAudioSource")) {
                if (const Ref<AudioSource> audio = source->GetComponent<AudioSource>()) audio->mute = true;
            }
        }
        EraserGameEntity& settings = Settings(game_);
        settings.AddCleanedLettersCount(0);
        const EraserWordOfLaunch word = ReadWord(sceneParameters_.get());

        std::vector<std::string> names;
        for (const std::string& character : Engine::Text::Characters(Engine::Text::ToUpper(word.text))) {
            names.push_back(character);
        }
        // Pruning happens before anything is instantiated, so ids, slots and the letter count all
        // refer to the names that remain.
        IEnumerableExtensions::ClearUnnecessaryCharacters(names);
        const std::shared_ptr<AnimatorController> controller = Resources::Load<AnimatorController>(kLetterController);
        std::vector<Ref<SceneObject>> instances;
        for (const std::string& name : names) {
            const Ref<SceneObject> instance =
                SceneObjectExtensions::Instantiate(assets_.Get<SceneObject>(BundleName::PrefabLetterCharacters, name));
            // The scale must be set before BuildLetter, which multiplies the collider's offset by
            // it to find the slot.
            instance->transform->SetLocalScale(settings.eraserLevelSettings().letterScale);
            // If the shared controller fails to load, the letter keeps the one from its prefab.
            if (const Ref<Animator> animator = FirstAnimator(instance); animator && controller) {
                animator->SetController(controller);
            }
            instances.push_back(instance);
        }
        settings.AddEraserWord(word.text);
        settings.AddLettersCount(static_cast<int>(instances.size()));
        // A family that the word does not hold makes no base word.
        EraserGameEntity* baseWord = nullptr;
        if (word.HasBaseWord()) {
            baseWord = game_.CreateEntity();
            // The list starts empty; BuildLetter fills it in id order, and the base-word system
            // relies on that order to pick the first two letters.
            baseWord->AddEraserBaseWord(std::vector<Ref<EraserGameEntity>>());
            baseWord->AddCleanedLettersFromBaseWordCount(0);
        }
        const Ref<SceneObject> container = SceneObject::Create(settings.eraserLevelSettings().lettersContainerName);
        container->transform->SetPosition({0, kRowY, 0});
        const int n = static_cast<int>(instances.size());
        for (int id = 0; id < n; ++id) {
            BuildLetter(instances[id], names[id], id, n, word, baseWord, container);
        }
        // Destroyed only after the loop, because AddSnow copies this object for every letter.
        if (erasableSnow_) Destroy(erasableSnow_);
        // The count is tested first because back() on an empty list is undefined. The entity can
        // be found by its transform since BuildLetter has registered it by now.
        if (n > 0 && PhonicsVoiceSystemVantorin::LastLetterMuted(Engine::Text::ToUpper(word.text))) {
            game_.GetEntityWithTransform(instances.back()->transform)->isEraserNeedMuteLetter(true);
        }
    }

private:
    // The animator is looked for on the first child, not on the root, so a prefab's child order
    // matters.
    static Ref<Animator> FirstAnimator(const Ref<SceneObject>& instance) {
        if (instance->transform->ChildCount() == 0) return {};
        return instance->transform->GetChild(0)->sceneObject->GetComponent<Animator>();
    }

    void BuildLetter(const Ref<SceneObject>& instance, const std::string& name, int id, int n,
                     const EraserWordOfLaunch& word, EraserGameEntity* baseWord, const Ref<SceneObject>& container) {
        const EraserGameEntity& settings = Settings(game_);
        EraserGameEntity* letter = game_.CreateEntity();
        letter->AddTransform(instance->transform);
        const float c = ColliderCentre(instance->transform).x;
        const float s = instance->transform->LocalScale().x;
        // Slots are 350 apart and centred on x 0: three letters stand at -350, 0 and 350, two at
        // -175 and 175. Subtracting c * s puts the collider's middle on the slot instead of the
        // origin; a centre of 20 at scale 2 moves the first of three to -390.
        const Vector3 slot(static_cast<float>(id) * kSlotStep + static_cast<float>(n - 1) * (-kSlotStep / 2) - c * s,
                           kRowY, kLetterZ);
        letter->AddPosition(slot);
        letter->AddLiveLetterCharacter(name, name);
        const Ref<Animator> animator = FirstAnimator(instance);
        // The component is added even when the animator is null, so readers test its value, as
        // Press and Leave do.
        letter->AddAnimator(animator);
        if (animator) {
            animator->SetLayerWeight(kLegsLayer, kLegsAtRest);
            animator->SetLayerWeight(kMoveLayer, kMoveAtRest);
        }
        letter->AddEraserLetterPositionInWord(id);
        // The family covers a run of ids: index 1 with count 2 marks ids 1 and 2. A family of a
        // single letter marks nothing, as there is no second letter to join hands with.
        if (baseWord && word.familyLetterCount > 1 && word.familyIndex <= id &&
            id < word.familyIndex + word.familyLetterCount) {
            letter->isLetterFromEraserBaseWord(true);
            baseWord->eraserBaseWord().letters.emplace_back(letter);
        }
        // The call fires seconds later, when the letter may be gone. Holding a reference and
        // testing isEnabled keeps it from setting a flag on a destroyed entity. The random delay
        // spreads the letters' first face animations apart.
        const Ref<EraserGameEntity> held = letter;
        Tweens::DelayedCall(
            RandomFloat(1, 6),
            [held] {
                if (held && held->isEnabled()) held->isEraserNeedPlayFaceAnimation(true);
            },
            true);

        instance->transform->SetPosition(slot);
        instance->transform->SetParent(container->transform, true);
        instance->AddComponent<EraserLetterBehaviour>();
        // A kinematic body is not moved by forces or gravity, so the letter stays in its slot.
        instance->AddComponent<Rigidbody>()->isKinematic = true;

        // Comes after the parenting, because the snow's place is worked out from the letter's
        // position inside the container.
        AddSnow(*letter, instance, container);

        const Ref<Transform> low = Below(Below(Below(instance->transform, "LETTER_PERS"), "BONES"), "BODY_LOW");
        const Ref<Transform> middle = Below(low, "BODY_MIDDLE");
        // Rigs differ in where the face control hangs, so it is tried under BODY_MIDDLE, then
        // directly under BODY_LOW, then under BODY_HIGH. A letter with none of these keeps its
        // face where it is.
        Ref<Transform> face = Below(middle, "FACE_CONTROL");
        if (!face) face = Below(low, "FACE_CONTROL");
        if (!face) face = Below(Below(middle, "BODY_HIGH"), "FACE_CONTROL");
        if (face) {
            const Vector3 at = face->Position();
            face->SetPosition({at.x, at.y, kFaceZ});
        }
        (void)settings;
    }

    // Gives the letter its own copy of the snow, ties that copy to the entity, and registers it as
    // both member and target of the hint hand. Without a template the letter gets neither, so the
    // hint has nothing to point at there.
    void AddSnow(EraserGameEntity& letter, const Ref<SceneObject>& instance, const Ref<SceneObject>& container) {
        if (!erasableSnow_) return;
        const Ref<GameTextureEraser> original = erasableSnow_->GetComponent<GameTextureEraser>();
        // Each letter needs a material of its own, or rubbing that shows through the material
        // would appear on every patch.
        const std::shared_ptr<Material> material =
            original && original->mat ? original->mat->Clone() : std::make_shared<Material>();
        const Ref<SceneObject> snow = Instantiate(erasableSnow_, container->transform);
        snow->name = erasableSnow_->name;
        if (const Ref<Renderer> renderer = snow->GetComponent<Renderer>()) {
            // An empty list first needs an element, or materials[0] would be out of range.
            if (renderer->materials.empty()) renderer->materials.push_back(material);
            renderer->materials[0] = material;
        }
        const Ref<GameTextureEraser> eraser = snow->GetComponent<GameTextureEraser>();
        if (eraser) {
            // The eraser and the renderer must hold the same material, so that what the eraser
            // does to it is what gets drawn.
            eraser->mat = material;
            eraser->letter = &letter;
            if (!eraser->parent) eraser->parent = snow->transform;
        }
        snow->transform->Rotate(Vector3(0, 0, static_cast<float>(RandomInt(0, 360))));
        const Vector3 local = instance->transform->LocalPosition();
        // The letter's position inside the container is used here as a world position, so the
        // container's own y of -500 does not enter. The 275 is therefore taken off the local y,
        // not off the letter's world height.
        snow->transform->SetPosition({local.x, local.y - kSnowBelowLetter, kSnowZ});
        const Vector3 scale = snow->transform->LocalScale();
        // Up to about 120 is taken off the x scale, so the template must be wider than that or the
        // patch would collapse or flip. With the random turn above, this makes the patches look
        // different.
        snow->transform->SetLocalScale({scale.x - static_cast<float>(RandomInt(0, kSnowNarrowing)), scale.y, scale.z});

        letter.AddHandHelperMember(snow->AddComponent<HandHelperMemberEraser>());
        letter.AddHandHelperTarget(snow->AddComponent<HandHelperTargetEraser>());
        // The counter rises with each patch created, so no two letters built by this system share
        // a pair index.
        letter.AddHandHelperPairIndex(pairCounter_++);
        letter.isHandHelperElementActive(true);
    }

    EraserGameContext& game_;
    Assets& assets_;
    Ref<SceneObject> erasableSnow_;
    std::shared_ptr<ISceneParameters> sceneParameters_;
    int pairCounter_ = 0;
};

// Places a matching silhouette for each letter. It has to run after loading, which creates the
// letters, and before the container is scaled, because it computes positions from the letter's own
// scale alone.
class EraserCreateSilhouettesSystem final : public IInitializeSystem {
public:
    explicit EraserCreateSilhouettesSystem(EraserGameContext& game)
        : game_(game),
          lettersGroup_(game.GetGroup(M::LiveLetterCharacter)),
          settings_(game.settingsEntity()->eraserLevelSettings()) {}

    void Initialize() override {
        const Ref<SceneObject> container = SceneObject::Find(settings_.lettersContainerName);
        for (EraserGameEntity* letter : lettersGroup_.GetEntities()) {
            const Ref<Transform> body = letter->transform().value;
            // The prefab name is derived from the object's name: "LiveA(Clone)" becomes "BODYA".
            // The first prefab whose name contains the result wins, so the list's order decides
            // when several match.
            std::string name = Engine::Text::Replace(body->sceneObject->name, "Live", "BODY");
            name = Engine::Text::Replace(name, "(Clone)", "");
            const auto found = std::ranges::find_if(settings_.silhouettesPrefabs, [&](const Ref<SceneObject>& t) {
                return t && t->name.find(name) != std::string::npos;
            });
            // A letter with no matching prefab gets no silhouette and no silhouette entity; the
            // others are unaffected.
            if (found == settings_.silhouettesPrefabs.end()) continue;
            const Ref<SceneObject> silhouette =
                Instantiate(*found, container ? container->transform : Ref<Transform>());
            silhouette->name = "SILHOUETTE_" + (*found)->name;
            silhouette->transform->SetLocalScale(settings_.letterScale);
            const float c = ColliderCentre(body).x;
            const float s = body->LocalScale().x;
            const Vector3 at = body->Position();
            // Adding c * s undoes the shift made when the letter was placed: a letter at -390 with
            // a shift of 40 gets its silhouette at -350, the centre of the slot.
            silhouette->transform->SetPosition({c * s + at.x, at.y + kSilhouetteAbove, kSilhouetteZ});
            if (const Ref<MeshRenderer> renderer = silhouette->GetComponent<MeshRenderer>()) {
                if (renderer->materials.empty()) renderer->materials.push_back(settings_.silhouetteMaterialPrefab);
                renderer->materials[0] = settings_.silhouetteMaterialPrefab;
            }
            EraserGameEntity* entity = game_.CreateEntity();
            // The letter's transform id is stored so that a silhouette can be matched to its
            // letter later.
            entity->AddEraserSilhouette(body->InstanceId());
            entity->AddTransform(silhouette->transform);
            entity->AddPosition(silhouette->transform->Position());
        }
        Resources::UnloadUnusedAssets();
    }

private:
    EraserGameContext& game_;
    Group<EraserGameEntity> lettersGroup_;
    const Vantorin::Components::EraserLevelSettings& settings_;
};

// Enlarges the container step by step until the row comes near the left or top edge of the screen.
// Only the front letter is measured: the row is centred, so its left margin stands for the right
// one too.
class EraserLetterScaleAdaptationSystem final : public IInitializeSystem {
public:
    explicit EraserLetterScaleAdaptationSystem(EraserGameContext& game)
        : game_(game), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

    void Initialize() override {
        const auto letters = letters_.GetEntities();
        if (letters.size() <= 3) minDistanceToLeftEdge_ = 230;
        EraserGameEntity& settings = Settings(game_);
        const Ref<Camera> camera = Camera::Main();
        const Ref<SceneObject> container = SceneObject::Find(settings.eraserLevelSettings().lettersContainerName);
        if (letters.empty() || !camera || !container) {
            // Both values are added on this path as well, so later readers find them even when
            // nothing could be measured.
            settings.AddDistanceToTopOfScreenFromLetters(0.f);
            settings.AddLettersContainerScaleIndex(container ? container->transform->LocalScale().x : 1.f);
            return;
        }
        const Ref<Transform> first = letters.front()->transform().value;
        const Ref<BoxCollider> box = first->sceneObject->GetComponent<BoxCollider>();
        const Vector3 c = box ? box->center : Vector3();
        const Vector3 e = box ? box->size : Vector3();
        const float leftEdge = camera->ScreenToWorldPoint({0, 0, 0}).x;
        const float topEdge =
            camera->ScreenToWorldPoint({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()), 0})
                .y;
        float left = 0;
        float top = 0;
        const auto measure = [&] {
            const Vector3 s = first->LocalScale();
            const Vector3 k = container->transform->LocalScale();
            const Vector3 at = first->Position();
            // The collider's left edge is its centre minus half its size, brought to world units
            // by both scales. The position is read again each time because scaling the container
            // moves the letter as well.
            left = at.x + (c.x - 0.5f * e.x) * s.x * k.x - leftEdge;
            top = topEdge - (at.y + (0.5f * e.y + c.y) * s.y * k.y);
        };
        measure();
        // Growth stops as soon as either margin is used up. The last step may go slightly past the
        // limit and is kept. The cap ends the loop if the margins never shrink; from scale 1, 150
        // steps of 0.05 reach at most 8.5.
        for (int steps = 0; left > static_cast<float>(minDistanceToLeftEdge_) &&
                            top > static_cast<float>(minDistanceToTopEdge_) && steps < kMostSteps;
             ++steps) {
            container->transform->SetLocalScale(container->transform->LocalScale() + vectorForIncrease_);
            measure();
        }
        // These come from the last measurement, so they describe the container at its final scale.
        settings.AddDistanceToTopOfScreenFromLetters(top);
        settings.AddLettersContainerScaleIndex(container->transform->LocalScale().x);
    }

private:
    EraserGameContext& game_;
    Group<EraserGameEntity> letters_;
    Vector3 vectorForIncrease_{0.05f, 0.05f, 0};
    int minDistanceToLeftEdge_ = 207;
    int minDistanceToTopEdge_ = 410;
};

// Makes the first two letters of the base word hold hands: both are bound to one target object,
// which then follows the midpoint between the hands.
class EraserBaseWordInitializeSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit EraserBaseWordInitializeSystem(EraserGameContext& game) : game_(game) {}

    void Initialize() override {
        EraserGameEntity* word = game_.eraserBaseWordEntity();
        // Two letters are needed for a pair of hands. On this and the next early return the target
        // stays null, and Execute then does nothing.
        if (!word || word->eraserBaseWord().letters.size() < 2) return;
        const auto& letters = word->eraserBaseWord().letters;
        const Ref<Transform> first = letters[0]->transform().value;
        const Ref<Transform> second = letters[1]->transform().value;
        leftHand_ = TransformDeepChildExtension::FindDeepChild(first, "ARM_LEFT_H");
        rightHand_ = TransformDeepChildExtension::FindDeepChild(second, "ARM_RIGHT_H");
        if (!leftHand_ || !rightHand_) return;
        const Ref<SceneObject> target = SceneObject::Create("LettersHandsTarget");
        letterHandsTarget_ = game_.CreateEntity();
        letterHandsTarget_->AddTransform(target->transform);
        const Vector3 middle = (leftHand_->Position() + rightHand_->Position()) * 0.5f;
        letterHandsTarget_->AddPosition(middle);
        target->transform->SetPosition(middle);
        LiveLetterIKManager::BindLetters(first->sceneObject, second->sceneObject, target);
    }

    void Execute() override {
        if (!game_.hasEraserBaseWord() || !letterHandsTarget_ || !leftHand_ || !rightHand_) return;
        const Ref<Transform> target = letterHandsTarget_->transform().value;
        if (!target) return;
        // The target starts at the plain midpoint and is then eased to a point 35 below it, which
        // lets the joined hands hang a little.
        const Vector3 goal = (leftHand_->Position() + rightHand_->Position()) * 0.5f + cleanedOffset_;
        // At 0.016 s per frame the target covers 0.32 of the remaining way. From 0.05 s upwards
        // the clamp gives 1, so a slow frame lands on the goal instead of overshooting it.
        const float t = std::clamp(Time::Delta() * kHandsFollow, 0.f, 1.f);
        target->SetPosition(Vector3::Lerp(target->Position(), goal, t));
    }

private:
    EraserGameContext& game_;
    Ref<EraserGameEntity> letterHandsTarget_;
    Vector3 cleanedOffset_{0, -35, 0};
    Ref<Transform> leftHand_;
    Ref<Transform> rightHand_;
};

// Keeps a single touch entity alive from press to release and moves it with the pointer; the
// letters take its existence as the sign that the pointer is down.
class EraserCreateTouchEntitySystem final : public IExecuteSystem {
public:
    explicit EraserCreateTouchEntitySystem(EraserGameContext& game) : game_(game) {}

    void Execute() override {
        const Ref<Camera> camera = Camera::Main();
        if (Input::GetMouseButton(0) && camera) {
            // Over an app button no touch is started, and one already under way keeps its last
            // position.
            if (IsPointerOnAppUIButton(*camera)) return;
            EraserGameEntity* touch = game_.mouseTouchEntity();
            if (!touch) {
                touch = game_.CreateEntity();
                touch->isMouseTouch(true);
                touch->AddPosition(Vector3());
            }
            Vector3 at = camera->ScreenToWorldPoint(Input::MousePosition());
            // Flattened to z 0, so that the touch does not carry the camera's depth.
            at.z = 0;
            touch->ReplacePosition(at);
        }
        // Stands outside the block for the held button, so a release is handled even when there is
        // no camera.
        if (EraserGameEntity* touch = game_.mouseTouchEntity(); touch && Input::GetMouseButtonUp(0)) touch->Destroy();
    }

private:
    EraserGameContext& game_;
};

}  // namespace

EraserWordOfLaunch ReadWord(const ISceneParameters* sceneParameters) {
    // The cast gives null both for a null pointer and for parameters of another kind, so either
    // case returns the default word.
    const auto* parameters = dynamic_cast<const MinigameSceneParameters*>(sceneParameters);
    if (!parameters || !parameters->Designer) return {};
    const auto characters = [](std::string_view text) {
        return static_cast<int>(Engine::Text::Characters(text).size());
    };
    switch (parameters->Designer->LearningType) {
        case SceneLearningType::Letters:
        case SceneLearningType::Syllables: {
            EraserWordOfLaunch word{.text = Engine::Text::ToLower(parameters->Syllable)};
            const std::string family = Engine::Text::ToLower(parameters->SyllableFamily);
            const std::size_t at = word.text.find(family);
            // find returns an offset into the string, while ids count characters, so the
            // characters before the match are counted. "cat" with the family "at" gives index 1
            // and count 2; a family that does not occur gives -1.
            word.familyIndex = at == std::string::npos ? -1 : characters(std::string_view(word.text).substr(0, at));
            word.familyLetterCount = characters(family);
            return word;
        }
        // A count of 1 keeps a number from forming a base word, since BuildLetter only accepts
        // families of more than one letter.
        case SceneLearningType::Numbers: return {.text = parameters->Number, .familyIndex = 0, .familyLetterCount = 1};
        default: return {};
    }
}

// The system classes are private to this source file, so these factories are the way to obtain
// them; the caller owns the result.
SystemPtr MainCameraInitializeSystem(EraserGameContext& game) {
    return std::make_unique<EraserMainCameraInitializeSystem>(game);
}
SystemPtr LoadLettersSystem(EraserGameContext& game, Assets& assets, Ref<SceneObject> erasableSnow,
                            std::shared_ptr<ISceneParameters> sceneParameters) {
    return std::make_unique<EraserLoadLettersSystem>(game, assets, std::move(erasableSnow), std::move(sceneParameters));
}
SystemPtr CreateSilhouettesSystem(EraserGameContext& game) {
    return std::make_unique<EraserCreateSilhouettesSystem>(game);
}
SystemPtr LetterScaleAdaptationSystem(EraserGameContext& game) {
    return std::make_unique<EraserLetterScaleAdaptationSystem>(game);
}
SystemPtr BaseWordInitializeSystem(EraserGameContext& game) {
    return std::make_unique<EraserBaseWordInitializeSystem>(game);
}
SystemPtr CreateTouchEntitySystem(EraserGameContext& game) {
    return std::make_unique<EraserCreateTouchEntitySystem>(game);
}

// Until this has run game_ is null, which is why the methods below test it or go through Entity().
void EraserLetterBehaviour::Start() { game_ = &Contexts::sharedInstance().eraserGame; }

EraserGameEntity* EraserLetterBehaviour::Entity() const {
    return game_ ? game_->GetEntityWithTransform(transform) : nullptr;
}

// Entering counts as a press only while a touch exists, so sliding a held pointer onto a letter
// presses it and merely hovering does not.
void EraserLetterBehaviour::OnPointerEnter() {
    if (game_ && game_->mouseTouchEntity()) Press();
}

void EraserLetterBehaviour::Press() {
    EraserGameEntity* letter = Entity();
    if (!letter || !game_->settingsEntity()) return;
    const EraserGameEntity& settings = *game_->settingsEntity();
    // Set before the other tests, so even a cleaned letter, or one touched during the final delay,
    // counts as pressed.
    letter->isEraserPressedLetter(true);
    const bool waiting = settings.hasBeforeAllLettersBecomeCleanedDelay();
    if (!letter->isCleaned() && !waiting) {
        if (letter->animator().value) letter->animator().value->SetBool(animationName, true);
        // A weight of 0 takes the legs and movement layers out over half a second, leaving the
        // rubbing animation to show alone.
        letter->ReplaceNeedSetAnimatorLayerWeightLegs(kLegsLayer, 0.f, kBlendSeconds);
        letter->ReplaceNeedSetAnimatorLayerWeightMove(kMoveLayer, 0.f, kBlendSeconds);
    }
    // A letter that is already clean answers a touch with a random animation, but not once the
    // whole word is clean or the final delay is running.
    if (letter->isCleaned() && !settings.isAllLettersCleaned() && !waiting)
        letter->isEraserNeedPlayRandomAnimation(true);
}

void EraserLetterBehaviour::Leave() {
    EraserGameEntity* letter = Entity();
    if (!letter) return;
    letter->isEraserPressedLetter(false);
    // A letter cleaned during this press returns here, so its animator flag and layer weights are
    // not set back to the snowed-in state.
    if (letter->isCleaned()) return;
    if (letter->animator().value) letter->animator().value->SetBool(animationName, false);
    letter->ReplaceNeedSetAnimatorLayerWeightLegs(kLegsLayer, kLegsAtRest, kBlendSeconds);
    letter->ReplaceNeedSetAnimatorLayerWeightMove(kMoveLayer, kMoveAtRest, kBlendSeconds);
}

void EraserLetterBehaviour::Update() {
    // The test asks whether some letter is pressed, not whether this one is, so Leave may run on a
    // letter that was not touched. That works because Leave only clears flags and restores the
    // resting weights.
    if (game_ && Input::GetMouseButtonUp(0) && game_->eraserPressedLetterEntity()) Leave();
}

}  // namespace Zelk::Quorvane::Games::Eraser
