/*
 * Builds the mail link for support and reports the menu's events to analytics. CreateSupportUri
 * checks the configured address, fills a process-wide cache with the escaped subject and body, and
 * joins the parts; OpenSupport hands the result to the system. The cached body depends on the
 * language and is rebuilt when that changes.
 */
#include "toolkit/menus/contact_us/support_engine.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/services/device.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/core/system/uri_utilities.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/storage/state/app_config.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit::StandardMenus::ContactUs::SupportEngine {
namespace {

constexpr const char* kRule = "--------------------------------------";

// Holds text that is already escaped. usedRussianLocal records the language of body and means
// nothing while body is empty.
struct Cache {
    std::string subject;
    std::string body;
    bool usedRussianLocal = false;
};

Cache& Cached() {
    static Cache cache;
    return cache;
}

bool IsRussian() { return AppState::instance()->currentLang() == TolvaneAppUILang::ru; }

// Composes the whole text in plain form and escapes it once at the end, so line breaks and
// Cyrillic letters survive inside the link. Escaping the parts as well would escape them twice.
std::string Body(bool russian) {
    const Services::Hardware machine = Services::Device().Machine();
    const auto line = [](std::string text) { return " - " + text + ";\n"; };
    std::string body;
    body += std::string(kRule) + "\n";
    body +=
        std::string(russian ? "ТЕХНИЧЕСКАЯ ИНФОРМАЦИЯ ДЛЯ СЛУЖБЫ ПОДДЕРЖКИ:" : "TECHNICAL INFORMATION FOR SUPPORT:") +
        "\n";
    body += line("BUNDLE: " + BundleInfoBindings::BundleIdentifier());
    body += line("INTERNAL_NAME: " + AppSettings::instance().appInfo.bundleIdentifier() + " (" +
                 AppVersionPlugin::GetAppVersion() + ")");
    body += line("OS: " + machine.operatingSystem + "; " + machine.model);
    body += line("CPU: " + machine.processorType);
    body += line("GPU: " + machine.graphics + "; GPU_VER: " + machine.graphicsVersion);
    body += line("RAM: " + std::to_string(machine.memoryMegabytes) + "; GPU_RAM: unknown");
    body += line("ENGINE_VER: " + Services::Device().App().version);
    body += std::string(kRule) + "\n";
    body += std::string(russian ? "ТЕКСТ СООБЩЕНИЯ:" : "ENTER YOUR MESSAGE:") + "\n";
    body += "\n";
    return UriUtilities::EscapeDataString(body);
}

}  // namespace

bool IsMailbox(std::string_view address) {
    const std::size_t at = address.find('@');
    if (at == 0 || at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view host = address.substr(at + 1);
    if (host.find('.') == std::string_view::npos || host.front() == '.' || host.back() == '.') return false;
    // The list leaves out characters with a meaning in a mail link, such as the question mark,
    // ampersand, comma and percent sign. That is why CreateSupportUri can insert the address
    // without escaping it.
    return std::ranges::all_of(address, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("@.-_+").find(c) != std::string_view::npos;
    });
}

std::string CreateSupportUri() {
    const std::string address = AppConfig::SupportEmail();
    // The address may come from remote values; anything but a plain mailbox could add recipients or headers.
    if (!IsMailbox(address)) {
        ::Engine::Log::Warning(fmt::format("The support address is no mailbox: {}", address));
        return {};
    }
    Cache& cache = Cached();
    if (cache.subject.empty())
        cache.subject = UriUtilities::EscapeDataString("Support for: " + BundleInfoBindings::BundleProductName());
    const bool russian = IsRussian();
    // With a Russian body cached and the language now English, the flags differ and the body is
    // built again; the subject has no translation and stays.
    if (cache.body.empty() || cache.usedRussianLocal != russian) {
        cache.body = Body(russian);
        cache.usedRussianLocal = russian;
    }
    return "mailto:" + address + "?subject=" + cache.subject + "&body=" + cache.body;
}

void OpenSupport() { UriUtilities::OpenUri(CreateSupportUri()); }

const std::string& AnalyticsKey() {
    // The literal spells the first letter as two UTF-8 bytes; a Latin c typed there would look the
    // same but name a different event.
    static const std::string key = VexaAnalyticsKey("rw", "\xD1\x81ontactUs", true).ToString();
    return key;
}

void SendAnalytics(const MenuEventArgs* args) {
    AnalyticsParameters parameters;
    // Without arguments both parameters are still sent, holding default values, so the event keeps
    // its shape.
    parameters["action"] = args ? AnalyticsValue(args->Action) : AnalyticsValue();
    parameters["menuType"] = args ? AnalyticsValue(args->MenuType) : AnalyticsValue();
    AnalyticsService::TrackEvent(AnalyticsKey(), parameters);
}

}  // namespace Zelk::ToolKit::StandardMenus::ContactUs::SupportEngine
