#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

/// The names and values of one enum, by rising value.
struct EnumInfo {
    struct Entry {
        std::string name;
        std::int64_t value;
    };

    std::string name;
    std::string fullName;
    std::vector<Entry> entries;

    /// The value's name, or its number if it has none.
    std::string NameOf(std::int64_t value) const;
    bool IsDefined(std::int64_t value) const;
    /// A name, a number, or names joined by commas, which are combined as flags.
    std::optional<std::int64_t> Parse(std::string_view text, bool ignoreCase = false) const;
};

/// An `enum class` needs no table: the compiler tells the names of the values -2 to 140 and of single bits. One with
/// other values lists them beside its definition:
///
///     constexpr auto ExtraEnumValues(Speed) { return std::array{Speed::Rocket, Speed::Light}; }
///
/// Where two names share a value, the first is its name; `EnumAliases(E)`, a list of {name, value}, adds the others.
template <class E>
const EnumInfo& EnumInfoOf();

template <class E>
std::string EnumName(E value) {
    return EnumInfoOf<E>().NameOf(static_cast<std::int64_t>(value));
}

template <class E>
bool IsEnumDefined(E value) {
    return EnumInfoOf<E>().IsDefined(static_cast<std::int64_t>(value));
}

template <class E>
std::optional<E> ParseEnum(std::string_view text, bool ignoreCase = false) {
    const auto value = EnumInfoOf<E>().Parse(text, ignoreCase);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

template <class E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& entry : EnumInfoOf<E>().entries) {
        if (values.empty() || values.back() != static_cast<E>(entry.value))
            values.push_back(static_cast<E>(entry.value));
    }
    return values;
}

/// Lets `FindEnum` find the enum by its short or full name.
void RegisterEnum(const EnumInfo& info);
template <class E>
void RegisterEnum() {
    RegisterEnum(EnumInfoOf<E>());
}
const EnumInfo* FindEnum(std::string_view name);

namespace Detail {

inline constexpr int kLowestEnumProbe = -2;
inline constexpr int kEnumRunLength = 143;
inline constexpr int kEnumBitProbes = 23;  // 256 up to 2^30

constexpr std::int64_t EnumProbe(int index) {
    return index < kEnumRunLength ? index + kLowestEnumProbe : std::int64_t{256} << (index - kEnumRunLength);
}

template <auto... Values>
const char* SpellValues() {
    return __PRETTY_FUNCTION__;
}

void AddEnumEntries(EnumInfo& info, std::string_view spelled, std::span<const std::int64_t> values);
EnumInfo& NewEnumInfo(const std::type_info& type);

template <class E, E... Values>
void AddSpelledValues(EnumInfo& info) {
    static constexpr std::int64_t values[] = {static_cast<std::int64_t>(Values)...};
    AddEnumEntries(info, SpellValues<Values...>(), values);
}

template <class E>
const EnumInfo& MakeEnumInfo() {
    static_assert(!std::is_convertible_v<E, int> || requires { E{0}; }, "the enum needs a fixed underlying type");
    EnumInfo& info = NewEnumInfo(typeid(E));
    [&]<int... I>(std::integer_sequence<int, I...>) {
        AddSpelledValues<E, static_cast<E>(EnumProbe(I))...>(info);
    }(std::make_integer_sequence<int, kEnumRunLength + kEnumBitProbes>());
    if constexpr (requires { ExtraEnumValues(E{}); }) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            AddSpelledValues<E, ExtraEnumValues(E{})[I]...>(info);
        }(std::make_index_sequence<ExtraEnumValues(E{}).size()>());
    }
    if constexpr (requires { EnumAliases(E{}); }) {
        for (const auto& [alias, value] : EnumAliases(E{})) {
            auto place = info.entries.begin();
            while (place != info.entries.end() && place->value <= static_cast<std::int64_t>(value)) ++place;
            info.entries.insert(place, {std::string(alias), static_cast<std::int64_t>(value)});
        }
    }
    return info;
}

}  // namespace Detail

template <class E>
const EnumInfo& EnumInfoOf() {
    static const EnumInfo& info = Detail::MakeEnumInfo<E>();
    return info;
}

}  // namespace Engine
