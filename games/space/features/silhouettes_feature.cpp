/*
 * Gives each symbol of the word a silhouette on the rocket and drives its colour.
 * InitializeSilhouette makes the silhouette entities and flags the word. SetPositionSilhouette
 * then turns the rocket's spawn position and distance into free place entities, and
 * CreateSilhouetteObjects uses up one place for each silhouette it builds. The other systems serve
 * colour requests by tweening the material kept on the silhouette's entity. The rocket has to be
 * built and measured before the places are worked out.
 */
#include "games/space/features/silhouettes_feature.h"

#include "app/core/assets/assets.h"
#include "app/core/language/word_splitter.h"
#include "app/core/navigation/scene_parameters.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "games/space/components.h"
#include "games/space/interfaces.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

using M = SpaceGameMatcher;

constexpr float kSilhouetteScale = 0.5f;
constexpr float kSilhouetteHeight = 250;  // in the rocket's container
constexpr float kSilhouetteDepth = -10;
constexpr float kSilhouetteShift = 200;
constexpr Color kDefaultColor{0.36f, 0.454f, 0.67f, 0.67f};
constexpr Color kLoopColor{0.26f, 0.85f, 0.23f, 0.56f};
constexpr float kBackToDefaultSeconds = 0.5f;
constexpr float kPulseSeconds = 1;

const std::shared_ptr<Material>& MaterialOf(const SpaceGameEntity* silhouette) {
    return silhouette->materialObject().value;
}

// A symbol that occurs twice in the word gets two silhouettes. The word entity must exist by now:
// without it nothing is made and no flag is raised.
class InitializeSilhouette final : public IInitializeSystem {
public:
    explicit InitializeSilhouette(SpaceGameContext& context) : context_(context), words_(context.GetGroup(M::Word)) {}

    void Initialize() override {
        for (SpaceGameEntity* word : words_.GetEntities()) {
            for (const std::string& symbol : WordSplitter::SplitWord(word->word().value)) {
                SpaceGameEntity* silhouette = context_.CreateEntity();
                silhouette->isSilhouette(true);
                silhouette->AddSymbolLetter(symbol);
            }
            // Puts the placing off until Execute, because the rocket has no measurements yet
            // during initialization.
            word->isNeedCreateSilhouettes(true);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> words_;
};

/// Spreads the places along the rocket, which was stretched to the word earlier in the same frame.
class SetPositionSilhouette final : public IExecuteSystem {
public:
    explicit SetPositionSilhouette(SpaceGameContext& context)
        : context_(context),
          words_(context.GetGroup(M::NeedCreateSilhouettes)),
          rockets_(context.GetGroup(M::Rocket)),
          silhouettes_(context.GetGroup(M::Silhouette)) {}

    void Execute() override {
        for (SpaceGameEntity* word : words_.GetEntities()) {
            for (SpaceGameEntity* rocket : rockets_.GetEntities()) {
                // The group asks only for Rocket, so the distance and position must already have
                // been added by CreateRocketObject.
                const float distance = rocket->spawnDistance().value;
                const float start = rocket->spawnPosition().value.x;
                const auto count = static_cast<float>(silhouettes_.Count());
                // With no silhouettes the loop is not entered, so the division by count below
                // never meets a zero.
                for (int k = 1; k <= silhouettes_.Count(); ++k) {
                    SpaceGameEntity* place = context_.CreateEntity();
                    // Counting from 1 leaves a gap after the start and puts the last place at the
                    // full distance, less the shift. With start -900, distance 1200 and three
                    // silhouettes, x is -700, -300 and 100.
                    place->AddSpawnPosition({start + distance / count * static_cast<float>(k) - kSilhouetteShift,
                                             kSilhouetteHeight, kSilhouetteDepth});
                    place->isFreePositionForSpawnSilhouette(true);
                }
            }
            // Goes down even when no rocket was found, so the places get one chance to be made.
            word->isNeedCreateSilhouettes(false);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> words_;
    Group<SpaceGameEntity> rockets_;
    Group<SpaceGameEntity> silhouettes_;
};

/// Left to right in word order, each fully clear until the opening fades it in.
class CreateSilhouetteObjects final : public IExecuteSystem {
public:
    CreateSilhouetteObjects(SpaceGameContext& context, std::shared_ptr<MinigameDesigner> designer, Assets& assets)
        : designer_(std::move(designer)),
          assets_(assets),
          silhouettes_(context.GetGroup(AllOf(M::Silhouette).NoneOf(M::Position, M::TransformObject))),
          rockets_(context.GetGroup(AllOf(M::Rocket, M::Container))),
          places_(context.GetGroup(M::FreePositionForSpawnSilhouette)) {}

    void Execute() override {
        // Create adds both components that the group excludes, so a silhouette drops out once it
        // is built.
        for (SpaceGameEntity* silhouette : silhouettes_.GetEntities()) {
            for (SpaceGameEntity* rocket : rockets_.GetEntities()) {
                // Fetched anew for each silhouette, since the place just used has been destroyed.
                // Word order holds as long as both groups list their entities in the order of
                // creation.
                const auto places = places_.GetEntities();
                // The silhouettes still without a place stay in the group and are tried again in
                // the next frame.
                if (places.empty()) return;
                Create(silhouette, rocket, places.front()->spawnPosition().value);
                places.front()->Destroy();
            }
        }
    }

private:
    void Create(SpaceGameEntity* silhouette, SpaceGameEntity* rocket, Vector3 place) const {
        const Ref<SceneObject> object =
            Instantiate(assets_.Get<SceneObject>(designer_->SilhouetteBundle, silhouette->symbolLetter().value),
                        rocket->container().value->Container()->transform);
        object->transform->SetLocalPosition(place);
        object->transform->SetLocalScale(Vector3::One() * kSilhouetteScale);
        silhouette->AddTransformObject(object->transform);
        // This is the place within the container. SyncPosition overwrites it with the world
        // position when it next runs.
        silhouette->AddPosition(place);

        // The template's first child must carry a MeshRenderer. Its material is the one that the
        // colour systems below tint.
        const std::shared_ptr<Material> material =
            object->transform->GetChild(0)->sceneObject->GetComponent<MeshRenderer>()->OwnMaterial();
        material->SetColor(Color(0, 0, 0, 0));
        silhouette->AddMaterialObject(material);
        // Both colours are only stored here. The material stays clear until something tints it.
        silhouette->AddDefaultColor(kDefaultColor);
        silhouette->AddLoopColor(kLoopColor);
    }

    std::shared_ptr<MinigameDesigner> designer_;
    Assets& assets_;
    Group<SpaceGameEntity> silhouettes_;
    Group<SpaceGameEntity> rockets_;
    Group<SpaceGameEntity> places_;
};

// Passes a letter's request on to the silhouettes with the same symbol. With a symbol that occurs
// twice, both go back to their default, except one that carries TargetSilhouette.
class ReturnToDefaultColor final : public IExecuteSystem {
public:
    explicit ReturnToDefaultColor(SpaceGameContext& context)
        : letters_(context.GetGroup(M::ReturnDefaultColor)),
          silhouettes_(context.GetGroup(AllOf(M::Silhouette).NoneOf(M::TargetSilhouette))) {}

    void Execute() override {
        for (SpaceGameEntity* letter : letters_.GetEntities()) {
            for (SpaceGameEntity* silhouette : silhouettes_.GetEntities()) {
                if (silhouette->symbolLetter().value == letter->symbolLetter().value) {
                    silhouette->isNeedChangeDefaultColorSilhouette(true);
                }
            }
            letter->isReturnDefaultColor(false);
        }
    }

private:
    Group<SpaceGameEntity> letters_;
    Group<SpaceGameEntity> silhouettes_;
};

struct DefaultColorSilhouette final : GroupSystem<SpaceGameEntity> {
    explicit DefaultColorSilhouette(SpaceGameContext& context)
        : GroupSystem(context, AllOf(M::NeedChangeDefaultColorSilhouette, M::MaterialObject)) {}

    void Process(SpaceGameEntity* silhouette) override {
        // The pulse has no end of its own. Unless it is killed first, it would go on writing to
        // the same material and fight the tint below.
        Tweens::Kill(MaterialOf(silhouette).get());
        Tweens::Tint(MaterialOf(silhouette), silhouette->defaultColor().value, kBackToDefaultSeconds);
        silhouette->isNeedChangeDefaultColorSilhouette(false);
    }
};

/// Between the colour it has and the loop colour, until it is sent back to its default.
struct LoopChangeColorSilhouette final : GroupSystem<SpaceGameEntity> {
    explicit LoopChangeColorSilhouette(SpaceGameContext& context)
        : GroupSystem(context, AllOf(M::NeedLoopingColorSilhouette, M::MaterialObject)) {}

    void Process(SpaceGameEntity* silhouette) override {
        // Yoyo runs each second loop backwards: from the default colour, green climbs from 0.454
        // to 0.85 in one second and returns in the next.
        Tweens::Tint(MaterialOf(silhouette), silhouette->loopColor().value, kPulseSeconds)
            .SetLoops(kEndless, LoopType::Yoyo);
        // The flag only starts the pulse. The tween then runs by itself until
        // DefaultColorSilhouette kills it.
        silhouette->isNeedLoopingColorSilhouette(false);
    }
};

}  // namespace

// The order matters twice. ReturnToDefaultColor raises the flag that DefaultColorSilhouette serves
// in the same frame, and the kill there comes before LoopChangeColorSilhouette, so it cannot end a
// pulse started in that frame.
FeatureSilhouettes::FeatureSilhouettes(SpaceGameContext& context, std::shared_ptr<MinigameDesigner> designer,
                                       Assets& assets) {
    Add<InitializeSilhouette>(context);
    Add<SetPositionSilhouette>(context);
    Add<CreateSilhouetteObjects>(context, designer, assets);
    Add<ReturnToDefaultColor>(context);
    Add<DefaultColorSilhouette>(context);
    Add<LoopChangeColorSilhouette>(context);
}

}  // namespace Zelk::Quorvane::Games::Space
