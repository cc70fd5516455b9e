#pragma once

#include <algorithm>
#include <string_view>

/// For identifiers, which are always ASCII. Text that a user sees goes through text/strings.h.
namespace Engine::Ascii {

constexpr char ToLower(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

constexpr bool Equal(std::string_view a, std::string_view b, bool ignoreCase) {
    return ignoreCase ? std::ranges::equal(a, b, {}, ToLower, ToLower) : a == b;
}

/// Whether `name` is `fullName` or what follows one of its dots.
constexpr bool IsDottedTail(std::string_view fullName, std::string_view name) {
    return fullName.ends_with(name) &&
           (fullName.size() == name.size() || fullName[fullName.size() - name.size() - 1] == '.');
}

}  // namespace Engine::Ascii
