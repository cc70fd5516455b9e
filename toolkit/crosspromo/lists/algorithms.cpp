/*
 * Implements three ways to choose the promoted apps for the icons and to change the list once an
 * app's store page was opened, with a factory to create one of them. A pick reads the tags and the
 * valid tags of the current language anew from the State. The tag lists hold shared records, so a
 * weight changed here changes in the State's entry too, while a new order reaches the State
 * through the list that Update returns.
 */
#include "toolkit/crosspromo/lists/algorithms.h"

#include <algorithm>
#include <set>

#include "engine/base/error.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

/// Draws are bounded so that a list whose apps cannot all be drawn still ends.
constexpr int kDrawsPerPlace = 64;

std::shared_ptr<TagInfo> FirstWithTag(const TagList& tags, std::string_view tag) {
    const auto found = std::ranges::find_if(tags, [&](const auto& info) { return info && info->Tag() == tag; });
    return found == tags.end() ? nullptr : *found;
}

bool Contains(const std::vector<std::string>& tags, std::string_view tag) {
    return std::ranges::find(tags, tag) != tags.end();
}

bool HoldsTag(const TagList& tags, std::string_view tag) { return FirstWithTag(tags, tag) != nullptr; }

/// The valid tags that name a record of the list, each once.
int DistinctDrawable(const TagList& tags, const std::vector<std::string>& validTags) {
    // A set, because Pick takes a tag once: a tag listed twice and counted twice would set a goal
    // that the draws cannot reach.
    std::set<std::string> distinct;
    for (const std::string& tag : validTags) {
        if (HoldsTag(tags, tag)) distinct.insert(tag);
    }
    return static_cast<int>(distinct.size());
}

}  // namespace

TagList Shifter::Pick(int count) {
    tags_ = state_.CurrentTags();
    validTags_ = state_.ValidTags();
    const int n = std::min(count, static_cast<int>(validTags_->size()));
    TagList picked;
    for (const std::string& tag : *validTags_) {
        if (static_cast<int>(picked.size()) >= n) break;
        if (auto record = FirstWithTag(*tags_, tag)) picked.push_back(record);
    }
    currentTagIndex = 0;
    return picked;
}

std::optional<TagList> Shifter::Update(const ToolKit::AppIdentifierInfo& appIdentifier) {
    tags_ = TryShiftEntry(appIdentifier);
    return tags_;
}

TagList Shifter::ShiftEntry(const TagList& tags, const std::shared_ptr<TagInfo>& entry, int futureIndex) {
    TagList list = tags;
    // The index was counted with the entry still in the list. Taking it out moves the later
    // records one place forward, so the entry lands right behind the record that stood at
    // futureIndex: with A, B, C, D, moving A to 2 gives B, C, A, D.
    std::erase(list, entry);
    const auto at = std::min(static_cast<std::size_t>(std::max(futureIndex, 0)), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), entry);
    return list;
}

TagList Shifter::TryShiftEntry(const ToolKit::AppIdentifierInfo& appIdentifier) {
    // The lists are read again: after a language change the last pick may belong to another language.
    tags_ = state_.CurrentTags();
    validTags_ = state_.ValidTags();
    const TagList& tags = *tags_;
    const auto t = FirstWithTag(tags, appIdentifier.AnalyticsTag());
    if (!t) return tags;
    const std::optional<int> shownCount = CrossManager::instance()->RecordedPromosCount(state_.CurrentLanguage());
    if (!shownCount) return tags;
    TagList shown;
    for (const auto& record : tags) {
        if (static_cast<int>(shown.size()) >= *shownCount) break;
        if (record && Contains(*validTags_, record->Tag())) shown.push_back(record);
    }
    if (std::ranges::find(shown, t) == shown.end()) return tags;
    const auto position = std::ranges::find(tags, t) - tags.begin();
    // Invalid tags are passed over without counting. With a shift of 2 and A, B, C, D, E, where C
    // is invalid, A goes behind D: B, C, D, A, E. With fewer valid tags after it than the shift,
    // it goes behind the last of them.
    int futureIndex = -1;
    int following = 0;
    for (auto i = position + 1; i < static_cast<std::ptrdiff_t>(tags.size()) && following < shiftValue; ++i) {
        if (tags[i] && Contains(*validTags_, tags[i]->Tag())) {
            futureIndex = static_cast<int>(i);
            ++following;
        }
    }
    if (following == 0) return tags;
    return ShiftEntry(tags, t, futureIndex);
}

TagList UniformDistributor::Pick(int count) {
    tags_ = state_.CurrentIconsPriorityEntry()->tags;
    validTags_ = state_.ValidTags();
    // Without valid tags n is zero, so the loop is not entered and Range is not asked for an index
    // up to -1.
    const int n = std::min({count, static_cast<int>(validTags_.size()), DistinctDrawable(*tags_, validTags_)});
    TagList picked;
    for (int draws = 0; static_cast<int>(picked.size()) < n && draws < kDrawsPerPlace * (n + 1); ++draws) {
        const std::string& tag =
            validTags_[static_cast<std::size_t>(random.Range(0, static_cast<int>(validTags_.size()) - 1))];
        const auto record = FirstWithTag(*tags_, tag);
        if (record && !HoldsTag(picked, tag)) picked.push_back(record);
    }
    return picked;
}

std::optional<TagList> UniformDistributor::Update(const ToolKit::AppIdentifierInfo&) {
    // Read again: the list of the last pick may belong to another language, and would be saved as this one's.
    if (tags_) tags_ = state_.CurrentIconsPriorityEntry()->tags;
    return tags_;
}

WeightedStorage::WeightedStorage(State& state) : state_(state) { CalculateHelpTagsInfo(); }

// The sums are built twice: ZeroInvalidTags needs orderedTags to find and change the records, and
// the weights it moves make the order and the sums of the first round stale.
void WeightedStorage::CalculateHelpTagsInfo() {
    tags_ = state_.CurrentIconsPriorityEntry()->tags;
    validTags_ = state_.ValidTags();
    CalculateInnerTags();
    ZeroInvalidTags();
    CalculateInnerTags();
}

// Null records are left out, so later loops over orderedTags need no check. Weights 0.5, 0.2 and
// 0.3 are ordered 0.2, 0.3, 0.5 and give the running sums 0.2, 0.5 and 1.0, kept as the weights of
// new records.
void WeightedStorage::CalculateInnerTags() {
    orderedTags.clear();
    for (const auto& record : tags_) {
        if (record) orderedTags.push_back(record);
    }
    std::ranges::stable_sort(orderedTags, {}, [](const auto& record) { return record->Weight(); });
    cumulativeTags.clear();
    double sum = 0;
    for (const auto& record : orderedTags) {
        sum += record->Weight();
        cumulativeTags.push_back(std::make_shared<TagInfo>(record->Tag(), sum));
    }
}

void WeightedStorage::ZeroInvalidTags() {
    for (const auto& record : tags_) {
        if (record && !Contains(validTags_, record->Tag()) && record->Weight() != 0) {
            if (!ReduceTagProbability(record->Tag(), ReduceWholeWeight)) return;
        }
    }
    const std::string& ownTag = ToolKit::AppSettings::instance().appInfo.appTag;
    if (HoldsTag(tags_, ownTag)) ReduceTagProbability(ownTag, ReduceWholeWeight);
}

std::optional<double> WeightedStorage::ReduceWholeWeight(TagInfo& chosen) {
    const double weight = chosen.Weight();
    chosen.SetWeight(0);
    return weight;
}

std::optional<double> WeightedStorage::ReduceHalfWeight(TagInfo& chosen) {
    const double half = chosen.Weight() / 2;
    if (!chosen.SetWeight(half)) return std::nullopt;
    return half;
}

bool WeightedStorage::ReduceTagProbability(const std::string& tag, Reducer reducer) {
    const auto chosen = FirstWithTag(orderedTags, tag);
    if (!chosen) return true;
    const std::optional<double> shared = reducer(*chosen);
    return shared && AllocateSharedProbability(*chosen, *shared);
}

// When a record of 0.2 gives up its whole weight beside 0.3 and 0.5, whose sum is 0.8, they become
// 0.375 and 0.625 and the total stays 1. With no other positive weight nothing is shared out and
// the total shrinks. When a weight is refused midway, the records raised before it keep their new
// weights.
bool WeightedStorage::AllocateSharedProbability(const TagInfo& chosen, double shared) {
    double sum = 0;
    TagList others;
    for (const auto& record : orderedTags) {
        if (record->Tag() != chosen.Tag() && record->Weight() > 0) {
            others.push_back(record);
            sum += record->Weight();
        }
    }
    for (const auto& record : others) {
        if (!record->SetWeight(record->Weight() + record->Weight() / sum * shared)) return false;
    }
    return true;
}

std::shared_ptr<TagInfo> WeightedStorage::One() {
    if (cumulativeTags.empty()) return nullptr;
    double r = random.NextDouble();
    const double m = cumulativeTags.back()->Weight();
    // Keeps r under the last sum, so a total that fell short of 1 still finds a record: with
    // weights 0.3 and 0.5 a draw of 0.95 becomes 0.79 and gives the second.
    r = std::min(r, m - ErrorCorrection);
    for (const auto& record : cumulativeTags) {
        if (record->Weight() > r) return FirstWithTag(tags_, record->Tag());
    }
    return nullptr;
}

int WeightedStorage::DrawableCount() const {
    // A draw lands below one and below the top of the sums less the correction, so a record whose sum before it
    // reaches that never comes, however many times a list with too much weight is drawn from.
    if (cumulativeTags.empty()) return 0;
    // With sums 0.2, 1.1 and 2.0 the third record starts at 1.1, out of a draw's reach, so at most
    // two can be drawn. A total under 0.01 makes the reach negative and the count zero, and Pick
    // then draws nothing.
    const double reach = std::min(CumulativeSum, cumulativeTags.back()->Weight() - ErrorCorrection);
    std::set<std::string> drawable;
    double before = 0;
    for (const auto& record : cumulativeTags) {
        if (record->Weight() > before && before < CumulativeSum && before <= reach &&
            Contains(validTags_, record->Tag()))
            drawable.insert(record->Tag());
        before = record->Weight();
    }
    return static_cast<int>(drawable.size());
}

std::map<std::string, int>& WeightedStorage::CurrentSpareTags() { return spareTags[state_.CurrentLanguage()]; }

void WeightedStorage::UpdateSpareTags() {
    auto& spare = CurrentSpareTags();
    for (const auto& record : tags_) {
        if (record && !Contains(validTags_, record->Tag())) spare.erase(record->Tag());
    }
}

TagList WeightedStorage::GetSpareTags(int count) {
    auto& spare = CurrentSpareTags();
    // A copy, as entries are erased from the map while the loop runs. The tags owed most places
    // come first, and ties stay in tag order.
    std::vector<std::pair<std::string, int>> ordered(spare.begin(), spare.end());
    std::ranges::stable_sort(ordered, std::greater{}, [](const auto& entry) { return entry.second; });
    TagList picked;
    for (const auto& [tag, spareCount] : ordered) {
        if (static_cast<int>(picked.size()) >= count) break;
        if (auto record = FirstWithTag(tags_, tag)) picked.push_back(record);
        if (--spare[tag] <= 0) spare.erase(tag);
    }
    return picked;
}

TagList WeightedStorage::Pick(int count) {
    CalculateHelpTagsInfo();
    // Read again because weights may just have changed: the app's own tag, if listed, is now at
    // zero and drops out of the valid tags.
    validTags_ = state_.ValidTags();
    const int n = std::min({count, static_cast<int>(validTags_.size()), DrawableCount()});
    UpdateSpareTags();
    TagList picked = GetSpareTags(n);
    for (int draws = 0; static_cast<int>(picked.size()) < n && draws < kDrawsPerPlace * (n + 1); ++draws) {
        const auto drawn = One();
        if (!drawn) break;
        if (HoldsTag(picked, drawn->Tag())) {
            // An app drawn a second time is owed a place, which later picks in this language hand
            // out before they draw.
            ++CurrentSpareTags()[drawn->Tag()];
        } else {
            picked.push_back(drawn);
        }
    }
    return picked;
}

std::optional<TagList> WeightedStorage::Update(const ToolKit::AppIdentifierInfo& appIdentifier) {
    // Read again: the list of the last pick may belong to another language.
    tags_ = state_.CurrentIconsPriorityEntry()->tags;
    CalculateInnerTags();
    // This works on orderedTags, hence the rebuild above for the list just read. Opening the app
    // of 0.5 beside 0.2 and 0.3 leaves it 0.25 and raises them to 0.3 and 0.45. The running sums
    // are not adjusted here; Pick rebuilds them.
    ReduceTagProbability(appIdentifier.AnalyticsTag(), ReduceHalfWeight);
    return tags_;
}

namespace PriorityListStorages {

std::shared_ptr<IPriorityListStorage> Create(SwitchingListAlgorithm algorithm, State& state) {
    switch (algorithm) {
        case SwitchingListAlgorithm::Shifting:
            return std::make_shared<Shifter>(state, CPRemoteSettings::GetShiftingValue());
        case SwitchingListAlgorithm::Weights: return std::make_shared<WeightedStorage>(state);
        case SwitchingListAlgorithm::UniformDistribution: return std::make_shared<UniformDistributor>(state);
    }
    // Reached by a number outside the enum, which can arrive because the setting is cast from a
    // plain number; SetCurrentState catches this and uses Shifting.
    throw ArgumentError("algorithm: " + std::to_string(static_cast<int>(algorithm)) +
                        ": Unsupported algorithm for switching lists");
}

}  // namespace PriorityListStorages

}  // namespace Zelk::Legacy::CrossPromotion
