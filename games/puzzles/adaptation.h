#pragma once

#include <map>
#include <string>

#include "toolkit/puzzles/tools.h"

namespace Zelk::Quorvane::Games::Puzzles {

/// While a banner shows, the puzzle scenes shrink their content towards the top of the screen, so that the banner
/// covers none of it. Read afresh at every use.
class AdaptationPuzzlesForAdBanner final : public ToolKit::Puzzles::IContentAdaptation {
public:
    explicit AdaptationPuzzlesForAdBanner(const std::string& currentMinigameCharacter);

    float MiniGameContentScale() const override;
    Vector3 AdaptPositionVector(Vector3 position) const override;
    /// The banner's height and some more while one shows, else 0.
    float TextureHeight() const;
    float GetAdditionalBannerHeightForMinigame(const std::string& currentMinigameCharacter) const;

private:
    static bool BannerShows();

    float bannerAdditionalHeight = 0;
    float gradientExtraHeight = 50;
    std::map<std::string, int, std::less<>> additionalHeightForCharacter{{"G", 25}, {"J", 25}, {"U", 25},
                                                                         {"Y", 25}, {"Z", 25}, {"B", 75}};
};

}  // namespace Zelk::Quorvane::Games::Puzzles
