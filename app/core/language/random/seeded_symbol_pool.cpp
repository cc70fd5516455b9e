/*
 * Builds a task's symbols from an alphabet and the correct answers. Both constructors end in
 * Construct, which first counts the letters that can serve as wrong ones and then draws until it
 * has enough. Those draws come from a local generator seeded with the app's RandomSeed, while
 * Wrong picks from the finished list through Random instead.
 */
#include "app/core/language/random/seeded_symbol_pool.h"

#include <algorithm>
#include <limits>

#include "app/core/app.h"
#include "engine/base/error.h"
#include "engine/base/math/random.h"

namespace Zelk::Quorvane {

RandomSeed::RandomSeed() : Value(Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {}

int RandomSeed::ReSeed() {
    Value = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return Value;
}

SeededSymbolPool::SeededSymbolPool(const std::vector<std::string>& alphabet, std::string correct, int wrongCount)
    : SeededSymbolPool(alphabet, std::vector<std::string>{std::move(correct)}, wrongCount) {}

SeededSymbolPool::SeededSymbolPool(const std::vector<std::string>& alphabet, std::vector<std::string> correctList,
                                   int wrongCount)
    : Correct(std::move(correctList)) {
    Construct(alphabet, wrongCount);
}

const std::string& SeededSymbolPool::Wrong() const {
    if (AllWrong.empty()) throw RangeError("The pool has no wrong symbols");
    return Random::Pick(AllWrong);
}

void SeededSymbolPool::Construct(const std::vector<std::string>& alphabet, int wrongCount) {
    const auto inCorrect = [this](const std::string& letter) {
        // Any substring counts: with "CAT" correct, both "A" and "AT" are ruled out.
        return std::ranges::any_of(Correct,
                                   [&](const std::string& correct) { return correct.find(letter) != correct.npos; });
    };
    // Asking for more than the alphabet holds would draw for ever.
    std::vector<std::string> candidates;
    for (const std::string& letter : alphabet) {
        if (!inCorrect(letter) && std::ranges::find(candidates, letter) == candidates.end())
            candidates.push_back(letter);
    }
    // Negative counts become 0 before the cast, which would otherwise turn them into huge numbers.
    // With 3 candidates, a request for 5 gives 3.
    const std::size_t wanted = std::min(static_cast<std::size_t>(std::max(wrongCount, 0)), candidates.size());

    // A fresh generator for each pool keeps earlier draws elsewhere from changing the result.
    RandomGenerator generator(App::RandomSeed().Value);
    while (AllWrong.size() < wanted) {
        const std::string& letter =
            alphabet[static_cast<std::size_t>(generator.Range(0, static_cast<int>(alphabet.size())))];
        if (!inCorrect(letter) && std::ranges::find(AllWrong, letter) == AllWrong.end()) AllWrong.push_back(letter);
    }
    All = AllWrong;
    All.insert(All.end(), Correct.begin(), Correct.end());
}

}  // namespace Zelk::Quorvane
