#include "engine/assets/module.h"

#include "engine/assets/catalogue.h"
#include "engine/assets/preferences.h"
#include "engine/assets/transfers.h"
#include "engine/scene/frame.h"

namespace Engine {

void InstallAssets() {
    Frame::AddStage(Phase::Completions, [] { Transfers::Get().Pump(); });
    Frame::AddStage(Phase::Completions, &Catalogue::RunDueLoads);

    Application::PauseChanged().Add(Owner::RunLong(), [](bool) { Preferences::Save(); });
    Application::Quitting().Add(Owner::RunLong(), [] { Preferences::Save(); });
}

}  // namespace Engine
