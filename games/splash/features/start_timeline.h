#pragma once

// The means to open the game with a timeline that moves one letter, chosen at random, through the rightmost puddle.
// The game's tree leaves them out, so no letter is chosen in play.

#include <memory>

#include "contexts/splash_game.h"
#include "engine/animation/timeline.h"
#include "engine/animation/timeline_player.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::Games::Splash {

/// Chooses a letter at random, binds the timeline's first two outputs to it and to its character, and plays it.
class SplashChooseRandomLetterForStartTimelineSystem final : public IInitializeSystem {
public:
    SplashChooseRandomLetterForStartTimelineSystem(SplashGameContext& game, Ref<TimelinePlayer> timeline)
        : game_(game), timeline_(std::move(timeline)) {}

    void Initialize() override;

private:
    SplashGameContext& game_;
    Ref<TimelinePlayer> timeline_;
};

/// While the timeline plays, the chosen letter stands in the rightmost puddle as far as the game is concerned; when it
/// stops, the game's paths take the letter back.
class EventOnEndOfTrackBehaviour final : public ClipBehaviour {
public:
    SplashGameContext* game = nullptr;
    Ref<TimelinePlayer> timeline;

    void SpawnDropsForLegs(SplashGameEntity& letter);
    void ChangePuddleDropsColor(SplashGameEntity& letter, const Ref<Transform>& puddle);
    /// Nothing: the graph's start and stop are what count.
    void OnEndOfTrack() {}
    void ContinueAnimation();
    void UnbindLetter();

private:
    void OnGraphStart() override;
    void OnGraphStop() override;
};

class EventOnEndOfTrackAsset final : public ClipAsset {
public:
    static void Describe(Type<EventOnEndOfTrackAsset>&) {}
    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
};

class EventOnEndOfTrackTrack final : public TrackOf<EventOnEndOfTrackAsset> {};

}  // namespace Zelk::Quorvane::Games::Splash
