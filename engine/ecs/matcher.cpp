/*
 * Builds, tests and prints the component lists of a matcher.
 */
#include "engine/ecs/matcher.h"

#include <algorithm>

namespace Engine::Detail {

// Keeps the list sorted and free of duplicates: 5 and 3 put into {2, 5} give {2, 3, 5}.
void MatcherTerms::Insert(std::vector<int>& list, std::span<const int> indices) {
    for (const int index : indices) {
        const auto place = std::lower_bound(list.begin(), list.end(), index);
        if (place == list.end() || *place != index) list.insert(place, index);
    }
}

bool MatcherTerms::Matches(const Entity& entity) const {
    const auto has = [&entity](int index) { return entity.HasComponent(index); };
    // An empty anyOf must be let through by hand, since any_of over nothing is false. Terms with
    // all three lists empty match every entity.
    return std::ranges::all_of(allOf, has) && (anyOf.empty() || std::ranges::any_of(anyOf, has)) &&
           std::ranges::none_of(noneOf, has);
}

std::string MatcherTerms::ToString(const ContextInfo& info) const {
    std::string text;
    const auto append = [&](const char* word, const std::vector<int>& indices) {
        if (indices.empty()) return;
        text += text.empty() ? "" : ".";
        text += word;
        for (const int index : indices) {
            // Comparing with the first index finds the start of the list only because no index
            // occurs twice.
            text += index == indices.front() ? "(" : ", ";
            text += info.components[index].name;
        }
        text += ')';
    };
    append("AllOf", allOf);
    append("AnyOf", anyOf);
    append("NoneOf", noneOf);
    return text;
}

}  // namespace Engine::Detail
