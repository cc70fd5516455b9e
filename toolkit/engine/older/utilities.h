#pragma once

// The older reflection, file and collection helpers. They behave as the newer ones, except where a comment says.

#include <optional>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "toolkit/core/extensions/collection_extensions.h"
#include "toolkit/core/reflection/reflection_utils.h"
#include "toolkit/core/system/file_utils.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario {

namespace ReflectionUtils {

/// The names of the top-level namespaces, and beside them their types, both taken once on first use.
const std::vector<std::string>& GetAssemblies();
const std::vector<std::vector<const TypeInfo*>>& AssemblyTypes();

inline std::string CodeName(const std::type_info& type) { return Newer::ReflectionUtils::GetCodeName(type); }
const TypeInfo* FindType(std::string_view name, const Newer::ReflectionUtils::TypePredicate& predicate = nullptr,
                         bool ignoreCase = false);
LazySequence<const TypeInfo*> FindTypes(Newer::ReflectionUtils::TypePredicate predicate);
LazySequence<const TypeInfo*> Subclasses(const std::type_info& base);
template <class Base>
LazySequence<const TypeInfo*> Subclasses() {
    return Subclasses(typeid(Base));
}

template <class... Args>
auto CreateDelegate(const MethodInfo* method) {
    return Newer::ReflectionUtils::GetDelegate<Args...>(method);
}
/// Case-blind unless `case_sensitive`. Every described method is public to this look-up.
template <class... Args, class T>
std::function<void(Args...)> GetDelegate(T& object, std::string_view name, bool case_sensitive = false,
                                         bool public_only = false) {
    return Newer::ReflectionUtils::GetDelegate<Args...>(object, name, !case_sensitive);
}

/// The named values with their numbers cut to 32 bits.
std::vector<std::pair<std::string, int>> IterEnumFields(const EnumInfo& enumeration);
template <class E>
std::vector<std::pair<std::string, E>> IterEnumFields() {
    std::vector<std::pair<std::string, E>> fields;
    for (const auto& [name, value] : IterEnumFields(EnumInfoOf<E>())) fields.emplace_back(name, static_cast<E>(value));
    return fields;
}

}  // namespace ReflectionUtils

namespace FileUtils {

using Newer::FileUtils::LoadResource;
using Newer::FileUtils::LoadResources;
using Newer::FileUtils::SplitPath;
using Newer::FileUtils::StripExtension;
inline std::string StripFilename(std::string_view path, bool normalize_separator = false) {
    return Newer::FileUtils::StripFilename(path, normalize_separator);
}
inline std::string RelativePath(std::string_view absPath, std::string_view relTo) {
    return Newer::FileUtils::GetRelativePath(absPath, relTo);
}
inline void EnsureDir(std::string_view path, bool ignore_after_slash = true) {
    Newer::DirectoryUtilities::EnsureDirectory(path, ignore_after_slash);
}
using Newer::DirectoryUtilities::ClearDirectory;
using Newer::DirectoryUtilities::CopyDirectory;

}  // namespace FileUtils

namespace CollectionsUtils {

/// The element type's default for an empty sequence.
template <std::ranges::input_range Sequence>
std::ranges::range_value_t<Sequence> FirstElement(const Sequence& sequence) {
    const auto first = std::ranges::begin(sequence);
    return first == std::ranges::end(sequence) ? std::ranges::range_value_t<Sequence>{} : *first;
}

/// The default where the index lies outside the list.
template <class T>
T Get(const std::vector<T>& list, int index, T fallback = {}) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : fallback;
}
template <class Map, class Key>
typename Map::mapped_type Get(const Map& map, const Key& key, typename Map::mapped_type fallback = {}) {
    const auto found = map.find(key);
    return found == map.end() ? fallback : found->second;
}
/// The same, and none for the list or map gives the default too.
template <class T>
T SafeGet(const std::vector<T>* list, int index, T fallback = {}) {
    return list ? Get(*list, index, std::move(fallback)) : fallback;
}
template <class Map, class Key>
typename Map::mapped_type SafeGet(const Map* map, const Key& key, typename Map::mapped_type fallback = {}) {
    return map ? Get(*map, key, std::move(fallback)) : fallback;
}

using Newer::CollectionExtensions::Slice;

/// Cuts or pads with the default to `n`, making the list where there is none; gives the change in size.
template <class T>
int Resize(std::optional<std::vector<T>>& list, int n, const T& fallback = {}) {
    if (!list) list.emplace();
    const int change = n - static_cast<int>(list->size());
    list->resize(static_cast<std::size_t>(std::max(n, 0)), fallback);
    return change;
}
template <class T>
int Resize(std::vector<T>& list, int n, const T& fallback = {}) {
    const int change = n - static_cast<int>(list.size());
    list.resize(static_cast<std::size_t>(std::max(n, 0)), fallback);
    return change;
}

/// The local minimum of the metric reached from `i0` by walking downhill.
template <class List, class Metric>
int IndexOfLocalMinimum(const List& points, Metric metric, int i0 = 0) {
    const int last = static_cast<int>(std::ranges::size(points)) - 1;
    if (i0 < 0 || i0 > last) throw RangeError("Index was out of range.");
    const auto at = [&](int index) { return metric(points[static_cast<std::size_t>(index)]); };
    const auto m = at(i0);
    const auto mp = at(std::max(i0 - 1, 0));
    const auto mn = at(std::min(i0 + 1, last));
    if (mp < m && mp < mn) {
        auto current = m;
        for (int index = i0 - 1; index >= 0; --index) {
            if (at(index) > current) return index + 1;
            current = at(index);
        }
        return 0;
    }
    if (!(m > mn)) return i0;
    auto current = m;
    for (int index = i0 + 1; index <= last; ++index) {
        if (at(index) > current) return index - 1;
        current = at(index);
    }
    return last;
}

/// Between bounds that are used as given, not clamped to the list.
template <class List, class Key, class Comparer>
int BinarySearch(const List& list, const Key& key, Comparer comparer, int low, int high) {
    if (high >= static_cast<int>(std::ranges::size(list)) || (low < 0 && low <= high)) {
        throw RangeError("Index was out of range.");
    }
    return Newer::CollectionExtensions::BinarySearch(list, key, comparer, low, high);
}
template <class List, class Key, class Comparer>
int BinarySearch(const List& list, const Key& key, Comparer comparer) {
    return BinarySearch(list, key, comparer, 0, static_cast<int>(std::ranges::size(list)) - 1);
}
template <class List, class Key, class Comparer>
int InsertionSearch(const List& list, const Key& key, Comparer comparer, int low, int high) {
    if (high < 0) return 0;
    if (high >= static_cast<int>(std::ranges::size(list)) || low < 0) throw RangeError("Index was out of range.");
    return Newer::CollectionExtensions::InsertionSearch(list, key, comparer, low, high);
}
template <class List, class Key, class Comparer>
int InsertionSearch(const List& list, const Key& key, Comparer comparer) {
    return InsertionSearch(list, key, comparer, 0, static_cast<int>(std::ranges::size(list)) - 1);
}

}  // namespace CollectionsUtils
}  // namespace Zelk::Modules::ToolKit::Scenario
