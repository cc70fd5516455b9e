/*
 * Registers the storage types in one call, and leaves the start-up subscription of the registry of
 * apps to a callback that runs only after the first scene.
 */
#include "toolkit/storage/module.h"

#include "engine/scene/scenes.h"
#include "toolkit/storage/apps/apps_identifiers.h"
#include "toolkit/storage/remote/audio_versions.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/app_state.h"
#include "toolkit/storage/state/prj_settings.h"

namespace Zelk::ToolKit::Storage {

void RegisterTypes() {
    Types::Register<AppSettings, PrjSettings, StorageServices::AudioVersionsEditor, AppState,
                    AppsIdentifiersContoller>();
    Scenes::AfterFirstScene([] { AppsIdentifiersContoller::SubscribeToStartUp(); });
}

}  // namespace Zelk::ToolKit::Storage
