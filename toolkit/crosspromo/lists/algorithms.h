#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math/random.h"
#include "toolkit/crosspromo/lists/state.h"

namespace Zelk::Legacy::CrossPromotion {

/// Chooses the apps of the icons and changes the list when a store page was opened.
class IPriorityListStorage {
public:
    virtual ~IPriorityListStorage() = default;
    virtual TagList Pick(int count) = 0;
    /// The current entry's tags after the change, or none.
    virtual std::optional<TagList> Update(const ToolKit::AppIdentifierInfo& appIdentifier) = 0;
};

/// Shows the list in its order and moves an opened app back behind the next few valid ones.
class Shifter final : public IPriorityListStorage {
public:
    Shifter(State& state, int shift) : shiftValue(shift), state_(state) {}

    TagList Pick(int count) override;
    std::optional<TagList> Update(const ToolKit::AppIdentifierInfo& appIdentifier) override;
    TagList TryShiftEntry(const ToolKit::AppIdentifierInfo& appIdentifier);
    static TagList ShiftEntry(const TagList& tags, const std::shared_ptr<TagInfo>& entry, int futureIndex);

    int shiftValue;
    int currentTagIndex = 0;

private:
    State& state_;
    std::optional<TagList> tags_;
    std::optional<std::vector<std::string>> validTags_;
};

/// Draws apps at random with equal chances.
class UniformDistributor final : public IPriorityListStorage {
public:
    explicit UniformDistributor(State& state) : state_(state) {}

    TagList Pick(int count) override;
    /// Changes nothing: the current entry's tags, none before the first pick.
    std::optional<TagList> Update(const ToolKit::AppIdentifierInfo& appIdentifier) override;

    RandomGenerator random;

private:
    State& state_;
    std::optional<TagList> tags_;
    std::vector<std::string> validTags_;
};

/// Draws apps by weight, halves the weight of an opened app and owes a place to apps drawn twice.
class WeightedStorage final : public IPriorityListStorage {
public:
    static constexpr double CumulativeSum = 1.0;
    static constexpr double ErrorCorrection = 0.01;

    explicit WeightedStorage(State& state);

    TagList Pick(int count) override;
    std::optional<TagList> Update(const ToolKit::AppIdentifierInfo& appIdentifier) override;

    void CalculateHelpTagsInfo();
    void CalculateInnerTags();
    void ZeroInvalidTags();
    /// Takes weight from a record and gives back how much to share out; none when the setter refused the new weight.
    using Reducer = std::optional<double> (*)(TagInfo& chosen);
    static std::optional<double> ReduceWholeWeight(TagInfo& chosen);
    static std::optional<double> ReduceHalfWeight(TagInfo& chosen);
    /// Moves weight from the record of a tag to the others. False when the setter refused a weight.
    bool ReduceTagProbability(const std::string& tag, Reducer reducer);
    /// Shares the weight among the other records of positive weight, in proportion to theirs.
    bool AllocateSharedProbability(const TagInfo& chosen, double shared);
    std::shared_ptr<TagInfo> One();
    /// How many distinct valid apps a draw can give.
    int DrawableCount() const;
    std::map<std::string, int>& CurrentSpareTags();
    void UpdateSpareTags();
    TagList GetSpareTags(int count);

    RandomGenerator random;
    std::map<TolvaneAppUILang, std::map<std::string, int>> spareTags;
    TagList orderedTags;
    TagList cumulativeTags;

private:
    State& state_;
    TagList tags_;
    std::vector<std::string> validTags_;
};

namespace PriorityListStorages {

/// Throws `ArgumentError` for another algorithm.
std::shared_ptr<IPriorityListStorage> Create(SwitchingListAlgorithm algorithm, State& state);

}  // namespace PriorityListStorages

}  // namespace Zelk::Legacy::CrossPromotion
