/*
 * Splits the support window into an interface with two events, a standard view and the menu that
 * opens it. The menu sees only IContactUsUI, so another view can replace the standard one if it
 * raises the same events.
 */
#pragma once

#include <string>

#include "toolkit/menus/views/ui_views.h"
#include "toolkit/menus/widgets/button_widget.h"

namespace Zelk::ToolKit::StandardMenus::ContactUs {

using ContactUsMenuEventArgs = MenuEventArgs;

/// The window that asks whether to write to support.
class IContactUsUI {
public:
    Event<IContactUsUI&, const ContactUsMenuEventArgs&> Closed;
    Event<IContactUsUI&, const ContactUsMenuEventArgs&> Contacted;

    virtual ~IContactUsUI() = default;
    virtual void SetDesignType(const std::string& design) = 0;
};

class ContactUsStandardUIView final : public QuestionWindow, public IContactUsUI {
public:
    // Agree broadcasts this one itself, while kCloseMessage is only handed to the base class
    // through ClosedMessage.
    static constexpr const char* kSuccessMessage = "ma_cuSuccess";
    static constexpr const char* kCloseMessage = "tolv_cuClose";

    Ref<Widgets::ButtonWidget> contactUsButton;
    Ref<Widgets::ButtonWidget> closeButton;
    /// The backdrop; a tap on it closes.
    Ref<Widgets::ButtonWidget> lockScreen;
    std::string menuType;

    static void Describe(Type<ContactUsStandardUIView>& type);
    // The design is merely remembered here; it comes back to listeners as MenuType in the event
    // arguments.
    void SetDesignType(const std::string& design) override { menuType = design; }

private:
    // The backdrop is listed with the real buttons, so the base class treats it as one of them.
    Buttons WindowButtons() const override { return {contactUsButton, closeButton, lockScreen}; }
    TolvaneAppUIViewMode ViewMode() const override { return TolvaneAppUIViewMode::ContactUsView; }
    const char* ClosedMessage() const override { return kCloseMessage; }
    void Agree() override;
    void Close() override;
};

class ContactUsMenu final : public CustomizableMenu<IContactUsUI> {
public:
    std::string BasePrefabPath() const override { return "UI/contactUsUIView"; }

protected:
    void Initialize(const std::string& design, Callback success, Callback closed) override;
};

}  // namespace Zelk::ToolKit::StandardMenus::ContactUs
