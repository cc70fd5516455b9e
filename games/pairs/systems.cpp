/*
 * Runs a find-the-pair game in which two copies of each character hide in boxes and the player
 * opens them two at a time. Letters and boxes are entities of two contexts, joined by an equal id,
 * and the systems pass work on through flags, timers and results set on them. A box goes from
 * closed through opening to opened, is compared, and then either counts as matched or runs through
 * closing back to closed. Once enough boxes are matched, the finish cutscene plays and the
 * executor is told. The initialisers need the level settings in place and the letters created
 * first.
 */
#include "games/pairs/systems.h"

#include <algorithm>
#include <utility>

#include "app/core/app.h"
#include "app/core/extensions/scene_extensions.h"
#include "app/core/services/ad_engine.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/minigames_sounds_manager.h"
#include "app/core/sound/music.h"
#include "app/world/components/boxes.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/letters.h"
#include "app/world/components/shared.h"
#include "app/world/letters/animation_feature.h"
#include "app/world/letters/animator_feature.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "games/pairs/bootstrap.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Boxes {
namespace {

using LL = LiveLettersMatcher;
using BM = BoxesGameMatcher;
using LetterEntity = LiveLettersEntity;
using BoxEntity = BoxesGameEntity;

// OpeningSeconds picks between these two by the hider name; the result is how long a pressed box
// counts as opening before it becomes opened.
constexpr float kBoxOpeningSeconds = 1.583333f;
constexpr float kOtherOpeningSeconds = 1.083333f;
// The first wait of both idle timers; afterwards closed boxes follow kClosedIdleSeconds and
// waiting ones kWaitingIdleSeconds.
constexpr float kFirstIdleSeconds = 5;
constexpr float kClosedIdleSeconds = 3;
constexpr float kWaitingIdleSeconds = 5;
// Time between a matched box leaving its letter and the smoke being spawned.
constexpr float kFlyAwaySeconds = 0.1f;
// Added to y, so a box part at y 400 gets its smoke at y 250.
constexpr float kSmokeDrop = -150;
constexpr float kLowerRowDepth = 50;
// Becomes the z scale of a letter, not a position.
constexpr float kFlatDepth = 0.01f;
// Each mesh list in the random visuals must hold at least this many entries, because
// Boxes_CreateRandomBoxHiders reads them with at(), which throws on a missing index.
constexpr int kMeshChoices = 3;
// Boxes_WaitForBoxClosing also reads the closing state and its length from this layer.
constexpr int kBodyLayer = 0;
constexpr int kFaceLayer = 1;

// Reads through the settings entity without a check, so that entity must exist before a system
// that needs the level settings runs.
const Vantorin::Components::BoxesGameLevelSettings& Settings(BoxesGameContext& game) {
    return game.settingsEntity()->boxesGameLevelSettings();
}

const LiveLetterBoxesAnimatorStates& States(BoxesGameContext& game) {
    return *Settings(game).boxesAnimatorStatesSettings;
}

// Box and letter live in different contexts and share a number: boxesRelevantLetterId equals
// liveLetterId. The box itself must not be null. The letter may be absent, which AnimatorOf and
// RootOf accept.
LetterEntity* LetterOf(LiveLettersContext& letters, const BoxEntity* box) {
    return letters.GetEntityWithLiveLetterId(box->boxesRelevantLetterId().value);
}

BoxEntity* BoxOf(BoxesGameContext& game, const LetterEntity* letter) {
    return game.GetEntityWithBoxesRelevantLetterId(letter->liveLetterId().value);
}

// Gives null for a missing letter or animator, so it can be chained onto LetterOf. The animator is
// the one on the root's first child, not the root animator that the timelines bind.
Animator* AnimatorOf(const LetterEntity* letter) {
    return letter && letter->hasAnimator() ? letter->animator().value.Get() : nullptr;
}

Ref<Transform> RootOf(const LetterEntity* letter) {
    return letter && letter->hasTransform() ? letter->transform().value : Ref<Transform>();
}

/// The hider of a letter: first child, "OBJECTS", "BOX_CONTROL".
Ref<Transform> HiderOf(const LetterEntity* letter) {
    // Throws instead of returning nothing, so callers can use the result at once. The path holds
    // while the box hangs under its letter; with hider BOX a match detaches it.
    const Ref<Transform> root = RootOf(letter);
    if (!root || root->ChildCount() == 0) throw InvalidOperationError("A letter of the pairs game has no character");
    const Ref<Transform> objects = root->GetChild(0)->Find("OBJECTS");
    const Ref<Transform> hider = objects ? objects->Find("BOX_CONTROL") : Ref<Transform>();
    if (!hider) throw InvalidOperationError("A letter of the pairs game has no OBJECTS/BOX_CONTROL");
    return hider;
}

// Asking for the character component keeps out the other entities of this context: the audio
// source holder, the detached boxes and the smoke.
std::vector<LetterEntity*> Letters(LiveLettersContext& letters) {
    return letters.GetEntities(AllOf(LL::LiveLetterCharacter));
}

void PlayReaction(Animator* animator, const std::string& body, const std::string& face) {
    if (!animator) return;
    // A wrong answer passes an empty body name, which leaves the body layer in its present state
    // and changes the face alone.
    if (!body.empty()) animator->Play(body, kBodyLayer);
    animator->Play(face, kFaceLayer);
}

// Camera and audio source

class Boxes_InitializeAudioSourceSystem final : public IInitializeSystem {
public:
    explicit Boxes_InitializeAudioSourceSystem(LiveLettersContext& letters) : letters_(letters) {}

    void Initialize() override {
        const Ref<Camera> camera = Camera::Main();
        // Without a camera no audio holder is created, and Boxes_PlayAudioSystem then drops the
        // sounds.
        if (!camera) return;
        IBannerShowed& ads = App::AdService().AdEngine();
        const BannerConfiguration configuration = App::AdService().AdEngine().BannerConfiguration();
        Vector3 local = camera->transform->LocalPosition();
        // The offsets apply when a banner is on screen and has settings; otherwise y returns to 0
        // and the orthographic size stays as it is.
        if (configuration.Settings && ads.BannerIsShowing()) {
            local.y = configuration.Settings->OffsetYCamera;
            camera->orthographicSize = configuration.Settings->CameraOrthographicSize;
        } else {
            local.y = 0;
        }
        camera->transform->SetLocalPosition(local);
        // Holds the camera's audio source so that Boxes_PlayAudioSystem can find it through the
        // context.
        LetterEntity* source = letters_.CreateEntity();
        source->AddAudioSource(camera->GetComponent<AudioSource>());
        source->AddTransform(camera->transform);
    }

private:
    LiveLettersContext& letters_;
};

// Letters and boxes

class Boxes_CreateLiveLetters final : public IInitializeSystem {
public:
    Boxes_CreateLiveLetters(LiveLettersContext& letters, BoxesGameContext& game, Assets& assets,
                            BundleName characterBundle, std::vector<std::string> characterNames)
        : letters_(letters),
          game_(game),
          assets_(assets),
          characterBundle_(characterBundle),
          characterNames_(std::move(characterNames)) {}

    // Each character is instantiated twice, and each copy gets a letter entity and a box entity
    // with the same id. With characters A and B the ids are 0 and 1 for A, 2 and 3 for B. A pair
    // is later recognised by the equal character key, not by its ids.
    void Initialize() override {
        int id = 0;
        for (const auto& [key, character] : assets_.GetDictionary<SceneObject>(characterBundle_, characterNames_)) {
            for (int copy = 0; copy < 2; ++copy) {
                const Ref<SceneObject> root = SceneObjectExtensions::Instantiate(character);
                root->transform->SetPosition({});
                root->transform->SetLocalScale(Vector3::One());
                if (!root->GetComponent<ClickedBehaviour>()) root->AddComponent<ClickedBehaviour>();
                // The animator is taken from the first child below, so a character without
                // children cannot be used.
                if (root->transform->ChildCount() == 0) throw InvalidOperationError("The letter " + key + " is empty");

                LetterEntity* letter = letters_.CreateEntity();
                letter->AddLiveLetterCharacter(key, key);
                letter->AddTransform(root->transform);
                letter->AddAnimator(root->transform->GetChild(0)->sceneObject->GetComponent<Animator>());
                letter->AddLiveLetterId(id);
                letter->AddHandHelperMember(root->AddComponent<HandHelper::HandHelperMemberPairs>());
                letter->AddHandHelperTarget(root->AddComponent<HandHelper::HandHelperTargetPairs>());
                letter->AddHandHelperPairIndex(pairIndex_++);
                letter->isHandHelperElementActive(true);

                // The box starts blocked and locked, so it cannot be opened during the start
                // cutscene. Boxes_HideLiveLetters lifts the lock and marks it closed, and
                // Boxes_BlockTapSystem then lifts the block.
                BoxEntity* box = game_.CreateEntity();
                box->isBoxesGameUnit(true);
                box->AddBoxesRelevantLetterId(id);
                box->isBoxesBoxBlocked(true);
                box->isBoxesBoxLocked(true);
                ++id;
            }
        }
    }

private:
    LiveLettersContext& letters_;
    BoxesGameContext& game_;
    Assets& assets_;
    BundleName characterBundle_;
    std::vector<std::string> characterNames_;
    // Grows by one per copy, not per character, so the two copies of a character carry different
    // numbers.
    int pairIndex_ = 0;
};

// Gives the hider of each letter a random look. One index is drawn per letter and used for body,
// front, left and right alike, so the parts of a box match. Parts are found by object name, and
// one with another name keeps its mesh. Without random visuals in the settings nothing is changed.
class Boxes_CreateRandomBoxHiders final : public IInitializeSystem {
public:
    Boxes_CreateRandomBoxHiders(LiveLettersContext& letters, BoxesGameContext& game) : letters_(letters), game_(game) {}

    void Initialize() override {
        const auto& visual = Settings(game_).boxesRandomMeshes;
        if (!visual) return;
        const RandomizeHiderVisual::BoxesRandomMeshes& meshes = visual->boxesRandomMeshes;
        for (LetterEntity* letter : Letters(letters_)) {
            const Ref<Transform> hider = HiderOf(letter);
            // The upper bound is exclusive: three choices give 0, 1 or 2.
            const int index = Random::Range(0, kMeshChoices);
            for (const Ref<MeshRenderer>& part : hider->GetComponentsInChildren<MeshRenderer>(true)) {
                const std::string& name = part->sceneObject->name;
                if (name == "BOX_BODY") part->mesh = meshes.BodyMeshes.at(index);
                if (name == "FRONT_PART") part->mesh = meshes.FrontMeshes.at(index);
                if (name == "LEFT_PART") part->mesh = meshes.LeftPartMeshes.at(index);
                if (name == "RIGHT_PART") part->mesh = meshes.RightPartMeshes.at(index);
            }
        }
    }

private:
    LiveLettersContext& letters_;
    BoxesGameContext& game_;
};

// Cutscenes

class Boxes_ReplaceTimelineBindings final : public IInitializeSystem {
public:
    Boxes_ReplaceTimelineBindings(LiveLettersContext& letters, BoxesGameContext& game)
        : letters_(letters), game_(game) {}

    void Initialize() override {
        std::vector<LetterEntity*> letters;
        // Shuffled once and used for both timelines, so a letter that takes the third place in the
        // start cutscene takes the third place in the finish as well.
        for (LetterEntity* letter : Utils::Utils::Shuffle(Letters(letters_))) letters.push_back(letter);
        Bind(Settings(game_).startTimelineDirector, letters, true);
        Bind(Settings(game_).finishTimelineDirector, letters, false);
    }

private:
    // Walks the outputs in order and hands each place to the next letter. A place is a
    // LETTER_CONTROL output for the root followed by a LETTER_PERS output for the character, and
    // index moves on after LETTER_PERS: control, pers, control, pers binds letters 0, 0, 1, 1.
    // With the two reversed, a control would go to the following letter. Other outputs are left as
    // they are, and a timeline with fewer places leaves the remaining letters unbound.
    static void Bind(const Ref<TimelinePlayer>& director, const std::vector<LetterEntity*>& letters,
                     bool addAnimators) {
        if (!director) return;
        std::size_t index = 0;
        for (const TimelineOutput& output : director->Outputs()) {
            if (output.streamName != "LETTER_CONTROL" && output.streamName != "LETTER_PERS") continue;
            if (index >= letters.size()) {
                throw InvalidOperationError("The timeline " + director->sceneObject->name +
                                            " has more letters than the game");
            }
            const Ref<Transform> root = RootOf(letters[index]);
            if (output.streamName == "LETTER_CONTROL") {
                Ref<Animator> animator = root->GetComponent<Animator>();
                // The start timeline adds a missing root animator; the finish timeline uses one if
                // it is there and otherwise binds the scene object.
                if (addAnimators && !animator) animator = root->sceneObject->AddComponent<Animator>();
                director->Bind(output, animator ? Handle(animator) : Handle(root->sceneObject));
            } else {
                director->Bind(output, letters[index]->animator().value);
                ++index;
            }
        }
    }

    LiveLettersContext& letters_;
    BoxesGameContext& game_;
};

// Represents the start cutscene as an entity with a flag and a countdown of the timeline's
// duration plus the hiding delay: 4 s and 0.5 s give 4.5 s. Without a director the delay alone
// counts, so the step that closes and unlocks the boxes still comes.
class Boxes_PlayStartCutScene final : public IInitializeSystem {
public:
    explicit Boxes_PlayStartCutScene(BoxesGameContext& game) : game_(game) {}

    void Initialize() override {
        const auto& settings = Settings(game_);
        double length = settings.hidingDelayValue;
        if (const Ref<TimelinePlayer> director = settings.startTimelineDirector) {
            director->sceneObject->SetActive(true);
            length += director->Duration();
        }
        BoxEntity* cutscene = game_.CreateEntity();
        cutscene->isBoxesGameStartCutScene(true);
        cutscene->AddTimer(static_cast<float>(length));
    }

private:
    BoxesGameContext& game_;
};

// Removing the flag at zero is the signal for Boxes_SetPerspectivePositions and
// Boxes_HideLiveLetters. The entity itself is left alive here, because the latter destroys it once
// it has reacted.
class Boxes_TimerSystem final : public GroupSystem<BoxEntity> {
public:
    explicit Boxes_TimerSystem(BoxesGameContext& game)
        : GroupSystem(game, AllOf(BM::Timer, BM::BoxesGameStartCutScene)) {}

    void Process(BoxEntity* cutscene) override {
        cutscene->timer().value -= Time::Delta();
        if (cutscene->timer().value > 0) return;
        cutscene->isBoxesGameStartCutScene(false);
        cutscene->RemoveTimer();
    }
};

/// The letters in two rows: the upper of a column stands before the lower, and columns to the left stand further back.
class Boxes_SetPerspectivePositions final : public ReactiveSystem<BoxEntity> {
public:
    Boxes_SetPerspectivePositions(LiveLettersContext& letters, BoxesGameContext& game)
        : ReactiveSystem(game, BM::BoxesGameStartCutScene.Removed()), letters_(letters), game_(game) {}

    bool Filter(BoxEntity* entity) override { return !entity->isBoxesGameStartCutScene(); }

    // After the sort two neighbours form a column, counted from the right. Column k puts its upper
    // letter at z -k and its lower one at -k - 50: column 0 gives 0 and -50, column 1 gives -1 and
    // -51. With equal heights the second of the two counts as the upper.
    void React(const std::vector<BoxEntity*>&) override {
        std::vector<Ref<Transform>> roots;
        for (LetterEntity* letter : Letters(letters_)) roots.push_back(RootOf(letter));
        // A stable exchange sort, largest x first.
        for (std::size_t i = 0; i + 1 < roots.size(); ++i) {
            for (std::size_t j = 0; j + 1 < roots.size() - i; ++j) {
                if (roots[j]->Position().x < roots[j + 1]->Position().x) std::swap(roots[j], roots[j + 1]);
            }
        }
        const int pairs = Settings(game_).lettersPairCount;
        // The second condition stops at the last full column: five letters with a pair count of 3
        // are placed as two columns, and the fifth is left untouched.
        for (int k = 0; k < pairs && 2 * k + 1 < static_cast<int>(roots.size()); ++k) {
            const Ref<Transform>& first = roots[2 * k];
            const Ref<Transform>& second = roots[2 * k + 1];
            const bool firstIsUpper = first->Position().y > second->Position().y;
            const float front = static_cast<float>(-k);
            Place(firstIsUpper ? first : second, front);
            Place(firstIsUpper ? second : first, front - kLowerRowDepth);
        }
    }

private:
    // Keeps x and y where the cutscene left them and overwrites z in both the position and the
    // scale.
    static void Place(const Ref<Transform>& root, float z) {
        const Vector3 at = root->Position();
        root->SetPosition({at.x, at.y, z});
        const Vector3 scale = root->LocalScale();
        root->SetLocalScale({scale.x, scale.y, kFlatDepth});
    }

    LiveLettersContext& letters_;
    BoxesGameContext& game_;
};

// Ends the opening scene: the letters play the appear state and their boxes become closed. From
// then on the boxes belong to the closed groups that idle animation and tap blocking work on.
class Boxes_HideLiveLetters final : public ReactiveSystem<BoxEntity> {
public:
    Boxes_HideLiveLetters(LiveLettersContext& letters, BoxesGameContext& game)
        : ReactiveSystem(game, BM::BoxesGameStartCutScene.Removed()), letters_(letters), game_(game) {}

    bool Filter(BoxEntity* entity) override { return !entity->isBoxesGameStartCutScene(); }

    void React(const std::vector<BoxEntity*>& cutscenes) override {
        const std::string& appear = States(game_).appearStateName;
        for (LetterEntity* letter : Letters(letters_)) {
            if (Animator* animator = AnimatorOf(letter)) animator->Play(appear);
            if (BoxEntity* box = BoxOf(game_, letter)) {
                box->isBoxesBoxClosed(true);
                // The collider is recomputed only when the blocked flag changes, so the lock must
                // be gone by the time Boxes_BlockTapSystem clears that flag.
                box->isBoxesBoxLocked(false);
            }
        }
        // The start cutscene entity has served its purpose as a trigger; the isEnabled test skips
        // one that is already destroyed.
        for (BoxEntity* cutscene : cutscenes) {
            if (cutscene->isEnabled()) cutscene->Destroy();
        }
    }

private:
    LiveLettersContext& letters_;
    BoxesGameContext& game_;
};

// Idle animations

class Boxes_IdleAnimationsInitializeSystem final : public IInitializeSystem {
public:
    explicit Boxes_IdleAnimationsInitializeSystem(BoxesGameContext& game) : game_(game) {}

    // One manager entity carries both countdowns, and both begin with the same wait.
    void Initialize() override {
        BoxEntity* manager = game_.CreateEntity();
        manager->isBoxesIdleAnimationManager(true);
        manager->AddBoxesHidedAnimationTimer(kFirstIdleSeconds);
        manager->AddBoxesWaitingAnimationTimer(kFirstIdleSeconds);
    }

private:
    BoxesGameContext& game_;
};

// Keeps two separate countdowns; when one runs out, it flags one random box of its group and
// restarts. Closed boxes get their first turn after 5 s and then about every 3 s, waiting boxes
// about every 5 s. If the group is empty, the turn is lost and the countdown restarts all the
// same.
class Boxes_IdleAnimationTimerSystem final : public IExecuteSystem {
public:
    explicit Boxes_IdleAnimationTimerSystem(BoxesGameContext& game)
        : game_(game),
          closed_(game.GetGroup(
              AllOf(BM::BoxesGameUnit, BM::BoxesBoxClosed).NoneOf(BM::BoxesBoxReaction, BM::BoxesBoxOpening))),
          waiting_(game.GetGroup(AllOf(BM::BoxesGameUnit, BM::BoxesBoxWaiting).NoneOf(BM::BoxesBoxReaction))) {}

    void Execute() override {
        BoxEntity* manager = game_.boxesIdleAnimationManagerEntity();
        if (!manager) return;
        float& hidden = manager->boxesHidedAnimationTimer().value;
        float& waiting = manager->boxesWaitingAnimationTimer().value;
        hidden -= Time::Delta();
        waiting -= Time::Delta();
        if (hidden <= 0) {
            PickOne(closed_);
            hidden = kClosedIdleSeconds;
        }
        if (waiting <= 0) {
            PickOne(waiting_);
            waiting = kWaitingIdleSeconds;
        }
    }

private:
    static void PickOne(Group<BoxEntity>& group) {
        const auto boxes = group.GetEntities();
        if (!boxes.empty()) boxes[Random::Range(0, static_cast<int>(boxes.size()))]->isBoxesIdleAnimation(true);
    }

    BoxesGameContext& game_;
    Group<BoxEntity> closed_, waiting_;
};

// Turns the flag set by the timer system into an animation state that fits the present condition
// of the box. A box that is neither closed nor waiting by now gets none, and the pick is not
// repeated.
class Boxes_IdleAnimationPlaySystem final : public ReactiveSystem<BoxEntity> {
public:
    Boxes_IdleAnimationPlaySystem(LiveLettersContext& letters, BoxesGameContext& game)
        : ReactiveSystem(game, BM::BoxesIdleAnimation.Added()), letters_(letters), game_(game) {}

    bool Filter(BoxEntity* box) override { return box->isBoxesGameUnit(); }

    void React(const std::vector<BoxEntity*>& boxes) override {
        const std::string& hider = Settings(game_).hiderName;
        for (BoxEntity* box : boxes) {
            // Cleared before the checks below, so that the next pick counts as a newly added flag
            // even if this one comes to nothing.
            box->isBoxesIdleAnimation(false);
            LetterEntity* letter = LetterOf(letters_, box);
            // A letter with an animator request still pending keeps it: an idle state must not
            // push aside an opening or a closing, and AddAnimatorPlayState below is meant for a
            // letter without one.
            if (!letter || letter->hasAnimatorParameter() || letter->hasAnimatorPlayState()) continue;
            std::string state;
            if (box->isBoxesBoxClosed()) {
                // Draws 1 to 5. For hider BOX, 3 gives BOX_IDLE_3, while 5 gives BOX_VISIBLE, or
                // BOX_IDLE_4 once a box holds the comparative role.
                const int n = Random::Range(1, 6);
                state = hider + "_IDLE_" + std::to_string(n);
                if (n == 5) state = game_.isBoxesComparativeUnit() ? hider + "_IDLE_4" : hider + "_VISIBLE";
            } else if (box->isBoxesBoxWaiting()) {
                state = "IDLE_" + std::to_string(Random::Range(1, 4));
            } else {
                continue;
            }
            letter->AddAnimatorPlayState(state);
        }
    }

private:
    LiveLettersContext& letters_;
    BoxesGameContext& game_;
};

// Opening

class Boxes_OpenBoxSystem final : public ReactiveSystem<LetterEntity> {
public:
    Boxes_OpenBoxSystem(LiveLettersContext& letters, BoxesGameContext& game, BundleName soundBundle)
        : ReactiveSystem(letters, LL::Clicked.Added()), game_(game), soundBundle_(soundBundle) {}

    bool Filter(LetterEntity* letter) override { return letter->hasLiveLetterCharacter(); }

    // An accepted press starts the whole chain: the opening flag wakes both the countdown and
    // Boxes_BoxesComparationState, while the letter gets its animator parameter and its sound
    // request.
    void React(const std::vector<LetterEntity*>& letters) override {
        for (LetterEntity* letter : letters) {
            // A press that is refused leaves nothing behind, so the box can be pressed again later.
            letter->isClicked(false);
            BoxEntity* box = BoxOf(game_, letter);
            if (!box || box->isBoxesBoxBlocked()) continue;
            box->isBoxesBoxOpening(true);
            // Leaving the closed group is what makes the block below last, since
            // Boxes_BlockTapSystem rewrites the blocked flag of closed boxes. An open box
            // therefore stays blocked until it has closed again.
            box->isBoxesBoxClosed(false);
            letter->ReplaceAnimatorParameter(States(game_).openStateName, true);
            letter->isisAutoResetParameter(true);
            box->isBoxesBoxBlocked(true);
            // Boxes_CloseBoxSystem turns the helper element on again after a wrong pair; a matched
            // letter never gets there and stays off.
            letter->isHandHelperElementActive(false);
            // The provider caches the names of letters or of numbers, whichever the game shows.
            if (!letter->hasAudio()) {
                // The clip is looked up on the first opening and kept on the letter for later
                // ones. The key is in upper case, so a letter a asks for A.
                const std::string key = Text::ToUpper(letter->liveLetterCharacter().letterChar);
                letter->AddAudio(MinigamesSoundsManager::GetAudioClip(soundBundle_, key));
            }
            letter->isNeedPlayAudio(true);
        }
    }

private:
    BoxesGameContext& game_;
    BundleName soundBundle_;
};

// Gives an opening box its countdown. The NoneOf on the timer makes this happen once per opening,
// and it relies on the previous countdown having removed its timer: a leftover one would be
// counted down in place of a new one.
class Boxes_WaitForBoxOpening final : public GroupSystem<BoxEntity> {
public:
    Boxes_WaitForBoxOpening(LiveLettersContext&, BoxesGameContext& game)
        : GroupSystem(game, AllOf(BM::BoxesBoxOpening).NoneOf(BM::Timer)), game_(game) {}

    void Process(BoxEntity* box) override { box->AddTimer(OpeningSeconds(Settings(game_).hiderName)); }

private:
    BoxesGameContext& game_;
};

// Ends the opening: the box becomes opened, which the comparison waits for, and waiting, which
// makes it eligible for idle animations. Opening and closing use the same timer component; the
// flag beside it decides which system counts it down.
class Boxes_WaitForOpeningTimer final : public GroupSystem<BoxEntity> {
public:
    Boxes_WaitForOpeningTimer(LiveLettersContext&, BoxesGameContext& game)
        : GroupSystem(game, AllOf(BM::BoxesBoxOpening, BM::Timer)) {}

    void Process(BoxEntity* box) override {
        box->timer().value -= Time::Delta();
        if (box->timer().value > 0) return;
        box->isBoxesBoxOpening(false);
        box->RemoveTimer();
        box->isBoxesBoxOpened(true);
        box->isBoxesBoxWaiting(true);
    }
};

// Comparing

class Boxes_BoxesComparationState final : public ReactiveSystem<BoxEntity> {
public:
    Boxes_BoxesComparationState(LiveLettersContext&, BoxesGameContext& game)
        : ReactiveSystem(game, BM::BoxesBoxOpening.Added()), game_(game) {}

    bool Filter(BoxEntity* box) override { return box->isBoxesGameUnit(); }

    // Roles go by order of opening: the first box becomes the comparative unit and the second the
    // comparable unit, and the second also creates the action entity that starts the comparison.
    // Roles are given when an opening begins, so the result can be known before the boxes are
    // fully open. While both roles are taken, a further box gets none.
    void React(const std::vector<BoxEntity*>& boxes) override {
        for (BoxEntity* box : boxes) {
            if (!game_.boxesComparativeUnitEntity()) {
                box->isBoxesComparativeUnit(true);
            } else if (!game_.boxesComparableUnitEntity()) {
                box->isBoxesComparableUnit(true);
                game_.CreateEntity()->isBoxesComparationAction(true);
            }
        }
    }

private:
    BoxesGameContext& game_;
};

// Compares character keys, so two copies of A match although their ids differ, and a letter that
// cannot be found counts as no match. The result is stored on the action, where
// Boxes_BoxesComparationReaction waits for it.
class Boxes_BoxesGetComparationResult final : public ReactiveSystem<BoxEntity> {
public:
    Boxes_BoxesGetComparationResult(LiveLettersContext& letters, BoxesGameContext& game)
        : ReactiveSystem(game, BM::BoxesComparationAction.Added()), letters_(letters), game_(game) {}

    bool Filter(BoxEntity* action) override { return action->isBoxesComparationAction(); }

    void React(const std::vector<BoxEntity*>& actions) override {
        const LetterEntity* first = LetterOf(letters_, game_.boxesComparativeUnitEntity());
        const LetterEntity* second = LetterOf(letters_, game_.boxesComparableUnitEntity());
        const bool same =
            first && second && second->liveLetterCharacter().letterChar == first->liveLetterCharacter().letterChar;
        for (BoxEntity* action : actions) action->ReplaceBoxesComparationResult(same);
    }

private:
    LiveLettersContext& letters_;
    BoxesGameContext& game_;
};

// Polls the action until the reaction may start, plays it, and swaps the action for a reaction
// manager that carries the same result. Destroying the action keeps the reaction from being played
// again on the next pass.
class Boxes_BoxesComparationReaction final : public GroupSystem<BoxEntity> {
public:
    Boxes_BoxesComparationReaction(LiveLettersContext& letters, BoxesGameContext& game)
        : GroupSystem(game, AllOf(BM::BoxesComparationAction)), letters_(letters), game_(game) {}

    void Process(BoxEntity* action) override {
        BoxEntity* first = game_.boxesComparativeUnitEntity();
        BoxEntity* second = game_.boxesComparableUnitEntity();
        if (!first || !second || !action->hasBoxesComparationResult()) return;
        const bool right = action->boxesComparationResult().value;
        // A right pair waits until both boxes are opened, a wrong one just for the first, so the
        // wrong faces can show while the second box is still opening.
        if (!first->isBoxesBoxOpened() || (right && !second->isBoxesBoxOpened())) return;
        const auto& states = States(game_);
        for (BoxEntity* box : {first, second}) {
            PlayReaction(AnimatorOf(LetterOf(letters_, box)), right ? states.rightStateName : std::string(),
                         right ? states.rightFaceStateName : states.wrongFaceStateName);
        }
        for (BoxEntity* box : {first, second}) {
            // The reaction flag keeps both boxes out of the idle groups until
            // Boxes_BoxesWaitForComparationReaction takes it away.
            box->isBoxesBoxReaction(true);
            box->isBoxesBoxWaiting(false);
        }
        BoxEntity* manager = game_.CreateEntity();
        manager->isBoxesComparationReactionManager(true);
        manager->AddBoxesComparationResult(right);
        action->Destroy();
    }

private:
    LiveLettersContext& letters_;
    BoxesGameContext& game_;
};

// Settles a comparison once the boxes are open: a right pair is marked as matched, a wrong one is
// sent to closing. Giving both roles back here ends the tap block and lets the next box start a
// new pair. If a role has gone missing, the manager is dropped without an outcome.
class Boxes_BoxesWaitForComparationReaction final : public GroupSystem<BoxEntity> {
public:
    Boxes_BoxesWaitForComparationReaction(LiveLettersContext&, BoxesGameContext& game)
        : GroupSystem(game, AllOf(BM::BoxesComparationReactionManager)), game_(game) {}

    void Process(BoxEntity* manager) override {
        BoxEntity* first = game_.boxesComparativeUnitEntity();
        BoxEntity* second = game_.boxesComparableUnitEntity();
        if (!first || !second) {
            manager->Destroy();
            return;
        }
        const bool right = manager->hasBoxesComparationResult() && manager->boxesComparationResult().value;
        if (right) {
            if (!first->isBoxesBoxOpened() || !second->isBoxesBoxOpened()) return;
            first->isBoxesGetstaltClosed(true);
            second->isBoxesGetstaltClosed(true);
            second->isBoxesComparableUnit(false);
            first->isBoxesComparativeUnit(false);
            first->isBoxesBoxReaction(false);
            second->isBoxesBoxReaction(false);
        } else {
            if (!second->isBoxesBoxOpened()) return;
            // With a wrong pair the second box can finish opening after the reaction began, and
            // Boxes_WaitForOpeningTimer then marks it as waiting again; this takes the mark off.
            second->isBoxesBoxWaiting(false);
            first->isBoxesBoxClosing(true);
            second->isBoxesBoxClosing(true);
            second->isBoxesComparableUnit(false);
            second->isBoxesBoxReaction(false);
            first->isBoxesComparativeUnit(false);
            first->isBoxesBoxReaction(false);
        }
        manager->Destroy();
    }

private:
    BoxesGameContext& game_;
};

// The flying box

class Boxes_BoxesOptionalRemoveHider final : public ReactiveSystem<BoxEntity> {
public:
    Boxes_BoxesOptionalRemoveHider(LiveLettersContext& letters, BoxesGameContext& game)
        : ReactiveSystem(game, BM::BoxesGetstaltClosed.Added()), letters_(letters), game_(game) {}

    bool Filter(BoxEntity* box) override { return box->isBoxesGameUnit(); }

    void React(const std::vector<BoxEntity*>& boxes) override {
        const auto& settings = Settings(game_);
        // Other hiders stay with their letter after a match.
        if (settings.hiderName != "BOX") return;
        const auto& states = States(game_);
        for (BoxEntity* box : boxes) {
            LetterEntity* letter = LetterOf(letters_, box);
            const Ref<Transform> root = RootOf(letter);
            const Ref<Transform> hider =
                root ? TransformDeepChildExtension::FindDeepChild(root, "BOX_CONTROL") : Ref<Transform>();
            if (!hider) continue;
            Animator* animator = AnimatorOf(letter);
            // Read before Rebind and put back after it. The hierarchy under the animator has lost
            // the box by then, so it is bound anew and the right states are started again.
            const float time = animator ? animator->PlaybackTime() : 0;
            hider->SetParent({}, true);
            if (animator) {
                animator->Rebind();
                animator->SetPlaybackTime(time);
                PlayReaction(animator, states.rightStateName, states.rightFaceStateName);
            }
            // At most the first two children are switched on; the minimum keeps the loop in range
            // for a hider with fewer.
            for (int i = 0; i < std::min(2, hider->ChildCount()); ++i) hider->GetChild(i)->sceneObject->SetActive(true);
            Ref<ClipPlayer> clips = hider->GetComponent<ClipPlayer>();
            if (!clips) clips = hider->sceneObject->AddComponent<ClipPlayer>();
            if (settings.boxIdleAnimationClip)
                clips->AddClip(settings.boxIdleAnimationClip, states.boxFlyAwayStateName);

            // A new entity of the letters context carries the box from here on. Its timer leads to
            // the smoke in Boxes_RemoveOptionalHiderSmokeSystem, and its animation has the name
            // the clip was added under.
            LetterEntity* flying = letters_.CreateEntity();
            flying->AddTransform(hider);
            flying->AddAnimationTargetSceneObject(hider->sceneObject);
            flying->AddTimer(kFlyAwaySeconds);
            flying->AddAnimation(states.boxFlyAwayStateName);
        }
    }

private:
    LiveLettersContext& letters_;
    BoxesGameContext& game_;
};

// Treats any entity of the letters context with both a transform and a timer as a detached box and
// destroys it when the time is up. A timer must therefore not be put on a letter's own entity.
class Boxes_RemoveOptionalHiderSmokeSystem final : public GroupSystem<LetterEntity> {
public:
    Boxes_RemoveOptionalHiderSmokeSystem(LiveLettersContext& letters, BoxesGameContext& game)
        : GroupSystem(letters, AllOf(LL::Transform, LL::Timer)), letters_(letters), game_(game) {}

    void Process(LetterEntity* flying) override {
        flying->timer().value -= Time::Delta();
        if (flying->timer().value > 0) return;
        const Ref<Transform> hider = flying->transform().value;
        const Ref<SceneObject> smoke = Settings(game_).smokeHider;
        // Smoke needs a hider, a first child to take the position from and a smoke asset. If one
        // is missing, no smoke appears and the entity still ends below.
        if (hider && hider->ChildCount() > 0 && smoke) {
            const Vector3 at = hider->GetChild(0)->Position() + Vector3(0, kSmokeDrop, 0);
            const Ref<SceneObject> puff = Instantiate(smoke, at, Quaternion::Identity());
            puff->transform->SetLocalScale({0.7f, 0.7f, 1});
            LetterEntity* entity = letters_.CreateEntity();
            entity->AddTransform(puff->transform);
            entity->AddAnimationTargetSceneObject(puff);
            entity->AddAnimation("SMOKE");
        }
        flying->Destroy();
    }

private:
    LiveLettersContext& letters_;
    BoxesGameContext& game_;
};

// Closing

class Boxes_CloseBoxSystem final : public ReactiveSystem<BoxEntity> {
public:
    Boxes_CloseBoxSystem(LiveLettersContext& letters, BoxesGameContext& game)
        : ReactiveSystem(game, BM::BoxesBoxClosing.Added()), letters_(letters), game_(game) {}

    bool Filter(BoxEntity* box) override { return box->isBoxesGameUnit() && box->isBoxesBoxClosing(); }

    // Clears the open flags and asks for the close state; the box then stays in closing until its
    // countdown has run. The request replaces a play state that is still pending, so an idle
    // animation gives way to the closing.
    void React(const std::vector<BoxEntity*>& boxes) override {
        for (BoxEntity* box : boxes) {
            box->isBoxesBoxOpening(false);
            box->isBoxesBoxOpened(false);
            box->isBoxesBoxWaiting(false);
            if (LetterEntity* letter = LetterOf(letters_, box)) {
                letter->ReplaceAnimatorPlayState(States(game_).closeStateName);
                letter->isHandHelperElementActive(true);
            }
        }
    }

private:
    LiveLettersContext& letters_;
    BoxesGameContext& game_;
};

// Takes the length of the closing from the animator, unlike the opening with its fixed times. The
// timer is added only once the body layer is in the close state; read earlier, the length would
// belong to another state.
class Boxes_WaitForBoxClosing final : public GroupSystem<BoxEntity> {
public:
    Boxes_WaitForBoxClosing(LiveLettersContext& letters, BoxesGameContext& game)
        : GroupSystem(game, AllOf(BM::BoxesBoxClosing).NoneOf(BM::Timer)), letters_(letters), game_(game) {}

    void Process(BoxEntity* box) override {
        const Animator* animator = AnimatorOf(LetterOf(letters_, box));
        if (!animator) return;
        if (!animator->IsInState(States(game_).closeStateName, kBodyLayer)) return;
        const float length = animator->CurrentState(kBodyLayer).length;
        box->AddTimer(length);
        Log::Info(fmt::format("A box closes in {} s", length));
    }

private:
    LiveLettersContext& letters_;
    BoxesGameContext& game_;
};

// Completes the round: the box is closed again, rejoins the idle and tap groups and can be opened
// anew. Removing the timer matters because Boxes_WaitForBoxOpening gives a countdown only to boxes
// without one.
class Boxes_WaitForClosingTimer final : public GroupSystem<BoxEntity> {
public:
    Boxes_WaitForClosingTimer(LiveLettersContext&, BoxesGameContext& game)
        : GroupSystem(game, AllOf(BM::BoxesBoxClosing, BM::Timer)) {}

    void Process(BoxEntity* box) override {
        box->timer().value -= Time::Delta();
        if (box->timer().value > 0) return;
        box->isBoxesBoxClosing(false);
        box->isBoxesBoxOpened(false);
        box->RemoveTimer();
        box->isBoxesBoxClosed(true);
    }
};

// Blocking

class Boxes_BlockTapSystem final : public IExecuteSystem {
public:
    explicit Boxes_BlockTapSystem(BoxesGameContext& game)
        : game_(game), closed_(game.GetGroup(AllOf(BM::BoxesBoxClosed))) {}

    // While both roles are taken, the closed boxes are blocked, and Boxes_OpenBoxSystem refuses
    // presses on them; once a role is free they are released. Opening, opened, closing and matched
    // boxes are not in this group and keep the block they got when pressed.
    void Execute() override {
        const bool comparing = game_.boxesComparativeUnitEntity() && game_.boxesComparableUnitEntity();
        for (BoxEntity* box : closed_.GetEntities()) box->isBoxesBoxBlocked(comparing);
    }

private:
    BoxesGameContext& game_;
    Group<BoxEntity> closed_;
};

// Carries the flags over to the collider on the letter's root, which is on when the box is neither
// blocked nor locked. It reacts to the blocked flag alone, so a change of the lock has no effect
// until the block changes too.
class Boxes_BlockingSystem final : public ReactiveSystem<BoxEntity> {
public:
    Boxes_BlockingSystem(LiveLettersContext& letters, BoxesGameContext& game)
        : ReactiveSystem(game, BM::BoxesBoxBlocked.AddedOrRemoved()), letters_(letters) {}

    bool Filter(BoxEntity* box) override { return box->isBoxesGameUnit(); }

    void React(const std::vector<BoxEntity*>& boxes) override {
        for (BoxEntity* box : boxes) {
            const Ref<Transform> root = RootOf(LetterOf(letters_, box));
            if (!root) continue;
            if (const Ref<BoxCollider> collider = root->GetComponent<BoxCollider>()) {
                collider->SetEnabled(!box->isBoxesBoxBlocked() && !box->isBoxesBoxLocked());
            }
        }
    }

private:
    LiveLettersContext& letters_;
};

// The finish

void SetMusicFor(bool finishing) {
    // With music enabled in the settings, the finish turns it off. With music disabled, the main
    // camera's source is muted instead, and that is the source the letter sounds are played on.
    if (QrvSettings::GetMusicStatus()) {
        finishing ? Music::TurnOff() : Music::TurnOn();
    } else if (finishing) {
        if (const Ref<Camera> camera = Camera::Main()) {
            if (const Ref<AudioSource> source = camera->GetComponent<AudioSource>()) source->mute = true;
        }
    }
}

// Watches for the last match. The finish entity it creates is also its guard:
// Boxes_WaitForEndCutscene removes the timer but keeps the entity, so the finish does not start a
// second time.
class Boxes_PlayFinishCutscene final : public IExecuteSystem {
public:
    Boxes_PlayFinishCutscene(BoxesGameContext& game, LiveLettersContext&)
        : game_(game),
          matched_(game.GetGroup(AllOf(BM::BoxesGameUnit, BM::BoxesGetstaltClosed))),
          finish_(game.GetGroup(AllOf(BM::BoxesFinishGame))) {}

    void Execute() override {
        const auto* settings = game_.settingsEntity();
        if (!settings || finish_.Count() > 0) return;
        // Boxes are counted, not pairs: a pair count of 4 needs 8 matched boxes. The count must be
        // met exactly, so lettersPairCount has to agree with the number of characters created.
        if (static_cast<int>(matched_.Count()) != 2 * settings->boxesGameLevelSettings().lettersPairCount) return;
        // Without a finish timeline the timer starts at 0 and runs out on its first step.
        double length = 0;
        if (const Ref<TimelinePlayer> director = settings->boxesGameLevelSettings().finishTimelineDirector) {
            director->sceneObject->SetActive(true);
            length = director->Duration();
        }
        BoxEntity* finish = game_.CreateEntity();
        finish->isBoxesFinishGame(true);
        finish->AddTimer(static_cast<float>(length));
        SetMusicFor(true);
    }

private:
    BoxesGameContext& game_;
    Group<BoxEntity> matched_, finish_;
};

// Waits out the finish cutscene, removes its scene object, reports the end to the executor if
// there is one, and leaves the letters with the SUPERJOY parameter. Music comes back only if the
// settings allow it.
class Boxes_WaitForEndCutscene final : public GroupSystem<BoxEntity> {
public:
    Boxes_WaitForEndCutscene(BoxesGameContext& game, LiveLettersContext& letters,
                             std::shared_ptr<MinigameSceneParameters> parameters)
        : GroupSystem(game, AllOf(BM::BoxesFinishGame, BM::Timer)),
          game_(game),
          letters_(letters),
          parameters_(std::move(parameters)) {}

    void Process(BoxEntity* finish) override {
        finish->timer().value -= Time::Delta();
        if (finish->timer().value > 0) return;
        if (const Ref<TimelinePlayer> director = Settings(game_).finishTimelineDirector) {
            Destroy(director->sceneObject);
        }
        // Without its timer the finish entity leaves this group, so the end is reported once.
        finish->RemoveTimer();
        if (parameters_ && parameters_->Executor) parameters_->Executor->FinishGame(0);
        if (QrvSettings::GetMusicStatus()) Music::TurnOn();
        for (LetterEntity* letter : Letters(letters_)) letter->ReplaceAnimatorParameter("SUPERJOY", true);
    }

private:
    BoxesGameContext& game_;
    LiveLettersContext& letters_;
    std::shared_ptr<MinigameSceneParameters> parameters_;
};

// Sounds

class Boxes_PlayAudioSystem final : public ReactiveSystem<LetterEntity> {
public:
    explicit Boxes_PlayAudioSystem(LiveLettersContext& letters)
        : ReactiveSystem(letters, LL::NeedPlayAudio.Added(), LL::DubDelay.Removed()), letters_(letters) {}

    // The clip must already be on the letter; a request without one is not played.
    bool Filter(LetterEntity* letter) override { return letter->isEnabled() && letter->hasAudio(); }

    void React(const std::vector<LetterEntity*>& letters) override {
        const LetterEntity* holder = letters_.audioSourceEntity();
        const Ref<AudioSource> source = holder ? holder->audioSource().value : Ref<AudioSource>();
        for (LetterEntity* letter : letters) {
            if (source && letter->audio().value) source->PlayOneShot(letter->audio().value);
            // Cleared even when no source or clip was there: a sound that could not be played is
            // dropped, and the next request counts as a new one.
            letter->isNeedPlayAudio(false);
        }
    }

private:
    LiveLettersContext& letters_;
};

}  // namespace

// The name is compared exactly: BOX gives 1.583333 s, while another name, an empty one included,
// gives 1.083333 s.
float OpeningSeconds(const std::string& hiderName) {
    return hiderName == "BOX" ? kBoxOpeningSeconds : kOtherOpeningSeconds;
}

// The order of the list matters. Letters must exist before the hiders and the timeline bindings go
// through them, and the systems after the cutscene follow a box through its round: opening,
// comparing, closing, blocking.
LiveLettersBoxesSystems::LiveLettersBoxesSystems(LiveLettersContext& liveLetters, BoxesGameContext& game,
                                                 std::shared_ptr<MinigameSceneParameters> sceneParameters,
                                                 Assets& assets, BundleName characterBundle,
                                                 std::vector<std::string> characterNames, BundleName soundBundle) {
    Add<Boxes_InitializeAudioSourceSystem>(liveLetters);
    Add<Boxes_CreateLiveLetters>(liveLetters, game, assets, characterBundle, std::move(characterNames));
    Add<Boxes_CreateRandomBoxHiders>(liveLetters, game);
    Add<Boxes_ReplaceTimelineBindings>(liveLetters, game);
    Add<Boxes_PlayStartCutScene>(game);
    // Stands before Boxes_HideLiveLetters, which destroys the cutscene entity that both react to.
    Add<Boxes_SetPerspectivePositions>(liveLetters, game);
    Add<Boxes_HideLiveLetters>(liveLetters, game);
    Add<Boxes_IdleAnimationsInitializeSystem>(game);
    Add<Boxes_IdleAnimationTimerSystem>(game);
    Add<Boxes_IdleAnimationPlaySystem>(liveLetters, game);
    Add<Boxes_OpenBoxSystem>(liveLetters, game, soundBundle);
    Add<Boxes_WaitForBoxOpening>(liveLetters, game);
    Add<Boxes_WaitForOpeningTimer>(liveLetters, game);
    Add<Boxes_BoxesComparationState>(liveLetters, game);
    Add<Boxes_BoxesGetComparationResult>(liveLetters, game);
    Add<Boxes_BoxesComparationReaction>(liveLetters, game);
    Add<Boxes_BoxesWaitForComparationReaction>(liveLetters, game);
    Add<Boxes_BoxesOptionalRemoveHider>(liveLetters, game);
    Add<Boxes_RemoveOptionalHiderSmokeSystem>(liveLetters, game);
    Add<Boxes_CloseBoxSystem>(liveLetters, game);
    Add<Boxes_WaitForBoxClosing>(liveLetters, game);
    Add<Boxes_WaitForClosingTimer>(liveLetters, game);
    Add<Boxes_BlockTapSystem>(game);
    Add<Boxes_BlockingSystem>(liveLetters, game);
    Add<Boxes_PlayFinishCutscene>(game, liveLetters);
    Add<Boxes_WaitForEndCutscene>(game, liveLetters, std::move(sceneParameters));
    Add<Boxes_TimerSystem>(game);
    Add<Boxes_PlayAudioSystem>(liveLetters);
    // Listed after the systems that put animator parameters, play states and animations on the
    // entities, so the requests made above come first.
    Add<Vantorin::BasicAnimatorFeature<LiveLettersContext>>(liveLetters);
    Add<Vantorin::BasicAnimationFeature<LiveLettersContext>>(liveLetters);
    Add<HandHelper::TimeoutFeaturePairs>(liveLetters);
    Add<HandHelper::ScreenSizeFeaturePairs>(liveLetters);
    Add<HandHelper::HandHelperFeaturePairs>(liveLetters, params_, init_);
}

}  // namespace Zelk::Quorvane::Games::Boxes
