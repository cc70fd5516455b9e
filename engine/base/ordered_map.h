/*
 * Keeps the entries in a linked list, which gives the order, and an index from key to list node,
 * which gives the lookup. Both must hold the same keys: emplace adds to the two together, and
 * erase and clear remove from the two together. Assigning to a present key leaves its place in the
 * order.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <list>
#include <unordered_map>
#include <utility>

#include "engine/base/error.h"

namespace Engine {

/// A hash map that is walked in the order of insertion. References to its entries stay valid until they are erased.
template <class Key, class Value, class Hash = std::hash<Key>>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    // Of entries with equal keys the first one stays.
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) emplace(key, value);
    }
    // Builds a new index, as a plain copy of the old one would hold iterators into the other map's
    // list.
    OrderedMap(const OrderedMap& other) {
        for (const auto& [key, value] : other) emplace(key, value);
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    // `other` is already a copy or a moved value. Swapping lists keeps their iterators valid, so
    // each index still fits its list.
    OrderedMap& operator=(OrderedMap other) noexcept {
        entries_.swap(other.entries_);
        index_.swap(other.index_);
        return *this;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(const Key& key) const { return index_.contains(key); }

    iterator find(const Key& key) {
        const auto found = index_.find(key);
        return found == index_.end() ? end() : found->second;
    }
    const_iterator find(const Key& key) const { return const_cast<OrderedMap*>(this)->find(key); }

    /// The value, or null if the key is absent.
    Value* Find(const Key& key) {
        const auto found = find(key);
        return found == end() ? nullptr : &found->second;
    }
    const Value* Find(const Key& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

    Value& at(const Key& key) {
        if (Value* value = Find(key)) return *value;
        throw KeyNotFoundError("The given key was not present in the dictionary.");
    }
    const Value& at(const Key& key) const { return const_cast<OrderedMap*>(this)->at(key); }
    // An absent key is added at the end with a value-initialised value.
    Value& operator[](const Key& key) { return emplace(key).first->second; }

    /// Adds an entry unless the key is taken.
    template <class... Args>
    std::pair<iterator, bool> emplace(const Key& key, Args&&... args) {
        if (const auto found = find(key); found != end()) return {found, false};
        // Builds the value in place from `args`, so it need be neither copied nor moved.
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        return {index_[key] = std::prev(end()), true};
    }

    /// Adds an entry, and throws if the key is taken.
    void Add(const Key& key, Value value) {
        if (!emplace(key, std::move(value)).second) {
            throw ArgumentError("An item with the same key has already been added.");
        }
    }

    iterator erase(const_iterator position) {
        // The index goes first, because `position->first` lies in the entry that is about to be
        // destroyed.
        index_.erase(position->first);
        return entries_.erase(position);
    }
    bool erase(const Key& key) {
        const auto found = find(key);
        if (found == end()) return false;
        erase(found);
        return true;
    }
    void clear() {
        index_.clear();
        entries_.clear();
    }

    // Order counts: the same entries inserted in another order compare unequal.
    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    // A list, since its iterators survive insertions and the erasure of other entries, and
    // `index_` relies on that.
    std::list<value_type> entries_;
    std::unordered_map<Key, iterator, Hash> index_;
};

}  // namespace Engine
