#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/world/tools/names_converter.h"

namespace Zelk::Quorvane {

class ISceneParameters;
struct CharacterData;

/// What the per-game info objects of some games share: the alphabet of the current language, the letter and the
/// character of this launch, and the older names of the characters.
class GameInfoKvBase {
public:
    GameInfoKvBase();
    virtual ~GameInfoKvBase() = default;

    std::vector<std::string> Alphabet;
    /// Set by the derived class right after this is made: always a minigame's parameters.
    std::shared_ptr<ISceneParameters> SceneParameters;
    NamesConverter namesConverter;

    std::string CurrentLetter() const;
    std::string CurrentCharacterName() const;
    const CharacterData& GetCharacterData() const;
    const CharacterData& GetCharacterData(const std::string& localizedCharacterName) const;
};

}  // namespace Zelk::Quorvane
