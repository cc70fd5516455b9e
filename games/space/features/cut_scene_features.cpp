/*
 * Runs the opening and the ending of the game as two chains of systems joined by flags on
 * entities. A system takes the entities that carry its flag, starts tweens or raises further
 * flags, and clears its own flag so that the step does not start again in the next frame. Where a
 * step has to wait, a delayed call or sequence raises the next flag. The cut scene entity made at
 * the start carries most of the flags in both chains.
 */
#include "games/space/features/cut_scene_features.h"

#include "app/core/navigation/scene_parameters.h"
#include "engine/animation/clip_player.h"
#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/tween/tweens.h"
#include "games/space/components.h"
#include "games/space/features/letter_moves.h"
#include "games/space/features/wait_tween.h"
#include "games/space/interfaces.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

using M = SpaceGameMatcher;

// Shared by the letters' move, the rocket's move and the call that follows them, so the
// silhouettes start as the rocket arrives.
constexpr float kOpeningSeconds = 5;
constexpr float kRestingHeight = -500;
constexpr float kRocketHeight = 175;
// Shorter than the fade below, so neighbours overlap: the next one starts 0.3 seconds before the
// last is done.
constexpr float kSilhouetteSpacing = 0.5f;  // seconds between two silhouettes lighting up
constexpr float kSilhouetteFadeSeconds = 0.8f;

/// A station of the camera in the ending.
struct CameraMove {
    float y;
    float orthographicSize;
    float seconds;
};
constexpr CameraMove kCloseUp{550, 500, 2};
constexpr CameraMove kWideView{800, 2300, 1};
// Equal to the seconds of kCloseUp, so the dances begin when the camera has arrived; change the
// two together.
constexpr float kCloseUpToDance = 2;  // seconds
constexpr const char* kTogetherDance = "DANCE_2";
constexpr float kDanceToDeparture = 3;
constexpr float kDepartureToWin = 8;

// Needs an entity with both a transform and a camera, which the callers' groups ask for.
void MoveCamera(const SpaceGameEntity* camera, const CameraMove& move) {
    Tweens::MoveY(camera->transformObject().value, move.y, move.seconds);
    Tweens::OrthographicSize(camera->mainCamera().value, move.orthographicSize, move.seconds);
}

// The opening.

class InitializeStartCutScene final : public IInitializeSystem {
public:
    explicit InitializeStartCutScene(SpaceGameContext& context) : context_(context) {}

    // Makes the entity that carries the opening. NeedEndCutScene later finds it by its CutScenes
    // mark, which therefore has to stay on.
    void Initialize() override {
        SpaceGameEntity* cutScene = context_.CreateEntity();
        cutScene->isCutScenes(true);
        cutScene->isNeedStartCutScene(true);
        cutScene->isNeedPlaySoundStartCutScene(true);
    }

private:
    SpaceGameContext& context_;
};

struct NeedStartCutScene final : GroupSystem<SpaceGameEntity> {
    explicit NeedStartCutScene(SpaceGameContext& context) : GroupSystem(context, M::NeedStartCutScene) {}

    // Turns the start request into one lasting state and two requests. StartCutScene stays until
    // CanPlay removes it; the letter and rocket flags are cleared by the systems that serve them.
    void Process(SpaceGameEntity* cutScene) override {
        cutScene->isStartCutScene(true);
        cutScene->isStartCutSceneLetter(true);
        cutScene->isStartCutSceneRocket(true);
        cutScene->isNeedStartCutScene(false);
    }
};

class StartCutSceneLetter final : public IExecuteSystem {
public:
    explicit StartCutSceneLetter(SpaceGameContext& context)
        : requests_(context.GetGroup(M::StartCutSceneLetter)),
          letters_(context.GetGroup(AllOf(M::Letter, M::TransformObject).NoneOf(M::PutLetter))) {}

    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            for (SpaceGameEntity* letter : letters_.GetEntities()) {
                Tweens::MoveY(letter->transformObject().value, kRestingHeight, kOpeningSeconds);
            }
            request->isStartCutSceneLetter(false);
        }
    }

private:
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> letters_;
};

class StartCutSceneRocket final : public IExecuteSystem {
public:
    explicit StartCutSceneRocket(SpaceGameContext& context)
        : context_(context),
          requests_(context.GetGroup(M::StartCutSceneRocket)),
          rockets_(context.GetGroup(AllOf(M::Rocket, M::AnimationRocket))) {}

    // The rocket carries the chain on, since its delayed call asks for the silhouettes. Its entity
    // needs its clips before this request is served, because the flag is cleared even when the
    // group is empty.
    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            for (SpaceGameEntity* rocket : rockets_.GetEntities()) {
                const Ref<ClipPlayer> clips = rocket->animationRocket().value;
                clips->SetWrapMode(WrapMode::Loop);
                clips->Play("ROKET_fly");
                Tweens::MoveY(rocket->transformObject().value, kRocketHeight, kOpeningSeconds);
                // Held like every other wait, so that leaving in the opening leaves nothing to fire.
                HoldTween(context_,
                          Tweens::DelayedCall(kOpeningSeconds, [request = Ref(request), rocket = Ref(rocket)] {
                              request->isStartCutSceneSilhouette(true);
                              rocket->isNeedPlayAnimRocket(true);
                          }));
            }
            request->isStartCutSceneRocket(false);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> rockets_;
};

class StartCutSceneSilhouettes final : public IExecuteSystem {
public:
    explicit StartCutSceneSilhouettes(SpaceGameContext& context)
        : context_(context),
          requests_(context.GetGroup(M::StartCutSceneSilhouette)),
          silhouettes_(context.GetGroup(M::Silhouette)) {}

    // Lights the silhouettes one after the other by giving each its own wait before the tint: four
    // of them wait 0, 0.5, 1 and 1.5 seconds. The wait goes by position in the group, so one
    // without a material is skipped but keeps its gap.
    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            const auto silhouettes = silhouettes_.GetEntities();
            for (std::size_t j = 0; j < silhouettes.size(); ++j) {
                const SpaceGameEntity* silhouette = silhouettes[j];
                if (!silhouette->hasMaterialObject()) continue;
                HoldTween(context_,
                          Tweens::NewSequence()
                              .Wait(kSilhouetteSpacing * static_cast<float>(j))
                              .Append(Tweens::Tint(silhouette->materialObject().value, silhouette->defaultColor().value,
                                                   kSilhouetteFadeSeconds)));
            }
            // Counted from the same moment as the waits above: four silhouettes unblock the game
            // at 2 seconds, while the last fade ends at 2.3. With no silhouettes the delay is zero
            // and the chain still goes on.
            HoldTween(context_, Tweens::DelayedCall(kSilhouetteSpacing * static_cast<float>(silhouettes.size()),
                                                    [request = Ref(request)] { request->isNeedUnBlockedGame(true); }));
            request->isStartCutSceneSilhouette(false);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> silhouettes_;
};

/// The opening is over: from this frame on the child can take the letters.
class CanPlay final : public IExecuteSystem {
public:
    explicit CanPlay(SpaceGameContext& context)
        : context_(context), requests_(context.GetGroup(M::NeedUnBlockedGame)) {}

    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            // CanPlay is looked up as a single entity of the context, so it is not set here while
            // some entity already holds it.
            if (!context_.canPlayEntity()) request->isCanPlay(true);
            request->isStartCutScene(false);
            request->isNeedStopSoundStartCutScene(true);
            request->isNeedBeginMoveLetterInSpace(true);
            request->isNeedUnBlockedGame(false);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> requests_;
};

// The ending.

class NeedEndCutScene final : public IExecuteSystem {
public:
    explicit NeedEndCutScene(SpaceGameContext& context)
        : requests_(context.GetGroup(M::NeedEndCutScene)), cutScenes_(context.GetGroup(M::CutScenes)) {}

    // The request may sit on another entity, so it is handed to the one marked CutScenes, where
    // the later steps raise their flags too. Blocking play and moving the camera are asked for
    // together and do not wait for each other.
    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            for (SpaceGameEntity* cutScene : cutScenes_.GetEntities()) {
                cutScene->isEndCutScene(true);
                cutScene->isNeedBlockedGame(true);
                cutScene->isNeedForwardMoveCamera(true);
            }
            request->isNeedEndCutScene(false);
        }
    }

private:
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> cutScenes_;
};

/// Play ends and the wrong letters vanish. With none left in space the request stays, and so does play, which then
/// finds nothing to take.
class NeedBlockedGame final : public IExecuteSystem {
public:
    // A letter marked both wrong and correct is not matched, so it stays for the dances.
    explicit NeedBlockedGame(SpaceGameContext& context)
        : requests_(context.GetGroup(M::NeedBlockedGame)),
          letters_(context.GetGroup(
              AllOf(M::Letter, M::WrongLetter, M::TransformObject).NoneOf(M::PutLetter, M::CorrectLetter))) {}

    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            for (SpaceGameEntity* letter : letters_.GetEntities()) {
                // CanPlay sets this flag on the entity that carried the opening, and
                // NeedEndCutScene gives the blocking request to that same entity, so the flag can
                // be cleared on the request itself.
                request->isCanPlay(false);
                const Ref<Transform> object = letter->transformObject().value;
                Tweens::Scale(object, 0, 1);
                object->sceneObject->SetActive(false);
                request->isNeedBlockedGame(false);
            }
        }
    }

private:
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> letters_;
};

class NeedForwardMoveCamera final : public IExecuteSystem {
public:
    explicit NeedForwardMoveCamera(SpaceGameContext& context)
        : context_(context),
          requests_(context.GetGroup(M::NeedForwardMoveCamera)),
          cameras_(context.GetGroup(AllOf(M::MainCamera, M::TransformObject))) {}

    // Starts the close-up and, once it is over, the solo dances. The delayed call is made for a
    // camera in the group, so the ending needs one to go on.
    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            for (SpaceGameEntity* camera : cameras_.GetEntities()) {
                MoveCamera(camera, kCloseUp);
                HoldTween(context_, Tweens::DelayedCall(kCloseUpToDance, [request = Ref(request)] {
                              request->isNeedDanceLetterOneByOne(true);
                          }));
            }
            request->isNeedForwardMoveCamera(false);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> cameras_;
};

/// One second apart, in word order, each letter dances its own dance and says its name; the joint dance begins a
/// second before the sum of their lengths.
class NeedDanceLetterOneByOne final : public IExecuteSystem {
public:
    explicit NeedDanceLetterOneByOne(SpaceGameContext& context)
        : context_(context),
          requests_(context.GetGroup(M::NeedDanceLetterOneByOne)),
          letters_(context.GetGroup(AllOf(M::CorrectLetter, M::AnimationObject))) {}

    // Plans the whole solo round in one go: each letter gets a sequence with its own start, and
    // one more sequence leads on to the joint dance. A letter that joins the group afterwards
    // takes no part.
    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            float sum = 0;
            const auto letters = letters_.GetEntities();
            for (std::size_t i = 0; i < letters.size(); ++i) {
                const Ref<SpaceGameEntity> letter = letters[i];
                const Ref<Animator> animator = letter->animationObject().value;
                // Drawn once and kept, because the length and both SetBool calls have to mean the
                // same dance.
                const std::string dance = LetterMoves::RandomDance();
                const float length = LetterMoves::DanceLength(animator, dance);
                sum += length;
                HoldTween(context_, Tweens::NewSequence()
                                        .Wait(static_cast<float>(i))
                                        .Call([letter, animator, dance] {
                                            animator->SetBool(dance, true);
                                            letter->isNeedSoundLetter(true);
                                        })
                                        .Wait(length)
                                        .Call([animator, dance] { animator->SetBool(dance, false); }));
            }
            // Dances of 2, 3 and 2 seconds start at 0, 1 and 2 and end at 2, 4 and 4; their sum is
            // 7, so the joint dance is asked for at 6.
            request->ReplaceWaitTween(Tweens::NewSequence().Wait(sum - 1).Call(
                [request = Ref(request)] { request->isNeedDanceLetterTogether(true); }));
            request->isNeedDanceLetterOneByOne(false);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> letters_;
};

class NeedDanceLettersTogether final : public IExecuteSystem {
public:
    explicit NeedDanceLettersTogether(SpaceGameContext& context)
        : context_(context),
          requests_(context.GetGroup(M::NeedDanceLetterTogether)),
          letters_(context.GetGroup(AllOf(M::CorrectLetter, M::PutLetter, M::AnimationObject))) {}

    // Starts the same dance on the letters that are put in and asks for the departure three
    // seconds later. The loop sets its flags and its delayed call once a letter, but a flag is
    // only on or off, so setting it again at the same moment changes nothing.
    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            for (SpaceGameEntity* letter : letters_.GetEntities()) {
                HoldTween(context_, LetterMoves::Dance(letter->animationObject().value, kTogetherDance));
                request->isNeedSoundWord(true);
                HoldTween(context_, Tweens::DelayedCall(kDanceToDeparture, [request = Ref(request)] {
                              request->isNeedBackMoveCamera(true);
                              request->isNeedActiveRocketScenarios(true);
                          }));
            }
            request->isNeedDanceLetterTogether(false);
        }
    }

private:
    SpaceGameContext& context_;
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> letters_;
};

class NeedBackMoveCamera final : public IExecuteSystem {
public:
    explicit NeedBackMoveCamera(SpaceGameContext& context)
        : requests_(context.GetGroup(M::NeedBackMoveCamera)),
          cameras_(context.GetGroup(AllOf(M::MainCamera, M::TransformObject))) {}

    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            for (SpaceGameEntity* camera : cameras_.GetEntities()) MoveCamera(camera, kWideView);
            // The delayed call before this step has raised the same flag. This system has to run
            // before StartScenarioRocket: the other way round, the flag raised here would start a
            // second departure scene in the next frame.
            request->isNeedActiveRocketScenarios(true);
            request->isNeedBackMoveCamera(false);
        }
    }

private:
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> cameras_;
};

/// One departure scene, and the win eight seconds later.
class StartScenarioRocket final : public IExecuteSystem {
public:
    StartScenarioRocket(SpaceGameContext& context, std::shared_ptr<ISceneParameters> sceneParameters)
        : sceneParameters_(std::move(sceneParameters)),
          requests_(context.GetGroup(M::NeedActiveRocketScenarios)),
          rockets_(context.GetGroup(AllOf(M::Rocket, M::Container))) {}

    // Shows a scene drawn at random and sets the timer for the win. An empty list only leaves out
    // the scene; the game is finished all the same.
    void Execute() override {
        for (SpaceGameEntity* request : requests_.GetEntities()) {
            for (SpaceGameEntity* rocket : rockets_.GetEntities()) {
                const auto& scenarios = rocket->container().value->Scenarios();
                if (!scenarios.empty()) {
                    scenarios[Random::Range(0, static_cast<int>(scenarios.size()))]->SetActive(true);
                }
                // The lambda keeps its own shared pointer to the parameters, as it runs long after
                // this method has returned.
                rocket->ReplaceWaitTween(Tweens::DelayedCall(kDepartureToWin, [parameters = sceneParameters_] {
                    QuorvaneSceneUtilities::AsMinigameParameters(parameters)->Executor->FinishGame(0);
                }));
            }
            request->isNeedActiveRocketScenarios(false);
        }
    }

private:
    std::shared_ptr<ISceneParameters> sceneParameters_;
    Group<SpaceGameEntity> requests_;
    Group<SpaceGameEntity> rockets_;
};

}  // namespace

// The systems are added in the order of the chain, each after the one that raises its flag.
FeatureStartCutScene::FeatureStartCutScene(SpaceGameContext& context) {
    Add<InitializeStartCutScene>(context);
    Add<NeedStartCutScene>(context);
    Add<StartCutSceneLetter>(context);
    Add<StartCutSceneRocket>(context);
    Add<StartCutSceneSilhouettes>(context);
    Add<CanPlay>(context);
}

// Added in the order of the chain as well, which NeedBackMoveCamera and StartScenarioRocket depend
// on. With solo dances of 7 seconds in all, the way to the win takes about 2 + 6 + 3 + 8 = 19
// seconds.
FeatureEndCutScene::FeatureEndCutScene(SpaceGameContext& context,
                                       const std::shared_ptr<ISceneParameters>& sceneParameters) {
    Add<NeedEndCutScene>(context);
    Add<NeedBlockedGame>(context);
    Add<NeedForwardMoveCamera>(context);
    Add<NeedDanceLetterOneByOne>(context);
    Add<NeedDanceLettersTogether>(context);
    Add<NeedBackMoveCamera>(context);
    Add<StartScenarioRocket>(context, sceneParameters);
}

}  // namespace Zelk::Quorvane::Games::Space
