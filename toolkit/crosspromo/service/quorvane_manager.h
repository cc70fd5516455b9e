#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/scene_object.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::Legacy::CrossPromotion {

class PromoIconCopy;

/// Which promo sits on which holder of an island.
struct IslandCachedPromo {
    int CrossPromoIndex = 0;
    int HolderIndex = 0;
};

/// The app's door to the promotion: start-up and the settings menu start it, the maps take their icons from it, and
/// the island map keeps here which promo sits on which island.
namespace QuorvaneCrossPromoManager {

void Initialize(ToolKit::TolvaneAppUILang language, int promoCount);
void LoadPromoForCurrentLanguage();
std::vector<Ref<PromoIconCopy>> GetIconCopiesForCurrentLanguage();
void AddIslandCrossPromo(int islandId, const std::shared_ptr<IslandCachedPromo>& cachedPromo);
bool CheckIfIslandContainsPromo(int islandId, int crossPromoIndex);
const std::vector<std::shared_ptr<IslandCachedPromo>>* GetCachedCrossPromos(int islandId);
/// The index of the next promo that the island map places; it lives for the whole run.
int& crossPromoIndex();

}  // namespace QuorvaneCrossPromoManager

}  // namespace Zelk::Legacy::CrossPromotion
