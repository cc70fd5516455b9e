/*
 * Builds a game's info object from launch parameters and reads back the alphabet, the letter, the
 * character and the character's older name. The fixture first fills the app-wide string and
 * character data, which the character lookup draws on; the launch object then supplies the letter
 * and character of one game.
 */
#include "app/world/tools/game_info.h"
#include "app/core/app.h"
#include "app/core/language/character_data.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/tests/support/core_test.h"
#include "app/world/tests/world_test.h"

namespace Zelk::Quorvane {
namespace {

/// A launch of the hide-and-seek game for a letter and a character.
struct Launch final : MinigameSceneParameters {
    Launch(std::string letter, std::string character)
        : MinigameSceneParameters(SceneName::Logo, "HideAndSeek", QuorvaneSceneLaunchSource::None) {
        Letter = std::move(letter);
        Character = std::move(character);
    }
};

struct HideAndSeekInfo final : GameInfoKvBase {
    // The base takes no parameters here, so they are put into its field once it is constructed.
    explicit HideAndSeekInfo(std::shared_ptr<ISceneParameters> parameters) { SceneParameters = std::move(parameters); }
};

class GameInfoTest : public WorldTest {
protected:
    GameInfoTest() {
        Testing::RegisterCoreTypes();
        App::SetStringData(std::make_shared<StringData>());
        CharacterDataCollection characters;
        characters["CAT"] = CharacterData{.Name = "CAT", .EnglishName = "CAT"};
        App::SetCharacterData(std::make_shared<CharacterDataStorage>(characters));
    }
};

TEST_F(GameInfoTest, AGameReadsItsLaunchTheAlphabetAndItsCharactersOlderName) {
    const HideAndSeekInfo info(std::make_shared<Launch>("B", "CAT"));
    ASSERT_FALSE(info.Alphabet.empty());
    EXPECT_EQ(info.Alphabet.front(), "A");
    EXPECT_EQ(info.CurrentLetter(), "B");
    EXPECT_EQ(info.CurrentCharacterName(), "CAT");
    EXPECT_EQ(info.GetCharacterData().EnglishName, "CAT");
    EXPECT_EQ(info.namesConverter.GetOld(info.GetCharacterData().EnglishName), "KOSHKA");
    // CAT is the one character registered, so another name has no record to return and the lookup
    // throws.
    EXPECT_THROW(info.GetCharacterData("DOG"), KeyNotFoundError);
}

}  // namespace
}  // namespace Zelk::Quorvane
