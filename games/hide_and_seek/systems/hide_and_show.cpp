// The show-up and hide cycle: who comes out next, from where, and back into hiding.

#include <cmath>

#include "app/core/app.h"
#include "app/core/language/character_data.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/random_service.h"
#include "engine/animation/clip.h"
#include "engine/base/math/random.h"
#include "engine/scene/transform.h"
#include "games/hide_and_seek/components.h"
#include "games/hide_and_seek/constants.h"
#include "games/hide_and_seek/systems.h"

namespace Zelk::Quorvane::Games::HideAndSeek {
namespace {

using M = GameMatcher;
using C = StringConstantsRiravav;

// Length of the Timeout that MarkTimeToShowCharacterSystem puts on the game-logic entity, which
// makes it the shortest gap between two signals to bring someone out.
constexpr float kPaceSeconds = 0.75f;
constexpr float kShowUpSeconds = 0.5f;
constexpr float kHideSeconds = 1;
// Counts the first draw too: the loop adds at most 15 more, so a character whose collection offers
// just one side still ends up with it.
constexpr int kSideDraws = 16;
constexpr const char* kActingKey = "actingHideAndSeekKey";
constexpr int kActingFrom = 2;

/// The character's show-up clip for a side: its older name and the side's.
std::string ShowUpClip(const HideAndSeekInfo& info, const GameEntity* character) {
    // Callers must already have a ToShowUpSide on the character. ShowUpSystem plays this clip
    // forwards and HideStartSystem plays it backwards, so the side has to stay unchanged between
    // the two.
    const std::string& english = info.GetCharacterData(character->hideAndSeekCharacter().name).EnglishName;
    return info.namesConverter.GetOld(english) + std::string(NameOf(character->toShowUpSide().value));
}

// First step for a character marked GoingToShowUp. The group leaves out characters that have a
// side, so one draw holds for the whole outing until HideFinishSystem removes the side.
struct ShowUpSetSideSystem final : GroupSystem<GameEntity> {
    explicit ShowUpSetSideSystem(GameContext& game)
        : GroupSystem(
              game, AllOf(M::HideAndSeekCharacter, M::GoingToShowUp)
                        .NoneOf(M::Timeout, M::AnimationPlaying, M::ToShowUpSide, M::Tapped, M::DragAndDropAttached)) {}

    void Process(GameEntity* character) override {
        // The key must match the one under which AddAnimationsToShowUpToRandomServiceSystem stores
        // the sides. It does because Equip copies the template's name into the character.
        const std::string key = std::string(C::sideToShowUpKeyPart) + character->hideAndSeekCharacter().name;
        // A character with only the last side, or none, would draw for ever: after a few draws it takes the repeat.
        Sides side = RandomService<Sides>::GetRandomObject(key, true, 0);
        // Redraws while the side equals the one used last. With lastSide at _L, draws of _L and
        // then _UL stop after two draws and keep _UL.
        for (int draw = 1; side == lastSide && draw < kSideDraws; ++draw) {
            side = RandomService<Sides>::GetRandomObject(key, true, 0);
        }
        lastSide = side;
        character->ReplaceToShowUpSide(side);
    }

    // Shared by all characters, so two different characters in a row also avoid the same side.
    // Starting at _L makes the first outing avoid _L where the character has another side.
    Sides lastSide = Sides::_L;
};

// Second step: turns the chosen side into a point. It waits for ToShowUpSide and skips characters
// that already have a position, so the point is drawn once per outing.
struct ShowUpSetPositionSystem final : GroupSystem<GameEntity> {
    ShowUpSetPositionSystem(GameContext& game, IPositionsShowUp& positions)
        : GroupSystem(game, AllOf(M::HideAndSeekCharacter, M::ToShowUpSide)
                                .NoneOf(M::Timeout, M::AnimationPlaying, M::ToShowUpPosition, M::Tapped,
                                        M::DragAndDropAttached)),
          positions(positions) {}

    void Process(GameEntity* character) override {
        const Sides side = character->toShowUpSide().value;
        // The collection under this key holds the indices 0 to length - 1 for the side, filled by
        // InitShowUpPositionsRandomizerSystem. Both places must build the key the same way.
        const int index = RandomService<int>::GetRandomObject(std::string(C::indexOfShowUpPositionKeyPart) +
                                                              std::string(NameOf(side)));
        // A negative x scale means the character is flipped, and the lookup is told so. A
        // character without a Scale counts as not flipped.
        const bool mirrored = character->hasScale() && character->scale().value.x < 0;
        // The point is just stored here; the character stays where it is until ShowUpSystem copies
        // it into Position.
        character->ReplaceToShowUpPosition(positions.GetPositionToShowUp(side, index, mirrored));
    }

    IPositionsShowUp& positions;
};

// Resets the scale of the model, the root's first child, before the next show-up clip starts. It
// needs GoingToShowUp, which ShowUpSystem clears, so it has to be registered ahead of that system.
struct FixScaleAfterHideAnimationSystem final : GroupSystem<GameEntity> {
    explicit FixScaleAfterHideAnimationSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::HideAndSeekCharacter, M::AnimatorTrigger, M::ToShowUpSide, M::ToShowUpPosition,
                                  M::GoingToShowUp, M::TransformReplacer)
                                .NoneOf(M::AnimationPlaying, M::Tapped, M::DragAndDropAttached)) {}

    void Process(GameEntity* character) override {
        const Ref<Transform> root = character->transformReplacer().value->GetTransform();
        // Writes a fixed value instead of multiplying the present one, so running again while a
        // Timeout still holds ShowUpSystem back changes nothing more. The root's own scale is left
        // alone.
        if (root && root->ChildCount() > 0) root->GetChild(0)->SetLocalScale(Vector3::One() - Vector3::Back() * 0.9f);
    }
};

struct ShowUpSystem final : GroupSystem<GameEntity> {
    ShowUpSystem(GameContext& game, const HideAndSeekInfo& info)
        : GroupSystem(game, AllOf(M::HideAndSeekCharacter, M::AnimatorTrigger, M::ToShowUpSide, M::ToShowUpPosition,
                                  M::GoingToShowUp)
                                .NoneOf(M::Timeout, M::AnimationPlaying, M::Tapped, M::DragAndDropAttached)),
          info(info) {}

    // Moves the character to its point before the clip starts. The Timeout and the AnimationStart
    // then hold back StartSimpleActingSystem, whose group needs both the wait and the clip to be
    // over.
    void Process(GameEntity* character) override {
        character->ReplacePosition(character->toShowUpPosition().value);
        character->ReplaceAnimationStart(ShowUpClip(info, character), 1, WrapMode::Once);
        character->AddTimeout(kShowUpSeconds);
        character->isGoingToShowUp(false);
        character->isShowingUp(true);
        // Shown outlasts the outing: hiding doesn't clear it. MarkGoingToShowUpSystem passes over
        // such characters until UnmarkShownSystem starts a new round.
        character->isShown(true);
    }

    const HideAndSeekInfo& info;
};

struct StartSimpleActingSystem final : GroupSystem<GameEntity> {
    StartSimpleActingSystem(GameContext& game, const HideAndSeekInfo& info, int showingUpTime)
        : GroupSystem(game, AllOf(M::HideAndSeekCharacter, M::AnimatorTrigger, M::ToShowUpSide, M::ToShowUpPosition,
                                  M::ShowingUp)
                                .NoneOf(M::Timeout, M::AnimationPlaying, M::Tapped, M::DragAndDropAttached)),
          info(info),
          showingUpTime(showingUpTime) {
        // Five equally listed values, of which 2, 3 and 4 reach kActingFrom. A draw of 0 or 1
        // leaves the character out without an acting clip.
        RandomService<int>::AddCollection(std::vector<int>{0, 1, 2, 3, 4}, kActingKey);
    }

    void Process(GameEntity* character) override {
        // The time the character stays out, in seconds. HideStartSystem waits for both this
        // Timeout and a running clip to end, so a clip longer than the Timeout delays the hiding.
        character->AddTimeout(static_cast<float>(showingUpTime));
        if (RandomService<int>::GetRandomObject(kActingKey, true) >= kActingFrom) {
            const std::string& english = info.GetCharacterData(character->hideAndSeekCharacter().name).EnglishName;
            character->ReplaceAnimationStart(ActingAnimNamesHnSService::GetBy(english), 1, WrapMode::Once);
        }
        character->isShowingUp(false);
        // Set whether or not a clip was started, because HideStartSystem finds the characters to
        // hide by this flag.
        character->isActing(true);
    }

    const HideAndSeekInfo& info;
    int showingUpTime;
};

// Picks the next character to come out. The two candidate groups differ in CorrectCharacter, and
// both demand Chilling without Shown, so nobody comes out twice in a round.
struct MarkGoingToShowUpSystem final : IExecuteSystem {
    explicit MarkGoingToShowUpSystem(GameContext& game)
        : logic(game.GetGroup(AllOf(M::GameLogic, M::TimeToShowCharacter, M::PlayingGame))),
          correct(
              game.GetGroup(AllOf(M::HideAndSeekCharacter, M::AnimatorTrigger, M::Chilling, M::CorrectCharacter)
                                .NoneOf(M::Timeout, M::AnimationPlaying, M::Shown, M::Tapped, M::DragAndDropAttached))),
          wrong(game.GetGroup(AllOf(M::HideAndSeekCharacter, M::AnimatorTrigger, M::Chilling)
                                  .NoneOf(M::Timeout, M::AnimationPlaying, M::Shown, M::CorrectCharacter, M::Tapped,
                                          M::DragAndDropAttached))) {}

    void Execute() override {
        // Without a free correct character nobody comes out, even if wrong ones are free.
        if (logic.IsEmpty() || correct.IsEmpty()) return;
        // The queue decides between correct and wrong. If it asks for a wrong one and none is
        // free, a correct one comes instead, so the chosen group has at least one member.
        const Group<GameEntity>& from = queue.IsTopCharacterCorrect() || wrong.IsEmpty() ? correct : wrong;
        const std::vector<GameEntity*> free = from.GetEntities();
        // The index relies on Range leaving out its upper bound: with three free characters it
        // must give 0, 1 or 2.
        GameEntity* chosen = free[static_cast<std::size_t>(Random::Range(0, static_cast<int>(free.size())))];
        chosen->isGoingToShowUp(true);
        // Dropping Chilling takes the character out of the candidates and lowers the count by
        // which MarkTimeToShowCharacterSystem judges whether another may come.
        chosen->isChilling(false);
        queue.Pop();
    }

    Group<GameEntity> logic;
    Group<GameEntity> correct;
    Group<GameEntity> wrong;
    CharactersQueue queue;
};

struct HideStartSystem final : GroupSystem<GameEntity> {
    HideStartSystem(GameContext& game, const HideAndSeekInfo& info)
        : GroupSystem(
              game, AllOf(M::HideAndSeekCharacter, M::ToShowUpPosition, M::ToShowUpSide, M::Acting)
                        .NoneOf(M::Timeout, M::AnimationPlaying, M::Tapped, M::DragAndDropAttached, M::TappedRecently)),
          info(info) {}

    void Process(GameEntity* character) override {
        // Speed -1 runs the show-up clip in reverse, which is why the side is still kept at this
        // stage.
        character->ReplaceAnimationStart(ShowUpClip(info, character), -1, WrapMode::Once);
        character->AddTimeout(kHideSeconds);
        character->isActing(false);
        character->isHiding(true);
        character->isHandHelperElementActive(false);
    }

    const HideAndSeekInfo& info;
};

// Closes the cycle once the reversed clip and its Timeout are over; moving the character earlier
// would cut the clip short on screen.
struct HideFinishSystem final : GroupSystem<GameEntity> {
    explicit HideFinishSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::HideAndSeekCharacter, M::Hiding, M::ToShowUpPosition, M::ToShowUpSide)
                                .NoneOf(M::Timeout, M::AnimationPlaying, M::Tapped, M::DragAndDropAttached,
                                        M::TappedRecently)) {}

    void Process(GameEntity* character) override {
        character->ReplacePosition(kHidingPoint);
        // Both components must go: the side and position systems skip characters that still have
        // them, so a leftover would repeat the old place on the next outing.
        character->RemoveToShowUpPosition();
        character->RemoveToShowUpSide();
        character->isHiding(false);
        character->isChilling(true);
        character->isTappedRecently(false);
        character->isTowardsMove(false);
        character->isHandHelperElementActive(false);
    }
};

// Starts a new round for a kind, correct or wrong, when it has no unshown character left to offer.
struct UnmarkShownSystem final : IExecuteSystem {
    explicit UnmarkShownSystem(GameContext& game)
        : correct(
              game.GetGroup(AllOf(M::HideAndSeekCharacter, M::CorrectCharacter)
                                .NoneOf(M::Timeout, M::Tapped, M::Hiding, M::TappedRecently, M::CharacterAttached))),
          wrong(game.GetGroup(
              AllOf(M::HideAndSeekCharacter).NoneOf(M::CorrectCharacter, M::Timeout, M::Tapped, M::Hiding))),
          unshownCorrect(game.GetGroup(AllOf(M::HideAndSeekCharacter, M::CorrectCharacter)
                                           .NoneOf(M::Shown, M::Timeout, M::Tapped, M::DragAndDropAttached, M::Hiding,
                                                   M::TappedRecently, M::CharacterAttached))),
          unshownWrong(game.GetGroup(
              AllOf(M::HideAndSeekCharacter)
                  .NoneOf(M::CorrectCharacter, M::Shown, M::Timeout, M::Hiding, M::Tapped, M::TappedRecently))) {}

    void Execute() override {
        // Correct characters are looked at first, and one Execute resets at most one kind. With
        // two correct characters, both Shown and idle, both lose the flag here; one that is Hiding
        // or has a Timeout keeps it.
        if (unshownCorrect.IsEmpty()) {
            for (GameEntity* character : correct.GetEntities()) character->isShown(false);
        } else if (unshownWrong.IsEmpty() && !wrong.IsEmpty()) {
            for (GameEntity* character : wrong.GetEntities()) character->isShown(false);
        }
    }

    Group<GameEntity> correct;
    Group<GameEntity> wrong;
    Group<GameEntity> unshownCorrect;
    Group<GameEntity> unshownWrong;
};

struct MarkTimeToShowCharacterSystem final : IExecuteSystem {
    explicit MarkTimeToShowCharacterSystem(GameContext& game)
        : logic(game.GetGroup(AllOf(M::GameLogic, M::PlayingGame))),
          all(game.GetGroup(AllOf(M::HideAndSeekCharacter).NoneOf(M::Tapped, M::DragAndDropAttached))),
          chilling(
              game.GetGroup(AllOf(M::HideAndSeekCharacter, M::Chilling).NoneOf(M::Tapped, M::DragAndDropAttached))),
          held(game.GetGroup(AllOf(M::HideAndSeekCharacter, M::Tapped).NoneOf(M::DragAndDropAttached))) {}

    void Execute() override {
        // While a character is tapped but not yet attached, the pace stands still: neither the
        // flag nor the Timeout of the logic entity is touched.
        if (!held.IsEmpty()) return;
        for (GameEntity* entity : logic.GetEntities()) {
            // True when at most one counted character is out of hiding. With five counted, four
            // chilling gives 4 + 1 >= 5 and another may come; three chilling gives 4 >= 5 and it
            // may not.
            entity->isTimeToShowCharacter(chilling.Count() + 1 >= all.Count() && !entity->hasTimeout());
            // Added after the flag is computed, since the flag needs the Timeout to be absent. The
            // next Execute finds the Timeout and turns the flag off again, so each signal is
            // short.
            if (!entity->hasTimeout()) entity->AddTimeout(kPaceSeconds);
        }
    }

    Group<GameEntity> logic;
    Group<GameEntity> all;
    Group<GameEntity> chilling;
    Group<GameEntity> held;
};

}  // namespace

// The systems keep info and positions by reference, so both must outlive this feature.
HideAndShowFeature::HideAndShowFeature(GameContext& game, const HideAndSeekInfo& info, IPositionsShowUp& positions,
                                       int showingUpTime) {
    // The first four follow the data: side, then the position for that side, then the scale reset,
    // then the clip. Each waits for components that the earlier ones set.
    Add<ShowUpSetSideSystem>(game);
    Add<ShowUpSetPositionSystem>(game, positions);
    Add<FixScaleAfterHideAnimationSystem>(game);
    Add<ShowUpSystem>(game, info);
    Add<StartSimpleActingSystem>(game, info, showingUpTime);
    Add<MarkGoingToShowUpSystem>(game);
    Add<HideStartSystem>(game, info);
    Add<HideFinishSystem>(game);
    Add<UnmarkShownSystem>(game);
    Add<MarkTimeToShowCharacterSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
