/*
 * Imitates, from the settings, what a system does with other apps. Opening an app, opening a link
 * and sharing are each written to the records and then send the app through a pause and back. That
 * pause, the country report and the referrer's arrival are posted as completions rather than run
 * directly by the call that causes them. Only the referrer is held here once it has arrived; the
 * other answers come from the current settings.
 */
#include "engine/services/other_apps.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/frame.h"
#include "engine/services/completions.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"

namespace Engine::Services {
namespace {

/// Anything else might name a file or a program to the desktop.
bool IsLink(std::string_view url) {
    return url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
}

/// The user leaves for the other app and comes back.
void LeaveAndReturn() {
    Completions::Post(Owner::RunLong(), [] {
        // The focus is put back as it was, so an app that had none before does not gain it here.
        const bool focused = Application::IsFocused();
        Application::SetFocused(false);
        Application::SetPaused(true);
        Application::SetPaused(false);
        Application::SetFocused(focused);
    });
}

class LocalOtherApps final : public IOtherApps {
public:
    LocalOtherApps() {
        // While the constructor runs, no caller has the object yet to subscribe to its event, so
        // the report is posted.
        Completions::Post(alive_, [this] {
            if (!StorefrontCountry().empty()) storefrontCountryReported.Raise(StorefrontCountry());
        });
    }

    bool IsInstalled(std::string_view package) const override {
        return package == Device().App().identifier || std::ranges::count(Settings().installed, package) > 0;
    }

    bool OpenApp(std::string_view package) override {
        // A package that is not installed leaves no record and causes no pause.
        if (!IsInstalled(package)) return false;
        Records::Append(Records::kApps, Json().Set("openApp", package));
        LeaveAndReturn();
        return true;
    }

    void OpenUrl(std::string_view url) override {
        Records::Append(Records::kApps, Json().Set("openUrl", url));
        // SDL_OpenURL returns 0 on success. With openLinks off, or for another scheme such as
        // "file:", the address is only recorded, yet the app still leaves and returns.
        if (Settings().openLinks && IsLink(url) && SDL_OpenURL(std::string(url).c_str()) != 0) {
            Log::Warning(fmt::format("Could not open {}: {}", url, SDL_GetError()));
        }
        LeaveAndReturn();
    }

    void Share(std::string_view text) override {
        Records::Append(Records::kApps, Json().Set("share", text));
        // SDL's clipboard belongs to its video subsystem, so without that the text is only
        // recorded.
        if (Settings().openLinks && SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(std::string(text).c_str());
        LeaveAndReturn();
    }

    bool ConnectToReferrerService() override {
        Completions::Post(alive_, [this] {
            // This is a copy, so a later change to the settings shows only after another connect.
            referrer_ = Settings().referrer;
            // With neither a link nor a reason set, as by default, a reason is filled in; one that
            // the settings give is kept.
            if (referrer_->link.empty() && referrer_->failReason.empty()) referrer_->failReason = "NO_REFERRER";
        });
        return true;
    }

    std::optional<InstallReferrer> Referrer() const override { return referrer_; }
    std::string StorefrontCountry() const override { return Settings().storefrontCountry; }
    std::string StorefrontCurrency() const override { return Settings().storefrontCurrency; }

private:
    static const LocalSettings::AppsSettings& Settings() { return LocalSettings::Current().apps; }

    Tracked alive_;
    std::optional<InstallReferrer> referrer_;
};

}  // namespace

IOtherApps& OtherApps() { return Detail::Current<IOtherApps, LocalOtherApps>(); }

}  // namespace Engine::Services
