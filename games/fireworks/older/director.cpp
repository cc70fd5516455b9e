/*
 * Runs the show of each level as one long routine. Direct waits for the level to be ready, starts
 * the launch, the stars and the return on the GameProcess with timed pauses between them, and goes
 * round again when the level number changes. It ends once the level reaches gameIterations or the
 * process is gone.
 */
#include "games/fireworks/older/director.h"

#include <cmath>

#include "engine/render/camera.h"
#include "games/fireworks/older/parameters.h"
#include "games/fireworks/older/process.h"
#include "games/fireworks/station.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {

void ShowDirector::Describe(Type<ShowDirector>& type) {
    type.Field("launchSeconds", &ShowDirector::launchSeconds).Field("starsSeconds", &ShowDirector::starsSeconds);
}

void ShowDirector::Start() { Run(Direct()); }

Task ShowDirector::Direct() {
    const Ref<GameProcess> process = FindObjectOfType<GameProcess>();
    if (!process) co_return;
    while (process && process->returnParameters() && process->Level() < process->returnParameters()->gameIterations) {
        // Remembered so that the wait at the end can tell when the process has moved on; without
        // that wait the same level's show could start twice.
        const int level = process->Level();
        // The level is complete once every place is filled and the camera has come to the rockets.
        co_await Until([process] {
            const Ref<PlatformParameters> platform = process ? process->CurrentPlatform() : Ref<PlatformParameters>();
            const Ref<Camera> camera = Camera::Main();
            return !process || (process->finish <= 0 && process->Direction() == 0 && platform && camera &&
                                std::abs(camera->orthographicSize - platform->cameraSizeRocket) < 1);
        });
        // The wait also ends when the process disappears, so it has to be tested again.
        if (!process) co_return;
        ++_shows;
        process->Run(process->StartRockets());
        co_await Seconds(launchSeconds);
        process->Run(process->StartStars());
        co_await Seconds(starsSeconds);
        process->Run(process->EndStars());
        co_await Until([process, level] { return !process || process->Level() != level; });
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
