/*
 * Fetches an audio clip by bundle and name, leaving the whole look-up to the app's assets.
 */
#include "app/core/sound/minigames_sounds_manager.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"

namespace Zelk::Quorvane::MinigamesSoundsManager {

std::shared_ptr<AudioClip> GetAudioClip(BundleName groupName, const std::string& targetName) {
    return App::Assets().Get<AudioClip>(groupName, targetName);
}

}  // namespace Zelk::Quorvane::MinigamesSoundsManager
