/*
 * Runs the letters of the space game from their spawning until they sit on the rocket. Set-up
 * makes the letter entities and the places of the top row; after that, the frame systems pass a
 * letter on to one another by raising and clearing flags on it. A held letter follows the finger,
 * and on release it either takes a silhouette or is let go and drifts again. The order in which
 * the systems are added matters: a flag raised for a later system is handled in the same frame,
 * one for an earlier system in the next.
 */
#include "games/space/features/letters_feature.h"

#include "app/core/assets/assets.h"
#include "app/core/assets/providers.h"
#include "app/core/language/animator_extensions.h"
#include "app/core/language/word_splitter.h"
#include "app/core/navigation/scene_parameters.h"
#include "engine/animation/animator.h"
#include "engine/base/math/random.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "games/space/banner.h"
#include "games/space/behaviours/input_manager.h"
#include "games/space/behaviours/letter.h"
#include "games/space/features/letter_moves.h"
#include "games/space/features/wait_tween.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

using M = SpaceGameMatcher;

// Measured in all three dimensions, so depth uses up part of the reach: if the silhouette lies 300
// deeper than the held letter, just under 520 is left sideways.
constexpr float kMinDistanceToSilhouette = 600;
constexpr Vector3 kRowLeft{-1200, 900, -600};
constexpr Vector3 kRowRight{1200, 900, -600};
constexpr float kRowDepthStep = 50;
constexpr int kLeastLetterPositions = 5;
constexpr float kLetterScale = 0.55f;
constexpr float kRestingHeight = -500;
constexpr float kMostIdleDelay = 1.25f;  // seconds; spread out so that the letters do not move in step

// A letter has three scales: 0.55 in space, 0.75 in the hand and 0.45 on the rocket. Each change
// between them is a tween from whatever scale the letter has at that moment.
constexpr float kHeldScale = 0.75f;
constexpr float kHeldGrowSeconds = 1;
constexpr float kHeldTurnSeconds = 0.5f;
// Nearer than the whole of a row of five, whose last place lies at -800.
constexpr float kHeldDepth = -900;
constexpr float kFingerDeadZone = 50;
constexpr float kLetGoSeconds = 1;
constexpr float kWayBackSeconds = 2;
constexpr float kDepthBackSeconds = 1;
constexpr float kPutScale = 0.45f;
constexpr float kPutShrinkSeconds = 1;
constexpr float kPutMoveSeconds = 0.4f;

/// The drifts: how far a path may stray (x, y), its points and the largest step a frame.
struct Drift {
    float xRange;
    float yRange;
    float yRangeWithBanner;
    int countKey;
    float maxDistanceDelta;
};
// The values go in by position: 100 across, 250 up and down or 100 with the banner, 4 points, and
// at most 2 units a frame.
constexpr Drift kCorrectDrift{100, 250, 100, 4, 2};
constexpr Drift kWrongDrift{1400, 800, 400, 20, 6};

Ref<Transform> ObjectOf(const SpaceGameEntity* letter) { return letter->transformObject().value; }
Ref<Animator> AnimatorOf(const SpaceGameEntity* letter) { return letter->animationObject().value; }

// The banner is asked about only here, when the path is laid out: a wrong letter gets a vertical
// range of 800 without it and 400 with it.
void StartDrift(SpaceGameEntity* letter, const Drift& drift) {
    letter->letterMoving().value->InitializeCurves(drift.xRange,
                                                   Banner::IsShowing() ? drift.yRangeWithBanner : drift.yRange,
                                                   drift.countKey, drift.maxDistanceDelta);
}

// Set-up, run once.

class InitializeCorrectLetters final : public IInitializeSystem {
public:
    explicit InitializeCorrectLetters(SpaceGameContext& context)
        : context_(context), words_(context.GetGroup(M::Word)) {}

    void Initialize() override {
        for (SpaceGameEntity* word : words_.GetEntities()) {
            // A symbol that the split gives twice yields two letters, each of which can fill a
            // silhouette of its own.
            for (const std::string& symbol : WordSplitter::SplitWord(word->word().value)) {
                SpaceGameEntity* letter = context_.CreateEntity();
                letter->isLetter(true);
                letter->isCorrectLetter(true);
                letter->AddSymbolLetter(symbol);
                // Right letters alone carry a reach. CheckDistance reads it without a test, which
                // holds because CheckTapLetter sends no wrong letter there.
                letter->AddMinDistanceToSilhouette(kMinDistanceToSilhouette);
            }
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> words_;
};

/// The space provider drew them when the navigator asked for the scene's assets.
class InitializeWrongLetters final : public IInitializeSystem {
public:
    InitializeWrongLetters(SpaceGameContext& context, std::shared_ptr<ISceneParameters> sceneParameters)
        : context_(context), sceneParameters_(std::move(sceneParameters)) {}

    void Initialize() override {
        // The wrong letters are a member of this one provider type, so parameters with any other
        // provider make the cast give null and set-up ends with the error below.
        const auto provider = std::dynamic_pointer_cast<SpaceProvider>(
            QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters_)->AssetRequestProvider());
        if (!provider) throw ArgumentError("the space game's parameters come without the space provider");
        for (const std::string& symbol : provider->wrongLetters) {
            SpaceGameEntity* letter = context_.CreateEntity();
            letter->isLetter(true);
            letter->isWrongLetter(true);
            letter->AddSymbolLetter(symbol);
        }
    }

private:
    SpaceGameContext& context_;
    std::shared_ptr<ISceneParameters> sceneParameters_;
};

/// A row across the top, a little nearer at each step, with a place for every letter.
class SetPositionForSpawnLetters final : public IInitializeSystem {
public:
    explicit SetPositionForSpawnLetters(SpaceGameContext& context)
        : context_(context), words_(context.GetGroup(M::Word)) {}

    void Initialize() override {
        for (SpaceGameEntity* word : words_.GetEntities()) {
            const int count = std::max(word->countNeedLetterState().value, kLeastLetterPositions);
            // One step more than there are places keeps both ends of the row free. With 5 places
            // the step is 2400 / 6 = 400, so x runs from -800 to 800 and z from -600 to -800.
            const float step = (kRowRight.x - kRowLeft.x) / static_cast<float>(count + 1);
            for (int index = 0; index < count; ++index) {
                SpaceGameEntity* position = context_.CreateEntity();
                position->isFreePositionForSpawnLetter(true);
                position->AddSpawnPosition({kRowLeft.x + step * static_cast<float>(index + 1), kRowLeft.y,
                                            kRowLeft.z - kRowDepthStep * static_cast<float>(index)});
            }
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> words_;
};

// Every frame, in this order.

/// In the first frame, each letter takes a free place at random and gets its objects.
class CreateObjectsLetters final : public IExecuteSystem {
public:
    CreateObjectsLetters(SpaceGameContext& context, std::shared_ptr<MinigameDesigner> designer, Assets& assets)
        : designer_(std::move(designer)),
          assets_(assets),
          places_(context.GetGroup(M::FreePositionForSpawnLetter)),
          letters_(context.GetGroup(AllOf(M::Letter).NoneOf(M::TransformObject, M::Position))) {}

    // The group holds letters with neither a transform nor a position. Create adds both, so a
    // letter is served once and the system then has nothing to do.
    void Execute() override {
        for (SpaceGameEntity* letter : letters_.GetEntities()) {
            // Asked for again with each letter, because the place used last has been destroyed and
            // must not be drawn a second time.
            const auto places = places_.GetEntities();
            // If the places run out, the remaining letters stay in the group and are tried again
            // in the next frame.
            if (places.empty()) return;
            SpaceGameEntity* place = places[Random::Range(0, static_cast<int>(places.size()))];
            Create(letter, place->spawnPosition().value);
            place->Destroy();
        }
    }

private:
    // Builds two nested objects: the outer one carries the position, the scale and the tweens, the
    // model inside it the collider, the input and the animator. The model must come with a
    // BoxCollider, and its first child with an Animator, since neither is tested for.
    void Create(SpaceGameEntity* letter, Vector3 place) const {
        const std::string& symbol = letter->symbolLetter().value;
        const Ref<SceneObject> outer = SceneObject::Create(symbol);
        const Ref<SceneObject> model =
            Instantiate(assets_.Get<SceneObject>(designer_->LiveCharacterBundle, symbol), outer->transform);
        outer->transform->SetPosition(place);
        outer->transform->SetLocalScale(Vector3::One() * kLetterScale);

        letter->AddCheckInput(model->AddComponent<InputManager>());
        const Vector3 size = model->GetComponent<BoxCollider>()->size;
        letter->AddLetterSize(size);
        // Down by half the collider's height, so a size of 400 gives -200. For a model whose
        // origin is at its foot, this puts the outer object, about which the letter turns and
        // scales, at mid-height.
        model->transform->SetLocalPosition({0, -size.y / 2, 0});

        letter->AddLetterMoving(outer->AddComponent<Letter>());
        letter->AddTransformObject(outer->transform);
        letter->AddPosition(place);
        // Home has the x and z of the place in the row but lies 1400 lower. CheckLettingLetter
        // reads it when a letter is released.
        letter->AddStartPosition({place.x, kRestingHeight, place.z});
        letter->AddAnimationObject(model->transform->GetChild(0)->sceneObject->GetComponent<Animator>());
        // StartAnimationForLetters comes next in the order, so the idle animation is chosen in
        // this same frame.
        letter->isNeedPlayAnimLetters(true);
    }

    std::shared_ptr<MinigameDesigner> designer_;
    Assets& assets_;
    Group<SpaceGameEntity> places_;
    Group<SpaceGameEntity> letters_;
};

// Chooses an idle animation for each letter that asks for one and starts it after a random delay
// of its own.
class StartAnimationForLetters final : public IExecuteSystem {
public:
    explicit StartAnimationForLetters(SpaceGameContext& context)
        : context_(context),
          letters_(context.GetGroup(AllOf(M::NeedPlayAnimLetters, M::Letter).NoneOf(M::PutLetter))) {}

    void Execute() override {
        for (SpaceGameEntity* letter : letters_.GetEntities()) {
            // SPACE_1 or SPACE_2, as the 3 is left out. The name is kept on the letter so that
            // SelectLetter can switch off this same bool and LettingLetters can switch it on
            // again.
            const std::string name = fmt::format("SPACE_{}", Random::Range(1, 3));
            letter->ReplaceNameSpaceAnimation(name);
            const Ref<Animator> animator = AnimatorOf(letter);
            HoldTween(context_, Tweens::NewSequence().Wait(Random::Range(0.f, kMostIdleDelay)).Call([animator, name] {
                // Up to 1.25 seconds have passed by now, so the animator is tested again before it
                // is used.
                if (animator) animator->SetBool(name, true);
            }));
            letter->isNeedPlayAnimLetters(false);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> letters_;
};

// Turns the state of the input into requests by comparing it with the letter's select flag:
// pressed but not selected is a grab, selected but not pressed is a release. When the two agree,
// nothing changes.
class CheckTapLetter final : public IExecuteSystem {
public:
    explicit CheckTapLetter(SpaceGameContext& context)
        : context_(context), letters_(context.GetGroup(AllOf(M::Letter, M::CheckInput).NoneOf(M::PutLetter))) {}

    void Execute() override {
        // While play is off nothing is judged here, so a letter held at that moment stays selected
        // until play is on again.
        if (!context_.isCanPlay()) return;
        for (SpaceGameEntity* letter : letters_.GetEntities()) {
            const bool tap = letter->checkInput().value->IsTap();
            if (tap && !letter->isSelect()) {
                letter->isNeedSelectLetter(true);
            } else if (!tap && letter->isSelect() && !letter->isNeedLettingLetter()) {
                // A letter that is already being let go is not judged again: it would be let go twice.
                if (letter->isCorrectLetter()) {
                    // The letter stays selected while CheckDistance decides, later in this frame.
                    // On a miss the let-go flag goes up after LettingLetters has already run, so
                    // it is still up when this system looks at the letter in the next frame.
                    letter->isCheckDistanceToSilhouette(true);
                } else {
                    // There is no distance to measure for a wrong letter, so LettingLetters takes
                    // it in this same frame.
                    letter->isNeedLettingLetter(true);
                }
            }
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> letters_;
};

// Puts the letter into its held state. What lasts as long as the hold (select, following the
// finger, the looping sound and GIGGLES) is ended in two places, LettingLetters and
// PutLetterInRocket, so anything lasting that is added here needs its counterpart in both.
struct SelectLetter final : GroupSystem<SpaceGameEntity> {
    explicit SelectLetter(SpaceGameContext& context)
        : GroupSystem(context, AllOf(M::NeedSelectLetter).NoneOf(M::PutLetter)) {}

    void Process(SpaceGameEntity* letter) override {
        letter->isSelect(true);
        letter->isNeedCheckSelectLetter(true);
        letter->isNeedMoveLetterBehindFinger(true);
        letter->isNeedSoundLetter(true);
        letter->isNeedLoopSound(true);
        // Otherwise MoveLetterInSpace would go on driving the letter while the finger holds it.
        letter->isNeedMovingLetterInSpace(false);
        // Taken again the moment after it was let go: it is no longer to be sent back.
        letter->isNeedCheckLettingLetter(false);

        const Ref<Transform> object = ObjectOf(letter);
        // Ends the endless spin and any way home still under way. It has to stand before the new
        // tweens, which run on the same object and would be killed with the rest.
        Tweens::Kill(object);
        Tweens::Rotate(object, Vector3::Zero(), kHeldTurnSeconds, RotateMode::Shortest);
        Tweens::Scale(object, kHeldScale, kHeldGrowSeconds);
        AnimatorOf(letter)->SetBool("GIGGLES", true);
        if (letter->hasNameSpaceAnimation()) AnimatorOf(letter)->SetBool(letter->nameSpaceAnimation().value, false);
        letter->isNeedSelectLetter(false);
    }
};

/// The silhouettes of a right letter pulse; a wrong one makes the rocket refuse it.
class CheckSelectLetter final : public IExecuteSystem {
public:
    explicit CheckSelectLetter(SpaceGameContext& context)
        : letters_(context.GetGroup(M::NeedCheckSelectLetter)),
          silhouettes_(context.GetGroup(M::Silhouette)),
          rockets_(context.GetGroup(M::Rocket)) {}

    void Execute() override {
        for (SpaceGameEntity* letter : letters_.GetEntities()) {
            if (letter->isCorrectLetter()) {
                for (SpaceGameEntity* silhouette : silhouettes_.GetEntities()) {
                    // Compared by symbol, so in a word with the same letter twice both silhouettes
                    // get the flag.
                    if (silhouette->symbolLetter().value == letter->symbolLetter().value) {
                        silhouette->isNeedLoopingColorSilhouette(true);
                    }
                }
            } else {
                for (SpaceGameEntity* rocket : rockets_.GetEntities()) rocket->isNeedReactionToWrongLetter(true);
            }
            letter->isNeedCheckSelectLetter(false);
        }
    }

private:
    Group<SpaceGameEntity> letters_;
    Group<SpaceGameEntity> silhouettes_;
    Group<SpaceGameEntity> rockets_;
};

/// A right letter floats home; a wrong one spins again and goes back to its depth where it was dropped.
struct CheckLettingLetter final : GroupSystem<SpaceGameEntity> {
    // LettingLetters raises this flag but runs later in the order, so the letter is sent back one
    // frame after its release. SelectLetter runs earlier and can clear the flag first if the
    // finger has taken the letter again.
    explicit CheckLettingLetter(SpaceGameContext& context) : GroupSystem(context, M::NeedCheckLettingLetter) {}

    void Process(SpaceGameEntity* letter) override {
        const Ref<Transform> object = ObjectOf(letter);
        const Vector3 home = letter->startPosition().value;
        if (letter->isCorrectLetter()) {
            Tweens::Move(object, home, kWayBackSeconds);
            letter->isReturnDefaultColor(true);
        } else {
            // The old spin was killed when the letter was taken, so it needs a new one.
            LetterMoves::Spin(object);
            // Only the depth is tweened, from the held -900 back to that of its place; x and y are
            // left to the drift.
            Tweens::MoveZ(object, home.z, kDepthBackSeconds);
        }
        letter->isNeedCheckLettingLetter(false);
    }
};

// Ends the hold and hands the letter back to the drift. As it runs before MoveSelectLetter, a
// letter let go here is not pulled to the finger once more in the same frame.
struct LettingLetters final : GroupSystem<SpaceGameEntity> {
    explicit LettingLetters(SpaceGameContext& context)
        : GroupSystem(context, AllOf(M::NeedLettingLetter).NoneOf(M::PutLetter)) {}

    void Process(SpaceGameEntity* letter) override {
        letter->isNeedCheckLettingLetter(true);
        letter->isNeedMovingLetterInSpace(true);
        letter->isNeedSoundLettingLetter(true);
        letter->isSelect(false);
        letter->isNeedLoopSound(false);
        letter->isNeedMoveLetterBehindFinger(false);
        if (letter->hasDelayPlaySound()) letter->RemoveDelayPlaySound();

        Tweens::Scale(ObjectOf(letter), kLetterScale, kLetGoSeconds);
        AnimatorOf(letter)->SetBool("GIGGLES", false);
        if (letter->hasNameSpaceAnimation()) AnimatorOf(letter)->SetBool(letter->nameSpaceAnimation().value, true);
        letter->isNeedLettingLetter(false);
    }
};

/// Once, when the opening is over: the wrong letters wander wide and spin, the right ones bob near home.
class StartMoveLetterInSpace final : public IExecuteSystem {
public:
    explicit StartMoveLetterInSpace(SpaceGameContext& context)
        : requests_(context.GetGroup(M::NeedBeginMoveLetterInSpace)),
          letters_(context.GetGroup(AllOf(M::Letter, M::LetterMoving).NoneOf(M::PutLetter))) {}

    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            for (SpaceGameEntity* letter : letters_.GetEntities()) {
                // MoveLetterInSpace runs straight after this system, and by then StartDrift has
                // laid out the path for its first step.
                letter->isNeedMovingLetterInSpace(true);
                if (letter->isWrongLetter()) {
                    StartDrift(letter, kWrongDrift);
                    LetterMoves::Spin(ObjectOf(letter));
                } else {
                    StartDrift(letter, kCorrectDrift);
                }
            }
            // If the request stayed up, the paths would be laid out afresh and one more endless
            // spin started on the wrong letters in every frame.
            request->isNeedBeginMoveLetterInSpace(false);
        }
    }

private:
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> letters_;
};

// The group leaves out neither held nor put letters, so whoever takes a letter from the drift must
// clear its flag, as SelectLetter and PutLetterInRocket do.
struct MoveLetterInSpace final : GroupSystem<SpaceGameEntity> {
    explicit MoveLetterInSpace(SpaceGameContext& context)
        : GroupSystem(context, AllOf(M::NeedMovingLetterInSpace, M::LetterMoving)) {}

    void Process(SpaceGameEntity* letter) override { letter->letterMoving().value->MovingInSpace(); }
};

/// The held letter jumps to the finger once it is more than a little away, always just before the camera.
class MoveSelectLetter final : public IExecuteSystem {
public:
    explicit MoveSelectLetter(SpaceGameContext& context)
        : letters_(context.GetGroup(M::NeedMoveLetterBehindFinger)), fingers_(context.GetGroup(M::FingerPosition)) {}

    void Execute() override {
        for (SpaceGameEntity* letter : letters_.GetEntities()) {
            for (SpaceGameEntity* finger : fingers_.GetEntities()) {
                const Vector3 point = finger->fingerPosition().value;
                if (Vector3::Distance(letter->position().value, point) > kFingerDeadZone) {
                    // Written straight to the transform, without a tween, so in the frame of
                    // release CheckDistance already measures from this point.
                    ObjectOf(letter)->SetPosition({point.x, point.y, kHeldDepth});
                }
            }
        }
    }

private:
    Group<SpaceGameEntity> letters_;
    Group<SpaceGameEntity> fingers_;
};

/// The first free silhouette of the letter's symbol within reach, in word order, is its target.
class CheckDistance final : public IExecuteSystem {
public:
    // Silhouettes that are filled or already promised are not in the group, so two letters of one
    // symbol released in the same frame cannot both choose the same one.
    explicit CheckDistance(SpaceGameContext& context)
        : letters_(context.GetGroup(M::CheckDistanceToSilhouette)),
          silhouettes_(context.GetGroup(
              AllOf(M::Silhouette, M::TransformObject).NoneOf(M::BusySilhouette, M::TargetSilhouette))) {}

    void Execute() override {
        for (SpaceGameEntity* letter : letters_.GetEntities()) {
            SpaceGameEntity* target = FindTarget(letter);
            if (target) {
                target->isTargetSilhouette(true);
                // PutLetterInRocket comes next in the order and picks up both flags in this frame.
                letter->isNeedPutLetterInRocket(true);
            } else {
                letter->isNeedLettingLetter(true);
            }
            letter->isCheckDistanceToSilhouette(false);
        }
    }

private:
    // Reach decides, not nearness: with two fitting silhouettes at 500 and 200, the one at 500 is
    // taken if it comes first. A distance of exactly 600 is out of reach, and null means that none
    // fits.
    SpaceGameEntity* FindTarget(const SpaceGameEntity* letter) const {
        const Vector3 from = ObjectOf(letter)->Position();
        for (SpaceGameEntity* silhouette : silhouettes_.GetEntities()) {
            if (silhouette->symbolLetter().value != letter->symbolLetter().value) continue;
            const float distance = Vector3::Distance(from, silhouette->transformObject().value->Position());
            if (distance < letter->minDistanceToSilhouette().value) return silhouette;
        }
        return nullptr;
    }

    Group<SpaceGameEntity> letters_;
    Group<SpaceGameEntity> silhouettes_;
};

/// The letter takes its silhouette's place on the rocket and rides with it from then on.
class PutLetterInRocket final : public IExecuteSystem {
public:
    explicit PutLetterInRocket(SpaceGameContext& context)
        : letters_(context.GetGroup(M::NeedPutLetterInRocket)),
          targets_(context.GetGroup(AllOf(M::TargetSilhouette).NoneOf(M::BusySilhouette))) {}

    void Execute() override {
        for (SpaceGameEntity* letter : letters_.GetEntities()) {
            for (SpaceGameEntity* silhouette : targets_.GetEntities()) Put(letter, silhouette);
            letter->isNeedPutLetterInRocket(false);
        }
    }

private:
    // Nothing in these systems clears PutLetter again, and it keeps the letter out of the groups
    // for tapping, selecting, letting go and starting to drift, so a letter once put cannot be
    // taken off.
    static void Put(SpaceGameEntity* letter, SpaceGameEntity* silhouette) {
        letter->isPutLetter(true);
        letter->isNeedReactionToCorrectLetter(true);
        letter->isNeedDanceLetterPutInRocket(true);
        letter->isNeedAddPutLettersInWord(true);
        letter->isNeedSoundLetter(true);
        letter->isNeedSoundPutLetter(true);
        letter->isReturnDefaultColor(true);
        letter->isSelect(false);
        // MoveSelectLetter and MoveLetterInSpace do not look at PutLetter, so without these two
        // lines they would go on moving the letter away from its place.
        letter->isNeedMoveLetterBehindFinger(false);
        letter->isNeedMovingLetterInSpace(false);
        letter->isNeedLoopSound(false);
        AnimatorOf(letter)->SetBool("GIGGLES", false);

        silhouette->isTargetSilhouette(false);
        // The promise made by CheckDistance becomes lasting, and the silhouette is not offered to
        // another letter.
        silhouette->isBusySilhouette(true);

        const Ref<Transform> object = ObjectOf(letter);
        const Ref<Transform> place = silhouette->transformObject().value;
        // The letter becomes a sibling of the silhouette, so the silhouette's local position is a
        // valid goal for it and stays one while the rocket moves. The tween below relies on this
        // having been done first.
        object->SetParent(place->Parent(), true);
        Tweens::Scale(object, kPutScale, kPutShrinkSeconds);
        Tweens::LocalMove(object, place->LocalPosition(), kPutMoveSeconds);
        // The letter hangs from the parent, not from the silhouette, so it is not switched off
        // along with it.
        place->sceneObject->SetActive(false);
    }

    Group<SpaceGameEntity> letters_;
    Group<SpaceGameEntity> targets_;
};

// Starts one random dance in the frame in which the letter is put, after GIGGLES has been switched
// off.
class DanceLetterPutInRocket final : public IExecuteSystem {
public:
    explicit DanceLetterPutInRocket(SpaceGameContext& context)
        : context_(context), letters_(context.GetGroup(M::NeedDanceLetterPutInRocket)) {}

    void Execute() override {
        for (SpaceGameEntity* letter : letters_.GetEntities()) {
            // The dance is already running when Dance returns; what is held here is the delayed
            // call that ends it.
            HoldTween(context_, LetterMoves::Dance(AnimatorOf(letter), LetterMoves::RandomDance()));
            letter->isNeedDanceLetterPutInRocket(false);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> letters_;
};

// Acts on request only. With four letters needed, a request at three put letters is just cleared,
// and one at four starts the ending. The number put is read here, not counted.
struct CheckAllPutLetters final : GroupSystem<SpaceGameEntity> {
    explicit CheckAllPutLetters(SpaceGameContext& context) : GroupSystem(context, M::NeedCheckPutLetters) {}

    void Process(SpaceGameEntity* word) override {
        if (word->amountPutLetter().value == word->countNeedLetterState().value) word->isNeedEndCutScene(true);
        word->isNeedCheckPutLetters(false);
    }
};

}  // namespace

// The order below is part of the behaviour. If CheckLettingLetter came after LettingLetters, for
// example, a letter would be sent back in the very frame of its release, and SelectLetter would
// have no chance to call that off.
FeatureLetters::FeatureLetters(SpaceGameContext& context, const std::shared_ptr<ISceneParameters>& sceneParameters,
                               Assets& assets) {
    Log::Info(fmt::format("Feature Letter Context: {}", context.Info().name));
    const std::shared_ptr<MinigameDesigner> designer =
        QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters)->Designer;
    // These three act at set-up only and leave behind the letters and places that
    // CreateObjectsLetters uses up.
    Add<InitializeCorrectLetters>(context);
    Add<InitializeWrongLetters>(context, sceneParameters);
    Add<SetPositionForSpawnLetters>(context);
    Add<CreateObjectsLetters>(context, designer, assets);
    Add<StartAnimationForLetters>(context);
    Add<CheckTapLetter>(context);
    Add<SelectLetter>(context);
    Add<CheckSelectLetter>(context);
    Add<CheckLettingLetter>(context);
    Add<LettingLetters>(context);
    Add<StartMoveLetterInSpace>(context);
    Add<MoveLetterInSpace>(context);
    Add<MoveSelectLetter>(context);
    Add<CheckDistance>(context);
    Add<PutLetterInRocket>(context);
    Add<DanceLetterPutInRocket>(context);
    Add<CheckAllPutLetters>(context);
}

}  // namespace Zelk::Quorvane::Games::Space
