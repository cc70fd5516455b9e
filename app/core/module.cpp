/*
 * Holds the one set of app hooks that the program shares, and enters the core's own classes in the
 * type registry before handing over to the flow and language parts for theirs.
 */
#include "app/core/module.h"

#include "app/core/assets/reskin.h"
#include "app/core/flow/types.h"
#include "app/core/language/module.h"
#include "app/core/language/presentation/font_presets.h"
#include "app/core/language/presentation/layout_localization.h"
#include "app/core/language/presentation/renderer_localization.h"
#include "app/core/navigation/service_scene.h"
#include "app/core/services/ad_engine.h"
#include "app/core/settings/platform_utils.h"
#include "app/core/settings/project_settings.h"
#include "app/core/settings/scale_by_ratio.h"
#include "app/core/startup/app_hooks.h"
#include "app/core/startup/bootstrap.h"
#include "app/core/startup/clean_up.h"
#include "app/core/startup/console.h"
#include "app/core/startup/fading.h"
#include "app/core/startup/test_walker.h"

namespace Zelk::Quorvane {

// The reference is mutable and leads to the same object on every call, so a hook set through it is
// seen by each later caller. The navigator tests a hook before it calls it, which is why one left
// unset is simply skipped there.
AppHooks::Hooks& AppHooks::Get() {
    // Built on the first call, so code that runs during static initialisation can already use it,
    // whatever the order of the source files.
    static Hooks hooks;
    return hooks;
}

namespace Core {

void RegisterTypes() {
    Types::Register<QuorvaneProjectSettings, QuorvaneLayersSettings, UserCharacterSettings>();
    Types::Register<PlatformInjector, PlatformReadingModeInjector, PlatformAdditionalsHolder>();
    Types::Register<Bootstrap, LogoTap, LoadRemouteConfig, AttributionInitializator, SocialInitializator, Fading>();
    Types::Register<ServiceSceneBootstrap, CleanUpBootstrap, ApplicationTrayManager>();
    Types::Register<ConsoleSettings, ConsoleActivator, LogConsole>();
    Types::Register<FontPresetsLocalizationDatabase, RendererLocalization, RandomizedRendererLocalization>();
    Types::Register<RectTransformLocalization, TextSettingsOverride, ScaleDependingOnRatio>();
    Types::Register<RenderSettings, ReskinMeshRender, ReskinParticleSystemRender, ReskinService>();
    Types::Register<QuorvaneAdSettings, BannerSettings, BannerFade, BannerCameraAdapter>();
    Types::Register<AutoTestControl, AutoTestTheme, AutotestMinigames, LoggerGames>();
    RegisterFlowTypes();
    RegisterLanguageTypes();
}

}  // namespace Core
}  // namespace Zelk::Quorvane
