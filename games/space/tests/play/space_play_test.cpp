#include <gmock/gmock.h>

#include "app/world/contexts/contexts.h"
#include "contexts/space_game.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_output.h"
#include "engine/input/input.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "games/space/behaviours/input_manager.h"
#include "games/space/components.h"
#include "games/space/tests/support/space_player.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

using M = SpaceGameMatcher;
using testing::Contains;
using testing::Not;

/// The space game opened through the navigator on a family of words, whose first word the game then teaches.
class SpacePlayTest : public PlayTest {
protected:
    void Open(std::string_view family, Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open("Rocket", family);
    }

    static SpaceGameContext& Game() { return Contexts::sharedInstance().spaceGame; }
    static std::vector<SpaceGameEntity*> All(const Matcher<SpaceGameEntity>& matcher) {
        return Game().GetEntities(matcher);
    }
    static SpaceGameEntity* One(const Matcher<SpaceGameEntity>& matcher) {
        const auto all = All(matcher);
        return all.empty() ? nullptr : all.front();
    }
    static SpaceGameEntity* LetterOf(const std::string& symbol, const Matcher<SpaceGameEntity>& kind) {
        for (SpaceGameEntity* letter : All(kind)) {
            if (letter->symbolLetter().value == symbol && !letter->isPutLetter()) return letter;
        }
        return nullptr;
    }
    static Ref<Transform> ObjectOf(const SpaceGameEntity* entity) { return entity->transformObject().value; }

    void AwaitPlay() {
        ASSERT_TRUE(StepUntil(&SpacePlayer::CanPlay, 30)) << "the opening never ended";
    }

    /// Holds the letter as a press on it would, puts the finger there and lets go.
    static void HoldAndRelease(SpaceGameEntity* letter, Vector3 at) {
        const Ref<IInputCheck> input = letter->checkInput().value;
        input->SetIsTap(true);
        Step(2);
        for (SpaceGameEntity* finger : All(M::FingerPosition)) finger->fingerPosition().value = at;
        Step(2);
        input->SetIsTap(false);
        Step(2);
    }

    static std::vector<std::string> SoundsPlayed() {
        std::vector<std::string> clips;
        for (const PlayedSound& sound : SoundHistory::Played()) clips.push_back(sound.clip);
        return clips;
    }
};

TEST_F(SpacePlayTest, TheOpeningSinksTheLettersRaisesTheRocketAndLightsTheSilhouettesBeforePlay) {
    Open("AT");
    const std::string word = SpacePlayer::Word();
    ASSERT_EQ(word.size(), 3u) << word;

    const auto letters = All(M::Letter);
    ASSERT_EQ(letters.size(), 5u) << "a short word is made up to five letters with wrong ones";
    std::vector<float> xs;
    for (const SpaceGameEntity* letter : letters) xs.push_back(ObjectOf(letter)->Position().x);
    EXPECT_THAT(xs, testing::UnorderedElementsAre(testing::FloatNear(-800, 5), testing::FloatNear(-400, 5),
                                                   testing::FloatNear(0, 5), testing::FloatNear(400, 5),
                                                   testing::FloatNear(800, 5)));
    for (const SpaceGameEntity* wrong : All(M::WrongLetter)) {
        EXPECT_EQ(word.find(wrong->symbolLetter().value), std::string::npos) << "a wrong letter is in the word";
    }
    const auto silhouettes = All(AllOf(M::Silhouette, M::SymbolLetter));
    ASSERT_EQ(silhouettes.size(), word.size());
    for (std::size_t index = 0; index < word.size(); ++index) {
        EXPECT_EQ(silhouettes[index]->symbolLetter().value, word.substr(index, 1)) << "in word order";
    }
    EXPECT_EQ(silhouettes.front()->materialObject().value->GetColor(), Color(0, 0, 0, 0));

    const SpaceGameEntity* rocket = One(M::Rocket);
    EXPECT_LT(ObjectOf(rocket)->Position().y, -1000);
    StepSeconds(5.1f);
    EXPECT_NEAR(ObjectOf(rocket)->Position().y, 175, 1);
    for (const SpaceGameEntity* letter : letters) EXPECT_NEAR(ObjectOf(letter)->Position().y, -500, 1);
    EXPECT_FALSE(SpacePlayer::CanPlay());

    // Play opens at 5 + 0.5 s for each silhouette.
    StepSeconds(0.5f * static_cast<float>(word.size()) - 0.3f);
    EXPECT_FALSE(SpacePlayer::CanPlay());
    StepSeconds(0.4f);
    EXPECT_TRUE(SpacePlayer::CanPlay());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Space
