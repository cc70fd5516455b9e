/*
 * Checks the random helpers of the language games. A symbol pool draws its wrong letters from the
 * app's current seed, so two pools built from the same input agree until the seed changes. A
 * randomizer hands out its members in shuffled rounds. The end covers clip lookups on an animator
 * without a controller and the splitting of words into characters.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/language/animator_extensions.h"
#include "app/core/language/random/randomizer.h"
#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/core/language/word_splitter.h"
#include "engine/base/text/strings.h"
#include "engine/testing/engine_test.h"

namespace Zelk::Quorvane {
namespace {

const std::vector<std::string> kAlphabet = Text::Characters("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

TEST(SeededSymbolPool, AGameAndItsProviderDrawTheSameWrongLetters) {
    // The two pools share nothing but their arguments and the app's seed, so equal draws must come
    // from the seed.
    const SeededSymbolPool provider(kAlphabet, "CAT", 7);
    const SeededSymbolPool game(kAlphabet, "CAT", 7);
    EXPECT_EQ(provider.AllWrong, game.AllWrong);
    EXPECT_EQ(provider.AllWrong.size(), 7U);
    for (const std::string& wrong : provider.AllWrong) EXPECT_EQ(std::string("CAT").find(wrong), std::string::npos);
    // The right symbol stands last, after the wrong ones, and a whole word counts as one symbol.
    EXPECT_EQ(provider.All.back(), "CAT");

    std::vector<std::vector<std::string>> draws;
    // Two seeds may happen to give the same letters. The test fails only if all four draws are
    // equal.
    for (int launch = 0; launch < 4; ++launch) {
        App::RandomSeed().ReSeed();
        draws.push_back(SeededSymbolPool(kAlphabet, "CAT", 7).AllWrong);
    }
    EXPECT_NE(std::ranges::count(draws, draws.front()), 4) << "a new seed draws other letters";
}

TEST(SeededSymbolPool, TakesNoMoreThanTheAlphabetOffers) {
    // A negative count is treated as zero, and with no wrong symbols there is nothing to draw, so
    // Wrong throws.
    const SeededSymbolPool none(kAlphabet, "A", -2);
    EXPECT_TRUE(none.AllWrong.empty());
    EXPECT_EQ(none.All, std::vector<std::string>{"A"});
    EXPECT_THROW(none.Wrong(), RangeError);

    // A symbol of several letters rules out each of them: AB and D leave only C, though seven were
    // asked for.
    const SeededSymbolPool all(Text::Characters("ABCD"), std::vector<std::string>{"AB", "D"}, 7);
    EXPECT_EQ(all.AllWrong, std::vector<std::string>{"C"});
    EXPECT_EQ(all.Wrong(), "C");
}

TEST(Randomizer, EachLoopGivesEveryMemberOnceAndDoesNotRepeatAtTheSeam) {
    Randomizer<int> bag{1, 2, 3};
    std::vector<int> previous;
    for (int loop = 0; loop < 50; ++loop) {
        // The braces make the three pops run from left to right, so popped holds them in the order
        // drawn. Sorting is done on a copy, because the next loop compares against that order.
        std::vector<int> popped{bag.Pop(), bag.Pop(), bag.Pop()};
        if (!previous.empty()) EXPECT_NE(popped.front(), previous.back());
        std::vector<int> sorted = popped;
        std::ranges::sort(sorted);
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        previous = popped;
    }

    // With a single member a repeat cannot be avoided, and Pop must still return it.
    Randomizer<std::string> single{"only"};
    for (int pop = 0; pop < 3; ++pop) EXPECT_EQ(single.Pop(), "only");
}

}  // namespace
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane {
namespace {

class AnimatorLookups : public EngineTest {};

TEST_F(AnimatorLookups, ClipsAreFoundByExactNameAndTheirLength) {
    const Ref<Animator> animator = SceneObject::Create("Letter")->AddComponent<Animator>();
    EXPECT_EQ(AnimatorExtensions::GetAnimationDurationByIndex(*animator, 3), 0) << "no controller, no clips";
    EXPECT_FALSE(AnimatorExtensions::GetClip(*animator, "IDLE"));

    // Cyrillic letters take two bytes each in UTF-8, so the split has to go by character and not
    // by byte.
    EXPECT_EQ(WordSplitter::SplitWord("КОТ"), (std::vector<std::string>{"К", "О", "Т"}));
    EXPECT_TRUE(WordSplitter::SplitWord("").empty());
}

}  // namespace
}  // namespace Zelk::Quorvane
