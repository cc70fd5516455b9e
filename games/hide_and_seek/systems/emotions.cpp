// The letter's feelings, its boredom, and what the characters say.

#include "app/core/app.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/services/ad_engine.h"
#include "app/core/sound/minigames_sounds_manager.h"
#include "app/core/sound/sounds.h"
#include "app/world/components/shared.h"
#include "engine/base/messages/message_bus.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "games/hide_and_seek/components.h"
#include "games/hide_and_seek/constants.h"
#include "games/hide_and_seek/systems.h"

namespace Zelk::Quorvane::Games::HideAndSeek {

// Turns touches and attachments into messages to the letter and into sounds. Reactive systems
// raise flags on one shared messenger entity, the glad and sad systems read them, and a cleanup
// clears them, so a flag has to be raised and read before that cleanup. A touch on the letter
// itself bypasses the messenger and makes it dance at once. Boredom is counted apart from this,
// from raw input during play. Characters say their names when touched, and right ones stick when
// attached.
void SendToLetter(const char* message) {
    if (MessageBus::HasListener(message)) MessageBus::Broadcast(message, 0);
}

bool BannerIsShowing() { return App::AdService().AdEngine().BannerIsShowing(); }

namespace {

using M = GameMatcher;
using C = StringConstantsRiravav;

// These lengths become the letter's Timeout, and LetterTappedSystem ignores a touch on a letter
// that has one.
constexpr float kGladSeconds = 0.5f;
constexpr float kSadSeconds = 1;
constexpr float kDanceSeconds = 0.7f;

GameEntity* Messenger(GameContext& game) { return game.messengerHideAndSeekEntity(); }

/// Raises one flag on the messenger when at least one entity passed the filter.
struct SendMessage : ReactiveSystem<GameEntity> {
    using Raise = void (*)(GameEntity&);

    SendMessage(GameContext& game, const CollectorTrigger<GameEntity>& trigger, Raise raise)
        : ReactiveSystem(game, trigger), game(game), raise(raise) {}

    // The entities themselves are not looked at: two that pass together still raise one flag.
    // Without a messenger the event is dropped.
    void React(const std::vector<GameEntity*>&) override {
        if (GameEntity* messenger = Messenger(game)) raise(*messenger);
    }

    GameContext& game;
    Raise raise;
};

// Listens for TappedRecently, not Tapped. MarkTappedRecentlyCharacterSystem does not give it to an
// attached character, so touching a seated one does not count, nor does a second touch while the
// flag is still there.
struct SendCorrectTappedSystem final : SendMessage {
    explicit SendCorrectTappedSystem(GameContext& game)
        : SendMessage(game, M::TappedRecently.Added(), [](GameEntity& messenger) { messenger.isCorrectTapped(true); }) {
    }
    bool Filter(GameEntity* entity) override { return entity->isCorrectCharacter(); }
};

// Letters can be Tapped too and are not right characters, so without the check for
// HideAndSeekCharacter a touch on the letter would make it sad.
struct SendWrongTappedSystem final : SendMessage {
    explicit SendWrongTappedSystem(GameContext& game)
        : SendMessage(game, M::Tapped.Added(), [](GameEntity& messenger) { messenger.isWrongTapped(true); }) {}
    bool Filter(GameEntity* entity) override {
        return !entity->isCorrectCharacter() && entity->hasHideAndSeekCharacter();
    }
};

// A release that ended in an attachment is no reason to be sad. This relies on DragAndDropAttached
// being there when the filter runs.
struct SendCorrectUntappedSystem final : SendMessage {
    explicit SendCorrectUntappedSystem(GameContext& game)
        : SendMessage(game, M::Tapped.Removed(), [](GameEntity& messenger) { messenger.isCorrectUntapped(true); }) {}
    bool Filter(GameEntity* entity) override {
        return entity->isCorrectCharacter() && !entity->hasDragAndDropAttached();
    }
};

struct SendCorrectAttachedSystem final : SendMessage {
    explicit SendCorrectAttachedSystem(GameContext& game)
        : SendMessage(game, M::DragAndDropAttached.Added(),
                      [](GameEntity& messenger) { messenger.isCorrectAttached(true); }) {}
};

/// Sends a feeling to the placed letters that are not busy, and holds their touch back for a while.
struct FeelingSystem : IExecuteSystem {
    FeelingSystem(GameContext& game, const char* message, float seconds)
        : game(game),
          letters(game.GetGroup(AllOf(M::LetterHideAndSeek, M::Placed).NoneOf(M::AnimationPlaying))),
          message(message),
          seconds(seconds) {}

    // Reads the messenger without changing it, so that the glad and the sad system both see the
    // same flags.
    virtual bool Due(const GameEntity& messenger) const = 0;

    void Execute() override {
        const GameEntity* messenger = Messenger(game);
        if (!messenger || !Due(*messenger)) return;
        // The broadcast names no letter and goes out once per free one. If none is free, the
        // feeling is lost, since the cleanup clears the flags regardless.
        for (GameEntity* letter : letters.GetEntities()) {
            SendToLetter(message);
            // This group does not shut out letters with a Timeout, hence Replace;
            // LetterTappedSystem can use Add because its filter refuses them.
            letter->ReplaceTimeout(seconds);
        }
    }

    GameContext& game;
    Group<GameEntity> letters;
    const char* message;
    float seconds;
};

struct LetterGladSystem final : FeelingSystem {
    explicit LetterGladSystem(GameContext& game) : FeelingSystem(game, C::letterGladEvent, kGladSeconds) {}
    bool Due(const GameEntity& messenger) const override {
        return messenger.isCorrectTapped() || messenger.isCorrectAttached();
    }
};

// Glad and sad can fall due together, as when one character is attached while a wrong one is
// touched. Glad is sent first, and if the letter is still free, the sad timeout of 1 second
// replaces the 0.5.
struct LetterSadSystem final : FeelingSystem {
    explicit LetterSadSystem(GameContext& game) : FeelingSystem(game, C::letterSadEvent, kSadSeconds) {}
    bool Due(const GameEntity& messenger) const override {
        return messenger.isWrongTapped() || messenger.isCorrectUntapped();
    }
};

// Makes the flags last for one pass. Left raised, a single touch would send the feeling again and
// again.
struct CleanTappedCharactersMessagesSystem final : ICleanupSystem {
    explicit CleanTappedCharactersMessagesSystem(GameContext& game) : game(game) {}

    void Cleanup() override {
        if (GameEntity* messenger = Messenger(game)) {
            messenger->isCorrectTapped(false);
            messenger->isWrongTapped(false);
            messenger->isCorrectUntapped(false);
            messenger->isCorrectAttached(false);
        }
    }

    GameContext& game;
};

struct LetterTappedSystem final : ReactiveSystem<GameEntity> {
    LetterTappedSystem(GameContext& game, const HideAndSeekInfo&, std::shared_ptr<ISceneParameters> parameters)
        : ReactiveSystem(game, M::Tapped.Added()), parameters(std::move(parameters)) {}

    bool Filter(GameEntity* entity) override {
        return entity->isLetterHideAndSeek() && entity->isPlaced() && !entity->hasTimeout();
    }

    void React(const std::vector<GameEntity*>& letters) override {
        for (GameEntity* letter : letters) {
            letter->AddTimeout(kDanceSeconds);
            SendToLetter(C::letterTappedEvent);
            // With parameters of another kind the letter still dances, but its name is not voiced.
            if (const auto minigame = QuorvaneSceneUtilities::AsMinigameParameters(parameters)) {
                Sounds::VoiceLetter(minigame->Letter);
            }
        }
    }

    std::shared_ptr<ISceneParameters> parameters;
};

struct CheckTappedSystem final : IExecuteSystem {
    CheckTappedSystem(GameContext& game, float letterBorredTiming)
        : logic(game.GetGroup(AllOf(M::GameLogic, M::PlayingGame))), _letterBorredTiming(letterBorredTiming) {}

    void Execute() override {
        // Outside play the timer stands still but keeps its value.
        if (logic.IsEmpty()) return;
        // A finger held down keeps the timer at zero, while the mouse resets it just in the frame
        // of the press.
        if (Input::TouchCount() > 0 || Input::GetMouseButtonDown(0)) {
            _timer = 0;
            return;
        }
        _timer += Time::Delta();
        // The count starts over after the message, so a long idle stretch repeats it: with a
        // timing of 10, after about 10 seconds and again after about 20.
        if (_timer > _letterBorredTiming) {
            _timer = 0;
            SendToLetter(C::letterBoredEvent);
        }
    }

    Group<GameEntity> logic;
    float _letterBorredTiming;
    float _timer = 0;
};

struct PlaySoundOnTapedCharacterSystem final : ReactiveSystem<GameEntity> {
    PlaySoundOnTapedCharacterSystem(GameContext& game, const HideAndSeekInfo&)
        : ReactiveSystem(game, M::Tapped.Added()), sound(game.GetGroup(M::MainSound)) {}

    bool Filter(GameEntity* entity) override { return entity->hasHideAndSeekCharacter(); }

    void React(const std::vector<GameEntity*>& characters) override {
        for (GameEntity* character : characters) {
            // The sound entity serves as a switch: the clip plays once per MainSound entity, and
            // not at all without one. The character's name doubles as the clip's name in the
            // bundle.
            for (GameEntity* player [[maybe_unused]] : sound.GetEntities()) {
                Sounds::PlaySound(MinigamesSoundsManager::GetAudioClip(BundleName::SoundCharacterNames,
                                                                       character->hideAndSeekCharacter().name));
            }
        }
    }

    Group<GameEntity> sound;
};

struct CharacterActOnAttachmentSystem final : ReactiveSystem<GameEntity> {
    explicit CharacterActOnAttachmentSystem(GameContext& game) : ReactiveSystem(game, M::DragAndDropAttached.Added()) {}

    bool Filter(GameEntity* entity) override {
        return entity->isCorrectCharacter() && entity->hasHideAndSeekCharacter();
    }

    void React(const std::vector<GameEntity*>& characters) override {
        for (GameEntity* character : characters) {
            if (const auto& behaviour = character->hideAndSeekCharacter().behaviour) behaviour->Stick();
        }
    }
};

}  // namespace

// The senders come before the glad and sad systems, so a flag raised in a pass can be answered in
// that same pass.
LetterGladOrSadFeature::LetterGladOrSadFeature(GameContext& game, const HideAndSeekInfo& info,
                                               std::shared_ptr<ISceneParameters> sceneParameters) {
    Add<SendCorrectTappedSystem>(game);
    Add<SendWrongTappedSystem>(game);
    Add<SendCorrectUntappedSystem>(game);
    Add<SendCorrectAttachedSystem>(game);
    Add<LetterGladSystem>(game);
    Add<LetterSadSystem>(game);
    Add<CleanTappedCharactersMessagesSystem>(game);
    Add<LetterTappedSystem>(game, info, std::move(sceneParameters));
}

LetterBoredFeature::LetterBoredFeature(GameContext& game, float letterBorredTiming) {
    Add<CheckTappedSystem>(game, letterBorredTiming);
}

void AddCharacterSoundSystems(Feature& feature, GameContext& game, const HideAndSeekInfo& info) {
    feature.Add<CharacterActOnAttachmentSystem>(game);
    feature.Add<PlaySoundOnTapedCharacterSystem>(game, info);
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
