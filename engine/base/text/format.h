#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/enums.h"
#include "engine/base/error.h"

/// Values as text, the same whatever the locale.
namespace Engine::Text {

/// Without a pattern a float has up to 7 digits and a double up to 15: "0.5", "1E-05", "NaN", "Infinity".
/// A pattern is a letter with an optional precision (D, E, F, G, N, P, R, X: "F2", "X8") or a picture of the number
/// ("0.00", "000", "#,##0.#", "0%", "+0;-0;zero"). Halves round away from zero. An unknown letter throws `FormatError`.
std::string FormatNumber(float value, std::string_view pattern = {});
std::string FormatNumber(double value, std::string_view pattern = {});

namespace Detail {

std::string FormatInteger(std::uint64_t bits, bool negative, int byteCount, std::string_view pattern);
std::string FormatCharacter(char32_t character);

}  // namespace Detail

template <std::integral T>
std::string FormatNumber(T value, std::string_view pattern = {}) {
    return Detail::FormatInteger(static_cast<std::uint64_t>(value), value < T{}, sizeof(T), pattern);
}

/// The text of any value: a number as above, "True" or "False", an enum's name, an error with its causes, or what its
/// own `ToString` gives (a member or a free function), else its name. Pointers, handles and optionals give the text of
/// what they hold, and "" for none.
template <class T>
std::string ToText(const T& value, std::string_view pattern = {}) {
    if constexpr (std::is_null_pointer_v<T>) {
        return {};
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<T>) {
            if (!value) return {};
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::same_as<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::same_as<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::same_as<T, char32_t>) {
        return Detail::FormatCharacter(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return FormatNumber(value, pattern);
    } else if constexpr (std::is_enum_v<T>) {
        const bool byName = pattern.empty() || pattern == "G" || pattern == "g";
        return byName ? EnumName(value) : FormatNumber(static_cast<std::underlying_type_t<T>>(value), pattern);
    } else if constexpr (std::derived_from<T, std::exception> || std::same_as<T, std::exception_ptr>) {
        return DescribeError(value);
    } else if constexpr (requires { value.ToString(pattern); }) {
        return value.ToString(pattern);
    } else if constexpr (requires { value.ToString(); }) {
        return value.ToString();
    } else if constexpr (requires { *value, static_cast<bool>(value); }) {
        return value ? ToText(*value, pattern) : std::string();
    } else if constexpr (requires { ToString(value); }) {
        return ToString(value);
    } else if constexpr (requires { value.Name(); }) {
        return std::string(value.Name());
    } else if constexpr (requires { value.string(); }) {
        return value.string();
    } else {
        return value.name;
    }
}

/// Refers to one value of a `Format` call, which must outlive it.
class Argument {
public:
    template <class T>
    explicit Argument(const T& value)
        : value_(&value), print_([](const void* address, std::string_view pattern) {
              return ToText(*static_cast<const T*>(address), pattern);
          }) {}

    std::string Print(std::string_view pattern) const { return print_(value_, pattern); }

private:
    const void* value_;
    std::string (*print_)(const void*, std::string_view);
};

std::string FormatList(std::string_view format, std::span<const Argument> arguments);
std::string FormatList(std::string_view format, std::span<const std::string> arguments);

/// Fills the places "{index[,width][:pattern]}" with `ToText` of the arguments. A negative width pads on the right;
/// "{{" and "}}" are braces. A malformed place, or one without an argument, throws `FormatError`.
template <class... Args>
std::string Format(std::string_view format, const Args&... arguments) {
    const std::array<Argument, sizeof...(Args)> list{Argument(arguments)...};
    return FormatList(format, list);
}

/// The values' texts, one after the other.
template <class... Args>
std::string Concat(const Args&... values) {
    std::string text;
    ((text += ToText(values)), ...);
    return text;
}

template <class Items>
std::string Join(std::string_view separator, const Items& items) {
    std::string text;
    bool first = true;
    for (const auto& item : items) {
        if (!first) text += separator;
        first = false;
        text += ToText(item);
    }
    return text;
}

}  // namespace Engine::Text
