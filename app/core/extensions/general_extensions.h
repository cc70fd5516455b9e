#pragma once

// Small operations on numbers, text and lists that the games and maps share.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/math/random.h"
#include "engine/base/math/vector.h"
#include "engine/base/tracked.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

namespace FloatPowerExtensions {

inline float Power(float number, float power) { return std::pow(number, power); }
constexpr float SecondPower(float number) { return number * number; }
constexpr float ThirdPower(float number) { return number * number * number; }
constexpr float FourthPower(float number) { return SecondPower(SecondPower(number)); }

}  // namespace FloatPowerExtensions

/// A cubic Bezier curve.
struct Bezier4 {
    Vector3 Point0;
    Vector3 Point1;
    Vector3 Point2;
    Vector3 Point3;

    /// `progress` is not clamped.
    Vector3 GetCoordinateFor(float progress) const;
};

namespace StringExtensions {

constexpr bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
bool IsNumber(std::string_view text);
/// No number and at most one character, so the empty text too.
bool IsLetter(std::string_view text);

/// The value of exactly that name, or else the value 0.
template <class T>
T ToEnum(std::string_view name) {
    const auto& entries = EnumInfoOf<T>().entries;
    const auto found = std::ranges::find(entries, name, &EnumInfo::Entry::name);
    return found == entries.end() ? T{} : static_cast<T>(found->value);
}

}  // namespace StringExtensions

/// Whether a pointer or handle was ever set. The handle of a destroyed object still exists.
namespace ObjectExtensions {

template <class T>
bool IsNull(const T& object) {
    if constexpr (std::derived_from<T, Handle>) {
        return object.IsEmpty();
    } else {
        return !object;
    }
}
bool IsNotNull(const auto& object) { return !IsNull(object); }
bool Exist(const auto& object) { return !IsNull(object); }
bool Exists(const auto& object) { return !IsNull(object); }

}  // namespace ObjectExtensions

namespace IntExtensions {

constexpr bool IsTheBiggestOf(int number, std::same_as<int> auto... others) { return ((others < number) && ...); }
constexpr bool IsTheSmallestOf(int number, std::same_as<int> auto... others) { return ((others > number) && ...); }
constexpr bool AllEqual(int number, std::same_as<int> auto... others) { return ((others == number) && ...); }
constexpr bool IsEven(int number) { return (number & 1) == 0; }

}  // namespace IntExtensions

namespace ArrayExtensions {

/// -1 if it is not there.
int IndexOf(const auto& array, const auto& member) {
    const auto found = std::find(std::begin(array), std::end(array), member);
    return found == std::end(array) ? -1 : static_cast<int>(std::distance(std::begin(array), found));
}

}  // namespace ArrayExtensions

namespace CollectionExtensions {

/// So many different elements in random order; all of them for a count of 0 or one that is too great.
template <class T>
std::vector<T> Random(std::vector<T> targetCollection, int resultCount = 0) {
    ::Engine::Random::Shuffle(targetCollection);
    if (resultCount > 0 && resultCount < std::ssize(targetCollection)) {
        targetCollection.erase(targetCollection.begin() + resultCount, targetCollection.end());
    }
    return targetCollection;
}

}  // namespace CollectionExtensions

/// Each changes the list and gives it.
namespace IEnumerableExtensions {

/// Removes " " and "".
std::vector<std::string>& ClearEmptyLine(std::vector<std::string>& list);
std::vector<std::string>& ClearDash(std::vector<std::string>& list);
/// Both: what is left of a name's characters are its letters.
std::vector<std::string>& ClearUnnecessaryCharacters(std::vector<std::string>& list);

}  // namespace IEnumerableExtensions
}  // namespace Zelk::Quorvane
