/*
 * Handles taps on promo icons and on the open-app button of a banner, and fixes the text size of
 * banners in some languages. A tap on a promo icon passes a break check that raises Clicked, then
 * opens the gallery or falls back to the store proxy, with BannerOpened raised on both routes. The
 * open-app button refreshes its installed state at start and again on the tap, and that state
 * helps decide whether the parental gate comes before the proxy call. Both buttons respect the
 * widget lock held in AppState.
 */
#include "toolkit/crosspromo/ui/promo_buttons.h"

#include "engine/base/messages/message_bus.h"
#include "engine/text/text_label.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/service/store_proxy.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/views/ui_views.h"
#include "toolkit/storage/apps/apps_identifiers.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::AppState;
using ToolKit::TolvaneAppUIViewMode;
namespace UIViewMessages = ToolKit::StandardMenus::UIViewMessages;

// One flag shared by all promo buttons, returned by reference so that callers can set it.
// DoBreakTouch tests it; DoTouch does not.
bool& OpenUIViewPromo::lockPromoTouches() {
    static bool locked = false;
    return locked;
}

void OpenUIViewPromo::Describe(Type<OpenUIViewPromo>& type) { type.Base<ButtonWidget>(); }

Ref<AppStoreProxy> OpenUIViewPromo::StoreProxy() const { return CrossManager::instance()->AppStoreProxy(); }

// A failed lookup is not remembered, so the next call searches the parents again.
Ref<PromoIconCopy> OpenUIViewPromo::Icon() {
    if (!icon) icon = sceneObject->GetComponentInParent<PromoIconCopy>(true);
    return icon;
}

// A button without an icon counts as locked, so DoTouch may use the icon unchecked after this
// returns false. A missing AppState does not lock. The const_cast is needed because Icon() may
// fill its cache.
bool OpenUIViewPromo::IsLocked() const {
    const Ref<PromoIconCopy> copy = const_cast<OpenUIViewPromo*>(this)->Icon();
    const Ref<AppState> state = AppState::instance();
    return !copy || (state && (state->isShowUIView() || state->lockWidgets));
}

bool OpenUIViewPromo::IsGalleryEnabled() { return CPRemoteSettings::GetEnableCustomBannerAnalyticsValue(); }

int OpenUIViewPromo::MaxGalleryPositions() { return CPRemoteSettings::GetPositionScrollValue(); }

// A limit below 1 makes every banner single and one above 99 makes none single. In between, icons
// placed past the limit are single: with a limit of 5, position 6 is single and position 5 is not.
bool OpenUIViewPromo::IsSingleBanner() const {
    const int max = MaxGalleryPositions();
    const Ref<PromoIconCopy> copy = const_cast<OpenUIViewPromo*>(this)->Icon();
    return max < 1 || (max <= 99 && copy && max < copy->PositionForAnalytics());
}

void OpenUIViewPromo::DoStart() {
    Icon();
    listeningForClose_ = true;
    MessageBus::AddListener(UIViewMessages::CloseUIView, this, &OpenUIViewPromo::OnCloseUIView);
}

// Without handlers it returns before the icon lookup. A missing icon gives an empty tag and no
// object instead of a failure.
void OpenUIViewPromo::RaiseEvent(const PromoItemEvent& event, bool withObject) {
    if (!event.HasHandlers()) return;
    const Ref<PromoIconCopy> copy = Icon();
    event.Raise(this, PromoItemEventArgs{copy ? copy->appTag() : std::string(),
                                         withObject && copy ? copy->sceneObject : Ref<SceneObject>()});
}

bool OpenUIViewPromo::DoBreakTouch() {
    // The base check comes last, so it is not run for a locked button, and Clicked is raised only
    // when all three let the tap through.
    if (IsLocked() || lockPromoTouches() || ButtonWidget::DoBreakTouch()) return true;
    RaiseEvent(Clicked, true);
    return false;
}

void OpenUIViewPromo::DoTouch() {
    if (IsLocked() || !widgetSettings.canExecute()) return;
    const Ref<PromoIconCopy> copy = Icon();
    copy->SendAnalytics("touch");
    const std::string tag = copy->appTag();
    const Ref<CrossManager> manager = CrossManager::instance();
    // When the gallery is disabled or declines to open, control falls through to the store route
    // below.
    if (IsGalleryEnabled() && manager->ShowCrossPromoGallery(tag, IsSingleBanner(), manager->CurrentLanguage())) {
        // Set before the event, so that a handler asking IsGalleryOpen() gets the new state.
        isGalleryOpen = true;
        RaiseEvent(BannerOpened, false);
        return;
    }
    isGalleryOpen = false;
    RaiseEvent(BannerOpened, false);
    const Ref<AppStoreProxy> proxy = StoreProxy();
    // Subscribed before OpenApp, so the handler is in place whatever the call triggers. If OpenApp
    // returns false, the direct call below removes it again.
    proxy->ReturnFromStore.Add(this, &OpenUIViewPromo::OnReturnFromStore);
    // Nothing opened means no return to wait for: the banner counts as closed at once.
    if (!proxy->OpenApp(tag, CPAnalytics::BannerCustomEvent(), ToolKit::TolvaneAppReferalsSource::Cross, {}))
        OnReturnFromStore();
}

void OpenUIViewPromo::OnCloseUIView(TolvaneAppUIViewMode mode) {
    if (mode != TolvaneAppUIViewMode::CrossPromotionView) return;
    MessageBus::RemoveListener(UIViewMessages::CloseUIView, this, &OpenUIViewPromo::OnCloseUIView);
    listeningForClose_ = false;
    // The flag is cleared before the event goes out, so one opened gallery is reported closed
    // once. Views closed after a store visit stop here, since that route reports through
    // OnReturnFromStore.
    if (!std::exchange(isGalleryOpen, false)) return;
    RaiseEvent(BannerClosed, false);
}

void OpenUIViewPromo::OnReturnFromStore() {
    if (const Ref<AppStoreProxy> proxy = StoreProxy())
        proxy->ReturnFromStore.Remove(this, &OpenUIViewPromo::OnReturnFromStore);
    RaiseEvent(BannerClosed, false);
}

void OpenUIViewPromo::DoDestroy() {
    MessageBus::RemoveListener(UIViewMessages::CloseUIView, this, &OpenUIViewPromo::OnCloseUIView);
    RaiseEvent(Destroyed, false);
}

void OpenAppLinkButton::Describe(Type<OpenAppLinkButton>& type) {
    type.Base<ButtonWidget>()
        .Field("appKey", &OpenAppLinkButton::appKey)
        .Field("uaEvent", &OpenAppLinkButton::uaEvent)
        .Field("referalsSource", &OpenAppLinkButton::referalsSource)
        .Field("localAppLink", &OpenAppLinkButton::localAppLink)
        .Field("storeAppLink", &OpenAppLinkButton::storeAppLink)
        .Field("ignoreLockWidget", &OpenAppLinkButton::ignoreLockWidget);
}

Ref<AppStoreProxy> OpenAppLinkButton::StoreProxy() const { return CrossManager::instance()->AppStoreProxy(); }

void OpenAppLinkButton::DoStart() {
    if (ToolKit::SystemUtilitiesProxy::IsTV()) widgetSettings.parentalGate = false;
    UpdateInstallState(false);
}

// The gate is switched off for an installed app and is not switched back on here if the app later
// disappears. The two link objects are optional and show opposite states.
void OpenAppLinkButton::UpdateInstallState(bool forceCheck) {
    const bool installed = ToolKit::AppsIdentifiersContoller::instance()->IsInstalled(appKey, forceCheck);
    if (installed) widgetSettings.parentalGate = false;
    if (localAppLink) localAppLink->SetActive(installed);
    if (storeAppLink) storeAppLink->SetActive(!installed);
}

// ignoreLockWidget bypasses the AppState lock but not canExecute().
bool OpenAppLinkButton::DoBreakTouch() {
    const Ref<AppState> state = AppState::instance();
    return (state && state->lockWidgets && !ignoreLockWidget) || !widgetSettings.canExecute();
}

void OpenAppLinkButton::DoTouch() {
    // The forced check must come before the gate test below, because finding the app installed
    // clears parentalGate.
    UpdateInstallState(true);
    const Ref<AppStoreProxy> proxy = StoreProxy();
    proxy->SendAnalytics(uaEvent, "touch", appKey, {}, {});
    if (referalsSource != ToolKit::TolvaneAppReferalsSource::Cross && widgetSettings.parentalGate) {
        const Ref<OpenAppLinkButton> self(this);
        ToolKit::StandardMenus::ParentalGate::ParentalGate::GateService().CreateUIView(
            [self](ToolKit::StandardMenus::ParentalGate::BaseParentalGateController&) {
                // Key, event and source are read from the button when the gate calls back, not
                // when it was tapped.
                if (self) self->StoreProxy()->OpenApp(self->appKey, self->uaEvent, self->referalsSource, {});
            });
        return;
    }
    proxy->OpenApp(appKey, uaEvent, referalsSource, {});
}

void BannerTextLangAdaptator::Describe(Type<BannerTextLangAdaptator>&) {}

void BannerTextLangAdaptator::Start() {
    const Ref<TextLabel> text = sceneObject->GetComponent<TextLabel>();
    if (!text) return;
    using ToolKit::TolvaneAppUILang;
    float size = 0;
    switch (AppState::instance()->currentLang()) {
        case TolvaneAppUILang::ja: size = 502; break;
        case TolvaneAppUILang::zh: size = 669; break;
        case TolvaneAppUILang::ko: size = 826; break;
        case TolvaneAppUILang::hi: size = 715; break;
        case TolvaneAppUILang::zhTW: size = 576; break;
        default: return;
    }
    // Automatic sizing is turned off so that the fixed size holds. Languages outside the switch
    // have already returned and keep their designed settings.
    text->autoSize = false;
    text->fontSize = size;
}

}  // namespace Zelk::Legacy::CrossPromotion
