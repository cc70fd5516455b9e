/*
 * Writes numbers by way of a Decimal, so that rounding and shifting work on decimal digits. Reals
 * get there through ToDecimal and integers through their own digits. NamedPattern::Parse then
 * chooses the path: a letter with up to two digits selects a named format, and other patterns are
 * read into Pictures, one for each section, which print the number mark by mark. The helpers that
 * round take their Decimal by value, so the caller's number stays as it was.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"

namespace Engine::Text {
namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
constexpr int kIntegerDigits = 20;
constexpr int kDefaultDecimals = 2;
constexpr int kDefaultScientificDecimals = 6;
constexpr int kLeastPlainExponent = -4;  // 0.0001 is written out, 0.00001 is not

/// The number 0.digits x 10^point. The digits have no trailing zeros, so zero has none at all.
struct Decimal {
    bool negative = false;
    std::string digits;
    // The place of the decimal point within the digits: 123 has "123" and 3, while 0.05 has "5"
    // and -1.
    int point = 0;

    bool IsZero() const { return digits.empty(); }
    int Count() const { return static_cast<int>(digits.size()); }
    int Exponent() const { return IsZero() ? 0 : point - 1; }
    std::string Sign() const { return negative ? "-" : ""; }

    // Positions outside the digits read as zeros on either side: the Fraction(2) of 0.05 covers
    // positions -1 and 0 and gives "05".
    std::string Span(int first, int count) const {
        std::string text;
        for (int i = first; i < first + count; ++i) text += i >= 0 && i < Count() ? digits[i] : '0';
        return text;
    }
    /// Empty below one.
    std::string Whole() const { return Span(0, point); }
    std::string Fraction(int count) const { return Span(point, count); }

    void Normalise() {
        digits.erase(digits.find_last_not_of('0') + 1);
        // Zero also loses its sign and its point here, so a negative number that rounds to nothing
        // prints without "-".
        if (IsZero()) *this = {};
    }

    /// Rounds half away from zero.
    void KeepDigits(int count) {
        if (count >= Count()) return;
        // A negative count means that the rounding place lies above the first digit by more than
        // one, so the result is zero: 0.05 to no decimals has the count -1, but 0.5 has 0 and
        // becomes 1.
        const bool roundUp = count >= 0 && digits[count] >= '5';
        digits.resize(std::max(count, 0));
        if (roundUp) {
            // Nines at the end would carry and turn into zeros, which Normalise drops anyway, so
            // they go at once and the digit before them is raised. 0.996 to two decimals leaves
            // "99", then nothing, and so becomes "1" with the point moved to 1.
            digits.erase(digits.find_last_not_of('9') + 1);
            if (digits.empty()) {
                digits = "1";
                ++point;
            } else {
                ++digits.back();
            }
        }
        Normalise();
    }
    void KeepDecimals(int count) { KeepDigits(point + count); }
    void Shift(int places) { point += IsZero() ? 0 : places; }
};

// The value must be finite. 12.5 with 7 digits is printed as "1.250000e+01"; the point stands
// after the first digit there but before it in a Decimal, hence the exponent plus one, which gives
// "125" and 2.
Decimal ToDecimal(double value, int significantDigits) {
    const std::string text = fmt::format("{:.{}e}", std::abs(value), significantDigits - 1);
    const std::size_t e = text.find('e');
    Decimal number{value < 0, text.substr(0, e), ToInt(text.substr(e + 1)) + 1};
    std::erase(number.digits, '.');
    number.Normalise();
    return number;
}

std::string GroupThousands(std::string whole) {
    // Working from the right keeps the places still to come valid: "1234567" gets its commas at 4
    // and then at 1. The text must have no sign.
    for (auto place = std::ssize(whole) - 3; place > 0; place -= 3) whole.insert(place, ",");
    return whole;
}

std::string Fixed(Decimal number, int decimals, bool grouped = false) {
    // Rounding comes before the sign is read, so -0.001 to two decimals gives "0.00" and not
    // "-0.00".
    number.KeepDecimals(decimals);
    const std::string whole = PadLeft(number.Whole(), 1, U'0');
    return number.Sign() + (grouped ? GroupThousands(whole) : whole) +
           (decimals > 0 ? "." + number.Fraction(decimals) : "");
}

std::string Scientific(Decimal number, int decimals, char letter, int exponentDigits) {
    // Rounding can raise the exponent, so it is read afterwards: 9.996 to two decimals becomes 10
    // and prints as "1.00E+001". The width of the exponent has one place more for its sign.
    number.KeepDigits(decimals + 1);
    const int exponent = number.Exponent();
    number.Shift(-exponent);
    return fmt::format("{}{}{:+0{}}", Fixed(number, decimals), letter, exponent, exponentDigits + 1);
}

std::string General(Decimal number, int digits, char letter) {
    number.KeepDigits(digits);
    // The exponent is compared after rounding. 1234567 to 3 digits has the exponent 6 and gives
    // "1.23E+06"; the decimals asked for below are just those left, so no zeros trail.
    if (number.Exponent() >= digits || number.Exponent() < kLeastPlainExponent)
        return Scientific(number, number.Count() - 1, letter, 2);
    return Fixed(number, std::max(number.Count() - number.point, 0));
}

/// A pattern of one letter and up to two digits.
struct NamedPattern {
    char letter = 'G';
    bool lowerCase = false;
    std::optional<int> precision;

    static std::optional<NamedPattern> Parse(std::string_view pattern) {
        if (pattern.empty()) return NamedPattern();
        // std::isalpha and its kin are undefined for negative values, which a plain char can hold.
        const auto first = static_cast<unsigned char>(pattern.front());
        // No result means that the pattern is a picture: "0.00" does not begin with a letter and
        // "F123" is too long.
        if (!std::isalpha(first) || pattern.size() > 3 || pattern.find_first_not_of("0123456789", 1) != pattern.npos)
            return std::nullopt;
        return NamedPattern{static_cast<char>(std::toupper(first)), std::islower(first) != 0,
                            ParseInt(pattern.substr(1))};
    }
};

// The letters D, X and R are handled by the callers that support them, so D for a real or R for an
// integer ends in the exception here.
std::string FormatNamed(Decimal number, const NamedPattern& pattern, int defaultDigits) {
    const char exponentLetter = pattern.lowerCase ? 'e' : 'E';
    const int decimals = pattern.precision.value_or(kDefaultDecimals);
    switch (pattern.letter) {
        case 'E': return Scientific(number, pattern.precision.value_or(kDefaultScientificDecimals), exponentLetter, 3);
        case 'F': return Fixed(number, decimals);
        // A missing precision compares as less than 0, so "G" and "G0" both take the default.
        case 'G': return General(number, pattern.precision > 0 ? *pattern.precision : defaultDigits, exponentLetter);
        case 'N': return Fixed(number, decimals, true);
        case 'P': number.Shift(2); return Fixed(number, decimals, true) + " %";
        default: throw FormatError(fmt::format("This number cannot be written by the pattern '{}'", pattern.letter));
    }
}

/// One section of a pattern that pictures the number, such as "#,##0.00 kg".
struct Picture {
    /// A literal, or one of the marks '0', '#' and '.'.
    struct Piece {
        char text;
        bool isMark;
    };

    std::vector<Piece> pieces;
    // For "#,##0.0#" the fields are 4 whole places, 1 least whole digit, 2 decimal places and 1
    // least decimal, with grouping on.
    int wholePlaces = 0;
    int leastWholeDigits = 0;
    int decimalPlaces = 0;
    int leastDecimals = 0;
    // Powers of ten by which the number is multiplied before rounding, two for each '%' mark.
    int shift = 0;
    bool hasPoint = false;
    bool grouped = false;

    void AddLiteral(char c) { pieces.push_back({c, false}); }

    void Add(char c) {
        if (c == ',') {
            // A comma counts only between the first whole digit mark and the point; elsewhere it
            // is dropped without being printed.
            grouped |= wholePlaces > 0 && !hasPoint;
        } else if (c == '.') {
            if (!std::exchange(hasPoint, true)) pieces.push_back({c, true});
        } else if (c == '0' || c == '#') {
            pieces.push_back({c, true});
            ++(hasPoint ? decimalPlaces : wholePlaces);
            if (hasPoint && c == '0') leastDecimals = decimalPlaces;
            // From the first '0' on, a '#' also demands a digit, as zeros cannot stop halfway:
            // "0#" prints 5 as "05".
            if (!hasPoint && (c == '0' || leastWholeDigits > 0)) ++leastWholeDigits;
        } else {
            if (c == '%') shift += 2;
            AddLiteral(c);
        }
    }

    Decimal Rounded(Decimal number) const {
        number.Shift(shift);
        number.KeepDecimals(decimalPlaces);
        return number;
    }

    /// Without a sign.
    std::string Print(const Decimal& rounded) const {
        const std::string whole = PadLeft(rounded.Whole(), leastWholeDigits, U'0');
        // Rounded has already limited the decimals to the places there are, so this only adds
        // zeros up to the last '0' mark.
        const std::string fraction = rounded.Fraction(std::max(rounded.Count() - rounded.point, leastDecimals));
        std::string text;
        int wholeLeft = static_cast<int>(whole.size());
        // Prints whole digits until so many are left. The first mark thus takes the surplus as
        // well: 1234 by "0-00" gives "12-34".
        const auto printWholeDownTo = [&](int placesLeft) {
            while (wholeLeft > placesLeft) {
                text += whole[whole.size() - wholeLeft--];
                if (grouped && wholeLeft > 0 && wholeLeft % 3 == 0) text += ',';
            }
        };
        int place = 0;
        for (const Piece& piece : pieces) {
            if (!piece.isMark) {
                text += piece.text;
            } else if (piece.text == '.') {
                // Without whole marks, as in ".00", the whole digits have not been printed yet and
                // come out here.
                printWholeDownTo(0);
                if (!fraction.empty()) text += '.';
            } else if (++place <= wholePlaces) {
                printWholeDownTo(wholePlaces - place);
            } else if (place - wholePlaces <= std::ssize(fraction)) {
                text += fraction[place - wholePlaces - 1];
            }
        }
        return text;
    }
};

std::vector<Picture> ReadPictures(std::string_view pattern) {
    std::vector<Picture> sections(1);
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Inside quotes only the mark that opened them closes them; the other kind, backslashes
        // and semicolons are literals there.
        if (quote ? c == quote : c == '\'' || c == '"') {
            quote = quote ? 0 : c;
        } else if (quote) {
            // Going past Add keeps a quoted '0' or '%' from acting as a mark or scaling the
            // number.
            sections.back().AddLiteral(c);
        } else if (c == '\\' && i + 1 < pattern.size()) {
            sections.back().AddLiteral(pattern[++i]);
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back().Add(c);
        }
    }
    return sections;
}

/// The sections are for numbers above, below and at zero; the first stands in for any that is missing.
std::string FormatPictured(const Decimal& number, std::string_view pattern) {
    const std::vector<Picture> sections = ReadPictures(pattern);
    const auto section = [&](std::size_t i) {
        return &sections[i < sections.size() && !sections[i].pieces.empty() ? i : 0];
    };
    const Picture* picture = section(number.negative ? 1 : 0);
    const Decimal rounded = picture->Rounded(number);
    // Decided after rounding, so -0.001 by "0.00;(0.00);zero" gives "zero".
    if (rounded.IsZero()) picture = section(2);
    // A section of its own for negative numbers brings its own sign: -5 by "0;(0)" gives "(5)",
    // but by "0" alone "-5".
    return (picture == section(0) ? rounded.Sign() : "") + picture->Print(rounded);
}

template <class Real>
std::string FormatReal(Real value, std::string_view pattern, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const std::optional<NamedPattern> named = NamedPattern::Parse(pattern);
    if (!named) return FormatPictured(ToDecimal(value, digits), pattern);

    constexpr int kExactDigits = std::numeric_limits<Real>::max_digits10;
    // The short form is kept if it parses to the same value. The double 0.1 + 0.2 gives "0.3" at
    // 15 digits, which does not, so it is written with 17 as "0.30000000000000004".
    if (named->letter == 'R') {
        const std::string brief = General(ToDecimal(value, digits), digits, 'E');
        const bool readsBack = std::same_as<Real, float> ? ParseFloat(brief) == value : ParseDouble(brief) == value;
        return readsBack ? brief : General(ToDecimal(value, kExactDigits), kExactDigits, 'E');
    }
    // The precision of E leaves out the digit before the point, so E15 needs 16 digits of a
    // double; hence ">=" here and ">" for G.
    const bool asksForMore =
        (named->letter == 'G' && named->precision > digits) || (named->letter == 'E' && named->precision >= digits);
    return FormatNamed(ToDecimal(value, asksForMore ? kExactDigits : digits), *named, digits);
}

}  // namespace

std::string FormatNumber(float value, std::string_view pattern) { return FormatReal(value, pattern, kFloatDigits); }

std::string FormatNumber(double value, std::string_view pattern) { return FormatReal(value, pattern, kDoubleDigits); }

std::string Detail::FormatInteger(std::uint64_t bits, bool negative, int byteCount, std::string_view pattern) {
    // The bits of a negative value are sign-extended, and subtracting them from zero without a
    // sign gives its magnitude even for the least value of a type, which has no positive
    // counterpart.
    const std::string digits = fmt::to_string(negative ? 0 - bits : bits);
    if (pattern.empty()) return negative ? "-" + digits : digits;

    Decimal number{negative, digits, static_cast<int>(digits.size())};
    number.Normalise();
    const std::optional<NamedPattern> named = NamedPattern::Parse(pattern);
    if (!named) return FormatPictured(number, pattern);
    const int width = named->precision.value_or(0);
    // The untouched digits are padded, since Normalise has cut the zeros off the number: 100 by
    // "D5" gives "00100". The sign is not counted in the width.
    if (named->letter == 'D') return number.Sign() + PadLeft(digits, width, U'0');
    if (named->letter == 'X') {
        // The mask cuts the sign extension back to the size of the type, so -1 in two bytes gives
        // "ffff". The byte count must be from 1 to 8 for the shift to be valid.
        const std::string hex =
            PadLeft(fmt::format("{:x}", bits & ~std::uint64_t{0} >> (64 - 8 * byteCount)), width, U'0');
        return named->lowerCase ? hex : ToUpper(hex);
    }
    // 20 digits hold any 64-bit value, so a plain "G" never turns to an exponent.
    return FormatNamed(number, *named, kIntegerDigits);
}

}  // namespace Engine::Text
