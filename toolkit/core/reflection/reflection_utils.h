#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/reflection.h"
#include "toolkit/core/collections/lazy_sequence.h"
#include "toolkit/core/zelk.h"

/// Questions about the described types: which exist, how they are spelt, what an enum holds, and callables of their
/// methods by name.
namespace Zelk::ToolKit::ReflectionUtils {

/// The types of one top-level namespace, as registered.
struct CachedAssemblyInfo {
    std::string Assembly;
    std::vector<const TypeInfo*> Types;
};

/// Taken once, on first use, and never refreshed: types registered later are not seen.
const std::vector<CachedAssemblyInfo>& AssemblyInfos();

using EnumItem = std::pair<std::string, std::int64_t>;
/// In the order of their values.
std::vector<EnumItem> GetEnumItems(const EnumInfo& enumeration);
template <class E>
std::vector<EnumItem> GetEnumItems() {
    return GetEnumItems(EnumInfoOf<E>());
}

/// The name as written in source, with template arguments: "Pair<Alpha, Box<Beta>>".
std::string GetCodeName(const std::type_info& type);
inline std::string GetCodeName(const TypeInfo& type) { return GetCodeName(*type.type); }

using TypePredicate = std::function<bool(const TypeInfo&)>;

/// By full name, the first that the predicate accepts.
const TypeInfo* FindType(std::string_view name, const TypePredicate& predicate, bool ignoreCase = false);
/// A flag alone, so that a test function never passes for one.
template <std::same_as<bool> Flag = bool>
const TypeInfo* FindType(std::string_view name, Flag ignoreCase = false) {
    return FindType(name, nullptr, ignoreCase);
}
/// Every walk starts again from the first namespace. Walking without a predicate is an error.
LazySequence<const TypeInfo*> FindTypes(TypePredicate predicate);
/// Without the base itself.
LazySequence<const TypeInfo*> GetSubclasses(const std::type_info& base);
template <class Base>
LazySequence<const TypeInfo*> GetSubclasses() {
    return GetSubclasses(typeid(Base));
}

/// The described method of that name; null if there is none. Two of one name are an `ArgumentError`.
const MethodInfo* FindMethod(const TypeInfo& type, std::string_view name, bool ignoreCase = false);

/// Whether a method can be called with these arguments: none, or exactly its one parameter.
template <class... Args>
bool Fits(const MethodInfo& method) {
    if constexpr (sizeof...(Args) == 0) {
        return method.parameter == nullptr;
    } else if constexpr (sizeof...(Args) == 1) {
        return method.parameter &&
               *method.parameter == typeid(std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>);
    } else {
        return false;
    }
}

/// An unbound callable of the method; empty if there is none or it does not fit.
template <class... Args>
std::function<void(void* object, Args...)> GetDelegate(const MethodInfo* method) {
    if (!method || !Fits<Args...>(*method)) return {};
    return [method](void* object, Args... args) { method->Invoke(object, std::any(std::move(args))...); };
}
/// Bound to the object.
template <class... Args>
std::function<void(Args...)> GetDelegate(const MethodInfo* method, void* target) {
    if (!method || !Fits<Args...>(*method)) return {};
    return [method, target](Args... args) { method->Invoke(target, std::any(std::move(args))...); };
}
template <class... Args>
std::function<void(void* object, Args...)> GetDelegate(const TypeInfo& type, std::string_view name,
                                                       bool ignoreCase = false) {
    return GetDelegate<Args...>(FindMethod(type, name, ignoreCase));
}
/// Looked up on the object's whole type.
template <class... Args, class T>
std::function<void(Args...)> GetDelegate(T& object, std::string_view name, bool ignoreCase = false) {
    const Described described = Described::Of(object);
    return GetDelegate<Args...>(FindMethod(*described.type, name, ignoreCase), described.object);
}

}  // namespace Zelk::ToolKit::ReflectionUtils
