#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {

/// The controls of the older game's scene: once a level's letters have jumped and the camera has come to the
/// rockets, it starts the launch, then the stars, then the way back to the next level, each after the one before.
class ShowDirector final : public Behaviour {
public:
    /// Seconds between the launch and the stars, and the stars and the way back.
    float launchSeconds = 4;
    float starsSeconds = 6;

    static void Describe(Type<ShowDirector>& type);

    int ShowsStarted() const { return _shows; }

private:
    void Start() override;
    Task Direct();

    int _shows = 0;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
