#pragma once

// Maps and lists for described fields. Content writes a map as a plain object, {"en": ..., "ru": ...}; saved records
// hold it as two parallel arrays. Both forms are read.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/base/serializer.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

namespace SerializationDetail {

/// The first of these members that is a list; null if there is none.
inline const Json* FindList(const Json& json, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (json[name].IsArray()) return &json[name];
    }
    return nullptr;
}

/// Replaces the map's content by the first `count` keys. A key past the last value gets the default one.
template <class TKey, class TValue>
void ReadParallel(OrderedMap<TKey, TValue>& map, const Json& keys, const Json& values, std::size_t count,
                  ReadContext& context) {
    map.clear();
    for (std::size_t index = 0; index < count; ++index) {
        context.Within(index, [&] {
            TKey key{};
            ReadValue(key, keys[index], context);
            TValue& value = map[key] = TValue{};
            if (index < values.Size()) ReadValue(value, values[index], context);
        });
    }
}

template <class TKey, class TValue>
Json WriteParallel(const OrderedMap<TKey, TValue>& map, const char* keysName, const char* valuesName,
                   const WriteContext& context) {
    Json::Array keys;
    Json::Array values;
    for (const auto& [key, value] : map) {
        keys.push_back(WriteValue(key, context));
        values.push_back(WriteValue(value, context));
    }
    return Json::Object{{keysName, std::move(keys)}, {valuesName, std::move(values)}};
}

}  // namespace SerializationDetail

/// An insertion-ordered map that is stored as "keys" and "values", and also loads the older "_keys" and "_values".
template <class TKey, class TValue>
class SerializableDictionaryBase {
public:
    using Map = OrderedMap<TKey, TValue>;
    using key_type = TKey;
    using mapped_type = TValue;
    using value_type = typename Map::value_type;
    using KeyEquality = std::function<bool(const TKey&, const TKey&)>;

    SerializableDictionaryBase() = default;
    SerializableDictionaryBase(std::initializer_list<value_type> entries) : dictionary_(entries) {}
    /// A copy of the entries. The comparer is only reported.
    SerializableDictionaryBase(const Map& source, KeyEquality comparer = {})
        : dictionary_(source), comparer_(std::move(comparer)) {}
    /// An empty map whose keys are told apart by the comparer, at the price of a linear search.
    explicit SerializableDictionaryBase(KeyEquality comparer)
        : comparer_(std::move(comparer)), usesComparer_(static_cast<bool>(comparer_)) {}

    /// The live map, not a copy.
    operator Map&() { return dictionary_; }
    operator const Map&() const { return dictionary_; }
    const KeyEquality& Comparer() const { return comparer_; }

    int Count() const { return static_cast<int>(dictionary_.size()); }
    bool IsReadOnly() const { return false; }
    bool ContainsKey(const TKey& key) const { return Find(key) != nullptr; }
    bool Contains(const value_type& pair) const { return ContainsKey(pair.first) && at(pair.first) == pair.second; }

    /// Null if the key is absent.
    TValue* Find(const TKey& key) { return dictionary_.Find(Stored(key)); }
    const TValue* Find(const TKey& key) const { return dictionary_.Find(Stored(key)); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = Find(key);
        value = found ? *found : TValue{};
        return found != nullptr;
    }
    /// Throws `KeyNotFoundError` if the key is absent.
    TValue& at(const TKey& key) { return dictionary_.at(Stored(key)); }
    const TValue& at(const TKey& key) const { return dictionary_.at(Stored(key)); }
    /// For writing: an absent key is added.
    TValue& operator[](const TKey& key) { return dictionary_[Stored(key)]; }

    /// Throws `ArgumentError` if the key is taken.
    void Add(const TKey& key, TValue value) { dictionary_.Add(Stored(key), std::move(value)); }
    bool Remove(const TKey& key) { return dictionary_.erase(Stored(key)); }
    /// Only if the value is equal too.
    bool Remove(const value_type& pair) { return Contains(pair) && Remove(pair.first); }
    void Clear() { dictionary_.clear(); }

    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        for (const auto& [key, value] : dictionary_) keys.push_back(key);
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        for (const auto& [key, value] : dictionary_) values.push_back(value);
        return values;
    }

    auto begin() { return dictionary_.begin(); }
    auto end() { return dictionary_.end(); }
    auto begin() const { return dictionary_.begin(); }
    auto end() const { return dictionary_.end(); }
    std::size_t size() const { return dictionary_.size(); }
    bool empty() const { return dictionary_.empty(); }
    bool contains(const TKey& key) const { return ContainsKey(key); }

    /// A stored form that lacks its keys or its values changes nothing.
    void ReadJson(const Json& json, ReadContext& context) {
        const Json* keys = SerializationDetail::FindList(json, {"keys", "_keys"});
        const Json* values = SerializationDetail::FindList(json, {"values", "_values"});
        if (keys && values) {
            SerializationDetail::ReadParallel(dictionary_, *keys, *values, keys->Size(), context);
        } else if (!keys && !values && !json.IsNull()) {
            ReadValue(dictionary_, json, context);
        }
    }
    Json WriteJson(const WriteContext& context) const {
        Json json = SerializationDetail::WriteParallel(dictionary_, "keys", "values", context);
        json.Set("_values", Json::Array());
        json.Set("_keys", Json::Array());
        return json;
    }
    void CopyFrom(const SerializableDictionaryBase& other, const CopyContext& context) {
        CopyValue(other.dictionary_, dictionary_, context);
    }

private:
    /// The key under which an equal one is filed already, or else this one.
    const TKey& Stored(const TKey& key) const {
        if (!usesComparer_) return key;
        const auto found =
            std::ranges::find_if(dictionary_, [&](const auto& entry) { return comparer_(entry.first, key); });
        return found == dictionary_.end() ? key : found->first;
    }

    Map dictionary_;
    KeyEquality comparer_;
    bool usesComparer_ = false;
};

/// A list whose JSON text is an object with the one member "List".
template <class T>
class SerializableList : public std::vector<T> {
public:
    using std::vector<T>::vector;

    std::string ToJson() const { return RecordJson::ToJson(InternalList{*this}); }
    /// A text that holds no record changes nothing.
    void FromJson(std::string_view json) {
        if (auto content = RecordJson::FromJson<InternalList>(json)) this->swap(content->List);
    }

private:
    struct InternalList {
        std::vector<T> List;

        static void Describe(Type<InternalList>& type) { type.Field("List", &InternalList::List); }
    };
};

/// A map that is stored as "keyData" and "valueData". Loading stops at the shorter of the two.
template <class TKey, class TValue>
class EngineSerializedDictionary : public OrderedMap<TKey, TValue> {
public:
    using OrderedMap<TKey, TValue>::OrderedMap;

    void ReadJson(const Json& json, ReadContext& context) {
        const Json& keyData = json["keyData"];
        const Json& valueData = json["valueData"];
        if (keyData.IsArray() || valueData.IsArray()) {
            const std::size_t count = std::min(keyData.Size(), valueData.Size());
            SerializationDetail::ReadParallel(*this, keyData, valueData, count, context);
        } else {
            ReadValue(static_cast<OrderedMap<TKey, TValue>&>(*this), json, context);
        }
    }
    Json WriteJson(const WriteContext& context) const {
        return SerializationDetail::WriteParallel(*this, "keyData", "valueData", context);
    }
};

/// A list that is stored as "valueData". Content writes it as a plain list.
template <class T>
class EngineSerializedList : public std::vector<T> {
public:
    using std::vector<T>::vector;

    void ReadJson(const Json& json, ReadContext& context) {
        ReadValue(static_cast<std::vector<T>&>(*this), json.IsObject() ? json["valueData"] : json, context);
    }
    Json WriteJson(const WriteContext& context) const {
        return Json::Object{{"valueData", WriteValue(static_cast<const std::vector<T>&>(*this), context)}};
    }
};

}  // namespace Zelk::ToolKit
