#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine {

/// A type's name as the source spells it, with dots between its namespaces: "Zelk.ToolKit.RingBuffer<int>".
std::string QualifiedName(const std::type_info& type);

/// Drops the namespaces from such a name, those of its arguments too: "RingBuffer<int>".
std::string UnqualifiedName(std::string_view qualifiedName);
inline std::string UnqualifiedName(const std::type_info& type) { return UnqualifiedName(QualifiedName(type)); }

}  // namespace Engine
