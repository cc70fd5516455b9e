/*
 * Makes the cross-promotion's records and behaviours known to the type registry and ties its
 * controllers into start-up. RegisterTypes does this in one pass: it registers the types, widens
 * the set of components that asset bundles may carry, and leaves a callback for the time after the
 * first scene.
 */
#include "toolkit/crosspromo/module.h"

#include "engine/assets/asset_bundle.h"
#include "engine/scene/scenes.h"
#include "toolkit/crosspromo/data/app_records.h"
#include "toolkit/crosspromo/gallery/banner_gallery.h"
#include "toolkit/crosspromo/lists/state.h"
#include "toolkit/crosspromo/loaders/bundle_loading.h"
#include "toolkit/crosspromo/loaders/item_loader.h"
#include "toolkit/crosspromo/runtime/animation.h"
#include "toolkit/crosspromo/runtime/bounds.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/service/store_proxy.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/crosspromo/ui/promo_buttons.h"
#include "toolkit/scenario/newer/scenario_player.h"

namespace Zelk::Legacy::CrossPromotion {

void RegisterTypes() {
    // Plain records and state come in this first call, the managers, behaviours and UI components
    // in the second.
    Types::Register<FloatInterval, PromoAnimationSettings, AppBundleVersionInfo, AppBundleInfo, Bundles,
                    AppCountriesInfo, AppsCountriesState, AppsCountriesController, TagInfo, PriorityListEntry,
                    UserTypeList, State>();
    Types::Register<CrossManager, CrossPromoStateController, AppStoreProxy, CrossBundleLoader, CrossBundleManager,
                    CrossItemLoader, PromoIconOriginal, PromoBannerOriginal, ReApplyShadersBehaviour,
                    PromoAnimationBehaviour, PromoIconCopy, OpenUIViewPromo, OpenAppLinkButton, BannerTextLangAdaptator,
                    DrawPromoBounds, BannerGallery, BannerGalleryOptions>();
    // A promo bundle may carry animation scripts, whose commands are checked before anything of it runs; every other
    // component of the app stays out of downloaded templates.
    AssetBundle::AllowComponent(typeid(ToolKit::Scenario::ScenarioPlayer));
    // The body runs later than RegisterTypes itself and captures nothing, so it depends on no
    // local of this call. The countries controller is added ahead of the promo state controller.
    Scenes::AfterFirstScene([] {
        AppsCountriesController::AddToInitialization();
        CrossPromoStateController::AddToInitialization();
    });
}

}  // namespace Zelk::Legacy::CrossPromotion
