#pragma once

#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/base/type_name.h"
#include "toolkit/core/extensions/string_extensions.h"

/// For the standard maps, `OrderedMap` and the serializable dictionaries alike.
namespace Zelk::ToolKit::DictionaryExtensions {

template <class Map>
typename Map::mapped_type Get(const Map& map, const typename Map::key_type& key,
                              typename Map::mapped_type fallback = {}) {
    return map.contains(key) ? map.at(key) : std::move(fallback);
}

/// If the default key is missing too, that is logged and the type's default is given.
template <class Map>
typename Map::mapped_type GetWithDefaultKey(const Map& map, const typename Map::key_type& key,
                                            const typename Map::key_type& defaultKey) {
    if (map.contains(key)) return map.at(key);
    if (map.contains(defaultKey)) return map.at(defaultKey);
    Log::Error(StringExtensions::WithTime(Text::Concat("Unexpected error: instance ", UnqualifiedName(typeid(Map)),
                                                       " doesn't contain default key: ", defaultKey)));
    return {};
}

template <class Map>
bool TryAdd(Map& map, const typename Map::key_type& key, typename Map::mapped_type value) {
    if (map.contains(key)) return false;
    map[key] = std::move(value);
    return true;
}

/// Copies the pairs in; without `overwrite`, only those whose key is new.
template <class Map, class Pairs>
Map& Update(Map& map, const Pairs& pairs, bool overwrite = true) {
    if (static_cast<const void*>(&pairs) == &map) return map;
    for (const auto& [key, value] : pairs) {
        if (overwrite || !map.contains(key)) map[key] = value;
    }
    return map;
}

}  // namespace Zelk::ToolKit::DictionaryExtensions
