/*
 * Runs a round of the game from its first entities to its end screen. The systems share one
 * context and hand work on through flags and short-lived request entities, so the order in which
 * FeatureStartGame adds them matters. Pointer input comes first, then positions and the camera,
 * then taps, which send the bathyscaphe towards the touched object and close the input. Each
 * letter put in raises a counter; when it reaches the syllable's length, a final plays as a timed
 * sequence that ends by asking for the win screen.
 */
#include <algorithm>
#include <array>

#include "app/core/app.h"
#include "app/core/navigation/minigame_executor.h"
#include "app/core/services/ad_engine.h"
#include "app/core/sound/sounds.h"
#include "app/maps/island/map_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tweens.h"
#include "games/bathyscaphe/bootstrap.h"
#include "games/bathyscaphe/components.h"
#include "games/bathyscaphe/systems/common.h"
#include "games/bathyscaphe/systems/features.h"
#include "games/bathyscaphe/systems/systems.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

constexpr float kAimBeside = 1000;
constexpr float kStartCutSeconds = 2;
constexpr float kCameraLookAhead = 400;
constexpr float kLetterVoiceSeconds = 1.2f;
constexpr float kCameraGlideSeconds = 3;
constexpr float kRestartSpeed = 750;

// The start.

class InitializeGameSystem final : public IInitializeSystem {
public:
    InitializeGameSystem(BathyscapheGameContext& context, std::shared_ptr<BathyscapheInputData> inputData,
                         std::shared_ptr<ISceneParameters> sceneParameters)
        : context_(context), inputData_(std::move(inputData)), sceneParameters_(std::move(sceneParameters)) {}

    void Initialize() override {
        Entity* pointer = context_.CreateEntity();
        // Pointer positions are stored in world units, so they can be compared with entity
        // positions directly.
        pointer->AddMousePosition(ScreenToWorld(Input::MousePosition().XY()));
        pointer->isInputMouse(true);

        const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters_);
        Entity* counter = context_.CreateEntity();
        // The round starts as one right letter and no wrong ones on the scene;
        // ReactionToPutLetterInBathyscaphe updates both counts from here.
        counter->AddAmountRightLetterOnScene(1);
        counter->AddAmountWrongLetterOnScene(0);
        counter->AddAmountPutLetter(0);
        // The goal is the number of characters in the syllable, so a syllable of three needs three
        // letters put in. Without minigame parameters the goal is 0.
        counter->AddAmountNeedPutLetter(parameters ? static_cast<int>(Text::Characters(parameters->Syllable).size())
                                                   : 0);

        Entity* sound = context_.CreateEntity();
        sound->isSoundsGame(true);
        sound->AddSoundsIncorrectEnviroment(inputData_ ? inputData_->IncorrectEnviroment : nullptr);
        sound->AddAudioSourceBathyscaphe(inputData_ ? inputData_->audioSource : Ref<AudioSource>());
    }

private:
    BathyscapheGameContext& context_;
    std::shared_ptr<BathyscapheInputData> inputData_;
    std::shared_ptr<ISceneParameters> sceneParameters_;
};

class InitializeAccelerationSystem final : public IInitializeSystem {
public:
    explicit InitializeAccelerationSystem(BathyscapheGameContext& context) : context_(context) {}

    void Initialize() override {
        Entity* accelerometer = context_.CreateEntity();
        accelerometer->isAcceleration(true);
        // The tilt at the start becomes the neutral position, which AccelerationDeltaSystem
        // subtracts from later readings. A device at x 0.1 now and at 0.3 later gives a delta of
        // 0.2.
        accelerometer->AddAccelerationStartingPosition(Input::Acceleration());
        accelerometer->AddAccelerationDeltaNowPosition(Vector3::Zero());
    }

private:
    BathyscapheGameContext& context_;
};

/// The camera entity, with the view's size in world units.
class InitializeCalculationSizeScreen final : public IInitializeSystem {
public:
    explicit InitializeCalculationSizeScreen(BathyscapheGameContext& context) : context_(context) {}

    void Initialize() override {
        Entity* camera = context_.CreateEntity();
        camera->isCamera(true);
        // Subtracting the two converted corners cancels the camera's place and leaves the size
        // alone. Corners at (-960, -540) and (960, 540) give 1920 by 1080.
        camera->AddSizeScreenWorld(ScreenToWorld(Screen::Size()) - ScreenToWorld(Vector2::Zero()));
        const Ref<Camera> main = Camera::Main();
        // Without a main camera the entity gets no Position here, which also keeps it out of
        // SynchronizationPositionSystem.
        if (main) camera->AddPosition(main->transform->Position().XY());
        camera->AddRatioSpeed(1);
        camera->AddTransformObject(main ? main->transform : Ref<Transform>());
    }

private:
    BathyscapheGameContext& context_;
};

// The pointer and the tilt.

struct MousePositionSystem final : GroupSystem<Entity> {
    explicit MousePositionSystem(BathyscapheGameContext& context) : GroupSystem(context, M::MousePosition) {}

    // Must come before MouseClickSystem, which takes its press and release points from this value.
    void Process(Entity* pointer) override {
        pointer->ReplaceMousePosition(ScreenToWorld(Input::MousePosition().XY()));
    }
};

// Turns the left button or the first touch into MouseLeftDown and MouseLeftUp on the pointer
// entity. Down lasts from press to release and follows the pointer; up lasts until the next pass
// of this system.
struct MouseClickSystem final : GroupSystem<Entity> {
    explicit MouseClickSystem(BathyscapheGameContext& context) : GroupSystem(context, M::MousePosition) {}

    void Process(Entity* pointer) override {
        // Done before the input check, so an old release is cleared even when the input has been
        // closed in between.
        if (pointer->hasMouseLeftUp()) pointer->RemoveMouseLeftUp();
        if (!pointer->isInputMouse()) return;
        bool pressed = false;
        bool released = false;
        bool moving = false;
        // While a finger is on the screen the mouse buttons are not read. Touch 0 alone counts, so
        // a second finger changes nothing.
        if (Input::TouchCount() == 0) {
            pressed = Input::GetMouseButtonDown(0);
            released = Input::GetMouseButtonUp(0);
            moving = Input::GetMouseButton(0);
        } else {
            const TouchPhase phase = Input::GetTouch(0).phase;
            pressed = phase == TouchPhase::Began;
            released = phase == TouchPhase::Ended;
            moving = phase == TouchPhase::Moved;
        }
        const Vector2 at = pointer->mousePosition().value;
        if (pressed) {
            // A press that arrives while one is already held keeps the first point and the first
            // start time.
            if (!pointer->hasMouseLeftDown()) {
                pointer->AddMouseLeftDown(at);
                pointer->ReplaceBeginningOfTime(Now());
            }
        } else if (released && pointer->hasMouseLeftDown()) {
            // Needs a recorded press: letting go after a press that fell while the input was
            // closed gives no release event.
            pointer->AddMouseLeftUp(at);
            pointer->RemoveMouseLeftDown();
        } else if (moving && pointer->hasMouseLeftDown()) {
            // For the mouse this happens on each pass with the button held, for a touch only in
            // its Moved phase. The start time of the press stays as it was.
            pointer->ReplaceMouseLeftDown(at);
        }
    }
};

struct AccelerationDeltaSystem final : GroupSystem<Entity> {
    explicit AccelerationDeltaSystem(BathyscapheGameContext& context) : GroupSystem(context, M::Acceleration) {}

    void Process(Entity* accelerometer) override {
        accelerometer->accelerationDeltaNowPosition().value =
            Input::Acceleration() - accelerometer->accelerationStartingPosition().value;
    }
};

// Positions and the camera.

struct SynchronizationPositionSystem final : GroupSystem<Entity> {
    // Entities marked NotNeedSyncPositionAndTransform are left out, so a tween can move their
    // transform without being overwritten from Position.
    explicit SynchronizationPositionSystem(BathyscapheGameContext& context)
        : GroupSystem(context, AllOf(M::Position, M::TransformObject).NoneOf(M::NotNeedSyncPositionAndTransform)) {}

    void Process(Entity* entity) override {
        const Ref<Transform>& transform = entity->transformObject().value;
        if (!transform) return;
        const Vector2 at = entity->position().value;
        const Vector3 was = transform->Position();
        // Position has no depth, so the transform's own z is written back. The comparison spares a
        // write for entities that did not move.
        if (was.x != at.x || was.y != at.y) transform->SetPosition({at.x, at.y, was.z});
    }
};

struct SynhronizationPositionLetterSystem final : GroupSystem<Entity> {
    explicit SynhronizationPositionLetterSystem(BathyscapheGameContext& context) : GroupSystem(context, M::Letter) {}

    void Process(Entity* letter) override {
        // The letter's second point sits 230 above it: a letter at (100, 50) gives (100, 280).
        if (letter->hasPositionLetter() && letter->hasPosition())
            letter->positionLetter().value = letter->position().value + Vector2{0, 230};
    }
};

// Writes the main camera's transform directly and leaves the camera entity's Position alone. It is
// added after SynchronizationPositionSystem, so that its write replaces the one made from that
// Position. Marking the camera entity Movable empties cameras_ and ends the follow, which is how a
// final takes the camera over.
class SmartCameraSystem final : public IExecuteSystem {
public:
    explicit SmartCameraSystem(BathyscapheGameContext& context)
        : camera_(Camera::Main()),
          cameras_(context.GetGroup(AnyOf(M::Camera).NoneOf(M::Movable))),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {}

    void Execute() override {
        if (!camera_) return;
        for (Entity* camera : cameras_.GetEntities()) {
            for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
                const IBannerShowed& banner = App::AdService().AdEngine();
                // Read anew on each pass, so the offset comes and goes with the banner. Missing
                // settings or a hidden banner give 0.
                const BannerConfiguration configuration = banner.BannerConfiguration();
                const float offset =
                    configuration.Settings && banner.BannerIsShowing() ? configuration.Settings->OffsetYCamera : 0;
                const Vector2 at = bathyscaphe->position().value;
                const Vector2 direction = bathyscaphe->vectorDirection().value;
                const float z = camera_->transform->Position().z;
                // The x part of the direction is added and the y part subtracted. At (500, -200)
                // with direction (1, 0.5) and no offset, the camera goes to (900, -400).
                camera_->transform->SetPosition(
                    {at.x + direction.x * kCameraLookAhead, at.y - direction.y * kCameraLookAhead + offset, z});
                (void)camera;
            }
        }
    }

private:
    Ref<Camera> camera_;
    Group<Entity> cameras_;
    Group<Entity> bathyscaphes_;
};

// Taps on letters and fish.

/// 1000 short of the object, on the bathyscaphe's side and level with it.
Vector2 AimBeside(const Entity* object, const Entity* bathyscaphe) {
    const Vector2 at = object->position().value;
    // For an object at x 3000, a bathyscaphe at 500 gets the target 2000 and one at 5000 gets
    // 4000. Equal x takes the right side.
    return at.x > bathyscaphe->position().value.x ? Vector2{at.x - kAimBeside, at.y} : Vector2{at.x + kAimBeside, at.y};
}

// An entity whose transform is empty gives an empty reference, so the tentacle requests built from
// it may carry no object.
Ref<SceneObject> ObjectOf(const Entity* entity) {
    const Ref<Transform>& transform = entity->transformObject().value;
    return transform ? transform->sceneObject : Ref<SceneObject>();
}

// Answers a tap on a right letter: it closes the input, names the tentacles' target and sends the
// bathyscaphe beside the letter. Without a pointer and a bathyscaphe the loops do nothing and the
// click flag stays set.
class ReactionBlockedInput final : public ReactiveSystem<Entity> {
public:
    explicit ReactionBlockedInput(BathyscapheGameContext& context)
        : ReactiveSystem(context, M::ClickSceneObject.Added()),
          context_(context),
          pointers_(context.GetGroup(M::MousePosition)),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {}

protected:
    bool Filter(Entity* entity) override { return entity->isLetter(); }

    void React(const std::vector<Entity*>& letters) override {
        for (Entity* letter : letters) {
            for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
                for (Entity* pointer : pointers_.GetEntities()) {
                    // Cleared before the input check, so a tap made while the input is closed is
                    // dropped and does not wait for it to open.
                    letter->isClickSceneObject(false);
                    if (!pointer->isInputMouse()) continue;
                    // The value is copied into isInputMouse, so false closes the input. The switch
                    // itself happens when BlockedInputSystem handles the request.
                    context_.CreateEntity()->AddNeedBlockInput(false);
                    context_.CreateEntity()->AddNeedTentacleFindTarget(ObjectOf(letter));
                    bathyscaphe->ReplacePositionTarget(AimBeside(letter, bathyscaphe));
                    bathyscaphe->isBathyscapheMoveToTarget(true);
                    // Sets a trip to a right letter apart from one to a wrong letter or a fish,
                    // where this flag is not touched.
                    bathyscaphe->isBathyscapheMoveToLetter(true);
                    PlayEffect(context_, Effect::MechHands);
                }
            }
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> pointers_;
    Group<Entity> bathyscaphes_;
};

// The counterpart of ReactionBlockedInput for wrong letters and fish. It plays another sound and
// also brings a moving object to a stop.
class ReactionClickOnInteractiveSystem final : public ReactiveSystem<Entity> {
public:
    explicit ReactionClickOnInteractiveSystem(BathyscapheGameContext& context)
        : ReactiveSystem(context, M::ClickSceneObject.Added()),
          context_(context),
          pointers_(context.GetGroup(M::MousePosition)),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {}

protected:
    bool Filter(Entity* entity) override { return entity->isWrongLetter() || entity->isFish(); }

    void React(const std::vector<Entity*>& touched) override {
        for (Entity* entity : touched) {
            for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
                for (Entity* pointer : pointers_.GetEntities()) {
                    entity->isClickSceneObject(false);
                    if (!pointer->isInputMouse()) continue;
                    context_.CreateEntity()->AddNeedBlockInput(false);
                    context_.CreateEntity()->AddNeedTentacleFindTarget(ObjectOf(entity));
                    if (entity->hasSpeed()) {
                        // The tween outlives this call, so its lambdas hold a reference instead of
                        // the raw pointer and check for Speed each time. The value runs to 0
                        // within a second, and MoveToDirection slows the object with it.
                        const Ref<Entity> kept = entity;
                        Tweens::To([kept] { return kept && kept->hasSpeed() ? kept->speed().value : 0.f; },
                                   [kept](float speed) {
                                       if (kept && kept->hasSpeed()) kept->speed().value = speed;
                                   },
                                   0, 1);
                    }
                    if (entity->isFish() && entity->hasAnimator() && entity->animator().animator)
                        entity->animator().animator->SetTrigger("NO_MOVE");
                    bathyscaphe->ReplacePositionTarget(AimBeside(entity, bathyscaphe));
                    bathyscaphe->isBathyscapheMoveToTarget(true);
                    PlayEffect(context_, Effect::Catching);
                }
            }
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> pointers_;
    Group<Entity> bathyscaphes_;
};

class BlockedInputSystem final : public IExecuteSystem {
public:
    explicit BlockedInputSystem(BathyscapheGameContext& context)
        : requests_(context.GetGroup(M::NeedBlockInput)), pointers_(context.GetGroup(M::MousePosition)) {}

    void Execute() override {
        // A request is used once and then destroyed. When several are waiting, the last in the
        // group's order decides.
        for (Entity* request : requests_.GetEntities()) {
            for (Entity* pointer : pointers_.GetEntities()) pointer->isInputMouse(request->needBlockInput().value);
            request->Destroy();
        }
    }

private:
    Group<Entity> requests_;
    Group<Entity> pointers_;
};

// The count, the win and the finals.

class ReactionToPutLetterInBathyscaphe final : public IExecuteSystem {
public:
    explicit ReactionToPutLetterInBathyscaphe(BathyscapheGameContext& context)
        : context_(context),
          counters_(context.GetGroup(M::AmountRightLetterOnScene)),
          putIns_(context.GetGroup(M::PutLetterInBathyscaphe)),
          inactiveRight_(context.GetGroup(AnyOf(M::InactiveLetter))),
          inactiveWrong_(context.GetGroup(AnyOf(M::InactiveWrongLetter))) {}

    void Execute() override {
        for (Entity* putIn : putIns_.GetEntities()) {
            (void)putIn;
            for (Entity* counter : counters_.GetEntities()) {
                // Takes the put-in down as it is counted, so the next pass does not count it
                // again.
                context_.isPutLetterInBathyscaphe(false);
                int& wrong = counter->amountWrongLetterOnScene().value;
                // The cap is the number of inactive wrong letters: while three are inactive, the
                // count goes 0, 1, 2, 3 and then stays at 3.
                wrong = std::min(wrong + 1, inactiveWrong_.Count());
                counter->amountPutLetter().value += 1;
                // Not a running count: it is 1 while an inactive right letter is left and 0 once
                // there is none.
                counter->amountRightLetterOnScene().value = inactiveRight_.Count() > 0 ? 1 : 0;
            }
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> counters_;
    Group<Entity> putIns_;
    Group<Entity> inactiveRight_;
    Group<Entity> inactiveWrong_;
};

// Watches for the goal. Setting FinalCatScene takes the counter out of this group, so the finish
// is not asked for again after FinishGame has cleared NeedFinishGame.
struct AmountPutLetterInBathyscaphe final : GroupSystem<Entity> {
    explicit AmountPutLetterInBathyscaphe(BathyscapheGameContext& context)
        : GroupSystem(context, AllOf(M::AmountPutLetter).NoneOf(M::FinalCatScene)) {}

    void Process(Entity* counter) override {
        // With a goal of three, the counts 0 to 2 stop here and 3 goes on.
        if (counter->amountPutLetter().value < counter->amountNeedPutLetter().value) return;
        counter->isNeedFinishGame(true);
        counter->isFinalCatScene(true);
    }
};

// Starts one of two finals, picked at random, once the goal is reached. The sequences keep this
// system and a pointer to the context, so both must outlive them.
class FinishGame final : public IExecuteSystem {
public:
    using Final = void (FinishGame::*)(const Ref<Entity>&, const Ref<Entity>&);

    FinishGame(BathyscapheGameContext& context, std::shared_ptr<ISceneParameters> sceneParameters)
        : context_(context),
          sceneParameters_(std::move(sceneParameters)),
          due_(context.GetGroup(M::NeedFinishGame)),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)),
          moves_(context.GetGroup(M::NeedMove)),
          cameras_(context.GetGroup(AnyOf(M::Camera))),
          scrolled_(context.GetGroup(AnyOf(M::RatioSpeed).NoneOf(M::Camera))) {}

    void Execute() override {
        // The nested loops act as a condition: a NeedMove entity, a due counter, a camera and a
        // bathyscaphe must all be present. If one is missing, the finish waits for a later pass.
        for (Entity* move : moves_.GetEntities()) {
            for (Entity* counter : due_.GetEntities()) {
                for (Entity* camera : cameras_.GetEntities()) {
                    for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
                        for (Entity* scrolled : scrolled_.GetEntities()) scrolled->ratioSpeed().value = 1;
                        move->Destroy();
                        context_.CreateEntity()->AddNeedBlockInput(true);
                        // Cleared as the final starts, so that later passes do not start a second
                        // one on top of it.
                        counter->isNeedFinishGame(false);
                        (this->*finals_[Random::Range(0, 2)])(bathyscaphe, camera);
                        // Leaves all the loops at once, as the entities they run over have just
                        // been changed or destroyed.
                        return;
                    }
                }
            }
        }
    }

private:
    // The part both finals share: the bathyscaphe is told to stop and the camera glides to it.
    void Opening(const Ref<Entity>& bathyscaphe, const Ref<Entity>& camera) {
        bathyscaphe->needSpeed().value = 0;
        context_.CreateEntity()->AddNeedBlockInput(false);
        // Movable ends the follow of SmartCameraSystem, and the next flag ends the sync from
        // Position. If either went on, it would overwrite the glide below on each pass.
        camera->isMovable(true);
        camera->isNotNeedSyncPositionAndTransform(true);
        if (const Ref<Camera> main = Camera::Main()) {
            const Vector2 at = bathyscaphe->position().value;
            // The target is the bathyscaphe's place at this moment, without the look-ahead, and
            // the camera keeps its own z.
            Tweens::Move(main->transform, {at.x, at.y, main->transform->Position().z}, kCameraGlideSeconds);
        }
        context_.CreateEntity()->AddNeedBlockInput(false);
    }

    // Counted from the start, the voices begin at 1.9 s, the "FINAL" trigger comes at 2.2 s,
    // movement at 5.7 s, and the reset and the win request at 8.5 s. The three-second camera glide
    // is over before the movement starts.
    void Finish_1(const Ref<Entity>& bathyscaphe, const Ref<Entity>& camera) {
        Opening(bathyscaphe, camera);
        BathyscapheGameContext* context = &context_;
        Tweens::NewSequence()
            .Wait(1.9f)
            .Call([this] { Voices(); })
            .Wait(0.3f)
            .Call([context] { TriggerBathyscaphe(*context, "FINAL"); })
            .Wait(3.5f)
            .Call([context, bathyscaphe, camera] {
                context->CreateEntity()->isNeedMove(true);
                // From here the camera transform is written from its entity's Position again.
                // Movable stays set, so this step does not bring the follow back.
                if (camera) camera->isNotNeedSyncPositionAndTransform(false);
                // Tested when the step runs, since the entity may be gone by then.
                if (bathyscaphe) {
                    // The lower limit holds for the next 2.8 s and then returns to 0, while
                    // needSpeed is left at 750.
                    bathyscaphe->minimumSpeed().value = kRestartSpeed;
                    bathyscaphe->needSpeed().value = kRestartSpeed;
                }
            })
            .Wait(2.8f)
            .Call([bathyscaphe] {
                if (bathyscaphe) bathyscaphe->minimumSpeed().value = 0;
            })
            .Call([context] { TriggerBathyscaphe(*context, "RESET"); })
            .Call([context] { context->CreateEntity()->isNeedShowYouWin(true); });
    }

    // Here the voices begin at 1.8 s, the "FINAL2" trigger comes at 2.2 s, and the reset and the
    // win request at 8.2 s. The bathyscaphe is not sent moving again.
    void Finish_2(const Ref<Entity>& bathyscaphe, const Ref<Entity>& camera) {
        // Frees the bathyscaphe's transform from Position, so that what moves it during the final
        // is not overwritten by the sync.
        bathyscaphe->isNotNeedSyncPositionAndTransform(true);
        Opening(bathyscaphe, camera);
        BathyscapheGameContext* context = &context_;
        Tweens::NewSequence()
            .Wait(1.8f)
            .Call([this] { Voices(); })
            .Wait(0.4f)
            .Call([context] { TriggerBathyscaphe(*context, "FINAL2"); })
            .Wait(6)
            .Call([context] { TriggerBathyscaphe(*context, "RESET"); })
            .Call([context] { context->CreateEntity()->isNeedShowYouWin(true); });
    }

    /// The letters in syllable order, 1.2 s apart, and the word after n + 0.5 s.
    void Voices() {
        const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters_);
        const int count = parameters ? static_cast<int>(Text::Characters(parameters->Syllable).size()) : 0;
        BathyscapheGameContext* context = &context_;
        // For three letters the requests come at 0, 1.2 and 2.4 s and the word at 3.5 s. The wait
        // stands before each letter except the first, which sounds at once.
        Sequence letters = Tweens::NewSequence();
        for (int place = 0; place < count; ++place) {
            if (place > 0) letters.Wait(kLetterVoiceSeconds);
            letters.Call([context, place] { context->CreateEntity()->AddIDLetterReactionOnSoundInBathyscaphe(place); });
        }
        // Runs on its own timer beside the letters, not as the last step of their sequence.
        Tweens::DelayedCall(static_cast<float>(count) + 0.5f, [] { Sounds::VoicePhonicsWord(); }, false);
    }

    BathyscapheGameContext& context_;
    std::shared_ptr<ISceneParameters> sceneParameters_;
    Group<Entity> due_;
    Group<Entity> bathyscaphes_;
    Group<Entity> moves_;
    Group<Entity> cameras_;
    Group<Entity> scrolled_;
    std::array<Final, 2> finals_{&FinishGame::Finish_1, &FinishGame::Finish_2};
};

class ShowMenuYouWin final : public IExecuteSystem {
public:
    ShowMenuYouWin(BathyscapheGameContext& context, std::shared_ptr<ISceneParameters> sceneParameters)
        : context_(context),
          sceneParameters_(std::move(sceneParameters)),
          requests_(context.GetGroup(M::NeedShowYouWin)) {}

    void Execute() override {
        for (Entity* request : requests_.GetEntities()) {
            // Taken down first, so one request ends the game once.
            request->isNeedShowYouWin(false);
            context_.CreateEntity()->AddNeedBlockInput(false);
            MapMain::SceneLoadTimer::SaveTime();
            const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters_);
            // Without parameters or an executor the input is still closed and the time saved, but
            // no finish is reported.
            if (parameters && parameters->Executor) parameters->Executor->FinishGame(0);
        }
    }

private:
    BathyscapheGameContext& context_;
    std::shared_ptr<ISceneParameters> sceneParameters_;
    Group<Entity> requests_;
};

/// Fish and bubbles along their own heading.
struct MoveToDirection final : GroupSystem<Entity> {
    // The bathyscaphe has a direction as well, so it has to be excluded or it would be moved here
    // too.
    explicit MoveToDirection(BathyscapheGameContext& context)
        : GroupSystem(context, AllOf(M::VectorDirection, M::Speed, M::Position).NoneOf(M::Bathyscaphe)) {}

    void Process(Entity* entity) override {
        // The frame time makes the pace independent of the frame rate: speed 200 and direction
        // (-1, 0) over 0.02 s change x by -4.
        entity->position().value += entity->vectorDirection().value * entity->speed().value * Time::Delta();
    }
};

/// The start cut scene: the tentacles do not settle for the first two seconds.
class StartCatScene final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit StartCatScene(BathyscapheGameContext& context)
        : blocked_(context.GetGroup(AllOf(M::Bathyscaphe, M::BlockIdle))),
          unblocked_(context.GetGroup(AllOf(M::Bathyscaphe).NoneOf(M::BlockIdle))) {}

    void Initialize() override {
        // Blocks the bathyscaphes that exist at this moment, so they must be created before this
        // runs.
        for (Entity* bathyscaphe : unblocked_.GetEntities()) bathyscaphe->isBlockIdle(true);
    }

    void Execute() override {
        for (Entity* bathyscaphe : blocked_.GetEntities()) {
            nowTime_ += Time::Delta();
            // nowTime_ is not set back, so a BlockIdle set again after the two seconds is lifted
            // on the next pass.
            if (nowTime_ > kStartCutSeconds) bathyscaphe->isBlockIdle(false);
        }
    }

private:
    Group<Entity> blocked_;
    Group<Entity> unblocked_;
    float nowTime_ = 0;
};

}  // namespace

namespace Systems {

// These factories are the way in from other files, as the classes sit in an unnamed namespace. The
// Bathyscaphe:: prefix is needed because the plain name would find the factory function itself.
std::unique_ptr<ISystem> MouseClickSystem(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::MouseClickSystem>(context);
}
std::unique_ptr<ISystem> ReactionBlockedInput(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::ReactionBlockedInput>(context);
}
std::unique_ptr<ISystem> ReactionClickOnInteractiveSystem(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::ReactionClickOnInteractiveSystem>(context);
}
std::unique_ptr<ISystem> BlockedInputSystem(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::BlockedInputSystem>(context);
}
std::unique_ptr<ISystem> ReactionToPutLetterInBathyscaphe(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::ReactionToPutLetterInBathyscaphe>(context);
}
std::unique_ptr<ISystem> AmountPutLetterInBathyscaphe(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::AmountPutLetterInBathyscaphe>(context);
}
std::unique_ptr<ISystem> FinishGame(BathyscapheGameContext& context, std::shared_ptr<ISceneParameters> parameters) {
    return std::make_unique<Bathyscaphe::FinishGame>(context, std::move(parameters));
}

}  // namespace Systems

FeatureStartGame::FeatureStartGame(BathyscapheGameContext& context, std::shared_ptr<BathyscapheInputData> inputData,
                                   std::shared_ptr<ISceneParameters> sceneParameters) {
    // The shared pointers are copied here, not moved, because FinishGame and ShowMenuYouWin below
    // need sceneParameters too.
    Add<InitializeGameSystem>(context, inputData, sceneParameters);
    Add<InitializeAccelerationSystem>(context);
    Add<InitializeCalculationSizeScreen>(context);
    Add<MousePositionSystem>(context);
    Add<MouseClickSystem>(context);
    Add<SynchronizationPositionSystem>(context);
    Add<SynhronizationPositionLetterSystem>(context);
    Add<AccelerationDeltaSystem>(context);
    Add<SmartCameraSystem>(context);
    Add<ReactionBlockedInput>(context);
    Add<ReactionClickOnInteractiveSystem>(context);
    // Stands after both tap systems, so that the requests they make can be carried out in the same
    // pass.
    Add<BlockedInputSystem>(context);
    Add<ReactionToPutLetterInBathyscaphe>(context);
    // Checks the goal after the count has changed and before FinishGame looks for a due counter.
    Add<AmountPutLetterInBathyscaphe>(context);
    Add<FinishGame>(context, sceneParameters);
    Add<ShowMenuYouWin>(context, sceneParameters);
    Add<MoveToDirection>(context);
}

// FeatureStartGame does not add this system, so the caller has to place it, with its Initialize
// after the bathyscaphes are created.
std::unique_ptr<ISystem> MakeStartCatScene(BathyscapheGameContext& context) {
    return std::make_unique<StartCatScene>(context);
}

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
