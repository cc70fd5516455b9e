#pragma once

#include <compare>
#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/ecs/entity.h"

namespace Engine {

/// Which change of a group a collector waits for. Replacing a component counts as both.
enum class GroupEvent { Added, Removed, AddedOrRemoved };

namespace Detail {

/// The component indices of a matcher. Each list is sorted, so that equal matchers compare equal.
struct MatcherTerms {
    std::vector<int> allOf;
    std::vector<int> anyOf;
    std::vector<int> noneOf;

    static void Insert(std::vector<int>& list, std::span<const int> indices);
    static void Insert(std::vector<int>& list, std::initializer_list<int> indices) {
        Insert(list, std::span(indices.begin(), indices.size()));
    }
    bool Matches(const Entity& entity) const;
    std::string ToString(const ContextInfo& info) const;
    auto operator<=>(const MatcherTerms&) const = default;
};

}  // namespace Detail

/// A matcher and the change of its group that a collector gathers.
template <class E>
struct CollectorTrigger {
    Detail::MatcherTerms terms;
    GroupEvent event;
};

template <class E>
class Matcher;

/// Selects the entities that have one component: `GameMatcher::Position`.
template <class E>
struct ComponentMatcher {
    int index;

    bool Matches(const E& entity) const { return entity.HasComponent(index); }
    CollectorTrigger<E> Added() const { return Matcher<E>(*this).Added(); }
    CollectorTrigger<E> Removed() const { return Matcher<E>(*this).Removed(); }
    CollectorTrigger<E> AddedOrRemoved() const { return Matcher<E>(*this).AddedOrRemoved(); }
};

/// Selects entities by their components: `AllOf(M::Letter, M::Position).AnyOf(M::A, M::B).NoneOf(M::Tapped)`.
template <class E>
class Matcher {
public:
    Matcher(ComponentMatcher<E> component) { terms_.allOf.push_back(component.index); }
    explicit Matcher(Detail::MatcherTerms terms) : terms_(std::move(terms)) {}

    template <std::same_as<ComponentMatcher<E>>... Components>
    [[nodiscard]] Matcher AllOf(Components... components) const {
        return With(&Detail::MatcherTerms::allOf, {components.index...});
    }
    template <std::same_as<ComponentMatcher<E>>... Components>
    [[nodiscard]] Matcher AnyOf(Components... components) const {
        return With(&Detail::MatcherTerms::anyOf, {components.index...});
    }
    template <std::same_as<ComponentMatcher<E>>... Components>
    [[nodiscard]] Matcher NoneOf(Components... components) const {
        return With(&Detail::MatcherTerms::noneOf, {components.index...});
    }

    CollectorTrigger<E> Added() const { return {terms_, GroupEvent::Added}; }
    CollectorTrigger<E> Removed() const { return {terms_, GroupEvent::Removed}; }
    CollectorTrigger<E> AddedOrRemoved() const { return {terms_, GroupEvent::AddedOrRemoved}; }

    bool Matches(const E& entity) const { return terms_.Matches(entity); }
    const Detail::MatcherTerms& Terms() const { return terms_; }

private:
    Matcher With(std::vector<int> Detail::MatcherTerms::* list, std::initializer_list<int> indices) const {
        Matcher result = *this;
        Detail::MatcherTerms::Insert(result.terms_.*list, indices);
        return result;
    }

    Detail::MatcherTerms terms_;
};

/// The entities that have every one of these components.
template <class E, class... More>
Matcher<E> AllOf(ComponentMatcher<E> first, More... more) {
    return Matcher<E>(first).AllOf(more...);
}

/// The entities that have at least one of these components.
template <class E, class... More>
Matcher<E> AnyOf(ComponentMatcher<E> first, More... more) {
    return Matcher<E>(Detail::MatcherTerms()).AnyOf(first, more...);
}

/// The base of each context's matcher class: the same builders, also over indices of the table.
template <class E>
struct MatcherBuilders {
    template <class... More>
    static Matcher<E> AllOf(ComponentMatcher<E> first, More... more) {
        return ::Engine::AllOf(first, more...);
    }
    template <class... More>
    static Matcher<E> AnyOf(ComponentMatcher<E> first, More... more) {
        return ::Engine::AnyOf(first, more...);
    }
    static Matcher<E> AllOf(std::span<const int> indices) { return From(&Detail::MatcherTerms::allOf, indices); }
    static Matcher<E> AnyOf(std::span<const int> indices) { return From(&Detail::MatcherTerms::anyOf, indices); }

private:
    static Matcher<E> From(std::vector<int> Detail::MatcherTerms::* list, std::span<const int> indices) {
        Detail::MatcherTerms terms;
        Detail::MatcherTerms::Insert(terms.*list, indices);
        return Matcher<E>(std::move(terms));
    }
};

}  // namespace Engine
