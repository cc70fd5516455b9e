#include "toolkit/menus/contact_us/contact_us.h"

#include "engine/base/messages/message_bus.h"
#include "engine/input/gestures.h"

namespace Zelk::ToolKit::StandardMenus::ContactUs {

void ContactUsStandardUIView::Describe(Type<ContactUsStandardUIView>& type) {
    type.Field("contactUsButton", &ContactUsStandardUIView::contactUsButton)
        .Field("closeButton", &ContactUsStandardUIView::closeButton)
        .Field("lockScreen", &ContactUsStandardUIView::lockScreen)
        .Field("menuType", &ContactUsStandardUIView::menuType);
}

void ContactUsStandardUIView::Start() {
    SetViewMode(TolvaneAppUIViewMode::ContactUsView, true);
    Gestures::SetAllEnabled(false);
    for (const Ref<Widgets::ButtonWidget>& button : {contactUsButton, closeButton, lockScreen}) {
        if (button) button->widgetSettings.parentalGate = false;
    }
    if (contactUsButton) contactUsButton->Touched.Add(this, &ContactUsStandardUIView::Contact);
    if (closeButton) closeButton->Touched.Add(this, &ContactUsStandardUIView::Close);
    if (lockScreen) lockScreen->Touched.Add(this, &ContactUsStandardUIView::Close);
}

void ContactUsStandardUIView::Contact(Widgets::ButtonWidget&) {
    MessageBus::Broadcast(kSuccessMessage);
    Contacted.Raise(*this, {.Action = "touch", .MenuType = menuType});
    Destroy(sceneObject);
}

void ContactUsStandardUIView::Close(Widgets::ButtonWidget&) {
    Closed.Raise(*this, {.Action = "close", .MenuType = menuType});
    Destroy(sceneObject);
}

void ContactUsStandardUIView::OnDestroyed() {
    SetViewMode(TolvaneAppUIViewMode::ContactUsView, false);
    Gestures::SetAllEnabled(true);
    MessageBus::Broadcast(kCloseMessage);
    for (const Ref<Widgets::ButtonWidget>& button : {contactUsButton, closeButton, lockScreen}) {
        if (button) button->Touched.RemoveAll(this);
    }
}

void ContactUsMenu::Initialize(const std::string& design, Callback success, Callback closed) {
    View->SetDesignType(design);
    View->Closed.Add(viewBehaviour, [closed](IContactUsUI&, const ContactUsMenuEventArgs& args) {
        if (closed) closed(args);
    });
    View->Contacted.Add(viewBehaviour, [success](IContactUsUI&, const ContactUsMenuEventArgs& args) {
        if (success) success(args);
    });
}

}  // namespace Zelk::ToolKit::StandardMenus::ContactUs
