/*
 * Passes the app's promo requests on to CrossManager and keeps a cache of the promos placed on
 * each island. Initialize empties that cache, sets the promo limit and starts loading; the island
 * functions then fill and query it by island id. The cache and the running index are
 * function-local statics shared by the whole app.
 */
#include "toolkit/crosspromo/service/quorvane_manager.h"

#include <algorithm>

#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/service/cross_manager.h"

namespace Zelk::Legacy::CrossPromotion::QuorvaneCrossPromoManager {
namespace {

using Cache = std::map<int, std::vector<std::shared_ptr<IslandCachedPromo>>>;

Cache& islandsCrossPromos() {
    static Cache cache;
    return cache;
}

}  // namespace

int& crossPromoIndex() {
    static int index = 0;
    return index;
}

// The count goes in before the load, so the loader has its limit when the list arrives. The
// running promo index is not reset here.
void Initialize(ToolKit::TolvaneAppUILang language, int promoCount) {
    islandsCrossPromos() = {};
    const Ref<CrossManager> manager = CrossManager::instance();
    manager->SetNumberOfPromosForLanguage(language, promoCount);
    manager->LoadPromoForCurrentLanguage();
}

void LoadPromoForCurrentLanguage() { CrossManager::instance()->LoadPromoForCurrentLanguage(); }

std::vector<Ref<PromoIconCopy>> GetIconCopiesForCurrentLanguage() {
    return CrossManager::instance()->GetIconCopiesForCurrentLanguage();
}

void AddIslandCrossPromo(int islandId, const std::shared_ptr<IslandCachedPromo>& cachedPromo) {
    auto& list = islandsCrossPromos()[islandId];
    // Compares pointers, not contents: adding the same object twice keeps one entry, but two
    // objects with equal indexes both stay.
    if (std::ranges::find(list, cachedPromo) == list.end()) list.push_back(cachedPromo);
}

bool CheckIfIslandContainsPromo(int islandId, int index) {
    const auto found = islandsCrossPromos().find(islandId);
    if (found == islandsCrossPromos().end()) return false;
    // Each cached pointer is dereferenced, so null promos must not be added.
    return std::ranges::any_of(found->second, [&](const auto& promo) { return promo->CrossPromoIndex == index; });
}

// Null means that nothing was added for the island. The pointer leads into the cache itself and
// must not be kept across Initialize, which replaces the contents.
const std::vector<std::shared_ptr<IslandCachedPromo>>* GetCachedCrossPromos(int islandId) {
    const auto found = islandsCrossPromos().find(islandId);
    return found == islandsCrossPromos().end() ? nullptr : &found->second;
}

}  // namespace Zelk::Legacy::CrossPromotion::QuorvaneCrossPromoManager
