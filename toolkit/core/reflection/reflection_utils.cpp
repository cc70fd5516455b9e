#include "toolkit/core/reflection/reflection_utils.h"

#include <algorithm>

#include "engine/base/error.h"
#include "engine/base/text/strings.h"
#include "engine/base/type_name.h"

namespace Zelk::ToolKit {

const std::vector<ReflectionUtils::CachedAssemblyInfo>& ReflectionUtils::AssemblyInfos() {
    static const std::vector<CachedAssemblyInfo> infos = [] {
        std::vector<CachedAssemblyInfo> grouped;
        for (const TypeInfo* type : Types::All()) {
            const std::string top = type->fullName.substr(0, type->fullName.find('.'));
            auto found = std::ranges::find(grouped, top, &CachedAssemblyInfo::Assembly);
            if (found == grouped.end()) found = grouped.insert(grouped.end(), {top, {}});
            found->Types.push_back(type);
        }
        return grouped;
    }();
    return infos;
}

std::vector<ReflectionUtils::EnumItem> ReflectionUtils::GetEnumItems(const EnumInfo& enumeration) {
    std::vector<EnumItem> items;
    for (const EnumInfo::Entry& entry : enumeration.entries) items.emplace_back(entry.name, entry.value);
    return items;
}

std::string ReflectionUtils::GetCodeName(const std::type_info& type) { return UnqualifiedName(type); }

const TypeInfo* ReflectionUtils::FindType(std::string_view name, const TypePredicate& predicate, bool ignoreCase) {
    for (const CachedAssemblyInfo& assembly : AssemblyInfos()) {
        for (const TypeInfo* type : assembly.Types) {
            const bool named = ignoreCase ? Text::EqualsIgnoreCase(type->fullName, name) : type->fullName == name;
            // A module answers one type for a name; a rejected one lets the next module answer.
            if (named) {
                if (!predicate || predicate(*type)) return type;
                break;
            }
        }
    }
    return nullptr;
}

namespace {

Generator<const TypeInfo*> WalkTypes(ReflectionUtils::TypePredicate predicate) {
    if (!predicate) throw ArgumentError("predicate");
    for (const ReflectionUtils::CachedAssemblyInfo& assembly : ReflectionUtils::AssemblyInfos()) {
        for (const TypeInfo* type : assembly.Types) {
            if (predicate(*type)) co_yield type;
        }
    }
}

}  // namespace

LazySequence<const TypeInfo*> ReflectionUtils::FindTypes(TypePredicate predicate) {
    return LazySequence<const TypeInfo*>([predicate = std::move(predicate)] { return WalkTypes(predicate); });
}

LazySequence<const TypeInfo*> ReflectionUtils::GetSubclasses(const std::type_info& base) {
    return FindTypes([&base](const TypeInfo& type) { return *type.type != base && DerivesFrom(*type.type, base); });
}

const MethodInfo* ReflectionUtils::FindMethod(const TypeInfo& type, std::string_view name, bool ignoreCase) {
    const MethodInfo* found = nullptr;
    for (const MethodInfo& method : type.methods) {
        if (!(ignoreCase ? Text::EqualsIgnoreCase(method.name, name) : method.name == name)) continue;
        if (found) throw ArgumentError("Ambiguous match found for " + std::string(name) + " in " + type.fullName);
        found = &method;
    }
    return found;
}

}  // namespace Zelk::ToolKit
