#pragma once

#include <string>
#include <vector>

namespace Zelk::Quorvane {

/// The seed on which a game and whatever caches its assets agree. It is drawn anew for each launch.
class RandomSeed {
public:
    int Value;

    RandomSeed();

    int ReSeed();
};

/// The right symbols of a task with some wrong ones. Until the app's seed changes, equal inputs give equal pools.
class SeededSymbolPool {
public:
    std::vector<std::string> Correct;
    /// Distinct letters that occur in no correct symbol; fewer than asked for if the alphabet has no more.
    std::vector<std::string> AllWrong;
    /// The wrong ones, then the correct ones.
    std::vector<std::string> All;

    SeededSymbolPool(const std::vector<std::string>& alphabet, std::string correct, int wrongCount);
    SeededSymbolPool(const std::vector<std::string>& alphabet, std::vector<std::string> correctList, int wrongCount);

    /// Another random one at each call. Throws `RangeError` if there are none.
    const std::string& Wrong() const;

private:
    void Construct(const std::vector<std::string>& alphabet, int wrongCount);
};

}  // namespace Zelk::Quorvane
