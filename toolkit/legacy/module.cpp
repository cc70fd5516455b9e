/*
 * Makes the legacy components known to the type registry and sets up their start-up work.
 * Registration happens during the call itself, while four services are added to initialisation
 * from a callback handed to the scene system. The two lists are independent, so a class may need
 * an entry in one or in both.
 */
#include "toolkit/legacy/module.h"

#include "engine/scene/scenes.h"
#include "toolkit/legacy/input/button_reactions.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/input/menu_navigator.h"
#include "toolkit/legacy/input/mouse_emulator.h"
#include "toolkit/legacy/input/scroll_widget.h"
#include "toolkit/legacy/shell/common_utils.h"
#include "toolkit/legacy/shell/country_analyzer.h"
#include "toolkit/legacy/shell/debug.h"
#include "toolkit/legacy/shell/debug_gui.h"
#include "toolkit/legacy/shell/identification.h"
#include "toolkit/legacy/shell/install_referrer.h"
#include "toolkit/legacy/shell/language_switchers.h"
#include "toolkit/legacy/shell/layout_widgets.h"
#include "toolkit/legacy/shell/logo_controllers.h"
#include "toolkit/legacy/shell/shell_manager.h"

namespace Zelk::ToolKit::Legacy {

void RegisterTypes() {
    // `InputMT` here and `AndroidInstallReferrerService` below also appear in the callback;
    // registering the type does not add it to initialisation.
    Types::Register<InputMT, InputMTMenu, InputMTButton, MouseEmulator, HScrollProxyWidget>();
    Types::Register<ButtonSelectReaction, ButtonSelectReaction2, ButtonToggleReaction, CleanTVComponents>();
    Types::Register<Debug, DebugGUI, TolvFps, TolvSceneObjectUid, JustToAppType, AndroidInstallReferrerService>();
    Types::Register<AnchorWidget, CameraSizeToUIView, TolvResizerX, TolvTransparentEffect, UriLabel, AnimToPictures>();
    Types::Register<TextureLangSwitcher, MeshLangSwitcher, ObjectLangSwitcher, PositionLangSwitcher,
                    RendererLangSwitcher, SelectLangButton>();
    Types::Register<TolvaneLogoController, PlixLogoController, WaitForSplashScreen, RestartFonAudio, Shell::Tester>();
    // The lambda captures nothing, so it can run long after this function has returned. The four
    // calls run in the order written, with identification first and input last.
    Scenes::AfterFirstScene([] {
        IdentificationManager::AddToInitialization();
        CountryAnalyzer::AddToInitialization();
        AndroidInstallReferrerService::AddToInitialization();
        InputMT::AddToInitialization();
    });
}

}  // namespace Zelk::ToolKit::Legacy
