/*
 * Looks up described types and enum values for the older helpers. Types are grouped once by
 * top-level namespace into a cache that the lookups share. FindType returns at the first accepted
 * match, while FindTypes and Subclasses hand out sequences that filter the cached groups as they
 * are walked.
 */
#include "toolkit/engine/older/utilities.h"

#include <algorithm>

#include "engine/base/text/strings.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

/// Its own cache, filled on first use like the newer one's.
struct Assemblies {
    // The two vectors run in step: assembly_types[i] holds the types of assemblies[i]. Groups
    // stand in order of first appearance.
    std::vector<std::string> assemblies;
    std::vector<std::vector<const TypeInfo*>> assembly_types;

    Assemblies() {
        for (const TypeInfo* type : Types::All()) {
            // A name without a dot forms its own group, since substr then takes the whole of it.
            const std::string top = type->fullName.substr(0, type->fullName.find('.'));
            const auto found = std::ranges::find(assemblies, top);
            // Taken before push_back, which may invalidate the iterator. For a new name it equals
            // the old size, which is the index of the group about to be added.
            const auto index = static_cast<std::size_t>(found - assemblies.begin());
            if (found == assemblies.end()) {
                assemblies.push_back(top);
                assembly_types.emplace_back();
            }
            assembly_types[index].push_back(type);
        }
    }
};

const Assemblies& Cache() {
    static const Assemblies cache;
    return cache;
}

// The predicate is taken by value so that the coroutine keeps its own copy while suspended.
Generator<const TypeInfo*> Walk(Newer::ReflectionUtils::TypePredicate predicate) {
    if (!predicate) throw ArgumentError("predicate");
    for (const auto& types : Cache().assembly_types) {
        for (const TypeInfo* type : types) {
            if (predicate(*type)) co_yield type;
        }
    }
}

}  // namespace

const std::vector<std::string>& ReflectionUtils::GetAssemblies() { return Cache().assemblies; }
const std::vector<std::vector<const TypeInfo*>>& ReflectionUtils::AssemblyTypes() { return Cache().assembly_types; }

const TypeInfo* ReflectionUtils::FindType(std::string_view name, const Newer::ReflectionUtils::TypePredicate& predicate,
                                          bool ignoreCase) {
    for (const auto& types : Cache().assembly_types) {
        for (const TypeInfo* type : types) {
            if (!(ignoreCase ? Text::EqualsIgnoreCase(type->fullName, name) : type->fullName == name)) continue;
            if (!predicate || predicate(*type)) return type;
            // A refused match ends the search of this group only; the next group is still tried.
            // Each group thus offers one candidate at most, even where ignoreCase would match
            // several.
            break;
        }
    }
    return nullptr;
}

LazySequence<const TypeInfo*> ReflectionUtils::FindTypes(Newer::ReflectionUtils::TypePredicate predicate) {
    // The lambda keeps the predicate and starts a fresh Walk each time it is called. The check for
    // an empty predicate sits in Walk.
    return LazySequence<const TypeInfo*>([predicate = std::move(predicate)] { return Walk(predicate); });
}

LazySequence<const TypeInfo*> ReflectionUtils::Subclasses(const std::type_info& base) {
    // Holding base by reference is sound for a typeid result, which lives until the program ends.
    // The base type itself is left out.
    return FindTypes([&base](const TypeInfo& type) { return *type.type != base && DerivesFrom(*type.type, base); });
}

std::vector<std::pair<std::string, int>> ReflectionUtils::IterEnumFields(const EnumInfo& enumeration) {
    std::vector<std::pair<std::string, int>> fields;
    for (const auto& [name, value] : Newer::ReflectionUtils::GetEnumItems(enumeration)) {
        fields.emplace_back(name, static_cast<int>(value));
    }
    return fields;
}

}  // namespace Zelk::Modules::ToolKit::Scenario
