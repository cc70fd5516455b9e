/*
 * Enters the menu types in the type registry, group by group, and then starts one subscription of
 * the button widget. A new widget or view with a Describe function belongs in one of these lists.
 */
#include "toolkit/menus/module.h"

#include "toolkit/menus/contact_us/contact_us.h"
#include "toolkit/menus/exit_form/exit_form.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/rate_app/rate_app_views.h"
#include "toolkit/menus/rate_app/review_request.h"
#include "toolkit/menus/share/share_menu.h"
#include "toolkit/menus/standard/standard_buttons.h"
#include "toolkit/menus/views/ui_views.h"
#include "toolkit/menus/widgets/button_widget.h"

namespace Zelk::ToolKit::Menus {

void RegisterTypes() {
    using namespace StandardMenus;
    using namespace StandardMenus::Widgets;
    // BaseSelectedButtonWidget stands in this first call, ahead of the gate and exit buttons
    // below, whose Describe functions name it as their base. Keep bases before the types that
    // build on them.
    Types::Register<TouchEffectParameters, ButtonWidgetSettings, ButtonWidget, Standard::ButtonWidgetStd,
                    Standard::BaseSelectedButtonWidget>();
    Types::Register<UIView::OpenUIView, UIView::CloseUIView, UIView::ActiveUIView, Shared::UniversalBrandStyleSwitcher,
                    Shared::UniversalTextAdaptiveSize>();
    using namespace StandardMenus::ParentalGate;
    // BaseParentalGateController is not listed, and the Describe functions of its subclasses name
    // no base.
    Types::Register<ParentalGateControllerUni, ParentalGateSelectAnswer, ParentalGateController,
                    ParentalGateBackScreen>();
    Types::Register<Standard::UriOpenButton, Standard::UrlHomeButton, Standard::SupportButton, Standard::InfoButton,
                    Standard::InfoButton::InfoButtonSettings, Standard::AudioModeButton>();
    // Only the scene-side classes appear here; ContactUsMenu, which drives the view, is not
    // registered.
    Types::Register<ContactUs::ContactUsStandardUIView, ShareMenu::ShareMenuStandardUIView,
                    ShareMenu::ShareMenuLockScreen, ExitForm::ExitFormControllerUni, ExitForm::ExitFormSelectAnswer>();
    using namespace StandardMenus::RateApp;
    // The nested ButtonStarModel gets its own entry next to the view that owns it, as
    // InfoButtonSettings does above.
    Types::Register<RateMenuPauseListener, RateAppUIView, RateAppStandardUIView, RateAppStarsUIView::ButtonStarModel,
                    RateAppStarsUIView, RateAppStarsWithOkButtonUIView, RateAppStarsWithoutOkButtonUIView,
                    CloseUIViewWithDelay, RateAppOpenButton>();
    Types::Register<Legacy::ReviewRequestController, Legacy::RateUsOpenUrlButton, Legacy::ReviewButton,
                    Legacy::RateUsControllerUni>();
    // Not a registration: calling RegisterTypes therefore does more than fill the type table.
    ButtonWidget::SubscribeToResetTouchInProcessRequest();
}

}  // namespace Zelk::ToolKit::Menus
