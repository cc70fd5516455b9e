#pragma once

#include <memory>
#include <string>

#include "app/core/assets/bundle_name.h"
#include "engine/audio/audio_clip.h"

namespace Zelk::Quorvane {

class LetterSoundLocalizationDatabase;

namespace MinigamesSoundsManager {

/// A designer's table that a game may set; the manager itself does not read it.
inline std::shared_ptr<LetterSoundLocalizationDatabase> localizationDatabase;

/// A clip of the asset cache; none if it has not been cached. The key's case counts.
std::shared_ptr<AudioClip> GetAudioClip(BundleName groupName, const std::string& targetName);

}  // namespace MinigamesSoundsManager
}  // namespace Zelk::Quorvane
