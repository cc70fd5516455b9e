/*
 * Creates the letters that swim around the bathyscaphe once, hidden, then brings them out and
 * takes them off again as it travels. Where a letter stands is kept in entity tags: it moves
 * between Letter and InactiveLetter, or WrongLetter and InactiveWrongLetter, and the NeedSet flags
 * ask two reactive systems to swap the tag and to show or hide the object. GeneratedLetter draws
 * from the inactive tags, RenderingLetter and LetterLifeTime record what has been seen and for how
 * long, and RestartPositionLetterLogic acts on those records. The remaining systems voice a letter
 * and swim it towards a claw.
 */
#include <algorithm>
#include <limits>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/extensions/scene_extensions.h"
#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/core/language/string_data.h"
#include "app/core/sound/sounds.h"
#include "engine/animation/animator.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/tween/tweens.h"
#include "games/bathyscaphe/bootstrap.h"
#include "games/bathyscaphe/components.h"
#include "games/bathyscaphe/systems/common.h"
#include "games/bathyscaphe/systems/features.h"
#include "games/bathyscaphe/systems/systems.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

constexpr int kWrongLetters = 7;
constexpr float kLetterScale = 0.65f;
constexpr float kLetterDepth = -6;
constexpr float kStartAngleStep = 35;
// Largest turn to either side of the heading, so a new letter appears within a fan of 70 ahead of
// the bathyscaphe.
constexpr float kPlacementAngle = 35;
constexpr float kPlacementShare = 0.6f;
// Added once per failed try and not compounded: the distance factor runs 1, 1.15, 1.3, 1.45.
constexpr float kPlacementGrowth = 0.15f;
constexpr float kLettersApart = 2000;
// Starting value for the nearest distance when no letter is out. It has to stay at or above
// kLettersApart, or the search for a point would never end on an empty scene.
constexpr float kNoLetterDistance = 10000;
constexpr float kPopScale = 0.1f;
constexpr float kPopSeconds = 0.2f;
constexpr float kShrinkSeconds = 0.1f;
// Longer than kShrinkSeconds, so the shrink has finished by the time the letter is handed over for
// hiding.
constexpr float kShrinkWait = 0.15f;
constexpr float kRestScale = 0.7f;
constexpr float kSeenAfterSeconds = 1;
constexpr float kAwaySeconds = 1.5f;
constexpr float kFarShare = 1.5f;
constexpr float kClawBelow = 200;
constexpr float kSwimStep = 5;
constexpr const char* kBodyPath = "LETTER_PERS/MESHES_FINAL/BODY";

/// The templates whose letters take one of the two letter materials.
constexpr std::array<std::string_view, 10> massNameLetterNewColor{
    "Live_Э(Clone)", "Live_M(Clone)", "Live_П(Clone)", "Live_T(Clone)", "Live_W(Clone)",
    "Live_P(Clone)", "Live_E(Clone)", "Live_Й(Clone)", "Live_V(Clone)", "Live_I(Clone)"};

// Gives an empty reference when the template lacks the body path or the body has no child;
// RenderingLetter then treats the letter as not visible.
Ref<SkinnedMeshRenderer> BodyRenderer(const Ref<SceneObject>& letter) {
    const Ref<Transform> body = letter->transform->Find(kBodyPath);
    if (!body || body->ChildCount() == 0) return {};
    return body->GetChild(0)->sceneObject->GetComponent<SkinnedMeshRenderer>();
}

// An empty reference is a valid result here, so whoever plays an animation has to test the
// animator first.
Ref<Animator> FirstChildAnimator(const Ref<SceneObject>& letter) {
    return letter->transform->ChildCount() > 0 ? letter->transform->GetChild(0)->sceneObject->GetComponent<Animator>()
                                               : Ref<Animator>();
}

// Leaves the letter as it is unless its name is on the list and at least two materials are given.
// The material is picked once, before the loop, so that the parts of one body match; any material
// after the second goes unused.
void Recolour(const Ref<SceneObject>& copy, std::string_view name,
              const std::vector<std::shared_ptr<Material>>& materials) {
    if (std::ranges::find(massNameLetterNewColor, name) == massNameLetterNewColor.end() || materials.size() < 2) return;
    const std::shared_ptr<Material> material = materials[Random::Range(0, 2)];
    const Ref<Transform> body = copy->transform->Find(kBodyPath);
    if (!body) return;
    for (const Ref<Transform>& child : body->Children()) {
        if (const auto renderer = child->sceneObject->GetComponent<SkinnedMeshRenderer>())
            renderer->SetMaterial(material);
    }
}

/// The world width of the screen.
float ScreenWorldWidth() { return ScreenToWorld({Screen::Size().x, 0}).x - ScreenToWorld({0, 0}).x; }

// Integer range with its upper end left out, as the index picks in this code rely on: the results
// run from -200 to 199.
int RandomOffset() { return Random::Range(-200, 200); }

// PositionLetter and Position begin equal, but BringOut later replaces Position alone, so the two
// drift apart.
void AddLetterState(Entity* letter, Vector2 start) {
    letter->AddPositionLetter(start);
    letter->AddPosition(start);
    letter->AddRatioSpeed(1);
}

// The components that RenderingLetter, LetterLifeTime and RestartPositionLetterLogic read without
// asking whether they exist. A new kind of letter with the Letter or WrongLetter tag needs them
// too.
void AddWatch(Entity* letter, const Ref<SceneObject>& copy) {
    letter->AddSkinnedMeshRenderer(BodyRenderer(copy));
    letter->AddIsRenderer(false);
    letter->AddIsGetScreen(false);
    letter->AddPreviusDistance(0);
    letter->AddTimeSecondsPreviusDistance(0);
    letter->AddSecondsLetterOnScene(0);
}

// Makes one entity for each character of the syllable. A repeated character gets an entity of its
// own, told apart by its index in IDTarget.
class InitializeLettersSystems final : public IInitializeSystem {
public:
    InitializeLettersSystems(BathyscapheGameContext& context, std::vector<std::shared_ptr<Material>> materials,
                             std::shared_ptr<MinigameSceneParameters> parameters, Assets& assets)
        : context_(context),
          materials_(std::move(materials)),
          parameters_(std::move(parameters)),
          assets_(assets),
          parent_(SceneObject::Create("Letters")) {}

    // Without parameters the syllable is empty and no letter is made. A character that has no
    // template stops the start with an exception, since the word could not be completed without
    // it.
    void Initialize() override {
        const std::string syllable = parameters_ ? parameters_->Syllable : "";
        const std::vector<std::string> characters = Text::Characters(syllable);
        const float width = ScreenWorldWidth();
        for (std::size_t index = 0; index < characters.size(); ++index) {
            const std::string letterName = Text::ToUpper(characters[index]);
            const Ref<SceneObject> original = assets_.Get<SceneObject>(BundleName::PrefabLetterCharacters, letterName);
            if (!original) throw ArgumentError(fmt::format("no letter character {}", letterName));
            const Ref<SceneObject> copy = Instantiate(original, parent_->transform);
            copy->transform->SetLocalScale({kLetterScale, kLetterScale, 1});
            const Vector3 at = copy->transform->Position();
            copy->transform->SetPosition({at.x, at.y, kLetterDepth});

            const float r = Random::Range(0.f, width * 0.5f);
            // The turn goes by index from straight down: -35 for the first letter, 0 for the
            // second, 35 for the third. With the distance of 1 to 1.5 screen widths this spreads
            // the letters out beyond the view.
            const Vector2 direction =
                TurnClockwise({0, -1}, kStartAngleStep * static_cast<float>(index) - kStartAngleStep);
            Vector2 start = ViewCentre() + direction * (width + r);
            start.x += static_cast<float>(RandomOffset());
            start.y += static_cast<float>(RandomOffset());

            Entity* letter = context_.CreateEntity();
            letter->isMovable(true);
            letter->isLetter(true);
            letter->AddVoiceLetter(letterName);
            letter->AddTransformObject(copy->transform);
            AddLetterState(letter, start);
            // The index in the syllable, not the character, is what a sound request is matched
            // against in ReactionLetterOnVoiceInBathyscaphe.
            letter->AddIDTarget(static_cast<int>(index));
            AddWatch(letter, copy);
            letter->AddAnimator(FirstChildAnimator(copy));
            copy->AddComponent<LetterOnScene>();
            copy->AddComponent<SceneObjectsOnScene>();
            Recolour(copy, copy->name, materials_);
            // The letter was tagged Letter above; this flag makes SetInactiveLetter hide it and
            // retag it InactiveLetter, which puts it in the pool GeneratedLetter draws from.
            letter->isNeedSetInActiveLetter(true);
        }
    }

private:
    BathyscapheGameContext& context_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::shared_ptr<MinigameSceneParameters> parameters_;
    Assets& assets_;
    Ref<SceneObject> parent_;
};

// Makes the wrong letters from the symbols the pool picks for this syllable. Unlike right letters
// they carry a speed and a rotation speed, and have neither a voice nor an IDTarget.
class InitializeWrongLetter final : public IInitializeSystem {
public:
    InitializeWrongLetter(BathyscapheGameContext& context, std::vector<std::shared_ptr<Material>> materials,
                          Assets& assets, std::vector<std::string> alphabet,
                          std::shared_ptr<MinigameSceneParameters> parameters)
        : context_(context),
          materials_(std::move(materials)),
          assets_(assets),
          alphabet_(std::move(alphabet)),
          parameters_(std::move(parameters)),
          parent_(SceneObject::Create("WrongLetters")),
          letters_(context.GetGroup(M::Letter)) {}

    void Initialize() override {
        // Upper case, like the template names used for the right letters, so that the pool
        // compares the syllable in the same form.
        const std::string syllable = Text::ToUpper(parameters_ ? parameters_->Syllable : "");
        const SeededSymbolPool pool(alphabet_, syllable, kWrongLetters);
        const auto templates = assets_.GetDictionary<SceneObject>(BundleName::PrefabLetterCharacters, pool.AllWrong);
        std::vector<Ref<SceneObject>> originals;
        for (const auto& [name, original] : templates) originals.push_back(original);
        // The depth scale is 0.01 here but 1 for right letters, which is why later scaling reads z
        // from the object and passes it on unchanged.
        const std::vector<Ref<SceneObject>> copies = SceneObjectExtensions::InstantiateEach(
            originals, parent_->transform, Vector3{kLetterScale, kLetterScale, 0.01f});
        const float width = ScreenWorldWidth();
        for (const Ref<SceneObject>& copy : copies) {
            const Vector3 at = copy->transform->Position();
            copy->transform->SetPosition({at.x, at.y, kLetterDepth});
            Vector2 start;
            // About one letter in ten skips this branch and keeps the default start. The others
            // begin 2.2 to 3 screen widths from the centre before the offset: with a width of
            // 2000, between 4400 and 6000. BringOut sets a fresh Position in either case.
            if (Random::Range(0.f, 1.f) >= 0.1f) {
                const float r = Random::Range(width * 1.2f, width * 2);
                const Vector2 direction = TurnClockwise({0, -1}, static_cast<float>(Random::Range(-35, 35)));
                start = ViewCentre() + direction * (width + r);
                start.x += static_cast<float>(RandomOffset());
                start.y += static_cast<float>(RandomOffset());
            }
            Entity* letter = context_.CreateEntity();
            letter->isMovable(true);
            letter->isWrongLetter(true);
            letter->AddTransformObject(copy->transform);
            AddLetterState(letter, start);
            letter->AddSpeed(600);
            letter->AddSpeedRotationBathyscaphe(5);
            AddWatch(letter, copy);
            copy->AddComponent<SceneObjectsOnScene>();
            copy->AddComponent<WrongLetterOnScene>();
            letter->AddAnimator(FirstChildAnimator(copy));
            // The copies lost "(Clone)"; the list names the engine's copies.
            Recolour(copy, copy->name + "(Clone)", materials_);
            letter->isNeedSetInActiveLetter(true);
        }
    }

private:
    BathyscapheGameContext& context_;
    std::vector<std::shared_ptr<Material>> materials_;
    Assets& assets_;
    std::vector<std::string> alphabet_;
    std::shared_ptr<MinigameSceneParameters> parameters_;
    Ref<SceneObject> parent_;
    Group<Entity> letters_;
};

// Tops up the letters in the scene to the amounts the counter entity asks for, choosing at random
// among the inactive ones.
class GeneratedLetter final : public IExecuteSystem {
public:
    explicit GeneratedLetter(BathyscapheGameContext& context)
        : context_(context),
          counters_(context.GetGroup(M::AmountRightLetterOnScene)),
          right_(context.GetGroup(AnyOf(M::Letter))),
          wrong_(context.GetGroup(AnyOf(M::WrongLetter))),
          inactiveRight_(context.GetGroup(AnyOf(M::InactiveLetter))),
          inactiveWrong_(context.GetGroup(AnyOf(M::InactiveWrongLetter))),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)),
          cameras_(context.GetGroup(AnyOf(M::Camera))) {}

    // Brings out at most one right letter per call, and wrong letters only when no right one is
    // short. The counts change only once SetActiveLetter has swapped the tags, so that system has
    // to run before the next call; otherwise the same shortage would be counted again.
    void Execute() override {
        for (Entity* camera : cameras_.GetEntities()) {
            for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
                for (Entity* counter : counters_.GetEntities()) {
                    // Has to be stored before BringOut, because PlacementPoint measures its
                    // distances in screen widths.
                    sizeScreen_ = camera->sizeScreenWorld().value;
                    context_.isNeedCreateNewLetter(false);
                    if (counter->amountRightLetterOnScene().value > right_.Count()) {
                        BringOut(inactiveRight_, bathyscaphe, true);
                        return;
                    }
                    if (counter->amountWrongLetterOnScene().value > wrong_.Count())
                        BringOut(inactiveWrong_, bathyscaphe, false);
                }
            }
        }
    }

private:
    // Places the letter and resets its records while it is still hidden; SetActiveLetter shows it
    // afterwards. An empty pool is a quiet no-op.
    void BringOut(const Group<Entity>& inactive, const Entity* bathyscaphe, bool right) {
        const auto letters = inactive.GetEntities();
        if (letters.empty()) return;
        Entity* letter = letters[Random::Range(0, static_cast<int>(letters.size()))];
        letter->isNeedSetActiveLetter(true);
        letter->ReplacePosition(PlacementPoint(Heading(bathyscaphe)));
        // Measured from the new place. With the old distance left in, the jump itself could count
        // as swimming away, and old time away could get the letter taken off soon after it
        // appears.
        letter->previusDistance().value = Vector2::Distance(letter->position().value, ViewCentre());
        letter->timeSecondsPreviusDistance().value = 0;
        // RenderingLetter can mark a letter as seen again while it shrinks. Without this reset a
        // right letter returning outside the view would look as if it had just left the screen.
        // The zeroed seconds also give it a new second before its visibility is recorded.
        if (right) {
            letter->secondsLetterOnScene().seconds = 0;
            letter->isRenderer().value = false;
        }
        const Ref<Transform> object = letter->transformObject().value;
        const float z = object->LocalScale().z;
        // Set small before the object is shown, so the letter grows from 0.1 to 0.65 instead of
        // flashing up at its resting scale.
        object->SetLocalScale({kPopScale, kPopScale, z});
        Tweens::NewSequence().Append(Tweens::Scale(object, Vector3{kLetterScale, kLetterScale, z}, kPopSeconds));
    }

    /// Where the bathyscaphe travels, in world terms; straight up when it stands still.
    static Vector2 Heading(const Entity* bathyscaphe) {
        // The needed direction has y the other way up from the world: {0.6, 0.8} becomes {0.6,
        // -0.8}.
        const Vector2 need = bathyscaphe->vectorDirectionNeed().value;
        const Vector2 heading{need.x, -need.y};
        // A finger held on the bathyscaphe leaves no heading, and no try would then move the point.
        return heading.SqrMagnitude() > 0 ? heading : Vector2{0, 1};
    }

    // Tries random points in the fan ahead until one is at least kLettersApart from every letter
    // out. There is no limit on tries; the loop ends because the distance grows each time, which
    // requires a screen width above zero and a heading that is not zero. For a width of 3000 and a
    // heading of length 1 the tries lie at 1800, 2070, 2340 and so on.
    Vector2 PlacementPoint(Vector2 heading) const {
        for (int attempt = 0;; ++attempt) {
            const Vector2 direction = TurnClockwise(heading, Random::Range(-kPlacementAngle, kPlacementAngle));
            const float distance =
                kPlacementShare * sizeScreen_.x * (1 + kPlacementGrowth * static_cast<float>(attempt));
            const Vector2 point = ViewCentre() + direction * distance;
            float nearest = kNoLetterDistance;
            // Both kinds count, so a wrong letter never comes out on top of a right one, nor the
            // other way round.
            for (const Group<Entity>* out : {&right_, &wrong_}) {
                for (const Entity* letter : out->GetEntities())
                    nearest = std::min(nearest, Vector2::Distance(point, letter->position().value));
            }
            if (nearest >= kLettersApart) return point;
        }
    }

    BathyscapheGameContext& context_;
    Group<Entity> counters_;
    Group<Entity> right_;
    Group<Entity> wrong_;
    Group<Entity> inactiveRight_;
    Group<Entity> inactiveWrong_;
    Group<Entity> bathyscaphes_;
    Group<Entity> cameras_;
    // Written by Execute from the camera on each pass; it holds nothing useful before that.
    Vector2 sizeScreen_;
};

// Answers the request to hide a letter: switches its object off and moves its tag to the matching
// inactive one.
struct SetInactiveLetter final : ReactiveSystem<Entity> {
    explicit SetInactiveLetter(BathyscapheGameContext& context)
        : ReactiveSystem(context, M::NeedSetInActiveLetter.Added()) {}

    // The flag may have been cleared between the trigger and the reaction, so it is tested again.
    bool Filter(Entity* letter) override { return letter->isNeedSetInActiveLetter(); }

    void React(const std::vector<Entity*>& letters) override {
        for (Entity* letter : letters) {
            if (const Ref<Transform>& object = letter->transformObject().value) object->sceneObject->SetActive(false);
            // Cleared at once, because the system is triggered by the flag being added; left set,
            // the next request would go unnoticed.
            letter->isNeedSetInActiveLetter(false);
            // The tags are exclusive: the old one goes as the new one comes. With both set, a
            // letter would be counted as out and offered for bringing out at the same time.
            if (letter->isLetter()) {
                letter->isLetter(false);
                letter->isInactiveLetter(true);
            } else if (letter->isWrongLetter()) {
                letter->isWrongLetter(false);
                letter->isInactiveWrongLetter(true);
            }
        }
    }
};

// The reverse of SetInactiveLetter. Swapping the tag here is what raises the counts that
// GeneratedLetter compares.
struct SetActiveLetter final : ReactiveSystem<Entity> {
    explicit SetActiveLetter(BathyscapheGameContext& context)
        : ReactiveSystem(context, M::NeedSetActiveLetter.Added()) {}

    bool Filter(Entity* letter) override { return letter->isNeedSetActiveLetter(); }

    void React(const std::vector<Entity*>& letters) override {
        for (Entity* letter : letters) {
            if (const Ref<Transform>& object = letter->transformObject().value) object->sceneObject->SetActive(true);
            letter->isNeedSetActiveLetter(false);
            if (letter->isInactiveLetter()) {
                letter->isInactiveLetter(false);
                letter->isLetter(true);
            } else if (letter->isInactiveWrongLetter()) {
                letter->isInactiveWrongLetter(false);
                letter->isWrongLetter(true);
            }
        }
    }
};

// Takes letters off once they are of no more use, so that they return to the inactive pool and can
// come out again ahead of the bathyscaphe. Letters already shrinking carry DeleteLetter and are
// left out of the group.
class RestartPositionLetterLogic final : public IExecuteSystem {
public:
    explicit RestartPositionLetterLogic(BathyscapheGameContext& context)
        : letters_(context.GetGroup(AnyOf(M::Letter, M::WrongLetter).NoneOf(M::DeleteLetter))),
          cameras_(context.GetGroup(AnyOf(M::Camera))),
          tentacles_(context.GetGroup(AllOf(M::Tentacles, M::TentacleTargetTransform))) {}

    // A letter goes for one of three reasons: it has been seen and then left the view, it is more
    // than 1.5 screen widths away (4500 for a width of 3000), or it has moved away for over 1.5
    // seconds without being seen.
    void Execute() override {
        const Vector2 centre = ViewCentre();
        for (Entity* camera : cameras_.GetEntities()) {
            const Vector2 size = camera->sizeScreenWorld().value;
            for (Entity* letter : letters_.GetEntities()) {
                const float distance = Vector2::Distance(letter->position().value, centre);
                // Adds up the time spent moving away. Coming closer pauses the sum but does not
                // reset it; BringOut does.
                if (distance > letter->previusDistance().value)
                    letter->timeSecondsPreviusDistance().value += Time::Delta();
                // Stored only after the comparison above, which needs the distance from the
                // previous pass.
                letter->previusDistance().value = distance;
                const bool unseenAway = letter->timeSecondsPreviusDistance().value > kAwaySeconds &&
                                        !letter->isRenderer().value && !letter->isLetterMoveInTentacle();
                if (!letter->isGetScreen().value && distance <= kFarShare * size.x && !unseenAway) continue;
                // A letter that a claw reaches for or carries stays out: taken off, it would never be put in, and
                // input, blocked for the catch, would stay blocked.
                if (IsTargeted(letter)) continue;
                TakeOff(letter);
            }
        }
    }

private:
    // Covers the whole catch: a claw aiming at the letter, the letter swimming to the claw, and
    // the letter on its way into the bathyscaphe.
    bool IsTargeted(const Entity* letter) const {
        if (letter->hasLetterMoveToTentacle() || letter->isLetterMoveToBathyscaphe()) return true;
        const Ref<Transform>& object = letter->transformObject().value;
        return std::ranges::any_of(tentacles_.GetEntities(), [&](const Entity* tentacle) {
            return tentacle->tentacleTargetTransform().value == object;
        });
    }

    // Shrinks the letter and, after a short wait, asks SetInactiveLetter to hide it. A wrong
    // letter that is spinning is first freed from its pivot.
    static void TakeOff(Entity* letter) {
        const Ref<Transform> object = letter->transformObject().value;
        if (letter->isRotationWrongLetter()) {
            letter->isNotNeedSyncPositionAndTransform(false);
            // Takes the place the spin has carried the object to, so that the entity's position
            // agrees with it once syncing is on again.
            letter->ReplacePosition(object->Position().XY());
            const Ref<Transform> pivot = object->Parent();
            const Ref<SceneObject> parent = SceneObject::Find("WrongLetters");
            // Has to come before the pivot is destroyed, because destroying a parent destroys its
            // children as well. Without the WrongLetters object the letter moves to the scene's
            // root.
            object->SetParent(parent ? parent->transform : Ref<Transform>(), true);
            object->SetLocalRotation(Quaternion::Identity());
            // The shared container must never be destroyed with a pivot, hence the comparison. The
            // tweens are stopped first so that none goes on driving a destroyed transform.
            if (pivot && (!parent || pivot != parent->transform)) {
                Tweens::Kill(pivot);
                Destroy(pivot->sceneObject);
            }
        }
        const float z = object->LocalScale().z;
        // Drops the letter out of this system's group, so it is not taken off a second time during
        // the 0.15 seconds before the callback.
        letter->isDeleteLetter(true);
        letter->isGetScreen().value = false;
        letter->isRenderer().value = false;
        // The entity or its object can be gone by the time the callback runs, for instance when
        // the game ends, so both are held as references and tested there.
        const Ref<Entity> kept = letter;
        Tweens::NewSequence()
            .Insert(0, Tweens::Scale(object, Vector3{kPopScale, kPopScale, z}, kShrinkSeconds))
            .CallAt(kShrinkWait, [kept, object, z] {
                if (!kept) return;
                kept->isRotationWrongLetter(false);
                kept->isDeleteLetter(false);
                if (object) object->SetLocalScale({kRestScale, kRestScale, z});
                // Raised last, when the shrink is over and the other marks are cleared, so that
                // the letter enters the pool ready to be used again.
                kept->isNeedSetInActiveLetter(true);
            });
    }

    Group<Entity> letters_;
    Group<Entity> cameras_;
    Group<Entity> tentacles_;
};

// Notices when a letter that has been on screen leaves it, and records that for
// RestartPositionLetterLogic.
struct RenderingLetter final : GroupSystem<Entity> {
    explicit RenderingLetter(BathyscapheGameContext& context)
        : GroupSystem(context, AnyOf(M::Letter, M::WrongLetter).NoneOf(M::InactiveLetter)) {}

    // The first test needs isRenderer from an earlier pass, so it must stay ahead of the
    // assignment at the end. A letter visible at 1.2 seconds is marked as seen; when it is then
    // invisible, isGetScreen is set and stays set until TakeOff clears it. One moving in a
    // tentacle is exempt.
    void Process(Entity* letter) override {
        const Ref<SkinnedMeshRenderer>& body = letter->skinnedMeshRenderer().skinnedMeshRenderer;
        const bool visible = body && body->IsVisible();
        if (!visible && letter->isRenderer().value && !letter->isLetterMoveInTentacle())
            letter->isGetScreen().value = true;
        if (letter->secondsLetterOnScene().seconds > kSeenAfterSeconds) letter->isRenderer().value = visible;
    }
};

// Counts the seconds a letter is out, which RenderingLetter compares with kSeenAfterSeconds.
// BringOut restarts the count for right letters; for wrong ones it runs on from one outing to the
// next.
struct LetterLifeTime final : GroupSystem<Entity> {
    explicit LetterLifeTime(BathyscapheGameContext& context)
        : GroupSystem(context, AnyOf(M::Letter, M::WrongLetter).NoneOf(M::InactiveLetter)) {}

    void Process(Entity* letter) override { letter->secondsLetterOnScene().seconds += Time::Delta(); }
};

// Answers a request, given by syllable index, to voice a letter and let it show joy.
class ReactionLetterOnVoiceInBathyscaphe final : public IExecuteSystem {
public:
    explicit ReactionLetterOnVoiceInBathyscaphe(BathyscapheGameContext& context)
        : letters_(context.GetGroup(M::VoiceLetter)),
          requests_(context.GetGroup(AnyOf(M::IDLetterReactionOnSoundInBathyscaphe))) {}

    // Serves one request per call and returns right after destroying it, so neither loop goes on
    // with a dead entity. A request that matches no letter stays for later calls. The voice plays
    // either way, but the animation needs an animator and a letter that no longer has the Letter
    // tag.
    void Execute() override {
        for (Entity* request : requests_.GetEntities()) {
            for (Entity* letter : letters_.GetEntities()) {
                if (!letter->hasIDTarget() ||
                    letter->iDTarget().value != request->iDLetterReactionOnSoundInBathyscaphe().value)
                    continue;
                Sounds::VoiceLetter(letter->voiceLetter().value);
                if (!letter->isLetter() && letter->animator().animator)
                    letter->animator().animator->SetTrigger("JOYFULL_SHORT");
                request->RemoveIDLetterReactionOnSoundInBathyscaphe();
                request->Destroy();
                return;
            }
        }
    }

private:
    Group<Entity> letters_;
    Group<Entity> requests_;
};

/// A right letter near a reaching claw swims towards it.
class NeedLetterMoveToTentacle final : public IExecuteSystem {
public:
    explicit NeedLetterMoveToTentacle(BathyscapheGameContext& context)
        : context_(context), tentacles_(context.GetGroup(AllOf(M::Tentacles, M::TargetLetter))) {}

    // The component is added once, so the first claw to come near keeps the letter even if the
    // other one reaches for it too. It also makes RestartPositionLetterLogic leave the letter in
    // the scene.
    void Execute() override {
        for (Entity* tentacle : tentacles_.GetEntities()) {
            if (!tentacle->hasTargetDistance() || tentacle->targetDistance().value >= distanceClaw) continue;
            Entity* letter = context_.GetEntityWithTransformObject(tentacle->tentacleTargetTransform().value);
            if (letter && !letter->hasLetterMoveToTentacle())
                letter->AddLetterMoveToTentacle(tentacle->tentacleCenter().value);
        }
    }

    // The limit itself is excluded: at 500 the letter does not react yet, at 499 it does.
    float distanceClaw = 500;

private:
    BathyscapheGameContext& context_;
    Group<Entity> tentacles_;
};

// Carries out the swim that NeedLetterMoveToTentacle starts, for as long as the letter keeps the
// Letter tag.
struct LetterMoveToTentacle final : GroupSystem<Entity> {
    explicit LetterMoveToTentacle(BathyscapheGameContext& context)
        : GroupSystem(context, AllOf(M::Letter, M::LetterMoveToTentacle)) {}

    // Steps from the object's place but writes only the entity's position, so progress depends on
    // the transform following that position between calls. The goal lies 200 below the claw's
    // centre. A letter 12 away at equal depth covers 5, 5 and then 2, as MoveTowards does not
    // overshoot; a difference in depth would use up part of each step.
    void Process(Entity* letter) override {
        const Ref<Transform>& claw = letter->letterMoveToTentacle().tentacle;
        const Ref<Transform>& object = letter->transformObject().value;
        if (!claw || !object) return;
        const Vector3 centre = claw->Position();
        const Vector3 moved =
            Vector3::MoveTowards(object->Position(), {centre.x, centre.y - kClawBelow, centre.z}, kSwimStep);
        letter->position().value = moved.XY();
    }
};

}  // namespace

namespace Systems {

// These functions let the hidden systems be created on their own, outside the feature. The
// namespace in front of the class name is needed because the plain name means the function itself
// here.
std::unique_ptr<ISystem> GeneratedLetter(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::GeneratedLetter>(context);
}
std::unique_ptr<ISystem> SetActiveLetter(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::SetActiveLetter>(context);
}
std::unique_ptr<ISystem> RestartPositionLetterLogic(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::RestartPositionLetterLogic>(context);
}

}  // namespace Systems

// The order is part of the logic: letters are made before they are managed, the two tag swaps
// follow GeneratedLetter so that its choice takes effect in the same pass, and the swim towards a
// claw starts in the pass that detects it.
FeatureLetters::FeatureLetters(BathyscapheGameContext& context, std::shared_ptr<BathyscapheInputData> inputData,
                               std::shared_ptr<MinigameSceneParameters> parameters, Assets& assets) {
    // Without input data the list is empty, and Recolour then leaves the templates' own materials
    // in place.
    const std::vector<std::shared_ptr<Material>> materials =
        inputData ? inputData->materialLetter : std::vector<std::shared_ptr<Material>>();
    Add<InitializeLettersSystems>(context, materials, parameters, assets);
    Add<InitializeWrongLetter>(context, materials, assets, App::StringData().LettersLanguage.Current(), parameters);
    Add<GeneratedLetter>(context);
    Add<SetInactiveLetter>(context);
    Add<SetActiveLetter>(context);
    Add<RestartPositionLetterLogic>(context);
    Add<RenderingLetter>(context);
    Add<LetterLifeTime>(context);
    Add<ReactionLetterOnVoiceInBathyscaphe>(context);
    Add<NeedLetterMoveToTentacle>(context);
    Add<LetterMoveToTentacle>(context);
}

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
