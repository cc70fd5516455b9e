/*
 * Reports the user's answer in the support window and wires those reports to the caller's
 * callbacks. Initialize must subscribe before the user can answer; Agree and Close then raise
 * their event with the menu type and destroy the window.
 */
#include "toolkit/menus/contact_us/contact_us.h"

#include "engine/base/messages/message_bus.h"

namespace Zelk::ToolKit::StandardMenus::ContactUs {

void ContactUsStandardUIView::Describe(Type<ContactUsStandardUIView>& type) {
    type.Field("contactUsButton", &ContactUsStandardUIView::contactUsButton)
        .Field("closeButton", &ContactUsStandardUIView::closeButton)
        .Field("lockScreen", &ContactUsStandardUIView::lockScreen)
        .Field("menuType", &ContactUsStandardUIView::menuType);
}

void ContactUsStandardUIView::Agree() {
    MessageBus::Broadcast(kSuccessMessage);
    // Raised before Destroy, so listeners still get a live view along with the design name in
    // MenuType.
    Contacted.Raise(*this, {.Action = "touch", .MenuType = menuType});
    Destroy(sceneObject);
}

void ContactUsStandardUIView::Close() {
    Closed.Raise(*this, {.Action = "close", .MenuType = menuType});
    Destroy(sceneObject);
}

void ContactUsMenu::Initialize(const std::string& design, Callback success, Callback closed) {
    View->SetDesignType(design);
    // The lambda keeps its own copy of the callback, since it runs long after Initialize returns.
    View->Closed.Add(viewBehaviour, [closed](IContactUsUI&, const ContactUsMenuEventArgs& args) {
        if (closed) closed(args);
    });
    View->Contacted.Add(viewBehaviour, [success](IContactUsUI&, const ContactUsMenuEventArgs& args) {
        if (success) success(args);
    });
}

}  // namespace Zelk::ToolKit::StandardMenus::ContactUs
