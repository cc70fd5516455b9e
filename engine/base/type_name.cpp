#include "engine/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != text.npos; at = text.find(from, at)) text.replace(at, from.size(), to);
}

}  // namespace

std::string QualifiedName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> spelled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    std::string name = spelled ? spelled.get() : type.name();
    ReplaceAll(name, "(anonymous namespace)::", "");
    ReplaceAll(name, "::", ".");
    ReplaceAll(name, " >", ">");
    return name;
}

std::string UnqualifiedName(std::string_view qualifiedName) {
    std::string name;
    for (const char character : qualifiedName) {
        if (character == '.') {
            name.erase(name.find_last_of("<, ") + 1);
        } else {
            name += character;
        }
    }
    return name;
}

}  // namespace Engine
