/*
 * Turns a runtime type into the dotted name that logs show, and cuts such a name down to its last
 * parts. QualifiedName demangles each type and keeps the spelling in a table behind a mutex;
 * UnqualifiedName works on the text alone.
 */
#include "engine/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/base/immortal.h"

namespace Engine {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != text.npos; at = text.find(from, at)) text.replace(at, from.size(), to);
}

std::string Spelled(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> spelled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    std::string name = spelled ? spelled.get() : type.name();
    // This goes first: once "::" has become ".", the longer pattern would no longer match.
    ReplaceAll(name, "(anonymous namespace)::", "");
    ReplaceAll(name, "::", ".");
    ReplaceAll(name, " >", ">");
    return name;
}

struct SpelledNames {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::string> names;
};

}  // namespace

std::string QualifiedName(const std::type_info& type) {
    // Every log line names its source's type, so each type is spelled out once.
    static Immortal<SpelledNames> spelled;
    {
        const std::scoped_lock lock(spelled->mutex);
        if (const auto found = spelled->names.find(type); found != spelled->names.end()) return found->second;
    }
    // Spelled without the lock, so two threads may both do the work; try_emplace then keeps
    // whichever came first.
    std::string name = Spelled(type);
    const std::scoped_lock lock(spelled->mutex);
    return spelled->names.try_emplace(type, std::move(name)).first->second;
}

std::string UnqualifiedName(std::string_view qualifiedName) {
    std::string name;
    for (const char character : qualifiedName) {
        if (character == '.') {
            // "List<A.B>" reaches the dot as "List<A", is cut to "List<" and ends as "List<B>".
            // With no separator, npos + 1 wraps to 0 and all is erased.
            name.erase(name.find_last_of("<, ") + 1);
        } else {
            name += character;
        }
    }
    return name;
}

}  // namespace Engine
