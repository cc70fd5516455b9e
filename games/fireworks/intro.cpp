/*
 * Shows level 0 and stages a short scene in which a syllable's letters run in, say their names,
 * cheer together and dance under a cover before play. The cutscene entity acts as a state machine:
 * its IndexNumber, its Delay and the order, Jumped and EndGame flags say which stage is on, and
 * removing IndexNumber or Delay starts the next one. Reactive systems filter on that mix, so a
 * change to one stage's components affects its neighbours. Without a cutscene entity the
 * initializers make no letters, but level 0 is still shown.
 */
#include "games/fireworks/intro.h"

#include <algorithm>

#include "app/world/contexts/contexts.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/render/camera.h"
#include "games/fireworks/screens.h"
#include "games/shared/components.h"
#include "games/shared/elevator_settings.h"
#include "games/shared/factories.h"
#include "games/shared/letter.h"
#include "games/shared/levels.h"
#include "games/shared/scene_parts.h"
#include "games/shared/silhouettes.h"
#include "games/shared/syllables_factory.h"
#include "toolkit/engine/older/audio.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

// Distance per frame, not scaled by frame time. It is also the range within which a letter is put
// straight on its target.
constexpr float kRunStep = 35;
// Gap between neighbours, both in the row at the centre and in the two queues outside the view.
constexpr float kSpacing = 750;
constexpr float kLetterScale = 0.55f;

// Setting the flag is what wakes systems that react to CurrentLevel, such as the background sound
// in features.cpp. Without a level 0 nothing happens; a level with no behaviour becomes current
// but has no object to switch on.
void ShowLevelZero() {
    LevelsContext& levels = Contexts::sharedInstance().levels;
    LevelsEntity* level = levels.GetEntityWithLevelId(0);
    if (!level) return;
    level->isCurrentLevel(true);
    if (level->hasLevelBehaviour()) level->levelBehaviour().value->ReturnObject()->SetActive(true);
}

class InitCutsceneBeforeGameSystem final : public IInitializeSystem {
public:
    void Initialize() override { ShowLevelZero(); }
};

/// The intro's letters, one for each character of the base syllable.
class InitLettersCutsceneBeforeGameSystem final : public IInitializeSystem {
public:
    explicit InitLettersCutsceneBeforeGameSystem(GameContext& game) : _game(game) {}
    void Initialize() override {
        const GameEntity* cutscene = _game.cutsceneBeforeGameEntityEntity();
        if (!cutscene || !cutscene->hasBaseSyllableOfMiniGames()) return;
        // Each char makes one letter, so a repeated character gets a letter of its own each time.
        // The syllable has to consist of single-byte characters.
        for (const char c : cutscene->baseSyllableOfMiniGames().value) {
            const std::string name(1, c);
            const Ref<ILetter> character = LetterFactory::Instance().InstantiateObject(name);
            GameEntity* letter = _game.CreateEntity();
            letter->AddLetterBehaviour(character);
            letter->isLetter(true);
            letter->isCutsceneLetter(true);
            letter->isMovable(true);
            // A provisional place; the positions system, which is added next, replaces it with the
            // letter's real start.
            letter->AddPosition({10000, 0, 0});
            letter->AddName(name);
            letter->AddDirectionResult(0);
            letter->AddScale(Vector3::One() * kLetterScale);
            const Ref<Transform> root = character->ReturnTransform();
            // Taken before the container is made, so that the first child found is the character's
            // own body and not the container. The body then hangs under the container with no
            // offset between them.
            const Ref<Transform> body = root->ChildCount() > 0 ? root->GetChild(0) : Ref<Transform>();
            const Ref<SceneObject> container = SceneObject::Create("Body container", root);
            container->transform->SetLocalPosition({});
            container->transform->SetLocalScale(Vector3::One());
            if (body) {
                body->SetParent(container->transform, false);
                body->SetLocalPosition({});
            }
        }
    }

private:
    GameContext& _game;
};

/// Half the letters start left of the view and half right; their targets form a row across its middle.
class InitLettersPositionsBeforeGameSystem final : public IInitializeSystem {
public:
    explicit InitLettersPositionsBeforeGameSystem(GameContext& game)
        : _game(game), _letters(game.GetGroup(AllOf(M::CutsceneLetter, M::Name))) {}
    void Initialize() override {
        const GameEntity* cutscene = _game.cutsceneBeforeGameEntityEntity();
        const Ref<Camera> camera = Camera::Main();
        if (!cutscene || !cutscene->hasBaseSyllableOfMiniGames() || !camera) return;
        std::vector<GameEntity*> left = _letters.GetEntities();
        std::vector<GameEntity*> ordered;
        // Puts the letters in syllable order, whatever order the group returns. Each match is
        // erased from the pool, so in MAMA the second M finds the second entity and not the first
        // again. Case is ignored, and a character with no letter takes no place in the row.
        for (const char c : cutscene->baseSyllableOfMiniGames().value) {
            const std::string wanted = Text::ToLower(std::string(1, c));
            const auto found = std::ranges::find_if(
                left, [&](const GameEntity* l) { return Text::ToLower(l->name().value) == wanted; });
            if (found == left.end()) continue;
            ordered.push_back(*found);
            left.erase(found);
        }
        const Vector3 c = camera->transform->Position();
        const float half = camera->orthographicSize * camera->Aspect();
        const std::size_t n = ordered.size();
        const std::size_t firstHalf = n / 2;
        for (std::size_t i = 0; i < n; ++i) {
            const bool onLeft = i < firstHalf;
            // k counts outwards from the view's edge on each side. With the centre at x 0 and a
            // half width of 960, two letters start at -1710 and 1710. Depth grows by 20 with k, so
            // letters from one side differ in z when one passes another on the way in.
            const float k = static_cast<float>(onLeft ? i : i - firstHalf);
            const float x = onLeft ? c.x - half - kSpacing * (k + 1) : c.x + half + kSpacing * (k + 1);
            ordered[i]->ReplacePosition({x, c.y, 10 + 20 * k});
            ordered[i]->ReplaceBasePosition({x, c.y, 10 + 20 * k});
            // Centres the row on the camera: around x 0, two letters stop at -375 and 375, three
            // at -750, 0 and 750. Inside the loop n is at least 1, so n - 1 cannot wrap round.
            const float targetX = c.x + kSpacing * static_cast<float>(i) - static_cast<float>(n - 1) * kSpacing / 2;
            ordered[i]->ReplaceTargetPosition(targetX, c.y, 0);
        }
    }

private:
    GameContext& _game;
    Group<GameEntity> _letters;
};

// Asks the letters to run in. The Delay keeps a letter out of LettersRunCutsceneBGSystem until it
// is removed, while MoveToCenter and StartRunAnimationOfLetter are separate requests, one for the
// movement and one for the animation.
class InitStartRunCutsceneBGSystem final : public IInitializeSystem {
public:
    explicit InitStartRunCutsceneBGSystem(GameContext& game) : _letters(game.GetGroup(AllOf(M::CutsceneLetter))) {}
    void Initialize() override {
        bool first = true;
        for (GameEntity* letter : _letters.GetEntities()) {
            letter->ReplaceDelay(0.5f);
            letter->isMoveToCenter(true);
            letter->isStartRunAnimationOfLetter(true);
            // StartRunLetterCutsceneBGSystem takes only the mode and speed from this request and
            // chooses the animation's name by direction.
            letter->ReplaceAnimationStart("", 0.7f, WrapMode::Loop);
            // exchange returns true for the first letter alone, so one run animation is left
            // unmuted and the others are muted.
            if (!std::exchange(first, false)) letter->isIsAnimationMuted(true);
        }
    }

private:
    Group<GameEntity> _letters;
};

class LettersRunCutsceneBGSystem final : public IExecuteSystem {
public:
    explicit LettersRunCutsceneBGSystem(GameContext& game)
        : _game(game),
          _letters(game.GetGroup(
              AllOf(M::CutsceneLetter, M::MoveToCenter, M::Position, M::TargetPosition).NoneOf(M::Delay))) {}
    void Execute() override {
        for (GameEntity* letter : _letters.GetEntities()) {
            const Vector3 at = letter->position().value;
            const auto& target = letter->targetPosition();
            const Vector3 to(target.x, target.y, target.z);
            const Vector2 way = to.XY() - at.XY();
            const float step = kRunStep * Random::Range(0.5f, 1.f);
            // Compared with the full kRunStep, not with the random step of 17.5 to 35, so a step
            // can never pass the target. From 100 away a step of 20 leaves 80; at 35 or less the
            // letter is set on the target. Its z is kept throughout.
            if (way.Magnitude() > kRunStep) {
                const Vector2 move = way.Normalized() * step;
                letter->ReplacePosition({at.x + move.x, at.y + move.y, at.z});
                continue;
            }
            letter->ReplacePosition({to.x, to.y, at.z});
            // Clearing the flag takes the letter out of the group, so its arrival lowers the
            // cutscene's IndexNumber once.
            letter->isMoveToCenter(false);
            if (letter->hasLetterBehaviour()) letter->letterBehaviour().value->StopAnim();
            if (GameEntity* cutscene = _game.cutsceneBeforeGameEntityEntity(); cutscene && cutscene->hasIndexNumber())
                cutscene->ReplaceIndexNumber(cutscene->indexNumber().value - 1);
        }
    }

private:
    GameContext& _game;
    Group<GameEntity> _letters;
};

/// A letter sent away runs back to where it came in from, off the view.
class LettersRunBackCutsceneBGSystem final : public IExecuteSystem {
public:
    explicit LettersRunBackCutsceneBGSystem(GameContext& game)
        : _letters(
              game.GetGroup(AllOf(M::CutsceneLetter, M::MoveAway, M::Position, M::BasePosition).NoneOf(M::Delay))) {}
    void Execute() override {
        for (GameEntity* letter : _letters.GetEntities()) {
            const Vector3 at = letter->position().value;
            const Vector3 to = letter->basePosition().value;
            const Vector2 way = to.XY() - at.XY();
            if (way.Magnitude() > kRunStep) {
                // No random factor here: 90 units away becomes 55, then 20, and the third frame
                // lands on the start.
                const Vector2 move = way.Normalized() * kRunStep;
                letter->ReplacePosition({at.x + move.x, at.y + move.y, at.z});
            } else {
                letter->ReplacePosition({to.x, to.y, at.z});
                letter->isMoveAway(false);
            }
        }
    }

private:
    Group<GameEntity> _letters;
};

class StartRunLetterCutsceneBGSystem final : public IExecuteSystem {
public:
    explicit StartRunLetterCutsceneBGSystem(GameContext& game)
        : _letters(game.GetGroup(
              AllOf(M::CutsceneLetter, M::StartRunAnimationOfLetter, M::AnimationStart, M::DirectionResult))) {}
    void Execute() override {
        for (GameEntity* letter : _letters.GetEntities()) {
            // Above zero runs right, below zero left. At zero the request stays in place and is
            // tried again next frame.
            const int direction = letter->directionResult().value;
            if (direction == 0) continue;
            const auto start = letter->animationStart();
            if (letter->hasLetterBehaviour())
                letter->letterBehaviour().value->PlayAnim(direction > 0 ? "LETTER_BEG_R" : "LETTER_BEG_L", start.mode,
                                                          start.speed, letter->isIsAnimationMuted());
            letter->isStartRunAnimationOfLetter(false);
            // The mute is meant for this one start; left on, it would carry over to the letter's
            // later animations.
            letter->isIsAnimationMuted(false);
            letter->RemoveAnimationStart();
        }
    }

private:
    Group<GameEntity> _letters;
};

// Turns the arrival count into an event: StartOrderSyllableCutsceneBGSystem reacts to the removal
// of IndexNumber, not to its value. Once the component is gone the condition is false, so a count
// ends only once.
class AllLetterReadyToJumpCutsceneBGSystem final : public IExecuteSystem {
public:
    explicit AllLetterReadyToJumpCutsceneBGSystem(GameContext& game) : _game(game) {}
    void Execute() override {
        GameEntity* cutscene = _game.cutsceneBeforeGameEntityEntity();
        if (cutscene && cutscene->hasIndexNumber() && cutscene->indexNumber().value <= 0) cutscene->RemoveIndexNumber();
    }

private:
    GameContext& _game;
};

class StartOrderSyllableCutsceneBGSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit StartOrderSyllableCutsceneBGSystem(GameContext& game)
        : ReactiveSystem(game, M::IndexNumber.Removed()),
          _letters(game.GetGroup(AllOf(M::CutsceneLetter, M::Position, M::Name))) {}

private:
    // StartRunBackCutsceneBGSystem removes IndexNumber too, later on. The Jumped and order flags
    // keep that removal from having the letters say their names again.
    bool Filter(GameEntity* e) override {
        return e->isCutsceneBeforeGameEntity() && !e->hasIndexNumber() && !e->isJumped() &&
               !e->isOrderPlaySyllablesOfLevels();
    }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* cutscene : entities) {
            cutscene->isOrderPlaySyllablesOfLevels(true);
            // The end of this delay starts the cheer. Three letters get voice delays of 0.7, 1.7
            // and 2.7, so the last starts 0.5 before it.
            cutscene->ReplaceDelay(3.2f);
            std::vector<GameEntity*> letters = _letters.GetEntities();
            std::ranges::stable_sort(letters, {}, [](const GameEntity* l) { return l->position().value.x; });
            float k = 0;
            for (GameEntity* letter : letters) {
                const float delay = 0.7f + k++;
                letter->ReplaceAnimationDelay(delay);
                // A letter that already has a SoundDelay keeps its present sound and animation
                // requests; only its AnimationDelay is renewed.
                if (letter->hasSoundDelay()) continue;
                letter->ReplaceAnimationStart(ElevatorSettings::ReturnAnimationURA(), 1, WrapMode::Once);
                letter->ReplaceRepeatSoundWithDelay(letter->name().value, delay, false, false);
                letter->ReplaceSoundDelay(delay);
                letter->isPlayingSound(true);
            }
        }
    }

    Group<GameEntity> _letters;
};

class StartJumpSyllableCutsceneBGSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit StartJumpSyllableCutsceneBGSystem(GameContext& game)
        : ReactiveSystem(game, M::Delay.Removed()), _letters(game.GetGroup(AllOf(M::CutsceneLetter))) {}

private:
    bool Filter(GameEntity* e) override {
        return e->isCutsceneBeforeGameEntity() && e->isOrderPlaySyllablesOfLevels() && !e->hasIndexNumber() &&
               !e->isJumped();
    }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* cutscene : entities) {
            // Delay is put back while reacting to its own removal. StartRunBackCutsceneBGSystem,
            // added after this one, collects the same removal, and its hasDelay check holds it
            // back until the new delay has ended.
            cutscene->ReplaceDelay(1.5f);
            cutscene->isJumped(true);
            const std::string cheer = ElevatorSettings::ReturnAnimationURA();
            for (GameEntity* letter : _letters.GetEntities()) {
                letter->ReplaceDelay(Random::Range(0.2f, 0.5f));
                letter->ReplaceAnimationStart(cheer, 1, WrapMode::Once);
            }
            const std::string syllable =
                cutscene->hasBaseSyllableOfMiniGames() ? cutscene->baseSyllableOfMiniGames().value : "";
            // Here IndexNumber counts no arrivals. Its presence lets StartRunBackCutsceneBGSystem
            // through and bars the final stage. A syllable of three characters gives 3, which is
            // above zero, so AllLetterReadyToJumpCutsceneBGSystem leaves it alone.
            cutscene->ReplaceIndexNumber(static_cast<int>(syllable.size()));
            if (const auto clip = SyllablesFactory::GetAudioClipBySyllable(Text::ToUpper(syllable)))
                Older::Audio::PlaySound(clip, 1, 1);
        }
    }

    Group<GameEntity> _letters;
};

class StartRunBackCutsceneBGSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit StartRunBackCutsceneBGSystem(GameContext& game)
        : ReactiveSystem(game, M::Delay.Removed()), _letters(game.GetGroup(AllOf(M::CutsceneLetter))) {}

private:
    bool Filter(GameEntity* e) override {
        return e->isCutsceneBeforeGameEntity() && e->isJumped() && e->hasIndexNumber() && !e->hasDelay();
    }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* cutscene : entities) {
            if (const Ref<FakeBackgroundBehaviour> cover = FakeBackgroundBehaviour::Instance()) {
                cover->InnerMinAlpha();
                cover->EnableScreen(2);
            }
            // These three changes hand over to the last stage: EndGame and the missing IndexNumber
            // satisfy its filter, and the new Delay keeps it shut until the dance has had its
            // time.
            cutscene->isEndGame(true);
            cutscene->ReplaceDelay(3);
            cutscene->RemoveIndexNumber();
            const std::string dance = ElevatorSettings::ReturnAnimationDance();
            for (GameEntity* letter : _letters.GetEntities()) {
                letter->ReplaceDelay(Random::Range(0.f, 0.4f));
                letter->ReplaceAnimationStart(dance, 1, WrapMode::Loop);
            }
        }
    }

    Group<GameEntity> _letters;
};

class CutsceneBGReadyToGamePlaySystem final : public ReactiveSystem<GameEntity> {
public:
    CutsceneBGReadyToGamePlaySystem(GameContext& game, LevelsContext&)
        : ReactiveSystem(game, M::Delay.Removed()),
          _silhouettes(game.GetGroup(
              AllOf(M::Silhouette, M::SilhouetteBehaviour, M::Color, M::ChangeAlpha).NoneOf(M::Disabled))),
          _letters(game.GetGroup(AllOf(M::CutsceneLetter))) {}

private:
    bool Filter(GameEntity* e) override {
        return e->isCutsceneBeforeGameEntity() && !e->hasIndexNumber() && e->isJumped() && e->isEndGame() &&
               !e->hasDelay();
    }
    void React(const std::vector<GameEntity*>&) override {
        // Level 0 is made current and shown before the cover is disabled, so the level is in place
        // underneath.
        ShowLevelZero();
        if (const Ref<FakeBackgroundBehaviour> cover = FakeBackgroundBehaviour::Instance()) {
            cover->InnerMaxAlpha();
            cover->DisableScreen(0);
        }
        for (GameEntity* silhouette : _silhouettes.GetEntities()) {
            // The group guarantees Color, so it is removed unchecked; Delay and Time are optional
            // and have to be tested first.
            silhouette->RemoveColor();
            if (silhouette->hasDelay()) silhouette->RemoveDelay();
            if (silhouette->hasTime()) silhouette->RemoveTime();
        }
        for (GameEntity* letter : _letters.GetEntities()) {
            if (letter->hasLetterBehaviour()) {
                // Object first, entity second: the behaviour is reached through the entity, so it
                // has to be used before Destroy.
                letter->letterBehaviour().value->StopAnim();
                letter->letterBehaviour().value->DestroyObject();
            }
            letter->Destroy();
        }
    }

    Group<GameEntity> _silhouettes;
    Group<GameEntity> _letters;
};

}  // namespace

// The initializers depend on their order: letters are made, then placed, then told to run. The
// later order lets one pass carry an arrival through: the run lowers the count, the next check
// removes IndexNumber at zero, and the order system reacts to that removal.
CutsceneBeforeGameFeature::CutsceneBeforeGameFeature(GameContext& game, LevelsContext& levels) {
    Add<InitCutsceneBeforeGameSystem>();
    Add<InitLettersCutsceneBeforeGameSystem>(game);
    Add<InitLettersPositionsBeforeGameSystem>(game);
    Add<InitStartRunCutsceneBGSystem>(game);
    Add<DirectionSaveXSystem>(game);
    Add<LettersRunCutsceneBGSystem>(game);
    Add<StartRunLetterCutsceneBGSystem>(game);
    Add<AllLetterReadyToJumpCutsceneBGSystem>(game);
    Add<StartOrderSyllableCutsceneBGSystem>(game);
    Add<StartJumpSyllableCutsceneBGSystem>(game);
    Add<StartRunBackCutsceneBGSystem>(game);
    Add<LettersRunBackCutsceneBGSystem>(game);
    Add<CutsceneBGReadyToGamePlaySystem>(game, levels);
    Add<DirectionResultSystem>(game);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
