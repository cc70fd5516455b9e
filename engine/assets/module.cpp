#include "engine/assets/module.h"

#include "engine/assets/catalogue.h"
#include "engine/assets/preferences.h"
#include "engine/assets/transfers.h"
#include "engine/base/files.h"
#include "engine/scene/frame.h"

namespace Engine {

void InstallAssets() {
    Frame::AddStage(Phase::Completions, [] { Transfers::Get().Pump(); });
    Frame::AddStage(Phase::Completions, &Catalogue::RunDueLoads);

    // A paused app may be ended without a word, so all that was handed to the writer thread is on disk before it goes.
    // A save of the preferences that fails there leaves them unsaved only once it has ended, so they are saved after.
    const auto saveAll = [] {
        Files::Flush();
        Preferences::Save();
    };
    Application::PauseChanged().Add(Owner::RunLong(), [saveAll](bool) { saveAll(); });
    Application::Quitting().Add(Owner::RunLong(), saveAll);
}

}  // namespace Engine
