#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/world/tools/game_info.h"

namespace Zelk::Quorvane::Games::HideAndSeek {

/// The name of each character's acting clip.
class ActingAnimNamesHnSService {
public:
    /// Empty for a name that has none.
    static std::string GetBy(const std::string& characterName);
};

/// The level of one launch: the scene's character and the wrong characters that hide with it, drawn from the app's
/// seed exactly as the scene's asset provider drew them.
class HideAndSeekInfo : public GameInfoKvBase {
public:
    explicit HideAndSeekInfo(std::shared_ptr<ISceneParameters> sceneParameters);

    /// The wrong characters, in the order drawn.
    std::vector<std::string> WrongCharacterNames;
    /// The wrong characters, then the scene's.
    const std::vector<std::string>& AllUsedCharacterNames() const { return allUsedCharacterNames_; }
    const ActingAnimNamesHnSService& AnimNames() const { return animNames_; }

    void SetWrongCharacterNames();

private:
    std::vector<std::string> allCharacterNamesHnS;
    std::vector<std::string> allUsedCharacterNames_;
    ActingAnimNamesHnSService animNames_;
};

}  // namespace Zelk::Quorvane::Games::HideAndSeek
