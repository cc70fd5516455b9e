/*
 * Registers the types of the whole program with the engine and starts its first scene.
 * InstallModules does the registration once per process. Prepare is the early step: it brings the
 * engine up, queues the first scene's files, installs the modules and then queues the menus'
 * files. Launch installs too, so it also works when Prepare has not run, and then names and
 * requests the scene.
 */
#include "app/modules.h"

#include <utility>

#include "app/core/module.h"
#include "app/maps/module.h"
#include "app/ui/module.h"
#include "app/world/module.h"
#include "engine/base/files.h"
#include "engine/host/install.h"
#include "engine/scene/scenes.h"
#include "games/abc_song/module.h"
#include "games/bathroom/module.h"
#include "games/bathyscaphe/module.h"
#include "games/boxes/module.h"
#include "games/bubbles/module.h"
#include "games/drawing/module.h"
#include "games/eggs/module.h"
#include "games/elevator/module.h"
#include "games/eraser/module.h"
#include "games/fireworks/module.h"
#include "games/gallery/module.h"
#include "games/hide_and_seek/module.h"
#include "games/pairs/module.h"
#include "games/platforms/module.h"
#include "games/puzzles/module.h"
#include "games/rocket/module.h"
#include "games/running/module.h"
#include "games/shared/module.h"
#include "games/space/module.h"
#include "games/splash/module.h"
#include "games/swim/module.h"
#include "games/timelines/module.h"
#include "toolkit/coloring/module.h"
#include "toolkit/core/module.h"
#include "toolkit/crosspromo/module.h"
#include "toolkit/engine/module.h"
#include "toolkit/legacy/module.h"
#include "toolkit/menus/module.h"
#include "toolkit/puzzles/module.h"
#include "toolkit/scenario/module.h"
#include "toolkit/services/module.h"
#include "toolkit/storage/module.h"
#include "toolkit/visual/module.h"

namespace Zelk::Quorvane {
namespace {

// Prepare and Launch share this name, so that the files read ahead are those of the scene that is
// then loaded.
constexpr const char* kFirstScene = "Logo";

}  // namespace

void InstallModules() {
    static bool installed = false;
    // The flag is set before the work starts, so a call made while registration is still running
    // returns here as well.
    if (std::exchange(installed, true)) return;
    ::Engine::Install();

    // The toolkit comes first, then the app's core, world and interface, then the shared game code
    // and the games, and the maps last. A new module needs its include above and its own line in
    // this list, or its types stay unregistered.
    ToolKit::Core::RegisterTypes();
    ToolKit::Extensions::RegisterTypes();
    ToolKit::Storage::RegisterTypes();
    ToolKit::Legacy::RegisterTypes();
    ToolKit::Services::RegisterTypes();
    ToolKit::Menus::RegisterTypes();
    ToolKit::Scenario::RegisterTypes();
    ToolKit::Visual::RegisterTypes();
    ToolKit::Puzzles::RegisterTypes();
    ToolKit::Coloring::RegisterTypes();
    Legacy::CrossPromotion::RegisterTypes();
    Core::RegisterTypes();
    World::RegisterTypes();
    UI::RegisterTypes();
    GameSources::OmbrastResources::RegisterTypes();
    GameSources::OmbrastResources::Rockets::RegisterTypes();
    GameSources::OmbrastResources::Fireworks::RegisterTypes();
    GameSources::OmbrastResources::Elevators::RegisterTypes();
    Games::Bathroom::RegisterTypes();
    Games::Bathyscaphe::RegisterTypes();
    Games::Bubbles::RegisterTypes();
    Games::HideAndSeek::RegisterTypes();
    Games::ZelkBoxes::RegisterTypes();
    Games::Boxes::RegisterTypes();
    Games::Platforms::RegisterTypes();
    Games::Dashvale::RegisterTypes();
    Games::Eggs::RegisterTypes();
    Games::DudovovADU::RegisterTypes();
    Games::Eraser::RegisterTypes();
    Games::Puzzles::RegisterTypes();
    Games::GalleryOfLetters::RegisterTypes();
    Games::OnlyTimelines::RegisterTypes();
    Games::AbcSong::Scripts::RegisterTypes();
    Games::Space::RegisterTypes();
    Games::Splash::RegisterTypes();
    Games::SwimAndCatch::RegisterTypes();
    Maps::RegisterTypes();
}

void Prepare() {
    // The asset loaders are the engine's, so the first scene's files are read from here on, while the modules' types
    // are registered.
    ::Engine::Install();
    ::Engine::Files::RemoveLeftovers();
    ::Engine::Scenes::ReadAhead(kFirstScene);
    // This calls the engine's Install a second time, so that function has to bear repetition.
    InstallModules();
    // The first scene's start makes the menus, which are read after the scene's own files.
    UI::ReadAheadMenus();
}

void Launch() {
    InstallModules();
    ::Engine::Scenes::SetFirst(kFirstScene);
    ::Engine::Scenes::Load(kFirstScene);
}

}  // namespace Zelk::Quorvane
