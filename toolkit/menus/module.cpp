#include "toolkit/menus/module.h"

#include "toolkit/menus/widgets/button_widget.h"

namespace Zelk::ToolKit::Menus {

void RegisterTypes() {
    using namespace StandardMenus::Widgets;
    Types::Register<TouchEffectParameters, ButtonWidgetSettings, ButtonWidget, Standard::ButtonWidgetStd,
                    Standard::BaseSelectedButtonWidget>();
    ButtonWidget::SubscribeToResetTouchInProcessRequest();
}

}  // namespace Zelk::ToolKit::Menus
