/*
 * Checks that services queued with AddToInitialization stay idle until the app state exists, and
 * then start as time passes.
 */
#include "engine/assets/preferences.h"
#include "engine/testing/engine_test.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/shell/country_analyzer.h"
#include "toolkit/legacy/shell/identification.h"
#include "toolkit/legacy/shell/install_referrer.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {
namespace {

using StartUpTest = EngineTest;

// What the module's hook does after the first scene, and then the app state's start steps.
TEST_F(StartUpTest, TheAppStatesStepsStartTheOlderServices) {
    Storage::RegisterTypes();
    IdentificationManager::AddToInitialization();
    CountryAnalyzer::AddToInitialization();
    AndroidInstallReferrerService::AddToInitialization();
    InputMT::AddToInitialization();
    // Queuing alone must not create anything.
    EXPECT_FALSE(FindObjectOfType<InputMT>());

    // Asking for the app state sets the queued steps going, so the services have to be queued
    // before this line.
    AppState::instance();
    StepSeconds(0.5f);
    EXPECT_TRUE(FindObjectOfType<InputMT>());
    EXPECT_FALSE(LocalPrefs::GetBy(IdentificationManager::USER_ID_KEY).empty());
    // The install referrer takes longer than the input and the user id, which are there after the
    // first half second.
    StepSeconds(7);
    EXPECT_TRUE(Preferences::HasKey(AndroidInstallReferrerService::StorageKey)) << "asked once, and the answer kept";
}

}  // namespace
}  // namespace Zelk::ToolKit
