#pragma once

#include <string>

#include "toolkit/menus/views/ui_views.h"

namespace Zelk::ToolKit::StandardMenus::ContactUs {

/// The mail to the maker's support, with what support needs to know of the device.
namespace SupportEngine {

/// "mailto:" with the subject and body escaped; empty when the support address is no plain mailbox.
std::string CreateSupportUri();
void OpenSupport();
void SendAnalytics(const MenuEventArgs* args);
/// The event name; its action begins with a Cyrillic es, as the reports have always had it.
const std::string& AnalyticsKey();
/// Whether the text is a plain address "name@host.domain", with nothing that could add to a mail link.
bool IsMailbox(std::string_view address);

}  // namespace SupportEngine
}  // namespace Zelk::ToolKit::StandardMenus::ContactUs
