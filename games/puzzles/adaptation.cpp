/*
 * Works out, from the height of a banner that shows, how much the puzzles' content shrinks and how
 * far it moves up to clear it.
 */
#include "games/puzzles/adaptation.h"

#include "app/core/app.h"
#include "app/core/services/ad_engine.h"
#include "engine/render/screen.h"

namespace Zelk::Quorvane::Games::Puzzles {

AdaptationPuzzlesForAdBanner::AdaptationPuzzlesForAdBanner(const std::string& currentMinigameCharacter) {
    bannerAdditionalHeight = GetAdditionalBannerHeightForMinigame(currentMinigameCharacter);
}

bool AdaptationPuzzlesForAdBanner::BannerShows() { return App::AdService().AdEngine().BannerIsShowing(); }

float AdaptationPuzzlesForAdBanner::GetAdditionalBannerHeightForMinigame(
    const std::string& currentMinigameCharacter) const {
    const auto found = additionalHeightForCharacter.find(currentMinigameCharacter);
    // "B" gets 75 + 50 = 125, and a character that is not listed gets 50.
    return static_cast<float>(found == additionalHeightForCharacter.end() ? 0 : found->second) + gradientExtraHeight;
}

float AdaptationPuzzlesForAdBanner::TextureHeight() const {
    return BannerShows() ? App::AdService().AdEngine().BannerHeight() + bannerAdditionalHeight : 0.f;
}

float AdaptationPuzzlesForAdBanner::MiniGameContentScale() const {
    if (!BannerShows()) return 1;
    const float height = static_cast<float>(Screen::Height());
    // With a height of 1000 and 200 covered, the scale is 0.8. A height of 0 gives 1 and avoids
    // the division.
    return height > 0 ? (height - TextureHeight()) / height : 1.f;
}

Vector3 AdaptationPuzzlesForAdBanner::AdaptPositionVector(Vector3 position) const {
    const float c = MiniGameContentScale();
    const float half = static_cast<float>(Screen::Height()) * 0.5f;
    // The upper edge stays put and the rest moves towards it. With a height of 1000 and a scale of
    // 0.8, y = 500 stays at 500, while y = -500 becomes -500 + 0.2 * 1000 = -300, up by the 200
    // covered.
    return {position.x * c, position.y + (1 - c) * (half - position.y), position.z};
}

}  // namespace Zelk::Quorvane::Games::Puzzles
