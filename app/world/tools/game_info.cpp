/*
 * Answers questions about the current launch by reading the scene parameters anew at each call,
 * then looks the character up in the app's data by the name found there. The parameters must be
 * set before any method that reads them is called.
 */
#include "app/world/tools/game_info.h"

#include "app/core/app.h"
#include "app/core/language/character_data.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"

namespace Zelk::Quorvane {
namespace {

// Throws for parameters of another kind, so callers can use the result without a check.
const MinigameSceneParameters& Minigame(const std::shared_ptr<ISceneParameters>& parameters) {
    const auto minigame = QuorvaneSceneUtilities::AsMinigameParameters(parameters);
    if (!minigame) throw InvalidOperationError("The game was not given a minigame's parameters");
    return *minigame;
}

}  // namespace

// The alphabet is copied once, so a later change of language does not reach an object already
// made.
GameInfoKvBase::GameInfoKvBase() : Alphabet(App::StringData().LettersLanguage.Current()) {}

std::string GameInfoKvBase::CurrentLetter() const { return Minigame(SceneParameters).Letter; }

std::string GameInfoKvBase::CurrentCharacterName() const { return Minigame(SceneParameters).Character; }

const CharacterData& GameInfoKvBase::GetCharacterData() const { return GetCharacterData(CurrentCharacterName()); }

const CharacterData& GameInfoKvBase::GetCharacterData(const std::string& localizedCharacterName) const {
    return App::CharacterData()[localizedCharacterName];
}

}  // namespace Zelk::Quorvane
