#pragma once

#include <string>

#include "engine/base/event.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/menus/widgets/button_widget.h"

namespace Zelk::Legacy::CrossPromotion {

class PromoIconCopy;
class AppStoreProxy;

/// The tap on a placed promo icon: it opens the app's banner gallery, or the app or its store page.
class OpenUIViewPromo final : public ToolKit::StandardMenus::Widgets::ButtonWidget {
public:
    static bool& lockPromoTouches();

    PromoItemEvent Clicked;
    PromoItemEvent BannerOpened;
    PromoItemEvent BannerClosed;
    PromoItemEvent Destroyed;

    static void Describe(Type<OpenUIViewPromo>& type);

    Ref<AppStoreProxy> StoreProxy() const;
    bool IsLocked() const;
    static bool IsGalleryEnabled();
    static int MaxGalleryPositions();
    bool IsSingleBanner() const;
    bool IsGalleryOpen() const { return isGalleryOpen; }

protected:
    bool DoBreakTouch() override;
    void DoTouch() override;
    void DoStart() override;
    void DoDestroy() override;

private:
    void OnCloseUIView(ToolKit::TolvaneAppUIViewMode mode);
    void OnReturnFromStore();
    void RaiseEvent(const PromoItemEvent& event, bool withObject);
    Ref<PromoIconCopy> Icon();

    Ref<PromoIconCopy> icon;
    bool isGalleryOpen = false;
    bool listeningForClose_ = false;
};

/// The open-app button inside a promo banner: the installed app or its store page, behind the parental gate unless
/// it serves the promotion.
class OpenAppLinkButton final : public ToolKit::StandardMenus::Widgets::ButtonWidget {
public:
    std::string appKey;
    std::string uaEvent;
    ToolKit::TolvaneAppReferalsSource referalsSource = ToolKit::TolvaneAppReferalsSource::Other;
    Ref<SceneObject> localAppLink;
    Ref<SceneObject> storeAppLink;
    bool ignoreLockWidget = false;

    static void Describe(Type<OpenAppLinkButton>& type);

    Ref<AppStoreProxy> StoreProxy() const;
    void UpdateInstallState(bool forceCheck);

protected:
    bool DoBreakTouch() override;
    void DoTouch() override;
    void DoStart() override;
};

/// Fixes the font size of a banner's text for the languages whose glyphs the designed size does not suit.
class BannerTextLangAdaptator final : public Behaviour {
public:
    static void Describe(Type<BannerTextLangAdaptator>& type);

private:
    void Start() override;
};

}  // namespace Zelk::Legacy::CrossPromotion
